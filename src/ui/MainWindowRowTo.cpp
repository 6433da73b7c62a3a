// The Row/To bar of the toolbar: the two fields that restrain a run to rows, Auto reset and
// the button (and double click) that resets them.
#include "ui/MainWindow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "ui/Glyphs.h"
#include "ui/MainWindowShared.h"
#include "ui/NumberEdit.h"

namespace tabulex::ui {

// Builds the Row/To bar as a framed strip holding two number fields, a reset button and the Auto
// reset box, and returns it unplaced, so the caller adds it to its own layout. The fields and the
// box are kept as members, while the reset button is reachable only through its signal. A click on
// that button goes to resetRowToClick(), which passes the work on to the session.
QWidget* MainWindow::buildRowToBar()
{
    auto* bar = new QFrame(toolbar_);
    bar->setObjectName(QStringLiteral("Panel20"));
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setFixedHeight(kButtonSize);
    bar->installEventFilter(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(4);

    rowLabel_ = new QLabel(QStringLiteral("Row:"), bar);
    rowLabel_->setObjectName(QStringLiteral("Label15"));
    rowEdit_ = new NumberEdit(QStringLiteral("umNumberEdit1"), bar);
    toLabel_ = new QLabel(QStringLiteral("To:"), bar);
    toLabel_->setObjectName(QStringLiteral("Label16"));
    toEdit_ = new NumberEdit(QStringLiteral("umNumberEdit9"), bar);
    // Both fields get the same width: eight zeros in the field's own font plus 12 pixels.
    const int width = rowEdit_->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 12;
    rowEdit_->setFixedWidth(width);
    toEdit_->setFixedWidth(width);

    auto* reset = new QToolButton(bar);
    reset->setObjectName(QStringLiteral("SpeedButton90"));
    reset->setAutoRaise(true);
    reset->setFocusPolicy(Qt::NoFocus);
    reset->setFixedSize(kButtonSize - 6, kButtonSize - 6);
    reset->setIconSize(QSize(16, 16));
    reset->setStatusTip(QStringLiteral("reset Row/To"));
    // The glyph is looked up by object name, so the name has to be set before this.
    if (QIcon icon = glyph(reset->objectName()); !icon.isNull())
        reset->setIcon(icon);
    else
        reset->setText(QStringLiteral("0"));
    connect(reset, &QToolButton::clicked, this, &MainWindow::resetRowToClick);

    autoReset_ = new QCheckBox(QStringLiteral("Auto reset"), bar);
    autoReset_->setObjectName(QStringLiteral("CheckBox17"));
    autoReset_->setChecked(true);

    for (QWidget* w : std::initializer_list<QWidget*>{rowLabel_, rowEdit_, toLabel_, toEdit_, reset, autoReset_})
        row->addWidget(w);
    return bar;
}

void MainWindow::resetRowToClick()
{
    session_->resetRowToFields();
}

}  // namespace tabulex::ui
