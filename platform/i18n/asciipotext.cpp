#include "platform/i18n/asciipotext.h"

#include <cerrno>
#include <iconv.h>
#include <initializer_list>
#include <optional>
#include <strings.h>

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

// The value of a digit in the base, -1 for anything else.
int DigitValue(int C, int Base)
{
    const int Value = C >= '0' && C <= '9'   ? C - '0'
                      : C >= 'a' && C <= 'f' ? C - 'a' + 10
                      : C >= 'A' && C <= 'F' ? C - 'A' + 10
                                             : Base;
    return Value < Base ? Value : -1;
}

bool IsNameStart(int C)
{
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_' || C == '$';
}

bool IsSpace(int C)
{
    return C == ' ' || C == '\t' || C == '\r' || C == '\f' || C == '\v';
}

bool IsOneOf(std::string_view Name, std::initializer_list<std::string_view> Names)
{
    for (const std::string_view Candidate : Names) {
        if (Name.size() == Candidate.size() &&
            ::strncasecmp(Name.data(), Candidate.data(), Name.size()) == 0)
            return true;
    }
    return false;
}

// The charset names that the library recognises in a header, in any case; a header that names
// another one leaves the charset as it was.
bool IsKnownCharset(std::string_view Name)
{
    return IsOneOf(Name,
                   {"ASCII",       "ANSI_X3.4-1968", "US-ASCII",    "ISO-8859-1",  "ISO_8859-1",
                    "ISO-8859-2",  "ISO_8859-2",     "ISO-8859-3",  "ISO_8859-3",  "ISO-8859-4",
                    "ISO_8859-4",  "ISO-8859-5",     "ISO_8859-5",  "ISO-8859-6",  "ISO_8859-6",
                    "ISO-8859-7",  "ISO_8859-7",     "ISO-8859-8",  "ISO_8859-8",  "ISO-8859-9",
                    "ISO_8859-9",  "ISO-8859-13",    "ISO_8859-13", "ISO-8859-14", "ISO_8859-14",
                    "ISO-8859-15", "ISO_8859-15",    "KOI8-R",      "KOI8-U",      "KOI8-T",
                    "CP850",       "CP866",          "CP874",       "CP932",       "CP949",
                    "CP950",       "CP1250",         "CP1251",      "CP1252",      "CP1253",
                    "CP1254",      "CP1255",         "CP1256",      "CP1257",      "GB2312",
                    "EUC-JP",      "EUC-KR",         "EUC-TW",      "BIG5",        "BIG5-HKSCS",
                    "GBK",         "GB18030",        "SHIFT_JIS",   "JOHAB",       "TIS-620",
                    "VISCII",      "GEORGIAN-PS",    "UTF-8"});
}

// The known charsets whose characters can go on with ASCII bytes after a first byte beyond
// ASCII: a backslash as the second byte of two, or GB18030's digits. Gettext calls the ones
// with such a backslash "weird CJK"; CP932 and CP950 have it too, and the library reads them
// in pairs as well, through glibc's converters. In every other charset all bytes of a
// character beyond ASCII are beyond ASCII, so the ASCII form does not depend on where it ends.
bool IsDoubleByteCharset(std::string_view Name)
{
    return IsOneOf(
        Name, {"SHIFT_JIS", "CP932", "BIG5", "CP950", "BIG5-HKSCS", "GBK", "GB18030", "JOHAB"});
}

// Where the library ends a character that begins beyond ASCII in a double-byte charset: where
// the charset's converter makes a character of the bytes; at one byte where it finds them
// invalid; before a line break or at the end of the text when they are unfinished. Without a
// converter gettext takes such a byte and any byte from 0x30 on after it as one character in
// its weird CJK charsets, and that is done here for all of them.
class TDoubleByteCharacters
{
public:
    explicit TDoubleByteCharacters(std::string_view Charset)
        : FConverter(::iconv_open("UTF-8", std::string(Charset).c_str()))
    {}
    ~TDoubleByteCharacters()
    {
        if (FConverter != NoConverter)
            ::iconv_close(FConverter);
    }
    TDoubleByteCharacters(const TDoubleByteCharacters&) = delete;
    TDoubleByteCharacters& operator=(const TDoubleByteCharacters&) = delete;

    size_t Length(std::string_view Text, size_t At) const
    {
        if (FConverter == NoConverter)
            return At + 1 < Text.size() && static_cast<unsigned char>(Text[At + 1]) >= 0x30 ? 2 : 1;
        // The library gives up on an unfinished character of this many bytes.
        constexpr size_t LongestUnfinished = 24;
        for (size_t Length = 1; Length <= LongestUnfinished; ++Length) {
            char Converted[64];
            char* In = const_cast<char*>(Text.data() + At);
            size_t InLeft = Length;
            char* Out = Converted;
            size_t OutLeft = sizeof Converted;
            ::iconv(FConverter, nullptr, nullptr, nullptr, nullptr);
            const size_t Result = ::iconv(FConverter, &In, &InLeft, &Out, &OutLeft);
            if (OutLeft < sizeof Converted)
                return Length - InLeft;
            if (Result != static_cast<size_t>(-1) || errno != EINVAL || Length == LongestUnfinished)
                break;
            if (At + Length == Text.size() || Text[At + Length] == '\n')
                return Length;
        }
        return 1;
    }

private:
    static inline const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1);

    iconv_t FConverter;
};

// What tells where an entry begins and ends, as far as finding the charset needs it.
enum class TToken { Msgctxt, Msgid, MsgidPlural, Msgstr, String, PluralIndex, Other };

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
        int Ascii; // the character when it is one ASCII byte, else -1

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
        return {Begin, Begin + (FDoubleByte ? FDoubleByte->Length(FText, Begin) : 1), -1};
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
        if (C.Ascii == '\n') {
            FObsolete = false;
            FPrevious = false;
        } else if (C.Ascii == '#') {
            Hash();
        } else if (C.Ascii == '"') {
            String();
        } else if (IsNameStart(C.Ascii)) {
            Name(C);
        } else if (DigitValue(C.Ascii, 10) >= 0) {
            TakeDigits(0, 10, std::string::npos);
            Watch(TToken::PluralIndex);
        } else if (C.Ascii == '[' || C.Ascii == ']') {
            Watch(TToken::PluralIndex);
        } else if (!IsSpace(C.Ascii)) {
            Watch(TToken::Other);
        }
    }

    // "#~" marks the rest of the line as an obsolete entry and "#|" as a previous msgid, "#~|"
    // both; any other "#" begins a comment, which takes the line break that ends it.
    void Hash()
    {
        TCharacter C = Next();
        if (C.Ascii == '~') {
            Copy(C);
            FObsolete = true;
            C = Next();
            if (C.Ascii != '|') {
                Unget(C);
                return;
            }
        }
        if (C.Ascii == '|') {
            Copy(C);
            FPrevious = true;
            return;
        }
        for (; !C.AtEnd(); C = Next()) {
            CopyOutside(C);
            if (C.Ascii == '\n')
                break;
        }
        FObsolete = false;
        Watch(TToken::Other);
    }

    // Inside a string every byte of a character beyond ASCII becomes an octal escape, so that
    // no byte of one counts as a backslash or ends the string.
    void String()
    {
        std::string Value;
        for (;;) {
            const TCharacter C = Next();
            if (C.AtEnd())
                break;
            if (C.Ascii < 0) {
                for (size_t I = C.Begin; I < C.End; ++I)
                    FAscii += OctalEscape(FText[I]);
                Value.append(FText.substr(C.Begin, C.End - C.Begin));
                continue;
            }
            Copy(C);
            if (C.Ascii == '"' || C.Ascii == '\n')
                break;
            Value += C.Ascii == '\\' ? Escape() : static_cast<char>(C.Ascii);
        }
        // The library keeps a string up to its first zero byte.
        if (const size_t Zero = Value.find('\0'); Zero != std::string::npos)
            Value.resize(Zero);
        Watch(FPrevious ? TToken::Other : TToken::String, Value);
    }

    // The byte that the escape after a backslash stands for. An invalid escape is an error for
    // the library, and it stays one.
    char Escape()
    {
        const TCharacter C = Next();
        constexpr std::string_view Letters = "ntbrfva\\\"";
        constexpr std::string_view Bytes = "\n\t\b\r\f\v\a\\\"";
        const size_t Letter = C.Ascii > 0 ? Letters.find(static_cast<char>(C.Ascii)) : Letters.npos;
        if (Letter != Letters.npos) {
            Copy(C);
            return Bytes[Letter];
        }
        if (DigitValue(C.Ascii, 8) >= 0) {
            Copy(C);
            return TakeDigits(DigitValue(C.Ascii, 8), 8, 2);
        }
        if (C.Ascii == 'x') {
            Copy(C);
            const TCharacter First = Next();
            Unget(First);
            if (DigitValue(First.Ascii, 16) >= 0)
                return TakeDigits(0, 16, std::string::npos);
        } else if (!C.AtEnd() && C.Ascii < 0) {
            // Its octal escape would follow the backslash as an escaped backslash.
            FAscii.append(C.End - C.Begin, '?');
        } else {
            Unget(C);
        }
        return ' ';
    }

    // Digits that go on a number, as many as there are up to the count.
    char TakeDigits(int Value, int Base, size_t AtMost)
    {
        for (size_t Count = 0; Count < AtMost; ++Count) {
            const TCharacter C = Next();
            if (DigitValue(C.Ascii, Base) < 0) {
                Unget(C);
                break;
            }
            Copy(C);
            Value = (Value * Base + DigitValue(C.Ascii, Base)) & 0xff;
        }
        return static_cast<char>(Value);
    }

    void Name(TCharacter First)
    {
        std::string Word(1, static_cast<char>(First.Ascii));
        for (;;) {
            const TCharacter C = Next();
            if (!IsNameStart(C.Ascii) && DigitValue(C.Ascii, 10) < 0) {
                Unget(C);
                break;
            }
            Copy(C);
            Word += static_cast<char>(C.Ascii);
        }
        // After "#|" the keywords name the parts of the previous msgid, and msgstr none.
        const TToken Keyword = FPrevious                ? TToken::Other
                               : Word == "msgctxt"      ? TToken::Msgctxt
                               : Word == "msgid"        ? TToken::Msgid
                               : Word == "msgid_plural" ? TToken::MsgidPlural
                               : Word == "msgstr"       ? TToken::Msgstr
                                                        : TToken::Other;
        Watch(Keyword);
    }

    // A header entry (no msgctxt, an empty msgid, not obsolete) sets the charset in which the
    // library reads on, from the end of the token after the entry: that token ends the entry,
    // and the library reads it before it sees the entry as a whole.
    void Watch(TToken Token, const std::string& Value = {})
    {
        const bool Continues =
            Token == TToken::String || Token == TToken::Msgstr || Token == TToken::PluralIndex;
        if ((FPart == TPart::Translation || FPart == TPart::LaterTranslation) && !Continues) {
            if (FHeader)
                SetCharset(FTranslation);
            FPart = TPart::None;
            FHasContext = false;
            FHeader = false;
        }
        switch (Token) {
        case TToken::Msgctxt:
            FHasContext = true;
            FPart = TPart::None;
            break;
        case TToken::Msgid:
            FHeader = !FHasContext && !FObsolete;
            FPart = TPart::Original;
            break;
        case TToken::MsgidPlural:
            FPart = TPart::Plural;
            break;
        case TToken::Msgstr:
            if (FPart == TPart::Original || FPart == TPart::Plural) {
                FPart = TPart::Translation;
                FTranslation.clear();
            } else {
                FPart = TPart::LaterTranslation;
            }
            break;
        case TToken::String:
            if (FPart == TPart::Original)
                FHeader = FHeader && Value.empty();
            else if (FPart == TPart::Translation)
                FTranslation += Value;
            break;
        case TToken::PluralIndex:
            break;
        case TToken::Other:
            FPart = TPart::None;
            FHasContext = false;
            FHeader = false;
            break;
        }
    }

    // As the library finds it: the name after the first "charset=" in the header's msgstr (in
    // msgstr[0] of a plural entry), up to a space, tab or line break.
    void SetCharset(const std::string& Header)
    {
        const size_t Found = Header.find("charset=");
        if (Found == std::string::npos)
            return;
        std::string_view Name = std::string_view(Header).substr(Found + 8);
        Name = Name.substr(0, Name.find_first_of(" \t\n"));
        if (!IsKnownCharset(Name))
            return;
        FDoubleByte.reset();
        if (IsDoubleByteCharset(Name))
            FDoubleByte.emplace(Name);
    }

    enum class TPart { None, Original, Plural, Translation, LaterTranslation };

    const std::string_view FText;
    size_t FAt = 0;
    std::string FAscii;
    bool FObsolete = false;
    bool FPrevious = false;
    std::optional<TDoubleByteCharacters> FDoubleByte;
    TPart FPart = TPart::None;
    bool FHasContext = false;
    bool FHeader = false;
    std::string FTranslation;
};

} // namespace

std::string AsciiPoText(std::string_view Text)
{
    return TAsciiForm(Text).Make();
}

} // namespace vxi18n
