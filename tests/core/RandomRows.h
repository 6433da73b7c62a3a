// Texts of random rows for the tests that compare two ways of running a command.
#pragma once

#include <string>
#include <vector>

#include "core/Pseudorandom.h"

namespace tabulex::testing {

// Up to `longest` - 1 pieces a row, with mixed breaks (LF, CR LF, CR); about one row in
// `repeatEvery` repeats the row before it (none when 0). The last row has no break when
// `finalBreak` is false.
inline std::string randomRows(Pseudorandom& random, std::size_t rows, const std::vector<std::string>& pieces,
                              std::size_t longest, unsigned repeatEvery, bool finalBreak)
{
    static const char* const breaks[] = {"\n", "\r\n", "\r", "\n"};
    std::string text;
    std::string previous;
    for (std::size_t r = 0; r < rows; ++r) {
        std::string row;
        if (r > 0 && repeatEvery != 0 && random() % repeatEvery == 0) {
            row = previous;
        } else {
            for (std::size_t i = random() % longest; i > 0; --i)
                row += pieces[random() % pieces.size()];
        }
        text += row;
        previous = row;
        if (r + 1 < rows || finalBreak)
            text += breaks[random() % 4];
    }
    return text;
}

}  // namespace tabulex::testing
