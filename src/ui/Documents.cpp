#include "ui/Documents.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <algorithm>
#include <filesystem>

#include "core/FileIO.h"
#include "files/ProgramFolder.h"
#include "files/SaveName.h"
#include "ui/MainWindow.h"

namespace tabulex::ui {

namespace {

// Where the pointer goes before the save question: from the window's top-left corner.
constexpr QPoint kOpenQuestionOffset(450, 332);
constexpr QPoint kCloseQuestionOffset(410, 400);

template <std::size_t N>
QStringList typeList(const std::string_view (&types)[N])
{
    QStringList out;
    for (std::string_view t : types)
        out.push_back(QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size())));
    return out;
}

// File names are kept as the bytes the file system uses.
std::string fileNameBytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString menuCaption(const std::string& fileName)
{
    // A '&' in a file name is not an accelerator mark.
    return QFile::decodeName(QByteArray::fromStdString(fileName)).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

std::optional<FileChoice> showFileDialog(FileDialogKind kind, const QStringList& types, const QString& folder,
                                         QWidget* parent)
{
    const bool open = kind == FileDialogKind::Open;
    QFileDialog dialog(parent, open ? QStringLiteral("Open") : QStringLiteral("Save As"), folder);
    dialog.setNameFilters(types);
    dialog.selectNameFilter(types.value(0));
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The program's own rules decide the name and ask before replacing a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // The type is an index into the list passed in. A filter that is not found gives -1, which
    // becomes 0, the first type.
    return FileChoice{dialog.selectedFiles().front(), std::max(0, static_cast<int>(types.indexOf(dialog.selectedNameFilter())))};
}

Documents::Documents(MainWindow& window, std::function<void()> savePreferences, std::function<void()> closeDialogs)
    : QObject(&window),
      window_(window),
      savePreferences_(std::move(savePreferences)),
      closeDialogs_(std::move(closeDialogs)),
      recentMenu_(new QMenu(&window)),
      recent_(files::programFile(files::kRecentFilesFileName)),
      folder_(QDir::currentPath())
{
    fileDialog = [this](FileDialogKind kind, const QStringList& types, const QString& folder) {
        return showFileDialog(kind, types, folder, &window_);
    };

    recentMenu_->setObjectName(QStringLiteral("PopupMenu2"));
    for (int i = 0; i < static_cast<int>(files::kRecentFilesLimit); ++i) {
        QAction* item = recentMenu_->addAction(QString());
        item->setObjectName(QStringLiteral("Dsn%1").arg(i + 1));
        item->setVisible(false);
        connect(item, &QAction::triggered, this, [this, i] { dsn(i); });
        dsn_.push_back(item);
    }

    window_.setCommand(QStringLiteral("SpeedButton26"), [this] { openClick(); });
    window_.setCommand(QStringLiteral("SpeedButton25"), [this] { saveClick(); });
    window_.toolButton(QStringLiteral("SpeedButton26"))->installEventFilter(this);
    window_.hooks.closeRequest = [this] { return formCloseQuery(); };
    // A file dropped on the window opens as Open would, after the save question.
    window_.fileDropped = [this](const QString& path) {
        if (!window_.refusedWhileBusy() && mayDiscard()) {
            window_.resetAll();
            openGiven(fileNameBytes(path));
        }
    };
}

bool Documents::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == window_.toolButton(QStringLiteral("SpeedButton26")))
        openMouseDown(static_cast<QMouseEvent*>(event)->button());
    return QObject::eventFilter(watched, event);
}

std::optional<Answer> Documents::askToSave(QPoint offset)
{
    if (!window_.session().textChanged)
        return std::nullopt;
    QCursor::setPos(window_.pos() + offset);
    // PointerMove::None, as the pointer has just been placed.
    return window_.host().ask(kSaveQuestion, Buttons::YesNoCancel, PointerMove::None);
}

bool Documents::mayDiscard()
{
    const auto answer = askToSave(kOpenQuestionOffset);
    if (answer == Answer::Yes)
        saveClick();  // saved; the user opens again
    return !answer || answer == Answer::No;
}

bool Documents::read(const std::string& path)
{
    bool ok = false;
    // A long file is read, decoded and shown in pieces with the event loop let in between.
    QtHost& host = window_.host();
    window_.whileBusy([&] {
        try {
            DecodedText document = files::readDocument(path, files::readModeForName(path), [&host] {
                host.yield();
                return true;
            });
            format_ = document.format;
            // The snapshot and the history belong to the document that goes: Undo must not bring
            // its text back under the new name.
            window_.documentReplaced();
            window_.editorSurface().setText({std::move(document.lines), std::move(document.breaks)},
                                            document.format.finalBreak, [&host] {
                                                host.yield();
                                                return true;
                                            });
            window_.setDocumentName(QFile::decodeName(QByteArray::fromStdString(path)));
            ok = true;
        } catch (const FileError& e) {
            host.error(e.what());
        } catch (const std::bad_alloc&) {
            host.error("Not enough memory for " + path);
        }
    });
    return ok;
}

void Documents::openClick()
{
    if (window_.refusedWhileBusy() || !mayDiscard())
        return;
    window_.resetAll();
    const auto choice = fileDialog(FileDialogKind::Open, typeList(files::kOpenFilters), folder_);
    if (!choice)
        return;
    folder_ = QFileInfo(choice->path).absolutePath();
    const std::string path = fileNameBytes(choice->path);
    if (!files::openNameAccepted(path)) {
        window_.host().warn(files::kIncorrectExtensionMessage);
        return;
    }
    try {
        // Entered before the document is read: a file that then fails to read stays listed.
        recent_.recordOpened(path);
    } catch (const FileError& e) {
        window_.host().error(e.what());
        return;
    }
    if (read(path))
        window_.session().textChanged = false;
}

void Documents::openGiven(const std::string& path)
{
    std::error_code ec;
    // The error_code form does not throw; on failure the path is used as given. The list and the
    // folder need a name that holds whatever the current directory is.
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // Normalising works on the text alone: /home/docs/../a.txt becomes /home/a.txt without
    // following symbolic links.
    const std::string full = ec ? path : absolute.lexically_normal().string();
    if (!read(full))
        return;
    window_.session().textChanged = false;
    folder_ = QFileInfo(QFile::decodeName(QByteArray::fromStdString(full))).absolutePath();
    try {
        recent_.recordOpened(full);
    } catch (const FileError& e) {
        window_.host().error(e.what());
    }
}

void Documents::openMouseDown(Qt::MouseButton button)
{
    if (button != Qt::RightButton || window_.refusedWhileBusy() || !mayDiscard())
        return;
    std::vector<std::string> entries;
    try {
        entries = recent_.prepareMenu();
    } catch (const FileError& e) {
        window_.host().error(e.what());
        return;
    }
    for (QAction* item : dsn_)
        item->setVisible(false);
    for (std::size_t i = 0; i < entries.size() && i < dsn_.size(); ++i) {
        dsn_[i]->setText(menuCaption(entries[i]));
        dsn_[i]->setVisible(true);
    }
    QToolButton* open = window_.toolButton(QStringLiteral("SpeedButton26"));
    recentMenu_->popup(open->mapToGlobal(QPoint(0, open->height())));
}

void Documents::dsn(int index)
{
    // An operation may have started while the menu was open, so the check is repeated.
    if (window_.refusedWhileBusy())
        return;
    const auto& entries = recent_.entries();
    // The index counts in the list as it stands now, which may be shorter than when the action was
    // made.
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size())
        return;
    if (!read(entries[static_cast<std::size_t>(index)]))
        return;
    // Reached only after a successful read. A failure to update the list is reported, but the
    // document still counts as opened and unchanged.
    try {
        recent_.recordRecentOpened(static_cast<std::size_t>(index));
    } catch (const FileError& e) {
        window_.host().error(e.what());
    }
    window_.session().textChanged = false;
    for (QAction* item : dsn_)
        item->setVisible(false);
}

bool Documents::saveClick()
{
    if (window_.refusedWhileBusy())
        return false;
    window_.resetAll();
    const auto choice = fileDialog(FileDialogKind::Save, typeList(files::kSaveFilters), folder_);
    if (!choice)
        return false;
    folder_ = QFileInfo(choice->path).absolutePath();
    const auto type = static_cast<files::SaveType>(std::clamp(choice->type, 0, 2));
    const files::SavePlan plan = files::planSave(type, fileNameBytes(choice->path));
    fileMode_ = plan.mode;
    if (files::anyExists(plan.namesToCheck) &&
        window_.host().ask(files::kReplaceQuestion, Buttons::YesNo, PointerMove::DesktopCentre) != Answer::Yes)
        return false;
    if (!plan.fileName) {
        window_.host().warn(files::kIncorrectExtensionMessage);
        return false;
    }
    // A long text is read and written in pieces with the event loop let in between; the
    // window counts as busy meanwhile, and the editor takes no typing, so that what is marked
    // saved is what the file holds.
    QtHost& host = window_.host();
    TextArea& editor = window_.editor();
    const bool wasReadOnly = editor.isReadOnly();
    editor.setReadOnly(true);
    bool saved = false;
    window_.whileBusy([&] { saved = save(*plan.fileName, host); });
    editor.setReadOnly(wasReadOnly);
    return saved;
}

bool Documents::save(const std::string& fileName, QtHost& host)
{
    ScintillaSurface& editor = window_.editorSurface();
    const TextLines text = editor.textForRun();
    TextFormat format = format_;
    // The file ends as the document does now: typing, a run or Undo may have changed it since
    // it was read.
    format.finalBreak = editor.finalBreak();
    if (fileMode_ == files::FileMode::PlainText && format_.encoding == Encoding::Windows1252) {
        // Characters that Windows-1252 cannot hold make the text UTF-8: only when the user says so.
        format = TextEncoder(text.lines, text.breaks, format_).effectiveFormat();
        if (format.encoding != format_.encoding &&
            host.ask(holdsUtf8MultiByteSequences(text.lines) ? kSaveGarbledAsUtf8Question : kSaveAsUtf8Question,
                     Buttons::YesNo, PointerMove::DesktopCentre) != Answer::Yes)
            return false;
    }
    try {
        files::writeDocument(fileName, text, fileMode_, format, [&host] {
            host.yield();
            return true;
        });
        if (fileMode_ == files::FileMode::PlainText)
            format_ = format;  // the file now holds this encoding
        window_.session().textChanged = false;
        window_.documentSaved();
        window_.setDocumentName(QFile::decodeName(QByteArray::fromStdString(fileName)));
        return true;
    } catch (const FileError& e) {
        host.error(e.what());
        return false;
    }
}

bool Documents::formCloseQuery()
{
    if (savePreferences_)
        savePreferences_();
    if (closeDialogs_)
        closeDialogs_();
    // Text still on the spreadsheet surface is the document's: it comes back first, so that the
    // question sees its changes and "Yes" saves them.
    if (window_.delimiterSurfaceActive &&
        window_.spreadsheetSurface().utf8View() != window_.editorSurface().utf8View())
        window_.editorSurface().setText(window_.spreadsheetSurface().text(),
                                        window_.spreadsheetSurface().finalBreak());
    const auto answer = askToSave(kCloseQuestionOffset);
    if (answer == Answer::Cancel)
        return false;
    // A save that did not happen (cancelled, declined, refused or failed) keeps the window open
    // with the text as it is.
    if (answer == Answer::Yes)
        return saveClick();
    return true;
}

}  // namespace tabulex::ui
