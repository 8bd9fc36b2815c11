/*
 * Every setter goes through at(), so an index outside the list does nothing, and each change that
 * alters what a line shows calls Disp to rewrite that line in the list box. Disp takes the event
 * object's text when the item has an Event_Disp number, otherwise DefaultString. SendE8 either
 * builds the adjust command from E8Command and the value or hands the item to the event object,
 * and then mirrors the value into its image byte.
 */
#include "model/clsConsole.h"

#include <cmath>

namespace kt4411r {

const clsConsole::Item& clsConsole::item(int i) const
{
    // A single default-constructed blank item, so an out-of-range read sees Min 0, Max 255 and no
    // events.
    static const Item kNone{};
    return i >= 0 && i < ListCount() ? items_[static_cast<size_t>(i)] : kNone;
}

void clsConsole::Clear()
{
    items_.clear();
    if (myListBox != nullptr) myListBox->Clear();
}

void clsConsole::AddItem()
{
    items_.emplace_back();
    if (myListBox != nullptr) {
        while (myListBox->Count() < ListCount()) myListBox->AddItem("");
    }
    Disp(ListCount() - 1);
}

void clsConsole::SetTitle(int i, const std::string& v)
{
    if (auto* it = at(i)) {
        it->Title = v;
        Disp(i);
    }
}

void clsConsole::SetValue(int i, int v)
{
    auto* it = at(i);
    if (it == nullptr) return;
    const int16_t before = it->Value;
    it->Value = static_cast<int16_t>(v);
    Clamp(i);
    if (it->Value != before) Disp(i);
    // Marked as changed even when the value did not move.
    it->flgChanged = true;
}

void clsConsole::SetMin(int i, int v)
{
    auto* it = at(i);
    if (it == nullptr) return;
    it->Min = static_cast<int16_t>(v);
    // Raising Min past Max drags Max up with it: limits 0..10 with SetMin(20) become 20..20, and
    // Clamp then moves the value to 20.
    if (it->Max < it->Min) it->Max = it->Min;
    Clamp(i);
    Disp(i);
}

void clsConsole::SetMax(int i, int v)
{
    auto* it = at(i);
    if (it == nullptr) return;
    it->Max = static_cast<int16_t>(v);
    if (it->Min > it->Max) it->Min = it->Max;
    Clamp(i);
    Disp(i);
}

void clsConsole::SetFlgChanged(int i, bool v)
{
    auto* it = at(i);
    if (it == nullptr) return;
    it->flgChanged = v;
    if (v) {
        Clamp(i);
        Disp(i);
    }
}

void clsConsole::SetFlgEnterOn(int i, bool v)
{
    if (at(i) == nullptr) return;
    if (v) {
        // Only one item can hold the Enter flag at a time; switching it on clears it on every
        // other item.
        for (auto& other : items_) other.flgEnterOn = false;
    }
    at(i)->flgEnterOn = v;
}

void clsConsole::SetEvent_Disp(int i, int v)
{
    if (auto* it = at(i)) {
        it->Event_Disp = static_cast<int16_t>(v);
        Disp(i);
    }
}

void clsConsole::Clamp(int i)
{
    auto* it = at(i);
    const int16_t before = it->Value;
    if (it->Value < it->Min) it->Value = it->Min;
    if (it->Value > it->Max) it->Value = it->Max;
    if (it->Value != before) Disp(i);
}

std::string clsConsole::DefaultString(int i) const
{
    const Item& it = item(i);
    std::string line = it.Title + ":" + Right("   " + std::to_string(it.Value), 4);
    if (it.BarExist) line += BarString(i);
    return line;
}

std::string clsConsole::BarString(int i) const
{
    const Item& it = item(i);
    const int span = it.Max - it.Min;
    // An item whose limits meet has nothing to show on its bar.
    const double exact = span == 0 ? 0.0 : static_cast<double>(it.Value - it.Min) * kBarWidth / span;
    int k = static_cast<int>(std::nearbyint(exact));  // halves to the even number
    // Keeps the bar within its 20 columns when the value lies outside its limits.
    k = std::max(0, std::min(kBarWidth, k));
    return " [" + std::string(static_cast<size_t>(k), '#') + std::string(static_cast<size_t>(kBarWidth - k), '-') + "]";
}

void clsConsole::UpDown(int i, int step)
{
    const Item& it = item(i);
    if (at(i) == nullptr) return;
    // The value wraps only from the limit itself. With limits 0..3, a value of 3 stepped by +1
    // becomes 0, but 2 stepped by +2 goes to 4 and is clamped to 3.
    if (it.LoopVal && it.Value >= it.Max && step > 0) {
        SetValue(i, it.Min);
    } else if (it.LoopVal && it.Value <= it.Min && step < 0) {
        SetValue(i, it.Max);
    } else {
        // The sum is kept within int16_t before SetValue narrows it.
        SetValue(i, std::max(-32768, std::min(32767, it.Value + step)));
    }
}

void clsConsole::Disp(int i)
{
    if (at(i) == nullptr || myListBox == nullptr) return;
    std::string line;
    const Item& it = item(i);
    if (it.Event_Disp < 0 || myEventClass == nullptr) {
        line = DefaultString(i);
    } else {
        int16_t index = static_cast<int16_t>(i);
        line = myEventClass->ConsEv_Disp(*this, index, it.Event_Disp, it.Value);
    }
    myListBox->SetLine(i, line);
}

void clsConsole::ReadFromEe(int i)
{
    const Item& it = item(i);
    if (at(i) == nullptr || it.EeAdr < 0 || myEeprom == nullptr) return;
    int b = myEeprom->ReadByte(it.EeAdr);
    // A signed byte of 240 (0xF0) becomes -16.
    if (it.EeDataSigned && b > 127) b -= 256;
    SetValue(i, b);
}

void clsConsole::WriteToEe(int i)
{
    const Item& it = item(i);
    if (at(i) == nullptr || it.EeAdr < 0 || myEeprom == nullptr) return;
    // Only the low eight bits are stored, so -16 is written back as 0xF0.
    myEeprom->WriteByte(it.EeAdr, it.Value & 0xFF);
}

void clsConsole::SendE8(int i)
{
    if (at(i) == nullptr) return;
    // A copy, so the fields used below keep the values they had before the send or the event call.
    const Item it = item(i);
    if (it.Event_SendE8 < 0) {
        if (it.E8Command >= 0 && myZqf3Seq != nullptr) {
            myZqf3Seq->easySendE8NoAnswer(ByteToHex2(it.E8Command) + ByteToAsciiHex(it.Value & 0xFF));
            // Passes on the item's own pause, 200 ms unless it was set otherwise.
            if (myEventClass != nullptr) myEventClass->SetWaitE8Required(it.WaitAfterE8);
        }
    } else if (myEventClass != nullptr) {
        int16_t index = static_cast<int16_t>(i);
        myEventClass->ConsEv_SendE8(*this, index, it.Event_SendE8, it.Value);
    }
    // Runs in both branches, and even when no command went out.
    WriteToEe(i);
}

void clsConsole::EnterExec(int i)
{
    const Item& it = item(i);
    if (at(i) == nullptr || it.Event_Enter < 0 || myEventClass == nullptr) return;
    int16_t index = static_cast<int16_t>(i);
    myEventClass->ConsEv_Enter(*this, index, it.Event_Enter, it.Value);
    // Redrawn afterwards so the line shows whatever the event left behind.
    Disp(i);
}

}  // namespace kt4411r
