/*
 * Gives a borrowed stream back to its zip reader when the window on it is destroyed; without a
 * lender the stream is not handed on.
 */
#include "ombrel/io/archive/CZipPoolReadFile.h"

#include "ombrel/io/archive/CZipReader.h"

namespace ombrel::io
{

CZipPoolReadFile::CZipPoolReadFile(boost::intrusive_ptr<IReadFile> stream, int32_t start, int32_t length,
                                   std::string name, CZipReader* lender)
    : CRangeReadFile(std::move(stream), start, length, std::move(name)), m_lender(lender)
{
}

// `m_lender` is a counted reference, so the reader still exists here.
CZipPoolReadFile::~CZipPoolReadFile()
{
    if (m_lender)
        m_lender->returnStream(takeParent());
}

boost::intrusive_ptr<IReadFile> createZipPoolReadFile(const std::string& name, boost::intrusive_ptr<IReadFile> parent,
                                                      int32_t length)
{
    // Read first, because `parent` is moved away in the next statement.
    const int32_t start = parent->getPos();
    return makeCounted<CZipPoolReadFile>(std::move(parent), start, length, name);
}

}  // namespace ombrel::io
