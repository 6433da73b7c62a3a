#include "ops/columns/IncrementingLabels.h"

#include <algorithm>
#include <charconv>

#include "ops/columns/LayoutSizes.h"
#include "ops/columns/RowText.h"

namespace tabulex::ops {

void putLabel(Line& line, LineView label, long long at, std::optional<long long> replaceLength)
{
    const auto n = static_cast<long long>(line.size());
    const long long position = std::min(std::max(at, 1LL) - 1, n);
    const long long removed = replaceLength ? std::min(*replaceLength, n - position) : 0;
    const auto pos = static_cast<std::size_t>(position);
    const auto cut = static_cast<std::size_t>(removed);
    const std::size_t size = line.size() - cut + label.size();
    if (line.capacity() >= size) {
        line.replace(pos, cut, label);
        return;
    }
    // Growing in place would double the line's capacity; build it at its exact size instead.
    Line out;
    out.reserve(size);
    out.append(line, 0, pos).append(label).append(line, pos + cut);
    line.swap(out);
}

bool LetterCounter::advance()
{
    const Char z = first_ + 25;
    // The last and second letters wrap from Z to A and carry to the letter before them.
    for (int i = 2; i >= 1; --i) {
        Char& c = positions_[i];
        if (c == 0) {
            c = first_;
            return false;
        }
        if (c != z) {
            ++c;
            return false;
        }
        c = first_;
    }
    Char& c = positions_[0];
    if (c == 0) {
        c = first_;
        return false;
    }
    ++c;
    if (c >= 0x7F && c <= 0x9F)
        c = 0xA0;
    else if (c >= 0xD800 && c <= 0xDFFF)
        c = 0xE000;
    return c > z;
}

Line LetterCounter::label() const
{
    Line out;
    for (Char c : positions_)
        if (c != 0)
            out += c;
    return out;
}

namespace {

// The label put into a row's text: into its ASCII bytes (a byte is a column; the label as
// UTF-8) or into its characters, as putLabel does.
void putLabelInto(std::string_view row, LineView label, long long at, std::optional<long long> replaceLength,
                  std::string& out)
{
    const auto n = static_cast<long long>(row.size());
    const long long position = std::min(std::max(at, 1LL) - 1, n);
    const long long removed = replaceLength ? std::min(*replaceLength, n - position) : 0;
    const auto pos = static_cast<std::size_t>(position);
    out.assign(row.substr(0, pos));
    appendUtf8(out, label);
    out.append(row.substr(pos + static_cast<std::size_t>(removed)));
}

void putLabelInto(LineView row, LineView label, long long at, std::optional<long long> replaceLength, Line& out)
{
    out.assign(row);
    putLabel(out, label, at, replaceLength);
}

// The frame's walk over the labelled rows From, From + n, ... To; label(rows) gives the next
// label, rows being the number of rows in the range. Every row keeps its own break; the rows
// not labelled are copied as they are.
// The field checks come after the snapshot and before the restraint.
template <class CheckFields, class Label>
Outcome labelRows(Session& session, long long every, std::optional<long long> replaceLength, long long at,
                  CheckFields&& checkFields, Label&& label)
{
    OperationRunner runner(session);
    const RowView& rows = runner.prepareView();
    if (const char* refusal = checkFields()) {
        session.host().warn(refusal);
        runner.abandon();
        return Outcome::Refused;
    }
    if (!runner.restrain())
        return runner.unrestrained();
    const auto first = static_cast<long long>(runner.firstRow());
    const long long last = runner.lastRow();
    RowBuilder result = runner.resultBuilder();
    // Room for a label of up to 24 bytes in every row: room that is not used is never touched.
    result.reserve(addSize(rows.byteSize(), mulSize(rows.rowCount(), 24)));
    result.copyRows(rows, 0, runner.firstRow());
    runner.beginWalk(last + 1);
    Line buffer;
    RowOutputs outputs;
    long long next = first;  // the next labelled row
    for (long long i = first; i <= last; ++i) {
        if (!runner.poll(i))
            return Outcome::Stopped;
        const auto row = static_cast<std::size_t>(i);
        if (i != next) {
            result.copy(rows, row);
            continue;
        }
        const LineView text = label(last - first + 1);
        withRowText(rows, row, buffer, [&](auto line) {
            auto& out = outputs.emptyFor(line);
            putLabelInto(line, text, at, replaceLength, out);
            putBuilt(result, out, rows.breakAt(row));
        });
        // n = 0 labels the first row only.
        next = every == 0 ? last + 1 : i + every;
    }
    result.copyRows(rows, static_cast<std::size_t>(last + 1), rows.rowCount());
    if (!runner.finishBuilt(result, last))
        return Outcome::Stopped;
    return Outcome::Completed;
}

std::size_t decimalDigits(long long v)
{
    std::size_t d = 1;
    while (v >= 10) {
        v /= 10;
        ++d;
    }
    return d;
}

}  // namespace

Outcome runInsertNumbers(Session& session, const InsertNumbersParams& p)
{
    long long value = p.first;
    Line label;
    return labelRows(
        session, p.every, p.replaceLength, p.at,
        [&]() -> const char* {
            if (p.every == 0 || p.at == 0)
                return kZeroColumnRowMessage;
            return nullptr;
        },
        [&](long long rows) -> const Line& {
            // The width comes from the number of rows in the range, not from the labels.
            const std::size_t digits = p.symmetrical ? decimalDigits(rows) : 0;
            char buffer[24];
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, value++).ptr;
            const auto length = static_cast<std::size_t>(end - buffer);
            label.assign(length < digits ? digits - length : 0, U'0');
            for (const char* c = buffer; c != end; ++c)
                label += static_cast<Char>(*c);
            return label;
        });
}

Outcome runInsertLetters(Session& session, const InsertLettersParams& p)
{
    LetterCounter counter(p.capitals);
    bool warned = false;
    Line label;
    return labelRows(
        session, p.every, p.replaceLength, p.at,
        [&]() -> const char* { return p.at == 0 ? kZeroColumnMessage : nullptr; },
        [&](long long) -> const Line& {
            // The box would otherwise come back every 676 labels: once per run is enough.
            if (counter.advance() && !warned) {
                warned = true;
                session.host().warn(kThreeLevelMessage);
            }
            label = counter.label();
            return label;
        });
}

}  // namespace tabulex::ops
