/*
 * Pads Text with lines of 80 bytes, "#", 78 "x" and a newline; a final single byte becomes a bare
 * newline.
 */
#include "tests/support/pocomments.h"

#include <algorithm>

namespace vxtest {

std::string GrownWithComments(std::string Text, std::size_t Size)
{
    while (Text.size() < Size) {
        const std::size_t Line = std::min<std::size_t>(80, Size - Text.size());
        if (Line > 1) {
            Text += '#';
            Text.append(Line - 2, 'x');
        }
        Text += '\n';
    }
    return Text;
}

} // namespace vxtest
