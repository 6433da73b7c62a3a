#include "ui/Shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>

#include "core/FileIO.h"
#include "files/ProgramFolder.h"
#include "ui/MainWindow.h"

namespace tabulex::ui {

namespace {

constexpr std::string_view kHelpFileName = "Help.html";

}  // namespace

Shell::Shell(MainWindow& window) : window_(window), settings_(window)
{
    openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    scratchPad_ = std::make_unique<ScratchPad>(window_);
    settings_.setScratchPad(&scratchPad_->area());
    history_ = new HistoryBoxes(window_, window_.host());
    documents_ = new Documents(
        window_, [this] { prefs_->okClick(); }, [this] {
            if (window_.hooks.closeReplaceSpecial)
                window_.hooks.closeReplaceSpecial();
            if (findReplace_)
                findReplace_->close();
        });
    appearance_ = std::make_unique<Appearance>(window_, settings_, *scratchPad_);

    window_.hooks.loadDataFiles = [this] { return settings_.loadDataFiles(); };
    window_.hooks.activated = [this] { activated(); };
    window_.hooks.loadHistory = [this](QComboBox* box, int file) { history_->load(box, file); };
    window_.hooks.saveHistory = [this](QComboBox* box, int file) { history_->save(box, file, false); };
    window_.setCommand(QStringLiteral("SpeedButton7"), [this] { preferencesClick(); });
    window_.setCommand(QStringLiteral("SpeedButton6"), [this] { helpClick(); });

    // The window state of the last run, before the set-up; then the dialogs in their order.
    settings_.readWindowState();
    prefs_ = std::make_unique<PrefsDialog>(settings_);
    print_ = std::make_unique<PrintDialog>(window_);
    replaceSpecial_ = new ReplaceSpecialDialog(window_);
    findReplace_ = new FindReplaceDialog(window_);
    window_.hooks.closeReplaceSpecial = [this] { replaceSpecial_->close(); };
    window_.hooks.editorMouseUp = [this] { findReplace_->hideNotice(); };
    window_.setCommand(QStringLiteral("SpeedButton30"), [d = findReplace_] { d->findReplaceClick(); });
    window_.setCommand(QStringLiteral("SpeedButton80"), [d = replaceSpecial_] { d->replaceSpecialClick(); });
}

Shell::~Shell()
{
    if (started_)
        settings_.writeWindowState();
    // The hooks reach into this object; the window may outlive it.
    window_.hooks = MainWindow::Hooks{};
}

bool Shell::start()
{
    if (!window_.formCreate())
        return false;
    started_ = true;
    appearance_->apply();
    // Applied now as well as at every activation, so the editors are right before the first one.
    activated();
    return true;
}

void Shell::activated()
{
    settings_.setFontSize(settings_.prefs.fontSizePoints());
    prefs_->formActivate();
    settings_.applyHints();
    prefs_->tabSpacing();
}

void Shell::preferencesClick()
{
    prefs_->exec();
    // Whatever the dialog left behind, the saved settings are in force again (the window's
    // activation does the same where the desktop reports it).
    activated();
}

void Shell::helpClick()
{
    // The page is program content: when the program folder holds no copy of it (the user's
    // folder, TABULEX_HOME), the installed one serves, or the one beside the executable.
    const QString name = QString::fromLatin1(kHelpFileName.data());
    QString help = QString::fromStdString(files::programFile(kHelpFileName));
    if (!QFileInfo::exists(help))
        help = QString::fromStdString(files::defaultDataFolder()) + name;
    if (!QFileInfo::exists(help))
        help = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
    if (!QFileInfo::exists(help) || !openUrl(QUrl::fromLocalFile(help)))
        window_.host().warn(cannotOpenMessage(help.toStdString()));
}

}  // namespace tabulex::ui
