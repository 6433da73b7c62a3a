// Insert CR: the whole text re-flowed into lines of one width, the width taken from the caret.
#pragma once

#include <optional>
#include <vector>

#include "core/OperationRunner.h"
#include "core/RowView.h"
#include "ops/Poll.h"

namespace tabulex::ops {

inline constexpr const char* kColumnPositionMessage = "Column position must be greater than 1.";

// What follows a line in the joined text: one blank, or for a line marked as a sentence in
// `sentences` (one mark per line; empty: none marked) a full stop, two blanks and the blank.
inline constexpr LineView kJoinBlank = U" ";
inline constexpr LineView kSentenceJoin = U".   ";

// The length of the joined text.
std::size_t joinedLength(const Lines& lines, const std::vector<bool>& sentences = {});

// Joins the lines into one text, every line followed by one blank, and cuts lines of `width`
// characters from its front while more than `width` characters are left. With nearestBlank a
// line ends with the blank nearest to position `width` instead: the one at or before it when
// that one is strictly nearer, else the one after it (also when there is none before it). What
// is left becomes the last line, an empty one when the cuts used the text up; no lines give no
// lines. The input lines are released as they are used up, so the text is never held twice.
// `width` must be at least 1. poll is asked before each cut with the number of characters cut
// so far; when it answers false the result is nullopt. `sentences` marks the lines that end a
// sentence in the joined text (see kSentenceJoin) without being made longer themselves.
std::optional<Lines> cutJoinedText(Lines lines, std::size_t width, bool nearestBlank, const Poll& poll = {},
                                   const std::vector<bool>& sentences = {});

// The same over the rows of a view, read one at a time (none is held twice or whole), the lines
// cut put into `result`, new rows with the common break (or, with the text of input rows, the
// break TextBreaks keeps for them); `total` is joinedRowsLength(rows). False when a poll said
// stop.
std::size_t joinedRowsLength(const RowView& rows);
bool cutJoinedRows(const RowView& rows, std::size_t total, std::size_t width, bool nearestBlank, RowBuilder& result,
                   const Poll& poll = {});

// The break width for a caret standing before column `column` (0-based) of `line` (null: the
// caret's row does not exist): the characters left of the caret, one fewer when the character
// just left of it is a blank. 0 when no line could be cut.
std::size_t insertCrWidth(const Line* line, std::size_t column);

struct InsertCrParams {
    TextPosition caret;         // row and column (0-based) of the caret
    bool nearestBlank = false;  // "Break at nearest space."
};

// Refuses a width of 0 ("Column position must be greater than 1."). A stop leaves the text as
// it was.
Outcome runInsertCr(Session& session, const InsertCrParams& p);

}  // namespace tabulex::ops
