#include "core/OperationRunner.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "core/Check.h"
#include "core/StoredRows.h"

namespace tabulex {

OperationRunner::OperationRunner(Session& session, unsigned variant)
    : session_(session),
      runScope_(session),
      surface_((variant & Spreadsheet) ? session.spreadsheet() : session.editor()),
      variant_(variant)
{
}

// Matters when an exception leaves a run halfway: the progress pie and the busy flag are still
// taken back. After an ordinary end both markers are already clear, so neither is undone twice.
OperationRunner::~OperationRunner()
{
    if (pieShown_)
        session_.host().hideProgress();
    end();
}

void OperationRunner::raiseBusy()
{
    if (variant_ & Unflagged)
        return;
    // One run at a time raises the flag: a run inside another one would lower it too early.
    TABULEX_CHECK(session_.busyFlag == 0 && !busyRaised_);
    session_.busyFlag = 1;
    busyRaised_ = true;
}

void OperationRunner::lowerBusy()
{
    if (!busyRaised_)
        return;
    TABULEX_CHECK(session_.busyFlag == 1);
    session_.busyFlag = 0;
    busyRaised_ = false;
}

void OperationRunner::end()
{
    lowerBusy();
    pieShown_ = false;
    Lines().swap(work_);
    stored_.reset();
    builder_.reset();
    lent_ = nullptr;
    std::vector<LineBreak>().swap(kinds_);
    view_.reset();
    sink_.reset();
    snapshotDue_ = false;
}

// Only a run on the editor can stream; a spreadsheet run works in memory even while the session
// has a row stream.
bool OperationRunner::streaming() const
{
    return session_.rowStream != nullptr && &surface_ == &session_.editor();
}

bool OperationRunner::restrain()
{
    if (readStopped_)
        return false;
    session_.resetRowTo();
    RowRestraint& r = session_.rowRestraint;
    const bool wholeText = r.unset() && r.shortTextTaken();
    const auto n = static_cast<long long>(rows_);
    if (r.from() == 0)
        r.setFrom(1);
    if (r.to() == 0 || r.to() > n)
        r.setTo(n);
    if (r.from() >= r.to() && !wholeText) {
        session_.host().warn(kRestraintMessage);
        abandon();
        return false;
    }
    restrained_ = true;
    first_ = static_cast<std::size_t>(r.from() - 1);
    last_ = r.to() - 1;
    return true;
}

void OperationRunner::beginWalk(long long maximum)
{
    if ((variant_ & Unpolled) || readStopped_)
        return;
    session_.host().showProgress(maximum);
    pieShown_ = true;
}

bool OperationRunner::poll(long long position)
{
    if (readStopped_)
        return false;
    if (variant_ & Unpolled)
        return true;
    session_.host().yield();
    if (session_.stopRequest.raised()) {
        // In place, the rows done so far stay done: the rows treated and the untreated rest go
        // back in one piece (a stream's rows done are out already).
        if ((variant_ & InPlace) && stored_)
            keepRowsDone();
        session_.stopProcess();
        pieShown_ = false;
        abandon();
        return false;
    }
    session_.host().setProgress(position);
    return true;
}

const RowView& OperationRunner::prepareView()
{
    if (streaming())
        throw std::logic_error("this run needs the whole text, not a stream of rows");
    return openView(false);
}

const RowView& OperationRunner::openView(bool inWorkList)
{
    if (inWorkList) {
        if (!(variant_ & NoSnapshot) && session_.undoSnapshot.enabled())
            session_.snapshotFrom(surface_);
        const bool finalBreak = surface_.finalBreak();
        TextLines lines = surface_.textForRun();
        work_ = std::move(lines.lines);
        breaks_ = std::move(lines.breaks);
        view_ = std::make_unique<LinesRowView>(work_, breaks_, finalBreak);
    } else {
        snapshotAtStart();
        if (!readRows()) {
            rows_ = 0;
            first_ = 0;
            last_ = -1;
            return *view_;
        }
    }
    raiseBusy();
    rows_ = view_->rowCount();
    first_ = 0;
    last_ = static_cast<long long>(rows_) - 1;
    return *view_;
}

bool OperationRunner::readRows()
{
    if (variant_ & Unpolled) {
        view_ = surface_.rowsForRun();
        return true;
    }
    // A long text is read in pieces: the pie shows from the first of them (the walk sets its
    // own maximum), and a stop raised meanwhile ends the run.
    view_ = surface_.readRowsForRun([this] {
        Host& host = session_.host();
        if (!pieShown_) {
            host.showProgress(100);
            pieShown_ = true;
        }
        host.yield();
        return !session_.stopRequest.raised();
    });
    if (view_)
        return true;
    session_.stopProcess();
    pieShown_ = false;
    abandon();
    readStopped_ = true;
    // The steps after this one see no rows and leave.
    view_ = std::make_unique<OwnedLinesRowView>(TextLines{}, true);
    return false;
}

RowBuilder OperationRunner::resultBuilder()
{
    RowBuilder builder(view_ ? view_->commonBreak() : surface_.commonBreak());
    if (!view_ || readStopped_)
        return builder;
    const std::size_t about = view_->byteSize() + view_->byteSize() / 16 + 64;
    if (!sink_)
        sink_ = surface_.newText(about);
    if (sink_)
        builder.sendTo([sink = sink_.get()](std::string_view bytes) { sink->append(bytes); });
    else
        builder.reserve(about);
    return builder;
}

void OperationRunner::snapshotAtStart()
{
    if ((variant_ & NoSnapshot) || !session_.undoSnapshot.enabled())
        return;
    // The surface's bytes stay as they are until the frame replaces them: the snapshot is packed
    // from them then, and a run that writes nothing back takes none.
    if (surface_.utf8Text())
        snapshotDue_ = true;
    else
        session_.snapshotFrom(surface_);
}

void OperationRunner::snapshotBeforeWrite()
{
    if (!snapshotDue_)
        return;
    snapshotDue_ = false;
    session_.packSnapshotFrom(surface_);
}

bool OperationRunner::finishBuilt(RowBuilder& result, std::optional<long long> goToRow)
{
    if (readStopped_)
        return false;
    TABULEX_CHECK(view_ != nullptr);
    return finishWith([&] { return writeBuilt(result, !(variant_ & Unpolled)); }, goToRow);
}

bool OperationRunner::writeBuilt(RowBuilder& result, bool stoppable)
{
    const bool finalBreak = view_->finalBreak();
    // The old bytes are packed for Undo while the view still holds the editor still.
    snapshotBeforeWrite();
    if (sink_ && result.sent()) {
        // Built into the new text as it went: the rest, and it is shown.
        const PageArray<char> rest = result.takeBytes();
        view_.reset();
        sink_->commit(viewOf(rest), finalBreak);
        sink_.reset();
        return replaced(true);
    }
    sink_.reset();
    // The view reads the surface's own bytes: it goes before they are replaced.
    view_.reset();
    return replaced(surface_.adoptText(result.takeBytes(), finalBreak, writeCheck(stoppable)));
}

bool OperationRunner::finishWith(const std::function<bool()>& write, std::optional<long long> goToRow)
{
    lowerBusy();
    if (!write()) {
        session_.stopProcess();
        pieShown_ = false;
        abandon();
        return false;
    }
    if (goToRow) {
        if (&surface_ == &session_.editor())
            session_.goToLine(*goToRow);
        else if (*goToRow >= 0 && static_cast<std::size_t>(*goToRow) < surface_.lineCount())
            surface_.setCaret({static_cast<std::size_t>(*goToRow), 0});
    }
    if (pieShown_) {
        session_.host().hideProgress();
        pieShown_ = false;
    }
    if (!(variant_ & Unflagged))
        session_.richEdit3Change();
    end();
    return true;
}

KeepGoing OperationRunner::writeCheck(bool stoppable)
{
    Host& host = session_.host();
    StopRequest& stop = session_.stopRequest;
    return [&host, &stop, stoppable] {
        host.yield();
        return !(stoppable && stop.raised());
    };
}

bool OperationRunner::replaced(bool written)
{
    // The one place a run's change of the text is reported: the session makes it a step.
    if (written)
        session_.textReplaced(surface_);
    return written;
}

void OperationRunner::abandon()
{
    if (pieShown_)
        session_.host().hideProgress();
    end();
}

Outcome OperationRunner::refuse(const char* message)
{
    session_.host().warn(message);
    abandon();
    return Outcome::Refused;
}

namespace {

// The next row of a stream, as ASCII bytes where it is ASCII and `asBytes`, else as characters.
RowStream::Taken takeRow(RowStream& rows, bool asBytes, Line& line, std::string_view& bytes)
{
    if (asBytes)
        return rows.nextAscii(line, bytes);
    return rows.next(line) ? RowStream::Taken::Chars : RowStream::Taken::None;
}

}  // namespace

RowStream& OperationRunner::openRows()
{
    if (streaming()) {
        raiseBusy();
        return *session_.rowStream;
    }
    // A held text: its rows are read where the surface keeps them and the result is built as
    // bytes, written back at the end; or, where the surface holds lines, over the work list.
    if (surface_.holdsLines()) {
        // The surface's lines (lent, or a copy where a stop must leave them): the result is
        // written over them in place and handed back.
        openView(true);
        lent_ = &work_;
        stored_ = std::make_unique<StoredRows>(*view_, *lent_, kinds_);
    } else {
        openView(false);
        builder_ = std::make_unique<RowBuilder>(resultBuilder());
        stored_ = std::make_unique<StoredRows>(*view_, *builder_);
    }
    return *stored_;
}

bool OperationRunner::closeRows(std::optional<long long> goToRow)
{
    if (readStopped_)
        return false;
    if (!stored_)
        return finishWith([] { return true; }, std::nullopt);
    return finishWith([&] { return writeRows(!(variant_ & Unpolled)); }, goToRow);
}

bool OperationRunner::writeRows(bool stoppable)
{
    if (!lent_) {
        stored_.reset();
        return writeBuilt(*builder_, stoppable);
    }
    lent_->resize(stored_->resultRows());
    LineBreaks breaks = LineBreaks::fromKinds(std::move(kinds_), view_->commonBreak());
    stored_.reset();
    view_.reset();
    return replaced(surface_.replaceText({std::move(*lent_), std::move(breaks)}, writeCheck(stoppable)));
}

void OperationRunner::keepRowsDone()
{
    // The rows not yet done go unchanged after those done, and the rows a run adds at the end
    // stay as they were when it started: empty.
    stored_->copyRest();
    for (std::size_t row = stored_->resultRows(); row < rowsAtLeast_; ++row)
        stored_->append(Line());
    (void)writeRows(false);
}

Outcome OperationRunner::run(const Transform& transform, const std::function<void()>& afterCompleted,
                             const Extras& extras)
{
    // A stream must refuse before it reads a row; a held text knows its rows first, and the
    // restraint's refusal comes before the run's own.
    if (streaming() && extras.refusal)
        return refuse(extras.refusal);
    RowStream& rows = openRows();
    if (readStopped_)
        return Outcome::Stopped;
    const bool held = stored_ != nullptr;
    rowsAtLeast_ = extras.rowsAtLeast;
    first_ = 0;
    last_ = LLONG_MAX;
    if (held) {
        rows_ = std::max(rows_, extras.rowsAtLeast);
        last_ = static_cast<long long>(rows_) - 1;
    }
    // A stream's restraint holds when To (if given) lies after From and the text has a row after
    // From: the rows up to that one are read ahead, and a refusal comes before any row is put.
    // A row read ahead is kept as its bytes when it is ASCII and the run has a byte form (a
    // character takes four bytes), else moved in as characters, never copied.
    struct Ahead {
        Line line;
        std::string bytes;
        bool ascii = false;
    };
    std::vector<Ahead> ahead;
    RowRestraint& r = session_.rowRestraint;
    if (!(variant_ & WholeDocument) && held) {
        if (!restrain())
            return unrestrained();
    } else if (!(variant_ & WholeDocument)) {
        session_.resetRowTo();
        // The whole text, whatever its number of rows, needs no row read ahead.
        const bool wholeText = r.unset() && r.shortTextTaken();
        if (r.from() == 0)
            r.setFrom(1);
        const long long from = r.from();
        bool refused = r.to() != 0 && r.to() <= from;
        Line line;
        while (!wholeText && !refused && static_cast<long long>(ahead.size()) <= from) {
            std::string_view bytes;
            const RowStream::Taken taken = takeRow(rows, static_cast<bool>(extras.asciiRows), line, bytes);
            if (taken == RowStream::Taken::None)
                break;
            if (taken == RowStream::Taken::Ascii)
                ahead.push_back({Line(), std::string(bytes), true});
            else
                ahead.push_back({std::move(line), {}, false});
        }
        if (!wholeText && (refused || static_cast<long long>(ahead.size()) <= from))
            return refuse(kRestraintMessage);
        restrained_ = true;
        first_ = static_cast<std::size_t>(from - 1);
        last_ = r.to() == 0 ? LLONG_MAX : r.to() - 1;
    }
    if (extras.refusal)
        return refuse(extras.refusal);
    std::size_t row = 0;
    if (held) {
        // The rows before the range go as they are; the pie counts the rows up to its end.
        beginWalk(last_ + 1);
        stored_->copyUntil(first_);
        row = std::min(first_, stored_->rowCount());
    }
    const auto inRange = [&] { return row >= first_ && static_cast<long long>(row) <= last_; };
    auto pass = [&](Line& line) {
        if (!poll(static_cast<long long>(row)))
            return false;
        if (inRange())
            transform(line, row);
        rows.put(line);
        ++row;
        return true;
    };
    std::string changed;
    auto passAscii = [&](std::string_view bytes) {
        if (!poll(static_cast<long long>(row)))
            return false;
        if (inRange()) {
            extras.asciiRows(bytes, changed);
            rows.putAscii(changed);
        } else {
            rows.putAscii(bytes);
        }
        ++row;
        return true;
    };
    for (Ahead& a : ahead) {
        if (!(a.ascii ? passAscii(a.bytes) : pass(a.line)))
            return Outcome::Stopped;
        a = Ahead();  // a long row's memory goes as soon as it is written
    }
    std::vector<Ahead>().swap(ahead);
    Line line;
    for (;;) {
        if (held && static_cast<long long>(row) > last_) {
            stored_->copyRest();  // the rows after the range go as they are
            break;
        }
        std::string_view bytes;
        const RowStream::Taken taken = takeRow(rows, static_cast<bool>(extras.asciiRows), line, bytes);
        if (taken == RowStream::Taken::None)
            break;
        if (!(taken == RowStream::Taken::Chars ? pass(line) : passAscii(bytes)))
            return Outcome::Stopped;
    }
    // Rows beyond the text, each with the common break.
    if (held)
        row = std::max(row, stored_->rowCount());
    for (; row < extras.rowsAtLeast; ++row) {
        line.clear();
        if (inRange()) {
            if (!poll(static_cast<long long>(row)))
                return Outcome::Stopped;
            transform(line, row);
        }
        rows.append(line);
    }
    if (!held)
        rows_ = row;
    if (restrained_ && (r.to() == 0 || r.to() > static_cast<long long>(rows_)))
        r.setTo(static_cast<long long>(rows_));
    const std::optional<long long> goToRow =
        extras.goToRow ? extras.goToRow : restrained_ ? std::optional<long long>(last_) : std::nullopt;
    if (!closeRows(held ? goToRow : std::nullopt))
        return Outcome::Stopped;
    if (afterCompleted)
        afterCompleted();
    return Outcome::Completed;
}

// Turns "this row matched" into "this row is kept". Only the sign of lookAt counts: above 0 a row
// takes the flag of the row after it, below 0 that of the row before. Flags 0, 1, 0 with lookAt 1
// become 1, 0, 0, and without keepSelected 0, 1, 1.
void flagsOfKeptRows(std::vector<char>& flags, int lookAt, bool keepSelected)
{
    const std::size_t n = flags.size();
    if (lookAt > 0 && n > 0) {
        for (std::size_t i = 0; i + 1 < n; ++i)
            flags[i] = flags[i + 1];
        flags[n - 1] = 0;
    } else if (lookAt < 0 && n > 0) {
        // Runs from the end, so that each flag is copied on before it is overwritten.
        for (std::size_t i = n - 1; i > 0; --i)
            flags[i] = flags[i - 1];
        flags[0] = 0;
    }
    if (!keepSelected)
        for (char& f : flags)
            f = !f;
}

Outcome OperationRunner::filter(const RowFilter& filter)
{
    variant_ |= WholeDocument;
    RowStream& rows = openRows();
    if (readStopped_)
        return Outcome::Stopped;
    if (stored_)
        beginWalk(static_cast<long long>(rows_));
    rows.expectDrops();
    // With lookAt +1 the row before waits, copied, until the test of the row after it.
    bool waiting = false;
    bool waitingAscii = false;
    std::string waitingBytes;
    Line waitingLine;
    bool beforeSelected = false;
    const auto settle = [&](bool selected, bool ascii, std::string_view bytes, const Line& line) {
        if (selected != filter.keepSelected)
            rows.drop();
        else if (ascii)
            rows.putAscii(bytes);
        else
            rows.put(line);
    };
    const auto settleWaiting = [&](bool selected) {
        if (waiting)
            settle(selected, waitingAscii, waitingBytes, waitingLine);
    };
    std::size_t row = 0;
    Line line;
    for (;;) {
        std::string_view bytes;
        const RowStream::Taken taken = takeRow(rows, static_cast<bool>(filter.testAscii), line, bytes);
        if (taken == RowStream::Taken::None)
            break;
        if (!poll(static_cast<long long>(row)))
            return Outcome::Stopped;
        const bool ascii = taken == RowStream::Taken::Ascii;
        const bool matched = ascii ? filter.testAscii(bytes) : filter.test(line);
        if (filter.lookAt > 0) {
            settleWaiting(matched);
            waiting = true;
            waitingAscii = ascii;
            if (ascii)
                waitingBytes.assign(bytes);
            else
                waitingLine.swap(line);
        } else if (filter.lookAt < 0) {
            settle(beforeSelected, ascii, bytes, line);
            beforeSelected = matched;
        } else {
            settle(matched, ascii, bytes, line);
        }
        ++row;
    }
    settleWaiting(false);
    rows_ = row;
    if (!closeRows(std::nullopt))
        return Outcome::Stopped;
    return Outcome::Completed;
}

}  // namespace tabulex
