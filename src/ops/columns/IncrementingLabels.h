// Insert Incrementing Numbers and Insert Incrementing Letters: a counter put at a column of
// every n-th row of the row range.
#pragma once

#include <optional>

#include "core/OperationRunner.h"

namespace tabulex::ops {

inline constexpr const char* kZeroColumnRowMessage = "Zero start column / row position is invalid.";
inline constexpr const char* kZeroColumnMessage = "Zero start column position is invalid.";
inline constexpr const char* kThreeLevelMessage = "Three level maximum reached.";

struct InsertNumbersParams {
    long long first = 1;  // V, the first number
    long long at = 1;     // P, the column of the label's first character
    long long every = 1;  // n, the row spacing
    std::optional<long long> replaceLength;  // L: "Replace (length):" checked
    bool symmetrical = false;                // "Symmetrical #": zero-padded to a common width
};

struct InsertLettersParams {
    long long at = 1;
    long long every = 1;  // 0 labels only the first row of the range
    std::optional<long long> replaceLength;
    bool capitals = false;  // "Capital letters."
};

// In replace mode first removes `replaceLength` characters from column `at` (fewer where the
// line ends sooner), then inserts the label so that it starts at column `at`; a line shorter
// than at - 1 gets it appended.
void putLabel(Line& line, LineView label, long long at, std::optional<long long> replaceLength);

// The letter labels A .. Z, AA .. ZZ, AAA .. ZZZ (or small letters). After ZZZ the first letter
// keeps counting through the characters that follow Z, skipping control characters and
// surrogates.
class LetterCounter {
public:
    explicit LetterCounter(bool capitals) : first_(capitals ? U'A' : U'a') {}
    // Steps to the next label. Returns true when the first letter stepped past the alphabet.
    bool advance();
    Line label() const;

private:
    Char first_;                        // A or a
    Char positions_[3] = {0, 0, 0};     // first, second, last letter; 0 while empty
};

Outcome runInsertNumbers(Session& session, const InsertNumbersParams& p);
// The "Three level maximum reached." box is shown once, the first time the labels pass ZZZ.
Outcome runInsertLetters(Session& session, const InsertLettersParams& p);

}  // namespace tabulex::ops
