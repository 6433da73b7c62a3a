/*
 * Translates between Scintilla's byte positions and the row and character column pairs that the
 * search operations use, and holds a few helpers shared by the search dialogs. Reading the
 * selection goes through positionAt(), setting it goes through bytePosition(), which also pulls
 * positions outside the text back into it. The two must count columns alike, or a match would be
 * selected in the wrong place.
 */
#include "ui/SearchView.h"

#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <algorithm>

namespace tabulex::ui {

// Counts the characters from the start of the line, because one character can take several bytes
// in UTF-8: in "é=1" the byte position 3, after the "=", is column 2.
TextPosition ScintillaSearchView::positionAt(long bytePosition) const
{
    TextArea& a = surface_.area();
    const long row = a.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(bytePosition));
    const long start = a.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(row));
    const long column = a.SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, static_cast<unsigned long>(start),
                                        bytePosition);
    return {static_cast<std::size_t>(row), static_cast<std::size_t>(column)};
}

long ScintillaSearchView::bytePosition(TextPosition position) const
{
    TextArea& a = surface_.area();
    const auto rows = static_cast<std::size_t>(a.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
    // A Scintilla document has at least one line, so rows - 1 does not wrap around; a row past the
    // end becomes the last line.
    const std::size_t row = std::min(position.row, rows - 1);
    const long start = a.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(row));
    // This position lies before the line break, so a column that is too large stops at the end of
    // its own line: column 99 in a line of 5 characters becomes 5.
    const long end = a.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(row));
    const auto length = static_cast<std::size_t>(
        a.SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, static_cast<unsigned long>(start), end));
    return a.SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, static_cast<unsigned long>(start),
                           static_cast<long>(std::min(position.column, length)));
}

TextPosition ScintillaSearchView::selectionStart() const
{
    return positionAt(surface_.area().SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART));
}

TextPosition ScintillaSearchView::selectionEnd() const
{
    return positionAt(surface_.area().SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
}

void ScintillaSearchView::select(TextPosition from, TextPosition to)
{
    TextArea& a = surface_.area();
    // SETSEL scrolls the caret (the end) into view.
    a.SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(bytePosition(from)), bytePosition(to));
    // Makes the new caret column the one that later Up and Down moves aim for.
    a.SendScintilla(QsciScintillaBase::SCI_CHOOSECARETX);
    a.setFocus();
}

Line firstLineOf(const QString& text)
{
    // Either character ends the line, so "ab\r\ncd" gives "ab"; without a break the whole text is
    // taken.
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return fromUtf8((end < 0 ? text : text.left(end)).toStdString());
}

QPushButton* dialogButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons inside a QDialog are auto-default from the start, which would let Enter press
    // them.
    b->setAutoDefault(false);
    return b;
}

void showDialog(QDialog& dialog, bool& placed)
{
    // The caller keeps the flag, so later calls leave the dialog where the user moved it. The size
    // is settled before the centre is computed: on a 1920 x 1080 screen at the origin, a 400 x 200
    // dialog moves to (760, 440).
    if (!placed) {
        placed = true;
        dialog.adjustSize();
        if (QScreen* s = QGuiApplication::primaryScreen())
            dialog.move(s->geometry().center() - dialog.rect().center());
    }
    dialog.show();
    // For a dialog that is already open, show() changes nothing; these two calls bring it to the
    // front.
    dialog.raise();
    dialog.activateWindow();
}

}  // namespace tabulex::ui
