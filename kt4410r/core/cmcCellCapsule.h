#pragma once
#include "platform/Desktop.h"

#include <cstdint>
#include <string>

class cmcCellObj;

// Where the dispatcher tells the caller to run the same command instead.
struct cmcCellRedirect {
    int flag = 0;
    int category = 0;
    int cellId = 0;
    int index = 0;
    int command = 0;
    int repeatCommand = 0;
};

// One action on one cell, carried to the cell dispatcher and back. The caller
// fills the request half; the dispatcher and the converters write the answers.
// Windows are opaque here (the logic never looks inside them); pointers are
// borrowed.
class cmcCellCapsule {
public:
    // Commands.
    static constexpr int kRender = 0;
    static constexpr int kStepBack = 8;
    static constexpr int kExecute = 13;
    static constexpr int kStepOn = 32;
    static constexpr int kDoubleClick = 256;  // taken as kExecute
    // Asks a cell marked cmcCellObj::kDisabled to say in the status line why
    // it takes no input; it changes nothing.
    static constexpr int kExplainDisabled = 0x7F00;
    // Modes.
    static constexpr uint8_t kDisplay = 0;
    static constexpr uint8_t kTyped = 1;
    static constexpr uint8_t kListChoice = 2;
    // Flag bits.
    static constexpr uint8_t kCurrentCell = 0x01;
    static constexpr uint8_t kPrinting = 0x02;
    static constexpr uint8_t kWarning = 0x04;
    static constexpr uint8_t kError = 0x08;
    // Multi-selection bits.
    static constexpr int kSelectionActive = 0x01;
    static constexpr int kSelectRange = 0x02;
    // Result codes.
    static constexpr uint8_t kNothingFurther = 0;
    static constexpr uint8_t kDropDownOpened = 1;
    static constexpr uint8_t kOpenEditor = 2;

    using RedrawCallback = void (*)(void* context, cmcCellCapsule& capsule, int flags);
    using AnswerCallback = void (*)(void* context, cmcCellCapsule& capsule, int flag);

    cmcCellCapsule() = default;
    // Assign copies every field; the cell and the other pointers stay borrowed.
    void Assign(const cmcCellCapsule& other) { *this = other; }
    // Every field 0 or null, texts empty.
    void Clear() { *this = cmcCellCapsule(); }

    const cmcCellCapsule* parent = nullptr;  // capsule of the cell a popup or drop-down was opened on
    int bankContext = 0;                     // bank asked about by a bank check
    void* grid = nullptr;                    // the calling sheet's grid
    void* owner = nullptr;                   // the control that owns the request
    cmcCellObj* cell = nullptr;              // the cell acted on
    void* canvas = nullptr;                  // when drawing
    void* imageList = nullptr;               // the owner's image list
    const platform::Rect* cellRect = nullptr;
    int selectionStart = 0;   // answer: editor selection
    int selectionLength = 0;  // answer
    int command = kRender;
    int editEvent = 0;  // 0 or a popup-menu command
    std::string input;   // typed text (mode 1)
    std::string output;  // answer: rendered text
    uint8_t flags = 0;
    uint8_t markPosition = 0;  // answer: 0 automatic, 1 left, 3 after the text
    uint8_t mode = kDisplay;
    uint8_t resultCode = kNothingFurther;  // answer of the converters
    cmcCellRedirect redirect;              // answer
    void* sheet = nullptr;                 // the sheet that sent the request
    int multiSelection = 0;
    int rangeFirst = 0;
    int rangeLast = 0;
    RedrawCallback redraw = nullptr;
    void* redrawContext = nullptr;
    AnswerCallback answer = nullptr;
    void* answerContext = nullptr;
};
