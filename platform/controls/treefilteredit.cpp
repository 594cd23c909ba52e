/*
 * A line edit and a clear button, laid out side by side in a container widget. Every change of the
 * edit's text, whether typed, pasted, set or cleared, reapplies the filter to the linked tree by
 * walking its items recursively. The tree is held through a QPointer, so a destroyed tree simply
 * stops being filtered.
 */
#include "platform/controls/treefilteredit.h"

#include "platform/classes/classregistry.h"
#include "platform/classes/reader.h"
#include "platform/controls/treeview.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <QTreeWidget>
#include <QValidator>

#include <algorithm>
#include <limits>

static vxclasses::ComponentClassRegistration<TTreeFilterEdit>
    RegisterTTreeFilterEdit("TTreeFilterEdit");

namespace {

// Turns every input into lower case as it is typed or pasted.
class TLowerCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& Input, int& Pos) const override
    {
        // Lower-casing can change the text's length, so the cursor is kept within the new text;
        // every input is accepted.
        Input = Input.toLower();
        Pos = std::min(Pos, static_cast<int>(Input.size()));
        return Acceptable;
    }
};

// Shows the item when it or one of its descendants matches; returns whether it is shown.
bool FilterItem(QTreeWidgetItem& Item, const QString& Filter)
{
    // An empty filter is contained in every text, so it shows all items.
    bool Shown = Item.text(0).toLower().contains(Filter);
    for (int I = 0; I < Item.childCount(); ++I)
        Shown = FilterItem(*Item.child(I), Filter) || Shown;
    Item.setHidden(!Shown);
    return Shown;
}

// The clear button's glyph, drawn here: asking the style for its icon searches the icon theme and
// the image plugins, which costs the first window several milliseconds.
QIcon ClearGlyph()
{
    // A 16 by 16 transparent pixmap with an antialiased grey disc and a white cross drawn over it.
    QPixmap Glyph(16, 16);
    Glyph.fill(Qt::transparent);
    QPainter Painter(&Glyph);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(QColor(96, 96, 96));
    Painter.drawEllipse(QRectF(1, 1, 14, 14));
    Painter.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    Painter.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
    Painter.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
    return QIcon(Glyph);
}

} // namespace

TTreeFilterEdit::TTreeFilterEdit(TComponent* AOwner)
    : TControl(AOwner, new QWidget), FEdit(new QLineEdit), FClearButton(new QToolButton)
{
    auto* Layout = new QHBoxLayout(Widget());
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    Layout->addWidget(FEdit);
    Layout->addWidget(FClearButton);

    FEdit->setPlaceholderText(QStringLiteral("(过滤)"));
    FEdit->setValidator(new TLowerCaseValidator(FEdit));
    SetMaxLength(FMaxLength);
    // Focus given to the control goes to the edit, and the container takes the edit's focus policy
    // so it can be tabbed to.
    Widget()->setFocusProxy(FEdit);
    Widget()->setFocusPolicy(FEdit->focusPolicy());

    // Clicking the button does not take focus from the edit.
    FClearButton->setFocusPolicy(Qt::NoFocus);
    FClearButton->setIcon(ClearGlyph());
    FClearButton->setFixedWidth(FButtonWidth);
    FClearButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    // Clearing the edit emits textChanged, which reapplies the filter, so the button needs no
    // handler of its own.
    QObject::connect(FClearButton, &QToolButton::clicked, FEdit, &QLineEdit::clear);
    // The edit is the context object, so the connection ends when the edit is destroyed.
    QObject::connect(FEdit, &QLineEdit::textChanged, FEdit, [this] { ApplyFilter(); });
}

std::string TTreeFilterEdit::Text() const
{
    return FEdit->text().toStdString();
}

void TTreeFilterEdit::SetText(const std::string& Value)
{
    // Set text is not validated by the line edit, so it is lower-cased here.
    FEdit->setText(QString::fromUtf8(Value.data(), static_cast<qsizetype>(Value.size())).toLower());
}

void TTreeFilterEdit::SetButtonWidth(int Value)
{
    FButtonWidth = Value;
    // The stored width keeps the value as given; only the button's width is kept at 0 or more.
    FClearButton->setFixedWidth(std::max(0, Value));
}

void TTreeFilterEdit::SetMaxLength(int Value)
{
    FMaxLength = Value;
    // A length of zero or less lifts the limit.
    FEdit->setMaxLength(Value > 0 ? Value : std::numeric_limits<int>::max());
}

void TTreeFilterEdit::SetFilteredTreeview(TTreeView* Tree)
{
    FTree = Tree ? &Tree->TreeWidget() : nullptr;
    // The new tree is filtered at once. With a null tree nothing is done, and a previous tree
    // keeps its items as they were filtered.
    ApplyFilter();
}

void TTreeFilterEdit::ScaleBy(int M, int D)
{
    TControl::ScaleBy(M, D);
    // The button width is scaled by the same factor as the control.
    SetButtonWidth(Scale(FButtonWidth, M, D));
}

void TTreeFilterEdit::SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                                  TReader& Reader)
{
    if (Value.Kind == vxclasses::PropValue::vaInt && PropName == "ButtonWidth")
        SetButtonWidth(static_cast<int>(Value.Integer));
    else if (Value.Kind == vxclasses::PropValue::vaInt && PropName == "NumGlyphs")
        FNumGlyphs = static_cast<int>(Value.Integer);
    else if (Value.Kind == vxclasses::PropValue::vaInt && PropName == "MaxLength")
        SetMaxLength(static_cast<int>(Value.Integer));
    else if (Value.Kind == vxclasses::PropValue::vaIdent && PropName == "FilteredTreeview")
        Reader.FixupReference(Value.Text, [this](TComponent* Target) {
            auto* Tree = dynamic_cast<TTreeView*>(Target);
            if (!Tree)
                throw EReadError("Error reading " + Name + ".FilteredTreeview: " + Target->Name +
                                 " is not a TTreeView");
            SetFilteredTreeview(Tree);
        });
    else
        TControl::SetProperty(PropName, Value, Reader);
}

void TTreeFilterEdit::ApplyFilter()
{
    // This is also reached after the tree has been destroyed, when the QPointer reads null.
    if (!FTree)
        return;
    const QString Filter = FEdit->text().toLower();
    for (int I = 0; I < FTree->topLevelItemCount(); ++I)
        FilterItem(*FTree->topLevelItem(I), Filter);
}
