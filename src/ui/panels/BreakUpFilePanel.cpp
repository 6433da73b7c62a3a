/*
 * Builds the panel that cuts one input file into an output file of fixed-length records, and
 * starts that run. The two file names and the length are read from the widgets at the click, then
 * handed to the host with a progress bar laid over the input field.
 */
#include "ui/panels/BreakUpFilePanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "ui/NumberEdit.h"

namespace tabulex::ui {

BreakUpFilePanel::BreakUpFilePanel(PanelHost& host, QWidget* parent) : ByteToolPanel(kNumber, host, parent)
{
    QToolButton* run = addRunButton(QStringLiteral("SpeedButton69"));
    connect(run, &QToolButton::clicked, this, &BreakUpFilePanel::breakUpClick);
    addLabel(QStringLiteral("Input (single record) file:"));
    input_ = addFileField(QStringLiteral("Edit17"), QStringLiteral("SpeedButton70"), false);
    QLabel* outputLabel = addLabel(QStringLiteral("Output file:"));
    output_ = addFileField(QStringLiteral("Edit18"), QStringLiteral("SpeedButton71"), true);
    addLabel(QStringLiteral("New CR terminated record length:"));
    length_ = addNumber(QStringLiteral("umNumberEdit23"), 0);
    length_->setValue(0);
    // Comes after both file fields exist, because wrapAt gives stretch to the fields registered so
    // far.
    wrapAt(outputLabel);
    progress_ = addProgressBar(QStringLiteral("ProgressBar2"));
}

void BreakUpFilePanel::modeButtonClicked(bool down, bool)
{
    // Pressing the mode button empties both names whatever keepFields says; the length stays.
    if (down) {
        input_->clear();
        output_->clear();
    }
}

void BreakUpFilePanel::breakUpClick()
{
    const std::string input = fileName(input_);
    const std::string output = fileName(output_);
    const long long length = length_->value();
    const ops::ByteProgress progress = progressOver(progress_, input_);
    host().runOperation([&] { return ops::runBreakUpFile(host().session(), input, output, length, progress); });
}

}  // namespace tabulex::ui
