/*
 * Gathers two file names and two byte picks for one byte replacement run. The constructor fills
 * both lists from the same token table. The click handler turns each pick back into a byte by its
 * position and then hands the run to the host.
 */
#include "ui/panels/ReplaceByteInFilePanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "ops/text/ByteTokens.h"

namespace tabulex::ui {

namespace {

// A token list with nothing picked: only a picked token names a byte.
QStringList tokenNames()
{
    QStringList names;
    for (const ops::SpecialToken& t : ops::specialTokens())
        names.push_back(QString::fromLatin1(t.name.data(), static_cast<qsizetype>(t.name.size())));
    return names;
}

// List position equals table position because tokenNames keeps the table's order: index 2 gives
// specialTokens()[2].byte. Sorting the list would break this.
std::optional<unsigned char> pickedByte(const QComboBox* list)
{
    const int index = list->currentIndex();
    if (index < 0)
        return std::nullopt;
    return ops::specialTokens()[static_cast<std::size_t>(index)].byte;
}

}  // namespace

ReplaceByteInFilePanel::ReplaceByteInFilePanel(PanelHost& host, QWidget* parent)
    : ByteToolPanel(kNumber, host, parent)
{
    QToolButton* run = addRunButton(QStringLiteral("SpeedButton84"));
    connect(run, &QToolButton::clicked, this, &ReplaceByteInFilePanel::replaceBytesClick);
    addLabel(QStringLiteral("Input file:"));
    input_ = addFileField(QStringLiteral("Edit20"), QStringLiteral("SpeedButton85"), false);
    QLabel* outputLabel = addLabel(QStringLiteral("Output file:"));
    output_ = addFileField(QStringLiteral("Edit21"), QStringLiteral("SpeedButton86"), true);
    addLabel(QStringLiteral("Find:"));
    find_ = addChoiceBox(QStringLiteral("ComboBox2"), tokenNames(), false);
    addLabel(QStringLiteral("Replace with:"));
    replace_ = addChoiceBox(QStringLiteral("ComboBox3"), tokenNames(), false);
    for (QComboBox* list : {find_, replace_}) {
        // Qt selects the first entry while a list is filled, which would count as a pick.
        list->setCurrentIndex(-1);
        list->setMaxVisibleItems(20);
    }
    wrapAt(outputLabel);
    progress_ = addProgressBar(QStringLiteral("ProgressBar3"));
}

// Pressing empties both file names whatever the second argument says; releasing changes nothing,
// and the byte picks stay.
void ReplaceByteInFilePanel::modeButtonClicked(bool down, bool)
{
    if (down) {
        input_->clear();
        output_->clear();
    }
}

void ReplaceByteInFilePanel::replaceBytesClick()
{
    const std::string input = fileName(input_);
    const std::string output = fileName(output_);
    const auto find = pickedByte(find_);
    const auto replace = pickedByte(replace_);
    const ops::ByteProgress progress = progressOver(progress_, input_);
    // The lambda refers to this function's locals, so it must not run after the function returns.
    host().runOperation(
        [&] { return ops::runReplaceByteInFile(host().session(), input, output, find, replace, progress); });
}

}  // namespace tabulex::ui
