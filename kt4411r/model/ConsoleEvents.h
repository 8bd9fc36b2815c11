#pragma once
#include <cstdint>
#include <string>

namespace kt4411r {

class clsConsole;

// The item-specific actions that the console hands to the adjustment model.
class ConsoleEvents {
public:
    virtual ~ConsoleEvents() = default;
    // The full text of the item's line.
    virtual std::string ConsEv_Disp(clsConsole& console, int16_t& index, int16_t evNo, int16_t value) = 0;
    virtual void ConsEv_SendE8(clsConsole& console, int16_t& index, int16_t evNo, int16_t value) = 0;
    virtual void ConsEv_Enter(clsConsole& console, int16_t& index, int16_t evNo, int16_t value) = 0;
    // The pause in ms to keep after an adjust command just sent.
    virtual void SetWaitE8Required(int32_t ms) = 0;
};

}  // namespace kt4411r
