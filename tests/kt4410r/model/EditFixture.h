#pragma once
#include "ConvFixture.h"
#include "core/cmcEvMan.h"
#include "model/ChannelEditCommands.h"
#include "model/ChannelSlots.h"
#include "model/datCh.h"
#include "model/ImageWords.h"
#include "model/datClipCh.h"
#include "testsupport/ManualTimerHost.h"
#include "testsupport/ScriptedMessageBox.h"

#include <string>
#include <vector>

// A working image of labelled channels (channel i holds label i + 1 unless
// said otherwise; 0 is an unused slot), a template of unused channels, the
// bus, a scripted message box and a log of every event but the bank question
// in delivery order ("code:object:value", "q" after posted ones, the text for
// status texts).
class EditTest : public ConvTest {
protected:
    static constexpr uint32_t kBase = 400000000;
    static constexpr uint32_t kStep = 12500;

    EditTest()
    {
        templateImage.Resize(kWorkingImageSize);
        env.events = &bus;
        bus.Listen(&EditTest::Hear, this);
        for (const char* key : {"GI_AppMess_S_Copy", "GI_AppMess_S_Paste", "GI_AppMess_S_Clear", "GI_AppMess_S_Delete",
                                "GI_AppMess_S_Insert", "GI_AppMess_Conv_Overwrite", "GI_AppMess_Conv_Clear",
                                "GI_AppMess_Conv_Delete", "GI_AppMess_ChErr_DelPrio", "GI_AppMess_ChErr_Overflow"}) {
            texts.entries[key] = {std::string(key).substr(11)};
        }
        texts.entries["GI_Sys_AppTitle"] = {"Title"};
        // Room in the radio's memory for many more channels.
        image.SetWord(addr::kPackedChannelEnd, 1000);
        image.SetWord(addr::kPackedEnd, 20000);
    }

    // Banks of the given sizes over labelled channels 0 .. total - 1.
    void Banks(std::vector<int> sizes)
    {
        int total = 0;
        for (int b = 0; b < kBankCount; ++b) {
            const int size = b < static_cast<int>(sizes.size()) ? sizes[static_cast<size_t>(b)] : 0;
            SetBankSize(image, b, size);
            total += size;
        }
        for (int i = 0; i < total; ++i) {
            SetLabel(i, i + 1);
        }
    }
    void SetLabel(int i, int label)
    {
        datCh ch(&image);
        ch.Read(Kind(), i);
        ch.used = label != 0;
        ch.rxFreq = label != 0 ? kBase + kStep * static_cast<uint32_t>(label) : 0;
        ch.txFreq = ch.rxFreq;
        ch.Write(Kind(), i);
    }
    int Label(int i)
    {
        datCh ch(&image);
        ch.Read(Kind(), i);
        return ch.rxFreq == 0 ? 0 : static_cast<int>((ch.rxFreq - kBase) / kStep);
    }
    std::vector<int> Labels(int first, int last)
    {
        std::vector<int> out;
        for (int i = first; i <= last; ++i) {
            out.push_back(Label(i));
        }
        return out;
    }
    int Kind() const { return ChannelKindOf(env.modelType); }

    // Runs edit command code on row index, or on the run first..last; what
    // it did is in outcome.
    void Run(int code, int index, int lo, int hi, int bank = 0, int runFirst = -1, int runLast = -1)
    {
        cell.category = CT_Mch;
        cell.cellId = CL_Mch_FreqR;
        cell.index = index;
        capsule = cmcCellCapsule();
        capsule.cell = &cell;
        capsule.editEvent = code;
        if (runFirst >= 0) {
            capsule.multiSelection = cmcCellCapsule::kSelectionActive;
            capsule.rangeFirst = runFirst;
            capsule.rangeLast = runLast;
        }
        datCh record(&image);
        record.Read(Kind(), index);
        outcome = ChannelEditCommand(edit, capsule, record, lo, hi, bank);
        host.Advance(20);
    }

    datCh ScanList(int j)
    {
        datCh list(&image);
        list.Read(LK_Scan, j);
        return list;
    }
    void SetScanList(int j, const std::function<void(datCh&)>& change)
    {
        datCh list = ScanList(j);
        change(list);
        list.Write(LK_Scan, j);
    }

    std::vector<std::string> Prompts() const
    {
        std::vector<std::string> out;
        for (const auto& shown : boxes.History()) {
            out.push_back(shown.text);
        }
        return out;
    }
    // The status message the last command's outcome asks for, as the key
    // without "GI_AppMess_"; "-" when it did nothing, "" when it was done
    // and says nothing.
    std::string Said() const
    {
        if (!outcome.done) {
            return "-";
        }
        return outcome.said != nullptr ? std::string(outcome.said).substr(11) : std::string();
    }
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    static void Hear(void* user, const cmcEvMsg& m)
    {
        auto* self = static_cast<EditTest*>(user);
        if (m.code == EV_AskBank) {
            return;  // every dispatcher request asks for the bank in front
        }
        std::string entry = std::to_string(m.code) + ":" + std::to_string(m.ObjectValue()) + ":" +
                            std::to_string(m.value);
        if (m.code == EV_StatusText) {
            entry = std::to_string(m.code) + ":" + std::string(m.Text());
        }
        if (m.mode == EVM_Queued) {
            entry += "q";
        }
        self->events.push_back(entry);
        // The bank sheet drops a row while the delete runs.
        if (m.code == EV_RemoveBankRow) {
            self->deletingSeen = self->deletingSeen || self->edit.deleting;
        }
    }

    testsupport::VirtualClock clock;
    testsupport::ManualTimerHost host{clock};
    cmcEvMan bus;
    testsupport::ScriptedMessageBox boxes;
    cmcEeprom templateImage;
    datClipCh clipboard;
    int repacks = 0;
    // False: the layout does not fit, and the repack puts the image back as
    // the frame does.
    bool layoutFits = true;
    ChannelEditEnv edit{env, templateImage, clipboard, [this](const cmcEeprom& before) {
                            ++repacks;
                            if (!layoutFits) {
                                image = before;
                            }
                            return layoutFits;
                        }};
    cmcCellObj cell;
    ChannelEditOutcome outcome;
    cmcCellCapsule capsule;
    std::vector<std::string> events;
    bool deletingSeen = false;
};
