#include "ui/Appearance.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QTextEdit>
#include <Qsci/qsciscintilla.h>

#include "files/Preferences.h"
#include "ui/HistoryComboBox.h"
#include "ui/MainWindow.h"
#include "ui/ScratchPad.h"
#include "ui/Settings.h"

namespace tabulex::ui {

namespace {

bool inHistoryBox(const QWidget* w, const QWidget& root)
{
    for (; w && w != &root; w = w->parentWidget())
        if (qobject_cast<const HistoryComboBox*>(w))
            return true;
    return false;
}

// Paints the face of a drop-down list that cannot be typed in with its button colour itself:
// the style shades it like a push button, which washes a light colour out to white.
class PlainFaceStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element != PE_PanelButtonCommand || !qobject_cast<const QComboBox*>(widget)) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(option->palette.color(QPalette::Dark));
        painter->setBrush(option->palette.button());
        painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        painter->restore();
    }
};

// One such style for the whole window, owned by it.
QStyle* plainFaceStyle(QWidget& root)
{
    const QString name = QStringLiteral("PlainFaceStyle");
    auto* style = root.findChild<QStyle*>(name, Qt::FindDirectChildrenOnly);
    if (!style) {
        style = new PlainFaceStyle;
        style->setObjectName(name);
        style->setParent(&root);
    }
    return style;
}

void setRole(QWidget* w, QPalette::ColorRole role, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(role, color);
    w->setPalette(p);
}

}  // namespace

QColor backgroundQColor(int index)
{
    const files::Rgb c = files::backgroundColor(index);
    return QColor(c.red, c.green, c.blue);
}

void applyBackgroundColor(QWidget& root, const QColor& color)
{
    for (QWidget* w : root.findChildren<QWidget*>()) {
        if (inHistoryBox(w, root))
            continue;
        if (auto* editor = qobject_cast<QsciScintilla*>(w)) {
            editor->setPaper(color);
        } else if (auto* box = qobject_cast<QComboBox*>(w)) {
            // A drop-down list paints its face with the button colour, its list with the base.
            setRole(box, QPalette::Base, color);
            setRole(box, QPalette::Button, color);
            setRole(box->view(), QPalette::Base, color);
            if (!box->isEditable())
                box->setStyle(plainFaceStyle(root));
        } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                   qobject_cast<QTextEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)) {
            setRole(w, QPalette::Base, color);
        }
    }
}

Appearance::Appearance(MainWindow& window, Settings& settings, ScratchPad& scratchPad)
    : window_(window), settings_(settings), scratchPad_(scratchPad)
{
    window_.setCommand(QStringLiteral("SpeedButton91"), [this] { backgroundColorClick(); });
    window_.setCommand(QStringLiteral("SpeedButton21"), [this] { courierClick(); });
}

void Appearance::apply()
{
    applyBackgroundColor(window_, backgroundQColor(settings_.backgroundColorIndex));
}

void Appearance::backgroundColorClick()
{
    settings_.backgroundColorIndex = files::nextBackgroundColorIndex(settings_.backgroundColorIndex);
    apply();
}

void Appearance::courierClick()
{
    if (window_.refusedWhileBusy())
        return;
    ScintillaSurface& target = scratchPad_.isOpen() ? scratchPad_.surface() : window_.editorSurface();
    TextArea& area = target.area();
    area.setFontSize(area.fontSize());
    // Setting the text again drops anything but the characters; in the main editor the change
    // handling marks the document changed, and no snapshot is taken.
    target.setUtf8(std::string(target.utf8View()), {}, target.emptyLastLine());
}

}  // namespace tabulex::ui
