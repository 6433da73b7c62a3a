/*
 * Holds the fixed tables that describe the program's modes: what each one is called, which button
 * and panel belong to it, what its capture menu offers and which fields a block selection fills.
 * Small constexpr helpers build the menu layouts and block fields, so that a table row names only
 * what differs. The mode number ties the tables together: the selector list and the toolbar order
 * hold numbers alone, and modeByNumber turns a number into its full row. Everything is constant
 * data built at compile time, so no call has to come before another and the pointers and spans
 * handed out stay valid for the whole run.
 */
#include "ui/ModeTable.h"

#include <algorithm>

namespace tabulex::ui {

namespace {

using R = ReturnPanelRule;

// Only the first member is given as false; the others keep their defaults, since a hidden item
// needs no caption or field.
constexpr CaptureItem kHidden{false};
constexpr CaptureItem kEndRowTo{true, true, nullptr, kToField, false};

// The last flag is true here and false in kEndRowTo: it tells a field that takes a column position
// from one that takes a row.
constexpr CaptureItem column(const char* field) { return {true, true, nullptr, field, true}; }
constexpr CaptureItem beginRow(const char* caption = nullptr, const char* field = nullptr,
                               bool fillsColumn = false)
{
    // Called without arguments, this gives a shown item with null caption, null field and a false
    // column flag. Copy/Move a Column passes all three, so the same slot becomes "To Column" and
    // fills umNumberEdit27 with a column.
    return {true, true, caption, field, fillsColumn};
}

// Every item shown; the column items fill no field.
constexpr CaptureLayout kAllItems{column(nullptr), column(nullptr), beginRow(), kEndRowTo};
// "Begin Row" and "End    Row" filling "Row:" and "To:".
constexpr CaptureLayout kRowItems{kHidden, kHidden, beginRow(), kEndRowTo};
// The two column items and the two row items.
constexpr CaptureLayout columnsAndRows(const char* begin, const char* end)
{
    // A null end hides the second column item. Mode 47 passes umNumberEdit15 and null, which
    // leaves one column item and both row items.
    return {column(begin), end ? column(end) : kHidden, beginRow(), kEndRowTo};
}
constexpr CaptureLayout columnsOnly(const char* begin, const char* end)
{
    // Sort passes umNumberEdit20 and null, so a single column item is left in its menu; Replace in
    // Column passes two fields and gets both.
    return {column(begin), end ? column(end) : kHidden, kHidden, kHidden};
}
// A single row item under its own caption, filling a field besides "Row:".
constexpr CaptureLayout singleRowItem(const char* caption, const char* field, bool fillsColumn = false)
{
    // The item takes the third slot, that of "Begin Row", whatever its caption. Mode 79 sets the
    // column flag, so its "Column Position" fills umNumberEdit28 with a column although it sits in
    // a row slot.
    return {kHidden, kHidden, beginRow(caption, field, fillsColumn), kHidden};
}

// A band S..E-1 (Copy/Move a Column keeps its target column: the block is what is copied).
constexpr BlockFields band(const char* start, const char* end, bool rows = false)
{
    // The third member stays null because a mode has either a start and end pair or, through at(),
    // a single column, not both.
    return {start, end, nullptr, rows};
}
// A single column where the mode inserts (or, for Sort, where its key starts).
constexpr BlockFields at(const char* field, bool rows = false) { return {nullptr, nullptr, field, rows}; }

// Rows are positional, so a member added or moved in ModeInfo shifts every value after it; members
// left out at the end keep their defaults. Mode numbers and panel numbers must each stay unique,
// because the lookups below stop at the first match. The button name can't be worked out from the
// number: mode 32 uses SpeedButton96.
constexpr ModeInfo kModes[] = {
    {1, "SpeedButton1", "Html Realign", 2, false, false, {}, R::ZeroWhenUp, kAllItems},
    {2, "SpeedButton2", "Delete/Retain Column", 4, true, true, {}, R::Consulted,
     columnsAndRows("umNumberEdit3", "umNumberEdit4"), band("umNumberEdit3", "umNumberEdit4", true)},
    {3, "SpeedButton3", "Delete Row", 6, true, true, {}, R::Consulted, kRowItems},
    {10, "SpeedButton10", "Insert Into Column", 3, true, true, {5, 0}, R::Consulted,
     {column("umNumberEdit2"), {true, false}, beginRow(), kEndRowTo}, at("umNumberEdit2", true)},
    {11, "SpeedButton11", "Add Row", 5, true, true, {}, R::Consulted, kRowItems},
    {15, "SpeedButton15", "Horizontal Concatenation", 15, false, true, {}, R::Consulted,
     singleRowItem("Through Row", "umNumberEdit6")},
    {17, "SpeedButton17", "Delete Leading/Trailing Blanks", 7, true, true, {}, R::ZeroWhenUp,
     kRowItems},
    {23, "SpeedButton23", "Special Routines", 17, false, false, {}, R::ZeroWhenUp, kAllItems},
    {27, "SpeedButton27", "Insert Lines Per Data", 13, false, false, {}, R::Consulted, kAllItems},
    {28, "SpeedButton28", "Sort Ascending/Descending", 12, false, true, {}, R::ZeroWhenUp,
     columnsOnly("umNumberEdit20", nullptr), at("umNumberEdit20")},
    {31, "SpeedButton31", "Vertical Concatenation", 9, false, true, {}, R::Consulted,
     singleRowItem("Lower Row", "umNumberEdit10")},
    {32, "SpeedButton96", "Align Data into Columns", 32, false, false, {}, R::Untouched, kAllItems},
    {34, "SpeedButton34", "Remove Blank Lines", 10, false, false, {}, R::ZeroWhenUp, kAllItems},
    {41, "SpeedButton41", "Delete Lines Per Data", 14, false, false, {}, R::Consulted, kAllItems},
    {43, "SpeedButton43", "Insert CR", 8, false, false, {}, R::ZeroWhenUp, kAllItems,
     {nullptr, nullptr, nullptr, false, true}},
    {47, "SpeedButton47", "Insert Incrementing Numbers", 16, true, true, {}, R::Consulted,
     columnsAndRows("umNumberEdit15", nullptr), at("umNumberEdit15", true)},
    {56, "SpeedButton56", "Read Me", 19, false, false, {}, R::ZeroWhenUp, kAllItems},
    {57, "SpeedButton57", "Append Data", 18, true, true, {3, 4}, R::Untouched, kRowItems},
    {61, "SpeedButton61", "Replace in Column", 20, false, true, {6, 7}, R::Untouched,
     columnsOnly("umNumberEdit18", "umNumberEdit19"), band("umNumberEdit18", "umNumberEdit19")},
    {63, "SpeedButton63", "Total a Specified Column", 21, true, true, {14, 0}, R::Untouched,
     columnsAndRows("umNumberEdit21", "umNumberEdit22"), band("umNumberEdit21", "umNumberEdit22", true)},
    {65, "SpeedButton65", "Delete/Retain Line Data", 22, true, true, {13, 0}, R::Untouched,
     kRowItems},
    {67, "SpeedButton67", "Insert Data Per Data", 23, true, true, {8, 9}, R::Untouched, kRowItems},
    {68, "SpeedButton68", "Break Up File", 24, false, false, {}, R::Untouched, kAllItems},
    {74, "SpeedButton74", "Insert a Column", 25, false, true, {}, R::Untouched,
     columnsOnly("umNumberEdit24", nullptr), at("umNumberEdit24")},
    {75, "SpeedButton75", "Copy/Move a Column", 26, false, true, {}, R::Untouched,
     {column("umNumberEdit25"), column("umNumberEdit26"),
      beginRow("To Column", "umNumberEdit27", true), kHidden, false},
     band("umNumberEdit25", "umNumberEdit26")},
    {79, "SpeedButton79", "Insert Spread Sheet Delimiter", 27, false, true, {}, R::Untouched,
     singleRowItem("Column Position", "umNumberEdit28", true), at("umNumberEdit28")},
    {83, "SpeedButton83", "Replace Data with Data List", 28, false, false, {12, 0}, R::Untouched,
     kAllItems},
    {87, "SpeedButton87", "Replace Byte in File", 29, false, false, {}, R::Untouched, kAllItems},
    {89, "SpeedButton89", "Insert Incrementing Letters", 30, true, true, {}, R::Consulted,
     columnsAndRows("umNumberEdit31", nullptr), at("umNumberEdit31", true)},
    {95, "SpeedButton95", "Replace Line per Data", 31, true, true, {10, 11}, R::Untouched,
     kRowItems},
    {100, "SpeedButton100", "Shuffle Data", 33, false, true, {}, R::ZeroWhenUp,
     singleRowItem("Begin Row", "umNumberEdit29")},
    {103, "SpeedButton103", "Mark Duplicate Lines", 34, false, false, {}, R::ZeroWhenUp,
     {kHidden, kHidden, kHidden, kHidden}},
    {107, "SpeedButton107", "Replicate Data", 35, false, false, {}, R::ZeroWhenUp, kAllItems},
    {108, "SpeedButton108", "Delete/Strip Out Data", 36, false, false, {1, 2}, R::Untouched,
     kRowItems},
};

// Sorted by text without regard to case, so "Insert a Column" comes before "Insert CR". Modes 2
// and 65 are listed twice, under "Delete/Retain" and "Retain/Delete", so an entry's position does
// not identify a mode and a search by number can meet two entries. A new mode needs a row here as
// well as in kModes and kToolbarOrder.
constexpr SelectorEntry kSelector[] = {
    {"Add Row", 11},
    {"Align Data into Columns", 32},
    {"Append Data", 57},
    {"Break Up File", 68},
    {"Copy/Move a Column", 75},
    {"Delete Leading/Trailing Blanks", 17},
    {"Delete Lines Per Data", 41},
    {"Delete Row", 3},
    {"Delete/Retain Column", 2},
    {"Delete/Retain Line Data", 65},
    {"Delete/Strip Out Data", 108},
    {"Horizontal Concatenation", 15},
    {"Html Realign", 1},
    {"Insert a Column", 74},
    {"Insert CR", 43},
    {"Insert Data Per Data", 67},
    {"Insert Incrementing Letters", 89},
    {"Insert Incrementing Numbers", 47},
    {"Insert Into Column", 10},
    {"Insert Lines Per Data", 27},
    {"Insert Spread Sheet Delimiter", 79},
    {"Mark Duplicate Lines", 103},
    {"Read Me", 56},
    {"Remove Blank Lines", 34},
    {"Replace Byte in File", 87},
    {"Replace Data with Data List", 83},
    {"Replace in Column", 61},
    {"Replace Line per Data", 95},
    {"Replicate Data", 107},
    {"Retain/Delete Column", 2},
    {"Retain/Delete Line Data", 65},
    {"Shuffle Data", 100},
    {"Sort Ascending/Descending", 28},
    {"Special Routines", 23},
    {"Total a Specified Column", 63},
    {"Vertical Concatenation", 31},
};

// Column operations, line operations, text transforms, file tools.
constexpr int kToolbarOrder[] = {
    2, 10, 74, 79, 75, 61, 63, 32, 47, 89, 31, 15, 0,
    11, 3, 27, 41, 67, 95, 65, 108, 57, 28, 100, 107, 103, 34, 43, 83, 0,
    23, 17, 1, 56, 0,
    68, 87,
};

}  // namespace

std::span<const ModeInfo> modes() { return kModes; }

// Gives null for a number without a row, including the 0 that separates groups in kToolbarOrder,
// so a caller walking that order must handle 0 first.
const ModeInfo* modeByNumber(int number)
{
    auto it = std::find_if(std::begin(kModes), std::end(kModes),
                           [number](const ModeInfo& m) { return m.number == number; });
    // The pointer refers to the table's own row, not a copy; callers must not delete it.
    return it == std::end(kModes) ? nullptr : &*it;
}

// Panel and mode numbers are separate series: panel 2 belongs to mode 1, while mode 2 has panel 4.
// A panel that no row names, such as 11, gives null.
const ModeInfo* modeByPanel(int panel)
{
    auto it = std::find_if(std::begin(kModes), std::end(kModes),
                           [panel](const ModeInfo& m) { return m.panel == panel; });
    return it == std::end(kModes) ? nullptr : &*it;
}

std::span<const SelectorEntry> selectorEntries() { return kSelector; }

// The zeros are part of the span, so its length is greater than the number of modes.
std::span<const int> toolbarModeOrder() { return kToolbarOrder; }

}  // namespace tabulex::ui
