#include "ui/panels/ConcatenationPanels.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "ops/columns/Concatenation.h"
#include "ui/NumberEdit.h"
#include "ui/panels/PanelRows.h"

namespace tabulex::ui {

VerticalConcatPanel::VerticalConcatPanel(PanelHost& host, QWidget* parent) : ToolPanel(kNumber, host, parent)
{
    QToolButton* run = addRunButton(QStringLiteral("SpeedButton32"));
    connect(run, &QToolButton::clicked, this, &VerticalConcatPanel::speedButton32Click);
    addLabel(QStringLiteral("Vertically concatenate starting at row 1 with beginning lower row:"));
    lowerRow_ = addNumber(QStringLiteral("umNumberEdit10"), 1);
    QLabel* second = addLabel(QStringLiteral("separated by:"));
    blanks_ = addNumber(QStringLiteral("umNumberEdit11"), 0);
    addLabel(QStringLiteral("blanks."));
    symmetrical_ = addCheckBox(QStringLiteral("CheckBox1"), QStringLiteral("Symmetrical data."));
    rightJustify_ = addCheckBox(QStringLiteral("CheckBox9"), QStringLiteral("Right justify."));
    row()->addStretch();
    wrapRowAt(row(), second);
    lowerRow_->setValue(1);
    blanks_->setValue(0);
}

void VerticalConcatPanel::modeButtonClicked(bool, bool keepFields)
{
    if (keepFields)
        return;
    lowerRow_->setValue(1);
    blanks_->setValue(0);
}

void VerticalConcatPanel::speedButton32Click()
{
    const ops::VerticalConcatParams params{lowerRow_->value(), blanks_->value(), symmetrical_->isChecked(),
                                           rightJustify_->isChecked()};
    host().runOperation([this, params] { return ops::runVerticalConcat(host().session(), params); });
}

HorizontalConcatPanel::HorizontalConcatPanel(PanelHost& host, QWidget* parent) : ToolPanel(kNumber, host, parent)
{
    QToolButton* run = addRunButton(QStringLiteral("SpeedButton42"));
    connect(run, &QToolButton::clicked, this, &HorizontalConcatPanel::speedButton42Click);
    addLabel(QStringLiteral("Horizontally concatenate row 1 through row:"));
    rows_ = addNumber(QStringLiteral("umNumberEdit6"), 2);
    addLabel(QStringLiteral("separated by:"));
    blanks_ = addNumber(QStringLiteral("umNumberEdit12"), 0);
    addLabel(QStringLiteral("blanks."));
    symmetrical_ = addCheckBox(QStringLiteral("CheckBox7"), QStringLiteral("Symmetrical data."));
    rightJustify_ = addCheckBox(QStringLiteral("CheckBox8"), QStringLiteral("Right justify."));
    row()->addStretch();
    wrapRowAt(row(), symmetrical_);
    rows_->setValue(2);
    blanks_->setValue(0);
}

void HorizontalConcatPanel::modeButtonClicked(bool, bool keepFields)
{
    if (keepFields)
        return;
    rows_->setValue(2);
    blanks_->setValue(0);
}

void HorizontalConcatPanel::speedButton42Click()
{
    const ops::HorizontalConcatParams params{rows_->value(), blanks_->value(), symmetrical_->isChecked(),
                                             rightJustify_->isChecked()};
    host().runOperation([this, params] { return ops::runHorizontalConcat(host().session(), params); });
}

}  // namespace tabulex::ui
