// Documents on disk: Open (and the recent-files menu on its right click), Save, and the save
// question that guards unsaved changes, also when the window closes.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/Host.h"
#include "core/Text.h"
#include "files/DocumentFile.h"
#include "files/RecentFiles.h"

class QAction;
class QMenu;
class QToolButton;

namespace tabulex::ui {

class MainWindow;
class QtHost;

inline constexpr const char* kSaveQuestion = "Tabulex text has changed.  Save?";
// Before a Windows-1252 document that gained characters Windows-1252 cannot hold is saved as
// UTF-8. The second form is for a text that also holds UTF-8 characters (a mostly-UTF-8 file
// with a stray byte): UTF-8 turns each of them into several characters.
inline constexpr const char* kSaveAsUtf8Question =
    "The text holds characters that Windows-1252 cannot represent; it is read as Windows-1252.  "
    "Save it as UTF-8?";
inline constexpr const char* kSaveGarbledAsUtf8Question =
    "The text holds characters that Windows-1252 cannot represent; it is read as Windows-1252 but holds "
    "UTF-8 characters, which will be saved as several characters each (\u00e9 as \u00c3\u00a9).  "
    "Save it as UTF-8?";

// The choice made in a file dialog: the file and the position of the chosen type in the list.
struct FileChoice {
    QString path;
    int type = 0;
};
enum class FileDialogKind { Open, Save };
// Shows the open or save dialog with these types (the first preselected) in this folder;
// nullopt when it is cancelled. Replaceable, so tests can answer it.
using FileDialog = std::function<std::optional<FileChoice>(FileDialogKind kind, const QStringList& types,
                                                           const QString& folder)>;
// The desktop's own file dialogs.
std::optional<FileChoice> showFileDialog(FileDialogKind kind, const QStringList& types, const QString& folder,
                                         QWidget* parent);

class Documents : public QObject {
    Q_OBJECT
public:
    // savePreferences and closeDialogs run first at every close request.
    Documents(MainWindow& window, std::function<void()> savePreferences, std::function<void()> closeDialogs);

    FileDialog fileDialog;

    void openClick();                 // SpeedButton26: Open
    void openMouseDown(Qt::MouseButton button);  // SpeedButton26MouseDown: right button: the recent-files menu
    void dsn(int index);                       // opens entry `index` (0..9) of the menu
    // Save; true when the document was written.
    bool saveClick();  // SpeedButton25
    bool formCloseQuery();                     // the close request: true lets the window close
    // Opens a document named at start (by the file manager or on the command line). Any name
    // is taken, as the desktop decides which files it offers; once read, the document enters
    // the recent-files list like one opened with Open.
    void openGiven(const std::string& path);

    QMenu* recentMenu() const { return recentMenu_; }
    // The editor's file mode (set by Save from the chosen type) and the plain-text format of
    // the document (as read, or UTF-8 with CR LF for a new one).
    files::FileMode fileMode() const { return fileMode_; }
    const TextFormat& textFormat() const { return format_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The save question when the text has changed (nullopt when it has not), after the
    // pointer has been moved to `offset` from the window's top-left corner.
    std::optional<Answer> askToSave(QPoint offset);
    // Open and the recent-files menu go on only when nothing is unsaved or the user said No;
    // Yes saves instead.
    bool mayDiscard();
    // Reads a document into the editor; false (after the error box) when it cannot be read.
    bool read(const std::string& path);
    // Save's writing of the document under its checked name; true when it was written.
    bool save(const std::string& fileName, QtHost& host);

    MainWindow& window_;
    std::function<void()> savePreferences_;
    std::function<void()> closeDialogs_;
    QMenu* recentMenu_;  // PopupMenu2
    std::vector<QAction*> dsn_;
    files::RecentFileList recent_;
    files::FileMode fileMode_ = files::FileMode::PlainText;
    TextFormat format_;
    QString folder_;
};

}  // namespace tabulex::ui
