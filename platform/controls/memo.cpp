#include "platform/controls/memo.h"

#include "platform/classes/classregistry.h"
#include "platform/rtl/exception.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

static TRegisterComponentClass<TMemo> RegisterTMemo("TMemo");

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
    // An empty memo has no line yet: the first one takes the document's first paragraph.
    Edit().appendPlainText(QString::fromUtf8(S.data(), static_cast<qsizetype>(S.size())));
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
