// Panels whose controls stand in more than one row: a control made by the ToolPanel helpers is
// taken out of the panel's row and placed in a layout of the panel's own.
#pragma once

#include <QBoxLayout>
#include <QGridLayout>

namespace tabulex::ui {

template <class W>
W* regroup(QBoxLayout* row, W* control, QBoxLayout* into)
{
    row->removeWidget(control);
    into->addWidget(control);
    return control;
}

template <class W>
W* regroup(QBoxLayout* row, W* control, QGridLayout* into, int r, int c, Qt::Alignment align = {})
{
    row->removeWidget(control);
    into->addWidget(control, r, c, align);
    return control;
}

}  // namespace tabulex::ui
