// Pointing at columns instead of counting them: a block selection in the editor (or the
// spreadsheet surface) fills the shown mode's column fields and rows, the band those fields
// name is shaded in the editor and shown on a column ruler above it, and the status bar gives
// the block's size. Which field takes which value comes from the mode table.
#pragma once

#include <QObject>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/BlockSelection.h"

class QAction;
class QComboBox;
class QLabel;

namespace tabulex::ui {

class ColumnRuler;
class MainWindow;
struct ModeInfo;
class NumberEdit;
class TextArea;

class ColumnPointing : public QObject {
    Q_OBJECT
public:
    explicit ColumnPointing(MainWindow& window);

    // Puts a block, the selection of `area`, into the shown mode's fields; a mode without column
    // fields ignores it.
    void fillFields(const SelectedBlock& block, TextArea& area);
    // "Band from Selection" of the capture menu: the same for any selection of the editor the
    // menu was opened on.
    void bandFromSelection();

    // The persistent block mode ("Block Selection"): a plain drag and Shift+arrows select a
    // block in both editors.
    void setBlockMode(bool on);
    bool blockMode() const;

    // The band of the shown mode's fields, when they hold usable numbers: columns S..E-1 of the
    // rows the operation will walk.
    std::optional<ShadedBand> band() const;
    // Shades that band in the editor and shows it on the ruler.
    void updateBand();

    // The user's own "Auto reset" while a block's rows hold it off, else nothing: the window
    // state keeps the user's choice, never the block's.
    std::optional<bool> userAutoReset() const;

    BandShade& shade() { return *shade_; }
    ColumnRuler& ruler() { return *ruler_; }
    QAction* blockAction() const { return blockAction_; }
    QAction* rulerAction() const { return rulerAction_; }
    QLabel* blockSizeLabel() const { return blockSize_; }

private:
    // The mode whose panel shows, or null.
    const ModeInfo* shownMode() const;
    // A mouse button or key released in an editor: a block made there fills the fields.
    void released(TextArea& area);
    // The status bar's block size, for the editor in front.
    void showBlockSize();
    void updateRulerVisibility();
    // A block over rows restrains the runs of the mode it was made in while "Row:" and "To:" hold
    // its rows: "Auto reset" is held off meanwhile and given back as the user had it.
    void holdRows(const SelectedBlock& block, const ModeInfo* mode, TextArea& area);
    void giveRowsBack();
    void rowsChanged();
    // The editor's selection is hidden while it is the one that filled the fields and the band
    // they name is shaded: the shade, not the selection's screen cells, is what a run touches.
    void updateHighlight();
    // Before an edit of the hidden selection: the selection becomes the band on each of its
    // rows, so typing acts on the characters shown, also on rows with TABs or wide characters.
    void selectShownBand();
    long long fieldValue(const char* name) const;
    void setFieldValue(const char* name, long long value);

    MainWindow& window_;
    BandShade* shade_ = nullptr;
    ColumnRuler* ruler_ = nullptr;
    QAction* blockAction_ = nullptr;
    QAction* rulerAction_ = nullptr;
    QAction* bandFromSelection_ = nullptr;
    QLabel* blockIndicator_ = nullptr;
    QLabel* blockSize_ = nullptr;
    TextArea* menuEditor_ = nullptr;  // the editor the capture menu was last opened on
    struct HeldRows {
        const ModeInfo* mode = nullptr;
        TextArea* area = nullptr;
        SelectedBlock selection;  // the selection the rows came from
        long long from = 0;
        long long to = 0;
        bool userAutoReset = true;
    };
    std::optional<HeldRows> held_;
    bool holding_ = false;  // the rows and "Auto reset" are being set for a block
    std::optional<SelectedBlock> filledFrom_;  // the editor's selection that last filled the fields
    // Looked up once: each mode with its panel, the fields by name.
    std::vector<std::pair<const ModeInfo*, QWidget*>> panels_;
    std::map<std::string_view, NumberEdit*> fields_;
    std::vector<QComboBox*> replaceBoxes_;  // Replace in Column's FIND and REPLACE
};

}  // namespace tabulex::ui
