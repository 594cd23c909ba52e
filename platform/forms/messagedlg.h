#pragma once

#include <initializer_list>
#include <string>

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo };
using TModalResult = int;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;

// A modal question with the buttons Yes and No, Yes the default. Esc and the close box cancel.
TModalResult MessageDlg(const std::string& Caption, const std::string& Msg, TMsgDlgType DlgType,
                        std::initializer_list<TMsgDlgBtn> Buttons, long HelpCtx);
