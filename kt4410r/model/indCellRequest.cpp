/*
 * Wraps one cell capsule with the dispatcher's context and a record and Qros address reader bound
 * to the working image, and gives cell handlers shared steps: decoding and storing the record, and
 * marking the cell grey, locked, disabled or not applicable. Every change to the cell's looks goes
 * through a null check on the capsule's cell, so a request without a cell object only gets its
 * text and flags.
 */
#include "model/indCellRequest.h"

#include "model/indFrameCommands.h"

#include "core/cmcCellObj.h"
#include "core/cmcEeprom.h"
#include "core/cmcFont.h"
#include "model/ConvEnv.h"
#include "platform/FatalError.h"

indCellRequest::indCellRequest(indCellContext& context, cmcCellCapsule& capsule)
    : ctx(context), c(capsule), record(context.Conv().image), qros(context.Conv().image)
{
}

cmcEeprom& indCellRequest::Image() const
{
    // The image pointer is read afresh on each call rather than cached, and a missing image stops
    // the program instead of returning a dangling reference.
    cmcEeprom* image = ctx.Conv().image;
    if (image == nullptr) {
        platform::Fatal("The cell dispatcher has no working image.");
    }
    return *image;
}

bool indCellRequest::Rendering() const
{
    return c.command == cmcCellCapsule::kRender && c.mode == cmcCellCapsule::kDisplay && c.editEvent == 0;
}

void indCellRequest::StoreRecord()
{
    if (!Rendering()) {
        record.Store();
    }
}

void indCellRequest::Decode(int recordKind, int recordIndex)
{
    // The record is bound again before each read, so a decode always uses the image the context
    // holds now, not the one it held at construction.
    record.Bind(ctx.Conv().image);
    record.Read(recordKind, recordIndex);
}

void indCellRequest::SetState(uint8_t bits)
{
    if (c.cell != nullptr) {
        c.cell->stateFlags |= bits;
    }
}

void indCellRequest::SetFontColour(uint32_t colour)
{
    if (c.cell == nullptr) {
        return;
    }
    // A cell without its own font gets a copy of its parent's font, or a default one, so that
    // changing the colour never alters the parent's font.
    if (!c.cell->font) {
        const cmcCellObj* p = c.cell->parent;
        c.cell->font = std::make_unique<cmcFont>(p != nullptr && p->font ? *p->font : cmcFont());
    }
    c.cell->font->colour = colour;
}

void indCellRequest::Lock()
{
    if (c.cell != nullptr) {
        // The layout is saved only while nothing is saved yet, so locking twice keeps the layout
        // from before the first lock.
        if (!c.cell->layoutBeforeLock) {
            c.cell->layoutBeforeLock = c.cell->layoutFlags;
        }
        // Centred both ways.
        c.cell->layoutFlags = static_cast<uint8_t>((c.cell->layoutFlags & ~0x0F) | 0x01 | 0x04);
    }
    Grey();
}

void indCellRequest::ShowNotApplicable()
{
    SetOutput("----");
    Grey();
}

void indCellRequest::Disable()
{
    SetState(cmcCellObj::kDisabled);
    Grey();
}

bool indCellRequest::MakerMode() const
{
    return ctx.settings != nullptr && ctx.settings->makerMode;
}
