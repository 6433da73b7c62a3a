// Total a Specified Column: the numbers in a band of columns of a range of rows, added up.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/OperationRunner.h"

namespace tabulex::ops {

// The box shown for a band whose number cannot be read.
std::string notANumberMessage(std::string_view text);

// An exact decimal sum: every number is added digit by digit, so no cent is lost however many
// rows there are and however the amounts cancel.
class DecimalSum {
public:
    // Adds a number written as an optional leading '-', then digits with at most one '.' before,
    // among or after them, and at least one digit ("5." and ".5" are numbers). Any other text is
    // not a number: false, and nothing is added.
    bool add(std::string_view number);
    // The sum rounded to 15 significant digits (half away from zero): '.' as decimal point, no
    // separators, no trailing zeros or needless point (1234.5, -12, 0, 0.0001); from 10^15 up and
    // below 0.0001 in exponent form (1E15, -1.5E-7). Never "-0".
    std::string text() const;

private:
    // A non-negative amount: whole digits from the units up, fraction digits from the tenths down.
    struct Magnitude {
        std::vector<unsigned char> whole;
        std::vector<unsigned char> fraction;
        void add(std::string_view wholeDigits, std::string_view fractionDigits);
    };
    Magnitude positive_;
    Magnitude negative_;
};

struct TotalColumnParams {
    long long start = 0;  // S; 0 is read like 1 by the cut but widens the band by one
    long long end = 0;    // E, the column just after the band
};

// Adds up the band of each row of the row restraint's range (read with extractNumber; a band
// that leaves nothing adds nothing) and hands the total's text to showTotal. The text is never
// changed, but the undo snapshot is replaced. Refuses the restraint first, then S >= E, then a
// band that is not a number (in the error box).
Outcome runTotalColumn(Session& session, const TotalColumnParams& p,
                       const std::function<void(const std::string& total)>& showTotal);

}  // namespace tabulex::ops
