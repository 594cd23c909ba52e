// Claims a single-instance channel in its own process, as a start of the program on the X11
// display $DISPLAY would.
//
//   ipc_claimer <channel> [--wait-go] [--hold-ms <ms>]
//       Prints "first" or "second". With --wait-go it first prints "ready" and claims only once a
//       line arrives on stdin. A first instance then holds the channel until stdin closes or,
//       with --hold-ms, until that many milliseconds have passed.
//   ipc_claimer <channel> --crash-holding-lock
//       Takes the lock that guards the channel, prints "locked" and dies by SIGKILL.
//
// Exit code 2 with the message on stderr when the channel raises an error.

#include "platform/ipc/channeldirectory.h"
#include "platform/ipc/channellock.h"
#include "platform/ipc/displaykey.h"
#include "platform/ipc/instancechannel.h"
#include "platform/rtl/exception.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

void Say(const char* Line)
{
    std::printf("%s\n", Line);
    std::fflush(stdout);
}

// Reads stdin byte by byte, so that nothing after the line is taken from the pipe.
void WaitForLine()
{
    char Byte = 0;
    while (read(STDIN_FILENO, &Byte, 1) == 1 && Byte != '\n') {
    }
}

[[noreturn]] void CrashHoldingLock(const std::string& ChannelName)
{
    const vxipc::ChannelLock Lock(vxipc::ChannelDirectory() + "/" + ChannelName + "@" +
                                      vxipc::DisplayKey("xcb") + ".lock",
                                  5000);
    if (!Lock.Locked()) {
        std::cerr << Lock.Failure() << "\n";
        std::_Exit(3);
    }
    Say("locked");
    std::raise(SIGKILL);
    std::_Exit(4);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication App(argc, argv);
    const QStringList Args = App.arguments();
    if (Args.size() < 2) {
        std::cerr << "usage: ipc_claimer <channel> [--wait-go] [--hold-ms <ms>]"
                     " | <channel> --crash-holding-lock\n";
        return 1;
    }
    const std::string ChannelName = Args.at(1).toStdString();
    try {
        if (Args.contains("--crash-holding-lock"))
            CrashHoldingLock(ChannelName);
        if (Args.contains("--wait-go")) {
            Say("ready");
            WaitForLine();
        }
        const std::unique_ptr<vxipc::InstanceChannel> Channel =
            vxipc::InstanceChannel::Claim(ChannelName, vxipc::DisplayKey("xcb"));
        Say(Channel ? "first" : "second");
        if (!Channel)
            return 0;

        QSocketNotifier StdinWatch(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&StdinWatch, &QSocketNotifier::activated, &App, [&App, &StdinWatch] {
            char Buffer[256];
            if (read(STDIN_FILENO, Buffer, sizeof Buffer) <= 0) {
                StdinWatch.setEnabled(false);
                App.quit();
            }
        });
        const qsizetype HoldAt = Args.indexOf("--hold-ms");
        if (HoldAt > 0 && HoldAt + 1 < Args.size())
            QTimer::singleShot(Args.at(HoldAt + 1).toInt(), &App, &QCoreApplication::quit);
        return App.exec();
    } catch (const Exception& E) {
        std::cerr << "error: " << E.Message() << "\n";
        return 2;
    }
}
