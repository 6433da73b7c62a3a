#include "ui/ColumnPointing.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

#include "ops/columns/CopyColumn.h"
#include "ops/columns/ReplaceInColumn.h"
#include "ui/ColumnRuler.h"
#include "ui/MainWindow.h"
#include "ui/ModeTable.h"
#include "ui/NumberEdit.h"

namespace tabulex::ui {

namespace {

constexpr const char* kAutoResetBox = "CheckBox17";
// The fields besides the band's that decide whether a band mode's run refuses.
constexpr int kCopyMode = 75;
constexpr const char* kCopyTarget = "umNumberEdit27";
constexpr int kReplaceMode = 61;
constexpr const char* kReplaceFind = "PieComboBox6";
constexpr const char* kReplaceWith = "PieComboBox7";
constexpr int kTotalMode = 63;

}  // namespace

ColumnPointing::ColumnPointing(MainWindow& window) : QObject(&window), window_(window)
{
    shade_ = new BandShade(window_.editor());

    // The ruler stands over the editor in front: the main editor, or the spreadsheet surface.
    ruler_ = new ColumnRuler(
        QStringLiteral("EditorRuler"),
        [this]() -> TextArea* { return window_.spreadsheet().isHidden() ? &window_.editor() : &window_.spreadsheet(); },
        ColumnRuler::Numbers::Whole);
    ruler_->setMarksCaret(true);
    ruler_->follow(window_.editor());
    ruler_->follow(window_.spreadsheet());
    QWidget* editors = window_.editor().parentWidget();
    if (auto* column = qobject_cast<QVBoxLayout*>(editors->parentWidget()->layout()))
        column->insertWidget(column->indexOf(editors), ruler_);
    rulerAction_ = new QAction(QStringLiteral("Column ruler"), &window_);
    rulerAction_->setObjectName(QStringLiteral("ShowColumnRuler"));
    rulerAction_->setCheckable(true);
    rulerAction_->setChecked(true);
    connect(rulerAction_, &QAction::toggled, this, &ColumnPointing::updateRulerVisibility);
    connect(&window_.editor(), &TextArea::fontSizeChanged, this, &ColumnPointing::updateRulerVisibility);
    updateRulerVisibility();

    // "Block Selection": the toolbar button, its key and the status bar's indicator.
    blockAction_ = new QAction(QStringLiteral("Block Selection"), &window_);
    blockAction_->setObjectName(QStringLiteral("BlockSelection"));
    blockAction_->setCheckable(true);
    blockAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    blockAction_->setShortcutContext(Qt::WindowShortcut);
    window_.addAction(blockAction_);
    connect(blockAction_, &QAction::toggled, this, &ColumnPointing::setBlockMode);
    if (QToolButton* button = window_.toolButton(QStringLiteral("BlockSelectionButton"))) {
        connect(button, &QToolButton::toggled, blockAction_, &QAction::setChecked);
        connect(blockAction_, &QAction::toggled, button, &QToolButton::setChecked);
    }
    blockIndicator_ = new QLabel(QStringLiteral("BLOCK"), window_.statusBar());
    blockIndicator_->setObjectName(QStringLiteral("BlockModeIndicator"));
    blockIndicator_->setStatusTip(QStringLiteral("Block Selection is on: a drag or Shift+arrow selects a block"));
    blockIndicator_->setFrameShape(QFrame::Panel);
    blockIndicator_->setFrameShadow(QFrame::Sunken);
    blockIndicator_->setContentsMargins(3, 0, 3, 0);
    blockIndicator_->hide();
    blockSize_ = new QLabel(window_.statusBar());
    blockSize_->setObjectName(QStringLiteral("BlockSizePanel"));
    blockSize_->setFrameShape(QFrame::Panel);
    blockSize_->setFrameShadow(QFrame::Sunken);
    blockSize_->setContentsMargins(3, 0, 3, 0);
    blockSize_->hide();
    window_.statusBar()->addPermanentWidget(blockSize_);
    window_.statusBar()->addPermanentWidget(blockIndicator_);

    // A block made in either editor fills the fields when the mouse button or key is released.
    for (TextArea* area : {&window_.editor(), &window_.spreadsheet()}) {
        connect(area, &TextArea::mouseReleased, this, [this, area] { released(*area); });
        connect(area, &TextArea::keyUp, this, [this, area] { released(*area); });
        connect(area, &QsciScintilla::selectionChanged, this, &ColumnPointing::showBlockSize);
    }
    connect(&window_.editor(), &QsciScintilla::selectionChanged, this, &ColumnPointing::updateHighlight);
    connect(&window_.editor(), &TextArea::editingHiddenSelection, this, &ColumnPointing::selectShownBand);

    // "Band from Selection" in the capture menu, for the modes with column fields.
    QMenu* menu = window_.captureMenu();
    bandFromSelection_ = menu->addAction(QStringLiteral("Band from Selection"));
    bandFromSelection_->setObjectName(QStringLiteral("BandFromSelection"));
    connect(bandFromSelection_, &QAction::triggered, this, &ColumnPointing::bandFromSelection);
    connect(menu, &QMenu::aboutToShow, this, [this] {
        const ModeInfo* mode = shownMode();
        bandFromSelection_->setVisible(mode && mode->block.any());
        TextArea* focused = qobject_cast<TextArea*>(QApplication::focusWidget());
        menuEditor_ = focused ? focused : (window_.spreadsheet().isHidden() ? &window_.editor() : &window_.spreadsheet());
    });

    // The band follows its fields, the row restraint, the mode shown and the text.
    for (const ModeInfo& m : modes()) {
        panels_.emplace_back(&m, window_.findChild<QWidget*>(QStringLiteral("ToolBar%1").arg(m.panel)));
        for (const char* name : {m.block.start, m.block.end, m.block.at, kRowField, kToField}) {
            if (!name || fields_.count(name))
                continue;
            if (auto* field = window_.findChild<NumberEdit*>(QString::fromLatin1(name))) {
                fields_[name] = field;
                if (name == kRowField || name == kToField)
                    connect(field, &NumberEdit::valueChanged, this, &ColumnPointing::rowsChanged);
                connect(field, &NumberEdit::valueChanged, this, &ColumnPointing::updateBand);
            }
        }
    }
    if (auto* target = window_.findChild<NumberEdit*>(QString::fromLatin1(kCopyTarget))) {
        fields_[kCopyTarget] = target;
        connect(target, &NumberEdit::valueChanged, this, &ColumnPointing::updateBand);
    }
    for (const char* name : {kReplaceFind, kReplaceWith})
        if (auto* box = window_.findChild<QComboBox*>(QString::fromLatin1(name))) {
            replaceBoxes_.push_back(box);
            connect(box, &QComboBox::editTextChanged, this, &ColumnPointing::updateBand);
            connect(box, &QComboBox::currentTextChanged, this, &ColumnPointing::updateBand);
        }
    if (auto* autoReset = window_.findChild<QAbstractButton*>(QString::fromLatin1(kAutoResetBox))) {
        // The user's own click on the box is the user's choice from then on.
        connect(autoReset, &QAbstractButton::toggled, this, [this] {
            if (!holding_)
                held_.reset();
        });
        connect(autoReset, &QAbstractButton::toggled, this, &ColumnPointing::updateBand);
    }
    connect(&window_, &MainWindow::panelShown, this, [this] {
        if (held_ && shownMode() != held_->mode)
            giveRowsBack();
        updateBand();
    });
    connect(&window_, &MainWindow::panelShown, this, &ColumnPointing::updateRulerVisibility);
    auto* later = new QTimer(this);
    later->setSingleShot(true);
    later->setInterval(0);
    connect(later, &QTimer::timeout, this, &ColumnPointing::updateBand);
    connect(&window_.editor(), &QsciScintilla::textChanged, later, qOverload<>(&QTimer::start));
}

const ModeInfo* ColumnPointing::shownMode() const
{
    // isHidden reads the panel's own state, so the panel still counts while the window itself is
    // not yet on screen. A panel that was not found is stored as null and skipped.
    for (const auto& [mode, panel] : panels_)
        if (panel && !panel->isHidden())
            return mode;
    return nullptr;
}

long long ColumnPointing::fieldValue(const char* name) const
{
    // A field that was not found reads as 0, which band() rejects as a start column.
    auto it = fields_.find(name);
    return it == fields_.end() ? 0 : it->second->value();
}

void ColumnPointing::setFieldValue(const char* name, long long value)
{
    if (auto it = fields_.find(name); it != fields_.end())
        it->second->setValue(value);
}

void ColumnPointing::fillFields(const SelectedBlock& block, TextArea& area)
{
    const ModeInfo* mode = shownMode();
    if (!mode || !mode->block.any())
        return;
    const BlockFields& f = mode->block;
    if (f.start)
        setFieldValue(f.start, block.start);
    if (f.end)
        setFieldValue(f.end, block.end);
    if (f.at)
        setFieldValue(f.at, block.start);
    if (f.rows) {
        // A band within one row names columns only (a header line is the natural place to
        // point at them): the run acts on the rows it would act on anyway.
        if (block.rows() > 1)
            holdRows(block, mode, area);
        else
            giveRowsBack();
    }
    updateBand();
}

void ColumnPointing::holdRows(const SelectedBlock& block, const ModeInfo* mode, TextArea& area)
{
    // The run then walks exactly these rows: "Auto reset" would give it the whole text.
    RowRestraint& rows = window_.session().rowRestraint;
    const bool user = held_ ? held_->userAutoReset : rows.autoReset();
    holding_ = true;
    rows.setAutoReset(false);
    rows.setFrom(block.firstRow);
    rows.setTo(block.lastRow);
    holding_ = false;
    held_ = HeldRows{mode, &area, block, block.firstRow, block.lastRow, user};
}

void ColumnPointing::giveRowsBack()
{
    if (!held_)
        return;
    const bool user = held_->userAutoReset;
    held_.reset();
    holding_ = true;
    window_.session().rowRestraint.setAutoReset(user);
    holding_ = false;
}

void ColumnPointing::rowsChanged()
{
    if (!held_ || holding_)
        return;
    const RowRestraint& rows = window_.session().rowRestraint;
    if (rows.from() == held_->from && rows.to() == held_->to)
        return;  // a run writes back the rows it walked
    if (rows.from() == 0 && rows.to() == 0)
        giveRowsBack();  // the Row/To reset
    else
        held_.reset();  // rows typed by hand: the restraint is the user's now
}

std::optional<bool> ColumnPointing::userAutoReset() const
{
    if (!held_)
        return std::nullopt;
    return held_->userAutoReset;
}

void ColumnPointing::released(TextArea& area)
{
    showBlockSize();
    const auto block = blockSelection(area);
    // A click leaves an empty block of one row: that is placing the caret, not pointing at
    // columns.
    if (block && (block->columns() != 0 || block->rows() > 1)) {
        fillFields(*block, area);
        if (&area == &window_.editor())
            filledFrom_ = block;
    } else if (held_ && held_->area == &area && selectionBand(area) != held_->selection) {
        giveRowsBack();  // the selection the rows came from is dropped
    }
    updateHighlight();
}

void ColumnPointing::bandFromSelection()
{
    TextArea* area = menuEditor_ ? menuEditor_ : &window_.editor();
    if (const auto band = selectionBand(*area)) {
        fillFields(*band, *area);
        if (area == &window_.editor())
            filledFrom_ = band;
        updateHighlight();
    }
}

void ColumnPointing::updateHighlight()
{
    TextArea& editor = window_.editor();
    bool hide = false;
    if (filledFrom_) {
        if (selectionBand(editor) == filledFrom_)
            hide = shade_->band().has_value();
        else
            filledFrom_.reset();  // another selection: it shows as it is
    }
    editor.setSelectionShown(!hide);
}

void ColumnPointing::selectShownBand()
{
    if (!filledFrom_ || !shade_->band())
        return;
    // The block's rows, the columns the shade shows on them.
    SelectedBlock band = *filledFrom_;
    band.start = shade_->band()->start;
    band.end = shade_->band()->end;
    TextArea& editor = window_.editor();
    auto send = [&editor](unsigned int message, unsigned long wParam = 0, long lParam = 0) {
        return editor.SendScintilla(message, wParam, lParam);
    };
    // The position of a column (from 0) in a line, with the blanks beyond the line's end.
    auto at = [&](long lineStart, long lineEnd, long long column) -> std::pair<long, long> {
        const long length = send(QsciScintillaBase::SCI_COUNTCHARACTERS, static_cast<unsigned long>(lineStart), lineEnd);
        if (column >= length)
            return {lineEnd, static_cast<long>(column - length)};
        return {send(QsciScintillaBase::SCI_POSITIONRELATIVE, static_cast<unsigned long>(lineStart),
                     static_cast<long>(column)),
                0};
    };
    const long lines = send(QsciScintillaBase::SCI_GETLINECOUNT);
    // One plain selection per row (a block would be taken in screen cells again).
    send(QsciScintillaBase::SCI_SETEMPTYSELECTION,
         static_cast<unsigned long>(send(QsciScintillaBase::SCI_GETCURRENTPOS)));
    unsigned long index = 0;
    for (long long row = band.firstRow; row <= band.lastRow && row <= lines; ++row, ++index) {
        const auto line = static_cast<unsigned long>(row - 1);
        const long lineStart = send(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
        const long lineEnd = send(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
        const auto [from, fromSpace] = at(lineStart, lineEnd, band.start - 1);
        const auto [to, toSpace] = at(lineStart, lineEnd, band.end - 1);
        send(index == 0 ? QsciScintillaBase::SCI_SETSELECTION : QsciScintillaBase::SCI_ADDSELECTION,
             static_cast<unsigned long>(to), from);
        send(QsciScintillaBase::SCI_SETSELECTIONNANCHORVIRTUALSPACE, index, fromSpace);
        send(QsciScintillaBase::SCI_SETSELECTIONNCARETVIRTUALSPACE, index, toSpace);
    }
    filledFrom_.reset();
    editor.setSelectionShown(true);
}

void ColumnPointing::setBlockMode(bool on)
{
    for (TextArea* area : {&window_.editor(), &window_.spreadsheet()}) {
        area->setBlockMode(on);
        // A placed caret is an empty block under block mode; without it, a plain caret.
        if (!on && area->SendScintilla(QsciScintillaBase::SCI_SELECTIONISRECTANGLE) &&
            area->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEMPTY))
            area->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION,
                                static_cast<unsigned long>(area->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)));
    }
    blockAction_->setChecked(on);
    blockIndicator_->setVisible(on);
    showBlockSize();
}

bool ColumnPointing::blockMode() const
{
    return blockAction_->isChecked();
}

void ColumnPointing::showBlockSize()
{
    const TextArea& front = window_.spreadsheet().isHidden() ? window_.editor() : window_.spreadsheet();
    const auto block = blockSelection(front);
    // A placed caret under block mode is an empty block of one row: no block to measure.
    if (!block || (block->rows() == 1 && block->columns() == 0)) {
        blockSize_->hide();
        return;
    }
    blockSize_->setText(QStringLiteral("Block: %1 \u00d7 %2").arg(block->rows()).arg(block->columns()));
    blockSize_->show();
}

std::optional<ShadedBand> ColumnPointing::band() const
{
    const ModeInfo* mode = shownMode();
    if (!mode || !mode->block.band())
        return std::nullopt;
    ShadedBand band;
    band.start = fieldValue(mode->block.start);
    band.end = fieldValue(mode->block.end);
    if (mode->number == kTotalMode && band.start == 0 && band.end > 0) {
        band.start = 1;  // Total reads a start of 0 as the first E characters
        band.end += 1;
    }
    if (band.start < 1 || band.end <= band.start)
        return std::nullopt;
    // Nothing is shaded where the run would refuse.
    if (mode->number == kCopyMode && ops::copyColumnRefusal({band.start, band.end, fieldValue(kCopyTarget)}))
        return std::nullopt;
    if (mode->number == kReplaceMode && replaceBoxes_.size() == 2 &&
        ops::passesNeverEnd({fromUtf8(replaceBoxes_[0]->currentText().toStdString()),
                             fromUtf8(replaceBoxes_[1]->currentText().toStdString()), band.start, band.end}))
        return std::nullopt;
    // The rows the run walks: the whole text, or the restraint as the run normalises it.
    const auto lines = static_cast<long long>(window_.editorSurface().lineCount());
    band.firstRow = 1;
    band.lastRow = lines;
    const RowRestraint& rows = window_.session().rowRestraint;
    if (mode->block.rows && !rows.autoReset()) {
        band.firstRow = std::max(rows.from(), 1LL);
        band.lastRow = rows.to() == 0 || rows.to() > lines ? lines : rows.to();
    }
    if (mode->block.rows && band.firstRow >= band.lastRow)
        return std::nullopt;  // the run refuses this restraint
    return band;
}

void ColumnPointing::updateBand()
{
    const auto b = band();
    shade_->setBand(b);
    updateHighlight();
    if (b)
        ruler_->setBand(std::make_pair(b->start, b->end));
    else
        ruler_->setBand(std::nullopt);
    ruler_->update();  // the editor in front may have changed
}

void ColumnPointing::updateRulerVisibility()
{
    // A panel with a ruler of its own (Insert CR) stands right above the editor: one ruler is
    // shown there, not two.
    bool panelRuler = false;
    for (const ColumnRuler* other : window_.findChildren<ColumnRuler*>()) {
        if (other != ruler_ && other->isVisibleTo(&window_))
            panelRuler = true;
    }
    ruler_->setVisible(rulerAction_->isChecked() && !panelRuler && ColumnRuler::fixedPitch(window_.editor()));
}

}  // namespace tabulex::ui
