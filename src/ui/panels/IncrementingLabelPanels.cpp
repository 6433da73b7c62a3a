/*
 * Builds two panels that insert running numbers or letters into rows, and the optional replace
 * length both of them use. ReplaceLengthControls joins a check box and label to a number field the
 * panel has already made, and reports a length when the box is checked. Each click handler reads
 * its widgets into a parameter struct, extends the recorded command with the options that are on,
 * and hands both to the host.
 */
#include "ui/panels/IncrementingLabelPanels.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "ops/columns/IncrementingLabels.h"
#include "ui/NumberEdit.h"
#include "ui/panels/PanelRows.h"

namespace tabulex::ui {

ReplaceLengthControls::ReplaceLengthControls(ToolPanel* panel, QHBoxLayout* row, const QString& box,
                                             const QString& label, NumberEdit* length)
    : QObject(panel), box_(new QCheckBox(panel)), label_(new QLabel(QStringLiteral("Replace (length):"), panel)),
      length_(length)
{
    // A narrow box whose caption is the label beside it.
    box_->setObjectName(box);
    label_->setObjectName(label);
    // Each insertion looks up the length field again, as the one before pushed it along. With the
    // field at index 8 the box takes 8, the label takes 9 and the field ends at 10. The field must
    // already be in this row.
    row->insertWidget(row->indexOf(length_), box_);
    row->insertWidget(row->indexOf(length_), label_);
    // The box's state decides, however it changed (a click, a restored mark, the mode button).
    connect(box_, &QCheckBox::toggled, this, &ReplaceLengthControls::apply);
    reset();
}

void ReplaceLengthControls::apply(bool checked)
{
    label_->setEnabled(checked);
    length_->setEnabled(checked);
}

void ReplaceLengthControls::reset()
{
    box_->setChecked(false);
    length_->setValue(0);
    // Called directly because toggled isn't emitted when the box was already unchecked, as it is
    // on construction; without this the label and field would start enabled.
    apply(false);
}

std::optional<long long> ReplaceLengthControls::value() const
{
    // No value means no replacing was asked for, which differs from a checked box with length 0.
    return box_->isChecked() ? std::optional<long long>(length_->value()) : std::nullopt;
}

IncrementingNumbersPanel::IncrementingNumbersPanel(PanelHost& host, QWidget* parent)
    : ToolPanel(kNumber, host, parent)
{
    QToolButton* run = addRunButton(QStringLiteral("SpeedButton46"));
    connect(run, &QToolButton::clicked, this, &IncrementingNumbersPanel::insertNumbersClick);
    addLabel(QStringLiteral("Insert this incrementing number:"));
    first_ = addNumber(QStringLiteral("umNumberEdit13"), 1);
    addLabel(QStringLiteral("at column position:"));
    at_ = addNumber(QStringLiteral("umNumberEdit15"), 1);
    QLabel* second = addLabel(QStringLiteral("and in every:"));
    every_ = addNumber(QStringLiteral("umNumberEdit14"), 1);
    addLabel(QStringLiteral("row thereafter."));
    // The number field is created as an argument, so it is in the row before the constructor looks
    // for it.
    replace_ = new ReplaceLengthControls(this, row(), QStringLiteral("CheckBox2"), QStringLiteral("Label37"),
                                         addNumber(QStringLiteral("umNumberEdit16"), 0));
    symmetrical_ = addCheckBox(QStringLiteral("CheckBox5"), QStringLiteral("Symmetrical #"));
    row()->addStretch();
    // Wrapped last, so that the replace controls and the check box that follow `second` go to the
    // second row too.
    wrapRowAt(row(), second);
    for (NumberEdit* e : {first_, at_, every_})
        e->setValue(1);
}

void IncrementingNumbersPanel::modeButtonClicked(bool, bool keepFields)
{
    // The replace option is cleared even when keepFields spares the other fields; the Symmetrical
    // box is left alone in both cases.
    replace_->reset();
    if (keepFields)
        return;
    for (NumberEdit* e : {first_, at_, every_})
        e->setValue(1);
}

void IncrementingNumbersPanel::insertNumbersClick()
{
    const ops::InsertNumbersParams params{first_->value(), at_->value(), every_->value(), replace_->value(),
                                          symmetrical_->isChecked()};
    RunRecord record{{},
                     {"insert-numbers", "--first", std::to_string(params.first), "--at", std::to_string(params.at),
                      "--every", std::to_string(params.every)}};
    // Optional switches are added only when in use. First 5, column 1, every 2 and a checked
    // length of 3 give insert-numbers --first 5 --at 1 --every 2 --replace-length 3.
    if (params.replaceLength)
        record.command.insert(record.command.end(), {"--replace-length", std::to_string(*params.replaceLength)});
    if (params.symmetrical)
        record.command.push_back("--zero-pad");
    host().runOperation([this, params] { return ops::runInsertNumbers(host().session(), params); }, std::move(record));
}

IncrementingLettersPanel::IncrementingLettersPanel(PanelHost& host, QWidget* parent)
    : ToolPanel(kNumber, host, parent)
{
    QToolButton* run = addRunButton(QStringLiteral("SpeedButton88"));
    connect(run, &QToolButton::clicked, this, &IncrementingLettersPanel::insertLettersClick);
    addLabel(QStringLiteral("Insert incrementing letters at column position:"));
    at_ = addNumber(QStringLiteral("umNumberEdit31"), 1);
    addLabel(QStringLiteral("and in every:"));
    every_ = addNumber(QStringLiteral("umNumberEdit30"), 1);
    addLabel(QStringLiteral("row thereafter."));
    NumberEdit* length = addNumber(QStringLiteral("umNumberEdit32"), 0);
    replace_ = new ReplaceLengthControls(this, row(), QStringLiteral("CheckBox10"), QStringLiteral("Label103"), length);
    capitals_ = addCheckBox(QStringLiteral("CheckBox11"), QStringLiteral("Capital letters."));
    row()->addStretch();
    // The box was made inside ReplaceLengthControls, so it is found by the object name passed
    // there; the two names must stay equal.
    wrapRowAt(row(), findChild<QCheckBox*>(QStringLiteral("CheckBox10")));
    at_->setValue(1);
    every_->setValue(1);
}

void IncrementingLettersPanel::modeButtonClicked(bool, bool keepFields)
{
    replace_->reset();
    if (keepFields)
        return;
    at_->setValue(1);
    every_->setValue(1);
}

void IncrementingLettersPanel::insertLettersClick()
{
    const ops::InsertLettersParams params{at_->value(), every_->value(), replace_->value(), capitals_->isChecked()};
    RunRecord record{{}, {"insert-letters", "--at", std::to_string(params.at), "--every", std::to_string(params.every)}};
    if (params.replaceLength)
        record.command.insert(record.command.end(), {"--replace-length", std::to_string(*params.replaceLength)});
    if (params.capitals)
        record.command.push_back("--capitals");
    host().runOperation([this, params] { return ops::runInsertLetters(host().session(), params); }, std::move(record));
}

}  // namespace tabulex::ui
