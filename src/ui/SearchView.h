// The editors as the search dialogs see them: a surface with its selection.
#pragma once

#include "ops/text/FindReplace.h"
#include "ui/ScintillaSurface.h"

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

}  // namespace tabulex::ui
