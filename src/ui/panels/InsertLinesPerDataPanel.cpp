/*
 * Feeds two multi-line fields, a block to insert and a list of items to look for, to the line
 * operation. A click turns both into lines, adds the chosen side, and passes the host a callable
 * together with a record of the same run.
 */
#include "ui/panels/InsertLinesPerDataPanel.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QToolButton>

#include "ops/lines/LinesPerData.h"
#include "ui/panels/LinePanelKit.h"

namespace tabulex::ui {

InsertLinesPerDataPanel::InsertLinesPerDataPanel(PanelHost& host, QWidget* parent)
    : ToolPanel(kNumber, host, parent)
{
    QToolButton* run = addRunButton(QStringLiteral("SpeedButton24"));
    connect(run, &QToolButton::clicked, this, &InsertLinesPerDataPanel::insertLinesClick);
    addLabel(QStringLiteral("Insert this data:"));
    block_ = addMemo(QStringLiteral("Memo4"));
    addLoadButton(block_);
    auto* side = new QButtonGroup(this);
    before_ = addRadioButton(QStringLiteral("RadioButton3"), QStringLiteral("Before"), side);
    after_ = addRadioButton(QStringLiteral("RadioButton4"), QStringLiteral("After"), side);
    after_->setChecked(true);
    addLabel(QStringLiteral("every line containing this data:"));
    data_ = addMemo(QStringLiteral("Memo3"));
    addLoadButton(data_);
}

void InsertLinesPerDataPanel::modeButtonClicked(bool, bool keepFields)
{
    // Of the fields, just the side returns to After; both memos keep their text, and the button's
    // direction plays no part.
    if (!keepFields)
        after_->setChecked(true);
}

void InsertLinesPerDataPanel::insertLinesClick()
{
    ops::InsertLinesPerDataParams p;
    p.block = memoLines(block_);
    p.before = before_->isChecked();
    p.items = memoLines(data_);
    RunRecord record{{},
                     {"insert-lines-per-data", "--block-file", "BLOCK-FILE", "--list-file", "LIST-FILE",
                      p.before ? "--before" : "--after"}};
    // Each number is the index of a placeholder in the command: 0 is the operation name, 2 is
    // BLOCK-FILE, 4 is LIST-FILE. An argument added ahead of them shifts these numbers.
    record.fieldFiles = {{2, stepFileText(p.block)}, {4, stepFileText(p.items)}};
    host().runOperation([this, p = std::move(p)] {
        return withinMemory(host().session(), [&] { return ops::runInsertLinesPerData(host().session(), p); });
    }, std::move(record));
}

}  // namespace tabulex::ui
