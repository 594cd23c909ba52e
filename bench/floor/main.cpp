// floor: the least a Qt 6 program with the same visible parts can cost, to
// measure the real program against: a bare window "frmmain" of 853 x 671 and a
// tray icon, nothing else.
#include <QApplication>
#include <QColor>
#include <QIcon>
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
    window.show();

    return QApplication::exec();
}
