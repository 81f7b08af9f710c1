#include "cvwebtools/EventStreamParser.h"

#include <sstream>

namespace cvwebtools
{

Result EventStreamParser::PutChar(char c)
{
    const bool lineEnd = c == '\n' || c == '\r';
    switch (m_pendingLineEnd)
    {
    case '\n':
        if (lineEnd)
            return DispatchEvent();
        break;
    case '\r':
        if (c == '\r')
            return DispatchEvent();
        if (c == '\n')
        {
            const Result processed = ProcessLine();
            m_pendingLineEnd = '\n';
            return processed;
        }
        break;
    default:
        if (lineEnd)
            m_pendingLineEnd = c;
        else
            m_line += c;
        return Result::Ok;
    }
    // A line end, then another byte: the line is done and the byte begins the next one.
    const Result processed = ProcessLine();
    m_pendingLineEnd = 0;
    if (processed != Result::Ok)
        return processed;
    m_line += c;
    return Result::Ok;
}

void EventStreamParser::Reset()
{
    m_fields.clear();
    m_events.clear();
    m_line.clear();
    m_pendingLineEnd = 0;
}

std::vector<ServerEvent> EventStreamParser::TakeEvents()
{
    std::vector<ServerEvent> events(m_events.begin(), m_events.end());
    m_events.clear();
    return events;
}

Result EventStreamParser::ProcessLine()
{
    Result result = Result::Ok;
    if (!m_line.empty())
        result = AddFieldLine(m_line);
    m_line.clear();
    return result;
}

Result EventStreamParser::AddFieldLine(const std::string& line)
{
    if (line.empty())
        return Result::InvalidArgument;
    if (line[0] == ':')
        return Result::Ok;
    const size_t colon = line.find(':');
    std::string name = line.substr(0, colon);
    std::string value;
    if (colon != std::string::npos)
    {
        const size_t start = line.find_first_not_of(' ', colon + 1);
        value = start == std::string::npos ? std::string() : line.substr(start);
    }
    if (!name.empty())
        m_fields.emplace_back(std::move(name), std::move(value));
    return Result::Ok;
}

Result EventStreamParser::DispatchEvent()
{
    if (!m_line.empty())
    {
        if (const Result processed = ProcessLine(); processed != Result::Ok)
            return processed;
    }
    m_pendingLineEnd = 0;
    if (m_fields.empty())
        return Result::Ok;

    ServerEvent event;
    for (const auto& [name, value] : m_fields)
    {
        if (name == "event")
        {
            event.type = value;
            event.hasType = true;
        }
        else if (name == "data")
        {
            event.data = event.hasData ? event.data + "\n" + value : value;
            event.hasData = true;
        }
        else if (name == "id")
        {
            event.id = value;
            event.hasId = true;
        }
        else if (name == "retry")
        {
            std::istringstream text(value);
            unsigned retry = 0;
            if (text >> retry)
            {
                event.retry = retry;
                event.hasRetry = true;
            }
        }
    }
    m_fields.clear();
    m_line.clear();
    if (!event.hasData)
        return Result::Busy;
    m_events.push_back(std::move(event));
    return Result::Ok;
}

}  // namespace cvwebtools
