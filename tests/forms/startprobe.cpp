// A program that ends its start, or an event handler, with an error, and answers the error
// dialog as its first argument says: ok, esc, abort. It prints what the dialog showed.
#include "platform/classes/eventdispatch.h"
#include "platform/forms/application.h"
#include "platform/forms/runtime.h"
#include "platform/rtl/exception.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <iostream>

namespace {

void AnswerDialogWhenShown(const std::string& Answer)
{
    auto* Poll = new QTimer;
    QObject::connect(Poll, &QTimer::timeout, [Poll, Answer] {
        auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!Box)
            return;
        Poll->stop();
        std::cout << "caption=" << Box->windowTitle().toStdString() << "\n"
                  << "text=" << Box->text().toStdString() << "\n"
                  << "icon=" << (Box->icon() == QMessageBox::Critical ? "error" : "other") << "\n";
        for (QAbstractButton* Button : Box->buttons())
            std::cout << "button=" << Button->text().toStdString()
                      << (Button == Box->defaultButton() ? " (default)" : "") << "\n";
        std::cout.flush();
        if (Answer == "esc") {
            QKeyEvent Press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(Box, &Press);
            return;
        }
        const QString Wanted = Answer == "ok" ? QStringLiteral("确定(&O)") : QStringLiteral("中止");
        for (QAbstractButton* Button : Box->buttons())
            if (Button->text() == Wanted)
                Button->click();
    });
    Poll->start(20);
}

} // namespace

int main(int argc, char* argv[])
{
    vxforms::RunProgram(argc, argv, "probe", [] {
        const std::vector<std::string>& Args = vxforms::ProgramArguments();
        const std::string Where = Args.at(0); // start, terminated, handler
        const std::string Answer = Args.size() > 1 ? Args[1] : "";
        Application->Initialize();
        if (Where == "terminated") {
            Application->Terminate();
            throw Exception("Failed after terminate");
        }
        AnswerDialogWhenShown(Answer);
        if (Where == "start")
            throw Exception("file is not a database");
        // From an event handler inside the loop: after OK the loop goes on and ends normally.
        QTimer::singleShot(0, [] {
            vxclasses::DispatchEvent([](TObject*) { throw Exception("handler failed."); }, nullptr);
            std::cout << "loop goes on\n";
            std::cout.flush();
            Application->Terminate();
        });
        Application->Run();
    });
}
