// The breaks of the new rows of a walk that joins rows into new ones, as the rows of the text
// had them: a new row whose text is that of rows which had an uncommon break gets their breaks,
// in order, one for each row with that text; every other new row gets the common break. Only
// positions and hashes are kept, for the rows that share a text with a row of uncommon break.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/RowView.h"

namespace tabulex::ops {

class BreaksByText {
public:
    explicit BreaksByText(const RowView& rows);
    // The break of the next new row with text `utf8`.
    LineBreak next(std::string_view utf8);

private:
    struct Member {
        std::uint64_t hash;
        std::size_t row;
    };
    struct Group {
        std::uint64_t hash;
        std::size_t row;                // a row with the group's text
        bool keyed = false;             // some row with the text had an uncommon break
        std::vector<LineBreak> breaks;  // of every row with the text, in order
        std::size_t used = 0;
    };
    std::string_view text(std::size_t row, std::string& buffer) const;

    const RowView& rows_;
    LineBreak common_;
    std::vector<Group> groups_;  // sorted by hash
    std::string buffer_;
};

}  // namespace tabulex::ops
