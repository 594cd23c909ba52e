/*
 * Tests TThread and the Synchronize hand-over. A worker's Synchronize call runs its method only
 * when the main thread calls CheckSynchronize, and the worker waits until that method is done.
 * Threads with FreeOnTerminate delete themselves, and their destructors set a probe flag, which
 * the main thread waits for while serving hand-overs. Threads created not suspended must come from
 * TThread::Create, which runs Execute only on the finished object.
 */
#include "platform/classes/synchronize.h"
#include "platform/classes/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The flags are atomic because the worker sets them and the main thread reads them. RanIn is
// written by the handed-over method, which runs in the thread that called CheckSynchronize.
struct TProbe
{
    std::atomic<bool> Destroyed{false};
    std::atomic<bool> AfterSynchronize{false};
    std::atomic<bool> ReachedEnd{false};
    std::thread::id RanIn;
};

class TProbeThread : public TThread
{
public:
    // Created suspended so that nothing runs before Start. FreeOnTerminate makes the thread delete
    // itself, and its destructor flag is the tests' only sign that it has ended.
    TProbeThread(TProbe& Probe, bool Throw) : TThread(true), FProbe(Probe), FThrow(Throw)
    {
        FreeOnTerminate = true;
    }
    ~TProbeThread() override { FProbe.Destroyed = true; }

protected:
    // An exception thrown by the handed-over method comes back out of Synchronize in the worker.
    // The catch records that the worker got control back and rethrows, so ReachedEnd stays false.
    void Execute() override
    {
        try {
            Synchronize([this] {
                FProbe.RanIn = std::this_thread::get_id();
                if (FThrow)
                    throw Exception("from the main thread");
            });
        } catch (const Exception& E) {
            FProbe.AfterSynchronize = true;
            throw;
        }
        FProbe.AfterSynchronize = true;
        FProbe.ReachedEnd = true;
    }

private:
    // Held by reference. This is sound only because each test waits for Destroyed before its probe
    // goes out of scope.
    TProbe& FProbe;
    bool FThrow;
};

// Serves hand-overs in this (the main) thread until a thread object says it is gone.
bool ServeUntilDestroyed(const std::atomic<bool>& Destroyed)
{
    // The ten-second limit turns a stuck worker into a failed test rather than a hang. Returning
    // Destroyed tells the caller whether the worker ended in time.
    const auto Deadline = std::chrono::steady_clock::now() + 10s;
    while (!Destroyed && std::chrono::steady_clock::now() < Deadline) {
        // Without this call, a worker waiting in Synchronize would never finish and Destroyed
        // would never be set.
        CheckSynchronize();
        std::this_thread::sleep_for(1ms);
    }
    return Destroyed;
}

struct TBuildProbe
{
    std::atomic<int> Runs{0};
    std::atomic<bool> SawItBuilt{false};
    std::atomic<bool> Destroyed{false};
};

// Created not suspended, with a constructor body that takes its time: a thread that started
// from the base constructor would run Execute on an object still being built.
class TSlowlyBuiltThread : public TThread
{
public:
    // TThread(false) asks for an immediate start. The 100 ms pause before FBuilt is set gives a
    // thread started by the base constructor time to see FBuilt still false.
    explicit TSlowlyBuiltThread(TBuildProbe& Probe) : TThread(false), FProbe(Probe)
    {
        std::this_thread::sleep_for(100ms);
        FBuilt = true;
        FreeOnTerminate = true;
    }
    ~TSlowlyBuiltThread() override { FProbe.Destroyed = true; }

protected:
    void Execute() override
    {
        ++FProbe.Runs;
        FProbe.SawItBuilt = FBuilt;
    }

private:
    TBuildProbe& FProbe;
    bool FBuilt = false;
};

TEST(ThreadTest, NothingRunsBeforeStart)
{
    TProbe Probe;
    auto* Thread = new TProbeThread(Probe, false);
    // Gives a wrongly started thread time to queue a hand-over; CheckSynchronize returning false
    // shows nothing is pending.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(CheckSynchronize());
    Thread->Start();
    ASSERT_TRUE(ServeUntilDestroyed(Probe.Destroyed));
}

TEST(ThreadTest, SynchronizeRunsInTheMainThreadAndBlocksTheWorkerUntilDone)
{
    TProbe Probe;
    auto* Thread = new TProbeThread(Probe, false);
    Thread->Start();
    const auto Deadline = std::chrono::steady_clock::now() + 10s;
    // Loops until CheckSynchronize reports that it ran the pending method, so RanIn has been
    // written by this thread.
    while (!CheckSynchronize() && std::chrono::steady_clock::now() < Deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(Probe.RanIn, std::this_thread::get_id());
    ASSERT_TRUE(ServeUntilDestroyed(Probe.Destroyed));
    EXPECT_TRUE(Probe.ReachedEnd);
}

TEST(ThreadTest, AnErrorOfTheHandedOverMethodEndsTheWorkerSilently)
{
    TProbe Probe;
    auto* Thread = new TProbeThread(Probe, true);
    Thread->Start();
    ASSERT_TRUE(ServeUntilDestroyed(Probe.Destroyed));
    EXPECT_TRUE(Probe.AfterSynchronize);
    EXPECT_FALSE(Probe.ReachedEnd);
}

TEST(ThreadTest, TheWorkerWaitsWhileTheMainThreadServesNothing)
{
    TProbe Probe;
    auto* Thread = new TProbeThread(Probe, false);
    Thread->Start();
    // Nothing is served for 100 ms, so the worker must still be blocked inside Synchronize.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(Probe.AfterSynchronize);
    ASSERT_TRUE(ServeUntilDestroyed(Probe.Destroyed));
}

} // namespace

namespace {

TEST(ThreadTest, AThreadDestroyedUnstartedNeverRuns)
{
    TProbe Probe;
    auto* Thread = new TProbeThread(Probe, false);
    // Turned off so that this test owns the unstarted thread and can delete it.
    Thread->FreeOnTerminate = false;
    delete Thread;
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(CheckSynchronize());
    EXPECT_FALSE(Probe.AfterSynchronize);
}

} // namespace

namespace {

TEST(ThreadTest, AThreadCreatedNotSuspendedRunsOnceOnTheCompleteObject)
{
    TBuildProbe Probe;
    // The result is not kept, because the thread frees itself. Runs equal to 1 shows that Execute
    // started once, after the constructor body had finished.
    TThread::Create<TSlowlyBuiltThread>(Probe);
    ASSERT_TRUE(ServeUntilDestroyed(Probe.Destroyed));
    EXPECT_TRUE(Probe.SawItBuilt);
    EXPECT_EQ(Probe.Runs, 1);
}

TEST(ThreadTest, AThreadCreatedNotSuspendedOtherThanByCreateIsRefused)
{
    TBuildProbe Probe;
    try {
        // Constructing the thread directly with TThread(false) throws EThread. Runs staying 0
        // afterwards shows that Execute never ran.
        new TSlowlyBuiltThread(Probe);
        ADD_FAILURE() << "a thread that nothing would start was made";
    } catch (const EThread& Error) {
        EXPECT_EQ(Error.Message(),
                  "A thread created not suspended must be made by TThread::Create");
    }
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(Probe.Runs, 0);
}

} // namespace
