// The rows of a text held whole passing through a run as the rows of a stream do: taken one at a
// time from a RowView (decoded into the caller's buffer, or as their bytes when ASCII), and put,
// dropped or appended into a RowBuilder, each row with its own break. The frame then writes the
// builder back as the text, which keeps its presence or absence of a final break.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/RowView.h"
#include "core/StreamedText.h"

namespace tabulex {

class StoredRows final : public RowStream {
public:
    // Both must outlive this.
    StoredRows(const RowView& rows, RowBuilder& result) : rows_(rows), out_(result) {}

    bool next(Line& line) override;
    void put(const Line& line) override;
    Taken nextAscii(Line& line, std::string_view& ascii) override;
    void putAscii(std::string_view bytes) override;
    // The row's break is its own: a dropped row's break goes with it, and the last kept row of a
    // text without a final break loses its break when the builder is written back.
    void drop() override { ++putAt_; }
    void append(const Line& line) override { out_.put(line); }

    std::size_t rowCount() const { return rows_.rowCount(); }
    // The rows not yet taken before `row` go into the result unchanged (nothing may be waiting).
    void copyUntil(std::size_t row);
    // The rows taken and not yet put, and those not yet taken, go into the result unchanged.
    void copyRest();

private:
    const RowView& rows_;
    RowBuilder& out_;
    std::size_t taken_ = 0;  // the next row to take
    std::size_t putAt_ = 0;  // the first row taken and not yet put or dropped
};

}  // namespace tabulex
