// The editors as the search dialogs see them: a surface with its selection.
#pragma once

#include "ops/text/FindReplace.h"
#include "ui/ScintillaSurface.h"

class QDialog;
class QPushButton;

namespace tabulex::ui {

class ScintillaSearchView : public ops::SearchView {
public:
    ScintillaSearchView(ScintillaSurface& surface) : surface_(surface) {}

    Surface& surface() override { return surface_; }
    TextPosition selectionStart() const override;
    TextPosition selectionEnd() const override;
    void select(TextPosition from, TextPosition to) override;

private:
    TextPosition positionAt(long bytePosition) const;
    long bytePosition(TextPosition position) const;

    ScintillaSurface& surface_;
};

// The first line of a field's text: a one-line field stands for no line break.
Line firstLineOf(const QString& text);

// A push button of the search dialogs, with its name; Enter in a field does not press it.
QPushButton* dialogButton(const char* name, const QString& caption, QWidget* parent);
// Shows a modeless dialog over the main window, in the middle of the desktop the first time.
void showDialog(QDialog& dialog, bool& placed);

}  // namespace tabulex::ui
