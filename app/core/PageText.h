#pragma once

#include <QString>

namespace app {

// A line of text placed on paper, in tenths of a millimetre counted from the
// paper's top-left corner: where its line begins and its top, and the height
// of its font.
struct PageText
{
    int left = 0;
    int top = 0;
    int height = 0;
    QString text = {};
};

} // namespace app
