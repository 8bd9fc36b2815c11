#pragma once
#include "link/clsCmcEeprom.h"
#include "link/clsCmcZqf3Sequence.h"
#include "model/ConsoleEvents.h"
#include "model/MainView.h"

#include <string>
#include <vector>

namespace kt4411r {

// The list of adjustable items: renders each line, steps values within their
// limits, mirrors a value into its image byte and builds the adjust command
// that makes the radio follow; item-specific work goes to the event object.
class clsConsole {
public:
    struct Item {
        std::string Title;
        int16_t Value = 0;
        int16_t Min = 0;
        int16_t Max = 255;
        bool BarExist = false;
        bool LoopVal = false;
        int32_t WaitAfterE8 = 200;
        int32_t EeAdr = -1;
        bool EeDataSigned = false;
        int16_t E8Command = -1;
        int16_t Event_Disp = -1;
        int16_t Event_Changed = -1;
        int16_t Event_SendE8 = -1;
        int16_t Event_Enter = -1;
        bool flgChanged = false;
        bool flgEnterOn = false;
    };
    static constexpr int kBarWidth = 20;

    ListView* myListBox = nullptr;
    ConsoleEvents* myEventClass = nullptr;
    clsCmcZqf3Sequence* myZqf3Seq = nullptr;
    clsCmcEeprom* myEeprom = nullptr;

    void Clear();
    void AddItem();
    int16_t ListCount() const { return static_cast<int16_t>(items_.size()); }
    // Item fields; an index outside the list reads a blank item and writes nothing.
    const Item& item(int i) const;

    void SetTitle(int i, const std::string& v);
    void SetValue(int i, int v);
    void SetMin(int i, int v);
    void SetMax(int i, int v);
    void SetFlgChanged(int i, bool v);
    void SetFlgEnterOn(int i, bool v);
    void SetEvent_Disp(int i, int v);
    // Fields without side effects.
    void SetBarExist(int i, bool v) { if (auto* it = at(i)) it->BarExist = v; }
    void SetLoopVal(int i, bool v) { if (auto* it = at(i)) it->LoopVal = v; }
    void SetWaitAfterE8(int i, int32_t v) { if (auto* it = at(i)) it->WaitAfterE8 = v; }
    void SetEeAdr(int i, int32_t v) { if (auto* it = at(i)) it->EeAdr = v; }
    void SetEeDataSigned(int i, bool v) { if (auto* it = at(i)) it->EeDataSigned = v; }
    void SetE8Command(int i, int v) { if (auto* it = at(i)) it->E8Command = static_cast<int16_t>(v); }
    void SetEvent_Changed(int i, int v) { if (auto* it = at(i)) it->Event_Changed = static_cast<int16_t>(v); }
    void SetEvent_SendE8(int i, int v) { if (auto* it = at(i)) it->Event_SendE8 = static_cast<int16_t>(v); }
    void SetEvent_Enter(int i, int v) { if (auto* it = at(i)) it->Event_Enter = static_cast<int16_t>(v); }

    std::string DefaultString(int i) const;
    std::string BarString(int i) const;
    void UpDown(int i, int step);
    void Disp(int i);
    void ReadFromEe(int i);
    void WriteToEe(int i);
    void SendE8(int i);
    void EnterPushed(int i) { SetFlgEnterOn(i, true); }
    void EnterExec(int i);

private:
    Item* at(int i) { return i >= 0 && i < ListCount() ? &items_[static_cast<size_t>(i)] : nullptr; }
    void Clamp(int i);

    std::vector<Item> items_;
};

}  // namespace kt4411r
