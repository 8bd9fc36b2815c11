/*
 * Carries out the record sheets' edit commands on the current record or the selected run, and
 * opens or takes back the channel that typing into a bank's new-channel row needs.
 * ChannelEditCommand dispatches on the capsule's edit event to a helper. The helper clips the
 * selection to lo..hi, asks before copy-over, clear or delete where it must, changes the image
 * through a clipboard or the bank channel functions, and tells the open sheet what to redraw over
 * the event bus. Each helper leaves the selection and any go-to row in the capsule and returns an
 * outcome, which ReportChannelEdit turns into the status line later.
 */
#include "model/ChannelEditCommands.h"

#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcEvMan.h"
#include "model/AppMessages.h"
#include "model/ChannelSlots.h"
#include "model/ConvEnv.h"
#include "model/ImageLayout.h"
#include "model/ImageWords.h"
#include "model/datClipCh.h"

#include <algorithm>

namespace {

constexpr intptr_t kWindowTextColour = 0x80000008;
constexpr intptr_t kButtonFaceColour = 0x8000000F;

// An inclusive range of record indexes: 3..5 counts 3, and last < first marks an empty run, as
// Clip returns when nothing overlaps.
struct Run {
    int first;
    int last;
    int Count() const { return last - first + 1; }
    bool Empty() const { return last < first; }
};

// With a multi-selection active the range is ordered whichever way it was dragged (9..4 gives
// 4..9); otherwise the run is the record's own index alone.
Run RunOf(const cmcCellCapsule& c, const datCh& record)
{
    if ((c.multiSelection & cmcCellCapsule::kSelectionActive) != 0) {
        return {std::min(c.rangeFirst, c.rangeLast), std::max(c.rangeFirst, c.rangeLast)};
    }
    return {record.index, record.index};
}

// Intersects the run with lo..hi; run 2..4 clipped to 6..9 gives 6..4, which is empty.
Run Clip(Run run, int lo, int hi)
{
    return {std::max(run.first, lo), std::min(run.last, hi)};
}

bool Within(int index, int lo, int hi)
{
    return index >= lo && index <= hi;
}

void ShowSelected(cmcCellCapsule& c, Run run)
{
    c.multiSelection |= cmcCellCapsule::kSelectRange;
    c.rangeFirst = run.first;
    c.rangeLast = run.last;
}

// Fills the capsule's go-to request; without a current cell the category and id keep whatever they
// held, and only the flag and row are set.
void MoveCursorTo(cmcCellCapsule& c, int row)
{
    c.redirect.flag = 1;
    if (c.cell != nullptr) {
        c.redirect.category = c.cell->category;
        c.redirect.cellId = c.cell->cellId;
    }
    c.redirect.index = row;
}

cmcEvMan* Bus(ChannelEditEnv& env)
{
    return env.conv.events;
}

std::string Text(ChannelEditEnv& env, const char* key)
{
    return AppMessages::EntryText(env.conv, key);
}

ChannelEditOutcome Done(const char* said, bool afterCursorMove = false)
{
    return {true, said, afterCursorMove};
}

// Post and Send both do nothing when the environment has no event bus.
void Post(ChannelEditEnv& env, uint8_t code, intptr_t value)
{
    if (Bus(env) != nullptr) {
        Bus(env)->Post(code, nullptr, value);
    }
}

void Send(ChannelEditEnv& env, uint8_t code, intptr_t value)
{
    if (Bus(env) != nullptr) {
        Bus(env)->Send(code, nullptr, value);
    }
}

// Removes channel index of bank; the open bank sheet drops its last row,
// rewrites its header and redraws the rows from index on.
void RemoveChannelRow(ChannelEditEnv& env, int bank, int index)
{
    // The three bank-sheet events go out only when the channel was actually removed.
    cmcEeprom* image = env.conv.image;
    if (image == nullptr || !RemoveBankChannel(*image, env.templateImage, env.conv.modelType, bank, index)) {
        return;
    }
    Send(env, EV_RemoveBankRow, 0);
    Send(env, EV_RefreshBankHeader, 0);
    Send(env, EV_RedrawIndexFrom, index);
}

ChannelEditOutcome Copy(ChannelEditEnv& env, cmcCellCapsule& c, datCh& record, int lo, int hi)
{
    // The current record itself must lie in lo..hi. The selection is then clipped: with record 15,
    // selection 10..20 and lo..hi 12..30, records 12..20 (9 of them) are copied and shown
    // selected.
    if (!Within(record.index, lo, hi)) {
        return {};
    }
    const Run run = Clip(RunOf(c, record), lo, hi);
    if (run.Empty()) {
        return {};
    }
    env.clipboard.Copy(record.image, record.kind, run.first, run.Count());
    ShowSelected(c, run);
    return Done("GI_AppMess_S_Copy");
}

ChannelEditOutcome Paste(ChannelEditEnv& env, cmcCellCapsule& c, datCh& record, int lo, int hi)
{
    if (!Within(record.index, lo, hi) || !env.clipboard.CanPaste(record.kind)) {
        return {};
    }
    // Pastes from the current record as many clipboard records as fit up to hi: 5 on the
    // clipboard, record 28, hi 30 gives n = min(5, 3) = 3, filling 28..30. Since the record is
    // within lo..hi, n <= 0 only when the clipboard is empty.
    const int n = std::min(env.clipboard.Count(), hi - record.index + 1);
    const Run run{record.index, record.index + n - 1};
    if (n <= 0) {
        return {};
    }
    // The overwrite question is asked only when at least one target slot is in use.
    if (!AllUnused(record, run.first, run.last) && ConfirmBox(env.conv, "GI_AppMess_Conv_Overwrite") != 1) {
        return {};
    }
    env.clipboard.PasteKeepAll(record.image, record.kind, run.first, n);
    // A single row is redrawn alone; several rows redraw the whole sheet.
    if (n == 1) {
        Post(env, EV_RedrawIndex, run.first);
    } else {
        Post(env, EV_RedrawAll, 0);
    }
    record.Reread();
    ShowSelected(c, run);
    return Done("GI_AppMess_S_Paste");
}

// A reference inside the run follows it; the neighbour's reference jumps over it.
void ShiftReferences(cmcEeprom& image, Run run, int step)
{
    ForEachScanList(image, [run, step](datCh& list) {
        for (uint8_t* ref : {&list.txCh, &list.cancelCh, &list.prio1Ch, &list.prio2Ch}) {
            const int r = *ref;
            // Moving run 4..6 down (step +1): references 4, 5, 6 become 5, 6, 7, and one to 7, the
            // neighbour that swaps into slot 4, becomes 7 - 3 = 4. Moving up, a reference to 3
            // becomes 3 + 3 = 6.
            if (Within(r, run.first, run.last)) {
                *ref = static_cast<uint8_t>(r + step);
            } else if (step > 0 && r == run.last + 1) {
                *ref = static_cast<uint8_t>(r - run.Count());
            } else if (step < 0 && r == run.first - 1) {
                *ref = static_cast<uint8_t>(r + run.Count());
            }
        }
    });
}

// A move says nothing: the rows shown selected where they went say it.
ChannelEditOutcome Move(cmcCellCapsule& c, datCh& record, int lo, int hi, int step)
{
    // The run is not clipped here; MoveRecordRun refuses a run that reaches outside lo..hi.
    const Run run = RunOf(c, record);
    if (!MoveRecordRun(record, run.first, run.last, step, lo, hi)) {
        return {};
    }
    const Run moved{run.first + step, run.last + step};
    ShowSelected(c, moved);
    // The cursor follows the leading edge of the moved run: its last row going down, its first
    // going up.
    MoveCursorTo(c, step > 0 ? moved.last : moved.first);
    return Done(nullptr);
}

ChannelEditOutcome Clear(ChannelEditEnv& env, cmcCellCapsule& c, datCh& record, int lo, int hi)
{
    // Rows outside lo..hi belong to another bank (or to none): they are
    // never cleared from here.
    const Run run = Clip(RunOf(c, record), lo, hi);
    if (!ListKindEditable(record.kind) || run.Empty()) {
        return {};
    }
    if (ConfirmBox(env.conv, "GI_AppMess_Conv_Clear") != 1) {
        return {};
    }
    // Each cleared slot takes the template image's record for the same slot, not a blank one.
    datClipCh fresh;
    fresh.Copy(&env.templateImage, record.kind, run.first, run.Count());
    fresh.PasteKeepAll(record.image, record.kind, run.first, run.Count());
    for (int i = run.first; i <= run.last; ++i) {
        Post(env, EV_RedrawIndex, i);
    }
    return Done("GI_AppMess_S_Clear");
}

// Reports whether any record of the run has either priority attribute. eMark is only ever ORed, so
// the caller must start it false.
bool HoldsPriorityChannel(const datCh& record, Run run, bool& eMark)
{
    bool priority = false;
    datCh probe(record.image);
    for (int i = run.first; i <= run.last; ++i) {
        probe.Read(record.kind, i);
        priority = priority || (probe.attributes & (datCh::kAttrPrioA | datCh::kAttrPrioB)) != 0;
        eMark = eMark || (probe.attributes & datCh::kAttrEMark) != 0;
    }
    return priority;
}

ChannelEditOutcome Delete(ChannelEditEnv& env, cmcCellCapsule& c, datCh& record, int lo, int hi, int bank)
{
    // Channel deletes go to the bank's channel list, so only channel rows of
    // the bank itself are deleted; a row past the bank (an empty bank's only
    // row) has no channel to delete.
    const Run run = Clip(RunOf(c, record), lo, hi);
    if (!ListKindEditable(record.kind) || !IsChannelKind(record.kind) || run.Empty()) {
        return {};
    }
    if (!AllUnused(record, run.first, run.last) && ConfirmBox(env.conv, "GI_AppMess_Conv_Delete") != 1) {
        return {};
    }
    bool eMark = false;
    // A run holding a priority channel is not deleted, except under model type 3.
    const bool refused = HoldsPriorityChannel(record, run, eMark) && env.conv.modelType != 3;
    if (refused) {
        AppMessages::ErrorBox(env.conv, "GI_AppMess_ChErr_DelPrio");
    } else {
        // When any record of the run had the E mark, the run's last record gets the E-mark-off
        // attribute stored before the deletes.
        if (eMark) {
            datCh last(record.image);
            last.Read(record.kind, run.last);
            last.attributes |= datCh::kAttrEMarkOff;
            last.Store();
        }
        // Every channel of the run in turn moves up to run.first.
        env.deleting = true;
        // Each removal shifts the later channels up, so removing at run.first Count times removes
        // the whole run: run 5..7 is three removals at 5.
        for (int i = run.first; i <= run.last; ++i) {
            RemoveChannelRow(env, bank, run.first);
        }
        env.deleting = false;
    }
    // Refused or not, the sheet goes to the run's first row.
    c.multiSelection &= ~cmcCellCapsule::kSelectRange;
    MoveCursorTo(c, run.first);
    Post(env, EV_RedrawAll, 0);
    if (refused) {
        return {};
    }
    // The status message is flagged to follow the cursor move, so ReportChannelEdit posts it.
    return Done("GI_AppMess_S_Delete", true);
}

// Done when at least one channel went in; the overflow message says why the
// rest did not.
ChannelEditOutcome Insert(ChannelEditEnv& env, cmcCellCapsule& c, datCh& record, int bank)
{
    // Opens Count channels at run.first, each pushing the earlier ones down. It stops at the first
    // refusal, so a partial insert can still be done.
    const Run run = RunOf(c, record);
    if (!ListKindEditable(record.kind) || !IsChannelKind(record.kind)) {
        return {};
    }
    // Category 0 stands in when the capsule has no current cell.
    const int category = c.cell != nullptr ? c.cell->category : 0;
    int opened = 0;
    for (int i = run.first; i <= run.last; ++i) {
        if (!OpenChannelRow(env, category, bank, run.first)) {
            break;
        }
        ++opened;
    }
    ShowSelected(c, run);
    if (opened == 0) {
        return {};
    }
    return Done("GI_AppMess_S_Insert");
}

}  // namespace

bool MoveRecordRun(datCh& record, int first, int last, int step, int lo, int hi)
{
    const Run run{first, last};
    // Refuses an empty run, any step but -1 or +1, and a run reaching past lo..hi.
    if (run.Empty() || (step != -1 && step != 1) || run.first < lo || run.last > hi) {
        return false;
    }
    // A run already at the edge it moves toward cannot move: in 0..9, run 0..2 cannot go up and
    // run 7..9 cannot go down.
    if ((step < 0 && run.first <= lo) || (step > 0 && run.last >= hi)) {
        return false;
    }
    cmcEeprom* image = record.image;
    if (image == nullptr) {
        return false;
    }
    if (IsChannelKind(record.kind)) {
        // References are shifted before the records move, and only for channel kinds.
        ShiftReferences(*image, run, step);
    }
    // The swap: the neighbour is saved, the run is pasted one step over, and the neighbour fills
    // the end the run left. For run 4..6 going down, 4..6 lands in 5..7 and the old 7 lands in 4.
    const int neighbour = step > 0 ? run.last + 1 : run.first - 1;
    datClipCh neighbourClip;
    datClipCh runClip;
    neighbourClip.Copy(image, record.kind, neighbour, 1);
    runClip.Copy(image, record.kind, run.first, run.Count());
    runClip.Paste(image, record.kind, run.first + step, run.Count());
    neighbourClip.Paste(image, record.kind, step > 0 ? run.first : run.last, 1);
    return true;
}

bool Repack(ChannelEditEnv& env, const cmcEeprom& before)
{
    // An empty repack function counts as a layout that fits.
    return !env.repack || env.repack(before);
}

bool OpenChannelRow(ChannelEditEnv& env, int category, int bank, int index)
{
    cmcEeprom* image = env.conv.image;
    if (image == nullptr) {
        return false;
    }
    // The whole image is snapshotted before the insert so the repack can compare against it and
    // restore it when the layout does not fit.
    const cmcEeprom before = *image;
    switch (InsertBankChannel(*image, env.templateImage, env.conv.modelType, category, bank, index)) {
    case BankInsert::NoRoom:
        AppMessages::ErrorBox(env.conv, "GI_AppMess_ChErr_Overflow");
        return false;
    case BankInsert::Refused:
        // Nothing was opened: the row must not take the typed value.
        return false;
    case BankInsert::Inserted:
        break;
    }
    // When the repack fails, no bank-sheet events are sent and the caller sees no channel opened.
    if (!Repack(env, before)) {
        return false;
    }
    // The open bank sheet shows one row more and rewrites its header.
    Send(env, EV_AddBankRow, 0);
    Send(env, EV_RefreshBankHeader, 0);
    return true;
}

void CloseChannelRow(ChannelEditEnv& env, int bank, int index)
{
    cmcEeprom* image = env.conv.image;
    if (image == nullptr) {
        return;
    }
    // Snapshotted as in OpenChannelRow; the repack result is not acted on, since the channel is
    // taken back either way.
    const cmcEeprom before = *image;
    RemoveChannelRow(env, bank, index);
    (void)Repack(env, before);
    // As after a delete: the sheet is drawn anew, with the bank's new-channel
    // row where it was.
    Post(env, EV_RedrawAll, 0);
}

ChannelEditOutcome ChannelEditCommand(ChannelEditEnv& env, cmcCellCapsule& capsule, datCh& record, int lo, int hi,
                                      int bank)
{
    ChannelEditOutcome outcome;
    switch (capsule.editEvent) {
    case EditCmd::kCopy:
        outcome = Copy(env, capsule, record, lo, hi);
        break;
    case EditCmd::kPaste:
        outcome = Paste(env, capsule, record, lo, hi);
        break;
    case EditCmd::kUp:
        outcome = Move(capsule, record, lo, hi, -1);
        break;
    case EditCmd::kDown:
        outcome = Move(capsule, record, lo, hi, +1);
        break;
    case EditCmd::kClear:
        outcome = Clear(env, capsule, record, lo, hi);
        break;
    case EditCmd::kDelete:
        outcome = Delete(env, capsule, record, lo, hi, bank);
        break;
    case EditCmd::kInsert:
        outcome = Insert(env, capsule, record, bank);
        break;
    // An unknown edit event returns the empty outcome without re-reading the record.
    default:
        return outcome;
    }
    // The record is re-read after every handled command, refused ones included, so it matches the
    // image.
    record.Reread();
    return outcome;
}

void ReportChannelEdit(ChannelEditEnv& env, const ChannelEditOutcome& outcome)
{
    cmcEvMan* bus = Bus(env);
    if (bus == nullptr) {
        return;
    }
    // The text is empty when the command was not done or carries no key, as after a move, so the
    // status line is cleared.
    const std::string text = outcome.done && outcome.said != nullptr ? Text(env, outcome.said) : std::string();
    // A message that must follow a cursor move is posted; any other is sent at once.
    if (outcome.done && outcome.saidAfterCursorMove) {
        bus->PostText(EV_StatusText, cmcEvObject(kWindowTextColour), kButtonFaceColour, text);
    } else {
        bus->SendText(EV_StatusText, cmcEvObject(kWindowTextColour), kButtonFaceColour, text);
    }
}
