#include "platform/classes/thread.h"

#include "platform/classes/synchronize.h"

#include <cstring>
#include <semaphore>
#include <utility>

// Shared by the object and its operating-system thread, so that the thread can learn that the
// object went away before it was ever started.
struct TThread::TStartGate
{
    std::binary_semaphore Opened{0};
    TThread* Thread = nullptr; // nullptr: the object is gone, nothing is to run
};

namespace {

// Set while TThread::Create makes a thread; the first TThread constructor to run takes it, so a
// constructor nested in the derived one (another thread made there) does not see it.
thread_local bool CreationUnderway = false;

} // namespace

TThread::TCreation::TCreation()
{
    CreationUnderway = true;
}

TThread::TCreation::~TCreation()
{
    CreationUnderway = false;
}

TThread::TThread(bool CreateSuspended, size_t StackSize)
    : FGate(std::make_shared<TStartGate>()), FCreateSuspended(CreateSuspended)
{
    const bool ByCreate = std::exchange(CreationUnderway, false);
    if (!CreateSuspended && !ByCreate)
        throw EThread("A thread created not suspended must be made by TThread::Create");
    FGate->Thread = this;
    pthread_attr_t Attributes;
    pthread_attr_init(&Attributes);
    pthread_attr_setstacksize(&Attributes, StackSize);
    pthread_attr_setdetachstate(&Attributes, PTHREAD_CREATE_DETACHED);
    auto* ThreadsGate = new std::shared_ptr<TStartGate>(FGate);
    pthread_t Handle;
    const int Error = pthread_create(&Handle, &Attributes, &TThread::ThreadProc, ThreadsGate);
    pthread_attr_destroy(&Attributes);
    if (Error != 0) {
        delete ThreadsGate;
        throw EThread("Thread creation error: " + std::string(std::strerror(Error)));
    }
}

TThread::~TThread()
{
    if (!FStarted) {
        FGate->Thread = nullptr;
        FGate->Opened.release();
    }
}

void TThread::Start()
{
    if (FStarted)
        return;
    FStarted = true;
    FGate->Opened.release();
}

void TThread::AfterConstruction()
{
    if (!FCreateSuspended)
        Start();
}

void TThread::Synchronize(const std::function<void()>& Method)
{
    vxclasses::SynchronizeWithMainThread(Method);
}

void* TThread::ThreadProc(void* Gate)
{
    std::shared_ptr<TStartGate> StartGate =
        std::move(*static_cast<std::shared_ptr<TStartGate>*>(Gate));
    delete static_cast<std::shared_ptr<TStartGate>*>(Gate);
    StartGate->Opened.acquire();
    TThread* Thread = StartGate->Thread;
    StartGate.reset();
    if (!Thread)
        return nullptr;
    try {
        Thread->Execute();
    } catch (...) {
        // Nobody is waiting for the worker's outcome: an escaping error ends it quietly.
    }
    if (Thread->FreeOnTerminate)
        delete Thread;
    return nullptr;
}
