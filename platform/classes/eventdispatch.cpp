/*
 * Runs event handlers so that a std::exception escaping them goes to one process-wide callback
 * instead of propagating. An empty handler does nothing.
 */
#include "platform/classes/eventdispatch.h"

namespace vxclasses {

namespace {
std::function<void(const std::exception&)>& ExceptionHandler()
{
    static std::function<void(const std::exception&)> Handler;
    return Handler;
}
} // namespace

void DispatchEvent(const TNotifyEvent& Handler, TObject* Sender)
{
    if (!Handler)
        return;
    try {
        Handler(Sender);
    } catch (const std::exception& E) {
        // With no callback set, the exception is dropped. Exceptions not derived from
        // std::exception are not caught here.
        if (ExceptionHandler())
            ExceptionHandler()(E);
    }
}

void SetEventExceptionHandler(std::function<void(const std::exception&)> Handler)
{
    ExceptionHandler() = std::move(Handler);
}

} // namespace vxclasses
