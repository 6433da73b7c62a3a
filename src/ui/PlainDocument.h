// Documents without styles for the editors. Scintilla keeps a style byte beside every byte of
// text unless a document is made without them; nothing in these editors is styled (the band and
// the block are indicators), so a text costs its bytes once instead of twice.
#pragma once

class QsciScintillaBase;

namespace tabulex::ui {

// Owned by an editor: on construction the editor's first document is set aside and an empty
// document without styles shown instead. The library keeps its own record of the first
// document (its QsciDocument), so that one is held until the editor goes; the editor's documents
// are never swapped through the library's setDocument() once this is in place.
class PlainDocuments {
public:
    explicit PlainDocuments(QsciScintillaBase& area);
    ~PlainDocuments();
    PlainDocuments(const PlainDocuments&) = delete;
    PlainDocuments& operator=(const PlainDocuments&) = delete;

    // A new empty document without styles; the caller holds its one reference.
    void* create() const;
    // The document shown now.
    void* current() const;
    // Shows `document` in place of the current one, which is released (and freed when nothing
    // else holds it). The caller's reference passes to the editor. The settings that belong to a
    // document (UTF-8, line-end mode, tab width, tabs for indentation) are carried over.
    void show(void* document);
    // Shows the document `other` shows, which goes on with a new empty one.
    void takeShown(PlainDocuments& other);

private:
    QsciScintillaBase& area_;
    void* first_ = nullptr;  // the document the library made, held for its record
};

}  // namespace tabulex::ui
