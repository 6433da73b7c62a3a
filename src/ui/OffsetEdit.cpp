#include "ui/OffsetEdit.h"

#include <QKeyEvent>

#include "ui/NumberEdit.h"

namespace tabulex::ui {

OffsetEdit::OffsetEdit(const QString& objectName, QWidget* parent) : QLineEdit(QStringLiteral("0"), parent)
{
    setObjectName(objectName);
    setStatusTip(QString::fromLatin1(kDoubleClickHint));
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("-00000")) + 12);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty())
            setText(QStringLiteral("0"));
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
        const bool leadingMinus = c == u'-' && cursorPosition() == 0 && !hasSelectedText();
        if (!digit && !leadingMinus) {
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
