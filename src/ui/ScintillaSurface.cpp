#include "ui/ScintillaSurface.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <memory>

namespace tabulex::ui {

bool fixedPitchByAdvances(const QFont& font)
{
    // Narrow, wide and mid-width characters, blank and punctuation: one advance for all.
    const QFontMetricsF metrics(font);
    const qreal advance = metrics.horizontalAdvance(QLatin1Char('M'));
    if (advance <= 0)
        return false;
    for (const char c : {'i', 'l', 'W', 'm', '0', ' ', '.', '_', '#'}) {
        if (std::abs(metrics.horizontalAdvance(QLatin1Char(c)) - advance) > advance / 100)
            return false;
    }
    return true;
}

namespace {

// Whether this family is installed as itself (not a substitute) and fixed-pitch by its advances.
bool usableEditorFamily(const QString& family)
{
    if (family.isEmpty())
        return false;
    const QFont font(family, 10);
    return QFontInfo(font).family().compare(family, Qt::CaseInsensitive) == 0 && fixedPitchByAdvances(font);
}

// Common monospace families of Linux desktops, among them one of every font package a Debian
// system installs with fontconfig.
constexpr const char* kFixedPitchFamilies[] = {
    "DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono", "Noto Mono", "Ubuntu Mono", "Cousine",
    "Bitstream Vera Sans Mono", "Source Code Pro", "Hack", "FreeMono", "Nimbus Mono PS", "TeX Gyre Cursor",
    "Courier 10 Pitch", "Courier",
};

QString chooseEditorFamily()
{
    // The desktop's fixed-width font is named by an alias ("monospace"): the family it stands for.
    const QString desktop = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
    QStringList order{QStringLiteral("Courier New"), desktop};
    for (const char* family : kFixedPitchFamilies)
        order << QString::fromLatin1(family);
    for (const QString& family : order) {
        if (usableEditorFamily(family))
            return family;
    }
    // Any other installed family whose advances are all one.
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : installed) {
        if (!QFontDatabase::isPrivateFamily(family) && usableEditorFamily(family))
            return family;
    }
    return desktop;
}

}  // namespace

QString editorFontFamily()
{
    static const QString family = chooseEditorFamily();
    return family;
}

QFont editorFont(int points)
{
    QFont font(editorFontFamily(), points);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

namespace {

// The editor library's accessible interface reports every caret move as a character offset that
// it counts from the start of the text: near the end of a million-line text that is a third of a
// second for each repaint. While no assistive technology is listening, the editors get a plain
// widget interface instead; when one is active, the library's full interface serves it.
QAccessibleInterface* plainEditorAccessible(const QString&, QObject* object)
{
    if (QAccessible::isActive())
        return nullptr;
    if (auto* area = qobject_cast<TextArea*>(object))
        return new QAccessibleWidget(area, QAccessible::EditableText);
    return nullptr;
}

}  // namespace

TextArea::TextArea(const QString& objectName, QWidget* parent) : QsciScintilla(parent)
{
    // Installed after the library's own factory (made with the first editor), so asked first.
    static const bool installed = [] {
        QAccessible::installFactory(plainEditorAccessible);
        return true;
    }();
    (void)installed;
    setObjectName(objectName);
    setUtf8(true);
    setEolMode(EolWindows);  // new documents break their lines with CR LF
    setWrapMode(WrapNone);
    setIndentationsUseTabs(true);
    const QFont font = editorFont(fontSize_);
    setFont(font);
    setMarginsFont(font);
    applyTabStops();
    setMarginType(0, NumberMargin);
    setMarginWidth(1, 0);
    setMarginsForegroundColor(QColor(120, 125, 135));
    setMarginsBackgroundColor(QColor(242, 243, 245));
    // The horizontal scroll bar follows the longest line seen.
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    fitLineNumberMargin();
    connect(this, &QsciScintilla::textChanged, this, &TextArea::fitLineNumberMargin);
    // A block reaches past the end of short lines, so its columns are the ones pointed at.
    SendScintilla(SCI_SETRECTANGULARSELECTIONMODIFIER, SCMOD_ALT);
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, SCVS_RECTANGULARSELECTION);
    // Typing, Backspace, Delete and Paste act on every row of a block, as in column editors.
    SendScintilla(SCI_SETADDITIONALSELECTIONTYPING, 1);
    SendScintilla(SCI_SETMULTIPASTE, SC_MULTIPASTE_EACH);
    // Ctrl+wheel zooms: the margin is fitted again and those who follow the font are told.
    connect(this, &QsciScintillaBase::SCN_ZOOM, this, [this] {
        marginDigits_ = 0;
        fitLineNumberMargin();
        emit fontSizeChanged();
    });
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int, int type, const char*, int, int, int, int, int, int, int) {
                if (editDepth_ > 0 && (type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)))
                    editedMeanwhile_ = true;
            });
}

void TextArea::editAnnouncedAfter(const std::function<void()>& edit)
{
    if (editDepth_ > 0 || QAccessible::isActive()) {
        edit();
        return;
    }
    const auto mask = static_cast<unsigned long>(SendScintilla(SCI_GETMODEVENTMASK));
    const long lines = SendScintilla(SCI_GETLINECOUNT);
    struct Restore {
        TextArea& area;
        unsigned long mask;
        ~Restore()
        {
            --area.editDepth_;
            area.SendScintilla(SCI_SETMODEVENTMASK, mask);
        }
    };
    editedMeanwhile_ = false;
    {
        ++editDepth_;
        Restore restore{*this, mask};
        // A notice passes when any of its bits is in the mask: the bits that say who made a
        // change, and how, go too, as they come with every insertion and deletion.
        constexpr unsigned long kChangeBits = SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT | SC_PERFORMED_USER |
                                              SC_PERFORMED_UNDO | SC_PERFORMED_REDO | SC_MULTISTEPUNDOREDO |
                                              SC_LASTSTEPINUNDOREDO | SC_MULTILINEUNDOREDO | SC_STARTACTION;
        SendScintilla(SCI_SETMODEVENTMASK, (mask & ~kChangeBits) | SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE);
        edit();
    }
    if (editedMeanwhile_) {
        editedMeanwhile_ = false;
        emit textChanged();
        if (SendScintilla(SCI_GETLINECOUNT) != lines)
            emit linesChanged();
    }
}

void TextArea::setSelectionShown(bool shown)
{
    if (shown == selectionShown_)
        return;
    selectionShown_ = shown;
    if (!shown) {
        shownAlpha_ = {SendScintilla(SCI_GETSELALPHA), SendScintilla(SCI_GETADDITIONALSELALPHA)};
        // A fully transparent selection, its text in the text's own colour: nothing of it is drawn.
        SendScintilla(SCI_SETSELALPHA, 0);
        SendScintilla(SCI_SETADDITIONALSELALPHA, 0);
        SendScintilla(SCI_SETSELFORE, 0UL, 0L);
    } else {
        SendScintilla(SCI_SETSELALPHA, static_cast<unsigned long>(shownAlpha_.first));
        SendScintilla(SCI_SETADDITIONALSELALPHA, static_cast<unsigned long>(shownAlpha_.second));
        resetSelectionForegroundColor();
    }
}

void TextArea::fitLineNumberMargin()
{
    long count = SendScintilla(SCI_GETLINECOUNT);
    int digits = 1;
    while (count >= 10) {
        count /= 10;
        ++digits;
    }
    digits = std::max(digits, 3);
    if (digits == marginDigits_)
        return;
    marginDigits_ = digits;
    setMarginWidth(0, QString(digits + 1, QLatin1Char('9')));
}

void TextArea::setFontSize(int points)
{
    fontSize_ = points;
    const QFont font = editorFont(points);
    setFont(font);
    setMarginsFont(font);
    marginDigits_ = 0;  // the margin is measured in the new font
    fitLineNumberMargin();
    applyTabStops();
    emit fontSizeChanged();
}

int TextArea::shownFontSize() const
{
    // The library's own rule: every size moves by the zoom, down to 2 points.
    return std::max(2, fontSize_ + static_cast<int>(SendScintilla(SCI_GETZOOM)));
}

void TextArea::setTabStopWidth(int pixels)
{
    tabStopPixels_ = std::max(pixels, 0);
    applyTabStops();
}

void TextArea::applyTabStops()
{
    const long space = SendScintilla(SCI_TEXTWIDTH, static_cast<unsigned long>(STYLE_DEFAULT), " ");
    const long characters = space > 0 ? (tabStopPixels_ + space / 2) / space : 8;
    setTabWidth(static_cast<int>(std::max(characters, 1L)));
    viewport()->update();
}

namespace {

// Whether a press or move of the left button makes a block: Alt held, or under block mode no
// modifier that means something else (Ctrl, Alt).
bool blockDrag(const QMouseEvent& event, bool blockMode)
{
    if (!(event.buttons() & Qt::LeftButton))
        return false;
    const Qt::KeyboardModifiers m = event.modifiers() & (Qt::AltModifier | Qt::ControlModifier);
    return m == Qt::AltModifier || (blockMode && m == Qt::NoModifier);
}

// The editor library's Qt port takes a block from a mouse drag with Ctrl held (it reads Ctrl as
// both Ctrl and Alt, the block modifier): the same event with Ctrl instead of Alt.
QMouseEvent asBlockDrag(const QMouseEvent& event)
{
    const Qt::KeyboardModifiers m = (event.modifiers() & ~Qt::AltModifier) | Qt::ControlModifier;
    return QMouseEvent(event.type(), event.position(), event.scenePosition(), event.globalPosition(),
                       event.button(), event.buttons(), m, event.pointingDevice());
}

// Under block mode Shift with an arrow, Home, End, Page Up or Page Down extends a block, as
// the same key with Alt+Shift does.
bool extendsBlock(const QKeyEvent& event)
{
    if ((event.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) ||
        !(event.modifiers() & Qt::ShiftModifier))
        return false;
    switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

// Whether a key moves the caret of a block up or down (Alt+Shift with an arrow or a page key,
// or under block mode Shift alone).
bool movesBlockVertically(const QKeyEvent& event, bool blockMode)
{
    const Qt::KeyboardModifiers m = event.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier |
                                                         Qt::MetaModifier);
    if (m != (Qt::AltModifier | Qt::ShiftModifier) && !(blockMode && m == Qt::ShiftModifier))
        return false;
    switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

// Whether a key replaces or deletes the selected text.
bool editsSelection(const QKeyEvent& event)
{
    if (event.matches(QKeySequence::Paste) || event.matches(QKeySequence::Cut))
        return true;
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete)
        return true;
    return !event.text().isEmpty() && event.text().front().isPrint();
}

// Hands a press or move to the editor, a block drag in the form the editor takes it.
template <class Handler>
void passMouse(TextArea& area, bool blockMode, QMouseEvent* event, Handler handler)
{
    if (blockDrag(*event, blockMode)) {
        // A press inside the selection would start dragging its text: a block drag always
        // starts a new block where it is pressed (Shift extends the one there is).
        if (event->type() == QEvent::MouseButtonPress && !(event->modifiers() & Qt::ShiftModifier))
            area.SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION,
                               static_cast<unsigned long>(area.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)));
        QMouseEvent block = asBlockDrag(*event);
        handler(&block);
        event->setAccepted(block.isAccepted());
        return;
    }
    handler(event);
}

}  // namespace

void TextArea::mousePressEvent(QMouseEvent* event)
{
    // A middle click pastes.
    editAnnouncedAfter(
        [&] { passMouse(*this, blockMode_, event, [this](QMouseEvent* e) { QsciScintilla::mousePressEvent(e); }); });
}

void TextArea::mouseMoveEvent(QMouseEvent* event)
{
    passMouse(*this, blockMode_, event, [this](QMouseEvent* e) { QsciScintilla::mouseMoveEvent(e); });
}

void TextArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Under block mode the press before it began a block, which the library's double click
    // would extend to the whole text between the two: a plain double click selects the word
    // under the pointer, as it does without block mode.
    if (blockMode_ && event->button() == Qt::LeftButton &&
        !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier))) {
        const long at = SendScintilla(SCI_POSITIONFROMPOINT, static_cast<unsigned long>(event->position().x()),
                                      static_cast<long>(event->position().y()));
        const long start = SendScintilla(SCI_WORDSTARTPOSITION, static_cast<unsigned long>(at), 1L);
        const long end = SendScintilla(SCI_WORDENDPOSITION, static_cast<unsigned long>(at), 1L);
        SendScintilla(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(start));
        SendScintilla(SCI_SETSEL, static_cast<unsigned long>(start), end);
        event->accept();
        return;
    }
    QsciScintilla::mouseDoubleClickEvent(event);
}

void TextArea::mouseReleaseEvent(QMouseEvent* event)
{
    editAnnouncedAfter([&] { QsciScintilla::mouseReleaseEvent(event); });
    emit mouseReleased();
}

void TextArea::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Undo) && undoOverride && undoOverride()) {
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    const bool redoKey = (event->key() == Qt::Key_Y && mods == Qt::ControlModifier) ||
                         (event->key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier));
    if (redoKey && redoOverride && redoOverride()) {
        event->accept();
        return;
    }
    emit keyDown();
    if (!selectionShown_ && editsSelection(*event))
        emit editingHiddenSelection();
    // The caret of a block keeps its column past rows shorter than the block, as a mouse block
    // does: for this key the caret may stand in the blanks beyond a line's end.
    const bool vertical = movesBlockVertically(*event, blockMode_);
    const long spaceOptions = SendScintilla(SCI_GETVIRTUALSPACEOPTIONS);
    if (vertical)
        SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, static_cast<unsigned long>(spaceOptions | SCVS_USERACCESSIBLE));
    if (blockMode_ && extendsBlock(*event)) {
        QKeyEvent block(event->type(), event->key(), event->modifiers() | Qt::AltModifier, event->nativeScanCode(),
                        event->nativeVirtualKey(), event->nativeModifiers(), event->text(), event->isAutoRepeat(),
                        static_cast<quint16>(event->count()));
        editAnnouncedAfter([&] { QsciScintilla::keyPressEvent(&block); });
        event->setAccepted(block.isAccepted());
    } else {
        editAnnouncedAfter([&] { QsciScintilla::keyPressEvent(event); });
    }
    if (vertical)
        SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, static_cast<unsigned long>(spaceOptions));
}

void TextArea::inputMethodEvent(QInputMethodEvent* event)
{
    editAnnouncedAfter([&] { QsciScintilla::inputMethodEvent(event); });
}

void TextArea::keyReleaseEvent(QKeyEvent* event)
{
    QsciScintilla::keyReleaseEvent(event);
    emit keyUp();
}

void TextArea::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    QsciScintilla::dragEnterEvent(event);
}

void TextArea::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    QsciScintilla::dragMoveEvent(event);
}

void TextArea::dropEvent(QDropEvent* event)
{
    if (event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    editAnnouncedAfter([&] { QsciScintilla::dropEvent(event); });
}

void TextArea::contextMenuEvent(QContextMenuEvent* event)
{
    // The right button's release goes to the menu that opens now, so it is reported here.
    emit mouseReleased();
    if (QMenu* menu = captureMenu ? captureMenu() : nullptr) {
        menu->exec(event->globalPos());
        return;
    }
    if (!extendMenu) {
        QsciScintilla::contextMenuEvent(event);
        return;
    }
    std::unique_ptr<QMenu> own(createStandardContextMenu());
    if (!own)
        return;
    extendMenu(own.get());
    own->exec(event->globalPos());
}


ScintillaSurface::ScintillaSurface(TextArea& area) : area_(area)
{
    // Each change is counted from the notice before it, which the editor gives even while it is
    // told of changes only before they happen (see TextArea::editAnnouncedAfter); those who
    // follow the text are told once the editor announces the change.
    changes_ = QObject::connect(&area_, &QsciScintillaBase::SCN_MODIFIED, &area_,
                                [this](int position, int modification, const char*, int length, int, int, int, int,
                                       int, int) {
                                    if (!(modification & (QsciScintillaBase::SC_MOD_BEFOREINSERT |
                                                          QsciScintillaBase::SC_MOD_BEFOREDELETE)))
                                        return;
                                    if (walking_)
                                        ++walked_;
                                    else if (!quiet_)
                                        edited(position, modification, length);
                                });
    announced_ = QObject::connect(&area_, &QsciScintilla::textChanged, &area_, [this] {
        if (!editsUnannounced_)
            return;
        editsUnannounced_ = false;
        notifyChanged();
        notifyEdited();
    });
}

ScintillaSurface::~ScintillaSurface()
{
    QObject::disconnect(changes_);
    QObject::disconnect(announced_);
}

long ScintillaSurface::send(unsigned int message, unsigned long wParam, long lParam) const
{
    return area_.SendScintilla(message, wParam, lParam);
}

std::string_view ScintillaSurface::buffer() const
{
    const auto length = static_cast<std::size_t>(send(QsciScintillaBase::SCI_GETLENGTH));
    const auto* p = reinterpret_cast<const char*>(send(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return length == 0 || !p ? std::string_view() : std::string_view(p, length);
}

void ScintillaSurface::edited(int position, int modification, int length)
{
    // Told before the change: the text is still as it was. The editor's undo gives back and
    // makes again one change at a time; each text it walks through keeps the empty last line
    // it had.
    if (modification & QsciScintillaBase::SC_PERFORMED_UNDO) {
        if (changesAt_ > 0)
            --changesAt_;
    } else if (modification & QsciScintillaBase::SC_PERFORMED_REDO) {
        ++changesAt_;
    } else {
        // A new change: what the editor could redo is gone, and a change that reaches the end
        // of the text lets the bytes tell how it ends from here on (an insertion at the end, a
        // deletion up to it).
        if (changesAt_ < endsDecidedAt_) {
            const long end = send(QsciScintillaBase::SCI_GETLENGTH);
            const long reached =
                (modification & QsciScintillaBase::SC_MOD_BEFOREINSERT) ? position : position + length;
            endsDecidedAt_ = reached >= end ? changesAt_ + 1 : kNever;
        }
        ++changesAt_;
    }
    emptyLastLine_ = changesAt_ < endsDecidedAt_;
    editsUnannounced_ = true;
}

void ScintillaSurface::editsStartHere()
{
    changesAt_ = 0;
    endsDecidedAt_ = emptyLastLine_ ? kNever : 0;
}

std::size_t ScintillaSurface::lineCount() const
{
    const long length = send(QsciScintillaBase::SCI_GETLENGTH);
    if (length == 0)
        return emptyLastLine_ ? 1 : 0;
    if (emptyLastLine_)
        return static_cast<std::size_t>(send(QsciScintillaBase::SCI_GETLINECOUNT));
    const long count = send(QsciScintillaBase::SCI_GETLINECOUNT);
    // A final empty piece after the last line break is not a line.
    const long lastStart = send(QsciScintillaBase::SCI_POSITIONFROMLINE, count - 1);
    return static_cast<std::size_t>(lastStart == length ? count - 1 : count);
}

Lines ScintillaSurface::lines() const
{
    Lines out = linesFromUtf8(buffer());
    if (emptyLastLine_)
        out.emplace_back();
    return out;
}

TextLines ScintillaSurface::text() const
{
    TextLines out = textLinesFromUtf8(buffer(), common_);
    if (emptyLastLine_)
        out.lines.emplace_back();
    return out;
}

void ScintillaSurface::setCommonBreak(LineBreak kind)
{
    common_ = kind;
    area_.setEolMode(kind == LineBreak::CrLf ? QsciScintilla::EolWindows
                     : kind == LineBreak::Lf ? QsciScintilla::EolUnix
                                             : QsciScintilla::EolMac);
}

Line ScintillaSurface::line(std::size_t row) const
{
    if (row >= lineCount())
        throw std::out_of_range("no such line");
    const long start = send(QsciScintillaBase::SCI_POSITIONFROMLINE, row);
    const long end = send(QsciScintillaBase::SCI_GETLINEENDPOSITION, row);
    if (end <= start)
        return {};
    const auto* p = reinterpret_cast<const char*>(
        send(QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
    return fromUtf8(std::string_view(p, static_cast<std::size_t>(end - start)));
}

void ScintillaSurface::replaceRange(long start, long end, std::string_view bytes)
{
    // Scintilla's own undo would keep a second copy of every operation's text; the window's
    // Undo covers operations. Changes made without recording must clear the recorded ones.
    aboutToWrite();
    quiet_ = true;
    send(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0);
    send(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(start), end);
    area_.editAnnouncedAfter([&] {
        area_.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()),
                            bytes.data());
    });
    send(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1);
    send(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    quiet_ = false;
    // An empty last line that was given text is a last line without a break.
    if (emptyLastLine_ && !endsWithLineBreak(buffer()))
        emptyLastLine_ = false;
    editsStartHere();
    notifyChanged();
}

bool ScintillaSurface::canUndoEdit() const
{
    return send(QsciScintillaBase::SCI_CANUNDO) != 0;
}

bool ScintillaSurface::canRedoEdit() const
{
    return send(QsciScintillaBase::SCI_CANREDO) != 0;
}

void ScintillaSurface::undoEdit()
{
    area_.editAnnouncedAfter([this] { send(QsciScintillaBase::SCI_UNDO); });
}

void ScintillaSurface::redoEdit()
{
    area_.editAnnouncedAfter([this] { send(QsciScintillaBase::SCI_REDO); });
}

void ScintillaSurface::withEditedText(bool before, const std::function<void(std::string_view, bool)>& f)
{
    // The edits are taken back (or made again) quietly and then put as they were, with the
    // caret and the view. The changes walked over are counted, for the empty last line of the
    // text walked to.
    const long anchor = send(QsciScintillaBase::SCI_GETANCHOR);
    const long caret = send(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long top = send(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    const unsigned can = before ? QsciScintillaBase::SCI_CANUNDO : QsciScintillaBase::SCI_CANREDO;
    const unsigned go = before ? QsciScintillaBase::SCI_UNDO : QsciScintillaBase::SCI_REDO;
    const unsigned back = before ? QsciScintillaBase::SCI_REDO : QsciScintillaBase::SCI_UNDO;
    quiet_ = true;
    walking_ = true;
    walked_ = 0;
    std::size_t moves = 0;
    // Each step told to the editor's followers only once the walk is made, as a key's change is.
    area_.editAnnouncedAfter([&] {
        for (; send(can) != 0; ++moves)
            send(go);
    });
    const std::size_t at = before ? changesAt_ - std::min(walked_, changesAt_) : changesAt_ + walked_;
    const bool emptyLastLine = at < endsDecidedAt_;
    const std::string_view shown = buffer();
    if (finalBreakOf(shown, emptyLastLine))
        f(shown, true);
    else
        f(keptForm(shown, emptyLastLine, common_), false);
    area_.editAnnouncedAfter([&] {
        for (std::size_t i = 0; i < moves; ++i)
            send(back);
    });
    walking_ = false;
    send(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
    send(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(top));
    quiet_ = false;
}

void ScintillaSurface::forgetEdits()
{
    send(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    editsStartHere();
}

void ScintillaSurface::setText(TextLines text)
{
    const bool keep = finalBreak();
    setText(std::move(text), keep);
}

void ScintillaSurface::setText(TextLines text, bool finalBreak)
{
    setCommonBreak(text.breaks.common());
    std::string kept = utf8WithLineBreaks(text.lines, text.breaks);
    Lines().swap(text.lines);  // the lines are not needed while the editor takes the text
    bool emptyLastLine = false;
    const std::size_t shown = shownForm(kept, finalBreak, emptyLastLine).size();
    kept.resize(shown);
    setShown(kept, emptyLastLine);
}

bool ScintillaSurface::restoreText(std::string_view kept, bool finalBreak, const KeepGoing& keepGoing)
{
    bool emptyLastLine = false;
    const std::string_view shown = shownForm(kept, finalBreak, emptyLastLine);
    return setUtf8(shown, keepGoing, emptyLastLine);
}

void ScintillaSurface::setShown(std::string_view bytes, bool emptyLastLine)
{
    aboutToWrite();
    quiet_ = true;
    send(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0);
    area_.editAnnouncedAfter([&] {
        send(QsciScintillaBase::SCI_CLEARALL);
        if (!bytes.empty()) {
            area_.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()),
                                bytes.data());
        }
    });
    emptyLastLine_ = emptyLastLine && endsWithLineBreak(bytes);
    replaced();
}

namespace {

// A long write goes to the editor in pieces of about this size: each takes the editor a few
// milliseconds.
constexpr std::size_t kPieceBytes = 1 << 18;
std::size_t piecesFrom = 8 << 20;

}  // namespace

void ScintillaSurface::setPieceThreshold(std::size_t bytes)
{
    piecesFrom = bytes;
}

std::size_t ScintillaSurface::pieceThreshold()
{
    return piecesFrom;
}

void ScintillaSurface::replaced()
{
    send(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1);
    send(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    editsStartHere();
    quiet_ = false;
    area_.fitLineNumberMargin();
    notifyChanged();
}

TextArea& ScintillaSurface::startWork(std::size_t bytes)
{
    if (!work_) {
        work_ = std::make_unique<TextArea>(area_.objectName() + QStringLiteral("Work"));
        work_->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0);
        // No change notifications: the library's own handling of them counts the characters
        // from the start of the text at every piece, which would make the build quadratic.
        work_->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0UL);
    }
    work_->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    work_->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    // Room for the whole text at once: growing by steps would copy it, the old and the new
    // buffer held together.
    if (bytes > 0)
        work_->SendScintilla(QsciScintillaBase::SCI_ALLOCATE, static_cast<unsigned long>(bytes));
    return *work_;
}

void ScintillaSurface::appendWork(std::string_view bytes)
{
    if (!bytes.empty())
        work_->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()),
                             bytes.data());
}

void ScintillaSurface::dropWork()
{
    if (!work_)
        return;
    work_->documents().show(work_->documents().create());
    work_->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0);
}

void ScintillaSurface::showWork(bool emptyLastLine)
{
    // The built document goes to this editor in one step, with this editor's document settings;
    // the old one is released and the hidden editor starts its next build on a document of its own.
    aboutToWrite();
    quiet_ = true;
    area_.documents().takeShown(work_->documents());
    work_->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0);
    setCommonBreak(common_);
    emptyLastLine_ = emptyLastLine && endsWithLineBreak(buffer());
    // The document was swapped, not edited: those who follow the editor's changes are told.
    emit area_.textChanged();
    replaced();
}

bool ScintillaSurface::buildAndShow(const std::function<bool(std::string& piece)>& next, const KeepGoing& keepGoing,
                                    bool emptyLastLine, std::size_t bytes)
{
    startWork(bytes);
    std::string piece;
    for (;;) {
        piece.clear();
        const bool more = next(piece);
        appendWork(piece);
        if (!keepGoing()) {
            dropWork();
            return false;
        }
        if (!more)
            break;
    }
    showWork(emptyLastLine);
    return true;
}

// A run's result written into the hidden editor as the run builds it.
class ScintillaSurface::WorkSink final : public TextSink {
public:
    WorkSink(ScintillaSurface& surface, std::size_t bytes) : surface_(surface), bytes_(bytes) {}
    ~WorkSink() override
    {
        if (started_ && !committed_)
            surface_.dropWork();
    }
    WorkSink(const WorkSink&) = delete;
    WorkSink& operator=(const WorkSink&) = delete;

    void append(std::string_view bytes) override
    {
        // The hidden editor's room is made at the first bytes: a run refused before any costs
        // nothing.
        if (!started_) {
            surface_.startWork(bytes_);
            started_ = true;
        }
        surface_.appendWork(bytes);
    }
    void commit(std::string_view rest, bool finalBreak) override
    {
        bool emptyLastLine = false;
        append(shownForm(rest, finalBreak, emptyLastLine));
        committed_ = true;
        surface_.showWork(emptyLastLine);
    }

private:
    ScintillaSurface& surface_;
    std::size_t bytes_;
    bool started_ = false;
    bool committed_ = false;
};

std::unique_ptr<TextSink> ScintillaSurface::newText(std::size_t bytes)
{
    if (bytes < piecesFrom)
        return nullptr;
    return std::make_unique<WorkSink>(*this, bytes);
}

bool ScintillaSurface::replaceText(TextLines text, const KeepGoing& keepGoing)
{
    const bool keep = finalBreak();
    return setText(std::move(text), keep, keepGoing);
}

bool ScintillaSurface::replaceUtf8Text(std::string_view bytes, const KeepGoing& keepGoing)
{
    return setUtf8(bytes, keepGoing, !finalBreak() && endsWithLineBreak(bytes));
}

bool ScintillaSurface::setText(TextLines text, bool finalBreak, const KeepGoing& keepGoing)
{
    std::size_t size = 0;  // the bytes, counting a character as one (exact for ASCII)
    for (const Line& l : text.lines)
        size += l.size() + 2;
    if (size < piecesFrom || !keepGoing) {
        setText(std::move(text), finalBreak);
        return true;
    }
    // Each piece is encoded as it is written, and the lines it took are freed, so the text is
    // never held three times.
    const LineBreak common = text.breaks.common();
    const bool emptyLastLine = emptyLastLineOf(text.lines, finalBreak);
    std::size_t row = 0;
    const std::size_t n = text.lines.size();
    LineBreak written = LineBreak::Lf;  // the break written last
    const bool ok = buildAndShow([&](std::string& piece) {
        for (; row < n && piece.size() < kPieceBytes; ++row) {
            const bool empty = text.lines[row].empty();
            appendUtf8(piece, LineView(text.lines[row]));
            Line().swap(text.lines[row]);
            if (row + 1 < n || finalBreak) {
                written = separateBreak(written, empty, text.breaks.at(row));
                piece += lineBreakBytes(written);
            }
        }
        return row < n;
    }, keepGoing, emptyLastLine, 0);  // the size is only a guess here: no room made ahead
    if (ok)
        setCommonBreak(common);
    return ok;
}

bool ScintillaSurface::setUtf8(std::string_view bytes, const KeepGoing& keepGoing, bool emptyLastLine)
{
    if (bytes.size() < piecesFrom || !keepGoing) {
        setShown(bytes, emptyLastLine);
        return true;
    }
    std::size_t at = 0;
    return buildAndShow([&](std::string& piece) {
        // A piece never ends between the CR and the LF of one break.
        std::size_t end = std::min(bytes.size(), at + kPieceBytes);
        if (end < bytes.size() && bytes[end - 1] == '\r' && bytes[end] == '\n')
            ++end;
        piece.assign(bytes.substr(at, end - at));
        at = end;
        return at < bytes.size();
    }, keepGoing, emptyLastLine, bytes.size());
}

TextLines ScintillaSurface::textForRun()
{
    const std::string_view bytes = buffer();
    if (bytes.size() < piecesFrom || !yieldWhileReading)
        return text();
    // Read piece by piece, each ending after a line break, with the event loop let in between;
    // the editor takes no typing meanwhile, so the bytes stay where they are.
    const bool wasReadOnly = area_.isReadOnly();
    area_.setReadOnly(true);
    struct Restore {
        TextArea& area;
        bool readOnly;
        ~Restore() { area.setReadOnly(readOnly); }
    } restore{area_, wasReadOnly};
    TextLines out;
    out.lines.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    std::vector<LineBreak> kinds;
    bool mixed = false;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = std::min(bytes.size(), at + kPieceBytes);
        while (end < bytes.size() && bytes[end - 1] != '\n' && !(bytes[end - 1] == '\r' && bytes[end] != '\n'))
            ++end;
        TextLines part = textLinesFromUtf8(bytes.substr(at, end - at), common_);
        for (std::size_t i = 0; i < part.lines.size(); ++i)
            kinds.push_back(part.breaks.at(i));
        mixed = mixed || part.breaks.mixed();
        out.lines.insert(out.lines.end(), std::make_move_iterator(part.lines.begin()),
                         std::make_move_iterator(part.lines.end()));
        at = end;
        yieldWhileReading();
    }
    if (emptyLastLine_) {
        out.lines.emplace_back();
        kinds.push_back(common_);
    }
    out.breaks = mixed ? LineBreaks::fromKinds(std::move(kinds), common_) : LineBreaks(common_);
    return out;
}

namespace {

// The rows of an editor's bytes, the editor read-only for as long as they are read, so that the
// bytes stay where they are while the run lets the event loop in. Reading a long text, it lets
// the event loop in itself every piece's worth of bytes read on (as textForRun does), also for a
// run that does not poll.
class EditorRows final : public RowView {
public:
    EditorRows(TextArea& area, std::string_view bytes, LineBreak common, bool emptyLastLine,
               std::function<void()> yield, const KeepGoing& keepGoing)
        : area_(area), readOnly_(area.isReadOnly()),
          rows_(bytes, common, emptyLastLine, bytes.size() >= piecesFrom ? keepGoing : KeepGoing(), kPieceBytes),
          start_(bytes.data()),
          yield_(bytes.size() >= piecesFrom ? std::move(yield) : nullptr)
    {
        area_.setReadOnly(true);
    }
    ~EditorRows() override { area_.setReadOnly(readOnly_); }
    EditorRows(const EditorRows&) = delete;
    EditorRows& operator=(const EditorRows&) = delete;

    std::size_t rowCount() const override { return rows_.rowCount(); }
    void decode(std::size_t row, Line& out) const override
    {
        reading(row);
        rows_.decode(row, out);
    }
    std::optional<std::string_view> asciiBytes(std::size_t row) const override
    {
        reading(row);
        return rows_.asciiBytes(row);
    }
    void appendUtf8(std::size_t row, std::string& out) const override
    {
        reading(row);
        rows_.appendUtf8(row, out);
    }
    std::optional<std::string_view> utf8Bytes(std::size_t row) const override
    {
        reading(row);
        return rows_.utf8Bytes(row);
    }
    LineBreak breakAt(std::size_t row) const override { return rows_.breakAt(row); }
    LineBreak commonBreak() const override { return rows_.commonBreak(); }
    bool finalBreak() const override { return rows_.finalBreak(); }
    std::size_t byteSize() const override { return rows_.byteSize(); }
    bool stopped() const { return rows_.stopped(); }

private:
    void reading(std::size_t row) const
    {
        if (!yield_)
            return;
        const auto at = static_cast<std::size_t>(rows_.bytes(row).data() - start_);
        if (at < yieldAt_)
            return;
        yieldAt_ = at + kPieceBytes;
        yield_();
    }

    TextArea& area_;
    bool readOnly_;
    Utf8RowView rows_;
    const char* start_;
    std::function<void()> yield_;
    mutable std::size_t yieldAt_ = kPieceBytes;
};

}  // namespace

std::unique_ptr<RowView> ScintillaSurface::readRowsForRun(const KeepGoing& keepGoing)
{
    auto rows = std::make_unique<EditorRows>(area_, buffer(), common_, emptyLastLine_, yieldWhileReading, keepGoing);
    if (rows->stopped())
        return nullptr;
    return rows;
}

void ScintillaSurface::appendText(std::string_view bytes)
{
    const long end = send(QsciScintillaBase::SCI_GETLENGTH);
    replaceRange(end, end, bytes);
    area_.fitLineNumberMargin();
}

void ScintillaSurface::replaceLine(std::size_t row, const Line& text)
{
    if (row >= lineCount())
        throw std::out_of_range("no such line");
    std::string bytes;
    appendUtf8(bytes, LineView(text));
    const auto start = static_cast<std::size_t>(send(QsciScintillaBase::SCI_POSITIONFROMLINE, row));
    const auto end = static_cast<std::size_t>(send(QsciScintillaBase::SCI_GETLINEENDPOSITION, row));
    // A line emptied right after a lone CR: its LF break, and those of the empty lines after it,
    // go as lone CRs, as a whole text is written, so that no CR LF joins two lines into one.
    std::size_t separated = 0;
    if (bytes.empty() && start > 0) {
        const std::string_view all = buffer();
        separated = emptyRowsToSeparate(all.substr(start - 1, 1), all.substr(end));
        bytes.append(separated, '\r');
    }
    replaceRange(static_cast<long>(start), static_cast<long>(end + separated), bytes);
}

std::size_t ScintillaSurface::textLength() const
{
    // Characters other than line breaks, then two for every break between lines.
    std::size_t chars = 0;
    for (char c : buffer()) {
        if (c != '\n' && c != '\r' && (static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++chars;
    }
    const std::size_t n = lineCount();
    return n == 0 ? 0 : chars + 2 * (n - 1);
}

TextPosition ScintillaSurface::caret() const
{
    const long pos = send(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long row = send(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
    const long start = send(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(row));
    const long column = send(QsciScintillaBase::SCI_COUNTCHARACTERS, static_cast<unsigned long>(start), pos);
    return {static_cast<std::size_t>(row), static_cast<std::size_t>(column)};
}

void ScintillaSurface::setCaret(TextPosition position)
{
    const auto rows = static_cast<std::size_t>(send(QsciScintillaBase::SCI_GETLINECOUNT));
    const std::size_t row = std::min(position.row, rows - 1);
    const long start = send(QsciScintillaBase::SCI_POSITIONFROMLINE, row);
    const long end = send(QsciScintillaBase::SCI_GETLINEENDPOSITION, row);
    const auto length = static_cast<std::size_t>(
        send(QsciScintillaBase::SCI_COUNTCHARACTERS, static_cast<unsigned long>(start), end));
    const long pos = send(QsciScintillaBase::SCI_POSITIONRELATIVE, static_cast<unsigned long>(start),
                          static_cast<long>(std::min(position.column, length)));
    send(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(pos));
    send(QsciScintillaBase::SCI_CHOOSECARETX);
}

void ScintillaSurface::moveCaretToEnd()
{
    send(QsciScintillaBase::SCI_DOCUMENTEND);
}

void ScintillaSurface::focus()
{
    area_.setFocus();
}

}  // namespace tabulex::ui
