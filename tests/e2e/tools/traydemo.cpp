// traydemo: a stand-in for a tray program, used to check the end-to-end test
// helpers. A window "frmmain" and a tray icon whose menu holds "show main form"
// (hides or shows the window), a separator, "setting", "upgrade", a separator and
// "exit application" (ends with code 0). Every chosen item is reported on
// standard output as "triggered: <caption>", so a test can tell which one ran.
#include <QAction>
#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle("frmmain");
    window.resize(853, 671);

    QMenu menu;
    auto report = [](const QAction* action) {
        std::printf("triggered: %s\n", action->text().toUtf8().constData());
        std::fflush(stdout);
    };
    QAction* toggle = menu.addAction("show main form");
    menu.addSeparator();
    menu.addAction("setting");
    menu.addAction("upgrade");
    menu.addSeparator();
    QAction* exit = menu.addAction("exit application");
    QObject::connect(&menu, &QMenu::triggered, report);
    QObject::connect(toggle, &QAction::triggered, &window,
                     [&window] { window.setVisible(!window.isVisible()); });
    QObject::connect(exit, &QAction::triggered, &app, [] { QApplication::exit(0); });

    QPixmap pixmap(16, 16);
    pixmap.fill(QColor(40, 90, 200));
    QSystemTrayIcon tray{QIcon(pixmap)};
    tray.setContextMenu(&menu);
    tray.show();

    window.show();
    return QApplication::exec();
}
