/*
 * Splits a parameter text into a name and its comma-separated items, with each part trimmed.
 */
#include "core/cmcScrBlock.h"

#include "core/StringHelpers.h"

cmcScrBlock::cmcScrBlock(const std::string& text)
{
    const auto blank = text.find(' ');
    name_ = text.substr(0, blank);
    TrimBlanks(name_);
    // Text with no blank is all name, yet it still gets one empty item, so Count is 1.
    if (blank == std::string::npos) {
        items_.emplace_back();
        return;
    }
    std::string rest = text.substr(blank);
    TrimBlanks(rest);
    for (int i = 0;; ++i) {
        auto item = NthToken(rest, ',', i);
        // NthToken gives nothing past the last comma-separated part, which ends the loop.
        if (!item) {
            break;
        }
        items_.push_back(TrimBlanks(*item));
    }
}

std::string cmcScrBlock::Item(int i) const
{
    if (i < 0 || i >= Count()) {
        return {};
    }
    return items_[static_cast<size_t>(i)];
}
