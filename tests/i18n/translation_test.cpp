/*
 * Tests vxi18n::Translation and vxi18n::ReadFileBytes on fixture files and on files the tests
 * write into a temporary folder. One lookup table runs over the PO fixture and both MO byte
 * orders, so all three must translate alike. BrokenFileTest writes chosen bytes under a name and
 * loads that path; this drives the corrupt, truncated, patched and size-limit cases. Patching
 * reads and writes MO header words little-endian with GetWord and PutWord. PoTextTest checks that
 * texts come out as the raw bytes between the quotes, whatever charset the header declares.
 */
#include "platform/i18n/filebytes.h"
#include "platform/i18n/translation.h"
#include "tests/support/pocomments.h"
#include "tests/support/tempfolder.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary mode; a file that cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& File)
{
    std::ifstream In(File, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

// Creates or truncates the file and writes the bytes unchanged.
void WriteBytes(const fs::path& File, const std::string& Bytes)
{
    std::ofstream(File, std::ios::binary) << Bytes;
}

struct TLookupCase
{
    std::string Context;
    std::string Original;
    // std::nullopt when the lookup must find nothing.
    std::optional<std::string> Translated;
};

// The second row shows that contexts match without regard to letter case.
const TLookupCase SampleLookups[] = {
    {"tfrmmain.tslist.caption", "list", "Liste"},
    {"TFrmMain.tsList.Caption", "list", "Liste"},
    // The context alone names the text, whatever wording it has now.
    {"tfrmmain.tslist.caption", "a list", "Liste"},
    {"lclstrconsts.rsmbyes", "&Yes", "&Ja"},
    {"tdmsys.mi99.caption", "检查更新", "Nach Updates suchen ✓"},
    // An entry without context translates its msgid wherever it stands.
    {"tdmsys.mi3.caption", "exit application", "Anwendung beenden"},
    {"", "exit application", "Anwendung beenden"},
    // An entry with a context does not translate its msgid elsewhere.
    {"tdmsys.mi1.caption", "list", std::nullopt},
    {"x.y.caption", "&Yes", std::nullopt},
    // Untranslated, fuzzy, obsolete and header entries translate nothing.
    {"x.y.caption", "untranslated", std::nullopt},
    {"x.y.caption", "fuzzy text", std::nullopt},
    {"tfrmmain.fuzzy.caption", "fuzzy caption", std::nullopt},
    {"x.y.caption", "gone", std::nullopt},
    {"x.y.caption", "", std::nullopt},
    // A plural entry counts with its singular form.
    {"x.y.caption", "one file", "eine Datei"},
    {"x.y.caption", "%d files", std::nullopt},
    {"x.y.caption", "unknown", std::nullopt},
};

class SampleTranslationTest : public ::testing::TestWithParam<const char*>
{};

TEST_P(SampleTranslationTest, TranslatesByContextThenByOriginal)
{
    // GetParam() is the fixture's path; a failed load stops this instance before any lookup.
    const std::optional<vxi18n::Translation> Translation = vxi18n::Translation::Load(GetParam());
    ASSERT_TRUE(Translation.has_value());
    for (const TLookupCase& Case : SampleLookups) {
        SCOPED_TRACE(Case.Context + " / " + Case.Original);
        EXPECT_EQ(Translation->Translate(Case.Context, Case.Original), Case.Translated);
    }
}

INSTANTIATE_TEST_SUITE_P(PoAndBothMoByteOrders, SampleTranslationTest,
                         ::testing::Values(SAMPLE_PO, SAMPLE_MO_LITTLE, SAMPLE_MO_BIG));

TEST(MoFixtureTest, ByteOrdersReallyDiffer)
{
    // The same first word is stored little-endian in one fixture and big-endian in the other, so
    // the MO reader is exercised in both byte orders.
    EXPECT_EQ(ReadBytes(SAMPLE_MO_LITTLE).substr(0, 4), "\xde\x12\x04\x95");
    EXPECT_EQ(ReadBytes(SAMPLE_MO_BIG).substr(0, 4), "\x95\x04\x12\xde");
}

class BrokenFileTest : public ::testing::Test
{
protected:
    // Writes Bytes to Name inside the test's folder, replacing any earlier file of that name, then
    // loads that path.
    std::optional<vxi18n::Translation> LoadBytes(const std::string& Name, const std::string& Bytes)
    {
        WriteBytes(Dir / Name, Bytes);
        return vxi18n::Translation::Load((Dir / Name).string());
    }

    const vxtest::TempFolder Dir;
};

TEST_F(BrokenFileTest, MissingAndUnreadableFilesGiveNothing)
{
    EXPECT_FALSE(vxi18n::Translation::Load((Dir / "absent.po").string()));
    EXPECT_FALSE(vxi18n::Translation::Load((Dir / "absent.mo").string()));
    // Directories carrying translation extensions must be refused just like missing files.
    fs::create_directory(Dir / "folder.po");
    fs::create_directory(Dir / "folder.mo");
    EXPECT_FALSE(vxi18n::Translation::Load((Dir / "folder.po").string()));
    EXPECT_FALSE(vxi18n::Translation::Load((Dir / "folder.mo").string()));
}

TEST_F(BrokenFileTest, CorruptPoFilesGiveNothingAndPrintNothing)
{
    // 4096 bytes of fixed noise, the same on every run: I = 0 gives 13, and I = 1 gives 7932 % 256
    // = 252.
    std::string Random;
    for (int I = 0; I < 4096; ++I)
        Random += static_cast<char>((I * 7919 + 13) % 256);
    // In order: a bad keyword after an entry, an unterminated string, a msgid without msgstr, a
    // msgid given twice, a msgstr without msgid, an unknown escape, and a byte before the opening
    // quote.
    const std::string Cases[] = {
        "msgid \"a\"\nmsgstr \"b\"\nmsgid garbage\n",
        "msgid \"unterminated\nmsgstr \"x\"\n",
        "msgid \"a\"\n",
        "msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"a\"\nmsgstr \"c\"\n",
        "msgstr \"no msgid\"\n",
        "msgid \"a\\é\"\nmsgstr \"b\"\n",
        "msgid é\"a\"\nmsgstr \"b\"\n",
        Random,
    };
    for (const std::string& Bytes : Cases) {
        SCOPED_TRACE(Bytes.substr(0, 40));
        // Both streams are captured so that any diagnostic the parser prints fails the case.
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        EXPECT_FALSE(LoadBytes("broken.po", Bytes));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

TEST_F(BrokenFileTest, EveryTruncationOfAnMoFileGivesNothing)
{
    const std::string Whole = ReadBytes(SAMPLE_MO_LITTLE);
    ASSERT_GT(Whole.size(), 28u);
    // Every cut, from zero bytes up to one byte short of the whole image, must be refused.
    for (size_t Length = 0; Length < Whole.size(); ++Length)
        EXPECT_FALSE(LoadBytes("cut.mo", Whole.substr(0, Length))) << Length;
}

// Writes Value little-endian at Offset, so 0x00020000 becomes the bytes 00 00 02 00; Offset + 3
// must lie inside Bytes.
void PutWord(std::string& Bytes, size_t Offset, uint32_t Value)
{
    for (int I = 0; I < 4; ++I)
        Bytes[Offset + I] = static_cast<char>((Value >> (8 * I)) & 0xff);
}

uint32_t GetWord(const std::string& Bytes, size_t Offset)
{
    uint32_t Value = 0;
    // Walks from the highest byte down, so the byte at Offset ends up lowest; this undoes PutWord.
    for (int I = 3; I >= 0; --I)
        Value = (Value << 8) | static_cast<uint8_t>(Bytes[Offset + I]);
    return Value;
}

TEST_F(BrokenFileTest, MoFilesWithBadHeadersOrTablesGiveNothing)
{
    const std::string Whole = ReadBytes(SAMPLE_MO_LITTLE);
    // The words at bytes 12 and 16 are the offsets of the originals and translations tables; each
    // table entry is a length word followed by an offset word, which the patches below reach.
    const uint32_t Originals = GetWord(Whole, 12);
    const uint32_t Translations = GetWord(Whole, 16);
    struct TPatch
    {
        const char* What;
        size_t Offset;
        uint32_t Value;
    };
    // Each patch either breaks the magic or the revision, or makes a count, table offset, string
    // length or string offset run past the file; the last one lengthens the first translation by
    // one, so the byte after its counted length is no longer its terminator.
    const TPatch Patches[] = {
        {"magic", 0, 0x12345678},
        {"major revision", 4, 0x00020000},
        {"count", 8, 0xffffffff},
        {"originals table", 12, 0xfffffff0},
        {"translations table", 16, static_cast<uint32_t>(Whole.size())},
        {"string length", Originals, 0xffffffff},
        {"string offset", Originals + 4, 0xfffffff0},
        {"translation offset", Translations + 12, static_cast<uint32_t>(Whole.size())},
        {"missing terminator", Translations, GetWord(Whole, Translations) + 1},
    };
    for (const TPatch& Patch : Patches) {
        // Each patch starts from a fresh copy, so one cannot hide another.
        std::string Bytes = Whole;
        PutWord(Bytes, Patch.Offset, Patch.Value);
        EXPECT_FALSE(LoadBytes("patched.mo", Bytes)) << Patch.What;
    }
    // The unpatched image loads, so each failure above comes from its patch.
    EXPECT_TRUE(LoadBytes("patched.mo", Whole));
}

// A translation file of each kind, and how it grows to a given size and stays valid: a PO file
// by comment lines at its end, an MO file by bytes after its last string.
struct TFormat
{
    const char* Extension;
    std::string Sample;
    // Returns the sample grown to exactly Size bytes and still valid in its format.
    std::string (*Grown)(const std::string& Sample, size_t Size);
};

std::string PoGrown(const std::string& Sample, size_t Size)
{
    return vxtest::GrownWithComments(Sample, Size);
}

std::string MoGrown(const std::string& Sample, size_t Size)
{
    // Pads with NUL bytes after the last string; Size must not be below the sample's size.
    return Sample + std::string(Size - Sample.size(), '\0');
}

struct TKindCase
{
    const char* What;
    // Makes the file to be read at Path from the valid Sample of its format.
    std::function<void(const fs::path& Path, const TFormat& Format)> Make;
    // Whether both ReadFileBytes and Load are to succeed.
    bool Read;
};

// Only a regular file (also one a symbolic link names) of at most MaxTranslationFileSize bytes
// is read; anything else gives nothing, at once: opening a FIFO waited for a writer for good,
// and /dev/zero was read until memory ran out.
TEST_F(BrokenFileTest, OnlyRegularFilesUpToTheLimitAreRead)
{
    // Target of the symbolic-link cases; it is cleared before each case.
    const fs::path Elsewhere = Dir / "elsewhere";
    const TKindCase Cases[] = {
        {"regular file",
         [](const fs::path& Path, const TFormat& Format) { WriteBytes(Path, Format.Sample); },
         true},
        {"symbolic link to a regular file",
         [&](const fs::path& Path, const TFormat& Format) {
             WriteBytes(Elsewhere, Format.Sample);
             fs::create_symlink(Elsewhere, Path);
         },
         true},
        {"file of exactly the limit",
         [](const fs::path& Path, const TFormat& Format) {
             WriteBytes(Path, Format.Grown(Format.Sample, vxi18n::MaxTranslationFileSize));
         },
         true},
        {"file one byte over the limit",
         [](const fs::path& Path, const TFormat& Format) {
             WriteBytes(Path, Format.Grown(Format.Sample, vxi18n::MaxTranslationFileSize + 1));
         },
         false},
        {"sparse file of 1 GiB",
         [](const fs::path& Path, const TFormat& Format) {
             WriteBytes(Path, Format.Sample);
             // Extends the file to 1 GiB (1 << 30 bytes) without writing those bytes, so the size
             // check meets a huge file at little disk cost.
             fs::resize_file(Path, 1 << 30);
         },
         false},
        {"FIFO",
         [](const fs::path& Path, const TFormat&) { ASSERT_EQ(mkfifo(Path.c_str(), 0600), 0); },
         false},
        {"symbolic link to a FIFO",
         [&](const fs::path& Path, const TFormat&) {
             // ASSERT_EQ inside a lambda only returns from the lambda; the failure is still
             // recorded and the loop goes on to the reads.
             ASSERT_EQ(mkfifo(Elsewhere.c_str(), 0600), 0);
             fs::create_symlink(Elsewhere, Path);
         },
         false},
        {"symbolic link to /dev/zero",
         [](const fs::path& Path, const TFormat&) { fs::create_symlink("/dev/zero", Path); },
         false},
    };
    const TFormat Formats[] = {{".po", ReadBytes(SAMPLE_PO), PoGrown},
                               {".mo", ReadBytes(SAMPLE_MO_LITTLE), MoGrown}};
    for (const TFormat& Format : Formats) {
        for (const TKindCase& Case : Cases) {
            SCOPED_TRACE(std::string(Case.What) + ", " + Format.Extension);
            // mkfifo and create_symlink fail on an existing path, so leftovers of the previous
            // case are removed first.
            fs::remove(Elsewhere);
            const fs::path Path = Dir / (std::string("vantorix.xx") + Format.Extension);
            fs::remove(Path);
            Case.Make(Path, Format);

            // The byte reader is checked on its own first, then the full load, which must agree
            // with it on every case.
            const std::optional<std::string> Bytes = vxi18n::ReadFileBytes(Path.string());
            EXPECT_EQ(Bytes.has_value(), Case.Read);
            if (Bytes) {
                // The bytes read must equal the file's contents, through a link as well.
                EXPECT_EQ(*Bytes, ReadBytes(Path));
            }
            const std::optional<vxi18n::Translation> Translation =
                vxi18n::Translation::Load(Path.string());
            EXPECT_EQ(Translation.has_value(), Case.Read);
            if (Translation) {
                EXPECT_EQ(Translation->Translate("tfrmmain.tslist.caption", "list"), "Liste");
            }
        }
    }
}

using PoTextTest = BrokenFileTest;

// Header entry that declares Charset, written before a case's entries.
std::string Header(const std::string& Charset)
{
    return "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=" + Charset + "\\n\"\n\n";
}

struct TPoTextCase
{
    const char* What;
    std::string Text;
    std::string Context;
    std::string Original;
    std::optional<std::string> Translated;
};

// A text is the bytes between the quotes, wherever bytes beyond ASCII stand and whatever
// charset the file declares.
TEST_F(PoTextTest, TextsAreTheBytesOfTheStrings)
{
    // The last three rows declare non-UTF-8 charsets or hold invalid UTF-8, and the bytes must
    // still come back unchanged.
    const TPoTextCase Cases[] = {
        {"context", "msgctxt \"x.ä\"\nmsgid \"k\"\nmsgstr \"Ῥόδος ✓\"\n", "x.ä", "", "Ῥόδος ✓"},
        {"msgid", "msgid \"Grüße\"\nmsgstr \"Greetings\"\n", "a.b", "Grüße", "Greetings"},
        {"escapes beside them", "msgid \"k\"\nmsgstr \"é\\101ü\\x42é123\\\"ä\\\"\"\n", "a.b", "k",
         "éAüBé123\"ä\""},
        {"joined lines and continued strings", "msgid \"k\"\nmsgstr \"Grü\\\nße \"\n\"für\"\n",
         "a.b", "k", "Grüße für"},
        {"comments", "# Jürgen\n#. für\n#: ä.pas:1\nmsgid \"k\"\nmsgstr \"ä\"\n", "a.b", "k", "ä"},
        {"a fuzzy flag after such a comment", "# é\n#, fuzzy\nmsgid \"k\"\nmsgstr \"ƒ\"\n", "a.b",
         "k", std::nullopt},
        {"previous msgid", "#| msgid \"älter\"\nmsgid \"k\"\nmsgstr \"néu\"\n", "a.b", "k", "néu"},
        {"obsolete entry", "#~ msgid \"k\"\n#~ msgstr \"wég\"\n", "a.b", "k", std::nullopt},
        {"plural entry",
         "msgid \"k\"\nmsgid_plural \"ks\"\nmsgstr[0] \"Dätei\"\nmsgstr[1] \"Däteien\"\n", "a.b",
         "k", "Dätei"},
        // glibc's converter holds back each letter of CP1255 in case a point follows; a
        // reader that decoded the file in its charset ended the program here.
        {"CP1255", Header("CP1255") + "msgid \"k\"\nmsgstr \"\xe9\xf6\xe9\xe0\xe4\"\n", "a.b", "k",
         "\xe9\xf6\xe9\xe0\xe4"},
        {"ISO-8859-1", Header("ISO-8859-1") + "msgid \"k\"\nmsgstr \"gro\xdf\"\n", "a.b", "k",
         "gro\xdf"},
        {"bytes that are no UTF-8", Header("UTF-8") + "msgid \"k\"\nmsgstr \"Li\xffste\"\n", "a.b",
         "k", "Li\xffste"},
    };
    for (const TPoTextCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        const std::optional<vxi18n::Translation> Translation = LoadBytes("text.po", Case.Text);
        ASSERT_TRUE(Translation);
        EXPECT_EQ(Translation->Translate(Case.Context, Case.Original), Case.Translated);
    }
}

TEST_F(BrokenFileTest, EmptyPoFileIsAnEmptyTranslation)
{
    // Unlike the corrupt inputs, an empty file loads and simply translates nothing.
    const std::optional<vxi18n::Translation> Translation = LoadBytes("empty.po", "");
    ASSERT_TRUE(Translation);
    EXPECT_EQ(Translation->Translate("tfrmmain.tslist.caption", "list"), std::nullopt);
}

} // namespace
