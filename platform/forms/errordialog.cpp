/*
 * Builds the text for an unhandled error and shows it in a modal dialog, reporting whether the
 * user chose Abort.
 */
#include "platform/forms/errordialog.h"

#include "platform/forms/resourcestrings.h"

#include <QMessageBox>
#include <QPushButton>

namespace vxforms {

std::string ErrorDialogText(const std::string& Message)
{
    std::string Text = Message;
    // Adds a full stop only where one is missing: "Disk full" becomes "Disk full.", and an empty
    // message becomes just ".".
    if (Text.empty() || Text.back() != '.')
        Text += '.';
    return Text +
           "\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program.";
}

bool ShowErrorDialog(const std::string& Caption, const std::string& Message)
{
    QMessageBox Box(QMessageBox::Critical, QString::fromStdString(Caption),
                    QString::fromStdString(ErrorDialogText(Message)));
    QPushButton* Ok = Box.addButton(QString::fromStdString(rsMbOK()), QMessageBox::AcceptRole);
    QPushButton* Abort =
        Box.addButton(QString::fromStdString(rsMbAbort()), QMessageBox::DestructiveRole);
    Box.setDefaultButton(Ok);
    // Esc answers OK, as the default button does, so only a click on Abort ends the program.
    Box.setEscapeButton(Ok);
    Box.exec();
    return Box.clickedButton() == Abort;
}

} // namespace vxforms
