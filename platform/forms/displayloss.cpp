#include "platform/forms/displayloss.h"

#include <QGuiApplication>

#include <thread>
#include <xcb/xcb.h>

namespace vxforms {

namespace {

QtMessageHandler PreviousHandler = nullptr;
std::function<void()> OnDisplayLost;
std::thread::id MainThread;
bool Ending = false;

bool DisplayConnectionBroken()
{
    auto* App = qGuiApp;
    auto* X11 = App ? App->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* Connection = X11 ? X11->connection() : nullptr;
    return Connection && xcb_connection_has_error(Connection);
}

void OnQtMessage(QtMsgType Type, const QMessageLogContext& Context, const QString& Text)
{
    PreviousHandler(Type, Context, Text);
    // Qt reports the broken connection in the main thread and then exits; a message of the
    // steps that run now must not start them again.
    if (std::this_thread::get_id() != MainThread || Ending || !DisplayConnectionBroken())
        return;
    Ending = true;
    OnDisplayLost();
}

} // namespace

void WatchDisplayLoss(std::function<void()> OnLost)
{
    // Other platforms may offer the X interface too (offscreen does, for its GL on X).
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    OnDisplayLost = std::move(OnLost);
    MainThread = std::this_thread::get_id();
    PreviousHandler = qInstallMessageHandler(OnQtMessage);
}

} // namespace vxforms
