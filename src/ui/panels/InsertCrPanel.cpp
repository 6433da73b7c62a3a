#include "ui/panels/InsertCrPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include "ops/lines/InsertCr.h"
#include "ui/BlockSelection.h"
#include "ui/ColumnRuler.h"
#include "ui/ModeTable.h"
#include "ui/ScintillaSurface.h"
#include "ui/panels/Regroup.h"

namespace tabulex::ui {

namespace {

constexpr int kRulerWidth = 831;
// How long the pie stays full after a run, so the user sees that it completed.
constexpr int kFullPieMs = 1000;

}  // namespace

InsertCrPanel::InsertCrPanel(PanelHost& host, QWidget* parent) : ToolPanel(kNumber, host, parent)
{
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* controls = new QHBoxLayout;
    controls->setSpacing(6);
    column->addLayout(controls);
    // The ruler's column takes the whole row, so the ruler reaches across the editor's
    // visible columns.
    row()->addLayout(column, 1);

    QToolButton* run = regroup(row(), addRunButton(QStringLiteral("SpeedButton19")), controls);
    run->setStatusTip(QStringLiteral("Insert carriage return at cursor."));
    connect(run, &QToolButton::clicked, this, &InsertCrPanel::insertCrClick);
    regroup(row(), addLabel(QStringLiteral("Insert carriage return at cursor.")), controls);
    nearest_ = regroup(row(), addCheckBox(QStringLiteral("CheckBox3"), QStringLiteral("Break at nearest space.")), controls);
    controls->addStretch();
    // A tick for every character column of the editor's font, the digits 1 to 9 and 0 at every
    // tenth column, standing over the editor's own columns.
    auto* ruler = new ColumnRuler(
        QStringLiteral("ColumnRuler"),
        [this]() -> TextArea* { return window() ? window()->findChild<TextArea*>(QStringLiteral("RichEdit3")) : nullptr; },
        ColumnRuler::Numbers::LastDigit, this);
    // The column the run takes is the caret's: marked on the ruler. While the panel shows, it is
    // the only ruler over the editor.
    ruler->setMarksCaret(true);
    // As wide as the panel allows, never wider than the editor it measures.
    ruler->setMinimumWidth(120);
    ruler->setMaximumWidth(kRulerWidth);
    column->addWidget(ruler);
    if (auto* editor = window()->findChild<TextArea*>(QStringLiteral("RichEdit3")))
        ruler->follow(*editor);
}

void InsertCrPanel::insertCrClick()
{
    Session& session = host().session();
    // The width is the caret's column as the status bar shows it.
    session.recordCaret(session.editor());
    ops::InsertCrParams params{session.editor().caret(), nearest_->isChecked()};
    // A block selection marks the width with its right edge, wherever the caret stands in it.
    if (const ModeInfo* mode = modeByPanel(kNumber); mode && mode->block.width) {
        if (auto* area = window()->findChild<TextArea*>(QStringLiteral("RichEdit3")))
            if (const auto block = blockSelection(*area))
                params.caret = {static_cast<std::size_t>(block->firstRow - 1), static_cast<std::size_t>(block->end - 1)};
    }
    Outcome outcome = Outcome::Refused;
    RunRecord record{{},
                     {"insert-cr", "--column", std::to_string(params.caret.column + 1), "--row",
                      std::to_string(params.caret.row + 1)}};
    if (params.nearestBlank)
        record.command.push_back("--break-at-nearest-space");
    host().runOperation([&] { return outcome = ops::runInsertCr(session, params); }, std::move(record));
    if (outcome == Outcome::Completed) {
        // The full pie stays a moment; the window goes on meanwhile.
        Host& h = session.host();
        h.showProgress(100);
        h.setProgress(100);
        QTimer::singleShot(kFullPieMs, this, [this] {
            if (!host().session().runUnderWay())
                host().session().host().hideProgress();
        });
    }
}

}  // namespace tabulex::ui
