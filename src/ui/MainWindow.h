// The main window: toolbar of modes and commands, operation selector, progress pie, Row/To bar,
// the tool panels, the editor and the status bar. Its members are defined one concern a file:
// MainWindow.cpp (the frame and its events), MainWindowToolbar, MainWindowRowTo,
// MainWindowCaptureMenu, MainWindowModes, MainWindowSpreadsheet, MainWindowRuns,
// MainWindowHistory, MainWindowRecipes and MainWindowDrop.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <filesystem>
#include <vector>

#include "core/Session.h"
#include "ui/ModeTable.h"
#include "ui/QtHost.h"
#include "ui/ScintillaSurface.h"
#include "ui/panels/ToolPanel.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QShortcut;
class QToolButton;

namespace tabulex::ui {

class ColumnPointing;
class NumberEdit;
class ProgressPie;

class MainWindow : public QMainWindow, public PanelHost {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // What later work plugs in: settings, history files, documents, the scratch pad.
    struct Hooks {
        // Reads prefs.tbx and rmdat.tbx at set-up; false ends the program.
        std::function<bool()> loadDataFiles;
        // Loads / records and saves a history box's list (comboN.tbx).
        std::function<void(QComboBox* box, int fileNumber)> loadHistory;
        std::function<void(QComboBox* box, int fileNumber)> saveHistory;
        // The close request (preferences, the save question); false keeps the window open.
        std::function<bool()> closeRequest;
        // Every activation of the window: font size, tab stops, preferences.
        std::function<void()> activated;
        // Shows (true) or hides (false) the scratch pad editor and its panel.
        std::function<void(bool open)> showScratchPad;
        // Closes the Replace Special dialog when a mode is selected.
        std::function<void()> closeReplaceSpecial;
        // A mouse-button release in the editor (the Find / Replace notice).
        std::function<void()> editorMouseUp;
    };
    Hooks hooks;

    // The window's set-up: placement, data files, status bar, panels hidden. False when the
    // program is to end.
    bool formCreate();

    // PanelHost
    Session& session() override { return *session_; }
    void runOperation(const std::function<Outcome()>& operation, RunRecord record = {}) override;
    void loadHistory(QComboBox* box, int fileNumber) override;
    void saveHistory(QComboBox* box, int fileNumber) override;

    QtHost& host() { return host_; }
    TextArea& editor() { return *editor_; }
    TextArea& spreadsheet() { return *spreadsheet_; }
    ScintillaSurface& editorSurface() { return *editorSurface_; }
    ScintillaSurface& spreadsheetSurface() { return *spreadsheetSurface_; }
    bool isRunning() const { return running_; }
    // An operation is under way (its frame, or a window command around one).
    bool busy() const { return running_ || session_->runUnderWay() || session_->busyFlag != 0; }
    // Commands that change or replace the text of a surface call this first: while an
    // operation runs they are refused with a beep, like a second run.
    bool refusedWhileBusy();
    // Runs a window command that may let the event loop run (Undo, Redo, Open, Save): the
    // window counts as busy meanwhile.
    void whileBusy(const std::function<void()>& command);
    // After a command that may have replaced a long text: the heap's free memory goes back to
    // the system from a zero-timer, once the result is shown (several requests make one trim).
    void giveBackMemorySoon();

    // The title names the document: "name.txt - Tabulex v5.37" (just the program when empty).
    void setDocumentName(const QString& path);
    // A file dropped on the window (set by the documents).
    std::function<void(const QString& path)> fileDropped;

    // Hints in the status bar's first panel and the hover naming of modes (off until the
    // preferences say otherwise).
    void setHintsEnabled(bool on);
    bool hintsEnabled() const { return hints_; }

    int mode() const { return mode_; }
    int scratchPadReturnPanel = 0;
    bool delimiterSurfaceActive = false;
    bool captureMenuEnabled() const { return captureOn_; }
    QMenu* captureMenu() const { return captureMenu_; }

    // Connects a command button of a later feature and shows it.
    void setCommand(const QString& buttonName, std::function<void()> handler);
    // A toolbar button by name (command and mode buttons), or null.
    QToolButton* toolButton(const QString& name) const;
    // Places a further editor in the editor's area (it covers the editor when shown) and a
    // further panel below the mode panels; both start hidden.
    void addEditor(QWidget* editor);
    void addPanel(QWidget* panel);

    // Mode selection.
    void resetIndividual(int mode);
    void resetAll();
    void selectorChange(int index);  // ComboBox4
    // SpeedButtonNClick of every mode button, after the button's state changed.
    void modeButtonClick(const ModeInfo& mode, bool down);
    // SpeedButton35Click: the scratch pad button.
    void scratchPadClick(bool down);

    // Commands.
    void undoClick();  // SpeedButton4: Undo
    void redoClick();  // Redo
    // Copy as Command Line: the tabulex-cli command of the last run, quoted for a POSIX shell;
    // after Undo or Redo, that of the newest step the shown text is made of. Where that has
    // none, a beep and a word in the status bar.
    void copyCommandLineClick();
    // The command Copy as Command Line copies ("" when there is none).
    QString lastCommandLine() const;
    // A document replaced the text as a whole (opened): Undo and Redo forget the old one, and
    // the steps to save as a recipe start again.
    void documentReplaced();
    // The document was saved: the steps to save as a recipe start again.
    void documentSaved();
    // Save Steps as Recipe…: the steps the shown text is made of since the document was opened
    // or saved, in order, as a recipe file.
    void saveStepsClick();
    // Writes those steps as the recipe `path` (one command line a step); the text of a field a
    // step took its block or list from goes beside it as NAME.stepN.txt, named by the step.
    // Gives the names of the steps left out for having no command line. Throws FileError.
    std::vector<std::string> writeRecipe(const QString& path);
    // The files a step's field text goes to beside the recipe `path`, in the order of the steps
    // and their fields: NAME.stepN.txt, NAME.stepN-2.txt, ...
    std::vector<std::filesystem::path> stepFiles(const QString& path) const;
    // Asks for the recipe's file name (tests answer it themselves); nullopt: cancelled.
    std::function<std::optional<QString>()> recipeSaveName;
    // Run Recipe…: the steps of a recipe file over the shown text, as one step to undo; run by
    // tabulex-cli beside the program, Stop Processing ending it with the text as it was.
    void runRecipeClick();
    void runRecipe(const QString& path);
    std::function<std::optional<QString>()> recipeOpenName;
    void stopClick();  // SpeedButton77: Stop Processing
    void toTopClick();  // SpeedButton81: To Top
    void toBottomClick();  // SpeedButton58: To Bottom
    void clearClick();  // SpeedButton59: Clear
    void resetRowToClick();  // SpeedButton90: reset Row/To (also the double clicks on "Row:", "To:", the bar)
    void quitClick();  // SpeedButton92: Quit

    // The capture menu.
    void captureMenuPopup();  // PopupMenu1
    void beginColumnClick();  // ColPos11
    void endColumnClick();  // ColPos21
    void beginRowClick();  // RowPos11
    void endRowClick();  // RowPos21

    // F12 / F11: Ctrl+Home / Ctrl+End to the focused control.
    void toStartKey();  // fisHotKey1
    void toEndKey();  // fisHotKey2

    // Block selections, the shaded band, the column ruler.
    ColumnPointing& pointing() { return *pointing_; }

signals:
    // A panel was shown or hidden (a mode selected or cleared, the scratch pad opened or left).
    void panelShown();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Undo (`back`) or Redo, one step of the history, unless a run is going on.
    void stepThroughHistory(bool back);
    void buildToolbar(QWidget* toolbar);
    QToolButton* addButton(QWidget* toolbar, const QString& name, const QString& hint, bool checkable);
    QWidget* buildRowToBar();
    void buildCaptureMenu();
    void buildStatusBar();
    void wireSession();
    void placeWindow();
    void updateSeparators();

    void releaseGroupExcept(QToolButton* keep);
    bool anyGroupButtonDown() const;
    ToolPanel* panel(int number) const;
    ToolPanel* visiblePanel() const;
    void showSelectorText(const QString& text);
    void fillFromCapture(const CaptureItem& item, bool alsoRow);
    void setField(const char* name, long long value);
    void modeButtonHover(QToolButton* button, QPoint pos);  // SpeedButton10MouseMove
    void sendControlKey(int key);
    void formActivate();
    // One run at a time: the frame lets the event loop run, so a second run button, Undo or
    // Clear could otherwise start in the middle of a run. Beeps when refusing.
    bool refusedWhileRunning();
    // A mode change that copies the text between the editor and the spreadsheet surface.
    bool modeChangeCopiesText(int newMode) const;
    // After a completed run: the editor that shows gets the focus, its caret in view and in
    // the status bar.
    void showCaretAfterRun();
    // The Undo and Redo buttons' hints name their steps; Redo is enabled when there is one.
    void updateUndoRedo();
    // The name of a run's step in the history.
    std::string stepName(const RunRecord& record) const;
    // A run's step as the history keeps it.
    StepInfo stepOf(const RunRecord& record) const;
    // The command line Copy as Command Line copies ("" when there is none); `name` gets the
    // name of the run or step it comes from ("" when there is none).
    QString copiedCommandLine(std::string* name) const;
    // The Undo, Redo and Copy as Command Line items at the end of a right-click menu, and their
    // texts and states brought up to date.
    void addHistoryItems(QMenu* menu);
    void showHistoryItems(QMenu* menu);
    // The box for an operation whose text or result does not fit in memory.
    void notEnoughMemory();
    // Stop Processing is down while a stop request waits for the next run.
    void showStopPending();

    // The spreadsheet surface (mode 79): the document moves into Memo7 while the mode is
    // selected and back into the editor when any mode is selected or cleared; the buttons that
    // cannot serve Memo7 are disabled meanwhile.
    void setSpreadsheetSurface(bool active);
    // The one copy of the document between the editor and Memo7, in either direction: the text
    // with each line's own break, and the caret at the same character offset.
    void carryText(ScintillaSurface& from, ScintillaSurface& to);

    QtHost host_;
    TextArea* editor_ = nullptr;  // RichEdit3
    TextArea* spreadsheet_ = nullptr;  // Memo7
    std::unique_ptr<ScintillaSurface> editorSurface_;
    std::unique_ptr<ScintillaSurface> spreadsheetSurface_;
    std::unique_ptr<Session> session_;
    ColumnPointing* pointing_ = nullptr;

    QWidget* editorArea_ = nullptr;
    QWidget* panelArea_ = nullptr;
    QWidget* toolbar_ = nullptr;  // ToolBar1
    QComboBox* selector_ = nullptr;  // ComboBox4
    ProgressPie* pie_ = nullptr;
    QFrame* rowToBar_ = nullptr;  // Panel20
    NumberEdit* rowEdit_ = nullptr;  // umNumberEdit1 "Row:"
    NumberEdit* toEdit_ = nullptr;   // umNumberEdit9 "To:"
    QCheckBox* autoReset_ = nullptr; // CheckBox17
    QLabel* rowLabel_ = nullptr;  // Label15
    QLabel* toLabel_ = nullptr;  // Label16
    std::map<QString, QToolButton*> buttons_;           // every toolbar button by name
    std::vector<QToolButton*> group_;                   // mode buttons and the scratch pad
    std::map<QToolButton*, const ModeInfo*> buttonModes_;
    std::vector<QWidget*> toolbarItems_;                // buttons and separators, in order
    std::map<int, ToolPanel*> panels_;
    std::array<QLabel*, StatusPanels::Count> statusLabels_{};

    QMenu* captureMenu_ = nullptr;  // PopupMenu1
    QAction* beginColumn_ = nullptr;  // ColPos11
    QAction* endColumn_ = nullptr;  // ColPos21
    QAction* beginRow_ = nullptr;  // RowPos11
    QAction* endRow_ = nullptr;  // RowPos21
    QAction* rowBreak_ = nullptr;
    CaptureLayout arranged_{};

    int mode_ = 0;
    bool captureOn_ = false;
    bool hints_ = false;
    bool running_ = false;
    bool closeAfterRun_ = false;
    bool giveBackPending_ = false;
    QList<QAction*> historyItems_;         // the capture menu's Undo, Redo, Copy as Command Line
    bool placed_ = false;
    std::string firstActivationMarker_ = "0000000";
};

}  // namespace tabulex::ui
