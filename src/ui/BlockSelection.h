// Pointing at columns in the editors: the block (rectangular) selection read as a band of
// character columns and rows, and the shading of a band on the lines in view.
#pragma once

#include <QObject>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace tabulex::ui {

class TextArea;

// A band of character columns over a range of rows, as the fields take it: columns from 1,
// `end` the column after the band's last, rows from 1, both included.
struct SelectedBlock {
    long long start = 1;
    long long end = 1;
    long long firstRow = 1;
    long long lastRow = 1;

    long long rows() const { return lastRow - firstRow + 1; }
    long long columns() const { return end - start; }
    bool operator==(const SelectedBlock&) const = default;
};

// The block selection of the editor, or nothing when its selection is not rectangular. The
// columns are counted in characters on the line where the selection started (a TAB is one
// column, a wide character one), blanks beyond the line's end included.
std::optional<SelectedBlock> blockSelection(const TextArea& area);

// Any non-empty selection as a band: a block as above; a stream selection gives the columns of
// its two ends, each counted on its own line, and the rows between them.
std::optional<SelectedBlock> selectionBand(const TextArea& area);

// What the editor shades: columns start..end-1 of rows firstRow..lastRow (from 1). Rows past
// the last line and columns past a line's end are simply not there to shade.
struct ShadedBand {
    long long start = 1;
    long long end = 1;
    long long firstRow = 1;
    long long lastRow = 1;
    bool operator==(const ShadedBand&) const = default;
};

// Shades a band with an indicator of the editor: a tint under the text, which never enters the
// text, the clipboard, a saved file or a printout. Only the lines in view carry it, so the cost
// of an update does not grow with the document; scrolling, resizing and edits bring it along.
class BandShade : public QObject {
    Q_OBJECT
public:
    explicit BandShade(TextArea& area);

    // The band to shade, or nothing.
    void setBand(std::optional<ShadedBand> band);
    const std::optional<ShadedBand>& band() const { return band_; }
    // Shades the band on the lines now in view (and clears what was shaded before).
    void refresh();
    // The indicator that carries the shade.
    int indicator() const { return indicator_; }

    // The shaded byte ranges of the editor's text, [from, to), in order (for tests).
    std::vector<std::pair<long, long>> shadedRanges() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TextArea& area_;
    std::optional<ShadedBand> band_;
    int indicator_ = 0;
    bool shaded_ = false;        // something may carry the indicator
    bool refreshQueued_ = false; // an edit asked for a refresh once the events are handled
};

}  // namespace tabulex::ui
