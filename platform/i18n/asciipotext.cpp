#include "platform/i18n/asciipotext.h"

namespace vxi18n {

namespace {

bool IsBeyondAscii(char C)
{
    return static_cast<unsigned char>(C) >= 0x80;
}

std::string OctalEscape(char C)
{
    const auto Byte = static_cast<unsigned char>(C);
    return {'\\', static_cast<char>('0' + (Byte >> 6)), static_cast<char>('0' + ((Byte >> 3) & 7)),
            static_cast<char>('0' + (Byte & 7))};
}

// The library drops a backslash together with the line break right after it wherever it
// stands, before it looks at what the characters mean.
std::string JoinLines(std::string_view Text)
{
    std::string Joined;
    Joined.reserve(Text.size());
    for (size_t I = 0; I < Text.size(); ++I) {
        if (Text[I] == '\\' && I + 1 < Text.size() && Text[I + 1] == '\n')
            ++I;
        else
            Joined += Text[I];
    }
    return Joined;
}

} // namespace

std::string AsciiPoText(std::string_view Text)
{
    const std::string Joined = JoinLines(Text);
    enum class TPlace { Between, InString, InComment } Place = TPlace::Between;
    std::string Ascii;
    Ascii.reserve(Joined.size());
    for (size_t I = 0; I < Joined.size(); ++I) {
        const char C = Joined[I];
        if (Place == TPlace::InString && IsBeyondAscii(C)) {
            Ascii += OctalEscape(C);
            continue;
        }
        Ascii += IsBeyondAscii(C) ? '?' : C;
        const bool HasNext = I + 1 < Joined.size();
        switch (Place) {
        case TPlace::Between:
            // "#~" begins an obsolete entry and "#|" a previous msgid, both read as entries.
            if (C == '"')
                Place = TPlace::InString;
            else if (C == '#' && HasNext && Joined[I + 1] != '~' && Joined[I + 1] != '|')
                Place = TPlace::InComment;
            break;
        case TPlace::InString:
            if (C == '"' || C == '\n') {
                Place = TPlace::Between;
            } else if (C == '\\' && HasNext) {
                // The escaped character never ends the string. One beyond ASCII makes no
                // escape, and neither does the question mark in its place.
                ++I;
                Ascii += IsBeyondAscii(Joined[I]) ? '?' : Joined[I];
            }
            break;
        case TPlace::InComment:
            if (C == '\n')
                Place = TPlace::Between;
            break;
        }
    }
    return Ascii;
}

} // namespace vxi18n
