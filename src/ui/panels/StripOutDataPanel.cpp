/*
 * Takes a start text, an end text and a line-by-line choice and hands the host one strip-out run.
 * The handler fills the operation's parameters and the command record separately from the same
 * controls. Both are complete before anything runs.
 */
#include "ui/panels/StripOutDataPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>

#include "ops/lines/LineData.h"
#include "ui/panels/LinePanelKit.h"

namespace tabulex::ui {

StripOutDataPanel::StripOutDataPanel(PanelHost& host, QWidget* parent) : ToolPanel(kNumber, host, parent)
{
    QToolButton* run = addRunButton(QStringLiteral("SpeedButton20"));
    connect(run, &QToolButton::clicked, this, &StripOutDataPanel::stripOutClick);
    addLabel(QStringLiteral("Delete (strip out) this data:"));
    start_ = addHistoryBox(QStringLiteral("PieComboBox1"));
    fitHistoryBox(start_);
    addLabel(QStringLiteral("to this data:"));
    end_ = addHistoryBox(QStringLiteral("PieComboBox2"));
    fitHistoryBox(end_);
    lineByLine_ = addCheckBox(QStringLiteral("CheckBox19"), QStringLiteral("Line by line."));
    row()->addStretch();
}

void StripOutDataPanel::stripOutClick()
{
    ops::StripOutDataParams p{fieldText(start_->currentText()), fieldText(end_->currentText()),
                              lineByLine_->isChecked()};
    RunRecord record{{},
                     {"strip-out-data", "--start-data", start_->currentText().toStdString(), "--end-data",
                      end_->currentText().toStdString()}};
    // The option is a bare word at the end, added only when checked: a and b give --start-data a
    // --end-data b, then --line-by-line.
    if (lineByLine_->isChecked())
        record.command.push_back("--line-by-line");
    // p is moved, so nothing after this point may read it; the history callback works on the boxes
    // themselves.
    host().runOperation([this, p = std::move(p)] {
        return withinMemory(host().session(), [&] {
            return ops::runStripOutData(host().session(), p, [this] {
                host().saveHistory(start_, kStartHistory);
                host().saveHistory(end_, kEndHistory);
            });
        });
    }, std::move(record));
}

}  // namespace tabulex::ui
