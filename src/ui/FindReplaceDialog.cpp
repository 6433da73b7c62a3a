#include "ui/FindReplaceDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/HistoryComboBox.h"
#include "ui/MainWindow.h"
#include "ui/SearchView.h"

namespace tabulex::ui {

namespace {

// Must equal the tool button's object name in the main window; changeEvent() and hideEvent() both
// look the button up by it and skip it if the lookup gives null.
constexpr const char* kReplaceSpecialButton = "SpeedButton80";

}  // namespace

FindReplaceDialog::FindReplaceDialog(MainWindow& window)
    : QDialog(&window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      window_(window)
{
    setObjectName(QStringLiteral("TFindReplForm1"));
    setWindowTitle(QStringLiteral("Find / Replace"));
    setModal(false);

    auto* findLabel = new QLabel(QStringLiteral("Find what:"), this);
    findLabel->setObjectName(QStringLiteral("Label1"));
    findField_ = new QLineEdit(this);
    findField_->setObjectName(QStringLiteral("Edit1"));
    replaceOn_ = new QCheckBox(this);
    replaceOn_->setObjectName(QStringLiteral("CheckBox2"));
    replaceLabel_ = new QLabel(QStringLiteral("Replace with:"), this);
    replaceLabel_->setObjectName(QStringLiteral("Label2"));
    replaceField_ = new QLineEdit(this);
    replaceField_->setObjectName(QStringLiteral("Edit2"));
    keepFirstLine(findField_);
    keepFirstLine(replaceField_);
    matchCase_ = new QCheckBox(QStringLiteral("Match Case"), this);
    matchCase_->setObjectName(QStringLiteral("CheckBox1"));
    findButton_ = dialogButton("BitBtn1", QStringLiteral("Find"), this);
    replaceButton_ = dialogButton("BitBtn2", QStringLiteral("Replace"), this);
    replaceAllButton_ = dialogButton("BitBtn3", QStringLiteral("Replace All"), this);
    closeButton_ = dialogButton("BitBtn4", QStringLiteral("Close"), this);
    toTopBottom_ = new QToolButton(this);
    toTopBottom_->setObjectName(QStringLiteral("SpeedButton81"));
    toTopBottom_->setToolTip(QStringLiteral("To Top / Bottom"));
    toTopBottom_->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    toTopBottom_->setAutoRaise(true);
    notice_ = new QLabel(QString::fromLatin1(ops::kNoFurtherOccurrences), this);
    notice_->setObjectName(QStringLiteral("Label3"));
    notice_->setStyleSheet(QStringLiteral("color: #a02020;"));
    QSizePolicy keep = notice_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    notice_->setSizePolicy(keep);
    notice_->hide();
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setTextVisible(false);
    progress_->setMaximumHeight(10);
    keep = progress_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    progress_->setSizePolicy(keep);
    progress_->hide();

    const int fieldWidth = findField_->fontMetrics().horizontalAdvance(QString(28, QLatin1Char('0')));
    findField_->setMinimumWidth(fieldWidth);
    replaceField_->setMinimumWidth(fieldWidth);

    auto* fields = new QGridLayout;
    fields->addWidget(findLabel, 0, 1);
    fields->addWidget(findField_, 0, 2);
    fields->addWidget(replaceOn_, 1, 0);
    fields->addWidget(replaceLabel_, 1, 1);
    fields->addWidget(replaceField_, 1, 2);
    auto* options = new QHBoxLayout;
    options->addWidget(matchCase_);
    options->addStretch();
    options->addWidget(notice_);
    options->addWidget(toTopBottom_);
    fields->addLayout(options, 2, 1, 1, 2);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {findButton_, replaceButton_, replaceAllButton_, closeButton_})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* row = new QHBoxLayout;
    row->addLayout(fields, 1);
    row->addLayout(buttons);
    auto* column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addWidget(progress_);
    column->setSizeConstraint(QLayout::SetFixedSize);

    findButton_->setDefault(true);
    connect(findButton_, &QPushButton::clicked, this, &FindReplaceDialog::findClick);
    connect(replaceButton_, &QPushButton::clicked, this, &FindReplaceDialog::replaceClick);
    connect(replaceAllButton_, &QPushButton::clicked, this, &FindReplaceDialog::replaceAllClick);
    connect(closeButton_, &QPushButton::clicked, this, &FindReplaceDialog::closeClick);
    connect(replaceOn_, &QCheckBox::clicked, this, &FindReplaceDialog::replaceOnClick);
    connect(toTopBottom_, &QToolButton::clicked, this, &FindReplaceDialog::toTopBottomClick);
    replaceOnClick();
}

namespace {

// Whether a Replace All gives what the command line's find-replace gives from the top of the
// text: no occurrence starts before the place it starts from (the selection when that is an
// occurrence, which it replaces first, else the end of the selection).
bool sameAsFromTheTop(ScintillaSurface& surface, ScintillaSearchView& view, const ops::FindReplaceParams& p)
{
    const ops::TextMatcher matcher(p.find, p.matchCase);
    const std::size_t rows = surface.lineCount();
    const TextPosition a = view.selectionStart();
    const TextPosition b = view.selectionEnd();
    const bool selectedOccurrence = a.row == b.row && a.row < rows && b.column > a.column &&
                                    b.column - a.column == matcher.size() &&
                                    matcher.matchesAt(surface.line(a.row), a.column);
    const TextPosition from = selectedOccurrence ? a : b;
    if (from == TextPosition{} || matcher.empty() || rows == 0)
        return true;
    const std::size_t row = std::min(from.row, rows - 1);
    // The rows above: their bytes as they are where an exact byte search finds the same
    // occurrences (an occurrence never spans a line break), else row by row.
    if (ops::RowReplacement(p).onBytes()) {
        const auto rowStart = static_cast<std::size_t>(
            surface.area().SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(row)));
        const ops::ByteMatcher bytes(ops::asciiBytes(p.find), true);
        if (bytes.find(surface.utf8View().substr(0, rowStart)) != ops::ByteMatcher::npos)
            return false;
    } else {
        for (std::size_t r = 0; r < row; ++r)
            if (matcher.find(surface.line(r), 0) != ops::TextMatcher::npos)
                return false;
    }
    if (from.row >= rows)
        return true;
    const std::size_t at = matcher.find(surface.line(row), 0);
    return at == ops::TextMatcher::npos || at >= from.column;
}

}  // namespace

ScintillaSurface& FindReplaceDialog::activeSurface()
{
    // While the spreadsheet surface is shown the text lives there, not in the hidden editor.
    return window_.delimiterSurfaceActive ? window_.spreadsheetSurface() : window_.editorSurface();
}

void FindReplaceDialog::findReplaceClick()
{
    if (window_.isRunning() || window_.session().runUnderWay()) {
        window_.host().beep();
        return;
    }
    window_.resetAll();
    ScintillaSurface& surface = activeSurface();
    window_.session().snapshotFrom(surface);
    window_.session().resetRowToFields();
    surface.setCaret({0, 0});
    surface.focus();
    showDialog(*this, placed_);
}

void FindReplaceDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The clipboard's text takes the place of the selected text. After an earlier use that is
    // the whole field, selected again here: the field lost its selection when a button took
    // the focus, and the clipboard text would otherwise be glued to the previous entry.
    const QString clip = QString::fromStdString(window_.host().clipboardText());
    const Line first = firstLineOf(clip);
    if (!first.empty()) {
        findField_->selectAll();
        findField_->insert(QString::fromStdString(toUtf8(first)));
    }
    findField_->setFocus();
    findField_->selectAll();
}

// ActivationChange arrives on losing activation as well as on gaining it, hence the
// isActiveWindow() test. Losing activation does not enable the button again; that waits for
// hideEvent().
void FindReplaceDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // An activation reported after the dialog was hidden must not disable the button again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) {
        if (QToolButton* b = window_.toolButton(QString::fromLatin1(kReplaceSpecialButton)))
            b->setEnabled(false);
    }
}

void FindReplaceDialog::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Whichever way the dialog goes away, "Replace with Special Character" is usable again.
    if (QToolButton* b = window_.toolButton(QString::fromLatin1(kReplaceSpecialButton)))
        b->setEnabled(true);
}

void FindReplaceDialog::replaceOnClick()
{
    const bool on = replaceOn_->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{replaceLabel_, replaceField_, replaceButton_, replaceAllButton_})
        w->setEnabled(on);
}

void FindReplaceDialog::hideNotice()
{
    notice_->hide();
}

void FindReplaceDialog::toTopBottomClick()
{
    ScintillaSurface& surface = activeSurface();
    surface.setCaret({0, 0});
    surface.focus();
    notice_->hide();
}

void FindReplaceDialog::findClick()
{
    runSearch(ops::SearchAction::Find);
}

void FindReplaceDialog::replaceClick()
{
    runSearch(ops::SearchAction::Replace);
}

void FindReplaceDialog::replaceAllClick()
{
    runSearch(ops::SearchAction::ReplaceAll);
}

void FindReplaceDialog::closeClick()
{
    close();
}

void FindReplaceDialog::runSearch(ops::SearchAction action)
{
    notice_->hide();
    // One run at a time: an operation or another search is under way.
    if (window_.isRunning() || window_.session().runUnderWay()) {
        window_.host().beep();
        return;
    }
    const ops::FindReplaceParams params{firstLineOf(findField_->text()), firstLineOf(replaceField_->text()),
                                        matchCase_->isChecked()};
    ScintillaSearchView view(activeSurface());
    const ops::SearchProgress progress{
        [this](long long maximum) {
            progress_->setRange(0, 1000);
            progress_->setValue(0);
            progress_->setProperty("rows", maximum);
            progress_->show();
        },
        [this](long long row) {
            const long long rows = std::max(progress_->property("rows").toLongLong(), 1LL);
            progress_->setValue(static_cast<int>(row * 1000 / rows));
        },
        [this] { progress_->hide(); },
    };
    RunRecord record{action == ops::SearchAction::Find      ? "Find"
                     : action == ops::SearchAction::Replace ? "Replace"
                                                            : "Replace All",
                     {}, {}};
    // Replace All is the command line's find-replace where it gives the same as from the top
    // of the text; from below an occurrence it left alone it has no command.
    if (action == ops::SearchAction::ReplaceAll && sameAsFromTheTop(activeSurface(), view, params)) {
        record.command = {"find-replace", "--find", toUtf8(params.find), "--replace", toUtf8(params.replace)};
        if (params.matchCase)
            record.command.push_back("--match-case");
    }
    ops::SearchResult result = ops::SearchResult::EmptyDocument;
    window_.runOperation([&] {
        // A replacement is a step of its own: the text before it is its snapshot.
        if (action != ops::SearchAction::Find)
            window_.session().snapshotFrom(activeSurface());
        result = ops::findReplaceAction(window_.session(), view, params, action, progress);
        return result == ops::SearchResult::Stopped ? Outcome::Stopped : Outcome::Completed;
    }, std::move(record));
    if (result == ops::SearchResult::NotFound)
        notice_->show();
}

}  // namespace tabulex::ui
