#include "ui/OffsetEdit.h"

#include <QKeyEvent>

#include "ui/HistoryComboBox.h"
#include "ui/NumberEdit.h"

namespace tabulex::ui {

OffsetEdit::OffsetEdit(const QString& objectName, QWidget* parent) : QLineEdit(QStringLiteral("0"), parent)
{
    setObjectName(objectName);
    setStatusTip(QString::fromLatin1(kDoubleClickHint));
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("-00000")) + 12);
    keepFirstLine(this);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        // An emptied field shows "0" again, selected, so that what is typed next (a minus
        // sign or a digit) takes its place.
        if (text.isEmpty()) {
            setText(QStringLiteral("0"));
            selectAll();
        }
    });
}

void OffsetEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Keys that type no character (arrows, Delete, shortcuts) keep their usual meaning.
    const bool character = typed.size() == 1 && typed[0].isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (character) {
        const QChar c = typed[0];
        const bool digit = c >= u'0' && c <= u'9';
        // A field that holds only its "0" takes the first key as an empty one does, wherever
        // the caret stands in it: "-3" typed after the 0 gives -3, not a refused minus and 03.
        if ((digit || c == u'-') && text() == QStringLiteral("0")) {
            setText(QString(c));
            setCursorPosition(1);
            event->accept();
            return;
        }
        // The character goes where the caret is, or over the selection. A minus sign is taken
        // only where it becomes the first character; a digit never goes before a minus sign.
        const int at = hasSelectedText() ? selectionStart() : cursorPosition();
        const int after = hasSelectedText() ? selectionEnd() : cursorPosition();
        const bool minusFollows = text().mid(after).startsWith(u'-');
        const bool accepted = digit ? !minusFollows : c == u'-' && at == 0 && !minusFollows;
        if (!accepted) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void OffsetEdit::mouseDoubleClickEvent(QMouseEvent*)
{
    setText(QStringLiteral("0"));
}

}  // namespace tabulex::ui
