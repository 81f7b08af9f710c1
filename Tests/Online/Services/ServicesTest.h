#pragma once

#include "Online/Nimbar/NimbarTestHome.h"
#include "Online/Support/ReferenceService.h"

#include "nimbar/auth/Kestrin.h"
#include "nimbar/core/Nimbar.h"
#include "nimbar/storage/UserProfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test
{

inline constexpr const char* kServicesClientId = "2002:20020:1.0.0v:ios:appstore";
inline constexpr int32_t kDevice = 16;  ///< the anonymous device account

/// A client initialised against a reference service of its own, in a home of its own.
class ServicesTest : public testing::Test
{
protected:
    ServicesTest() = default;
    /// `serviceArguments` go to the service.
    explicit ServicesTest(std::vector<std::string> serviceArguments) : m_service(std::move(serviceArguments)) {}

    void SetUp() override
    {
        m_service.ExportSettings();
        ASSERT_EQ(nimbar::Nimbar::GetInstance()->Initialize(kServicesClientId, false, nullptr, nullptr), 0);
    }

    void TearDown() override
    {
        nimbar::UserProfile::DestroyInstance();
        nimbar::Nimbar::DestroyInstance();
        nimbar::Kestrin::SetClock(nullptr);
    }

    template <typename FrontEndType>
    static FrontEndType& Front(int32_t slot)
    {
        return dynamic_cast<FrontEndType&>(*nimbar::Nimbar::GetInstance()->GetFrontEnd(slot));
    }

    /// The requests to the HTTPS services since the first `skip` of the log; the bootstrap and locate requests are
    /// left out.
    std::vector<LoggedRequest> ServiceRequestsSince(size_t skip) const
    {
        std::vector<LoggedRequest> requests;
        for (LoggedRequest& request : m_service.RequestsSince(skip))
        {
            if (request.listener == "tls" && request.path != "/locate")
                requests.push_back(std::move(request));
        }
        return requests;
    }

    size_t Logged() const { return m_service.Requests().size(); }

    NimbarTestHome m_home;
    ReferenceService m_service;
};

/// The value of a key of a logged request; "" without it.
inline std::string KeyValue(const LoggedRequest& request, const std::string& name)
{
    for (const std::vector<LoggedKey>* keys : {&request.query, &request.body})
    {
        for (const LoggedKey& key : *keys)
        {
            if (key.name == name)
                return key.value;
        }
    }
    return "";
}

/// "name:type" of every key of a logged request, query first, in the order sent.
inline std::vector<std::string> KeyTypes(const LoggedRequest& request)
{
    std::vector<std::string> keys;
    for (const std::vector<LoggedKey>* list : {&request.query, &request.body})
    {
        for (const LoggedKey& key : *list)
            keys.push_back(key.name + ":" + key.type);
    }
    return keys;
}

}  // namespace test
