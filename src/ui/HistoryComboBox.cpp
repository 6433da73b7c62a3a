/*
 * Keeps editable drop-down boxes and their lists of recent entries in step with the history files.
 * A pick or keystroke in a box becomes userChanged, which records the box's name and the index in
 * last_; deleteFromList later takes that record to find the entry to remove. Loading, saving and
 * deleting work on the list held per box in lists_, then pass its entries to setEntries, which
 * leaves the typed text alone. The boxes must exist under the window before HistoryBoxes is built,
 * as only its constructor attaches them.
 */
#include "ui/HistoryComboBox.h"

#include <QCompleter>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <memory>

#include "core/FileIO.h"
#include "files/ProgramFolder.h"
#include "ui/QtHost.h"

namespace tabulex::ui {

void keepFirstLine(QLineEdit* edit)
{
    // The text from before a change must outlive this call, so the connected lambda shares
    // ownership of it.
    auto shown = std::make_shared<QString>(edit->text());
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, shown](const QString& text) {
        static const QRegularExpression lineBreak(QStringLiteral("[\r\n]"));
        const qsizetype at = text.indexOf(lineBreak);
        if (at < 0) {
            *shown = text;
            return;
        }
        // What came in is what differs from the text before; of it the first line stays.
        const QString& before = *shown;
        // With "abcd" in the field and "X\nY" pasted after "ab", prefix is 2 and suffix is 2; the
        // added "X\nY" is cut to "X", giving "abXcd" with the cursor at 3.
        qsizetype prefix = 0;
        while (prefix < before.size() && prefix < text.size() && before[prefix] == text[prefix])
            ++prefix;
        qsizetype suffix = 0;
        // Stopping at the prefix keeps a character from being counted twice: "aa" grown to "aa\na"
        // has prefix 2 and suffix 0.
        while (suffix < before.size() - prefix && suffix < text.size() - prefix &&
               before[before.size() - 1 - suffix] == text[text.size() - 1 - suffix])
            ++suffix;
        QString added = text.mid(prefix, text.size() - prefix - suffix);
        const qsizetype cut = added.indexOf(lineBreak);
        if (cut >= 0)
            added.truncate(cut);
        QString kept = text.left(prefix) + added + text.right(suffix);
        // A break can remain here only if the earlier text already held one, inside the prefix or
        // suffix.
        if (const qsizetype still = kept.indexOf(lineBreak); still >= 0)
            kept.truncate(still);
        // This emits textChanged again; the nested call finds no break and stores the new text in
        // shown. It also moves the cursor to the end, so the position is set afterwards.
        edit->setText(kept);
        edit->setCursorPosition(static_cast<int>(std::min(prefix + added.size(), kept.size())));
    });
}

void keepTypedText(QComboBox* box)
{
    if (box->lineEdit())
        keepFirstLine(box->lineEdit());
    // Without a completer the box matches the typed text against its list ignoring case when
    // the editing ends, and takes the entry's text instead. A case-sensitive completer over an
    // empty list completes nothing and makes that match exact, which changes nothing.
    auto* completer = new QCompleter(QStringList(), box);
    completer->setCaseSensitivity(Qt::CaseSensitive);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    box->setCompleter(completer);
}

HistoryComboBox::HistoryComboBox(const QString& objectName, QWidget* parent) : QComboBox(parent)
{
    setObjectName(objectName);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Must follow setEditable(true), which creates the line edit this works on.
    keepTypedText(this);
    setMinimumWidth(220);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The edit field's own menu would cover the box's; right clicks there open the box's menu.
    lineEdit()->installEventFilter(this);
    // activated and textEdited fire for the user's actions, not for changes made by code, so
    // refilling a list leaves last_ untouched.
    connect(this, &QComboBox::activated, this, [this](int index) { emit userChanged(index); });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { emit userChanged(-1); });
}

void HistoryComboBox::contextMenuEvent(QContextMenuEvent* event)
{
    emit menuRequested(event->globalPos());
    event->accept();
}

bool HistoryComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::ContextMenu) {
        emit menuRequested(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void setEntries(QComboBox* box, const std::vector<std::string>& entries)
{
    const QString text = box->currentText();
    // Only the box's own signals are blocked; its line edit still emits textChanged, so
    // keepFirstLine keeps following the text.
    const QSignalBlocker quiet(box);
    QStringList items;
    items.reserve(static_cast<qsizetype>(entries.size()));
    for (const std::string& e : entries)
        items.push_back(QString::fromStdString(e));
    box->clear();
    box->addItems(items);
    // Adding items to an empty box selects the first one and shows its text, so the selection is
    // cleared before the saved text goes back.
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

HistoryBoxes::HistoryBoxes(QWidget& window, QtHost& host)
    : QObject(&window), window_(window), host_(host), menu_(new QMenu(&window))
{
    menu_->setObjectName(QStringLiteral("PopupMenu3"));
    QAction* del = menu_->addAction(QStringLiteral("Delete from list"));
    del->setObjectName(QStringLiteral("Deletefromlist1"));
    connect(del, &QAction::triggered, this, &HistoryBoxes::deleteFromList);
    for (HistoryComboBox* box : window.findChildren<HistoryComboBox*>())
        attach(box);
}

void HistoryBoxes::attach(HistoryComboBox* box)
{
    connect(box, &HistoryComboBox::userChanged, this,
            [this, box](int index) { last_.changed(box->objectName().toStdString(), index); });
    connect(box, &HistoryComboBox::menuRequested, menu_, [this](QPoint at) { menu_->popup(at); });
}

std::string HistoryBoxes::pathOf(int fileNumber)
{
    return files::historyFilePath("PieComboBox" + std::to_string(fileNumber));
}

void HistoryBoxes::load(QComboBox* box, int fileNumber)
{
    // The first use of a box creates its empty list. After a failed read the box shows whatever
    // the list then holds.
    files::HistoryList& list = lists_[box];
    try {
        list.load(pathOf(fileNumber));
    } catch (const FileError& e) {
        host_.error(e.what());
    }
    setEntries(box, list.entries());
}

void HistoryBoxes::save(QComboBox* box, int fileNumber, bool force)
{
    saveTo(box, pathOf(fileNumber), force);
}

void HistoryBoxes::saveTo(QComboBox* box, const std::string& path, bool force)
{
    files::HistoryList& list = lists_[box];
    bool saved = false;
    try {
        saved = list.save(box->currentText().toStdString(), force, path);
    } catch (const FileError& e) {
        saved = true;  // the list itself has taken the entry
        host_.error(e.what());
    }
    if (!saved)
        return;
    setEntries(box, list.entries());
    if (QLineEdit* edit = box->lineEdit())
        edit->selectAll();
}

void HistoryBoxes::deleteFromList()
{
    const auto target = last_.takeForDeletion();
    if (!target)
        return;
    auto* box = window_.findChild<QComboBox*>(QString::fromStdString(target->box));
    if (!box)
        return;
    files::HistoryList& list = lists_[box];
    // Copied before the removal, because the deleted entry's text is still needed for the
    // comparison below.
    const std::vector<std::string> before = list.entries();
    if (!list.removeAt(target->index))
        return;
    // The box's text goes with its entry; kept, the save below would put it back at the top.
    if (box->currentText().toStdString() == before[static_cast<std::size_t>(target->index)])
        box->setEditText(QString());
    setEntries(box, list.entries());
    // The path comes from the box's name, so "PieComboBox3" gives the same file as pathOf(3).
    // Forcing the save writes the list even when the text was just emptied.
    saveTo(box, files::historyFilePath(target->box), true);
}

}  // namespace tabulex::ui
