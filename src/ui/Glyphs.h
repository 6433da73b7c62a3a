#pragma once

#include <QIcon>
#include <QString>

namespace tabulex::ui {

// The toolbar glyph of the button with the given objectName ("SpeedButton2"), drawn in code
// at several sizes; a null icon for a name that has no glyph. Icons are built once and cached.
QIcon glyph(const QString& buttonObjectName);

}  // namespace tabulex::ui
