/*
 * Tests TStringList: how SetText splits text at CR, LF and CR LF, that SetText drops lines added
 * earlier, that Add keeps order, empty lines and repeats, and that an index outside the list
 * throws Exception. LinesOf copies a list into a vector, so a whole list is compared in one
 * expectation.
 */
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

std::vector<std::string> LinesOf(const TStringList& List)
{
    std::vector<std::string> Lines;
    // Reads through Count and operator[], the same accessors whose range the last test checks.
    for (int I = 0; I < List.Count(); ++I)
        Lines.push_back(List[I]);
    return Lines;
}

} // namespace

TEST(TStringList, SetTextSplitsAtEveryKindOfLineBreak)
{
    const struct
    {
        std::string Text;
        std::vector<std::string> Lines;
    } Cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        // LF CR, CR CR and LF LF are two breaks each
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        // one break at the very end adds no empty line, a second one does
        {"a\r\n", {"a"}},
        {"a\r", {"a"}},
        {"a\n", {"a"}},
        {"a\n\n", {"a", ""}},
        {"a\r\n\r\n", {"a", ""}},
        {"\n", {""}},
        {"\r\n", {""}},
        {"\n\r", {"", ""}},
        {"\r\n\r\nx", {"", "", "x"}},
        // every other byte belongs to its line
        {"\xEF\xBB\xBFVERSION=1\nx", {"\xEF\xBB\xBFVERSION=1", "x"}},
        {"a\0b\nc\0"s, {"a\0b"s, "c\0"s}},
        {" a \t\n\x0B\x0C", {" a \t", "\x0B\x0C"}},
    };
    for (const auto& C : Cases) {
        // A fresh list for each case, so no case sees lines left from the one before.
        TStringList List;
        List.SetText(C.Text);
        EXPECT_EQ(LinesOf(List), C.Lines) << "text: " << C.Text;
    }
}

TEST(TStringList, SetTextReplacesEarlierLines)
{
    TStringList List;
    List.Add("old");
    List.Add("older");
    List.SetText("new\n");
    EXPECT_EQ(LinesOf(List), std::vector<std::string>{"new"});
    List.SetText("");
    // Empty text gives no lines at all, as in the first table case.
    EXPECT_EQ(List.Count(), 0);
}

TEST(TStringList, AddKeepsOrderEmptyAndRepeatedLines)
{
    TStringList List;
    for (const char* Line : {"b", "", "a", "b"})
        List.Add(Line);
    EXPECT_EQ(LinesOf(List), (std::vector<std::string>{"b", "", "a", "b"}));
}

TEST(TStringList, IndexOutsideTheListRaises)
{
    TStringList List;
    List.SetText("only");
    // Both neighbours of the single valid index 0 are tried.
    EXPECT_THROW(List[1], Exception);
    EXPECT_THROW(List[-1], Exception);
}
