#pragma once

#include "platform/classes/component.h"
#include "platform/rtl/exception.h"

#include <pthread.h>

#include <cstddef>
#include <functional>
#include <memory>

class EThread : public Exception
{
public:
    using Exception::Exception;
};

// A worker thread. The operating-system thread is made by the constructor and runs Execute
// only after Start. With FreeOnTerminate the object deletes itself when Execute has ended.
// An exception that leaves Execute ends the thread silently.
class TThread : public TObject
{
public:
    static constexpr size_t DefaultStackSize = 4 * 1024 * 1024;

    // Raises EThread "Thread creation error: %s" when the thread cannot be made.
    explicit TThread(bool CreateSuspended, size_t StackSize = DefaultStackSize);
    // Destroying a thread that was never started ends its operating-system thread unrun.
    ~TThread() override;
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    bool FreeOnTerminate = false;
    void Start();

protected:
    virtual void Execute() = 0;
    // Runs Method in the main thread and waits until it has returned there.
    void Synchronize(const std::function<void()>& Method);

private:
    struct TStartGate;
    static void* ThreadProc(void* Gate);

    std::shared_ptr<TStartGate> FGate;
    bool FStarted = false;
};
