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

// Reads a PO file as libgettextpo's lexer does, character by character, and writes its ASCII
// form.
class TAsciiForm
{
public:
    explicit TAsciiForm(std::string_view Text) : FText(Text) { FAscii.reserve(Text.size()); }

    std::string Make()
    {
        while (FAt < FText.size())
            Token();
        return std::move(FAscii);
    }

private:
    struct TCharacter
    {
        size_t Begin;
        size_t End;
        int Ascii; // the byte when it is ASCII, else -1

        bool AtEnd() const { return Begin == End; }
    };

    // The lexer takes a backslash right before a line break out, together with it, wherever
    // it stands, and goes on from the following character without looking back. The pair goes
    // out as it is; as nothing that replaces a character begins with a line break or ends in a
    // backslash, the library joins exactly the lines that it joins in the file.
    TCharacter Next()
    {
        for (;;) {
            const TCharacter C = At(FAt);
            if (C.Ascii == '\\' && At(C.End).Ascii == '\n') {
                FAscii += "\\\n";
                FAt += 2;
                continue;
            }
            FAt = C.End;
            return C;
        }
    }

    TCharacter At(size_t Begin) const
    {
        if (Begin == FText.size())
            return {Begin, Begin, -1};
        if (!IsBeyondAscii(FText[Begin]))
            return {Begin, Begin + 1, FText[Begin]};
        return {Begin, Begin + 1, -1};
    }

    void Unget(TCharacter C) { FAt = C.Begin; }

    void Copy(TCharacter C) { FAscii += static_cast<char>(C.Ascii); }

    // Outside strings a character beyond ASCII makes an error or is part of a comment, as a
    // question mark is.
    void CopyOutside(TCharacter C)
    {
        if (C.Ascii >= 0)
            Copy(C);
        else
            FAscii.append(C.End - C.Begin, '?');
    }

    void Token()
    {
        const TCharacter C = Next();
        if (C.AtEnd())
            return;
        CopyOutside(C);
        if (C.Ascii == '#') {
            Hash();
        } else if (C.Ascii == '"') {
            String();
        }
    }

    // "#~" begins an obsolete entry and "#|" a previous msgid, "#~|" both, which are read as
    // entries; any other "#" begins a comment, which takes the line break that ends it.
    void Hash()
    {
        TCharacter C = Next();
        if (C.Ascii == '~') {
            Copy(C);
            C = Next();
            if (C.Ascii != '|') {
                Unget(C);
                return;
            }
        }
        if (C.Ascii == '|') {
            Copy(C);
            return;
        }
        for (; !C.AtEnd(); C = Next()) {
            CopyOutside(C);
            if (C.Ascii == '\n')
                break;
        }
    }

    // Inside a string every byte beyond ASCII becomes an octal escape for the same byte.
    void String()
    {
        for (;;) {
            const TCharacter C = Next();
            if (C.AtEnd())
                break;
            if (C.Ascii < 0) {
                FAscii += OctalEscape(FText[C.Begin]);
                continue;
            }
            Copy(C);
            if (C.Ascii == '"' || C.Ascii == '\n')
                break;
            if (C.Ascii == '\\')
                Escape();
        }
    }

    // The character after a backslash never ends the string. One beyond ASCII makes no escape,
    // and neither may what stands in its place: its octal escape would read as an escaped
    // backslash.
    void Escape()
    {
        const TCharacter C = Next();
        CopyOutside(C);
    }

    const std::string_view FText;
    size_t FAt = 0;
    std::string FAscii;
};

} // namespace

std::string AsciiPoText(std::string_view Text)
{
    return TAsciiForm(Text).Make();
}

} // namespace vxi18n
