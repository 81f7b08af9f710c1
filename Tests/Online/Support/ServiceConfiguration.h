/*
 * Fetches a client's configuration document over plain HTTP from the running reference service,
 * blocking the calling thread until the request ends.
 */
#pragma once

#include "Online/Support/ReferenceService.h"
#include "cvwebtools/CvWebTools.h"
#include "cvwebtools/Json.h"
#include "cvwebtools/UrlResponse.h"

#include <chrono>
#include <string>
#include <thread>

namespace test
{

/// The configuration that the service's bootstrap answers a client id: the located address of every service.
inline Json::Value FetchServiceConfiguration(const ReferenceService& service, const std::string& clientId)
{
    cvwebtools::CvWebTools tools;
    tools.Initialize();
    cvwebtools::UrlConnection connection = tools.CreateUrlConnection();
    cvwebtools::UrlRequest request = tools.CreateUrlRequest();
    request.SetUrl("http://" + service.Server() + "/config/" + clientId);
    connection.StartRequest(request);
    // Looks every 10 ms and sets no deadline of its own, so the wait lasts as long as the
    // connection reports that it runs.
    while (connection.IsRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string text;
    connection.GetUrlResponse().GetDataAsString(text);
    Json::Value document;
    cvwebtools::json::Parse(text, document);
    return document;
}

}  // namespace test
