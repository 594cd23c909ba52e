#include "platform/controls/memo.h"

#include "platform/classes/classregistry.h"
#include "platform/rtl/exception.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include <string_view>

static vxclasses::ComponentClassRegistration<TMemo> RegisterTMemo("TMemo");

// What Qt's text layout ends a line or a paragraph at, in plain text: line feed, carriage
// return, the Unicode line and paragraph separators, and the marks with which a document
// begins and ends a frame.
static constexpr std::u16string_view LineBreaks = u"\n\r\u2028\u2029\uFDD0\uFDD1";

TMemo::TMemo(TComponent* AOwner) : TControl(AOwner, new QPlainTextEdit)
{
    auto* Edit = static_cast<QPlainTextEdit*>(Widget());
    Edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Edit->setWordWrapMode(QTextOption::WordWrap);
    Edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QPlainTextEdit& TMemo::TLines::Edit() const
{
    return *static_cast<QPlainTextEdit*>(FMemo.Widget());
}

int TMemo::TLines::Add(const std::string& S)
{
    const int Index = Count();
    QString Line = QString::fromUtf8(S.data(), static_cast<qsizetype>(S.size()));
    for (QChar& Char : Line)
        if (LineBreaks.find(Char.unicode()) != std::u16string_view::npos)
            Char = u' ';
    // An empty memo has no line yet: the first one takes the document's first paragraph.
    Edit().appendPlainText(Line);
    return Index;
}

int TMemo::TLines::Count() const
{
    const QTextDocument& Document = *Edit().document();
    return Document.isEmpty() ? 0 : Document.blockCount();
}

std::string TMemo::TLines::operator[](int Index) const
{
    if (Index < 0 || Index >= Count())
        throw Exception("List index (" + std::to_string(Index) + ") out of bounds");
    return Edit().document()->findBlockByNumber(Index).text().toStdString();
}
