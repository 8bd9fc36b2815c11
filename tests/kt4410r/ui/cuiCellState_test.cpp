/*
 * Checks the helpers that turn cell flags into a cuiCellState, ask a dispatcher for a cell's
 * current state, classify tool-bar captions and keep a ring of owned cells. AskCellState sends one
 * render capsule for the cell, taking owner and parent from the caller's capsule, and then decodes
 * the flags the handler set. Bits a handler adds do not outlast the question, while the mark-up
 * bits passed in do. cuiCellRing hands out cells with Keep and frees those a predicate reports
 * unused.
 */
#include "ui/cuiCellRing.h"
#include "ui/cuiCellState.h"

#include <gtest/gtest.h>

#include <set>

TEST(CellStateTest, FlagsDecodeBitsTwoToFive)
{
    struct Case {
        uint8_t flags;
        cuiCellState state;
    } cases[] = {
        {0x00, {}},
        {0x04, {true, false, false, false}},
        {0x08, {false, true, false, false}},
        {0x10, {false, false, true, false}},
        {0x20, {false, false, false, true}},
        {0x3C, {true, true, true, true}},
        {0xC3, {}},  // selectable, joined and Flag4/5 say nothing about the state
    };
    for (const Case& c : cases) {
        // Bits 2 to 5 (0x04 to 0x20) each set one field, in field order; 0xC3 has only bits 0, 1,
        // 6 and 7 and decodes to the default state.
        EXPECT_EQ(cuiCellState::FromFlags(c.flags), c.state) << int(c.flags);
    }
}

TEST(CellStateTest, AskRendersTheCellAndKeepsTheCallersCapsule)
{
    cmcCellObj cell;
    cell.cellId = 16;
    cmcCellObj popup;
    cmcCellCapsule parent;
    parent.cell = &popup;
    cmcCellCapsule capsule;
    int owner = 0;
    capsule.owner = &owner;
    capsule.parent = &parent;
    capsule.command = 99;

    int calls = 0;
    // The handler must see command kRender rather than the 99 set above, together with the
    // caller's owner and parent.
    const cuiCellState s = AskCellState(capsule, cell, 0, [&](cmcCellCapsule& c) {
        ++calls;
        EXPECT_EQ(c.cell, &cell);
        EXPECT_EQ(c.command, cmcCellCapsule::kRender);
        EXPECT_EQ(c.owner, &owner);
        EXPECT_EQ(c.parent, &parent);
        c.cell->stateFlags |= cmcCellObj::kDisabled | cmcCellObj::kChecked;
        return 0;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(s.disabled);
    EXPECT_TRUE(s.checked);
    EXPECT_FALSE(s.hidden);
}

TEST(CellStateTest, EarlierAnswersDoNotStickButMarkupBitsDo)
{
    // The dispatcher only ever sets bits, so an answer must not outlive the
    // question it answered.
    cmcCellObj cell;
    cell.stateFlags = cmcCellObj::kSelectable;
    bool disable = true;
    auto handle = [&](cmcCellCapsule& c) {
        if (disable) {
            c.cell->stateFlags |= cmcCellObj::kDisabled | cmcCellObj::kHidden;
        }
        return 0;
    };
    cmcCellCapsule capsule;
    // With base bits 0 the handler adds disabled and hidden, so this first answer reads disabled.
    EXPECT_TRUE(AskCellState(capsule, cell, 0, handle).disabled);
    disable = false;
    const cuiCellState later = AskCellState(capsule, cell, 0, handle);
    EXPECT_FALSE(later.disabled);
    EXPECT_FALSE(later.hidden);
    // The flags are back to kSelectable alone, so the disabled and hidden bits of the first answer
    // were dropped.
    EXPECT_EQ(cell.stateFlags, cmcCellObj::kSelectable);

    // A tool button whose mark-up checked it stays checked.
    const cuiCellState kept = AskCellState(capsule, cell, cmcCellObj::kChecked | cmcCellObj::kSelectable, handle);
    EXPECT_TRUE(kept.checked);
    EXPECT_FALSE(kept.disabled);
    // Passing kChecked | kSelectable as base keeps checked through a silent handler and leaves it
    // in the cell's flags.
    EXPECT_EQ(cell.stateFlags, cmcCellObj::kSelectable | cmcCellObj::kChecked);

    // Without a dispatcher the cell keeps only its base bits.
    EXPECT_EQ(AskCellState(capsule, cell, 0, nullptr), cuiCellState{});
}

TEST(CellStateTest, ToolItemKindFollowsTheWholeCaption)
{
    struct Case {
        const char* caption;
        cuiToolItemKind kind;
    } cases[] = {
        {"-", cuiToolItemKind::Separator},    {"/", cuiToolItemKind::LineBreak},
        {"", cuiToolItemKind::Button},        {"--", cuiToolItemKind::Button},
        {"/x", cuiToolItemKind::Button},      {"Read", cuiToolItemKind::Button},
    };
    for (const Case& c : cases) {
        cmcCellObj cell;
        cell.SetCaption(c.caption);
        // Only the exact captions "-" and "/" get their own kinds; doubled, prefixed and empty
        // captions are buttons.
        EXPECT_EQ(ToolItemKindOf(cell), c.kind) << c.caption;
    }
}

TEST(CellRingTest, PurgeFreesOnlyCellsNoOneUses)
{
    cuiCellRing ring;
    cmcCellObj* a = ring.Keep();
    cmcCellObj* b = ring.Keep();
    cmcCellObj* c = ring.Keep();
    EXPECT_EQ(ring.Size(), 3);

    std::set<const cmcCellObj*> used{a, c};
    // Purge returns how many cells it freed: one, b, the only cell the predicate does not report
    // as used.
    EXPECT_EQ(ring.Purge([&](const cmcCellObj* x) { return used.count(x) != 0; }), 1);
    EXPECT_FALSE(ring.Contains(b));
    EXPECT_TRUE(ring.Contains(a));
    EXPECT_TRUE(ring.Contains(c));

    EXPECT_TRUE(ring.Drop(a));
    EXPECT_FALSE(ring.Drop(a));  // not ours any more
    cmcCellObj foreign;
    EXPECT_FALSE(ring.Drop(&foreign));
    // a was dropped and b purged, which leaves only c.
    EXPECT_EQ(ring.Size(), 1);
}
