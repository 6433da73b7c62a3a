// A main window whose boxes are answered by the test and recorded.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <deque>
#include <optional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "ui/DataField.h"
#include "ui/MainWindow.h"
#include "ui/NumberEdit.h"
#include "ui/Shell.h"

namespace tabulex::ui::test {

using Texts = std::vector<std::string>;

inline Lines toLines(const Texts& texts)
{
    Lines out;
    for (const std::string& t : texts)
        out.push_back(fromUtf8(t));
    return out;
}

inline Texts toTexts(const Lines& lines)
{
    Texts out;
    for (const Line& l : lines)
        out.push_back(toUtf8(l));
    return out;
}

struct Box {
    BoxKind kind;
    QString text;
    bool operator==(const Box&) const = default;
};

inline void PrintTo(const Box& b, std::ostream* os)
{
    *os << static_cast<int>(b.kind) << ":" << b.text.toStdString();
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = std::make_unique<MainWindow>();
        w->host().setResponder([this](BoxKind kind, const QString& text, Buttons) {
            boxes.push_back({kind, text});
            pointers.push_back(QCursor::pos());
            if (kind != BoxKind::Question || answers.empty())
                return Answer::Yes;
            Answer a = answers.front();
            answers.pop_front();
            return a;
        });
    }

    template <class T = QWidget>
    T* child(const QString& name) const
    {
        T* found = w->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QToolButton* button(const QString& name) const { return child<QToolButton>(name); }
    NumberEdit* number(const QString& name) const { return child<NumberEdit>(name); }
    QComboBox* combo(const char* name) const { return child<QComboBox>(QString::fromLatin1(name)); }
    DataField* memo(const char* name) const { return child<DataField>(QString::fromLatin1(name)); }
    QCheckBox* box(const char* name) const { return child<QCheckBox>(QString::fromLatin1(name)); }
    QRadioButton* radio(const char* name) const { return child<QRadioButton>(QString::fromLatin1(name)); }
    QComboBox* selector() const { return child<QComboBox>(QStringLiteral("ComboBox4")); }
    QWidget* panel(int n) const { return child(QStringLiteral("ToolBar%1").arg(n)); }
    void click(const QString& name) const { button(name)->click(); }
    // Delete/Retain Column chosen with its start and end columns filled (not run).
    void selectDelete(long long start, long long end) const
    {
        click(QStringLiteral("SpeedButton2"));
        number(QStringLiteral("umNumberEdit3"))->setValue(start);
        number(QStringLiteral("umNumberEdit4"))->setValue(end);
    }
    // Whether the Row To field and its label are shown.
    bool rowToShown() const { return !child(QStringLiteral("Panel20"))->isHidden(); }

    void setText(const Texts& lines) { w->editorSurface().setLines(toLines(lines)); }
    Texts text() const { return toTexts(w->editorSurface().lines()); }
    Texts sheetText() const { return toTexts(w->spreadsheetSurface().lines()); }
    // The panels ToolBarN that are not hidden.
    std::vector<int> shownPanels() const
    {
        std::vector<int> out;
        for (int n = 2; n <= 36; ++n)
            if (auto* p = w->findChild<QWidget*>(QStringLiteral("ToolBar%1").arg(n)); p && !p->isHidden())
                out.push_back(n);
        return out;
    }

    std::unique_ptr<MainWindow> w;
    std::vector<Box> boxes;
    std::vector<QPoint> pointers;  // where the mouse pointer was when each box came
    std::deque<Answer> answers;
};

inline std::string readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll().toStdString();
}

inline void writeBytes(const QString& path, std::string_view bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// The whole program over a temporary program folder (TABULEX_HOME) holding the default data
// files: the window with its shell, started. File dialogs, the printer dialog and the desktop's
// viewer are answered by the test and recorded.
class ShellTest : public WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("TABULEX_HOME", QFile::encodeName(home.path()));
        writeBytes(file("prefs.tbx"), "0000000\r\n8\r\n5\r\n");
        writeBytes(file("rmdat.tbx"), "");
        writeBytes(file("fdat.tbx"), "");
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("system")));
        ASSERT_TRUE(build());
    }

    void TearDown() override
    {
        shell.reset();
        w.reset();
        qunsetenv("TABULEX_HOME");
    }

    // Creates the window and its shell and starts them; false when the program ends at start.
    bool build()
    {
        WindowTest::SetUp();
        shell = std::make_unique<Shell>(*w);
        shell->documents().fileDialog = [this](FileDialogKind kind, const QStringList& types, const QString&) {
            dialogs.push_back({kind, types});
            std::optional<FileChoice> choice;
            if (!fileChoices.empty()) {
                choice = fileChoices.front();
                fileChoices.pop_front();
            }
            return choice;
        };
        shell->printDialog().choosePrinter = [this](QPrinter&, QWidget*) {
            ++printerDialogs;
            return true;
        };
        shell->openUrl = [this](const QUrl& url) {
            openedUrls.push_back(url);
            return true;
        };
        return shell->start();
    }

    // Ends this run (the window state is written) and starts the program again.
    bool restart()
    {
        shell.reset();
        w.reset();
        return build();
    }

    QString file(const QString& name) const { return home.filePath(name); }
    QString file(const char* name) const { return file(QString::fromLatin1(name)); }
    // The next file dialog chooses this file and the type at this position of its list.
    void choose(const QString& path, int type = 0) { fileChoices.push_back(FileChoice{path, type}); }
    void cancelNextDialog() { fileChoices.push_back(std::nullopt); }

    struct Dialog {
        FileDialogKind kind;
        QStringList types;
    };

    QTemporaryDir home;
    std::unique_ptr<Shell> shell;
    std::deque<std::optional<FileChoice>> fileChoices;
    std::vector<Dialog> dialogs;
    int printerDialogs = 0;
    std::vector<QUrl> openedUrls;
};

}  // namespace tabulex::ui::test
