#pragma once

#include "platform/classes/component.h"

#include <exception>
#include <functional>

namespace vxclasses {

// Runs an event handler on behalf of the message loop. An exception that escapes the handler
// goes to the handler set below (the application's error dialog); none reaches Qt's event loop.
void DispatchEvent(const TNotifyEvent& Handler, TObject* Sender);
void SetEventExceptionHandler(std::function<void(const std::exception&)> Handler);

} // namespace vxclasses
