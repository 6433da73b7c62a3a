/*
 * Builds the tool panels from one horizontal row of controls and creates the right panel for a
 * number. The add helpers make child widgets, place them in the row and return them for the
 * subclass to keep, so the order of the calls is the order on screen. The first run button made is
 * remembered as the one Enter presses. makePanel looks the number up in a table of factories and
 * falls back to a panel that shows the mode's name.
 */
#include "ui/panels/ToolPanel.h"

#include "ui/DataField.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QRadioButton>
#include <QTextDocument>
#include <QToolButton>
#include <map>

#include "ui/Glyphs.h"
#include "ui/HistoryComboBox.h"
#include "ui/ModeTable.h"
#include "ui/NumberEdit.h"
#include "ui/panels/PanelRegistry.h"

namespace tabulex::ui {

// The layout is created with the panel as parent, which installs it at once, so helpers can add to
// it from the subclass constructor. The host is kept by reference and must outlive the panel.
ToolPanel::ToolPanel(int number, PanelHost& host, QWidget* parent)
    : QFrame(parent), number_(number), host_(host), row_(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("ToolBar%1").arg(number));
    setFrameShape(QFrame::StyledPanel);
    // Without this the window colour set below would not be painted.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(234, 238, 244));
    setPalette(pal);
    row_->setContentsMargins(6, 3, 6, 3);
    row_->setSpacing(6);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Panels of one row of fields share one height, so the editor does not move between modes.
    setMinimumHeight(QLineEdit().sizeHint().height() + 12);
}

void ToolPanel::modeButtonClicked(bool, bool) {}

QLabel* ToolPanel::addLabel(const QString& text)
{
    auto* label = new QLabel(text, this);
    row_->addWidget(label);
    return label;
}

NumberEdit* ToolPanel::addNumber(const QString& name, std::optional<long long> doubleClickDefault)
{
    auto* edit = new NumberEdit(name, this);
    edit->setDoubleClickDefault(doubleClickDefault);
    // The width is that of seven zeros in the field's own font plus 12 pixels, so it follows the
    // font size.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    row_->addWidget(edit);
    return edit;
}

QToolButton* ToolPanel::addRunButton(const QString& name)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(QStringLiteral("Run"));
    // The icon is looked up by the object name; when none is found the button shows its text only.
    const QIcon icon = glyph(name);
    if (!icon.isNull()) {
        button->setIcon(icon);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    button->setAutoRaise(false);
    row_->addWidget(button);
    if (!firstRun_)
        firstRun_ = button;
    return button;
}

// Enter is swallowed only when the button could be pressed by hand; otherwise the event goes on to
// QFrame and its usual handling.
void ToolPanel::keyPressEvent(QKeyEvent* event)
{
    // One-line fields pass Enter on to their panel; multi-line fields keep it for a new line.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && firstRun_ &&
        firstRun_->isEnabled() && firstRun_->isVisible()) {
        event->accept();
        firstRun_->click();
        return;
    }
    QFrame::keyPressEvent(event);
}

QCheckBox* ToolPanel::addCheckBox(const QString& name, const QString& text)
{
    auto* box = new QCheckBox(text, this);
    box->setObjectName(name);
    row_->addWidget(box);
    return box;
}

QRadioButton* ToolPanel::addRadioButton(const QString& name, const QString& text, QButtonGroup* group)
{
    auto* button = new QRadioButton(text, this);
    button->setObjectName(name);
    // With no group, Qt makes the radio buttons of one parent exclusive among themselves.
    if (group)
        group->addButton(button);
    row_->addWidget(button);
    return button;
}

QLineEdit* ToolPanel::addTextField(const QString& name, int characters)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    keepFirstLine(edit);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString(characters, QLatin1Char('0'))) + 12);
    row_->addWidget(edit);
    return edit;
}

DataField* ToolPanel::addMemo(const QString& name, int lines)
{
    auto* memo = new DataField(name, this);
    memo->setStatusTip(QString::fromLatin1(kHighlightHint));
    memo->setFont(font());
    const auto lineHeight = static_cast<int>(memo->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL, 0L));
    // With a 15-pixel line, a frame of 1 and a 17-pixel scroll bar, 3 lines give 45 + 2 + 17 + 4 =
    // 68. A count below 1 is treated as 1.
    memo->setFixedHeight(lineHeight * std::max(lines, 1) + 2 * memo->frameWidth() +
                         memo->horizontalScrollBar()->sizeHint().height() + 4);
    row_->addWidget(memo, 1);
    return memo;
}

QToolButton* ToolPanel::addLoadButton(DataField* field)
{
    auto* button = new QToolButton(this);
    button->setObjectName(field->objectName() + QStringLiteral("Load"));
    button->setText(QStringLiteral("..."));
    button->setToolTip(QStringLiteral("Load the field from a file"));
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, this, [this, field] {
        field->loadButtonClick([this](const std::string& message) { host().session().host().error(message); });
    });
    // The field must still be in this row: for one that was taken out, indexOf gives -1 and the
    // button would land at position 0.
    row_->insertWidget(row_->indexOf(field) + 1, button);
    return button;
}

QString memoText(const DataField* memo)
{
    return memo->toPlainText();
}

// A line holding a and then an empty line give a, LF, LF; no lines at all give an empty string, so
// the two cases stay distinct.
std::string stepFileText(const Lines& lines)
{
    std::string out;
    for (const Line& line : lines) {
        appendUtf8(out, LineView(line));
        out += '\n';
    }
    return out;
}

QComboBox* ToolPanel::addChoiceBox(const QString& name, const QStringList& choices, bool editable)
{
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    box->setEditable(editable);
    if (editable)
        keepTypedText(box);
    box->addItems(choices);
    row_->addWidget(box);
    return box;
}

QComboBox* ToolPanel::addHistoryBox(const QString& name)
{
    auto* box = new HistoryComboBox(name, this);
    row_->addWidget(box);
    return box;
}

namespace {

// A panel whose controls come later: it names its mode.
class NamedPanel : public ToolPanel {
public:
    NamedPanel(int number, PanelHost& host, QWidget* parent) : ToolPanel(number, host, parent)
    {
        const ModeInfo* mode = modeByPanel(number);
        // When no mode is found for the number, the label is left empty.
        QLabel* label = addLabel(mode ? QString::fromLatin1(mode->name) : QString());
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        row()->addStretch();
    }
};

// Panels with controls of their own, by panel number; each group of operations registers its
// panels in a file of its own.
const PanelFactories& factories()
{
    // Built on the first call and kept for the life of the program, so later panels reuse it.
    static const PanelFactories registry = [] {
        PanelFactories r;
        addColumnPanels(r);
        addLayoutPanels(r);
        addLinePanels(r);
        addTextPanels(r);
        addSearchPanels(r);
        return r;
    }();
    return registry;
}

}  // namespace

ToolPanel* makePanel(int number, PanelHost& host, QWidget* parent)
{
    const auto& registry = factories();
    if (auto it = registry.find(number); it != registry.end())
        return it->second(host, parent);
    return new NamedPanel(number, host, parent);
}

}  // namespace tabulex::ui
