#pragma once
// The shipped main form taken round as a user takes it: every cell of the
// offered sheets looked at, a cell edited as a user edits it (the next list
// row, a typed value, a flipped bit, a new text or character), the document
// saved and opened again, written to the simulated radio with Clone Write
// and read back with Clone Read. What the round-trip tests share.
#include "CellLook.h"
#include "DeclaredFollowers.h"
#include "ShippedMainForm.h"
#include "testsupport/SimulatedRadio.h"

#include <QWidget>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace roundtrip {

// A model type the program is started in, in the maker mode or not.
struct Mode {
    int modelType;
    bool maker;
};

std::string ModeName(const Mode& m);

// The test's name in the listings, not the structure's bytes.
void PrintTo(const Mode& m, std::ostream* out);

// The byte of the radio's identity that gives its level, and the first
// level that keeps the newer settings.
constexpr size_t kIdentityLevel = 34;
constexpr int kNewerRadioLevel = 18;

// The modes every round trip runs in: the four model types and the maker
// mode.
inline constexpr Mode kModes[] = {{0, false}, {1, false}, {2, false}, {3, false}, {0, true}};

// The sheets of the channel memory: the banks and the bank operation sheet.
bool MemorySheet(const std::string& link);

// Texts to type into a cell that shows current: numbers next to the current
// one at its own precision first, then values common on these sheets.
std::vector<std::string> Candidates(const std::string& current);

class RoundTripMainForm : public ShippedMainForm {
protected:
    ~RoundTripMainForm() override;

    // ---- looking ----

    // What every cell of the sheets of links shows, each sheet built afresh
    // as the main form builds it.
    Snapshot SnapshotAll(const std::vector<std::string>& links);

    // Every cell of expected shows the same in actual.
    static void ExpectSame(const Snapshot& expected, const Snapshot& actual, const std::string& what,
                           const std::map<Place, Shown>* set = nullptr);

    // ---- editing ----

    // A top-level window a cell opened, other than the main form.
    static QWidget* OpenedWindow();
    static void CloseOpenedWindows();

    // The cell may be edited as the sheet shows it: selectable, neither
    // hidden nor disabled, not greyed out.
    static bool Editable(cuiSheet& sheet, int col, int row);

    // What EditCell says of a cell that takes no input at all.
    static inline const std::string kTakesNoInput = "takes no input";

    // Escape in the in-place editor, as a user leaves it without a value.
    static void CancelEditor(cuiSheet& sheet);

    static bool Changed(cuiSheet& sheet, int col, int row, const Shown& before);

    // The key's command sent to the cell, and the edit carried on in what it
    // opened: a typed value into the in-place editor, the next value in a
    // window. Nothing when the key neither opened anything nor changed the
    // cell; else how the edit went (nullopt) or why it could not be made.
    using Outcome = std::optional<std::string>;
    std::optional<Outcome> Press(cuiSheet& sheet, int col, int row, const Shown& before, int key);

    // Edits the cell as a user does, to a value other than the one it shows;
    // how it went, or the reason it could not be edited.
    std::optional<std::string> EditCell(cuiSheet& sheet, int col, int row);

    // The first of the candidate texts typed into the cell that it takes
    // without an error mark; or why none was taken.
    std::optional<std::string> TypeValue(cuiSheet& sheet, int col, int row, const Shown& before);

    // The first of texts typed into the cell that it takes without an
    // error mark; false when it takes none.
    bool TypeOneOf(cuiSheet& sheet, int col, int row, const Shown& before, const std::vector<std::string>& texts);

    // The next value chosen in the window the cell opened: a list's next
    // row, a bit flipped, a new text or character; or why it gave none.
    std::optional<std::string> EditInWindow(cuiSheet& sheet, int col, int row, const Shown& before,
                                            QWidget* window);

    // How a cell is edited: as EditCell edits it, or another way that says
    // as EditCell does how it went.
    using CellEdit = std::function<std::optional<std::string>(cuiSheet&, int col, int row)>;

    // How the cells of a sheet are edited: each with edit (EditCell when
    // empty), a row's cells left to right from the column firstColumn gives
    // (the first when empty), round to the one before it.
    struct SheetEdit {
        CellEdit edit;
        std::function<int(cuiSheet&, int row)> firstColumn;
    };

    // Edits every editable cell of the sheet of link in turn, as how says,
    // top to bottom; rows a channel made are not edited again. Calls done
    // with each cell's place, what it showed, and what it shows after.
    void EditSheet(const std::string& link,
                   const std::function<void(const Place&, const Shown&, const Shown&)>& done,
                   const SheetEdit& how = {});

    // The edits of the sheet of link made again one at a time from the
    // document in file, each followed by a look at the cells that changed
    // unexplained in the batch: names the edit that changed each.
    void NameCulprits(const std::string& link, const std::string& file, const Snapshot& start,
                      const std::set<Place>& suspects, const SheetEdit& how = {});

    // One sheet taken round: every editable cell of the sheet of link
    // edited as how says; every cell of every offered sheet that changed
    // other than the edited ones and their declared followers named with
    // the edit that changed it; the document saved as file and opened
    // again, where every offered sheet must show what it showed before the
    // save. before holds what the sheets showed when the sheet's edits
    // started from the document in previous; then what they show after the
    // open, and previous names file. Returns the cells edited, with what
    // each showed after its edit.
    std::map<Place, Shown> EditSaveAndOpen(const std::string& link, Snapshot& before, std::string& previous,
                                           const std::string& file, const SheetEdit& how = {});

    // ---- the radio ----

    // The simulated radio on the line at the port the settings name, of
    // the identity level given, holding what the working image holds.
    void AttachRadio(int level);

    // A channel made as a user makes one, a frequency typed into a bank's
    // new-channel row: a clone write refuses an image without a channel.
    void MakeChannel();

    // Clone Write as the user starts it, every question answered yes; it
    // must say it succeeded.
    void WriteToRadio();

    // The cells of the offered sheets that show an error mark, a line each.
    std::string CellsInError();

    // Clone Read as the user starts it; it must read without a word, and
    // leave the model type as it was.
    void ReadFromRadio();

    // The document saved (so that the read asks nothing about unsaved
    // changes; the save packs what the write packs), written to the radio
    // with Clone Write and read back with Clone Read: every offered sheet
    // shows what it showed before the write.
    void ExpectSameThroughTheRadio();

    // A value from each sheet inScope takes goes to the radio with Clone
    // Write and comes back with Clone Read: after the read every sheet shows
    // what it showed before the write.
    void CloneSamples(const std::function<bool(const std::string&)>& inScope, size_t atLeast);

    // ---- files ----

    // Saved under path, a new document made, and the file opened again.
    void SaveAndOpen(const std::string& path);

    testsupport::SimulatedRadio radio;
};

}  // namespace roundtrip
