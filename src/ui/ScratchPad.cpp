/*
 * Swaps a second text area with the main editor, appends the editor's text to it, and runs the
 * whole-text clipboard commands. The constructor builds the area, wraps it in a surface for text
 * access, adds a panel with a clear button, and registers one hook and three commands with the
 * window, which call back into this object. Clearing, appending and pasting ask the window first
 * whether it refuses while busy; copying does not. No mode is stored: what is hidden at the moment
 * of a click decides which editor is meant.
 */
#include "ui/ScratchPad.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "ui/MainWindow.h"
#include "ui/ModeTable.h"
#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

namespace {

constexpr int kSpreadsheetPanel = 27;

// ToolBar11: the caption "Scratch Pad" and the button "Clear ".
class ScratchPadPanel : public ToolPanel {
public:
    ScratchPadPanel(PanelHost& host, QWidget* parent) : ToolPanel(kScratchPadPanel, host, parent)
    {
        auto* caption = new QLabel(QString::fromLatin1(kScratchPadName), this);
        caption->setFrameShape(QFrame::Panel);
        caption->setFrameShadow(QFrame::Sunken);
        caption->setContentsMargins(8, 2, 8, 2);
        QFont f = caption->font();
        f.setBold(true);
        caption->setFont(f);
        row()->addWidget(caption);
        clear = new QToolButton(this);
        clear->setObjectName(QStringLiteral("SpeedButton16"));
        clear->setText(QStringLiteral("Clear "));
        clear->setStatusTip(QStringLiteral("Clear "));
        row()->addWidget(clear);
        row()->addStretch();
    }

    QToolButton* clear;
};

}  // namespace

ScratchPad::ScratchPad(MainWindow& window) : window_(window)
{
    area_ = new TextArea(QStringLiteral("RichEdit4"));
    area_->setStatusTip(QStringLiteral("Resize Paragraph"));
    // The capture menu serves the scratch pad as it serves the editor.
    area_->captureMenu = [&window] { return window.captureMenuEnabled() ? window.captureMenu() : nullptr; };
    window_.addEditor(area_);
    surface_ = std::make_unique<ScintillaSurface>(*area_);

    auto* panel = new ScratchPadPanel(window_, nullptr);
    panel_ = panel;
    window_.addPanel(panel);
    // The text area is the connection's context object, so Qt drops the connection when the area
    // is destroyed.
    QObject::connect(panel->clear, &QToolButton::clicked, area_, [this] { clearClick(); });

    window_.hooks.showScratchPad = [this](bool open) { show(open); };
    window_.setCommand(QStringLiteral("SpeedButton48"), [this] { appendClick(); });
    window_.setCommand(QStringLiteral("SpeedButton29"), [this] { copyClick(); });
    window_.setCommand(QStringLiteral("SpeedButton22"), [this] { pasteClick(); });
}

ScratchPad::~ScratchPad()
{
    window_.hooks.showScratchPad = nullptr;
}

bool ScratchPad::isOpen() const
{
    // isHidden reports an explicit hide, not whether the widget is on screen, so the answer does
    // not depend on the main window being shown.
    return !area_->isHidden();
}

void ScratchPad::show(bool open)
{
    if (open) {
        window_.editor().hide();
        area_->show();
        panel_->show();
        area_->setFocus();
    } else {
        area_->hide();
        panel_->hide();
        window_.editor().show();
    }
}

void ScratchPad::clearClick()
{
    if (window_.refusedWhileBusy())
        return;
    surface_->setUtf8({});
}

void ScratchPad::appendClick()
{
    if (window_.refusedWhileBusy())
        return;
    // An empty document returns before the separator is added, so it leaves the pad unchanged.
    // Otherwise a pad "a" and a document "b" give "a", a line break and "b"; a pad already ending
    // in a line break gets no second one.
    const std::string_view text = window_.editorSurface().utf8View();
    if (text.empty())
        return;
    const std::string_view pad = surface_->utf8View();
    if (!pad.empty() && pad.back() != '\n')
        surface_->appendText("\n");
    surface_->appendText(text);
}

TextArea& ScratchPad::clipboardTarget()
{
    // Tested first, so the spreadsheet wins even while the main editor shows. A panel that is not
    // found counts as hidden.
    if (QWidget* p = window_.findChild<QWidget*>(QStringLiteral("ToolBar%1").arg(kSpreadsheetPanel)); p && !p->isHidden())
        return window_.spreadsheet();
    if (!window_.editor().isHidden())
        return window_.editor();
    return *area_;
}

void ScratchPad::copyClick()
{
    TextArea& target = clipboardTarget();
    target.selectAll(true);
    target.copy();
}

void ScratchPad::pasteClick()
{
    if (window_.refusedWhileBusy())
        return;
    clipboardTarget().paste();
}

}  // namespace tabulex::ui
