/*
 * Gives the checker's templates their bounds tests, a first fault that sticks, and the limits on
 * depth and record count that end a walk through circular links.
 */
#include "ombrel/collada/records/CRecordChecker.h"

#include <cstring>

namespace ombrel::collada
{
namespace
{

constexpr unsigned kMaxDepth = 200;

}  // namespace

bool CRecordChecker::require(bool condition, const char* reason)
{
    if (!condition && !m_fault)
        m_fault = reason;
    return ok();
}

bool CRecordChecker::checkField(const Text& text)
{
    if (!text)
        return ok();
    const int64_t offset = getOffset(&text) + text.getLink().getDistance();
    return checkRange(offset, 1, 1, 1) &&
           require(std::memchr(m_bytes.data() + offset, 0, m_bytes.size() - offset), "a text has no end");
}

bool CRecordChecker::checkRange(int64_t offset, uint64_t count, size_t size, size_t alignment)
{
    // Dividing the remaining bytes avoids the overflow that `count * size` could have. The sign is
    // tested first because the arithmetic after it is unsigned.
    return require(offset >= 0 && static_cast<uint64_t>(offset) <= m_bytes.size() &&
                       count <= (m_bytes.size() - offset) / size,
                   "a link leads outside the data") &&
           require(offset % alignment == 0, "a record is misaligned");
}

bool CRecordChecker::enter(uint64_t recordCount)
{
    if (!require(m_depth < kMaxDepth && recordCount <= m_budget, "records are linked in a circle"))
        return false;
    // Unlike the depth, this is not given back, so a shared record counts again on each visit.
    m_budget -= recordCount;
    ++m_depth;
    return true;
}

}  // namespace ombrel::collada
