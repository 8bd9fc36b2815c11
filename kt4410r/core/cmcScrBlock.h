#pragma once
#include <string>
#include <vector>

// A parameter text "name item, item, ...": the name up to the first blank,
// the rest split at commas, every part trimmed of blanks and tabs.
class cmcScrBlock {
public:
    explicit cmcScrBlock(const std::string& text);
    const std::string& Name() const { return name_; }
    // Item i, "" outside 0..Count()-1.
    std::string Item(int i) const;
    int Count() const { return static_cast<int>(items_.size()); }

private:
    std::string name_;
    std::vector<std::string> items_;
};
