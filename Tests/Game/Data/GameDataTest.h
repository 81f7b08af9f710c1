/*
 * Loads the career fixture into fresh managers before each test. The files must be in place before
 * Create, the cars are finalized after it, and the home directory points to a temporary folder
 * before a profile slot is selected.
 */
#pragma once

#include "Game/Support/GameDataOwners.h"
#include "Game/Support/MemoryFileSystem.h"
#include "host/Directories.h"
#include "host/Log.h"

#include <gtest/gtest.h>

/// With the small career of fixtures.py loaded.
class CareerTest : public testing::Test, protected GameDataOwners
{
protected:
    void SetUp() override
    {
        fileSystem.AddFixtures("career");
        ASSERT_TRUE(data.Create(fileSystem));
        cars.Finalize();
        host::SetHomeDirectory(home.Path());
        ProfileSaveManager::GetInstance().SelectSlot(ProfileSaveManager::kDeviceSlot);
    }

    host::LogCapture log;
    test::TempDir home;
    test::MemoryFileSystem fileSystem;
};
