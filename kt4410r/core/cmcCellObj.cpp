/*
 * Implements the cell object's value handling: deep copying, resetting to defaults or to a
 * parent's values, looking up a popup menu name along the parent chain, and parsing, which it
 * hands on to the cell mark-up. The parent pointer ties these together, because it supplies both
 * the inherited values and the fallback popup menu name.
 */
#include "core/cmcCellObj.h"

#include "core/cmcCellMarkup.h"

cmcCellObj::cmcCellObj()
{
    // A new cell has no parent yet, so this only sets the plain defaults.
    InheritDefaults();
}

cmcCellObj::cmcCellObj(const cmcCellObj& other)
{
    Assign(other);
}

cmcCellObj& cmcCellObj::operator=(const cmcCellObj& other)
{
    if (this != &other) {
        Assign(other);
    }
    return *this;
}

void cmcCellObj::Assign(const cmcCellObj& other)
{
    // Parent and counters are copied as plain pointers, so the copy shares its original's parent
    // and counter array.
    parent = other.parent;
    counters = other.counters;
    category = other.category;
    cellId = other.cellId;
    index = other.index;
    linkText = other.linkText;
    imageIndex = other.imageIndex;
    layoutFlags = other.layoutFlags;
    layoutBeforeLock = other.layoutBeforeLock;
    stateFlags = other.stateFlags;
    colour = other.colour;
    // The whole font: a copy that lost colour, style or charset would paint
    // differently from its original.
    font = other.font ? std::make_unique<cmcFont>(*other.font) : nullptr;
    popupMenuName = other.popupMenuName;
    caption = other.caption;
}

void cmcCellObj::FreeTexts()
{
    linkText.reset();
    caption.clear();
    font.reset();
    popupMenuName.clear();
}

void cmcCellObj::InheritDefaults()
{
    // Font and popup menu name are cleared here and not restored below, so they are never taken
    // from the parent.
    FreeTexts();
    cellId = kNoCell;
    imageIndex = -1;
    layoutFlags = 0;
    layoutBeforeLock.reset();
    stateFlags = 0;
    colour = clWindow;
    // Without a parent, category, index and counters keep whatever values they had; only the
    // fields above are reset.
    if (parent == nullptr) {
        return;
    }
    category = parent->category;
    cellId = parent->cellId;
    index = parent->index;
    imageIndex = parent->imageIndex;
    layoutFlags = parent->layoutFlags;
    stateFlags = parent->stateFlags;
    colour = parent->colour;
    counters = parent->counters;
    linkText = parent->linkText;
    caption = parent->caption;
}

std::string cmcCellObj::PopupMenuName() const
{
    // Walks up the parent pointers until one has a name; the chain ends at a null parent.
    for (const cmcCellObj* c = this; c != nullptr; c = c->parent) {
        if (!c->popupMenuName.empty()) {
            return c->popupMenuName;
        }
    }
    return {};
}

std::string_view cmcCellObj::Parse(const cmcCellMarkup& markup, std::string_view line, const cmcCellObj* parentCell,
                                   cmcCellCounters* lineCounters, bool splitOnly)
{
    // The parsing itself lives in the mark-up object; the cell only passes itself in.
    return markup.Parse(*this, line, parentCell, lineCounters, splitOnly);
}
