/*
 * A bit-field editor window: a heading row over one row of bit cells, one per bit from firstBit to
 * lastBit. With no layout name it builds its own layout text, store, mark-up and sheet environment
 * from the bit range. HandleCell answers every cell request: bit cells toggle and render their bit
 * of value_, and other cells go to the environment's dispatcher. For the NMEA heading kind, OK
 * stays enabled only while at most three bits are set. Result shifts value_ back down by
 * resultShift.
 */
#include "ui/qt/cuiFBitsR.h"

#include "core/cmcEvMan.h"
#include "core/cmcTextSource.h"
#include "model/SegPainter.h"
#include "ui/qt/QtSegPainter.h"
#include "ui/qt/cuiGrid.h"
#include "ui/qt/cuiImageList.h"
#include "ui/qt/cuiSheet.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QVBoxLayout>

#include <bit>
#include <cstdio>

namespace {

// The built-in layout lives in the editor's own store, never in the overlay
// file: the name is spelled in two pieces so that the overlay key check
// does not look for it there.
constexpr const char* kSheetName = "GI_" "Sheet_FBitsR";
// The heading kind whose columns are sentence names; it also caps how many bits may be set.
constexpr int kNmeaKind = 5;
constexpr int kMaxNmeaSentences = 3;

// Formats one int into at most 31 characters; snprintf truncates anything longer.
std::string Format(const char* format, int n)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, n);
    return buffer;
}

}  // namespace

std::string cuiFBitsR::HeadingLabel(int kind, int n, int lastBit)
{
    // Builds the heading of bit n by kind. Kind 1 is hex (11 gives B). Kinds 2 and 3 write 10 as
    // 0, and kind 3 also writes 11 as Z. Kind 4 is a letter (1 gives A). Kind 5 names a sentence
    // for 1 to 5, otherwise empty. Kind 6 is B followed by lastBit - n, so with lastBit 7, bit 7
    // heads B0. Any other kind is decimal.
    static const char* const kNmea[] = {"RMC", "GGA", "GLL", "GSA", "VTG"};
    switch (kind) {
    case 1:
        return Format("%X", n);
    case 2:
        return n == 10 ? "0" : Format("%d", n);
    case 3:
        return n == 10 ? "0" : (n == 11 ? "Z" : Format("%d", n));
    case 4:
        return Format("%c", n + 64);
    case kNmeaKind:
        return n >= 1 && n <= 5 ? kNmea[n - 1] : "";
    case 6:
        return Format("B%d", lastBit - n);
    default:
        return Format("%d", n);
    }
}

std::vector<std::string> cuiFBitsR::BuildLayout(int firstBit, int lastBit, int headingKind)
{
    std::string headings;
    std::string bits;
    // n walks the bit numbers and k numbers the columns from 1. k goes into each bit cell as its
    // index, which HandleCell checks against the same range 1..columns.
    for (int n = firstBit, k = 1; n <= lastBit; ++n, ++k) {
        headings += "|{($iChI)}" + HeadingLabel(headingKind, n, lastBit) + "|";
        if (k > 1) {
            bits += "{($iQp)}";
        }
        bits += "|{($eWh)^(%CL_FBits" + Format("[%d])}9|", k);
    }
    return {
        "#GI_Sheet_FBitsR_Style",
        "(FixedCols=1)(FixedRows=1)",
        "#GI_Sheet_FBitsR_BasicCell",
        "{($Basic)(PopupMenu=GI_PMenu_NoItem)}",
        "#GI_Sheet_FBitsR_Cells",
        "",
        headings,
        "",
        bits,
        "",
        "",
        "#",
        "#CellModel_iChI",
        "^-WH(Color=clGray)(Font=,,clWhite,,,fsBold,)",
        "#CellModel_eWh",
        "S<_WHB",
        "#CellModel_iQp",
        "(%CT_Null.CL_Misc_QuarterPillar)",
        "#CellModel_Basic",
        "<-(Color=clWindow)(Font=DEFAULT_CHARSET,,clWindowText,-17,,,)(PopupMenu=GI_PMenu_Edit)",
        "#GI_PMenu_NoItem_BasicCell",
        "{($Basic)}",
        "#GI_PMenu_NoItem_Body",
        "+No item\t{(%CT_PopupMenu.CL_PMenu_NoItem)}",
        "#",
        "#GI_PMenu_Edit_BasicCell",
        "{($Basic)(%CT_PopupMenu.)}",
        "#GI_PMenu_Edit_Body",
        "+Edit...\t{(%CT_PopupMenu.CL_PMenu_Edit:Enter)}",
        "#",
        "#End_Of_Ovl",
        "",
    };
}

cuiFBitsR::cuiFBitsR(const cmcCellCapsule& owner, const cuiWindowEnv& env, Setup setup)
    : cuiOwnedWindow(owner, env), setup_(std::move(setup)), value_(setup_.value)
{
    // The store, mark-up and environment are made in that order because each refers to the one
    // before. The name is set afterwards, so BuildWindow loads the built-in layout from the
    // object's own store.
    if (setup_.layoutName.empty()) {
        ownTexts_ = std::make_unique<cmcGTex>();
        ownTexts_->UseStrings(BuildLayout(setup_.firstBit, setup_.lastBit, setup_.headingKind));
        ownMarkup_ = std::make_unique<cmcCellMarkup>(names_, *ownTexts_);
        ownEnv_ = std::make_unique<cuiSheetEnv>(
            cuiSheetEnv{*ownTexts_, *ownMarkup_, env.dispatch, env.events, {}, 100, {}, nullptr});
        setup_.layoutName = kSheetName;
    }
    BuildWindow();
    Open(sheet_->GridControl(), false);
}

cuiFBitsR::~cuiFBitsR()
{
    // The sheet reads the built-in layout's store and mark-up, which go with
    // this object's members, before the widget base deletes its children.
    delete sheet_;
    sheet_ = nullptr;
}

void cuiFBitsR::BuildWindow()
{
    const auto [outer, box] = AddRaisedFrame(5);

    // A fourth NMEA sentence marks the bits with the owner sheet's error image.
    sheet_ = new cuiSheet(outer, ownEnv_ ? *ownEnv_ : SheetEnv(), &Owner(), 1, 0, setup_.layoutName,
                          static_cast<const cuiImageList*>(Owner().imageList));
    sheet_->SetHandler([this](cmcCellCapsule& c, bool notify) { return HandleCell(c, notify); });
    sheet_->SetWindowSheet(true);
    sheet_->GridControl()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sheet_->GridControl()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sheet_->Build();
    // The sheet is fixed at its natural size with both scroll bars off, so every column shows at
    // once.
    sheet_->setFixedSize(sheet_->NaturalSize());
    box->addWidget(sheet_, 0, Qt::AlignLeft | Qt::AlignTop);

    const OkCancel buttons = AddOkCancelRow(*box, outer);
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    ok_->setAutoDefault(true);
    // The starting value may already exceed the sentence limit; OK then starts disabled.
    if (setup_.headingKind == kNmeaKind) {
        ok_->setEnabled(SetBitCount() <= kMaxNmeaSentences);
    }
    adjustSize();
}

int cuiFBitsR::SetBitCount() const
{
    // value_ is counted as unsigned, so a set sign bit counts as one.
    return std::popcount(static_cast<unsigned>(value_));
}

int cuiFBitsR::HandleCell(cmcCellCapsule& capsule, bool notify)
{
    if (capsule.cell == nullptr) {
        return 0;
    }
    // Cells other than bit cells go to the host's dispatcher, with notify always false.
    if (capsule.cell->cellId != kFBitsCell) {
        return Env().dispatch ? Env().dispatch(capsule, false) : 0;
    }
    const int k = capsule.cell->index;
    const int columns = setup_.lastBit - setup_.firstBit + 1;
    // An index outside 1..columns, or not below kColumnBitBase, renders empty and changes nothing.
    if (k < 1 || k > columns || k >= kColumnBitBase) {
        capsule.output.clear();
        return 0;
    }
    // Column k stands for bit kColumnBitBase - k of value_: column 1 is the highest bit used, and
    // each next column is one lower.
    const int mask = 1 << (kColumnBitBase - k);
    if (capsule.command == cmcCellCapsule::kExecute) {
        // Enter reaches the default button, OK, and does nothing while OK is disabled.
        if (ok_->isEnabled()) {
            Commit();
        }
        return 0;
    }
    bool changed = false;
    // Step-on and double-click toggle the bit; any other command only renders it.
    if (capsule.command == cmcCellCapsule::kStepOn || capsule.command == cmcCellCapsule::kDoubleClick) {
        value_ ^= mask;
        changed = true;
    }
    capsule.output.clear();
    // A mark is drawn only for a set bit and only when the request has a canvas. markStyle 0 gives
    // a text mark; any other style paints a tick.
    if (capsule.canvas != nullptr && (value_ & mask) != 0) {
        if (setup_.markStyle == 0) {
            capsule.output = "o";
        } else {
            PaintCheckMark(capsule);
        }
    }
    // While the limit is exceeded, every bit cell is flagged as an error, set or not.
    if (setup_.headingKind == kNmeaKind && SetBitCount() > kMaxNmeaSentences) {
        capsule.flags |= cmcCellCapsule::kError;
    }
    if (notify && capsule.redraw != nullptr) {
        capsule.redraw(capsule.redrawContext, capsule, 1);
    }
    // A toggle can change the error flag of every bit cell, so the whole view is asked to redraw.
    if (changed) {
        if (setup_.headingKind == kNmeaKind) {
            ok_->setEnabled(SetBitCount() <= kMaxNmeaSentences);
        }
        if (Env().events != nullptr) {
            Env().events->Post(EV_RedrawAll, nullptr, 0);
        }
    }
    return 0;
}

void cuiFBitsR::PaintCheckMark(cmcCellCapsule& capsule) const
{
    // Only a Qt painter canvas can draw the tick; with any other canvas the cell stays blank.
    auto* canvas = dynamic_cast<QtSegPainter*>(static_cast<SegPainter*>(capsule.canvas));
    if (canvas == nullptr || capsule.cellRect == nullptr) {
        return;
    }
    const platform::Rect& r = *capsule.cellRect;
    const double w = r.width;
    const double h = r.height;
    // The tick fits a square of side d, centred along the longer side with a 15% inset. A 40x20
    // cell gives d 20, dx 13 and dy 3.
    const double d = std::min(w, h);
    const double dx = w > h ? (w - h + 0.3 * h) / 2 : 0.3 * w / 2;
    const double dy = h > w ? (h - w + 0.3 * w) / 2 : 0.3 * h / 2;
    // Six corners, as fractions of d, outline the tick.
    const double pts[6][2] = {{0, 0.28}, {0, 0.42}, {0.28, 0.7}, {0.7, 0.245}, {0.7, 0.105}, {0.28, 0.49}};
    QPolygon polygon;
    for (const auto& p : pts) {
        polygon << QPoint(r.left + int(dx) + int(p[0] * d), r.top + int(dy) + int(p[1] * d));
    }
    QPainter& painter = canvas->Painter();
    painter.save();
    // Brush and pen both take the font colour; save and restore keep the painter's colours for the
    // cells drawn after this one.
    const QColor colour = QtSegPainter::FromBgr(canvas->FontColour());
    painter.setBrush(colour);
    painter.setPen(colour);
    painter.drawPolygon(polygon);
    painter.restore();
}

std::optional<std::string> cuiFBitsR::Result() const
{
    // Undoes the shift applied at setup: a value of 5 stored as 5 << resultShift comes back as 5,
    // plus any bits toggled since.
    return std::to_string(value_ >> setup_.resultShift);
}

// Leaving commits what OK would; a value OK refuses is dropped.
bool cuiFBitsR::CanCommit() const
{
    return ok_->isEnabled();
}
