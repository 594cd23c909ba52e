#pragma once

#include <functional>

// Main thread: runs every method handed over so far. Returns whether it ran any.
bool CheckSynchronize();

namespace vxclasses {

// Hands a method from a worker thread to the main thread and blocks the worker until it has run.
// An exception of the method is raised again in the worker.
void SynchronizeWithMainThread(const std::function<void()>& Method);

// Called by a worker that has queued a method, so the main thread's loop wakes up.
void SetWakeMainThread(std::function<void()> Wake);
// Once the message loop has ended no handed-over method runs any more; its worker stays blocked.
void StopServingSynchronize();

} // namespace vxclasses
