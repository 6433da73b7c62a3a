// Add Row and Delete Row: a block of rows inserted after every n-th row, or every n-th row
// deleted.
#pragma once

#include <functional>

#include "core/OperationRunner.h"

namespace tabulex::ops {

inline constexpr const char* kZeroStartMessage = "Zero start position is invalid.";
inline constexpr const char* kIncrementMessage = "0 or 1 increment is invalid.";

struct AddRowParams {
    Lines block{Line()};  // the rows inserted at each point; never empty
    long long every = 1;  // n
};

struct DeleteRowParams {
    long long first = 1;  // k, the first row deleted
    long long every = 2;  // n
    // Called when n = 0 or 1 was refused (the window sets its field back to 2).
    std::function<void()> incrementRefused;
};

// The rows of a multi-line data field: its text split at CR LF, CR or LF, a line break at the
// very end giving one more, empty row; an empty text is one empty row.
Lines blockRows(LineView text);

// Inserts the block after the rows r = n, 2n, ... with From <= r < To, counted in the document
// as it was: never after row To itself.
Outcome runAddRow(Session& session, const AddRowParams& p);
// Deletes the rows k, k + n, k + 2n, ... of the document as it was, at most To - From + 1 of
// them: the row range caps the number of deletions and does not choose the rows.
Outcome runDeleteRow(Session& session, const DeleteRowParams& p);

}  // namespace tabulex::ops
