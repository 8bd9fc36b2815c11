/*
 * Stands in for the main frame and wraps the edit fixture with the dispatcher. FakeFrame's command
 * methods append a text to calls, and its queries return fixed strings or public fields that tests
 * set. DispatchTest adds settings, a recent list of four entries and an 80-byte zero identity
 * block; context holds pointers to all of them. Send resets the member cell and capsule, runs a
 * fresh indActiveCell over a table, and then advances the manual timer host by 20. The constructor
 * registers AnswerBank on the bus, which answers each bank question with askBank unless askBank is
 * negative.
 */
#pragma once
#include "EditFixture.h"
#include "core/cmcRecent.h"
#include "model/indActiveCell.h"
#include "model/indCellContext.h"
#include "model/indCellRequest.h"
#include "model/indCellTable.h"
#include "model/indFrameCommands.h"

#include <string>
#include <vector>

// Records what the cells asked of the frame.
class FakeFrame : public indFrameCommands {
public:
    // Each command records its name. Arguments are added as a path or in decimal, so tests compare
    // whole strings.
    void FileNew() override { calls.push_back("FileNew"); }
    void FileOpen() override { calls.push_back("FileOpen"); }
    bool IsUntitled() override { return untitled; }
    void FileSaveAs() override { calls.push_back("FileSaveAs"); }
    void SaveFile(const std::string& path) override { calls.push_back("SaveFile " + path); }
    // Saving to the current file uses this fixed path, so the expected text is "SaveFile
    // /data/radio.zqf".
    std::string FilePath() override { return "/data/radio.zqf"; }
    void LoadFile(const std::string& path) override { calls.push_back("LoadFile " + path); }
    void StartPrint(int which) override { calls.push_back("StartPrint " + std::to_string(which)); }
    bool CanPrintCurrent() override { return printable; }
    void CloseMainForm() override { calls.push_back("Close"); }
    // This folder matches the directory of recent files under /data/, which decides how a
    // recent-file caption is shown.
    std::string CurrentFolder() override { return "/data/"; }
    void RefreshView() override { calls.push_back("RefreshView"); }
    void ToggleToolBar() override { calls.push_back("ToggleToolBar"); }
    bool ToolBarVisible() override { return toolBar; }
    void ComNumberDialog() override { calls.push_back("ComNumberDialog"); }
    void CloneRead() override { calls.push_back("CloneRead"); }
    void CloneWrite() override { calls.push_back("CloneWrite"); }
    void CloneInfo() override { calls.push_back("CloneInfo"); }
    void ChangeModel(int type) override { calls.push_back("ChangeModel " + std::to_string(type)); }
    void OpenSheet(const std::string& link) override { calls.push_back("OpenSheet " + link); }
    // Every menu gets the same count. The default of -1 differs from every count the tests check.
    int MenuSubItemCount(int) override { return editItems; }
    // The address of editItems serves as the menu handle, and tests expect that address as the
    // object of a posted event.
    void* MainMenu() override { return &editItems; }
    std::string ProgramFolder() override { return "/opt/kt/"; }
    int HelpContextOf(const cmcCellCapsule&) override { return 42; }
    void ShowHelp(const std::string& file, int command, int context) override
    {
        calls.push_back("Help " + file + " " + std::to_string(command) + " " + std::to_string(context));
    }
    // Checks are counted, not recorded in calls, so command tests that compare calls are not
    // affected by them.
    void ScheduleCheck() override { ++checks; }
    void CheckModified() override { ++modifiedChecks; }
    std::vector<std::string> calls;
    bool untitled = false;
    bool printable = true;
    bool toolBar = false;
    int editItems = -1;
    int checks = 0;
    int modifiedChecks = 0;
};

// The dispatcher over the edit fixture's image, bus and clipboard, with a
// frame, settings, recent files and an identity block. The bank sheet in
// front is askBank (none when -1).
class DispatchTest : public EditTest {
protected:
    DispatchTest()
    {
        bus.Listen(&DispatchTest::AnswerBank, this);
        texts.entries["GI_Sys_MyHelpFile"] = {"kt.hlp"};
    }

    // Runs a request on the cell (category, cellId, index) and keeps the capsule.
    uint8_t Send(const indCellTable& table, int category, int cellId, int index, int command = 0,
                 int editEvent = 0, bool notify = false)
    {
        // The cell and capsule are rebuilt on every call. capsule.cell points at the member cell,
        // so afterwards tests read flags from cell and text from capsule.output.
        cell = cmcCellObj();
        cell.category = category;
        cell.cellId = cellId;
        cell.index = index;
        capsule = cmcCellCapsule();
        capsule.cell = &cell;
        capsule.command = command;
        capsule.editEvent = editEvent;
        // A new dispatcher is built each time, over the shared context and the given table.
        indActiveCell dispatcher(context, table);
        const uint8_t result = dispatcher.Handle(capsule, notify);
        // Moves the manual host on by 20, so work the request scheduled can run before the caller
        // checks.
        host.Advance(20);
        return result;
    }
    uint8_t Send(int category, int cellId, int index, int command = 0, int editEvent = 0)
    {
        // Uses the standard table and leaves notify false.
        return Send(indCellTable::Standard(), category, cellId, index, command, editEvent);
    }

    static void AnswerBank(void* user, const cmcEvMsg& m)
    {
        auto* self = static_cast<DispatchTest*>(user);
        // EditTest::Hear ignores bank questions, and this answers them. With askBank at -1 nothing
        // answers, so the request runs with no bank sheet in front.
        if (m.code == EV_AskBank && self->askBank >= 0) {
            self->bus.Answer(self->askBank, nullptr);
        }
    }

    FakeFrame frame;
    indCellSettings settings;
    cmcRecent recent{4};
    // The identity block is 80 bytes, which covers every offset the clone info tests write, the
    // highest being 79.
    std::vector<uint8_t> identity = std::vector<uint8_t>(80, 0);
    // context holds the addresses of the members declared above it, along with edit from the base
    // fixture.
    indCellContext context{edit, &frame, &settings, &recent, &identity};
    int askBank = -1;
};
