/*
 * Forwards each converter window request to the ConvWindows set last through SetTarget, and drops
 * it while none is set. The relay does not own its target, so the target must stay alive while it
 * is set, or be cleared first with SetTarget(nullptr).
 */
#pragma once
#include "model/ConvWindows.h"

// The converters' windows as the frame hands them on: each call goes to the
// windows set last (the main form's), and nowhere while none are set.
class ConvWindowsRelay : public ConvWindows {
public:
    void SetTarget(ConvWindows* target) { target_ = target; }

    // Every override below follows one pattern: check target_, then pass the arguments on
    // unchanged. A call made while there is no target does nothing and reports nothing.
    void OpenList(const cmcCellCapsule& owner, std::string_view list, int cell, int row) override
    {
        if (target_ != nullptr) {
            target_->OpenList(owner, list, cell, row);
        }
    }
    void OpenChannelList(const cmcCellCapsule& owner, std::string_view list, int cell, int bank, int row) override
    {
        if (target_ != nullptr) {
            target_->OpenChannelList(owner, list, cell, bank, row);
        }
    }
    void OpenBitField(const cmcCellCapsule& owner, int value, int lo, int hi, int heading,
                      std::string_view table) override
    {
        if (target_ != nullptr) {
            target_->OpenBitField(owner, value, lo, hi, heading, table);
        }
    }
    void OpenSegTextEditor(const cmcCellCapsule& owner, int length, std::span<const uint8_t> user,
                           std::span<const uint8_t> text) override
    {
        if (target_ != nullptr) {
            target_->OpenSegTextEditor(owner, length, user, text);
        }
    }
    void OpenCharEditor(const cmcCellCapsule& owner, int pattern) override
    {
        if (target_ != nullptr) {
            target_->OpenCharEditor(owner, pattern);
        }
    }

private:
    ConvWindows* target_ = nullptr;
};
