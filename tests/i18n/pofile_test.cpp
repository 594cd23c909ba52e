#include "platform/i18n/mofile.h"
#include "platform/i18n/pofile.h"
#include "tests/support/childprocess.h"
#include "tests/support/tempfolder.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// msgctxt, msgid and msgstr (the first form of a plural entry) of one entry
using TRow = std::tuple<std::optional<std::string>, std::string, std::string>;

std::string Header(const std::string& Charset)
{
    return "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=" + Charset + "\\n\"\n\n";
}

// The translated entries in order, as an MO file holds them.
std::vector<TRow> TranslatedRows(const std::vector<vxi18n::CatalogEntry>& Entries)
{
    std::vector<TRow> Rows;
    for (const vxi18n::CatalogEntry& Entry : Entries) {
        if (!Entry.Translated.empty())
            Rows.emplace_back(Entry.Context, Entry.Original, Entry.Translated);
    }
    std::sort(Rows.begin(), Rows.end());
    return Rows;
}

// The translated entries as gettext itself reads the file: msgfmt compiles them, their bytes
// as they stand, into an MO file, which leaves out fuzzy and obsolete entries as well.
std::optional<std::vector<TRow>> GettextReading(const vxtest::TempFolder& Dir,
                                                const std::string& Po)
{
    const std::string Mo = (Dir / "gettext.mo").string();
    const vxtest::ChildResult Result = vxtest::RunChild(MSGFMT, {"-o", Mo, Po});
    if (!Result.Exited || Result.ExitCode != 0)
        return std::nullopt;
    const auto Entries = vxi18n::ReadMoFile(Mo);
    return Entries ? std::optional(TranslatedRows(*Entries)) : std::nullopt;
}

struct TPoFileCase
{
    const char* What;
    std::string Text;
    // The entry that the case is about, with the bytes of its strings as they stand in the
    // file; std::nullopt when the file is to be rejected.
    std::optional<TRow> Shown;
    // gettext ends the process on some letters of CP1255 and CP949; for the others the reader
    // must read what gettext reads.
    bool GettextReadsIt = true;
};

// The reader hands libgettextpo an ASCII form of the file; from that the library must read the
// entries that gettext reads from the file itself, with the same bytes.
TEST(PoFileTest, ReadsTheEntriesThatGettextReads)
{
    // 表 in Shift_JIS and CP932, 許 in BIG5 and 乗 in GBK and GB18030 end in the byte of a
    // backslash; a string or comment that ends in one must not run on.
    const std::string Sjis = "\x95\x5c";
    const std::string Big5 = "\xb3\x5c";
    const std::string Gbk = "\x81\x5c";
    const auto Shown = [](std::string Translated) {
        return TRow{"tfrmmain.caption", "main", std::move(Translated)};
    };
    const auto Entries = [](const std::string& Bytes) {
        return "msgid \"first\"\nmsgstr \"1\"\n\n# " + Bytes +
               "\nmsgctxt \"tfrmmain.caption\"\nmsgid \"main\"\nmsgstr \"" + Bytes +
               "\"\n\nmsgid \"last\\t\"\nmsgstr \"" + Bytes + "\\t\"\n";
    };
    const TPoFileCase Cases[] = {
        {"Shift_JIS", Header("Shift_JIS") + Entries(Sjis), Shown(Sjis)},
        {"CP932", Header("CP932") + Entries(Sjis), Shown(Sjis)},
        {"BIG5", Header("BIG5") + Entries(Big5), Shown(Big5)},
        {"CP950", Header("cp950") + Entries(Big5), Shown(Big5)},
        {"GBK", Header("GBK") + Entries(Gbk), Shown(Gbk)},
        {"GB18030, with a character of four bytes",
         Header("GB18030") + Entries("\x81\x30\x81\x30" + Gbk), Shown("\x81\x30\x81\x30" + Gbk)},
        // Shift_JIS has single-byte katakana too: "ｱ" does not take the backslash after it.
        {"half-width katakana before an escape",
         Header("SHIFT_JIS") + "msgctxt \"tfrmmain.caption\"\nmsgid \"main\"\nmsgstr \"\xb1\\t\"\n",
         Shown("\xb1\t")},
        // gettext does not know the name SJIS and reads the file byte by byte.
        {"an unknown name for Shift_JIS",
         Header("SJIS") + "msgctxt \"tfrmmain.caption\"\nmsgid \"main\"\nmsgstr \"" + Sjis +
             "t\"\n",
         Shown("\x95\t")},
        // The library reads the token after the header before it takes the charset from it:
        // this comment still ends in a backslash, which joins the next line to it.
        {"a comment right after the header",
         Header("Shift_JIS") + "# " + Sjis + "\n" + Entries(Sjis), std::nullopt},
        // After "#~|", a comment goes on past a backslash before a line break; the line break
        // after that ends the "#~|", and the entry after the blank line counts.
        {"a comment after #~| that ends in a backslash",
         Header("UTF-8") +
             "#~|##\\\\\n\n\nmsgctxt \"tfrmmain.caption\"\nmsgid \"main\"\nmsgstr \"Haupt\"\n",
         Shown("Haupt")},
        {"CP1255", Header("CP1255") + Entries("\xe9\xf6\xe9\xe0\xe4"),
         Shown("\xe9\xf6\xe9\xe0\xe4"), false},
        {"CP949", Header("CP949") + Entries("\xa2\xe8"), Shown("\xa2\xe8"), false},
    };
    const vxtest::TempFolder Dir;
    for (const TPoFileCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        const std::string Path = (Dir / "case.po").string();
        std::ofstream(Path, std::ios::binary) << Case.Text;
        const auto Entries = vxi18n::ReadPoFile(Path);
        EXPECT_EQ(Entries.has_value(), Case.Shown.has_value());
        const std::vector<TRow> Read = Entries ? TranslatedRows(*Entries) : std::vector<TRow>();
        if (Case.Shown) {
            EXPECT_NE(std::find(Read.begin(), Read.end(), *Case.Shown), Read.end())
                << ::testing::PrintToString(Read);
        }
        if (Case.GettextReadsIt) {
            EXPECT_EQ(GettextReading(Dir, Path), Entries ? std::optional(Read) : std::nullopt);
        }
    }
}

} // namespace
