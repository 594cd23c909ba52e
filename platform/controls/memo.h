#pragma once

#include "platform/controls/control.h"

#include <string>

class QPlainTextEdit;

// A multi-line text box: word wrap on, no scroll bars, editable, no length limit.
class TMemo : public TControl
{
public:
    explicit TMemo(TComponent* AOwner);

    // The memo's text as lines (paragraphs), in UTF-8.
    class TLines
    {
    public:
        explicit TLines(const TMemo& Memo) : FMemo(Memo) {}
        // Appends S as a new last line and returns its index. S stays one line: a character
        // that would start a new line or paragraph in it shows as a blank (long lines still
        // wrap).
        int Add(const std::string& S);
        int Count() const;
        // Raises Exception for an index outside 0 .. Count() - 1.
        std::string operator[](int Index) const;

    private:
        QPlainTextEdit& Edit() const;
        const TMemo& FMemo;
    };

    TLines Lines{*this};
};
