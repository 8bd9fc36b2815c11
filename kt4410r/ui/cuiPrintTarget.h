#pragma once
#include <string>

// What the page header, the footer and the sheets are printed with.
struct cuiPrintTexts {
    std::string margins = "10,10,10,10";  // millimetres: left, top, right, bottom
    int fontPoints = 9;                   // the sheets' font
    int frameFontPoints = 8;              // the page header and footer
    std::string appTitle;                 // right of the header
    std::string maker;                    // right of the footer
};

// The printer one print run drives: a document of the pages of many sheets.
class cuiPrintTarget {
public:
    virtual ~cuiPrintTarget() = default;
    virtual void BeginDocument() = 0;
    // Prints the sheet of link; returns the pages printed. cancel may be set
    // while it runs (it is looked at between blocks).
    virtual int PrintSheet(const std::string& link, const bool& cancel) = 0;
    virtual void EndDocument() = 0;
};
