/*
 * Turns SIGTERM, SIGINT and SIGHUP into a call of OnRequest from the main event loop: the handler
 * only writes a byte to a pipe, and a notifier on the pipe's read end runs the callback.
 */
#include "platform/forms/terminationsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace vxforms {

namespace {

int SignalPipe[2] = {-1, -1};

void OnSignal(int)
{
    const char Byte = 1;
    // A full non-blocking pipe drops this byte, but a byte already waiting still wakes the loop.
    [[maybe_unused]] ssize_t Written = write(SignalPipe[1], &Byte, 1);
}

} // namespace

void WatchTerminationSignals(std::function<void()> OnRequest)
{
    if (pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    // The application object owns it: it serves that object's event loop and goes with it.
    auto* Notifier =
        new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(Notifier, &QSocketNotifier::activated, [OnRequest] {
        char Buffer[16];
        // Drains every byte, so signals that arrived together give one call; the read end never
        // blocks.
        while (read(SignalPipe[0], Buffer, sizeof Buffer) > 0) {
        }
        OnRequest();
    });
    struct sigaction Action = {};
    Action.sa_handler = OnSignal;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    for (int Signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(Signal, &Action, nullptr);
}

} // namespace vxforms
