/*
 * Splits text into lines and gives bounds-checked access to them.
 */
#include "platform/rtl/stringlist.h"

#include "platform/rtl/exception.h"

void TStringList::SetText(const std::string& Text)
{
    FLines.clear();
    size_t P = 0;
    // A break at the end leaves P at the end of the text, so no empty line follows it.
    while (P < Text.size()) {
        const size_t LineEnd = Text.find_first_of("\r\n", P);
        if (LineEnd == std::string::npos) {
            FLines.push_back(Text.substr(P));
            break;
        }
        FLines.push_back(Text.substr(P, LineEnd - P));
        // Example: "a\r\nb\n\rc" gives "a", "b", "" and "c", because the CR after the LF starts a
        // break of its own.
        P = LineEnd;
        if (P < Text.size() && Text[P] == '\r')
            ++P;
        if (P < Text.size() && Text[P] == '\n')
            ++P;
    }
}

const std::string& TStringList::operator[](int Index) const
{
    if (Index < 0 || Index >= Count())
        throw Exception("List index (" + std::to_string(Index) + ") out of bounds");
    return FLines[static_cast<size_t>(Index)];
}
