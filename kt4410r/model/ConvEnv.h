#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class cmcCellMarkup;
class cmcEeprom;
class cmcEvMan;
class cmcFCache;
class cmcTextSource;
class ConvWindows;
class Segchar;

// What the converters reach beyond their cell: overlay texts, choice lists,
// the layouts' mark-up, the windows they open, the event bus, the working
// image and the model type. The application frame owns one; tests build one
// over fakes.
struct ConvEnv {
    cmcTextSource& texts;
    cmcFCache& lists;
    const cmcCellMarkup& markup;
    ConvWindows& windows;
    cmcEvMan* events = nullptr;
    cmcEeprom* image = nullptr;
    int modelType = 0;
    const Segchar* glyphs = nullptr;
    // The bank picked in a scan list's channel choice, until its channel is.
    int scanBank = 0;

    // The 16 user-defined characters of the working image (empty without one).
    std::span<const uint8_t> UserCharacters() const;
};

// The cells of a layout entry name"_Cells", line by line up to the first line
// that begins with "#", with their identifier, index and text (caption, or
// link text when it has none), in the order they are written.
struct LayoutCell {
    int cellId;
    int index;
    std::string text;
};
std::vector<LayoutCell> ReadLayoutCells(const ConvEnv& env, std::string_view listName);

// Of the cells with identifier cellId: the first index on the last line that
// has one, and the largest of the first indices per line that grow.
int FirstListIndex(const ConvEnv& env, std::string_view listName, int cellId);
int LastListIndex(const ConvEnv& env, std::string_view listName, int cellId);

// Lines of an overlay entry up to the first that begins with "#".
std::vector<std::string> EntryLines(const ConvEnv& env, std::string_view key);

// A warning box with OK and Cancel showing the whole entry key; 1 for OK,
// 2 for Cancel.
int ConfirmBox(const ConvEnv& env, std::string_view key);
