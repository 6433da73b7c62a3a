// The history boxes (PieComboBox1 .. PieComboBox14): editable drop-down boxes whose lists hold
// the recent entries of a field, kept in "system/comboN.tbx", with the shared pop-up menu
// "Delete from list".
#pragma once

#include <QComboBox>
#include <map>
#include <string>
#include <vector>

#include "files/HistoryList.h"

class QAction;
class QLineEdit;
class QMenu;

namespace tabulex::ui {

class QtHost;

// Keeps the text of an editable box whose text is data exactly as typed: nothing is completed
// while typing, and when the editing ends no list entry that differs only in letter case takes
// the typed text's place.
// A one-line field holds one line: text pasted, dropped or set with a line break in it keeps
// its first line, and the field's text around it stays.
void keepFirstLine(QLineEdit* edit);

void keepTypedText(QComboBox* box);

// TPieComboBox: an editable drop-down box. Its list is replaced as a whole; its own text is
// kept through every change of the list.
class HistoryComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit HistoryComboBox(const QString& objectName, QWidget* parent = nullptr);

signals:
    // PieComboBox1Change: the user picked the entry `index`, or typed (index -1).
    void userChanged(int index);
    // A right click on the box: the shared pop-up menu opens at this global position.
    void menuRequested(QPoint globalPos);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Replaces a drop-down box's list, leaving its text as it is.
void setEntries(QComboBox* box, const std::vector<std::string>& entries);

// The history boxes of one window: their lists, LastHistoryBox / LastHistoryIndex and the
// pop-up menu PopupMenu3 with Deletefromlist1 "Delete from list", shared by every box.
class HistoryBoxes : public QObject {
    Q_OBJECT
public:
    // Takes in every history box under `window`; the menu becomes the window's child.
    HistoryBoxes(QWidget& window, QtHost& host);

    // LoadPieComboBox: the list becomes the file's entries (a missing file is created empty).
    void load(QComboBox* box, int fileNumber);
    // SavePieComboBox: records the box's text and writes the list (force: also an empty text).
    void save(QComboBox* box, int fileNumber, bool force);
    // Deletefromlist1Click.
    void deleteFromList();

    QMenu* menu() const { return menu_; }
    const files::LastHistory& last() const { return last_; }

private:
    void attach(HistoryComboBox* box);
    void saveTo(QComboBox* box, const std::string& path, bool force);
    static std::string pathOf(int fileNumber);

    QWidget& window_;
    QtHost& host_;
    QMenu* menu_;  // PopupMenu3
    std::map<QComboBox*, files::HistoryList> lists_;
    files::LastHistory last_;
};

}  // namespace tabulex::ui
