/*
 * Starts Qt for the application object and runs its message loop. Initialize creates the
 * QApplication only after a DisplayCheck passes, then connects the platform hooks: worker
 * hand-overs wake the main thread through a TSynchronizePump event, errors from event handlers go
 * to HandleException, termination signals call Terminate, and a lost X display halts at once. Run
 * calls HandleMessage until Terminate sets FTerminated and wakes the waiting loop.
 */
#include "platform/forms/application.h"

#include "platform/classes/eventdispatch.h"
#include "platform/classes/synchronize.h"
#include "platform/controls/icoimage.h"
#include "platform/forms/customform.h"
#include "platform/forms/displaycheck.h"
#include "platform/forms/displayloss.h"
#include "platform/forms/errordialog.h"
#include "platform/forms/runtime.h"
#include "platform/forms/screen.h"
#include "platform/forms/terminationsignals.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QScreen>

#include <cmath>
#include <iostream>

TApplication* Application = nullptr;

namespace {

// Runs the methods that worker threads hand over, in whatever loop the main thread is in.
class TSynchronizePump : public QObject
{
public:
    static constexpr QEvent::Type WakeEvent = QEvent::User;

protected:
    bool event(QEvent* Event) override
    {
        if (Event->type() != WakeEvent)
            return QObject::event(Event);
        CheckSynchronize();
        return true;
    }
};

void EnsureQApplication()
{
    if (QApplication::instance())
        return;
    // Static because QApplication keeps referring to argc and argv for as long as it lives.
    static int Argc = 1;
    static std::string Argv0 = vxforms::ProgramName();
    static char* Argv[] = {Argv0.data(), nullptr};
    // Throws before Qt starts when X is the only choice and the display cannot be reached.
    const vxforms::DisplayCheck Display; // held until Qt has its own connection
    new QApplication(Argc, Argv);
}

} // namespace

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

std::string TApplication::Title() const
{
    const std::string& Path = vxforms::ProgramName();
    // With no '/', npos + 1 wraps to 0 and the whole name stays: "/opt/x/tool.bin" gives "tool",
    // while ".rc" stays ".rc".
    const std::string Base = Path.substr(Path.find_last_of('/') + 1);
    const size_t Dot = Base.find_last_of('.');
    return Dot == std::string::npos || Dot == 0 ? Base : Base.substr(0, Dot);
}

void TApplication::Initialize()
{
    EnsureQApplication();
    // Closing a window never ends the program; only Terminate ends the loop.
    QApplication::setQuitOnLastWindowClosed(false);
    if (QScreen* Primary = QGuiApplication::primaryScreen())
        Screen.PixelsPerInch = static_cast<int>(std::lround(Primary->logicalDotsPerInch()));
    QFile MainIcon(QStringLiteral(":/icons/MAINICON.ico"));
    if (MainIcon.open(QIODevice::ReadOnly))
        QApplication::setWindowIcon(
            QIcon(QPixmap::fromImage(vxcontrols::ReadIcoImage(MainIcon.readAll().toStdString()))));

    auto* Pump = new TSynchronizePump;
    vxclasses::SetWakeMainThread(
        [Pump] { QCoreApplication::postEvent(Pump, new QEvent(TSynchronizePump::WakeEvent)); });
    vxclasses::SetEventExceptionHandler([this](const std::exception& E) { HandleException(E); });
    vxforms::WatchTerminationSignals([this] {
        Terminate();
        // A question left open would hold the loop: the session is ending, so it closes
        // unanswered, as its close box would.
        if (QWidget* Modal = QApplication::activeModalWidget())
            Modal->close();
    });
    vxforms::WatchDisplayLoss(vxforms::HaltWithoutDisplay);
    FInitialized = true;
}

void TApplication::SetMainFormOnce(TCustomForm* Form)
{
    if (!FMainForm)
        FMainForm = Form;
}

void TApplication::Run()
{
    if (FMainForm && ShowMainForm)
        FMainForm->Show();
    // At least one pass, so events posted before an early Terminate are still handled.
    do {
        HandleMessage();
    } while (!FTerminated);
    vxclasses::StopServingSynchronize();
}

void TApplication::HandleMessage()
{
    QEventLoop::ProcessEventsFlags Flags = QEventLoop::AllEvents;
    // Once terminated, a pass takes what is pending and returns instead of waiting.
    if (!FTerminated)
        Flags |= QEventLoop::WaitForMoreEvents;
    QCoreApplication::processEvents(Flags);
}

void TApplication::Terminate()
{
    FTerminated = true;
    if (QAbstractEventDispatcher* Dispatcher = QAbstractEventDispatcher::instance())
        Dispatcher->wakeUp();
}

void TApplication::HandleException(const std::exception& E)
{
    if (FSuppressErrors || FTerminated)
        return;
    if (vxforms::ShowErrorDialog(Title(), E.what())) {
        // Set before Halt so errors raised while the components are destroyed bring no second
        // dialog.
        FSuppressErrors = true;
        Halt(0);
    }
}

int TApplication::HandleStartException(const std::exception& E)
{
    constexpr int StartFailed = 217;
    // Before Initialize there is no widget set, so the message goes to stderr as "title: message".
    if (!FInitialized) {
        std::cerr << Title() << ": " << E.what() << '\n';
        return StartFailed;
    }
    if (FTerminated)
        return StartFailed;
    return vxforms::ShowErrorDialog(Title(), E.what()) ? 0 : StartFailed;
}
