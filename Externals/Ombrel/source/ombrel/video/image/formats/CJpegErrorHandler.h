#pragma once

#include "ombrel/Log.h"

#include <csetjmp>
#include <cstdio>  // libjpeg's header needs it first

#include <jpeglib.h>

#include <jerror.h>

namespace ombrel::video
{

/// Logs libjpeg's messages, and turns its fatal errors into a result where it would end the process.
class CJpegErrorHandler : public jpeg_error_mgr
{
public:
    CJpegErrorHandler() : jpeg_error_mgr{}
    {
        jpeg_std_error(this);
        output_message = logMessage;
        error_exit = leave;
    }

    /// Runs calls into libjpeg; false when one fails. A failure jumps out of `calls`, so that must own nothing.
    template <class Calls>
    bool attempt(const Calls& calls)
    {
        if (setjmp(m_errorPoint))
            return false;
        calls();
        return true;
    }

private:
    static void logMessage(j_common_ptr codec)
    {
        char message[JMSG_LENGTH_MAX];
        codec->err->format_message(codec, message);
        logWithHint("JPEG FATAL ERROR", message, ELL_ERROR);
    }

    [[noreturn]] static void leave(j_common_ptr codec)
    {
        logMessage(codec);
        std::longjmp(static_cast<CJpegErrorHandler*>(codec->err)->m_errorPoint, 1);
    }

    std::jmp_buf m_errorPoint{};
};

}  // namespace ombrel::video
