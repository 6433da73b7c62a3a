/*
 * Builds the two concatenation panels from one shared base, which is told the differences through
 * a Controls value: panel number, captions, widget names and the default row. A click on the run
 * button reads the fields into a command record and hands it to the host together with a call to
 * the virtual run(). Each subclass supplies only its Controls and a run() that passes the same
 * four values to its own operation.
 */
#include "ui/panels/ConcatenationPanels.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "ops/columns/Concatenation.h"
#include "ui/NumberEdit.h"
#include "ui/panels/PanelRows.h"

namespace tabulex::ui {

// Controls is read only during construction; just the default row is kept, because later mode
// changes need it again.
ConcatenationPanel::ConcatenationPanel(const Controls& c, PanelHost& host, QWidget* parent)
    : ToolPanel(c.number, host, parent), rowNumber_(c.rowDefault)
{
    QToolButton* run = addRunButton(QString::fromLatin1(c.runButton));
    connect(run, &QToolButton::clicked, this, &ConcatenationPanel::runClick);
    addLabel(QString::fromLatin1(c.caption));
    row_ = addNumber(QString::fromLatin1(c.rowField), c.rowDefault);
    QLabel* second = addLabel(QStringLiteral("separated by:"));
    blanks_ = addNumber(QString::fromLatin1(c.blanksField), 0);
    addLabel(QStringLiteral("blanks."));
    symmetrical_ = addCheckBox(QString::fromLatin1(c.symmetricalBox), QStringLiteral("Symmetrical data."));
    rightJustify_ = addCheckBox(QString::fromLatin1(c.rightJustifyBox), QStringLiteral("Right justify."));
    row()->addStretch();
    // The fields do not fit the window's width in one row.
    wrapRowAt(row(), c.longCaption ? static_cast<QWidget*>(second) : symmetrical_);
    // Comes last because it writes to row_ and blanks_, which must exist by then. A virtual call
    // made in a constructor reaches this class's own version, not a subclass's.
    modeButtonClicked(false, false);
}

// With keepFields set nothing changes. Otherwise the row returns to the panel's own default, 1 for
// vertical and 2 for horizontal, and the blanks to 0.
void ConcatenationPanel::modeButtonClicked(bool, bool keepFields)
{
    // The padding boxes are remembered, not reset.
    if (keepFields)
        return;
    row_->setValue(rowNumber_);
    blanks_->setValue(0);
}

void ConcatenationPanel::runClick()
{
    // The panel number decides both the command name and the name of its row option. Horizontal
    // with untouched fields records "horizontal-concat --rows 2 --blanks 0".
    const bool vertical = number() == VerticalConcatPanel::kNumber;
    RunRecord record{{},
                     {vertical ? "vertical-concat" : "horizontal-concat", vertical ? "--lower-row" : "--rows",
                      std::to_string(row_->value()), "--blanks", std::to_string(blanks_->value())}};
    if (symmetrical_->isChecked())
        record.command.push_back("--symmetrical");
    if (rightJustify_->isChecked())
        record.command.push_back("--right-justify");
    // run() reads the widgets when the host calls it, while the record already holds the values
    // taken above.
    host().runOperation([this] { return run(); }, std::move(record));
}

VerticalConcatPanel::VerticalConcatPanel(PanelHost& host, QWidget* parent)
    : ConcatenationPanel({kNumber, "SpeedButton32",
                          "Vertically concatenate starting at row 1 with beginning lower row:", "umNumberEdit10", 1,
                          "umNumberEdit11", "CheckBox1", "CheckBox9", true},
                         host, parent)
{
}

Outcome VerticalConcatPanel::run()
{
    return ops::runVerticalConcat(host().session(), {row_->value(), blanks_->value(), symmetrical_->isChecked(),
                                                     rightJustify_->isChecked()});
}

HorizontalConcatPanel::HorizontalConcatPanel(PanelHost& host, QWidget* parent)
    : ConcatenationPanel({kNumber, "SpeedButton42", "Horizontally concatenate row 1 through row:", "umNumberEdit6", 2,
                          "umNumberEdit12", "CheckBox7", "CheckBox8", false},
                         host, parent)
{
}

Outcome HorizontalConcatPanel::run()
{
    return ops::runHorizontalConcat(host().session(), {row_->value(), blanks_->value(), symmetrical_->isChecked(),
                                                       rightJustify_->isChecked()});
}

}  // namespace tabulex::ui
