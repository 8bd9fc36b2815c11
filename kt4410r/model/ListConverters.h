#pragma once
#include <cstdint>
#include <span>
#include <string_view>

class cmcCellCapsule;
struct ConvEnv;

// Converters of values chosen from lists. The rows and texts of a list come
// from the choice-list cache (overlay entry listName"_Cells", cells with the
// drop-down's identifier); a choice counts only when it came from the
// converter's own drop-down.

// Blank and backspace step through the list in display order; Enter opens it.
int ListConv(ConvEnv& env, cmcCellCapsule& c, int& value, std::string_view listName, int dropDownCell);

// The priority ("A", "B") and "E" marks of a channel's attribute bits.
int AttributeMarksConv(ConvEnv& env, cmcCellCapsule& c, uint8_t& attributes, std::string_view listName);

// A row found from typed text: by number (0), by caption prefix (1), or by
// prefix and then number (2).
enum class ListMatch { Number = 0, Prefix = 1, PrefixThenNumber = 2 };
int ListTextConv(ConvEnv& env, cmcCellCapsule& c, int& value, std::string_view listName, int dropDownCell,
                 ListMatch match);

// "Off" (0), fixed rows of the first list, or a number in the range the two
// lists give (first row of the second list's Flex0 ... last Flex1 index).
int ListOrNumberConv(ConvEnv& env, cmcCellCapsule& c, int& value, std::string_view firstList,
                     std::string_view secondList);

// Bit number of a byte array (bit 7 - k mod 8 of byte k / 8) as an on/off list.
int BitFlagConv(ConvEnv& env, cmcCellCapsule& c, std::span<uint8_t> bytes, int bitNumber);

// A set of hi - lo + 1 elements held in the bits of value; Enter opens the
// bit-field editor, whose result comes back as a number in the input text.
int BitSetConv(ConvEnv& env, cmcCellCapsule& c, int& value, int lo, int hi, int headingKind,
               std::string_view textTable);
