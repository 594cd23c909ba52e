/*
 * Tests TMemo's Lines on its QPlainTextEdit: Add returns the new line's index, Lines[0] on an
 * empty memo throws, typed text counts as a line, long lines wrap without scroll bars, and
 * characters that break lines are changed so that each added line stays one row.
 */
#include "platform/controls/memo.h"
#include "platform/rtl/exception.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Memo, StartsWithoutLines)
{
    TMemo Memo(nullptr);
    EXPECT_EQ(Memo.Lines.Count(), 0);
    // Any index is out of range for an empty memo and throws Exception.
    EXPECT_THROW(Memo.Lines[0], Exception);
}

TEST(Memo, AddAppendsLinesFromTheFirst)
{
    TMemo Memo(nullptr);
    // Add returns the index of the new line. An empty line still takes an index (2), and the
    // widget joins the lines with "\n".
    EXPECT_EQ(Memo.Lines.Add("更新检查：当前已是最新版本 0.1.0"), 0);
    EXPECT_EQ(Memo.Lines.Count(), 1);
    EXPECT_EQ(Memo.Lines.Add("second"), 1);
    EXPECT_EQ(Memo.Lines.Add(""), 2);
    EXPECT_EQ(Memo.Lines.Add("fourth"), 3);
    ASSERT_EQ(Memo.Lines.Count(), 4);
    EXPECT_EQ(Memo.Lines[0], "更新检查：当前已是最新版本 0.1.0");
    EXPECT_EQ(Memo.Lines[1], "second");
    EXPECT_EQ(Memo.Lines[2], "");
    EXPECT_EQ(Memo.Lines[3], "fourth");
    auto& Edit = static_cast<QPlainTextEdit&>(*Memo.Widget());
    EXPECT_EQ(Edit.toPlainText().toStdString(),
              "更新检查：当前已是最新版本 0.1.0\nsecond\n\nfourth");
}

TEST(Memo, UserCanTypeAndAddGoesAfterTheTypedText)
{
    TMemo Memo(nullptr);
    Memo.Widget()->show();
    QTest::keyClicks(Memo.Widget(), "typed");
    EXPECT_EQ(Memo.Lines.Count(), 1);
    EXPECT_EQ(Memo.Lines.Add("added"), 1);
    EXPECT_EQ(Memo.Lines[0], "typed");
    EXPECT_EQ(Memo.Lines[1], "added");
}

TEST(Memo, LongLinesWrapInsteadOfScrolling)
{
    TMemo Memo(nullptr);
    auto& Edit = static_cast<QPlainTextEdit&>(*Memo.Widget());
    Edit.resize(120, 200);
    Edit.show();
    // Three 40-character words in a 120-pixel-wide memo wrap onto several rows of one block, which
    // is still one line of Lines.
    Memo.Lines.Add(std::string(40, 'x') + " " + std::string(40, 'y') + " " + std::string(40, 'z'));
    QApplication::processEvents();
    EXPECT_EQ(Memo.Lines.Count(), 1);
    EXPECT_GT(Edit.document()->firstBlock().layout()->lineCount(), 1);
    EXPECT_FALSE(Edit.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(Edit.verticalScrollBar()->isVisible());
    EXPECT_FALSE(Edit.isReadOnly());
}

// The rows that the memo's layout shows, wrapped ones included.
int LaidOutRows(QPlainTextEdit& Edit)
{
    QTextDocument& Document = *Edit.document();
    int Rows = 0;
    // Adds up the rows of every block, so a wrapped line counts once for each row it fills.
    for (QTextBlock Block = Document.firstBlock(); Block.isValid(); Block = Block.next()) {
        Document.documentLayout()->blockBoundingRect(Block); // lays the block out
        Rows += Block.layout()->lineCount();
    }
    return Rows;
}

TEST(Memo, ALineAddedIsOneRow)
{
    struct TCase
    {
        const char* Name;
        std::string Between; // UTF-8
        std::string Shown;
    };
    // Each case puts one character between "a" and "b". CR, LF and the separator and mark
    // characters each become a space, and CR LF becomes two. Vertical tab, form feed and U+0085
    // are kept unchanged.
    const std::vector<TCase> Cases = {
        {"line feed", "\n", "a b"},
        {"carriage return", "\r", "a b"},
        {"CR LF", "\r\n", "a  b"},
        {"line separator U+2028", "\u2028", "a b"},
        {"paragraph separator U+2029", "\u2029", "a b"},
        {"frame start mark U+FDD0", "\uFDD0", "a b"},
        {"frame end mark U+FDD1", "\uFDD1", "a b"},
        // Breaks elsewhere, but not in Qt's layout: they stay.
        {"vertical tab", "\v", "a\vb"},
        {"form feed", "\f", "a\fb"},
        {"next line U+0085", "\u0085", "a\u0085b"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TMemo Memo(nullptr);
        auto& Edit = static_cast<QPlainTextEdit&>(*Memo.Widget());
        // The memo is 2000 pixels wide so that "a?b" cannot wrap, and a second row could only come
        // from a break.
        Edit.resize(2000, 200);
        Edit.show();
        EXPECT_EQ(Memo.Lines.Add("a" + Case.Between + "b"), 0);
        QApplication::processEvents();
        EXPECT_EQ(Memo.Lines.Count(), 1);
        EXPECT_EQ(LaidOutRows(Edit), 1);
        EXPECT_EQ(Memo.Lines[0], Case.Shown);
    }
}

} // namespace
