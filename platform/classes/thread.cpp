#include "platform/classes/thread.h"

#include "platform/classes/synchronize.h"

#include <cstring>

TThread::TThread(bool CreateSuspended, size_t StackSize)
{
    pthread_attr_t Attributes;
    pthread_attr_init(&Attributes);
    pthread_attr_setstacksize(&Attributes, StackSize);
    pthread_attr_setdetachstate(&Attributes, PTHREAD_CREATE_DETACHED);
    int Error = pthread_create(&FHandle, &Attributes, &TThread::ThreadProc, this);
    pthread_attr_destroy(&Attributes);
    if (Error != 0)
        throw EThread("Thread creation error: " + std::string(std::strerror(Error)));
    if (!CreateSuspended)
        Start();
}

TThread::~TThread() = default;

void TThread::Start()
{
    if (FStarted)
        return;
    FStarted = true;
    FStartSignal.release();
}

void TThread::Synchronize(const std::function<void()>& Method)
{
    SynchronizeWithMainThread(Method);
}

void* TThread::ThreadProc(void* Self)
{
    auto* Thread = static_cast<TThread*>(Self);
    Thread->FStartSignal.acquire();
    try {
        Thread->Execute();
    } catch (...) {
        // Nobody is waiting for the worker's outcome: an escaping error ends it quietly.
    }
    if (Thread->FreeOnTerminate)
        delete Thread;
    return nullptr;
}
