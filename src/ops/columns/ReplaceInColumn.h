// Replace in Column: a text replaced by another inside a band of columns of every row.
#pragma once

#include <functional>

#include "core/OperationRunner.h"

namespace tabulex::ops {

inline constexpr const char* kColumnsIncorrectMessage = "Column parameters incorrectly set.";
inline constexpr const char* kReplacementNeverEndsMessage =
    "Replacement data contains the data to replace;\nthe replacement would never end.";
inline constexpr const char* kReplacementKeepsComingBackMessage =
    "Replacement stopped: the data to replace keeps coming back.";

// Bounds on a replacement whose passes do not shrink the bands: at most this many passes, and
// bands that never hold more than kGrowthFactor times their length after the first pass plus
// kGrowthAllowance characters.
inline constexpr std::size_t kMaxReplacePasses = 10'000;
inline constexpr std::size_t kGrowthFactor = 16;
inline constexpr std::size_t kGrowthAllowance = 1'000'000;

struct ReplaceInColumnParams {
    Line find;            // F, case-sensitive; empty replaces nothing
    Line replace;         // R, may be empty
    long long start = 1;  // S
    long long end = 1;    // E, the column just after the band
};

// Replaces every F in the part [begin, begin + length) of the line by R, left to right and
// continuing after each inserted R; the rest of the line moves with the part's new length,
// which is returned in `length`. False when the part holds no F (the line is untouched).
bool replaceInPart(Line& line, std::size_t begin, std::size_t& length, LineView find, LineView replace);

// Whether every replacement shortens its band (or nothing is searched): then each row's passes
// end by themselves and no refusal depends on the text, so the rows can be done one by one.
bool replacementShortens(const ReplaceInColumnParams& p);

// Whether every pass would bring F back wherever it occurs (R contains a non-empty F): such a
// run is refused as soon as a band holds F, and changes nothing otherwise.
bool passesNeverEnd(const ReplaceInColumnParams& p);

// Replaces F by R inside the band S..E-1 of every row, pass after pass until no band holds F.
// Refuses S or E = 0, then E <= S; refuses before the first pass when R contains F and F occurs
// in a band (the passes would never end); stops with a refusal when a run whose R is at least as
// long as F goes beyond the bounds above. Nothing is changed on a refusal or a stop.
// saveHistory runs only after a completed run.
Outcome runReplaceInColumn(Session& session, const ReplaceInColumnParams& p,
                           const std::function<void()>& saveHistory = {});

}  // namespace tabulex::ops
