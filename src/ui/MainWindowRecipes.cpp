// Recipes in the window: Save Steps as Recipe… writes the steps the shown text is made of as a
// recipe file, Run Recipe… runs one over the shown text through tabulex-cli as one step.
#include "ui/MainWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <filesystem>
#include <stdexcept>

#include "core/FileIO.h"
#include "core/ShellWords.h"

namespace tabulex::ui {

namespace {

// The commands of a recipe file, one a step, with the files of its --block-file and --list-file
// named absolutely (a recipe reads them relative to its own folder), so that they run the same
// from a recipe saved elsewhere.
std::vector<StepCommand> recipeCommands(const QString& path)
{
    std::vector<StepCommand> commands;
    std::string text;
    try {
        text = readFileBytes(QFile::encodeName(path).toStdString());
    } catch (const FileError&) {
        return commands;
    }
    const QDir folder = QFileInfo(path).absoluteDir();
    auto absolute = [&folder](const std::string& file) {
        if (file.empty() || file == "-" || QDir::isAbsolutePath(QString::fromStdString(file)))
            return file;
        return QDir::cleanPath(folder.absoluteFilePath(QString::fromStdString(file))).toStdString();
    };
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::vector<std::string> words;
        try {
            words = splitShellWords(line);
        } catch (const std::invalid_argument&) {
            continue;  // the recipe ran, so this cannot be; a line that is no step is skipped
        }
        if (words.empty())
            continue;
        for (std::size_t i = 1; i < words.size(); ++i) {
            for (const char* option : {"--block-file", "--list-file"}) {
                const std::string prefix = std::string(option) + "=";
                if (words[i] == option && i + 1 < words.size())
                    words[i + 1] = absolute(words[i + 1]);
                else if (words[i].rfind(prefix, 0) == 0)
                    words[i] = prefix + absolute(words[i].substr(prefix.size()));
            }
        }
        commands.push_back({std::move(words), {}});
    }
    return commands;
}

}  // namespace

void MainWindow::saveStepsClick()
{
    // Typing since the last step is part of the shown text: it becomes a step first.
    session_->keepTyping(*editorSurface_);
    session_->keepTyping(*spreadsheetSurface_);
    updateUndoRedo();
    const std::vector<const StepInfo*> steps = session_->history.madeSteps();
    if (std::none_of(steps.begin(), steps.end(), [](const StepInfo* s) { return !s->commands.empty(); })) {
        host_.warn("No operation has run since the document was opened or saved.");
        return;
    }
    std::optional<QString> name = recipeSaveName ? recipeSaveName()
                                                 : std::optional<QString>(QFileDialog::getSaveFileName(
                                                       this, QStringLiteral("Save Steps as Recipe"), QString(),
                                                       QStringLiteral("Recipes (*.tbr)")));
    if (!name || name->isEmpty())
        return;
    // The dialog asked about the name chosen; the files written beside it, and the name with
    // the extension added, are asked about here.
    std::vector<std::string> existing;
    if (QFileInfo(*name).suffix().isEmpty()) {
        *name += QStringLiteral(".tbr");
        if (QFileInfo::exists(*name))
            existing.push_back(QFileInfo(*name).fileName().toStdString());
    }
    for (const std::filesystem::path& step : stepFiles(*name))
        if (std::filesystem::exists(step))
            existing.push_back(step.filename().string());
    if (!existing.empty()) {
        std::string list;
        for (const std::string& file : existing)
            list += (list.empty() ? "" : ", ") + file;
        const std::string question = existing.size() == 1 ? list + " already exists.  Replace it?"
                                                           : "These files already exist: " + list + ".  Replace them?";
        if (host_.ask(question, Buttons::YesNo, PointerMove::DesktopCentre) != Answer::Yes)
            return;
    }
    std::vector<std::string> left;
    try {
        left = writeRecipe(*name);
    } catch (const FileError& e) {
        host_.error(e.what());
        return;
    }
    if (!left.empty()) {
        std::string names;
        for (const std::string& n : left)
            names += (names.empty() ? "" : ", ") + n;
        host_.warn("The recipe leaves out the steps that have no command line: " + names + ".");
    }
}

std::vector<std::filesystem::path> MainWindow::stepFiles(const QString& path) const
{
    const std::filesystem::path file(QFile::encodeName(path).toStdString());
    const std::string base = file.stem().string();
    std::vector<std::filesystem::path> out;
    std::size_t n = 0;
    for (const StepInfo* step : session_->history.madeSteps()) {
        for (const StepCommand& command : step->commands) {
            ++n;
            for (std::size_t field = 0; field < command.fieldFiles.size(); ++field)
                out.push_back(file.parent_path() / (base + ".step" + std::to_string(n) +
                                                    (field > 0 ? "-" + std::to_string(field + 1) : std::string()) +
                                                    ".txt"));
        }
    }
    return out;
}

std::vector<std::string> MainWindow::writeRecipe(const QString& path)
{
    const std::filesystem::path file(QFile::encodeName(path).toStdString());
    const std::vector<std::filesystem::path> files = stepFiles(path);
    std::string body;
    std::vector<std::string> left;
    std::size_t n = 0;
    std::size_t next = 0;
    for (const StepInfo* step : session_->history.madeSteps()) {
        if (step->commands.empty()) {
            left.push_back(step->name);
            body += "# left out, no command line: " + step->name + "\n";
            continue;
        }
        for (const StepCommand& command : step->commands) {
            ++n;
            std::vector<std::string> words = command.words;
            for (const auto& [word, text] : command.fieldFiles) {
                // Named relative to the recipe, which reads it from its own folder.
                const std::filesystem::path& name = files.at(next++);
                writeFileBytes(name.string(), text);
                words.at(word) = name.filename().string();
            }
            body += shellCommandLine(words) + "\n";
        }
    }
    writeFileBytes(file.string(), "# Tabulex recipe: " + std::to_string(n) + (n == 1 ? " step\n" : " steps\n") + body);
    return left;
}

void MainWindow::runRecipeClick()
{
    if (refusedWhileBusy())
        return;
    const std::optional<QString> name =
        recipeOpenName ? recipeOpenName()
                       : std::optional<QString>(QFileDialog::getOpenFileName(
                             this, QStringLiteral("Run Recipe"), QString(), QStringLiteral("Recipes (*.tbr);;All files (*)")));
    if (name && !name->isEmpty())
        runRecipe(*name);
}

void MainWindow::runRecipe(const QString& path)
{
    if (refusedWhileBusy())
        return;
    ScintillaSurface& target = delimiterSurfaceActive ? *spreadsheetSurface_ : *editorSurface_;
    QTemporaryDir work;
    if (!work.isValid()) {
        host_.error(cannotCreateMessage(QDir::tempPath().toStdString()));
        return;
    }
    const QString input = work.filePath(QStringLiteral("text.txt"));
    const QString output = work.filePath(QStringLiteral("result.txt"));
    try {
        writeFileBytes(QFile::encodeName(input).toStdString(), target.utf8View());
    } catch (const FileError& e) {
        host_.error(e.what());
        return;
    }
    QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/tabulex-cli");
    if (!QFileInfo(program).isExecutable())
        program = QStringLiteral("tabulex-cli");
    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TABULEX_STEP_LINES"), QStringLiteral("1"));
    cli.setProcessEnvironment(environment);
    cli.setProgram(program);
    cli.setArguments({QStringLiteral("recipe"), QStringLiteral("--file"), path, input, QStringLiteral("-o"), output});

    running_ = true;
    // Once the command has ended, its step decided, the Undo and Redo buttons show it.
    struct Done {
        MainWindow* w;
        ~Done()
        {
            w->running_ = false;
            w->updateUndoRedo();
        }
    } done{this};
    // One step to undo; its commands are the recipe's, so that they join the saved steps.
    const std::string stepName = "Run Recipe " + QFileInfo(path).fileName().toStdString();
    CommandScope command(*session_, StepInfo{stepName, recipeCommands(path)});
    cli.start();
    if (!cli.waitForStarted()) {
        host_.error("Cannot run " + program.toStdString());
        return;
    }
    // Progress "step i of n" from the program's step lines; its other lines are its messages.
    QString messages;
    QByteArray pending;
    bool stopped = false;
    static const QRegularExpression stepLine(QStringLiteral("^step (\\d+) of (\\d+)$"));
    auto readLines = [&] {
        pending += cli.readAllStandardError();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            const QRegularExpressionMatch m = stepLine.match(line);
            if (m.hasMatch()) {
                host_.showProgress(m.captured(2).toLongLong());
                host_.setProgress(m.captured(1).toLongLong());
                session_->status.setText(StatusPanels::Hint, line.toStdString());
            } else {
                messages += line + QLatin1Char('\n');
            }
        }
    };
    // The program's end is read from its state: once it has ended while the events were handled,
    // waitForFinished() answers false at once, every time.
    while (cli.state() != QProcess::NotRunning) {
        cli.waitForFinished(20);
        readLines();
        QCoreApplication::processEvents();
        if (session_->stopRequest.raised() && !stopped) {
            stopped = true;
            cli.terminate();
        }
    }
    readLines();
    host_.hideProgress();
    session_->status.setText(StatusPanels::Hint, {});
    if (stopped || cli.exitCode() == 3) {
        session_->stopProcess();
        return;
    }
    if (cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0) {
        host_.warn(messages.trimmed().toStdString());
        return;
    }
    std::string result;
    try {
        result = readFileBytes(QFile::encodeName(output).toStdString());
    } catch (const FileError& e) {
        host_.error(e.what());
        return;
    }
    session_->snapshotFrom(target);
    target.setUtf8Text(result);
    session_->textReplaced(target);
    // Copied as a command line, the run is the recipe command itself.
    session_->commandCompleted(StepInfo{stepName, {{{"recipe", "--file", QFileInfo(path).absoluteFilePath().toStdString()}, {}}}});
    if (!messages.trimmed().isEmpty())
        host_.warn(messages.trimmed().toStdString());
}

}  // namespace tabulex::ui
