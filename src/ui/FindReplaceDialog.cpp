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

constexpr const char* kReplaceSpecialButton = "SpeedButton80";

}  // namespace

FindReplaceDialog::FindReplaceDialog(MainWindow& window)
    : QDialog(&window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      window_(window)
{
    setObjectName(QStringLiteral("TFindReplForm1"));
    setWindowTitle(QStringLiteral("Find / Replace"));
    setModal(false);

    auto* label1 = new QLabel(QStringLiteral("Find what:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    checkBox2_ = new QCheckBox(this);
    checkBox2_->setObjectName(QStringLiteral("CheckBox2"));
    label2_ = new QLabel(QStringLiteral("Replace with:"), this);
    label2_->setObjectName(QStringLiteral("Label2"));
    edit2_ = new QLineEdit(this);
    edit2_->setObjectName(QStringLiteral("Edit2"));
    keepFirstLine(edit1_);
    keepFirstLine(edit2_);
    checkBox1_ = new QCheckBox(QStringLiteral("Match Case"), this);
    checkBox1_->setObjectName(QStringLiteral("CheckBox1"));
    bitBtn1_ = dialogButton("BitBtn1", QStringLiteral("Find"), this);
    bitBtn2_ = dialogButton("BitBtn2", QStringLiteral("Replace"), this);
    bitBtn3_ = dialogButton("BitBtn3", QStringLiteral("Replace All"), this);
    bitBtn4_ = dialogButton("BitBtn4", QStringLiteral("Close"), this);
    speedButton81_ = new QToolButton(this);
    speedButton81_->setObjectName(QStringLiteral("SpeedButton81"));
    speedButton81_->setToolTip(QStringLiteral("To Top / Bottom"));
    speedButton81_->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    speedButton81_->setAutoRaise(true);
    label3_ = new QLabel(QString::fromLatin1(ops::kNoFurtherOccurrences), this);
    label3_->setObjectName(QStringLiteral("Label3"));
    label3_->setStyleSheet(QStringLiteral("color: #a02020;"));
    QSizePolicy keep = label3_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    label3_->setSizePolicy(keep);
    label3_->hide();
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setTextVisible(false);
    progress_->setMaximumHeight(10);
    keep = progress_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    progress_->setSizePolicy(keep);
    progress_->hide();

    const int fieldWidth = edit1_->fontMetrics().horizontalAdvance(QString(28, QLatin1Char('0')));
    edit1_->setMinimumWidth(fieldWidth);
    edit2_->setMinimumWidth(fieldWidth);

    auto* fields = new QGridLayout;
    fields->addWidget(label1, 0, 1);
    fields->addWidget(edit1_, 0, 2);
    fields->addWidget(checkBox2_, 1, 0);
    fields->addWidget(label2_, 1, 1);
    fields->addWidget(edit2_, 1, 2);
    auto* options = new QHBoxLayout;
    options->addWidget(checkBox1_);
    options->addStretch();
    options->addWidget(label3_);
    options->addWidget(speedButton81_);
    fields->addLayout(options, 2, 1, 1, 2);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {bitBtn1_, bitBtn2_, bitBtn3_, bitBtn4_})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* row = new QHBoxLayout;
    row->addLayout(fields, 1);
    row->addLayout(buttons);
    auto* column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addWidget(progress_);
    column->setSizeConstraint(QLayout::SetFixedSize);

    bitBtn1_->setDefault(true);
    connect(bitBtn1_, &QPushButton::clicked, this, &FindReplaceDialog::bitBtn1Click);
    connect(bitBtn2_, &QPushButton::clicked, this, &FindReplaceDialog::bitBtn2Click);
    connect(bitBtn3_, &QPushButton::clicked, this, &FindReplaceDialog::bitBtn3Click);
    connect(bitBtn4_, &QPushButton::clicked, this, &FindReplaceDialog::bitBtn4Click);
    connect(checkBox2_, &QCheckBox::clicked, this, &FindReplaceDialog::checkBox2Click);
    connect(speedButton81_, &QToolButton::clicked, this, &FindReplaceDialog::speedButton81Click);
    checkBox2Click();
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
    if (ops::FindReplaceRewrite(p).worksOnBytes()) {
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

void FindReplaceDialog::speedButton30Click()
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
        edit1_->selectAll();
        edit1_->insert(QString::fromStdString(toUtf8(first)));
    }
    edit1_->setFocus();
    edit1_->selectAll();
}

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

void FindReplaceDialog::checkBox2Click()
{
    const bool on = checkBox2_->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{label2_, edit2_, bitBtn2_, bitBtn3_})
        w->setEnabled(on);
}

void FindReplaceDialog::hideNotice()
{
    label3_->hide();
}

void FindReplaceDialog::speedButton81Click()
{
    ScintillaSurface& surface = activeSurface();
    surface.setCaret({0, 0});
    surface.focus();
    label3_->hide();
}

void FindReplaceDialog::bitBtn1Click()
{
    replaceDialog1Replace(ops::SearchAction::Find);
}

void FindReplaceDialog::bitBtn2Click()
{
    replaceDialog1Replace(ops::SearchAction::Replace);
}

void FindReplaceDialog::bitBtn3Click()
{
    replaceDialog1Replace(ops::SearchAction::ReplaceAll);
}

void FindReplaceDialog::bitBtn4Click()
{
    close();
}

void FindReplaceDialog::replaceDialog1Replace(ops::SearchAction action)
{
    label3_->hide();
    // One run at a time: an operation or another search is under way.
    if (window_.isRunning() || window_.session().runUnderWay()) {
        window_.host().beep();
        return;
    }
    const ops::FindReplaceParams params{firstLineOf(edit1_->text()), firstLineOf(edit2_->text()),
                                        checkBox1_->isChecked()};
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
        label3_->show();
}

}  // namespace tabulex::ui
