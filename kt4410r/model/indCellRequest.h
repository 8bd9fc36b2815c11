#pragma once
#include "core/cmcCellCapsule.h"
#include "model/CellRequests.h"
#include "model/ImageWords.h"
#include "model/datCh.h"
#include "model/datQrosAdr.h"
#include "model/indCellContext.h"

#include <string>

class cmcEeprom;
struct ConvEnv;

// One request on one cell while the dispatcher handles it: the capsule, the
// record decoded for the cell, the Qros address count, what the frame of the
// dispatcher worked out about the cell, and the result flags. Cell handlers
// get it and nothing else.
class indCellRequest {
public:
    // Result flags.
    static constexpr int kFlagRowState = 0x04;  // the bank header or the channel's row state changed
    static constexpr int kFlagRecord = 0x08;    // a list record was decoded
    static constexpr int kFlagEverything = 0x20;
    // Font colours of cells (plain RGB, low byte red).
    static constexpr uint32_t kGreyText = 0xC0C0C0;
    static constexpr uint32_t kOliveText = 0x008080;

    indCellRequest(indCellContext& context, cmcCellCapsule& capsule);
    indCellRequest(const indCellRequest&) = delete;
    indCellRequest& operator=(const indCellRequest&) = delete;

    indCellContext& ctx;
    cmcCellCapsule& c;
    datCh record;
    datQrosAdr qros;

    int category = 0;
    int cellId = 0;
    int index = 0;
    // The row's number as the user counts (index + 1), in a type that holds
    // it for every index.
    long long NumberFromOne() const { return static_cast<long long>(index) + 1; }
    int kind = 0;  // record kind of the cell, 0 when it has none
    int modelType = 0;
    bool banksInUse = false;
    int bankContext = 0;
    BankInfo bank;            // the bank of the channel sheet in front
    bool beyondBank = false;  // the bank has no channels, or index is past its last
    // Of a Qros PMR channel record (kind 3).
    bool qrosBit = false;
    bool qrosBitOff = false;
    bool qrosOption = false;

    int flags = 1;
    // The dispatcher itself, for cells that ask about other cells.
    CellHandler dispatch;

    ConvEnv& Conv() const { return ctx.Conv(); }
    cmcEeprom& Image() const;
    indFrameCommands* Frame() const { return ctx.frame; }
    // A request that only asks for the text and the marks: it never changes
    // the image.
    bool Rendering() const;
    // Stores the record back (encode, decode again) unless rendering.
    void StoreRecord();
    // Decodes record (kind, index) into the request's record.
    void Decode(int recordKind, int recordIndex);

    void SetOutput(std::string text) { c.output = std::move(text); }
    void SetWarning() { c.flags |= cmcCellCapsule::kWarning; }
    void SetError() { c.flags |= cmcCellCapsule::kError; }
    void SetState(uint8_t bits);
    // The cell's text colour; the cell gets a font of its own for it.
    void SetFontColour(uint32_t colour);
    // The value is shown in grey; it stays editable.
    void Grey() { SetFontColour(kGreyText); }
    // The cell is drawn centred and grey; its caller shows nothing and runs no
    // converter.
    void Lock();
    // A cell that does not apply now: "----" in grey, no input taken.
    void ShowNotApplicable();
    // The cell shows its value but takes no input: grey, and disabled in its
    // state bits so that the sheet refuses to edit it.
    void Disable();
    // Whether the main logic's maker mode is on.
    bool MakerMode() const;
    bool Execute() const { return c.command == cmcCellCapsule::kExecute; }
};
