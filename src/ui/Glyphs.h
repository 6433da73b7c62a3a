#pragma once

#include <QIcon>
#include <QString>

namespace tabulex::ui {

// The toolbar glyph of the button with the given objectName ("SpeedButton2"), drawn in code at
// 16, 24, 32 and 48 pixels; a null icon for a name that has no glyph. Each icon is built on first
// use and cached, so call it from the GUI thread once the application object exists.
QIcon glyph(const QString& buttonObjectName);

}  // namespace tabulex::ui
