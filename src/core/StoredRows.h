// The rows of a text held whole passing through a run as the rows of a stream do: taken one at a
// time from a RowView (decoded into the caller's buffer, or as their bytes when ASCII), and put,
// dropped or appended into a RowBuilder, each row with its own break. The frame then writes the
// builder back as the text, which keeps its presence or absence of a final break.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/RowView.h"
#include "core/StreamedText.h"

namespace tabulex {

class StoredRows final : public RowStream {
public:
    // Both must outlive this.
    StoredRows(const RowView& rows, RowBuilder& result) : rows_(rows), count_(rows.rowCount()), out_(&result) {}
    // The result written over `lines` in place, the lines `rows` reads (a work list, see
    // Surface::holdsLines): a row is only written where the rows before it went, after it was
    // taken. `kinds` gets each result row's break.
    StoredRows(const RowView& rows, Lines& lines, std::vector<LineBreak>& kinds)
        : rows_(rows), count_(rows.rowCount()), lines_(&lines), kinds_(&kinds)
    {
    }

    bool next(Line& line) override;
    void put(const Line& line) override;
    Taken nextAscii(Line& line, std::string_view& ascii) override;
    void putAscii(std::string_view bytes) override;
    // The row's break is its own: a dropped row's break goes with it, and the last kept row of a
    // text without a final break loses its break when the builder is written back.
    void drop() override { ++putAt_; }
    void append(const Line& line) override;

    // The rows of the text (those appended not counted).
    std::size_t rowCount() const { return count_; }
    // The rows not yet taken before `row` go into the result unchanged (nothing may be waiting).
    void copyUntil(std::size_t row);
    // The rows taken and not yet put, and those not yet taken, go into the result unchanged.
    void copyRest();
    // The rows of the result so far (with lines written in place: the first that many).
    std::size_t resultRows() const { return lines_ ? written_ : out_->rowCount(); }

private:
    // Row `row` unchanged, written in place.
    void keepLine(std::size_t row);
    Line& nextLine(std::size_t row);

    const RowView& rows_;
    std::size_t count_;
    RowBuilder* out_ = nullptr;
    Lines* lines_ = nullptr;
    std::vector<LineBreak>* kinds_ = nullptr;
    std::size_t written_ = 0;  // the result rows written in place
    std::size_t taken_ = 0;  // the next row to take
    std::size_t putAt_ = 0;  // the first row taken and not yet put or dropped
};

}  // namespace tabulex
