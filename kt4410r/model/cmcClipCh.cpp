/*
 * Holds copies of a run of list records, read through datCh, and writes them back into an image
 * only for the same nonzero kind. Copy clears first, so a count of zero or less leaves an empty
 * clipboard that CanPaste rejects. Each record binds to the image given before it reads or writes.
 */
#include "model/cmcClipCh.h"

#include <algorithm>

void cmcClipCh::Clear()
{
    records_.reset();
    kind_ = 0;
    first_ = 0;
    count_ = 0;
}

void cmcClipCh::Copy(cmcEeprom* image, int kind, int first, int count)
{
    Clear();
    if (count <= 0) {
        return;
    }
    kind_ = static_cast<uint8_t>(kind);
    first_ = first;
    count_ = count;
    records_ = std::make_unique<datCh[]>(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        CopyOne(image, kind, first + i, records_[static_cast<size_t>(i)]);
    }
}

void cmcClipCh::CopyOne(cmcEeprom* image, int kind, int index, datCh& record)
{
    record.Bind(image);
    record.Read(kind, index);
}

bool cmcClipCh::CanPaste(int kind) const
{
    return kind_ != 0 && kind_ == kind;
}

void cmcClipCh::Paste(cmcEeprom* image, int kind, int first, int count)
{
    if (!CanPaste(kind)) {
        return;
    }
    // No more records are written than were copied: with 3 held and 5 asked for, 3 are written.
    const int n = std::min(count_, count);
    for (int i = 0; i < n; ++i) {
        PasteOne(image, kind, first + i, records_[static_cast<size_t>(i)]);
    }
}

void cmcClipCh::PasteOne(cmcEeprom* image, int kind, int index, datCh& record)
{
    record.Bind(image);
    record.Write(kind, index);
}
