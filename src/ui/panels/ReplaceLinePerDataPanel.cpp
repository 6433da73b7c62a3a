/*
 * Takes a search text and a replacement line from two history boxes and runs the line replacement
 * over the session. The values reach the operation through fieldText. The command record gets the
 * typed text as plain UTF-8 instead.
 */
#include "ui/panels/ReplaceLinePerDataPanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>

#include "ops/lines/LinesPerData.h"
#include "ui/panels/LinePanelKit.h"

namespace tabulex::ui {

ReplaceLinePerDataPanel::ReplaceLinePerDataPanel(PanelHost& host, QWidget* parent)
    : ToolPanel(kNumber, host, parent)
{
    QToolButton* run = addRunButton(QStringLiteral("SpeedButton94"));
    connect(run, &QToolButton::clicked, this, &ReplaceLinePerDataPanel::replaceLinesClick);
    addLabel(QStringLiteral("Replace lines containing this data:"));
    find_ = addHistoryBox(QStringLiteral("PieComboBox10"));
    fitHistoryBox(find_);
    addLabel(QStringLiteral("with this line:"));
    replace_ = addHistoryBox(QStringLiteral("PieComboBox11"));
    fitHistoryBox(replace_);
    row()->addStretch();
}

void ReplaceLinePerDataPanel::replaceLinesClick()
{
    ops::ReplaceLinePerDataParams p{fieldText(find_->currentText()), fieldText(replace_->currentText())};
    RunRecord record{{},
                     {"replace-line-per-data", "--find", find_->currentText().toStdString(), "--replace",
                      replace_->currentText().toStdString()}};
    // p is moved into the lambda, so the record above is built from the boxes and does not depend
    // on it.
    host().runOperation([this, p = std::move(p)] {
        return withinMemory(host().session(), [&] {
            // History saving is passed in as a callback, so the texts are stored only if the
            // operation calls it.
            return ops::runReplaceLinePerData(host().session(), p, [this] {
                host().saveHistory(find_, kFindHistory);
                host().saveHistory(replace_, kReplaceHistory);
            });
        });
    }, std::move(record));
}

}  // namespace tabulex::ui
