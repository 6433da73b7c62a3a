/*
 * Drives the text clean-up run from a list of change rules and a few option boxes. A run starts
 * either from the run button or through a hook the panel installs in the session; both end in the
 * same click handler, which turns the fields into parameters and a command record. The hook defers
 * its run to the event loop and clears the session's latch afterwards. The remaining buttons act
 * on the editor or write the rule list to a file.
 */
#include "ui/panels/ReadMePanel.h"

#include <QCheckBox>
#include <QLabel>
#include "ui/DataField.h"
#include <QTimer>
#include <QToolButton>

#include "core/FileIO.h"
#include "files/DataFile.h"
#include "files/ProgramFolder.h"
#include "ops/text/ReadMe.h"
#include "ui/Glyphs.h"
#include "ui/ScintillaSurface.h"
#include "ui/panels/Regroup.h"

namespace tabulex::ui {

namespace {

QToolButton* commandButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    // The object name doubles as the glyph key; a name without a glyph falls back to the caption,
    // so the button is never blank.
    const QIcon icon = glyph(name);
    if (icon.isNull())
        b->setText(caption);
    else
        b->setIcon(icon);
    b->setStatusTip(hint);
    return b;
}

}  // namespace

ReadMePanel::ReadMePanel(PanelHost& host, QWidget* parent) : ToolPanel(kNumber, host, parent)
{
    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    left->addLayout(top);
    row()->addLayout(left, 1);

    QToolButton* run = regroup(row(), addRunButton(QStringLiteral("SpeedButton49")), top);
    connect(run, &QToolButton::clicked, this, &ReadMePanel::runClick);
    QToolButton* toTop = commandButton(this, QStringLiteral("SpeedButton104"), QStringLiteral("Top"), QStringLiteral("To Top"));
    // The constructor's host parameter hides the member function of that name, hence this-> inside
    // the lambdas.
    connect(toTop, &QToolButton::clicked, this, [this] { this->host().session().toTop(); });
    top->addWidget(toTop);
    QToolButton* remove = commandButton(this, QStringLiteral("SpeedButton105"), QStringLiteral("Delete"),
                                        QStringLiteral("Delete the selected text"));
    connect(remove, &QToolButton::clicked, this, &ReadMePanel::deleteSelectionClick);
    top->addWidget(remove);
    regroup(row(), addLabel(QStringLiteral("Format for ReadMe: (change this;to this)")), top);
    top->addStretch();
    list_ = regroup(row(), addMemo(QStringLiteral("Memo9")), left);

    QToolButton* save = commandButton(this, QStringLiteral("SpeedButton93"), QStringLiteral("Save List"),
                                      QStringLiteral("Save the change list"));
    connect(save, &QToolButton::clicked, this, &ReadMePanel::saveListClick);
    row()->addWidget(save, 0, Qt::AlignBottom);

    auto* boxes = new QVBoxLayout;
    boxes->setSpacing(0);
    row()->addLayout(boxes);
    autoStart_ = regroup(row(), addCheckBox(QStringLiteral("CheckBox15"), QStringLiteral("Auto start upon paste.")), boxes);
    deleteTags_ = regroup(row(), addCheckBox(QStringLiteral("CheckBox4"), QStringLiteral("Delete all HTML tags.")), boxes);
    deleteTabbed_ = regroup(row(), addCheckBox(QStringLiteral("CheckBox16"), QStringLiteral("Delete tabed lines.")), boxes);
    deleteAddresses_ =
        regroup(row(), addCheckBox(QStringLiteral("CheckBox18"), QStringLiteral("Delete web addresses.")), boxes);
    autoStart_->setChecked(true);
    deleteTags_->setChecked(false);
    deleteTabbed_->setChecked(true);
    deleteAddresses_->setChecked(true);
    // Listens to clicked, not toggled, so a setChecked call from code does not pull the focus to
    // the editor.
    connect(autoStart_, &QCheckBox::clicked, this, [this] { this->host().session().editor().focus(); });

    // The session keeps a callable that holds this panel's pointer, so the hook must not outlive
    // the panel; the destructor clears it.
    host.session().readMeAutoStartRun = [this] { autoStart(); };
}

ReadMePanel::~ReadMePanel()
{
    host().session().readMeAutoStartRun = nullptr;
}

void ReadMePanel::setChangeList(const std::vector<std::string>& rules)
{
    QStringList lines;
    for (const std::string& r : rules)
        lines << QString::fromStdString(r);
    list_->setPlainText(lines.join(QLatin1Char('\n')));
}

std::vector<std::string> ReadMePanel::changeList() const
{
    const QString text = memoText(list_);
    std::vector<std::string> out;
    // Splitting an empty text would give one empty rule; an empty field has to mean no rules.
    if (text.isEmpty())
        return out;
    // Blank lines between rules are kept as empty entries: "a;b", a blank line and "c;d" give
    // three.
    for (const QString& line : text.split(QLatin1Char('\n')))
        out.push_back(line.toStdString());
    return out;
}

void ReadMePanel::runClick()
{
    ops::ReadMeParams params;
    params.deleteWebAddresses = deleteAddresses_->isChecked();
    params.deleteTabbedLines = deleteTabbed_->isChecked();
    params.deleteHtmlTags = deleteTags_->isChecked();
    RunRecord record{{}, {"read-me", "--list-file", "LIST-FILE"}};
    std::string list;
    for (const std::string& rule : changeList()) {
        params.changeList.push_back(fromUtf8(rule));
        // Each rule gets its own line break, the last one included: "a;b" and "c;d" are recorded
        // as "a;b\nc;d\n".
        list += rule + "\n";
    }
    // Index 2 is the LIST-FILE placeholder in the command; the options below are appended after
    // it, so the index holds.
    record.fieldFiles.emplace_back(2, std::move(list));
    if (params.deleteHtmlTags)
        record.command.push_back("--delete-html-tags");
    // The command names departures from a base setting: tags kept, tabbed lines and web addresses
    // deleted. With the boxes as the constructor sets them, no option is added.
    if (!params.deleteTabbedLines)
        record.command.push_back("--no-delete-tabbed-lines");
    if (!params.deleteWebAddresses)
        record.command.push_back("--no-delete-web-addresses");
    host().runOperation([this, params = std::move(params)] { return ops::runReadMe(host().session(), params); },
                        std::move(record));
}

void ReadMePanel::autoStart()
{
    Session& s = host().session();
    // The write-back of another run is no paste.
    if (s.runUnderWay()) {
        // No deferred run follows on this path, so the latch has to be cleared here.
        s.autoStartLatch = 0;
        return;
    }
    // A zero delay lets the current edit finish before the run starts from the event loop. With
    // this as context, the call is dropped if the panel is destroyed first.
    QTimer::singleShot(0, this, [this] {
        runClick();
        host().session().autoStartLatch = 0;  // also when the run was refused
    });
}

void ReadMePanel::saveListClick()
{
    const std::string path = files::programFile(files::kReadMeListFileName);
    // A failed write is reported to the user and goes no further; the focus returns to the editor
    // either way.
    try {
        files::writeDataLines(path, changeList());
    } catch (const FileError& e) {
        host().session().host().error(e.what());
    }
    host().session().editor().focus();
}

void ReadMePanel::deleteSelectionClick()
{
    Session& s = host().session();
    // While a run is under way the text is left alone, and a beep tells the user the click was
    // refused.
    if (s.runUnderWay()) {
        s.host().beep();
        return;
    }
    // Looked up by name at each click; with no editor found or nothing selected, the click does
    // nothing.
    auto* editor = window()->findChild<TextArea*>(QStringLiteral("RichEdit3"));
    if (editor && editor->hasSelectedText())
        editor->removeSelectedText();
}

}  // namespace tabulex::ui
