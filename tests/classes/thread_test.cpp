#include "platform/classes/synchronize.h"
#include "platform/classes/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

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
    TProbeThread(TProbe& Probe, bool Throw) : TThread(true), FProbe(Probe), FThrow(Throw)
    {
        FreeOnTerminate = true;
    }
    ~TProbeThread() override { FProbe.Destroyed = true; }

protected:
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
    TProbe& FProbe;
    bool FThrow;
};

// Serves hand-overs in this (the main) thread until the probe's thread object is gone.
bool ServeUntilDestroyed(TProbe& Probe)
{
    const auto Deadline = std::chrono::steady_clock::now() + 10s;
    while (!Probe.Destroyed && std::chrono::steady_clock::now() < Deadline) {
        CheckSynchronize();
        std::this_thread::sleep_for(1ms);
    }
    return Probe.Destroyed;
}

TEST(ThreadTest, NothingRunsBeforeStart)
{
    TProbe Probe;
    auto* Thread = new TProbeThread(Probe, false);
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(CheckSynchronize());
    Thread->Start();
    ASSERT_TRUE(ServeUntilDestroyed(Probe));
}

TEST(ThreadTest, SynchronizeRunsInTheMainThreadAndBlocksTheWorkerUntilDone)
{
    TProbe Probe;
    auto* Thread = new TProbeThread(Probe, false);
    Thread->Start();
    const auto Deadline = std::chrono::steady_clock::now() + 10s;
    while (!CheckSynchronize() && std::chrono::steady_clock::now() < Deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(Probe.RanIn, std::this_thread::get_id());
    ASSERT_TRUE(ServeUntilDestroyed(Probe));
    EXPECT_TRUE(Probe.ReachedEnd);
}

TEST(ThreadTest, AnErrorOfTheHandedOverMethodEndsTheWorkerSilently)
{
    TProbe Probe;
    auto* Thread = new TProbeThread(Probe, true);
    Thread->Start();
    ASSERT_TRUE(ServeUntilDestroyed(Probe));
    EXPECT_TRUE(Probe.AfterSynchronize);
    EXPECT_FALSE(Probe.ReachedEnd);
}

TEST(ThreadTest, TheWorkerWaitsWhileTheMainThreadServesNothing)
{
    TProbe Probe;
    auto* Thread = new TProbeThread(Probe, false);
    Thread->Start();
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(Probe.AfterSynchronize);
    ASSERT_TRUE(ServeUntilDestroyed(Probe));
}

} // namespace

namespace {

TEST(ThreadTest, AThreadDestroyedUnstartedNeverRuns)
{
    TProbe Probe;
    auto* Thread = new TProbeThread(Probe, false);
    Thread->FreeOnTerminate = false;
    delete Thread;
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(CheckSynchronize());
    EXPECT_FALSE(Probe.AfterSynchronize);
}

} // namespace
