// Every value a user sets on the main form comes back from a save and an
// open, and from the radio, and changes no other value on any sheet.
//
// For each model type (and the maker mode) the test walks the sheets the
// tree offers, in two runs: the channel memory's (every bank and the bank
// operation sheet), and all the others (settings, signalling and, in the
// maker mode, the maker's sheets). On each sheet it edits every cell the sheet lets the user edit, as a
// user does: a list cell steps to its next choice, a typed cell takes a typed
// value in range, a bit field gets one bit flipped, a text gets a new text, a
// character a new segment. A cell the sheet shows disabled, greyed out or not
// selectable is left alone, and so is one that takes no key, list or typed
// value; nothing else is skipped. After the sheet every cell of every offered
// sheet is compared with what it showed before: only the edited cells and
// their declared followers may differ. Then the document is saved and opened
// again, and every sheet must show exactly what it showed before the save.
// The settings sheets also go to the simulated radio every few sheets and
// come back with Clone Read, once from a new document (a radio of the older
// level) and once from what a radio of the newer level gave back, where the
// cells that only such a radio keeps take input.
#include "RoundTripMainForm.h"
#include "app/FileResult.h"
#include "model/ReadOnlyCells.h"

#include <QTest>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace roundtrip;

class EditRoundTrip : public RoundTripMainForm, public ::testing::WithParamInterface<Mode> {
protected:
    // Where the edits go and come back from.
    enum class Route {
        File,        // saved and opened again after each sheet
        OlderRadio,  // that, and every few sheets written to a radio of the older level and read back
        NewerRadio,  // the same with a radio of the newer level, from what it gave back
    };
    // Sheets edited between two clone writes: a write and a read take
    // seconds.
    static constexpr int kSheetsPerClone = 4;

    // Edits the sheets of links inScope takes one after another, each
    // sheet's edits sent round the route, and compares every offered sheet
    // each time. The document is a new one, or on the route of a newer
    // radio what that radio gives back after a new document was written to
    // it.
    void RoundTrip(const std::function<bool(const std::string&)>& inScope, Route route = Route::File)
    {
        const Mode mode = GetParam();
        StartAs(mode.modelType, mode.maker);
        ASSERT_EQ(Main().ModelType(), mode.modelType);
        ASSERT_EQ(Main().MakerMode(), mode.maker);
        if (route != Route::File) {
            AttachRadio(route == Route::NewerRadio ? kNewerRadioLevel : 0);
            MakeChannel();
            if (HasFatalFailure()) {
                return;
            }
        }
        if (route == Route::NewerRadio) {
            // Saved first, so that the read does not ask about unsaved changes.
            ASSERT_EQ(Main().Document().SaveFile(dir.File("written.zqf")), FileResult::Done);
            WriteToRadio();
            ReadFromRadio();
            if (HasFatalFailure()) {
                return;
            }
            ASSERT_TRUE(readonly::NewerRadioLevel(Working())) << "the radio read back is of the older level";
        }

        // The document saved and opened again shows what it showed.
        std::vector<std::string> links = OfferedSheetLinks();
        const Snapshot fresh = SnapshotAll(links);
        std::string previous = dir.File("start.zqf");
        SaveAndOpen(previous);
        Snapshot before = SnapshotAll(links);
        ExpectSame(fresh, before, "save and open of the document as it came");

        std::set<std::string> done;
        int edited = 0;
        int unwritten = 0;  // sheets edited since the last clone write
        int written = 0;    // sheets whose edits went to the radio and came back
        std::string kept;   // why edits waited
        for (;;) {
            const std::string link = NextLink(done, inScope);
            if (link.empty()) {
                break;
            }
            done.insert(link);
            SCOPED_TRACE(link);

            edited += static_cast<int>(
                EditSaveAndOpen(link, before, previous, dir.File("sheet" + std::to_string(done.size()) + ".zqf"))
                    .size());
            if (HasFatalFailure()) {
                return;
            }

            // Every few sheets, and after the last, written to the radio
            // and read back: every sheet shows what it showed. Data in error
            // (an address range edited past the addresses in use) is not
            // written; it waits for data the radio takes.
            ++unwritten;
            if (route != Route::File && (unwritten >= kSheetsPerClone || NextLink(done, inScope).empty())) {
                int errors = 0;
                Main().CountDataErrors(&errors, nullptr);
                if (errors != 0 && unwritten == kSheetsPerClone) {
                    kept += "\nafter " + link + ":" + CellsInError();
                }
                if (errors == 0) {
                    WriteToRadio();
                    ReadFromRadio();
                    if (HasFatalFailure()) {
                        return;
                    }
                    const Snapshot read = SnapshotAll(OfferedSheetLinks());
                    ExpectSame(before, read, "clone write and read");
                    before = read;
                    written += unwritten;
                    unwritten = 0;
                }
            }
        }
        EXPECT_GT(edited, 20);
        if (route != Route::File) {
            EXPECT_GT(written * 2, static_cast<int>(done.size()))
                << "most sheets' edits never went to the radio; data in error" << kept;
        }
    }

    // The first link of the tree inScope takes and done does not hold, or
    // none.
    std::string NextLink(const std::set<std::string>& done,
                         const std::function<bool(const std::string&)>& inScope) const
    {
        for (const std::string& l : OfferedSheetLinks()) {
            if (done.count(l) == 0 && inScope(l)) {
                return l;
            }
        }
        return {};
    }
};

TEST_P(EditRoundTrip, EveryEditableMemoryCellKeepsItsValueThroughSaveAndOpenAndChangesNoOtherCell)
{
    RoundTrip(MemorySheet);
}

TEST_P(EditRoundTrip, EveryEditableSettingsCellKeepsItsValueThroughSaveOpenAndTheRadioAndChangesNoOtherCell)
{
    RoundTrip([](const std::string& link) { return !MemorySheet(link); }, Route::OlderRadio);
}

// A radio of the newer level keeps settings an older one takes from others
// (the second data-signalling system, the emergency settings, option keys):
// a document read from one offers them for editing.
TEST_P(EditRoundTrip, EveryEditableSettingsCellFromANewerRadioKeepsItsValueThroughSaveAndOpenAndChangesNoOtherCell)
{
    RoundTrip([](const std::string& link) { return !MemorySheet(link); }, Route::NewerRadio);
}


TEST_P(EditRoundTrip, AValueFromEachMemorySheetComesBackFromTheRadio)
{
    StartAs(GetParam().modelType, GetParam().maker);
    CloneSamples(MemorySheet, 8);
}

TEST_P(EditRoundTrip, AValueFromEachSettingsSheetComesBackFromTheRadio)
{
    StartAs(GetParam().modelType, GetParam().maker);
    MakeChannel();
    if (HasFatalFailure()) {
        return;
    }
    CloneSamples([](const std::string& link) { return !MemorySheet(link); }, 10);
}

INSTANTIATE_TEST_SUITE_P(Shipped, EditRoundTrip, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<Mode>& info) { return ModeName(info.param); });

}  // namespace
