// The reading of a text's bytes: encoding, byte order mark, rows and breaks (see TextReader).
#include "core/Text.h"

#include <algorithm>

#include "core/CompactText.h"

namespace tabulex {

// ----- BreakTally, BreakRecord -----

LineBreak BreakTally::common() const
{
    if (first_ < 0)
        return LineBreak::CrLf;
    // Only a strictly larger count replaces best, so the kind in first_ wins a tie. With counts 2,
    // 5, 5 and first_ 0, kind 1 takes over and kind 2 does not.
    int best = first_;
    for (int k = 0; k < 3; ++k)
        if (counts_[k] > counts_[best])
            best = k;
    return static_cast<LineBreak>(best);
}

LineBreaks BreakRecord::finish(bool lastOpen)
{
    const LineBreak common = tally_.common();
    if (kinds_.empty())
        return LineBreaks(common);
    if (lastOpen)
        kinds_.push_back(common);  // a last row without a break gets the common one if it needs one
    return LineBreaks::fromKinds(std::move(kinds_), common);
}

// ----- TextReader -----

int utf16ByteOrder(std::string_view bytes)
{
    // 1 stands for little-endian, 2 for big-endian and 0 for no mark; fewer than two bytes give 0.
    const std::string_view head = bytes.substr(0, 2);
    return head == "\xFF\xFE" ? 1 : head == "\xFE\xFF" ? 2 : 0;
}

TextReader::TextReader(Reading reading) : reading_(reading), windows1252_(reading == Reading::Windows1252)
{
    if (reading == Reading::Utf8)
        utf8Basis_ = NotUtf8Text::Basis::Declared;
}

void TextReader::decideOutside()
{
    outside_ = true;
    record_.tallyOnly();
}

void TextReader::decide(bool windows1252, NotUtf8Text::Basis basis)
{
    awaiting_ = false;
    windows1252_ = windows1252;
    // The basis is kept only for UTF-8, because it explains why a text was taken as UTF-8 if a bad
    // sequence turns up later.
    if (!windows1252)
        utf8Basis_ = basis;
}

bool TextReader::lookAtHead(std::string_view head)
{
    headSeen_ = true;
    // A declared encoding looks for no UTF-16 byte order mark.
    if (reading_ != Reading::Auto)
        return false;
    utf16_ = utf16ByteOrder(head);
    return utf16_ != 0;
}

bool TextReader::Rows::utf8Row(std::string_view bytes, std::size_t begin)
{
    // A row that fails is not passed on to row(), so false leaves the caller free to read it
    // another way.
    if (!isValidUtf8(bytes))
        return false;
    row(bytes, begin, RowKind::Utf8);
    return true;
}

void TextReader::feed(std::string_view bytes, Rows& rows)
{
    if (bytes.empty())
        return;
    // The two bytes may come in separate pieces: "a" is held in head_ and the call returns; with
    // "bc" next, "ab" is looked at and fed, then "c" follows as the rest.
    if (!headSeen_) {
        // The first two bytes tell whether the text is UTF-16.
        const std::size_t take = std::min(bytes.size(), 2 - head_.size());
        head_.append(bytes.substr(0, take));
        bytes.remove_prefix(take);
        if (head_.size() < 2)
            return;
        lookAtHead(head_);
        // The head is part of the text, so it is fed like any other bytes, a UTF-16 mark included.
        // That must wait for lookAtHead(), whose answer decides where feedGathered() puts them.
        std::string head;
        head.swap(head_);
        feedGathered(head, rows);
    }
    feedGathered(bytes, rows);
}

void TextReader::feedGathered(std::string_view bytes, Rows& rows)
{
    if (bytes.empty())
        return;
    if (utf16_ != 0) {
        // UTF-16 is rare: its bytes are kept and converted as a whole at the end.
        pending_.append(bytes);
        return;
    }
    std::size_t i = 0;
    // The row before this CR has already ended; only the kind of break was open. An LF here
    // belongs to it and must not end another, empty row.
    if (pendingCr_) {
        pendingCr_ = false;
        if (bytes[0] == '\n') {
            noteBreak(LineBreak::CrLf);
            i = 1;
        } else {
            noteBreak(LineBreak::Cr);
        }
    }
    const char* data = bytes.data();
    const std::size_t n = bytes.size();
    while (i < n) {
        const std::size_t j = findLineBreak(bytes, i);
        if (j == n) {
            pending_.append(data + i, n - i);
            endsWithBreak_ = false;
            return;
        }
        if (pending_.empty()) {
            endRow(std::string_view(data + i, j - i), 0, rows);
        } else {
            pending_.append(data + i, j - i);
            endRow(pending_, 0, rows);
            pending_.clear();
        }
        // Stays true if nothing follows, and finish() then adds no empty row after the final
        // break.
        endsWithBreak_ = true;
        if (data[j] == '\n') {
            noteBreak(LineBreak::Lf);
            i = j + 1;
        } else if (j + 1 < n) {
            if (data[j + 1] == '\n') {
                noteBreak(LineBreak::CrLf);
                i = j + 2;
            } else {
                noteBreak(LineBreak::Cr);
                i = j + 1;
            }
        } else {
            pendingCr_ = true;  // the LF of a CR LF may come with the next piece
            i = j + 1;
        }
    }
}

void TextReader::notUtf16(Rows& rows)
{
    // Cleared first, or feedGathered() would only put the bytes back into pending_. The swap
    // empties pending_, so that the rows are cut from the start of the bytes and none is counted
    // twice.
    utf16_ = 0;
    std::string bytes;
    bytes.swap(pending_);
    feedGathered(bytes, rows);
}

void TextReader::readConverted()
{
    utf16_ = 0;
    converted_ = true;
    scanned_ = 0;
    rowStart_ = 0;
}

LineBreaks TextReader::finish(Rows& rows)
{
    if (!headSeen_ && !head_.empty()) {
        // Fewer than two bytes in all.
        headSeen_ = true;
        std::string head;
        head.swap(head_);
        feedGathered(head, rows);
    }
    if (pendingCr_) {
        pendingCr_ = false;
        noteBreak(LineBreak::Cr);
    }
    if (!endsWithBreak_) {
        endRow(pending_, 0, rows);
        std::string().swap(pending_);
    }
    // Without a final break the last row is open, and the record may have to supply a break for
    // it.
    return record_.finish(!endsWithBreak_);
}

bool TextReader::headHeld(std::string_view all, bool atEnd)
{
    if (headSeen_)
        return true;
    // Only automatic reading waits for two bytes, and only while more may come; at the end a
    // shorter head is looked at as it is and shows no UTF-16 mark.
    if (reading_ == Reading::Auto && all.size() < 2 && !atEnd)
        return false;
    lookAtHead(all.substr(0, 2));
    return true;
}

void TextReader::feedHeld(std::string_view all, Rows& rows)
{
    if (!readsHeld(all, false))
        return;
    while (rowHeld(all, false, rows)) {
    }
}

void TextReader::dropHeld(std::size_t n)
{
    // Both offsets count from the start of the held bytes, so they move along when n bytes are
    // dropped in front: 100 and 130 become 0 and 30 for n = 100. n must not exceed either offset.
    rowStart_ -= n;
    scanned_ -= n;
}

LineBreaks TextReader::finishHeld(std::string_view all, Rows& rows)
{
    headSeen_ = true;
    if (readsHeld(all, true))
        while (rowHeld(all, true, rows)) {
        }
    return record_.finish(!endsWithBreak_);
}

// ----- TextDecoder -----

void TextDecoder::Decoded::row(std::string_view bytes, std::size_t, TextReader::RowKind kind)
{
    Line line;
    switch (kind) {
    case TextReader::RowKind::Ascii:
        widenAscii(bytes, line);
        break;
    case TextReader::RowKind::Utf8:
        decodeValidUtf8BeyondAscii(bytes, line);
        nonAscii.push_back(lines.size());
        break;
    case TextReader::RowKind::Windows1252:
        // The first Windows-1252 row changes the reading of the whole text, so the earlier rows
        // beyond ASCII are decoded again. ASCII rows are the same in both encodings and stay.
        if (!windows1252) {
            windows1252 = true;
            for (std::size_t idx : nonAscii) {
                // These lines were valid UTF-8, so their UTF-8 form is exactly the bytes read.
                const std::string utf8 = toUtf8(lines[idx]);
                decodeWindows1252(utf8, lines[idx]);
            }
            std::vector<std::size_t>().swap(nonAscii);
        }
        if (isAscii(bytes))
            widenAscii(bytes, line);
        else
            decodeWindows1252(bytes, line);
        break;
    }
    lines.push_back(std::move(line));
}

bool TextDecoder::Decoded::utf8Row(std::string_view bytes, std::size_t)
{
    // Checked while it is decoded, in one pass.
    Line line;
    // On failure neither list has been touched, so the same bytes can still come in through row()
    // without leaving a double.
    if (!decodeStrictUtf8(bytes, line))
        return false;
    nonAscii.push_back(lines.size());
    lines.push_back(std::move(line));
    return true;
}

void TextDecoder::feed(std::string_view bytes)
{
    reader_.feed(bytes, decoded_);
}

DecodedText TextDecoder::finish()
{
    DecodedText out;
    if (reader_.utf16() != 0) {
        std::string& bytes = reader_.utf16Bytes();
        // UTF-16 units are two bytes each, so an odd count, such as 5 bytes after an FF FE start,
        // cannot be whole UTF-16.
        if (bytes.size() % 2 == 0) {
            // A UTF-16 text goes through the compact store, where UTF-16 is converted.
            out = readCompactText(bytes).decodeAll();
            *this = TextDecoder(reading_);
            return out;
        }
        // Not whole UTF-16 units: the kept bytes are read as any other text.
        reader_.notUtf16(decoded_);
    }
    // Must come before the format is read and the lines are moved: it can still deliver the last
    // row, and that row may turn the text into Windows-1252.
    out.breaks = reader_.finish(decoded_);
    out.format.encoding = reader_.windows1252() ? Encoding::Windows1252 : Encoding::Utf8;
    out.format.byteOrderMark = reader_.byteOrderMark();
    out.format.finalBreak = reader_.finalBreak();
    out.lines = std::move(decoded_.lines);
    *this = TextDecoder(reading_);
    return out;
}

DecodedText decodeText(std::string_view bytes, Reading reading)
{
    TextDecoder d(reading);
    d.feed(bytes);
    return d.finish();
}

}  // namespace tabulex
