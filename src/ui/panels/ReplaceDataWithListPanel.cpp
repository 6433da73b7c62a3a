/*
 * Replaces occurrences of one text with the lines of a multi-line field. The click handler turns
 * the fields into parameters and builds a command record that carries the list as file content.
 * Both then go to the host.
 */
#include "ui/panels/ReplaceDataWithListPanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include "ui/DataField.h"
#include <QToolButton>

#include "ops/lines/ReplaceWithList.h"

namespace tabulex::ui {

ReplaceDataWithListPanel::ReplaceDataWithListPanel(PanelHost& host, QWidget* parent)
    : ToolPanel(kNumber, host, parent)
{
    QToolButton* run = addRunButton(QStringLiteral("SpeedButton82"));
    connect(run, &QToolButton::clicked, this, &ReplaceDataWithListPanel::replaceDataClick);
    addLabel(QStringLiteral("Replace this data:"));
    find_ = addHistoryBox(QStringLiteral("PieComboBox12"));
    find_->setMinimumContentsLength(16);
    addLabel(QStringLiteral("with this data:"));
    list_ = addMemo(QStringLiteral("Memo8"));
    addLoadButton(list_);
    addLabel(QStringLiteral("from top-down."));
}

void ReplaceDataWithListPanel::replaceDataClick()
{
    // One entry per line of the field; a final line break adds no entry. The field is read once.
    ops::ReplaceWithListParams params{fromUtf8(find_->currentText().toStdString()), linesFromUtf8(list_->utf8())};
    RunRecord record{{}, {"replace-data-with-list", "--find", find_->currentText().toStdString(), "--list-file", "LIST-FILE"}};
    // Word 4 of the command, counting from 0, is LIST-FILE; adding a word before it shifts this
    // index. The text must be made here, before params is moved into the lambda.
    record.fieldFiles.emplace_back(4, stepFileText(params.list));
    host().runOperation([this, params = std::move(params)] {
        return ops::runReplaceDataWithList(host().session(), params,
                                           [this] { host().saveHistory(find_, kHistoryFile); });
    }, std::move(record));
}

}  // namespace tabulex::ui
