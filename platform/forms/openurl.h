#pragma once

#include <string>

// Hands a web address to the desktop's default handler. Only "http" and "https" addresses that
// hold no control byte (0x00-0x1F, 0x7F) are handed on, unchanged, as one argument of xdg-open;
// anything else is refused with false.
bool OpenURL(const std::string& URL);
