// The spreadsheet surface swap: while its mode is selected the document lives in Memo7, and
// it comes back into the editor when any mode is selected or cleared.
#include "ui/MainWindow.h"

#include <QToolButton>

namespace tabulex::ui {

namespace {

// Buttons that cannot be used while the document lives in the spreadsheet surface: Print, Save
// File, Open File, Find/Replace, Scratch Pad and Append To Scratch Pad.
constexpr const char* kDisabledOnSpreadsheet[] = {"SpeedButton5",  "SpeedButton25", "SpeedButton26",
                                                  "SpeedButton30", "SpeedButton35", "SpeedButton48"};

}  // namespace

void MainWindow::carryText(ScintillaSurface& from, ScintillaSurface& to)
{
    const TextPosition caret = from.caret();
    // The editor's own bytes go across in one piece, each line with its own break. A text that
    // is already there is left alone, so carrying back an unedited text changes nothing.
    if (to.utf8View() != from.utf8View() || to.commonBreak() != from.commonBreak() ||
        to.emptyLastLine() != from.emptyLastLine()) {
        to.setCommonBreak(from.commonBreak());
        // A long text goes across in pieces with the event loop let in between; the bytes are
        // copied first, as the other surface stays editable meanwhile.
        const std::string bytes(from.utf8View());
        to.setUtf8(bytes, [this] {
            host_.yield();
            return true;
        }, from.emptyLastLine());
    }
    to.setCaret(caret);
}

void MainWindow::setSpreadsheetSurface(bool active)
{
    // Entering, the Replace Special dialog has been closed by the mode selection.
    spreadsheet_->setVisible(active);
    editor_->setVisible(!active);
    for (const char* name : kDisabledOnSpreadsheet)
        buttons_.at(QString::fromLatin1(name))->setEnabled(!active);
    whileBusy([this, active] {
        if (active) {
            carryText(*editorSurface_, *spreadsheetSurface_);
        } else {
            carryText(*spreadsheetSurface_, *editorSurface_);
            // The hidden surface's copy is not needed until the text goes there again (it is
            // copied afresh then); kept, the window would hold the text twice.
            spreadsheetSurface_->setUtf8(std::string_view());
        }
    });
    (active ? spreadsheetSurface_ : editorSurface_)->focus();
    delimiterSurfaceActive = active;
}

}  // namespace tabulex::ui
