/*
 * Gives the small dialogs a common frame and button row. A derived class builds its fields, may
 * create a further button with addButton(), and passes both to layOut() once. The clicks of OK and
 * Cancel are not connected here.
 */
#include "ui/SmallDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tabulex::ui {

SmallDialog::SmallDialog(const QString& objectName, const QString& title)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setModal(true);
    ok_ = addButton("Button1", QStringLiteral("OK"));
    // Enter presses the default button, unless another auto-default button has the focus.
    ok_->setDefault(true);
    cancel_ = addButton("Button2", QStringLiteral("Cancel"));
}

QPushButton* SmallDialog::addButton(const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

void SmallDialog::layOut(QFormLayout* fields, QPushButton* extra)
{
    auto* buttons = new QHBoxLayout;
    if (extra)
        buttons->addWidget(extra);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addLayout(buttons);
    // Ties the dialog to its size hint, so the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace tabulex::ui
