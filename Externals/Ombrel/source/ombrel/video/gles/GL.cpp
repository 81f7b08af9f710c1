/*
 * Looks up the entry points of OpenGL ES extensions through the host, and empties OpenGL's error
 * queue into the log. Both need a current context to give meaningful results.
 */
#include "ombrel/video/gles/GL.h"

#include "host/Window.h"
#include "ombrel/Log.h"

namespace ombrel::video
{
namespace
{

// The pointer type is deduced from the member passed in, so the cast always matches its
// declaration.
template <class Function>
void loadFunction(Function& function, const char* name)
{
    function = reinterpret_cast<Function>(host::GetGlProcAddress(name));
}

// Returns null for a code it does not know, which makes testGLError() print the number instead.
const char* getErrorName(GLenum error)
{
    switch (error)
    {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW_KHR: return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW_KHR: return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    default: return nullptr;
    }
}

}  // namespace

// The members have plain names, but each holds the variant of one vendor suffix: texStorage2D is
// glTexStorage2DEXT, for example.
void SGLFunctions::load()
{
    loadFunction(mapBuffer, "glMapBufferOES");
    loadFunction(unmapBuffer, "glUnmapBufferOES");
    loadFunction(mapBufferRange, "glMapBufferRangeEXT");
    loadFunction(flushMappedBufferRange, "glFlushMappedBufferRangeEXT");
    loadFunction(genQueries, "glGenQueriesEXT");
    loadFunction(beginQuery, "glBeginQueryEXT");
    loadFunction(endQuery, "glEndQueryEXT");
    loadFunction(getQueryObjectuiv, "glGetQueryObjectuivEXT");
    loadFunction(deleteQueries, "glDeleteQueriesEXT");
    loadFunction(fenceSync, "glFenceSyncAPPLE");
    loadFunction(clientWaitSync, "glClientWaitSyncAPPLE");
    loadFunction(deleteSync, "glDeleteSyncAPPLE");
    loadFunction(renderbufferStorageMultisample, "glRenderbufferStorageMultisampleAPPLE");
    loadFunction(resolveMultisampleFramebuffer, "glResolveMultisampleFramebufferAPPLE");
    loadFunction(discardFramebuffer, "glDiscardFramebufferEXT");
    loadFunction(texStorage2D, "glTexStorage2DEXT");
}

bool testGLError()
{
    bool any = false;
    // glGetError() hands out one recorded error per call and clears it. Looping to GL_NO_ERROR
    // leaves none behind for the next test, so callers can also use this to discard older errors
    // before an operation.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
    {
        any = true;
        if (const char* name = getErrorName(error))
            log(name, ELL_ERROR);
        else
            logf(ELL_ERROR, "GL Unknown error 0x%x", error);
    }
    return any;
}

}  // namespace ombrel::video
