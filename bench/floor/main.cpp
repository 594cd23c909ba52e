// floor: the least a Qt 6 program with the same visible parts can cost, to
// measure the real program against: a bare window "frmmain" of 853 x 671 and a
// tray icon, nothing else. "floor text" adds one label with the window's
// captions, to show what drawing any text at all costs.
#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    QPixmap pixmap(16, 16);
    pixmap.fill(QColor(210, 190, 150));
    QSystemTrayIcon tray{QIcon(pixmap)};
    tray.show();

    QWidget window;
    window.setWindowTitle("frmmain");
    window.resize(853, 671);
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == "text")
        new QLabel(QString::fromUtf8("list db info tsWelcome (过滤)"), &window);
    window.show();

    return QApplication::exec();
}
