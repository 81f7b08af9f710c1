#pragma once

#include "ombrel/io/CRangeReadFile.h"

namespace ombrel::io
{

class CZipReader;

/// A window that uses its parent itself, not a clone. A parent on loan from a zip reader's pool goes back there.
class CZipPoolReadFile : public CRangeReadFile
{
public:
    CZipPoolReadFile(boost::intrusive_ptr<IReadFile> stream, int32_t start, int32_t length, std::string name,
                     CZipReader* lender = nullptr);
    ~CZipPoolReadFile() override;

private:
    boost::intrusive_ptr<CZipReader> m_lender;
};

}  // namespace ombrel::io
