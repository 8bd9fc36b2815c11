/*
 * Shows a scrolling grid of cells defined by text entries keyed by the layout name. "_Style" sets
 * the fixed columns and rows, "_BasicCell" gives the default cell, and "_Cells" gives one row of
 * markup per line. Build must run first: it parses rows, measures columns and rows from captions,
 * sums offsets into lefts_/tops_, places the cursor and sets scroll ranges. Until then, painting
 * and commands do nothing (built_). Each cell is painted and commanded through handler_ with a
 * freshly filled cmcCellCapsule. Framed sheets act as choice lists: hovering moves the cursor, and
 * a click or Enter emits Chosen.
 */
#include "ui/qt/cuiLayoutSheet.h"

#include "core/cmcCellMarkup.h"
#include "core/cmcEvMan.h"
#include "core/cmcTextSource.h"
#include "platform/FatalError.h"
#include "ui/qt/ClassicStyle.h"
#include "ui/qt/QtSegPainter.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

bool StartsWith(std::string_view text, std::string_view prefix)
{
    // substr clamps to the text length, so text shorter than the prefix simply compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

int NumberAfterEquals(std::string_view option)
{
    // "FixedCols = 12" yields 12. No '=' or no digits after the spaces yields 0.
    const size_t eq = option.find('=');
    if (eq == std::string_view::npos) {
        return 0;
    }
    int n = 0;
    size_t i = eq + 1;
    while (i < option.size() && option[i] == ' ') {
        ++i;
    }
    for (; i < option.size() && option[i] >= '0' && option[i] <= '9'; ++i) {
        // Clamping at each digit keeps long digit runs from overflowing int.
        n = std::min(n * 10 + (option[i] - '0'), 100000);
    }
    return n;
}

// The "(...)" groups of a style or directive line; a group ends at the first ")".
std::vector<std::string> Groups(std::string_view line)
{
    std::vector<std::string> groups;
    size_t at = 0;
    // Groups do not nest: "(a(b)c)" yields "a(b". An unclosed "(" ends the scan.
    while ((at = line.find('(', at)) != std::string_view::npos) {
        const size_t end = line.find(')', at + 1);
        if (end == std::string_view::npos) {
            break;
        }
        groups.emplace_back(line.substr(at + 1, end - at - 1));
        at = end + 1;
    }
    return groups;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    // Empty pieces are kept: "" gives one empty line and "a\n" gives "a" and "", so every caption
    // counts at least one line height.
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) {
            return lines;
        }
        start = nl + 1;
    }
}

}  // namespace

cuiLayoutSheet::cuiLayoutSheet(QWidget* parent, const cuiWindowEnv& env, std::string layoutName, Options options)
    : QAbstractScrollArea(parent), env_(env), layout_(std::move(layoutName)), options_(std::move(options)),
      handler_(env.dispatch)
{
    if (options_.templateCapsule != nullptr) {
        // The sheet keeps its own copy of the template, and options_ is repointed at that copy (or
        // null), so later uses never reach the caller's capsule.
        template_ = std::make_unique<cmcCellCapsule>(*options_.templateCapsule);
    }
    options_.templateCapsule = template_.get();
    // Starts from the widget font; ReadBasicCell replaces it when the basic cell names a font.
    baseFont_ = font();
    setFrameShape(options_.framed ? QFrame::Panel : QFrame::StyledPanel);
    setFrameShadow(options_.framed ? QFrame::Raised : QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    // Tracking delivers moves without a pressed button, which framed sheets need to follow the
    // pointer.
    viewport()->setMouseTracking(true);
    if (env_.events != nullptr) {
        // Registered with this as the user pointer; the destructor removes the same pair.
        env_.events->Listen(&cuiLayoutSheet::OnEvent, this);
    }
}

cuiLayoutSheet::~cuiLayoutSheet()
{
    if (env_.events != nullptr) {
        env_.events->Unlisten(&cuiLayoutSheet::OnEvent, this);
        // The viewport pointer is the grid identity also put into capsule.owner and capsule.grid,
        // so listeners can match the closing grid.
        env_.events->Send(EV_OwnerClosed, nullptr, cmcEvValue(Grid()));
    }
}

void* cuiLayoutSheet::Grid() const
{
    return static_cast<QWidget*>(viewport());
}

void cuiLayoutSheet::OnEvent(void* user, const cmcEvMsg& msg)
{
    auto* self = static_cast<cuiLayoutSheet*>(user);
    // Every code in this range repaints the whole viewport; no finer redraw is done.
    if (msg.code >= EV_RedrawAll && msg.code <= EV_RedrawIndexFrom) {
        self->RedrawAll();
    }
}

// Handed to handlers through capsule.redraw with this as context, so a handler can request a
// repaint without knowing the sheet type.
void cuiLayoutSheet::RedrawThunk(void* context, cmcCellCapsule&, int)
{
    static_cast<cuiLayoutSheet*>(context)->RedrawAll();
}

void cuiLayoutSheet::RedrawAll()
{
    viewport()->update();
}

void cuiLayoutSheet::Build()
{
    // Order matters. Style and basic cell come first, because rows are parsed with basic_ as
    // parent. LayoutCells sets columns_/rows_, which the clamps use. SumSizes must precede cursor
    // placement and the scroll ranges.
    ReadStyle();
    ReadBasicCell();
    const std::vector<RowSource> lines = RowLines();
    if (lines.empty()) {
        // LayoutCells also stops fatally when no row yields a column.
        platform::Fatal("Illegal Cell assign");
    }
    LayoutCells(lines);
    SumSizes();
    // Keeps at least one scrolling column or row: FixedCols=5 with 3 columns becomes 2, and with a
    // single row FixedRows becomes 0.
    fixedCols_ = std::max(0, std::min(fixedCols_, columns_ - 1));
    fixedRows_ = std::max(0, std::min(fixedRows_, rows_ - 1));
    built_ = true;
    PlaceCursorAtStart();
    UpdateScrollBars();
    viewport()->update();
}

void cuiLayoutSheet::ReadStyle()
{
    const std::string key = layout_ + "_Style";
    // Without a style entry the fixed counts are left as they are.
    if (!env_.texts.HasKey(key)) {
        return;
    }
    // Only the first line is read, e.g. "(FixedCols=1)(FixedRows=2)"; unknown groups are ignored.
    for (const std::string& option : Groups(env_.texts.GetLine(key, 0))) {
        if (StartsWith(option, "FixedCols")) {
            fixedCols_ = NumberAfterEquals(option);
        } else if (StartsWith(option, "FixedRows")) {
            fixedRows_ = NumberAfterEquals(option);
        }
    }
}

void cuiLayoutSheet::ReadBasicCell()
{
    const std::string key = layout_ + "_BasicCell";
    const std::string text = env_.texts.HasKey(key) ? env_.texts.GetLine(key, 0) : options_.fallbackBasicCell;
    // The basic cell is parsed with no parent and no counters; it becomes the parent of every grid
    // cell.
    env_.markup.Parse(basic_, text, nullptr, nullptr, false);
    if (basic_.font) {
        // Cells without their own font fall back to this through FontOf.
        baseFont_ = ClassicFont(*basic_.font, font());
    }
}

// The rows of the "_Cells" entry up to its first "#" line. Directive lines
// (":...") are no rows: "LoopFrom N" ... "LoopTo" repeats the rows between
// them N times in all; "Only_EEDIT N" skips N lines (nothing switches that
// mode on); others are the model sheets' and are passed over here.
std::vector<cuiLayoutSheet::RowSource> cuiLayoutSheet::RowLines()
{
    const std::string key = layout_ + "_Cells";
    std::vector<RowSource> rows;
    int skip = 0;
    int loopStart = -1;
    int loopCount = 0;
    // Reads at most 100000 lines.
    for (int n = 0; n < 100000; ++n) {
        std::string line = env_.texts.GetLine(key, n);
        // The end marker is checked before skipping, so an Only_EEDIT count cannot carry past "#".
        if (!line.empty() && line[0] == '#') {
            break;
        }
        if (skip > 0) {
            --skip;
            continue;
        }
        // Empty lines are rows too; LayoutCells gives them one parsed cell.
        if (line.empty() || line[0] != ':') {
            rows.push_back({std::move(line), false});
            continue;
        }
        for (const std::string& d : Groups(line)) {
            const size_t blank = d.find(' ');
            // The count is the number after the first blank, or -1 when there is none: "LoopFrom
            // 3" gives 3.
            const int count = blank == std::string::npos ? -1 : std::atoi(d.c_str() + blank + 1);
            if (StartsWith(d, "Only_EEDIT")) {
                skip = std::max(count, 0);
            } else if (StartsWith(d, "LoopFrom") && count >= 0) {
                // The loop starts at the index of the next row to be added.
                loopStart = static_cast<int>(rows.size());
                // The count is held to 1..100000: "LoopFrom 0" gives 1, so the block appears once
                // with no copies.
                loopCount = std::min(std::max(count, 1), 100000);
            } else if (StartsWith(d, "LoopTo") && loopStart >= 0) {
                // With count 3 and rows A,B between the directives, rows become A,B,A,B,A,B.
                // Copies are flagged only for a one-row block, and LayoutCells then derives them
                // from the row before.
                const std::vector<RowSource> block(rows.begin() + loopStart, rows.end());
                // Starts at 1 because the block is already present once.
                for (int k = 1; k < loopCount && !block.empty(); ++k) {
                    for (const RowSource& r : block) {
                        rows.push_back({r.line, block.size() == 1});
                    }
                }
                loopStart = -1;
            }
        }
    }
    return rows;
}

void cuiLayoutSheet::LayoutCells(const std::vector<RowSource>& lines)
{
    std::vector<std::vector<cmcCellObj>> parsed;
    for (const RowSource& source : lines) {
        std::vector<cmcCellObj> row;
        // A copy row reuses the previous parsed row and adds one to each cell index. A one-row
        // loop of 3 thus gives indices i, i+1, i+2 without parsing again, so counters_ does not
        // advance.
        if (source.copy && !parsed.empty()) {
            row = parsed.back();
            for (cmcCellObj& cell : row) {
                ++cell.index;
            }
        } else {
            std::string_view rest = source.line;
            do {
                row.emplace_back();
                // Each call fills one cell and returns the unparsed rest; the do-loop makes even
                // an empty line produce one cell.
                rest = env_.markup.Parse(row.back(), rest, &basic_, &counters_, false);
            } while (!rest.empty());
        }
        // columns_ is the widest row; shorter rows leave default Slots in their trailing columns.
        columns_ = std::max(columns_, static_cast<int>(row.size()));
        parsed.push_back(std::move(row));
    }
    rows_ = static_cast<int>(parsed.size());
    if (columns_ == 0) {
        platform::Fatal("Illegal Cell assign");
    }
    // Slots are row-major (index c + r*columns_). Every width and height starts at 1, so no column
    // or row has zero size.
    slots_.assign(static_cast<size_t>(columns_ * rows_), Slot{});
    widths_.assign(static_cast<size_t>(columns_), 1);
    heights_.assign(static_cast<size_t>(rows_), 1);
    for (int r = 0; r < rows_; ++r) {
        const auto& row = parsed[static_cast<size_t>(r)];
        // Copy rows take the previous row's height instead of being measured; r > 0 guards the
        // first row.
        const bool copy = lines[static_cast<size_t>(r)].copy && r > 0;
        if (copy) {
            heights_[static_cast<size_t>(r)] = heights_[static_cast<size_t>(r - 1)];
        }
        for (int c = 0; c < columns_ && c < static_cast<int>(row.size()); ++c) {
            cmcCellObj& cell = slots_[static_cast<size_t>(c + r * columns_)].cell;
            cell = row[static_cast<size_t>(c)];
            // After copying into the slot, each cell's parent becomes basic_ and its counters
            // pointer is cleared.
            cell.parent = &basic_;
            cell.counters = nullptr;
            // Cells of limitCellId at or beyond rowLimit become blank, unselectable, non-growing
            // cells. With rowLimit 2, indices 0 and 1 stay and 2 onward are blanked; a negative
            // rowLimit turns this off.
            if (options_.rowLimit >= 0 && cell.cellId == options_.limitCellId && cell.index >= options_.rowLimit) {
                cell.cellId = cmcCellObj::kNoCell;
                cell.stateFlags &= static_cast<uint8_t>(~cmcCellObj::kSelectable);
                cell.layoutFlags &= static_cast<uint8_t>(~(cmcCellObj::kGrowWidth | cmcCellObj::kGrowHeight));
                cell.SetCaption("");
            }
            if (!copy) {
                // Copy rows are not measured; they share captions with the row they copy.
                GrowFor(cell, c, r);
            }
        }
    }
}

QFont cuiLayoutSheet::FontOf(const cmcCellObj& cell) const
{
    return cell.font ? ClassicFont(*cell.font, baseFont_) : baseFont_;
}

void cuiLayoutSheet::GrowFor(const cmcCellObj& cell, int column, int row)
{
    if ((cell.layoutFlags & (cmcCellObj::kGrowWidth | cmcCellObj::kGrowHeight)) == 0) {
        return;
    }
    // Width is the widest caption line plus 8; height is the line count times the font height plus
    // 2. Two lines at height 13 give 28. Sizes only grow, never shrink.
    const QFontMetrics metrics(FontOf(cell));
    int width = 0;
    int height = 0;
    for (const std::string& line : SplitLines(cell.Caption())) {
        width = std::max(width, metrics.horizontalAdvance(QString::fromStdString(line)));
        height += metrics.height();
    }
    if ((cell.layoutFlags & cmcCellObj::kGrowWidth) != 0) {
        widths_[static_cast<size_t>(column)] = std::max(widths_[static_cast<size_t>(column)], width + 8);
    }
    if ((cell.layoutFlags & cmcCellObj::kGrowHeight) != 0) {
        heights_[static_cast<size_t>(row)] = std::max(heights_[static_cast<size_t>(row)], height + 2);
    }
}

const cmcCellObj* cuiLayoutSheet::CellAt(int column, int row) const
{
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) {
        return nullptr;
    }
    return &slots_[static_cast<size_t>(column + row * columns_)].cell;
}

int cuiLayoutSheet::ColumnWidth(int column) const
{
    return column >= 0 && column < columns_ ? widths_[static_cast<size_t>(column)] : 0;
}

int cuiLayoutSheet::RowHeight(int row) const
{
    return row >= 0 && row < rows_ ? heights_[static_cast<size_t>(row)] : 0;
}

void cuiLayoutSheet::SumSizes()
{
    // Prefix sums: widths 10,20 give lefts 0,10,30. Each vector has one more entry than columns or
    // rows, so ColumnLeft(columns_) is the total width.
    lefts_.assign(1, 0);
    for (int w : widths_) {
        lefts_.push_back(lefts_.back() + w);
    }
    tops_.assign(1, 0);
    for (int h : heights_) {
        tops_.push_back(tops_.back() + h);
    }
}

int cuiLayoutSheet::ColumnLeft(int column) const
{
    // Clamping makes any index below 0 give 0 and any index past the end give the total.
    return lefts_[static_cast<size_t>(std::clamp(column, 0, static_cast<int>(lefts_.size()) - 1))];
}

int cuiLayoutSheet::RowTop(int row) const
{
    return tops_[static_cast<size_t>(std::clamp(row, 0, static_cast<int>(tops_.size()) - 1))];
}

int cuiLayoutSheet::NaturalWidth() const
{
    // Content width plus the frame on both sides, plus the scroll bar only when it is always
    // shown.
    int w = ColumnLeft(columns_) + 2 * frameWidth();
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) {
        w += verticalScrollBar()->sizeHint().width();
    }
    return w;
}

int cuiLayoutSheet::NaturalHeight() const
{
    int h = RowTop(rows_) + 2 * frameWidth();
    if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) {
        h += horizontalScrollBar()->sizeHint().height();
    }
    return h;
}

platform::Rect cuiLayoutSheet::CellRect(int column, int row) const
{
    // Content offsets minus the scroll positions give viewport coordinates.
    return {ColumnLeft(column) - horizontalScrollBar()->value(), RowTop(row) - verticalScrollBar()->value(),
            ColumnWidth(column), RowHeight(row)};
}

QPoint cuiLayoutSheet::CellCentre(int column, int row) const
{
    const platform::Rect r = CellRect(column, row);
    return {r.left + r.width / 2, r.top + r.height / 2};
}

bool cuiLayoutSheet::Selectable(int column, int row) const
{
    const cmcCellObj* cell = CellAt(column, row);
    return cell != nullptr && (cell->stateFlags & cmcCellObj::kSelectable) != 0;
}

int cuiLayoutSheet::RunOwner(int column, int row) const
{
    // Walks left over joined, unselectable cells to the start of their run. If columns 2 and 3 are
    // joined and column 1 is not, column 3 maps to 1. The walk stops at column 0 or at a
    // selectable cell.
    while (column > 0 && !Selectable(column, row) && CellAt(column, row) != nullptr &&
           (CellAt(column, row)->stateFlags & cmcCellObj::kJoined) != 0) {
        --column;
    }
    return column;
}

void cuiLayoutSheet::PlaceCursorAtStart()
{
    curCol_ = -1;
    curRow_ = -1;
    int firstCol = -1;
    int firstRow = -1;
    // Scans row-major. A cell matching preselectCellId and preselectIndex wins; the first
    // selectable cell is remembered as the fallback. A preselectCellId of 0 turns the match off.
    for (int r = 0; r < rows_ && curCol_ < 0; ++r) {
        for (int c = 0; c < columns_; ++c) {
            if (!Selectable(c, r)) {
                continue;
            }
            if (firstCol < 0) {
                firstCol = c;
                firstRow = r;
            }
            const cmcCellObj* cell = CellAt(c, r);
            if (options_.preselectCellId != 0 && cell->cellId == options_.preselectCellId &&
                cell->index == options_.preselectIndex) {
                curCol_ = c;
                curRow_ = r;
                break;
            }
        }
    }
    if (curCol_ < 0) {
        // With no selectable cell at all, the cursor sits at (0,0) and the line below disables the
        // sheet.
        curCol_ = std::max(firstCol, 0);
        curRow_ = std::max(firstRow, 0);
    }
    setEnabled(Selectable(curCol_, curRow_));
}

void cuiLayoutSheet::SetCurrent(int column, int row)
{
    // The cursor only lands on selectable cells; SetCurrentDirect below accepts any existing cell.
    if (!Selectable(column, row)) {
        return;
    }
    curCol_ = column;
    curRow_ = row;
    EnsureVisible(column, row);
    viewport()->update();
}

void cuiLayoutSheet::SetCurrentDirect(int column, int row)
{
    if (CellAt(column, row) == nullptr) {
        return;
    }
    curCol_ = column;
    curRow_ = row;
    EnsureVisible(column, row);
    viewport()->update();
}

void cuiLayoutSheet::ScrollHome()
{
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    // After returning to the origin, scrolls just enough to keep the cursor in view.
    EnsureVisible(curCol_, curRow_);
    viewport()->update();
}

void cuiLayoutSheet::EnsureVisible(int column, int row)
{
    const int left = ColumnLeft(column);
    const int top = RowTop(row);
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // Scrolls the minimum. A cell left of the view aligns to the left edge; one past the right
    // aligns its right edge: left 300, width 50, viewport 200 gives 150.
    if (left < h->value()) {
        h->setValue(left);
    } else if (left + ColumnWidth(column) > h->value() + viewport()->width()) {
        h->setValue(left + ColumnWidth(column) - viewport()->width());
    }
    if (top < v->value()) {
        v->setValue(top);
    } else if (top + RowHeight(row) > v->value() + viewport()->height()) {
        v->setValue(top + RowHeight(row) - viewport()->height());
    }
}

void cuiLayoutSheet::UpdateScrollBars()
{
    const int contentW = ColumnLeft(columns_);
    const int contentH = RowTop(rows_);
    horizontalScrollBar()->setRange(0, std::max(0, contentW - viewport()->width()));
    horizontalScrollBar()->setPageStep(std::max(1, viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, contentH - viewport()->height()));
    verticalScrollBar()->setPageStep(std::max(1, viewport()->height()));
    // One vertical step is the mean row height: 10 rows totalling 200 give 20.
    verticalScrollBar()->setSingleStep(std::max(1, rows_ > 0 ? contentH / rows_ : 1));
}

void cuiLayoutSheet::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The scroll ranges depend on the viewport size, so they are recomputed on every resize.
    UpdateScrollBars();
}

void cuiLayoutSheet::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The cursor colour depends on hasFocus, so the grid repaints on both focus changes.
    viewport()->update();
}

void cuiLayoutSheet::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// Steps to the next selectable cell; a framed sheet without scroll bars wraps
// around, others look on in the next columns (rows) for the cell nearest the
// current row (column).
void cuiLayoutSheet::MoveCursor(int dc, int dr)
{
    if (!built_ || columns_ == 0 || rows_ == 0) {
        return;
    }
    // Only one axis moves, and horizontal wins when dc is nonzero. PageDown (0,10) makes 10 single
    // steps, each to the next selectable cell.
    const int steps = std::max(std::abs(dc), std::abs(dr));
    const int sc = dc > 0 ? 1 : (dc < 0 ? -1 : 0);
    const int sr = sc != 0 ? 0 : (dr > 0 ? 1 : (dr < 0 ? -1 : 0));
    if (sc == 0 && sr == 0) {
        return;
    }
    // Wrapping applies only to single steps.
    const bool wrap = steps <= 1 && options_.framed && verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
                      horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
    int col = curCol_;
    int row = curRow_;
    for (int step = 0; step < steps; ++step) {
        bool found = false;
        int c = col;
        int r = row;
        // At most max(columns, rows) probes per step. When wrapping, coming back to the start cell
        // ends the search.
        for (int n = 0; n < std::max(columns_, rows_); ++n) {
            c += sc;
            r += sr;
            if (wrap) {
                // Adding the count before the modulo keeps -1 in range: with 5 columns, -1 becomes
                // 4.
                c = (c + columns_) % columns_;
                r = (r + rows_) % rows_;
            } else if (c < 0 || r < 0 || c >= columns_ || r >= rows_) {
                break;
            }
            if (c == col && r == row) {
                break;
            }
            if (Selectable(c, r)) {
                found = true;
                break;
            }
        }
        if (!found && !options_.framed) {
            // Nearest selectable cell in the following columns (rows).
            for (int line = (sc != 0 ? col : row) + (sc != 0 ? sc : sr);
                 !found && line >= 0 && line < (sc != 0 ? columns_ : rows_); line += (sc != 0 ? sc : sr)) {
                const int span = sc != 0 ? rows_ : columns_;
                const int goal = sc != 0 ? row : col;
                for (int d = 0; d < span && !found; ++d) {
                    for (int g : {goal - d, goal + d}) {
                        const int cc = sc != 0 ? line : g;
                        const int rr = sc != 0 ? g : line;
                        if (Selectable(cc, rr)) {
                            c = cc;
                            r = rr;
                            found = true;
                            break;
                        }
                    }
                }
            }
        }
        // The cursor stops at the last cell found. If the first step finds nothing, SetCurrent
        // re-sets the same cell and only scrolls it into view.
        if (!found) {
            break;
        }
        col = c;
        row = r;
    }
    SetCurrent(col, row);
}

void cuiLayoutSheet::FillCapsule(int column, int row, cmcCellCapsule& capsule)
{
    capsule.Clear();
    capsule.owner = Grid();
    capsule.grid = Grid();
    // The capsule points into slots_ and at lastRect_, a member every fill overwrites, so it is
    // valid only until the next fill or layout change.
    capsule.cell = &slots_[static_cast<size_t>(column + row * columns_)].cell;
    lastRect_ = CellRect(column, row);
    capsule.cellRect = &lastRect_;
    capsule.parent = template_.get();
    if (template_ != nullptr) {
        capsule.imageList = template_->imageList;
    }
    capsule.redraw = &cuiLayoutSheet::RedrawThunk;
    capsule.redrawContext = this;
    // Marks the capsule's cell as current when it is the cursor cell.
    capsule.flags = column == curCol_ && row == curRow_ ? cmcCellCapsule::kCurrentCell : 0;
    capsule.sheet = this;
}

void cuiLayoutSheet::SendCommand(int column, int row, int command)
{
    if (!built_ || CellAt(column, row) == nullptr || !handler_) {
        return;
    }
    cmcCellCapsule capsule;
    FillCapsule(column, row, capsule);
    capsule.command = command;
    // Framed sheets act only on Execute and DoubleClick. They build a list-choice capsule from the
    // template whose parent is the cell capsule, then emit Chosen; without a template nothing
    // happens.
    if (options_.framed) {
        if (command != cmcCellCapsule::kExecute && command != cmcCellCapsule::kDoubleClick) {
            return;
        }
        if (template_ == nullptr) {
            return;
        }
        cmcCellCapsule choice(*template_);
        choice.parent = &capsule;
        choice.mode = cmcCellCapsule::kListChoice;
        handler_(choice, true);
        emit Chosen();
        return;
    }
    handler_(capsule, true);
    viewport()->update();
}

std::optional<QPoint> cuiLayoutSheet::CellAtPoint(const QPoint& p) const
{
    const int x = p.x() + horizontalScrollBar()->value();
    const int y = p.y() + verticalScrollBar()->value();
    if (x < 0 || y < 0) {
        return std::nullopt;
    }
    // Binary search on the prefix sums: x=15 with lefts 0,10,30 gives index 2, so column 1. Past
    // the total width the column equals columns_ and is rejected.
    const int col = static_cast<int>(std::upper_bound(lefts_.begin(), lefts_.end(), x) - lefts_.begin()) - 1;
    const int row = static_cast<int>(std::upper_bound(tops_.begin(), tops_.end(), y) - tops_.begin()) - 1;
    if (col >= columns_ || row >= rows_) {
        return std::nullopt;
    }
    if (col < 0 || row < 0) {
        return std::nullopt;
    }
    // Returns the start of a joined run, so clicking inside a run selects its owner.
    return QPoint(RunOwner(col, row), row);
}

void cuiLayoutSheet::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        MoveCursor(0, -1);
        return;
    case Qt::Key_Down:
        MoveCursor(0, 1);
        return;
    case Qt::Key_Left:
        MoveCursor(-1, 0);
        return;
    case Qt::Key_Right:
        MoveCursor(1, 0);
        return;
    case Qt::Key_PageUp:
        MoveCursor(0, -10);
        return;
    case Qt::Key_PageDown:
        MoveCursor(0, 10);
        return;
    // Home and End are consumed without moving the cursor.
    case Qt::Key_Home:
    case Qt::Key_End:
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        SendCommand(curCol_, curRow_, cmcCellCapsule::kExecute);
        return;
    case Qt::Key_Backspace:
        SendCommand(curCol_, curRow_, cmcCellCapsule::kStepBack);
        return;
    case Qt::Key_Escape:
        event->ignore();  // the window decides
        return;
    default:
        break;
    }
    const QByteArray text = event->text().toLatin1();
    // A single printable Latin-1 character is sent as a command equal to its byte value, e.g. 'a'
    // as 97.
    if (text.size() == 1 && static_cast<uint8_t>(text[0]) >= 0x20) {
        SendCommand(curCol_, curRow_, static_cast<uint8_t>(text[0]));
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void cuiLayoutSheet::mousePressEvent(QMouseEvent* event)
{
    // Press moves the cursor only onto selectable cells; it does not send a command.
    setFocus();
    if (const auto cell = CellAtPoint(event->position().toPoint())) {
        SetCurrent(cell->x(), cell->y());
    }
}

void cuiLayoutSheet::mouseReleaseEvent(QMouseEvent* event)
{
    // In a framed sheet, releasing the left button on the cursor cell chooses it, as a double
    // click would; the press or hover has already set that cell current.
    if (options_.framed && event->button() == Qt::LeftButton) {
        const auto cell = CellAtPoint(event->position().toPoint());
        if (cell && cell->x() == curCol_ && cell->y() == curRow_) {
            SendCommand(curCol_, curRow_, cmcCellCapsule::kDoubleClick);
        }
    }
}

void cuiLayoutSheet::mouseDoubleClickEvent(QMouseEvent* event)
{
    const auto cell = CellAtPoint(event->position().toPoint());
    // Double clicks act only in unframed sheets, which avoids a second choice after the release in
    // framed ones.
    if (cell && cell->x() == curCol_ && cell->y() == curRow_ && !options_.framed) {
        SendCommand(curCol_, curRow_, cmcCellCapsule::kDoubleClick);
    }
}

void cuiLayoutSheet::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Comparing with lastMouse_ ignores move events that repeat the same position.
    if (options_.framed && p != lastMouse_) {
        if (const auto cell = CellAtPoint(p)) {
            SetCurrent(cell->x(), cell->y());
        }
    }
    lastMouse_ = p;
}

void cuiLayoutSheet::paintEvent(QPaintEvent*)
{
    if (!built_) {
        return;
    }
    QPainter painter(viewport());
    // The basic cell colour fills everything, including space past the last column or row.
    painter.fillRect(viewport()->rect(), ClassicColour(basic_.colour));
    const int top = verticalScrollBar()->value();
    // The first row drawn is the one containing the scroll offset; rows stop once their top passes
    // the viewport bottom.
    const int firstRow = static_cast<int>(std::upper_bound(tops_.begin(), tops_.end(), top) - tops_.begin()) - 1;
    for (int r = std::max(firstRow, 0); r < rows_ && RowTop(r) <= top + viewport()->height(); ++r) {
        for (int c = 0; c < columns_; ++c) {
            const platform::Rect rect = CellRect(c, r);
            // Skips zero-sized cells and cells wholly outside the viewport horizontally.
            if (rect.width < 1 || rect.height < 1 || rect.Right() < 0 || rect.Bottom() < 0 ||
                rect.left > viewport()->width() || rect.top > viewport()->height()) {
                continue;
            }
            PaintCell(painter, c, r);
        }
    }
}

void cuiLayoutSheet::PaintCell(QPainter& painter, int column, int row)
{
    const cmcCellObj& cell = *CellAt(column, row);
    const platform::Rect rect = CellRect(column, row);
    const QRect qr(rect.left, rect.top, rect.width, rect.height);
    // Every cell of the current cell's joined run is highlighted, but only while the cursor cell
    // is selectable and the sheet is enabled.
    const bool cursorRun = row == curRow_ && RunOwner(column, row) == curCol_ && Selectable(curCol_, curRow_);
    const bool highlighted = cursorRun && isEnabled();
    const bool strong = highlighted && (hasFocus() || options_.framed);
    // Uses the highlight colour when focused or framed, the button face when the cursor cell has
    // no focus, and otherwise the cell's own colour.
    const uint32_t background = highlighted ? (strong ? clHighlight : clBtnFace) : cell.colour;
    painter.fillRect(qr, ClassicColour(background));
    if ((cell.layoutFlags & cmcCellObj::kBottomRule) != 0) {
        // A one-pixel grey line on the cell's last pixel row.
        painter.fillRect(QRect(qr.left(), qr.bottom(), qr.width(), 1), QColor(0x80, 0x80, 0x80));
    }
    QFont f = FontOf(cell);
    uint32_t fontColour = cell.font ? cell.font->colour : (basic_.font ? basic_.font->colour : clWindowText);
    if (strong) {
        fontColour = clHighlightText;
    }
    painter.setFont(f);
    std::string text;
    uint8_t marks = 0;
    // Cells with no id just draw their caption. Others get their text and marks from the handler,
    // which may also draw on the QtSegPainter; save/restore keeps its painter changes away from
    // the text drawing below.
    if (cell.cellId == cmcCellObj::kNoCell) {
        text = cell.Caption();
    } else if (handler_) {
        cmcCellCapsule capsule;
        FillCapsule(column, row, capsule);
        lastRect_ = rect;
        // Unlike FillCapsule, the current flag also requires highlighting, so a disabled sheet
        // shows no current cell to the handler.
        capsule.flags = highlighted ? cmcCellCapsule::kCurrentCell : 0;
        painter.save();
        painter.setBrush(ClassicColour(fontColour));
        painter.setPen(ClassicColour(fontColour));
        QtSegPainter canvas(painter, ClassicColourToBgr(fontColour));
        capsule.canvas = static_cast<SegPainter*>(&canvas);
        handler_(capsule, false);
        painter.restore();
        text = capsule.output;
        marks = capsule.flags & (cmcCellCapsule::kError | cmcCellCapsule::kWarning);
    }
    painter.setPen(ClassicColour(fontColour));
    const QFontMetrics metrics(f);
    const std::vector<std::string> lines = SplitLines(text);
    const int textHeight = metrics.height() * static_cast<int>(lines.size());
    // Vertical alignment sits two bits up in layoutFlags: 0 top, 1 centre, 2 bottom. Horizontal
    // alignment: 0 left and 2 right, each with 4 pixels padding, 1 centred. Centring 13 pixels of
    // text in 20 starts at top+3.
    const int valign = (cell.layoutFlags & cmcCellObj::kAlignVMask) >> 2;
    const int halign = cell.layoutFlags & cmcCellObj::kAlignHMask;
    int y = valign == 1 ? rect.top + (rect.height - textHeight) / 2
                        : (valign == 2 ? rect.Bottom() - textHeight - 1 : rect.top + 1);
    int textRight = rect.left;
    for (const std::string& line : lines) {
        const QString q = QString::fromStdString(line);
        const int w = metrics.horizontalAdvance(q);
        const int x = halign == 1 ? rect.left + (rect.width - w) / 2 : (halign == 2 ? rect.Right() - w - 4 : rect.left + 4);
        painter.drawText(x, y + metrics.ascent(), q);
        textRight = std::max(textRight, x + w);
        y += metrics.height();
    }
    if (marks != 0) {
        // The mark is a circle of up to 12 pixels at the cell bottom. Right-aligned text puts it
        // at the left edge; otherwise it follows the text but stays inside the cell. Error red
        // wins over warning amber.
        const int size = std::min(rect.height - 2, 12);
        const int x = halign == 2 ? rect.left + 2 : std::min(textRight + 2, rect.Right() - size - 1);
        painter.setBrush((marks & cmcCellCapsule::kError) != 0 ? QColor(Qt::red) : QColor(0xE0, 0xA0, 0x00));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRect(x, rect.Bottom() - size - 1, size, size));
    }
}
