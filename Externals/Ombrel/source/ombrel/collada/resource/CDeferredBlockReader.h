#pragma once

#include "ombrel/collada/records/CRecordChecker.h"
#include "ombrel/collada/records/SOnDemandBlock.h"
#include "ombrel/collada/resource/SBlockData.h"
#include "ombrel/io/IReadFile.h"

namespace ombrel::collada
{

class CResFile;

/// Fetches the on-demand blocks of one scene file, which it opens only when a block has not been preloaded.
/// Every failure is logged and gives empty data. A reader belongs to one thread.
class CDeferredBlockReader
{
public:
    /// `source` is the file that `file` was loaded from, if that is still open.
    explicit CDeferredBlockReader(CResFile& file, boost::intrusive_ptr<io::IReadFile> source = nullptr);

    /// A block of plain bytes.
    SBlockData load(const SOnDemandBlock& block);

    /// A block that starts with a `Record`, checked with all that it leads to.
    template <class Record>
    SBlockData load(const SOnDemandBlock& block)
    {
        SBlockData data = load(block);
        CRecordChecker check(data.getSpan());
        return !data || check.records<Record>(0) ? std::move(data) : refuse(check.getFault());
    }

    /// Logs a fault that the caller found in a block.
    SBlockData refuse(const char* reason) const;

private:
    bool read(uint32_t size, uint32_t offset, void* destination);

    CResFile& m_file;
    boost::intrusive_ptr<io::IReadFile> m_source;
};

}  // namespace ombrel::collada
