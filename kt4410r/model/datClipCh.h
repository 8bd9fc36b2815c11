#pragma once
#include "model/cmcClipCh.h"

// The channel clipboard: a pasted channel keeps the marks that belong to the
// slot it lands in (the "E" mark switch and the bank's Corvalink switch), or
// with the keep-all switch every attribute of that slot.
class datClipCh : public cmcClipCh {
public:
    datClipCh() = default;
    ~datClipCh() override = default;

    void PasteOne(cmcEeprom* image, int kind, int index, datCh& record) override;
    // Paste with the keep-all switch on, then off again.
    void PasteKeepAll(cmcEeprom* image, int kind, int first, int count);

    bool keepAll = false;

private:
    // The record in the target slot, read before it is overwritten.
    datCh target_;
};
