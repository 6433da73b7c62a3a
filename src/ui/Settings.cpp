/*
 * Carries settings between the data files, memory and the window's controls. At set-up
 * loadDataFiles fills the preferences and the Read Me list; later confirm stores the dialog's
 * values, applies some of them and rewrites the file. The window state takes a separate path:
 * readWindowState keeps what it read as a member, and writeWindowState starts from that copy and
 * overlays the window's current values.
 */
#include "ui/Settings.h"

#include <QAbstractButton>
#include <QAction>

#include "core/FileIO.h"
#include "files/ProgramFolder.h"
#include "ui/ColumnPointing.h"
#include "ui/MainWindow.h"
#include "ui/panels/ReadMePanel.h"

namespace tabulex::ui {

namespace {

// The check mark of a check box, radio button or menu item.
std::optional<bool> checkedOf(const QObject* control)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(control))
        return b->isChecked();
    if (auto* a = qobject_cast<const QAction*>(control))
        return a->isChecked();
    return std::nullopt;
}

// The check box, radio button or menu item of this name in the window, or null.
QObject* checkable(const QWidget& window, std::string_view name)
{
    // Several objects may share a name, so the first one that can report a mark is taken. The test
    // asks whether a mark exists, not whether it is set: an unticked box matches too.
    for (QObject* o : window.findChildren<QObject*>(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()))))
        if (checkedOf(o))
            return o;
    return nullptr;
}

void setChecked(QObject* control, bool on)
{
    if (auto* b = qobject_cast<QAbstractButton*>(control))
        b->setChecked(on);
    else if (auto* a = qobject_cast<QAction*>(control))
        a->setChecked(on);
}

}  // namespace

Settings::Settings(MainWindow& window) : window_(window) {}

std::string missingFileMessage(std::string_view message)
{
    return std::string(message) + "\nSearched in: " + files::programFolder();
}

bool Settings::loadDataFiles()
{
    // The program's window is not shown yet: the boxes leave the pointer alone.
    auto read = files::readPreferences(files::programFile(files::kPrefsFileName));
    if (!read) {
        window_.host().warn(missingFileMessage(kPrefsMissingMessage), PointerMove::None);
        return false;
    }
    prefs = *read;
    // The colour in use is a separate copy, so stepping it leaves the preferences alone until
    // confirm hands it back to them.
    backgroundColorIndex = prefs.backgroundColorIndex();
    // The shift turns megabytes into bytes: 5 becomes 5242880.
    window_.session().history.setBudget(prefs.undoBudgetMegabytes() << 20);
    try {
        // By now the preferences and the undo budget are already in place, and they stay so even
        // if this read fails.
        readMeList_ = files::readTextLines(files::programFile(files::kReadMeListFileName));
    } catch (const FileError&) {
        window_.host().warn(missingFileMessage(kReadMeListMissingMessage), PointerMove::None);
        return false;
    }
    if (auto* readMe = window_.findChild<ReadMePanel*>())
        readMe->setChangeList(readMeList_);
    return true;
}

std::vector<TextArea*> Settings::textAreas() const
{
    // The spreadsheet is left out, so the font size does not reach it; setTabSpacing adds it by
    // itself. Until setScratchPad is called the list holds the editor alone.
    std::vector<TextArea*> areas{&window_.editor()};
    if (scratchPad_)
        areas.push_back(scratchPad_);
    return areas;
}

void Settings::setFontSize(int points)
{
    for (TextArea* area : textAreas())
        area->setFontSize(points);
}

void Settings::setTabSpacing(int spacing)
{
    const int pixels = files::tabStopWidthPixels(spacing);
    for (TextArea* area : textAreas())
        area->setTabStopWidth(pixels);
    window_.spreadsheet().setTabStopWidth(pixels);
}

void Settings::applyHints()
{
    window_.setHintsEnabled(prefs.hints());
}

void Settings::confirm(bool showHints, std::string fontSizeText, std::string tabSpacingText)
{
    // The texts are moved away here, so the tab spacing and undo budget below are taken from the
    // preferences, not from the parameters. The font size is stored but not applied to the editors
    // in this method. A failed write only shows an error: the new values stay in force for this
    // run.
    prefs.confirm(showHints, backgroundColorIndex, std::move(fontSizeText), std::move(tabSpacingText));
    window_.setHintsEnabled(showHints);
    setTabSpacing(prefs.tabSpacingValue());
    window_.session().history.setBudget(prefs.undoBudgetMegabytes() << 20);
    try {
        files::writePreferences(files::programFile(files::kPrefsFileName), prefs);
    } catch (const FileError& e) {
        window_.host().error(e.what());
    }
}

std::string Settings::windowStateFile() const
{
    return files::programFile(files::windowStateFileName(files::executableName()));
}

void Settings::readWindowState()
{
    windowState_ = files::readWindowState(windowStateFile());
    // Only the width is applied from the saved geometry; the height stays as it is, and without a
    // saved width the window is not resized.
    if (windowState_.width)
        window_.resize(files::appliedWindowWidth(*windowState_.width), window_.height());
    for (std::size_t i = 0; i < files::kCheckedControls.size(); ++i) {
        // One index serves both the control names and the saved marks, so their orders must agree.
        // A mark absent from the file leaves its control as it is.
        const auto& mark = windowState_.checked[i];
        QObject* control = checkable(window_, files::kCheckedControls[i]);
        if (mark && control)
            setChecked(control, *mark);
    }
}

void Settings::writeWindowState()
{
    // Work starts from the state read earlier, so a control not found below keeps its old mark
    // instead of losing it.
    files::WindowState state = windowState_;
    state.top = window_.y();
    state.left = window_.x();
    state.width = window_.width();
    state.height = window_.height();
    // This pass must come before the "Auto reset" step, which replaces whatever mark was stored
    // here for that box.
    for (std::size_t i = 0; i < files::kCheckedControls.size(); ++i) {
        const QObject* control = checkable(window_, files::kCheckedControls[i]);
        if (auto mark = control ? checkedOf(control) : std::nullopt)
            state.checked[i] = *mark;
    }
    // A block's rows hold "Auto reset" off for a while; the user's own choice is what is kept.
    if (auto own = window_.pointing().userAutoReset())
        state.setChecked("CheckBox17", *own);
    try {
        files::writeWindowState(windowStateFile(), state);
    } catch (const FileError&) {
        // The program is ending; the window simply starts as designed next time.
    }
}

}  // namespace tabulex::ui
