#pragma once
#include <array>
#include <string>

namespace plmb204 {

enum class BoardProtocol { Alinco, Tyvo, Vertex };
enum class TagCodec { Ascii, Vertex };

// What one product of the Product menu means for the image, the link and the form.
struct BoardProduct {
    int index;               // 1 to 5, the menu position
    const char* caption;     // menu item
    const char* label;       // product label on the form
    const char* settings;    // serial line settings
    int lastWord;            // words 0 to lastWord travel to and from the board
    const char* marker;      // word 0
    TagCodec codec;
    BoardProtocol protocol;
    bool threeG;             // tags, locks and alpha columns exist on the board
    bool dtmfMicOption;      // "DTMF Mobile Mic" box enabled
    bool otherOptions;       // voice encryption, registration, PTT ANI, mandown
};

constexpr int kProductCount = 5;
constexpr int kDefaultProduct = 3;

const std::array<BoardProduct, kProductCount>& BoardProducts();
// Ends the program on an index outside 1 to 5.
const BoardProduct& Product(int index);
bool IsProductIndex(int index);

}  // namespace plmb204
