/*
 * Splits tree and menu body lines into depth and mark-up, and counts lines up to the "#" end line
 * read through cmcTextSource::GetLine.
 */
#include "ui/cuiLayoutBody.h"

cuiLayoutBody::Line cuiLayoutBody::Split(std::string_view line)
{
    Line out;
    size_t i = 0;
    while (i < line.size() && line[i] == '+') {
        ++i;
    }
    out.depth = static_cast<int>(i);
    // For "++*Item" the depth is 2, the "*" is skipped and the mark-up is "Item"; the guard stops
    // a line of only "+" from skipping past the end.
    if (i < line.size()) {
        ++i;  // the marker character after the depth
    }
    out.markup = line.substr(i);
    return out;
}

int cuiLayoutBody::CountLines(cmcTextSource& texts, std::string_view entry)
{
    int n = 0;
    while (!IsEnd(texts.GetLine(entry, n))) {
        ++n;
    }
    return n;
}
