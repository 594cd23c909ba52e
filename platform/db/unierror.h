#pragma once

#include "platform/rtl/exception.h"

// Every failure of the database layer; the message is the engine's own where it has one.
class EUniError : public Exception
{
public:
    using Exception::Exception;
};
