#pragma once

#include "platform/classes/component.h"
#include "platform/rtl/exception.h"

#include <pthread.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

class EThread : public Exception
{
public:
    using Exception::Exception;
};

// A worker thread. The operating-system thread is made by the constructor and runs Execute
// only after Start, or, for a thread created not suspended, once TThread::Create has built the
// object completely: Execute belongs to the derived class, whose part of the object does not
// exist yet while this constructor runs. With FreeOnTerminate the object deletes itself when
// Execute has ended. An exception that leaves Execute ends the thread silently.
class TThread : public TObject
{
public:
    static constexpr size_t DefaultStackSize = 4 * 1024 * 1024;

    // Raises EThread "Thread creation error: %s" when the thread cannot be made. A thread created
    // not suspended that is not being made by TThread::Create raises EThread as well: nothing
    // would ever start it.
    explicit TThread(bool CreateSuspended, size_t StackSize = DefaultStackSize);

    // Makes a T, a class derived from TThread, from Arguments; a T created not suspended starts
    // once the outermost constructor has returned. Such a thread with FreeOnTerminate may be gone
    // by the time Create returns.
    template <class T, class... TArguments> static T* Create(TArguments&&... Arguments)
    {
        static_assert(std::is_base_of_v<TThread, T>);
        const TCreation Creation;
        T* Thread = new T(std::forward<TArguments>(Arguments)...);
        Thread->AfterConstruction();
        return Thread;
    }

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
    // Tells the constructor, while it lives, that TThread::Create is making the thread.
    class TCreation
    {
    public:
        TCreation();
        ~TCreation();
        TCreation(const TCreation&) = delete;
        TCreation& operator=(const TCreation&) = delete;
    };

    void AfterConstruction();
    static void* ThreadProc(void* Gate);

    std::shared_ptr<TStartGate> FGate;
    bool FCreateSuspended;
    bool FStarted = false;
};
