#pragma once
#include "model/datCh.h"

#include <cstdint>
#include <memory>

class cmcEeprom;

// A run of copied list records (any list kind). The application frame owns
// one for the life of the program; moves and clears make short-lived ones.
class cmcClipCh {
public:
    cmcClipCh() = default;
    virtual ~cmcClipCh() = default;
    cmcClipCh(const cmcClipCh&) = delete;
    cmcClipCh& operator=(const cmcClipCh&) = delete;

    // Frees the records; kind, first and count 0.
    virtual void Clear();
    // Holds records first .. first + count - 1 of kind, read from image.
    virtual void Copy(cmcEeprom* image, int kind, int first, int count);
    virtual void CopyOne(cmcEeprom* image, int kind, int index, datCh& record);
    // True when the clipboard holds records of kind (never of kind 0).
    virtual bool CanPaste(int kind) const;
    // Writes the held records at first, first + 1, ..., at most count of them.
    virtual void Paste(cmcEeprom* image, int kind, int first, int count);
    virtual void PasteOne(cmcEeprom* image, int kind, int index, datCh& record);

    int Kind() const { return kind_; }
    int First() const { return first_; }
    int Count() const { return count_; }
    const datCh& Record(int i) const { return records_[static_cast<size_t>(i)]; }

private:
    std::unique_ptr<datCh[]> records_;
    uint8_t kind_ = 0;
    int first_ = 0;
    int count_ = 0;
};
