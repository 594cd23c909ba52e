/*
 * Tests TTreeFilterEdit attached to a TTreeView. Typed keys, text set in code and the clear button
 * all change the filter, which is lower-cased and hides tree items whose text does not contain it,
 * while ancestors of matching items stay shown. The fixture builds a six-item tree, shows the
 * filter, and reads every item's visibility through Shown(). Other tests cover the placeholder,
 * the length limit, and a filter whose tree is destroyed first.
 */
#include "platform/controls/treefilteredit.h"
#include "platform/controls/treeview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Alpha ( Beta, Gamma ( Gamut ) ), Delta, Ärger
class TreeFilter : public testing::Test
{
protected:
    void SetUp() override
    {
        // Items are created with the tree or a parent item, so the tree widget owns them.
        QTreeWidget& Tree = TreeView.TreeWidget();
        auto* Alpha = new QTreeWidgetItem(&Tree, {"Alpha"});
        new QTreeWidgetItem(Alpha, {"Beta"});
        auto* Gamma = new QTreeWidgetItem(Alpha, {"Gamma"});
        new QTreeWidgetItem(Gamma, {"Gamut"});
        new QTreeWidgetItem(&Tree, {"Delta"});
        new QTreeWidgetItem(&Tree, {"Ärger"});
        // Attached after the items exist, so the filter sees the whole tree.
        Filter.SetFilteredTreeview(&TreeView);
        Filter.Widget()->show();
    }

    // Item text -> shown.
    std::map<std::string, bool> Shown() const
    {
        std::map<std::string, bool> Result;
        // The iterator's default flags visit hidden items too, so the map always holds all six
        // texts.
        for (QTreeWidgetItemIterator It(&TreeView.TreeWidget()); *It; ++It)
            Result[(*It)->text(0).toStdString()] = !(*It)->isHidden();
        return Result;
    }

    TTreeView TreeView{nullptr};
    TTreeFilterEdit Filter{nullptr};
};

TEST_F(TreeFilter, ShowsTheGreyPlaceholderWhileEmpty)
{
    // Compares the exact placeholder text shown while the edit is empty.
    EXPECT_EQ(Filter.Edit().placeholderText().toStdString(), "(过滤)");
    EXPECT_TRUE(Filter.Edit().text().isEmpty());
}

TEST_F(TreeFilter, TypedTextTurnsLowerCase)
{
    // keyClicks sends one key per character; the non-ASCII Ä is lowered as well.
    QTest::keyClicks(&Filter.Edit(), "GAmMa ÄÖ");
    EXPECT_EQ(Filter.Text(), "gamma äö");

    // A capital outside Latin-1, as an input method delivers it.
    QKeyEvent Sigma(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("Σ"));
    QApplication::sendEvent(&Filter.Edit(), &Sigma);
    EXPECT_EQ(Filter.Text(), "gamma äöσ");
}

TEST_F(TreeFilter, HidesNonMatchingNodesButKeepsAncestorsOfMatches)
{
    // "gam" occurs in Gamma and Gamut; Alpha stays shown as their ancestor, while Beta, Delta and
    // Ärger are hidden.
    QTest::keyClicks(&Filter.Edit(), "GAM");
    const std::map<std::string, bool> Expected = {
        {"Alpha", true}, {"Beta", false},  {"Gamma", true},
        {"Gamut", true}, {"Delta", false}, {"Ärger", false},
    };
    EXPECT_EQ(Shown(), Expected);

    Filter.Edit().clear();
    // Lowered to "är", which matches only Ärger; Alpha is hidden because none of its descendants
    // match.
    QTest::keyClicks(&Filter.Edit(), "ÄR");
    EXPECT_TRUE(Shown().at("Ärger"));
    EXPECT_FALSE(Shown().at("Alpha"));

    // The text grows to "ärxyz", which no item contains, so every item is hidden.
    QTest::keyClicks(&Filter.Edit(), "xyz");
    for (const auto& [Text, IsShown] : Shown())
        EXPECT_FALSE(IsShown) << Text;
}

TEST_F(TreeFilter, EmptyFilterShowsEveryNode)
{
    QTest::keyClicks(&Filter.Edit(), "delta");
    EXPECT_FALSE(Shown().at("Gamut"));
    // Five backspaces remove all of "delta", leaving an empty filter.
    for (int I = 0; I < 5; ++I)
        QTest::keyClick(&Filter.Edit(), Qt::Key_Backspace);
    for (const auto& [Text, IsShown] : Shown())
        EXPECT_TRUE(IsShown) << Text;
}

TEST_F(TreeFilter, ClearButtonEmptiesTheFilter)
{
    QTest::keyClicks(&Filter.Edit(), "beta");
    EXPECT_FALSE(Shown().at("Delta"));
    // The clear button is exactly ButtonWidth wide.
    EXPECT_EQ(Filter.ClearButton().width(), Filter.ButtonWidth());
    QTest::mouseClick(&Filter.ClearButton(), Qt::LeftButton);
    EXPECT_EQ(Filter.Text(), "");
    EXPECT_TRUE(Shown().at("Delta"));
}

TEST_F(TreeFilter, TextSetInCodeIsLowerCasedAndFilters)
{
    Filter.SetText("BETA");
    EXPECT_EQ(Filter.Text(), "beta");
    EXPECT_TRUE(Shown().at("Beta"));
    EXPECT_FALSE(Shown().at("Gamma"));
}

TEST_F(TreeFilter, MaxLengthLimitsTypingAndZeroMeansNone)
{
    // A limit of 3 keeps "abc" of the six typed keys.
    Filter.SetMaxLength(3);
    QTest::keyClicks(&Filter.Edit(), "abcdef");
    EXPECT_EQ(Filter.Text(), "abc");
    Filter.SetMaxLength(0);
    // 40000 is above QLineEdit's default limit of 32767, so 0 must lift the limit entirely.
    const std::string Long(40000, 'a');
    Filter.SetText(Long);
    EXPECT_EQ(Filter.Text(), Long);
}

TEST_F(TreeFilter, TreeDestroyedFirstLeavesTheFilterWorking)
{
    auto* Tree = new TTreeView(nullptr);
    new QTreeWidgetItem(&Tree->TreeWidget(), {"Node"});
    // Replaces the fixture's tree as the filtered one.
    Filter.SetFilteredTreeview(Tree);
    delete Tree;
    // Typing after the tree is deleted must still update the text without touching the freed tree.
    QTest::keyClicks(&Filter.Edit(), "n");
    EXPECT_EQ(Filter.Text(), "n");
}

} // namespace
