// A search view over any surface whose selection is two plain positions, for the tests of the
// search and replace walks.
#pragma once

#include "core/Surface.h"
#include "ops/text/FindReplace.h"

namespace tabulex::testing {

class SelectionView : public ops::SearchView {
public:
    explicit SelectionView(Surface& s) : s_(s) {}
    Surface& surface() override { return s_; }
    TextPosition selectionStart() const override { return a; }
    TextPosition selectionEnd() const override { return b; }
    void select(TextPosition from, TextPosition to) override { a = from, b = to; }

    TextPosition a, b;

private:
    Surface& s_;
};

}  // namespace tabulex::testing
