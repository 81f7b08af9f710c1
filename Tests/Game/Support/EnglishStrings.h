#pragma once

#include "App/Text/StringManager.h"
#include "Game/Support/MemoryFileSystem.h"
#include "host/Log.h"

#include <gtest/gtest.h>

namespace test
{

/// The string manager over the test's fixture files, with every English pack loaded.
class EnglishStrings : public testing::Test
{
protected:
    void SetUp() override
    {
        fileSystem.AddFixtures("");
        StringManager::Create(fileSystem);
        strings = g_stringManager;
        ASSERT_TRUE(strings->SetLanguageAndLoadAll(Language::English));
    }
    void TearDown() override { StringManager::Destroy(); }

    host::LogCapture log;
    MemoryFileSystem fileSystem;
    StringManager* strings = nullptr;  ///< not owned
};

}  // namespace test
