#pragma once

#include <string>

namespace vxforms {

// Shows the message of an error that nothing handled. True when the user chose Abort;
// OK, Esc and closing the dialog mean go on.
bool ShowErrorDialog(const std::string& Caption, const std::string& Message);

// The dialog's text: the message with a full stop, a blank line, then the two choices.
std::string ErrorDialogText(const std::string& Message);

} // namespace vxforms
