#pragma once

#include <cstdint>
#include <functional>

namespace ombrel::video
{

/// Whether the calling thread may call OpenGL: the drawing thread, or a loader that holds a shared context.
bool hasGraphicsContext();

/// Whether the calling thread is the one that draws. Only it may touch the driver's binding caches.
bool isDrawingThread();

/// Queues work for the drawing thread's next frame step.
void postGraphicsTask(std::function<void()> work);

/// Queues work and waits for it, at most `timeoutMs` (0: without limit). After a time-out the work still runs later,
/// so it must own what it uses.
bool runGraphicsTask(std::function<void()> work, uint32_t timeoutMs = 0);

/// Runs the work now when the thread has a context, and queues it otherwise.
void runWithGraphicsContext(std::function<void()> work);

/// Runs the work now on the drawing thread, and queues it for that thread otherwise. For changes to objects that the
/// drawing thread already uses, such as a texture that the texture manager has handed out.
void runOnDrawingThread(std::function<void()> work);

}  // namespace ombrel::video
