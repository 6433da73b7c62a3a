// What more than one of the main window's source files needs: the size of a toolbar button and
// the panels the window itself looks into.
#pragma once

namespace tabulex::ui {

inline constexpr int kButtonSize = 28;
inline constexpr int kReadMePanel = 19;

}  // namespace tabulex::ui
