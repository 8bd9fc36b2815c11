/*
 * Shared parts for the sheet tests: a fake cell handler that records notified requests, a
 * TestSheet without widgets that records what cuiSheetCore asks of its view, helpers that read and
 * place the cursor by caption, and a fixture that turns layouts into overlay text. The fixture
 * wires a virtual clock, a manual timer host, an event bus, texts, cell markup and the fake
 * handler into one cuiSheetEnv shared by every sheet it makes. Tests set the texts first and then
 * build a sheet.
 */
#pragma once
#include "core/cmcCellMarkup.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "model/ModelCellNames.h"
#include "platform/Clock.h"
#include "testsupport/ManualTimerHost.h"
#include "testsupport/VirtualClock.h"
#include "ui/cuiSheetCore.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// What the cell handler saw of one request that asked for notification.
struct SeenRequest {
    int command = 0;
    int editEvent = 0;
    int mode = 0;
    std::string input;
    cmcCellIdentity cell{};
    std::string caption;
    std::optional<cmcCellIdentity> parentCell;
    int multiSelection = 0;
    int rangeFirst = 0;
    int rangeLast = 0;
    bool current = false;
};

// A cell handler standing in for the dispatcher: renders every cell as its
// caption (or "id/index" without one), records every notified request and
// answers through an optional script.
class FakeCellHandler {
public:
    // Without notify this is a render: output becomes the rendered text, marks add flag bits by
    // cell id, and a caption listed in disabled sets the disabled state; nothing is recorded. With
    // notify it copies the request into seen and returns the script's answer, or 0 when there is
    // no script.
    int Handle(cmcCellCapsule& c, bool notify)
    {
        if (!notify) {
            c.output = Render(*c.cell);
            // marks is keyed by cell id and its bits are OR'ed in, so an entry of 0 adds nothing.
            if (marks.count(c.cell->GetIdentity().cellId)) {
                c.flags |= static_cast<uint8_t>(marks.at(c.cell->cellId));
            }
            if (disabled.count(c.cell->Caption()) != 0) {
                c.cell->stateFlags |= cmcCellObj::kDisabled;
            }
            return 0;
        }
        SeenRequest s;
        s.command = c.command;
        s.editEvent = c.editEvent;
        s.mode = c.mode;
        s.input = c.input;
        // A capsule without a cell records an empty identity and caption instead of dereferencing
        // null.
        s.cell = c.cell ? c.cell->GetIdentity() : cmcCellIdentity{};
        s.caption = c.cell ? c.cell->Caption() : std::string();
        if (c.parent && c.parent->cell) {
            s.parentCell = c.parent->cell->GetIdentity();
        }
        s.multiSelection = c.multiSelection;
        s.rangeFirst = c.rangeFirst;
        s.rangeLast = c.rangeLast;
        // current is set when the capsule's flags mark it as the cursor cell.
        s.current = (c.flags & cmcCellCapsule::kCurrentCell) != 0;
        seen.push_back(s);
        return script ? script(c) : 0;
    }
    static std::string Render(const cmcCellObj& cell)
    {
        if (!cell.Caption().empty()) {
            return cell.Caption();
        }
        // A cell without a caption renders as id/index; for example cell 109 at index 3 gives
        // "109/3".
        return std::to_string(cell.cellId) + "/" + std::to_string(cell.index);
    }
    cuiCellHandler AsHandler()
    {
        // The lambda captures this, so the handler must outlive every env holding it; in the
        // fixture it is declared before env.
        return [this](cmcCellCapsule& c, bool notify) { return Handle(c, notify); };
    }

    std::vector<SeenRequest> seen;
    std::function<int(cmcCellCapsule&)> script;
    std::map<int, int> marks;  // cell id -> answer flag bits on render
    std::set<std::string> disabled;  // captions of the cells rendered disabled
};

// A sheet without widgets: records what it asks of its view. Every character
// is 7 pixels wide and every line 14 pixels high.
class TestSheet : public cuiSheetCore {
public:
    using cuiSheetCore::cuiSheetCore;
    using cuiSheetCore::SetGridHandle;
    using cuiSheetCore::SetImageList;

    platform::Size MeasureLine(const cmcCellObj&, std::string_view line) const override
    {
        // Fixed metrics make pixel positions exact: a five-character line measures 35 by 14.
        return {7 * static_cast<int>(line.size()), 14};
    }
    void InvalidateCell(int column, int row) override { invalidated.insert({column, row}); }
    void InvalidateAll() override { ++fullRepaints; }
    bool GridHasFocus() const override { return focus; }
    bool ShowsScrollBars() const override { return scrollBars; }
    bool ShiftDown() const override { return shift; }
    void FlushPaints() override { ++flushes; }
    void HideParent() override { ++hides; }
    void SetGridEnabled(bool on) override { enabled = on; }
    void ShowEditor(const platform::Rect& rect, const cmcCellObj&, const std::string& text, int selStart,
                    int selLength) override
    {
        // The editor's rect, text and selection are kept in fields that tests read instead of a
        // widget; showing it also gives it focus.
        editorShown = true;
        editorFocus = true;
        editorRect = rect;
        editorText = text;
        editorSel = {selStart, selLength};
    }
    void HideEditor() override
    {
        editorShown = false;
        editorFocus = false;
    }
    bool EditorShown() const override { return editorShown; }
    bool EditorHasFocus() const override { return editorFocus; }
    std::string EditorText() const override { return editorText; }
    // Focusing the grid only drops the editor's focus; the editor stays shown.
    void FocusGrid() override { editorFocus = false; }
    void ShowPopupAt(int x, int y) override { popupsShown.push_back({x, y}); }
    void SetAutoPopup(bool on) override { autoPopup = on; }
    void* BuildPopupMenu(const std::string& name) override
    {
        // Each built menu name is logged, and menuRoot's address is returned as the menu handle
        // that tests later pass to the bus.
        builtMenus.push_back(name);
        return &menuRoot;
    }
    void FreePopupMenu() override { ++freedMenus; }
    // Mark positions in the paint plan are offset by this 16 pixel image height.
    int ImageHeight() const override { return 16; }

    std::set<std::pair<int, int>> invalidated;
    int fullRepaints = 0;
    bool focus = true;
    bool scrollBars = true;
    bool shift = false;
    int flushes = 0;
    int hides = 0;
    bool enabled = true;
    bool editorShown = false;
    bool editorFocus = false;
    platform::Rect editorRect;
    std::string editorText;
    std::pair<int, int> editorSel;
    std::vector<std::pair<int, int>> popupsShown;
    bool autoPopup = false;
    std::vector<std::string> builtMenus;
    int freedMenus = 0;
    int menuRoot = 0;
};

// The caption of the cursor cell.
inline std::string At(TestSheet& s)
{
    return s.CellAt(s.CursorCol(), s.CursorRow()).Caption();
}

// Puts the cursor on the first cell with that caption.
inline void Put(TestSheet& s, const std::string& caption)
{
    // Rows are scanned top to bottom and columns left to right, so the first match in reading
    // order wins.
    for (int r = 0; r < s.RowCount(); ++r) {
        for (int c = 0; c < s.ColCount(); ++c) {
            if (s.CellAt(c, r).Caption() == caption) {
                s.SetCurrent(c, r);
                return;
            }
        }
    }
    // FAIL records a fatal failure and returns from this function only; the calling test carries
    // on.
    FAIL() << "no cell " << caption;
}

// Overlay lines for a test: each entry as its key and lines; the end marker
// is added.
inline std::vector<std::string> OverlayLines(const std::vector<std::pair<std::string, std::vector<std::string>>>& entries)
{
    // Each entry becomes a "#key" line followed by its body lines; for example {{"A", {"x"}}}
    // gives "#A", "x", "#End_Of_Ovl".
    std::vector<std::string> lines;
    for (const auto& [key, body] : entries) {
        lines.push_back("#" + key);
        lines.insert(lines.end(), body.begin(), body.end());
    }
    lines.push_back("#End_Of_Ovl");
    return lines;
}

// Texts, vocabulary, bus and handler around the sheets of one test.
class SheetFixture : public ::testing::Test {
protected:
    // A layout named "T" from its style line, basic cell and rows.
    void UseLayout(const std::string& style, const std::vector<std::string>& cells,
                   const std::string& basic = "{(Color=clWindow)}")
    {
        std::vector<std::string> rows = cells;
        // The cell rows get a closing lone "#" line here, so callers pass only the rows.
        rows.push_back("#");
        // All three entry names start with "T", the name MakeSheet uses by default.
        texts.UseStrings(OverlayLines({{"T_Style", {style}}, {"T_BasicCell", {basic}}, {"T_Cells", rows}}));
    }
    void UseOverlay(const std::vector<std::pair<std::string, std::vector<std::string>>>& entries)
    {
        texts.UseStrings(OverlayLines(entries));
    }
    std::unique_ptr<TestSheet> MakeSheet(const cmcCellCapsule* templ = nullptr, int preId = 0, int preIndex = 0,
                                         const std::string& name = "T")
    {
        auto sheet = std::make_unique<TestSheet>(env, templ, preId, preIndex, name);
        // Every sheet gets the address of gridToken as its grid handle and a large client; tests
        // that need fewer visible rows shrink it.
        sheet->SetGridHandle(&gridToken);
        sheet->Grid().SetClientSize(2000, 2000);
        return sheet;
    }
    std::unique_ptr<TestSheet> Built(const cmcCellCapsule* templ = nullptr, int preId = 0, int preIndex = 0)
    {
        auto sheet = MakeSheet(templ, preId, preIndex);
        sheet->Build();
        return sheet;
    }
    // Records every bus message as "code" (and the text payload, if any).
    static void Hear(void* user, const cmcEvMsg& m)
    {
        // Only the message code is recorded; user must be the fixture passed to Listen.
        static_cast<SheetFixture*>(user)->heard.push_back(m.code);
    }
    int Heard(int code) const
    {
        int n = 0;
        for (int c : heard) {
            // The comparison adds 1 for each matching code and 0 otherwise.
            n += c == code;
        }
        return n;
    }

    testsupport::VirtualClock clock;
    // Members are built in declaration order, so clock exists before scopedClock and host take it
    // and is destroyed after them.
    platform::ScopedClock scopedClock{clock};
    testsupport::ManualTimerHost host{clock};
    cmcEvMan bus;
    cmcGTex texts;
    ModelCellNames names;
    cmcCellMarkup markup{names, texts};
    FakeCellHandler handler;
    int modelType = 0;
    // env needs texts, markup, the handler and bus, which earlier declarations build first. The
    // model type is read through the lambda on each call, so a later change to modelType is seen.
    cuiSheetEnv env{texts, markup, handler.AsHandler(), &bus, [this] { return modelType; }, 100, {}};
    int gridToken = 0;
    std::vector<int> heard;
};
