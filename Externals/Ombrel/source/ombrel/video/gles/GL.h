#pragma once

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

namespace ombrel::video
{

/// Entry points of OpenGL ES extensions. A pointer says nothing about support: only the extension string does.
struct SGLFunctions
{
    void load();

    PFNGLMAPBUFFEROESPROC mapBuffer = nullptr;
    PFNGLUNMAPBUFFEROESPROC unmapBuffer = nullptr;
    PFNGLMAPBUFFERRANGEEXTPROC mapBufferRange = nullptr;
    PFNGLFLUSHMAPPEDBUFFERRANGEEXTPROC flushMappedBufferRange = nullptr;
    PFNGLGENQUERIESEXTPROC genQueries = nullptr;
    PFNGLBEGINQUERYEXTPROC beginQuery = nullptr;
    PFNGLENDQUERYEXTPROC endQuery = nullptr;
    PFNGLGETQUERYOBJECTUIVEXTPROC getQueryObjectuiv = nullptr;
    PFNGLDELETEQUERIESEXTPROC deleteQueries = nullptr;
    PFNGLFENCESYNCAPPLEPROC fenceSync = nullptr;
    PFNGLCLIENTWAITSYNCAPPLEPROC clientWaitSync = nullptr;
    PFNGLDELETESYNCAPPLEPROC deleteSync = nullptr;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEAPPLEPROC renderbufferStorageMultisample = nullptr;
    PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC resolveMultisampleFramebuffer = nullptr;
    PFNGLDISCARDFRAMEBUFFEREXTPROC discardFramebuffer = nullptr;
    PFNGLTEXSTORAGE2DEXTPROC texStorage2D = nullptr;
};

/// Logs every pending OpenGL error; true when there was one.
bool testGLError();

}  // namespace ombrel::video
