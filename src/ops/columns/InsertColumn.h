// Insert a Column and Insert Spread Sheet Delimiter: material put at one column of every row of
// the whole text.
#pragma once

#include "core/OperationRunner.h"

namespace tabulex::ops {

struct InsertColumnParams {
    Lines data;                // the data block: line k goes into row k
    long long at = 1;          // P; 0 and 1 both mean the front
    bool symmetrical = false;  // "Symmetrical data.": pad the block to a rectangle first
};

// Pads every line with blanks on the right to the length of the longest one.
void padToLongest(Lines& lines);
// Merges the data block into the text side by side. The run covers max(rows, data lines) rows:
// extra data lines become rows of their own, rows beyond the block stay as they are.
Outcome runInsertColumn(Session& session, InsertColumnParams p);

struct InsertDelimiterParams {
    Line divider = U"{TAB}";  // the divider field as typed
    long long at = 1;         // P
};

// The text a divider field inserts: exactly "{TAB}" is a tab, exactly "Space" a blank, anything
// else itself.
Line spreadsheetDivider(const Line& field);

// Where Insert Spread Sheet Delimiter works: the window's spreadsheet surface, or the editor's
// text (the command line has no second surface).
enum class DelimiterTarget { Spreadsheet, Editor };

// Inserts the divider at column P of every row. A stop keeps the divider in the rows already
// treated; Undo gives back the text as it was before the run.
Outcome runInsertDelimiter(Session& session, const InsertDelimiterParams& p,
                           DelimiterTarget target = DelimiterTarget::Spreadsheet);

}  // namespace tabulex::ops
