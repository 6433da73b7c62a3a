#include "ui/ColumnPointing.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

#include "ui/ColumnRuler.h"
#include "ui/MainWindow.h"
#include "ui/ModeTable.h"
#include "ui/NumberEdit.h"

namespace tabulex::ui {

namespace {

constexpr const char* kAutoResetBox = "CheckBox17";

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
                connect(field, &NumberEdit::valueChanged, this, &ColumnPointing::updateBand);
            }
        }
    }
    if (auto* autoReset = window_.findChild<QAbstractButton*>(QString::fromLatin1(kAutoResetBox)))
        connect(autoReset, &QAbstractButton::toggled, this, &ColumnPointing::updateBand);
    connect(&window_, &MainWindow::panelShown, this, &ColumnPointing::updateBand);
    connect(&window_, &MainWindow::panelShown, this, &ColumnPointing::updateRulerVisibility);
    auto* later = new QTimer(this);
    later->setSingleShot(true);
    later->setInterval(0);
    connect(later, &QTimer::timeout, this, &ColumnPointing::updateBand);
    connect(&window_.editor(), &QsciScintilla::textChanged, later, qOverload<>(&QTimer::start));
}

const ModeInfo* ColumnPointing::shownMode() const
{
    for (const auto& [mode, panel] : panels_)
        if (panel && !panel->isHidden())
            return mode;
    return nullptr;
}

long long ColumnPointing::fieldValue(const char* name) const
{
    auto it = fields_.find(name);
    return it == fields_.end() ? 0 : it->second->value();
}

void ColumnPointing::setFieldValue(const char* name, long long value)
{
    if (auto it = fields_.find(name); it != fields_.end())
        it->second->setValue(value);
}

void ColumnPointing::fillFields(const SelectedBlock& block)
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
        // The run then walks exactly these rows: "Auto reset" would give it the whole text.
        RowRestraint& rows = window_.session().rowRestraint;
        rows.setAutoReset(false);
        rows.setFrom(block.firstRow);
        rows.setTo(block.lastRow);
    }
    updateBand();
}

void ColumnPointing::released(TextArea& area)
{
    showBlockSize();
    const auto block = blockSelection(area);
    // A click leaves an empty block of one row: that is placing the caret, not pointing at columns.
    if (block && (block->columns() != 0 || block->rows() > 1))
        fillFields(*block);
}

void ColumnPointing::bandFromSelection()
{
    TextArea* area = menuEditor_ ? menuEditor_ : &window_.editor();
    if (const auto band = selectionBand(*area))
        fillFields(*band);
}

void ColumnPointing::setBlockMode(bool on)
{
    window_.editor().setBlockMode(on);
    window_.spreadsheet().setBlockMode(on);
    blockAction_->setChecked(on);
    blockIndicator_->setVisible(on);
}

bool ColumnPointing::blockMode() const
{
    return blockAction_->isChecked();
}

void ColumnPointing::showBlockSize()
{
    const TextArea& front = window_.spreadsheet().isHidden() ? window_.editor() : window_.spreadsheet();
    const auto block = blockSelection(front);
    if (!block) {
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
    if (band.start < 1 || band.end <= band.start)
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
