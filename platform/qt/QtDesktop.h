#pragma once
#include "platform/Desktop.h"

#include <QFont>

namespace platform {

// The primary screen's available geometry.
class QtDesktop : public Desktop {
public:
    Rect WorkArea() const override;
};

// Measures text with a QFont.
class QtTextMeasurer : public TextMeasurer {
public:
    explicit QtTextMeasurer(const QFont& font) : font_(font) {}
    Size MeasureLine(const std::string& line) const override;

private:
    QFont font_;
};

}  // namespace platform
