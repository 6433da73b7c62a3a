#include "ui/Appearance.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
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
        } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                   qobject_cast<QTextEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)) {
            setRole(w, QPalette::Base, color);
        }
    }
}

Appearance::Appearance(MainWindow& window, Settings& settings, ScratchPad& scratchPad)
    : window_(window), settings_(settings), scratchPad_(scratchPad)
{
    window_.setCommand(QStringLiteral("SpeedButton91"), [this] { speedButton91Click(); });
    window_.setCommand(QStringLiteral("SpeedButton21"), [this] { speedButton21Click(); });
}

void Appearance::apply()
{
    applyBackgroundColor(window_, backgroundQColor(settings_.backgroundColorIndex));
}

void Appearance::speedButton91Click()
{
    settings_.backgroundColorIndex = files::nextBackgroundColorIndex(settings_.backgroundColorIndex);
    apply();
}

void Appearance::speedButton21Click()
{
    if (window_.refusedWhileBusy())
        return;
    ScintillaSurface& target = scratchPad_.isOpen() ? scratchPad_.surface() : window_.editorSurface();
    TextArea& area = target.area();
    area.setFontSize(area.fontSize());
    // Setting the text again drops anything but the characters; in the main editor the change
    // handling marks the document changed, and no snapshot is taken.
    target.setUtf8(std::string(target.utf8View()));
}

}  // namespace tabulex::ui
