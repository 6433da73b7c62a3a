#include "core/UndoHistory.h"

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>

#include <zstd.h>

#include "core/Check.h"

namespace tabulex {

namespace {

// Fast settings: a step is packed after every run and unpacked by every Undo and Redo, so
// speed counts for more than the last few per cent of size (text still shrinks several times).
constexpr int kLevel = 1;

// Packing and unpacking go in pieces of this many bytes of text, with a yield after each.
constexpr std::size_t kPiece = 1 << 20;

struct ContextDeleter {
    void operator()(ZSTD_CCtx* c) const { ZSTD_freeCCtx(c); }
    void operator()(ZSTD_DCtx* c) const { ZSTD_freeDCtx(c); }
};

}  // namespace

PackedText PackedText::pack(std::initializer_list<std::string_view> parts, const std::function<void()>& yield)
{
    if (parts.size() == 0)
        return pack({std::string_view()}, yield);
    static const std::unique_ptr<ZSTD_CCtx, ContextDeleter> context{ZSTD_createCCtx()};
    PackedText packed;
    for (const std::string_view part : parts)
        packed.size_ += part.size();
    ZSTD_CCtx_reset(context.get(), ZSTD_reset_session_and_parameters);
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, kLevel);
    // Both cores where the library has threads; without them the setting is refused and the
    // packing runs on this thread.
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_nbWorkers, 2);
    ZSTD_CCtx_setPledgedSrcSize(context.get(), packed.size_);
    // The packed bytes go into pieces of their own: a new piece when one is full.
    const std::size_t pieceSize = std::min(kPiece, ZSTD_compressBound(packed.size_));
    ZSTD_outBuffer out{nullptr, 0, 0};
    const auto nextPiece = [&] {
        if (out.dst)
            packed.pieces_.back().resize(out.pos);
        packed.pieces_.emplace_back(pieceSize, '\0');
        out = {packed.pieces_.back().data(), pieceSize, 0};
    };
    nextPiece();
    const std::size_t partCount = parts.size();
    std::size_t partIndex = 0;
    for (const std::string_view part : parts) {
        ++partIndex;
        std::size_t at = 0;
        do {
            const std::size_t piece = std::min(kPiece, part.size() - at);
            const bool last = partIndex == partCount && at + piece == part.size();
            ZSTD_inBuffer in{part.data() + at, piece, 0};
            std::size_t left = 0;
            do {
                if (out.pos == out.size)
                    nextPiece();
                left = ZSTD_compressStream2(context.get(), &out, &in, last ? ZSTD_e_end : ZSTD_e_continue);
                if (ZSTD_isError(left))
                    throw std::bad_alloc();
            } while (last ? left != 0 : in.pos < in.size);
            at += piece;
            if (!last && piece > 0 && yield)
                yield();
        } while (at < part.size());
    }
    packed.pieces_.back().resize(out.pos);
    packed.pieces_.back().shrink_to_fit();
    for (const std::string& p : packed.pieces_)
        packed.packedSize_ += p.size();
    return packed;
}

void PackedText::unpackTo(const std::function<void(std::string_view)>& out,
                          const std::function<void()>& yield) const
{
    static const std::unique_ptr<ZSTD_DCtx, ContextDeleter> context{ZSTD_createDCtx()};
    ZSTD_DCtx_reset(context.get(), ZSTD_reset_session_and_parameters);
    std::string buffer(std::min(kPiece, size_), '\0');
    std::size_t at = 0;
    std::size_t left = 1;
    for (const std::string& piece : pieces_) {
        ZSTD_inBuffer in{piece.data(), piece.size(), 0};
        while (left != 0) {
            ZSTD_outBuffer room{buffer.data(), std::min(buffer.size(), size_ - at), 0};
            const std::size_t read = in.pos;
            left = ZSTD_decompressStream(context.get(), &room, &in);
            if (ZSTD_isError(left))
                throw std::runtime_error("a step of the undo history cannot be unpacked");
            at += room.pos;
            if (room.pos > 0)
                out(std::string_view(buffer.data(), room.pos));
            // No progress: this piece is used up, the next one goes on.
            if (room.pos == 0 && in.pos == read)
                break;
            if (yield && left != 0)
                yield();
        }
    }
    if (left != 0 || at != size_)
        throw std::runtime_error("a step of the undo history cannot be unpacked");
}

std::string PackedText::unpack(const std::function<void()>& yield) const
{
    std::string text;
    text.reserve(size_);
    unpackTo([&text](std::string_view bytes) { text += bytes; }, yield);
    return text;
}

UndoHistory::Step UndoHistory::pack(StepInfo info, std::string_view text) const
{
    return Step{std::move(info), PackedText::pack(text, yield), true};
}

void UndoHistory::setBudget(std::size_t bytes)
{
    budget_ = bytes;
    trim(!undo_.empty() ? &undo_.back() : (!redo_.empty() ? &redo_.back() : nullptr));
}

void UndoHistory::record(StepInfo step, std::string_view before, bool finalBreak)
{
    Step packed = pack(std::move(step), before);
    packed.finalBreak = finalBreak;
    push(std::move(packed));
}

void UndoHistory::record(StepInfo step, PackedText before, bool finalBreak)
{
    push(Step{std::move(step), std::move(before), finalBreak});
}

void UndoHistory::push(Step step)
{
    dropAll(redo_);
    // A new step from a text before the mark: the marked text is no longer one the shown text
    // is made from, and the steps start again where they part.
    mark_ = std::min(mark_, gone_.size() + undo_.size());
    undo_.push_back(std::move(step));
    held_ += undo_.back().text.packedSize();
    trim(&undo_.back());
}

void UndoHistory::recordUndone(StepInfo step, std::string_view after, bool finalBreak)
{
    dropAll(redo_);
    redo_.push_back(pack(std::move(step), after));
    redo_.back().finalBreak = finalBreak;
    held_ += redo_.back().text.packedSize();
    trim(&redo_.back());
}

void UndoHistory::dropRedo()
{
    dropAll(redo_);
}

std::vector<const StepInfo*> UndoHistory::madeSteps() const
{
    // Undone to a text before the mark, the shown text is made of no step since it.
    std::vector<const StepInfo*> steps;
    for (std::size_t i = mark_; i < gone_.size() + undo_.size(); ++i)
        steps.push_back(i < gone_.size() ? &gone_[i] : &undo_[i - gone_.size()].info);
    return steps;
}

const StepInfo* UndoHistory::newestStep() const
{
    if (!undo_.empty())
        return &undo_.back().info;
    return gone_.empty() ? nullptr : &gone_.back();
}

const std::string& UndoHistory::undoName() const
{
    static const std::string kNone;
    return undo_.empty() ? kNone : undo_.back().info.name;
}

const std::string& UndoHistory::redoName() const
{
    static const std::string kNone;
    return redo_.empty() ? kNone : redo_.back().info.name;
}

std::string UndoHistory::move(std::deque<Step>& from, std::deque<Step>& to, std::string_view current,
                              bool& finalBreak)
{
    std::string text;
    text.reserve(from.back().text.size());
    move(from, to, current, finalBreak, [&text](std::string_view bytes) { text += bytes; });
    return text;
}

void UndoHistory::move(std::deque<Step>& from, std::deque<Step>& to, std::string_view current, bool& finalBreak,
                       const std::function<void(std::string_view)>& out)
{
    Step& step = from.back();
    // The shown text is packed first: should that or the unpacking fail, the history is as it was.
    Step again = pack(step.info, current);
    again.finalBreak = finalBreak;
    step.text.unpackTo(out, yield);
    finalBreak = step.finalBreak;
    held_ -= step.text.packedSize();
    from.pop_back();
    held_ += again.text.packedSize();
    to.push_back(std::move(again));
    trim(&to.back());
}

void UndoHistory::move(bool back, std::string_view current, bool& finalBreak,
                       const std::function<void(std::string_view)>& out)
{
    if (back)
        move(undo_, redo_, current, finalBreak, out);
    else
        move(redo_, undo_, current, finalBreak, out);
}

std::string UndoHistory::undo(std::string_view current)
{
    bool finalBreak = true;
    return move(undo_, redo_, current, finalBreak);
}

std::string UndoHistory::redo(std::string_view current)
{
    bool finalBreak = true;
    return move(redo_, undo_, current, finalBreak);
}

std::string UndoHistory::undo(std::string_view current, bool& finalBreak)
{
    return move(undo_, redo_, current, finalBreak);
}

std::string UndoHistory::redo(std::string_view current, bool& finalBreak)
{
    return move(redo_, undo_, current, finalBreak);
}

void UndoHistory::clear()
{
    dropAll(undo_);
    dropAll(redo_);
    gone_.clear();
    mark_ = 0;
}

void UndoHistory::dropAll(std::deque<Step>& steps)
{
    for (const Step& s : steps)
        held_ -= s.text.packedSize();
    steps.clear();
    TABULEX_CHECK(withinBudget());
}

bool UndoHistory::withinBudget() const
{
    std::size_t sum = 0;
    for (const auto* steps : {&undo_, &redo_})
        for (const Step& s : *steps)
            sum += s.text.packedSize();
    return sum == held_ && (held_ <= budget_ || undo_.size() + redo_.size() <= 1);
}

void UndoHistory::trim(const Step* keep)
{
    while (held_ > budget_) {
        if (!undo_.empty() && &undo_.front() != keep) {
            // The step's text goes; the step stays part of the shown text.
            held_ -= undo_.front().text.packedSize();
            gone_.push_back(std::move(undo_.front().info));
            undo_.pop_front();
        } else if (!redo_.empty() && &redo_.front() != keep) {
            // redo_ holds the furthest step first.
            held_ -= redo_.front().text.packedSize();
            redo_.pop_front();
        } else {
            break;
        }
    }
    TABULEX_CHECK(withinBudget());
}

}  // namespace tabulex
