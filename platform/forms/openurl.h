#pragma once

#include <string>

// Hands a web address to the desktop's default handler. Only "http" and "https" addresses are
// handed on, unchanged, as one argument of xdg-open; anything else is refused with false.
bool OpenURL(const std::string& URL);
