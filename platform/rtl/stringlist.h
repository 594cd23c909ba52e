#pragma once

#include <string>
#include <vector>

// An ordered list of lines, empty and repeated lines included.
class TStringList
{
public:
    // Replaces the lines with those of Text. A line runs up to the next CR or LF byte or the end
    // of the text; CR LF is one break, every other CR or LF a break of its own (so LF CR is two).
    // A break at the very end adds no empty line, and an empty text gives no line. Every other
    // byte, NUL and a byte-order mark included, belongs to its line.
    void SetText(const std::string& Text);

    int Count() const { return static_cast<int>(FLines.size()); }
    // The line at Index, 0 to Count() - 1; any other index raises an Exception.
    const std::string& operator[](int Index) const;
    void Add(const std::string& Line) { FLines.push_back(Line); }

private:
    std::vector<std::string> FLines;
};
