/*
 * Takes a block from the preloaded ones if it is there, otherwise reads it from the file, past the
 * relocation entries. Failures go through refuse, which reports them and gives empty data.
 */
#include "ombrel/collada/resource/CDeferredBlockReader.h"

#include "ombrel/collada/resource/CResFile.h"

namespace ombrel::collada
{

CDeferredBlockReader::CDeferredBlockReader(CResFile& file, boost::intrusive_ptr<io::IReadFile> source)
    : m_file(file), m_source(std::move(source))
{
}

SBlockData CDeferredBlockReader::load(const SOnDemandBlock& block)
{
    if (SBlockData preloaded = m_file.takePreloadedBlock(block))
        return preloaded;

    // The fields that the block's relocation entries list hold distances already, which is the form that Rel reads.
    const uint64_t start = block.offset + uint64_t(sizeof(int32_t)) * static_cast<uint16_t>(block.relocationCount);
    // The sum is 64-bit, so a large offset cannot wrap round and pass. With offset 1000 and 3
    // entries the data starts at 1012.
    if (block.relocationCount < 0 || start + block.size > m_file.getDataSize())
        return refuse("a block lies outside the file");

    SBlockData data{memory::allocateBlock(block.size), block.size};
    if (!data || !read(block.size, static_cast<uint32_t>(start), data.bytes.get()))
        return refuse("a block cannot be read");
    return data;
}

SBlockData CDeferredBlockReader::refuse(const char* reason) const
{
    m_file.reportFault(reason);
    return {};
}

bool CDeferredBlockReader::read(uint32_t size, uint32_t offset, void* destination)
{
    if (!m_source)
        m_source = m_file.openSource();
    // Block offsets count from the scene file's start, so the file's own place in its archive is
    // added.
    return m_source && m_source->seek(static_cast<int32_t>(m_file.getArchiveOffset() + offset)) &&
           m_source->readExactly(destination, size);
}

}  // namespace ombrel::collada
