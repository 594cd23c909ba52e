/*
 * Shows a modal question with Yes and No buttons labelled by the resource strings, and maps the
 * clicked button to a modal result; the help context is ignored.
 */
#include "platform/forms/messagedlg.h"
#include "platform/forms/resourcestrings.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon IconOf(TMsgDlgType DlgType)
{
    switch (DlgType) {
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtInformation:
        return QMessageBox::Information;
    case mtConfirmation:
        return QMessageBox::Question;
    case mtCustom:
        break;
    }
    // mtCustom, and any value outside the enum, shows no icon.
    return QMessageBox::NoIcon;
}

} // namespace

TModalResult MessageDlg(const std::string& Caption, const std::string& Msg, TMsgDlgType DlgType,
                        std::initializer_list<TMsgDlgBtn> Buttons, long)
{
    QMessageBox Box(IconOf(DlgType), QString::fromStdString(Caption), QString::fromStdString(Msg));
    QPushButton* Yes = nullptr;
    QPushButton* No = nullptr;
    for (TMsgDlgBtn Button : Buttons) {
        // A button listed twice is added once, and its first mention decides the order.
        if (Button == mbYes && !Yes)
            Yes = Box.addButton(QString::fromStdString(rsMbYes()), QMessageBox::YesRole);
        else if (Button == mbNo && !No)
            No = Box.addButton(QString::fromStdString(rsMbNo()), QMessageBox::NoRole);
    }
    // Esc and the close box cancel rather than answer No.
    QPushButton* Cancel = Box.addButton(QMessageBox::Cancel);
    // Hidden but still the escape button, so Esc and the close box click it and give mrCancel.
    Cancel->hide();
    Box.setEscapeButton(Cancel);
    if (Yes)
        Box.setDefaultButton(Yes);
    Box.exec();
    if (Box.clickedButton() == Yes)
        return mrYes;
    if (Box.clickedButton() == No)
        return mrNo;
    return mrCancel;
}
