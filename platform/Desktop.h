#pragma once
#include <string>

namespace platform {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
    bool operator==(const Rect&) const = default;
};

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

// What the window helpers need of the desktop. The Qt implementation asks the
// primary screen; tests give a fixed work area.
class Desktop {
public:
    virtual ~Desktop() = default;
    // The screen less the task bar.
    virtual Rect WorkArea() const = 0;
};

// Measures one line of text (no line feeds) with some font.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual Size MeasureLine(const std::string& line) const = 0;
};

}  // namespace platform
