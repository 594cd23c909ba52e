/*
 * Lets worker threads hand a function to the main thread and wait for it. A worker pushes a
 * pointer to its stack-held request onto a shared queue under a mutex, calls the optional wake
 * callback and waits on a condition variable. The main thread's CheckSynchronize pops requests one
 * at a time, runs them outside the lock, stores any exception and marks each one done.
 */
#include "platform/classes/synchronize.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>

namespace {

struct TSyncRequest
{
    // This points into the waiting worker's call, which stays blocked until Done is set.
    const std::function<void()>* Method;
    bool Done = false;
    std::exception_ptr Error;
};

struct TSyncQueue
{
    std::mutex Lock;
    std::condition_variable Finished;
    std::deque<TSyncRequest*> Pending;
    std::function<void()> Wake;
    bool Serving = true;
};

TSyncQueue& Queue()
{
    // Never destroyed: a worker may still wait on it while the process ends.
    static TSyncQueue* Instance = new TSyncQueue;
    return *Instance;
}

} // namespace

bool CheckSynchronize()
{
    TSyncQueue& Q = Queue();
    bool RanAny = false;
    for (;;) {
        TSyncRequest* Request;
        {
            std::lock_guard<std::mutex> Guard(Q.Lock);
            // After StopServingSynchronize, queued requests stay in the queue and their workers
            // keep waiting.
            if (!Q.Serving || Q.Pending.empty())
                return RanAny;
            Request = Q.Pending.front();
            Q.Pending.pop_front();
        }
        std::exception_ptr Error;
        // The method runs without the lock, so other workers can queue requests meanwhile.
        try {
            (*Request->Method)();
        } catch (...) {
            Error = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> Guard(Q.Lock);
            // Error and Done are written under the lock, so the waiting worker sees both together.
            Request->Error = Error;
            Request->Done = true;
        }
        // notify_all is used because several workers may wait on this one variable, each checking
        // its own Done.
        Q.Finished.notify_all();
        RanAny = true;
    }
}

namespace vxclasses {

void SynchronizeWithMainThread(const std::function<void()>& Method)
{
    TSyncQueue& Q = Queue();
    // The request lives on this stack frame. The main thread keeps a pointer to it only until it
    // sets Done.
    TSyncRequest Request{&Method, false, nullptr};
    std::unique_lock<std::mutex> Guard(Q.Lock);
    Q.Pending.push_back(&Request);
    // Woken under the lock, so the main thread cannot take the wake-up away while it runs.
    if (Q.Wake)
        Q.Wake();
    // wait releases the lock while blocked, and the predicate guards against spurious wake-ups.
    Q.Finished.wait(Guard, [&Request] { return Request.Done; });
    if (Request.Error)
        std::rethrow_exception(Request.Error);
}

void SetWakeMainThread(std::function<void()> Wake)
{
    std::lock_guard<std::mutex> Guard(Queue().Lock);
    Queue().Wake = std::move(Wake);
}

void StopServingSynchronize()
{
    std::lock_guard<std::mutex> Guard(Queue().Lock);
    Queue().Serving = false;
}

} // namespace vxclasses
