#pragma once

// The screen as forms are scaled for it.
struct TScreen
{
    int PixelsPerInch = 96;
};

inline TScreen Screen;
