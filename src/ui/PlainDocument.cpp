/*
 * Swaps Scintilla documents in an editor while keeping their reference counts balanced. Each
 * document made by create() starts with one reference, which show() turns into the editor's own.
 * takeShown() builds on both to move a text between two editors without copying it.
 */
#include "ui/PlainDocument.h"

#include <Qsci/qsciscintillabase.h>
#include <cstdint>

namespace tabulex::ui {

namespace {

void* pointerOf(long value)
{
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(value));
}

}  // namespace

PlainDocuments::PlainDocuments(QsciScintillaBase& area) : area_(area)
{
    first_ = area_.SendScintillaPtrResult(QsciScintillaBase::SCI_GETDOCPOINTER);
    // Taken before show(), which makes the editor drop its own reference to this document. The
    // destructor gives this one back.
    area_.SendScintilla(QsciScintillaBase::SCI_ADDREFDOCUMENT, 0, first_);
    show(create());
}

PlainDocuments::~PlainDocuments()
{
    area_.SendScintilla(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0, first_);
}

void* PlainDocuments::create() const
{
    return pointerOf(area_.SendScintilla(QsciScintillaBase::SCI_CREATEDOCUMENT, 0,
                                         static_cast<long>(QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE)));
}

void* PlainDocuments::current() const
{
    return area_.SendScintillaPtrResult(QsciScintillaBase::SCI_GETDOCPOINTER);
}

void PlainDocuments::show(void* document)
{
    using B = QsciScintillaBase;
    // Read before the swap, since afterwards these queries would answer for the new document.
    const long codePage = area_.SendScintilla(B::SCI_GETCODEPAGE);
    const long eolMode = area_.SendScintilla(B::SCI_GETEOLMODE);
    const long tabWidth = area_.SendScintilla(B::SCI_GETTABWIDTH);
    const long useTabs = area_.SendScintilla(B::SCI_GETUSETABS);
    area_.SendScintilla(B::SCI_SETDOCPOINTER, 0, document);
    // SCI_SETDOCPOINTER adds the editor's own reference, so the caller's is dropped here: a new
    // document goes from 1 to 2 and back to 1.
    area_.SendScintilla(B::SCI_RELEASEDOCUMENT, 0, document);
    area_.SendScintilla(B::SCI_SETCODEPAGE, codePage);
    area_.SendScintilla(B::SCI_SETEOLMODE, eolMode);
    area_.SendScintilla(B::SCI_SETTABWIDTH, tabWidth);
    area_.SendScintilla(B::SCI_SETUSETABS, useTabs);
}

void PlainDocuments::takeShown(PlainDocuments& other)
{
    void* document = other.current();
    // Held while it passes from one editor to the other.
    area_.SendScintilla(QsciScintillaBase::SCI_ADDREFDOCUMENT, 0, document);
    // The other editor lets go of the document here. Without the extra reference above, that would
    // free it before show() below could use it.
    other.show(other.create());
    show(document);
}

}  // namespace tabulex::ui
