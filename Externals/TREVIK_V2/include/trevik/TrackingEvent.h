#pragma once

#include <json/value.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace trevik
{

/// What a package sees of an event: its JSON and the byte range of its record in the read-events file. Owners
/// destroy events through their concrete class.
class TrackingEventBase
{
public:
    virtual const Json::Value* GetData() = 0;
    virtual void SetStartOffset(int32_t offset) = 0;
    virtual void SetEndOffset(int32_t offset) = 0;
    virtual int32_t GetEndOffset() const = 0;
    virtual int32_t GetStartOffSet() const = 0;

protected:
    ~TrackingEventBase() = default;
};

/// An event read back from the read-events file, or an event JSON handed in whole.
class TrackingEvent final : public TrackingEventBase
{
public:
    TrackingEvent() = default;
    explicit TrackingEvent(int32_t type) : m_type(type) {}

    const Json::Value* GetData() override { return &m_data; }
    void SetStartOffset(int32_t offset) override { m_startOffset = offset; }
    void SetEndOffset(int32_t offset) override { m_endOffset = offset; }
    int32_t GetEndOffset() const override { return m_endOffset; }
    int32_t GetStartOffSet() const override { return m_startOffset; }
    int32_t GetType() const { return m_type; }

    /// Copies the event JSON; an initialised manager's game version fills a missing "data"."ver".
    void SetData(const Json::Value& data);
    /// Reads the next stored event. 1 when an event (or the error event that stands for a damaged record) was
    /// read; 0 otherwise, with both offsets at the read position.
    int ReadFrom(const std::string& version, std::fstream& file);

private:
    int32_t m_startOffset = 0;
    int32_t m_endOffset = 0;
    int32_t m_type = -1;
    Json::Value m_data;
};

}  // namespace trevik
