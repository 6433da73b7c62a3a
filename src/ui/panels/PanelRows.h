// Panels whose fields do not fit the window's width in one row.
#pragma once

class QHBoxLayout;
class QWidget;

namespace tabulex::ui {

// Splits a panel's row in two: `first` and everything after it move to a second row below.
// Both rows keep the row's spacing and stay left-aligned.
void wrapRowAt(QHBoxLayout* row, QWidget* first);

}  // namespace tabulex::ui
