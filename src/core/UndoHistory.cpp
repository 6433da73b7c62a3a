#include "core/UndoHistory.h"

#include <memory>
#include <new>
#include <stdexcept>

#include <zstd.h>

namespace tabulex {

namespace {

// Fast settings: a step is packed after every run and unpacked by every Undo and Redo, so
// speed counts for more than the last few per cent of size (text still shrinks several times).
constexpr int kLevel = 1;

struct ContextDeleter {
    void operator()(ZSTD_CCtx* c) const { ZSTD_freeCCtx(c); }
};

}  // namespace

UndoHistory::Step UndoHistory::pack(std::string name, std::string_view text, int surface)
{
    static const std::unique_ptr<ZSTD_CCtx, ContextDeleter> context{ZSTD_createCCtx()};
    Step step;
    step.name = std::move(name);
    step.size = text.size();
    step.surface = surface;
    step.packed.resize(ZSTD_compressBound(text.size()));
    ZSTD_CCtx_reset(context.get(), ZSTD_reset_session_and_parameters);
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, kLevel);
    // Both cores where the library has threads; without them the setting is refused and the
    // packing runs on this thread.
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_nbWorkers, 2);
    const std::size_t n =
        ZSTD_compress2(context.get(), step.packed.data(), step.packed.size(), text.data(), text.size());
    if (ZSTD_isError(n))
        throw std::bad_alloc();
    step.packed.resize(n);
    step.packed.shrink_to_fit();
    return step;
}

std::string UndoHistory::unpack(const Step& step)
{
    std::string text(step.size, '\0');
    const std::size_t n = ZSTD_decompress(text.data(), text.size(), step.packed.data(), step.packed.size());
    if (ZSTD_isError(n) || n != step.size)
        throw std::runtime_error("a step of the undo history cannot be unpacked");
    return text;
}

void UndoHistory::setBudget(std::size_t bytes)
{
    budget_ = bytes;
    trim(!undo_.empty() ? &undo_.back() : (!redo_.empty() ? &redo_.back() : nullptr));
}

void UndoHistory::record(std::string name, std::string_view before, int surface)
{
    dropAll(redo_);
    undo_.push_back(pack(std::move(name), before, surface));
    held_ += undo_.back().packed.size();
    trim(&undo_.back());
}

const std::string& UndoHistory::undoName() const
{
    static const std::string kNone;
    return undo_.empty() ? kNone : undo_.back().name;
}

const std::string& UndoHistory::redoName() const
{
    static const std::string kNone;
    return redo_.empty() ? kNone : redo_.back().name;
}

std::string UndoHistory::move(std::deque<Step>& from, std::deque<Step>& to, std::string_view current)
{
    Step& step = from.back();
    // The shown text is packed first: should that fail, the history is as it was.
    Step again = pack(step.name, current, step.surface);
    std::string text = unpack(step);
    held_ -= step.packed.size();
    from.pop_back();
    held_ += again.packed.size();
    to.push_back(std::move(again));
    trim(&to.back());
    return text;
}

std::string UndoHistory::undo(std::string_view current)
{
    return move(undo_, redo_, current);
}

std::string UndoHistory::redo(std::string_view current)
{
    return move(redo_, undo_, current);
}

void UndoHistory::clear()
{
    dropAll(undo_);
    dropAll(redo_);
}

void UndoHistory::dropAll(std::deque<Step>& steps)
{
    for (const Step& s : steps)
        held_ -= s.packed.size();
    steps.clear();
}

void UndoHistory::trim(const Step* keep)
{
    while (held_ > budget_) {
        if (!undo_.empty() && &undo_.front() != keep) {
            held_ -= undo_.front().packed.size();
            undo_.pop_front();
        } else if (!redo_.empty() && &redo_.front() != keep) {
            // redo_ holds the furthest step first.
            held_ -= redo_.front().packed.size();
            redo_.pop_front();
        } else {
            break;
        }
    }
}

}  // namespace tabulex
