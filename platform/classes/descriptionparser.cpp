/*
 * A recursive-descent parser that turns the text of a form description into a tree of ObjectNode
 * values. TParser moves a single position through the text and counts newlines for its error
 * messages. ParseObject reads the header, then loops over words, recursing for nested objects and
 * calling ParseValue for properties. ParseValue picks string, integer, hex bytes, collection or
 * identifier by the first non-blank character. Any error throws EReadError with the current line.
 */
#include "platform/classes/descriptionparser.h"

#include "platform/rtl/utf8.h"

#include <cctype>

namespace vxclasses {

namespace {

bool IsIdentChar(char C)
{
    // Dots are allowed, so a dotted name such as a.b is read as one identifier.
    return std::isalnum(static_cast<unsigned char>(C)) || C == '_' || C == '.';
}

class TParser
{
public:
    explicit TParser(const std::string& Text) : FText(Text) {}

    // Only whitespace may follow the root object's final end.
    ObjectNode ParseRoot()
    {
        ObjectNode Root = ParseObject();
        SkipBlanks();
        if (FPos != FText.size())
            Fail("text after the final end");
        return Root;
    }

private:
    // This is a reference, so the text must outlive the parser.
    const std::string& FText;
    size_t FPos = 0;
    // One-based. Only SkipBlanks advances it, because strings fail on a newline and identifiers
    // cannot contain one.
    int FLine = 1;

    [[noreturn]] void Fail(const std::string& What) const
    {
        throw EReadError("Form description, line " + std::to_string(FLine) + ": " + What);
    }

    void SkipBlanks()
    {
        while (FPos < FText.size() && std::isspace(static_cast<unsigned char>(FText[FPos]))) {
            if (FText[FPos] == '\n')
                ++FLine;
            ++FPos;
        }
    }

    char Peek()
    {
        SkipBlanks();
        // At the end of the text this returns '\0', which matches no expected character and so
        // leads to an error.
        return FPos < FText.size() ? FText[FPos] : '\0';
    }

    void Expect(char C)
    {
        if (Peek() != C)
            Fail(std::string("'") + C + "' expected");
        // Peek has already skipped blanks, so FPos is on C here.
        ++FPos;
    }

    std::string Identifier()
    {
        SkipBlanks();
        size_t Start = FPos;
        while (FPos < FText.size() && IsIdentChar(FText[FPos]))
            ++FPos;
        if (Start == FPos)
            Fail("identifier expected");
        return FText.substr(Start, FPos - Start);
    }

    ObjectNode ParseObject()
    {
        if (Identifier() != "object")
            Fail("'object' expected");
        ObjectNode Node;
        Node.Name = Identifier();
        Expect(':');
        Node.ClassName = Identifier();
        for (;;) {
            // Identifier consumes the word. Rewinding both the position and the line lets the
            // nested ParseObject read its own 'object' keyword and keeps the line count right when
            // blanks before it held newlines.
            size_t Mark = FPos;
            int MarkLine = FLine;
            std::string Word = Identifier();
            if (Word == "end")
                return Node;
            if (Word == "object") {
                FPos = Mark;
                FLine = MarkLine;
                Node.Children.push_back(ParseObject());
                continue;
            }
            Expect('=');
            // Properties stay in text order, and duplicates are all kept.
            Node.Properties.emplace_back(Word, ParseValue());
        }
    }

    PropValue ParseValue()
    {
        PropValue Value;
        char C = Peek();
        if (C == '\'' || C == '#') {
            Value.Kind = PropValue::vaString;
            Value.Text = ParseString();
        } else if (C == '-' || std::isdigit(static_cast<unsigned char>(C))) {
            Value.Kind = PropValue::vaInt;
            Value.Integer = ParseInteger();
        } else if (C == '{') {
            Value.Kind = PropValue::vaBinary;
            ++FPos;
            Value.Text = ParseHex();
        } else if (C == '<') {
            Value.Kind = PropValue::vaCollection;
            ++FPos;
            Expect('>'); // only empty collections occur in our descriptions
        } else {
            // Anything else, such as True, is read as an identifier. A character that cannot start
            // one gives "identifier expected".
            Value.Kind = PropValue::vaIdent;
            Value.Text = Identifier();
        }
        return Value;
    }

    int64_t ParseInteger()
    {
        size_t Start = FPos;
        // This is only reached after Peek saw '-' or a digit, so FPos is in range.
        if (FText[FPos] == '-')
            ++FPos;
        while (FPos < FText.size() && std::isdigit(static_cast<unsigned char>(FText[FPos])))
            ++FPos;
        try {
            // A lone "-" throws invalid_argument, and a value past int64 range throws
            // out_of_range. Both become "integer expected".
            return std::stoll(FText.substr(Start, FPos - Start));
        } catch (const std::exception&) {
            // Fail never returns, so no return is needed after the catch.
            Fail("integer expected");
        }
    }

    std::string ParseString()
    {
        std::string Out;
        // Each pass takes one quoted or # piece. Pieces must touch, since no blanks are skipped,
        // so 'ab'#65'c' gives "abAc". Any other character ends the string.
        for (;;) {
            if (FPos < FText.size() && FText[FPos] == '\'') {
                ++FPos;
                for (;;) {
                    if (FPos >= FText.size() || FText[FPos] == '\n')
                        Fail("unterminated string");
                    if (FText[FPos] == '\'') {
                        // A doubled quote inside quotes stands for one quote: 'it''s' gives it's.
                        if (FPos + 1 < FText.size() && FText[FPos + 1] == '\'') {
                            Out += '\'';
                            FPos += 2;
                            continue;
                        }
                        ++FPos;
                        break;
                    }
                    Out += FText[FPos++];
                }
            } else if (FPos < FText.size() && FText[FPos] == '#') {
                ++FPos;
                size_t Start = FPos;
                while (FPos < FText.size() && std::isdigit(static_cast<unsigned char>(FText[FPos])))
                    ++FPos;
                // At most 7 digits keeps the number small enough for stoul. For example, #1114112
                // passes this check but fails the range check below.
                if (Start == FPos || FPos - Start > 7)
                    Fail("character code expected");
                uint32_t Code = std::stoul(FText.substr(Start, FPos - Start));
                if (Code > 0x10FFFF)
                    Fail("character code out of range");
                vxrtl::AppendUtf8(Out, Code);
            } else {
                return Out;
            }
        }
    }

    std::string ParseHex()
    {
        std::string Bytes;
        int High = -1;
        // Peek skips blanks, so digits may be separated by spaces or newlines. At the end of the
        // text Peek returns '\0', so the end is caught by the check below.
        while (Peek() != '}') {
            if (FPos >= FText.size())
                Fail("'}' expected");
            char C = FText[FPos++];
            if (!std::isxdigit(static_cast<unsigned char>(C)))
                Fail("hexadecimal digit expected");
            int Nibble = std::isdigit(static_cast<unsigned char>(C))
                             ? C - '0'
                             : std::toupper(static_cast<unsigned char>(C)) - 'A' + 10;
            if (High < 0) {
                High = Nibble;
            } else {
                // Two nibbles make one byte, high first: "4A" gives 0x4A.
                Bytes += static_cast<char>(High * 16 + Nibble);
                High = -1;
            }
        }
        if (High >= 0)
            Fail("odd number of hexadecimal digits");
        // Consumes the closing brace.
        ++FPos;
        return Bytes;
    }
};

} // namespace

ObjectNode ParseDescription(const std::string& Text)
{
    // The temporary parser's reference to Text stays valid for the whole call.
    return TParser(Text).ParseRoot();
}

} // namespace vxclasses
