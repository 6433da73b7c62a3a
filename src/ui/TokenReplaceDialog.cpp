/*
 * Swaps a typed text and a special character picked from a list, in the spreadsheet surface,
 * either once or throughout. replaceSpecialClick is the way in: it brings the window into
 * spreadsheet mode, takes an undo snapshot and only then shows the dialog. Both replace buttons
 * read the controls through params() and hand the main window a closure that does the work, plus a
 * record holding the matching command. Opening and replacing are refused with a beep while a run
 * is under way, since they touch the session that the run is using.
 */
#include "ui/TokenReplaceDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "ops/text/ByteTokens.h"
#include "ui/HistoryComboBox.h"
#include "ui/MainWindow.h"
#include "ui/SearchView.h"

namespace tabulex::ui {

namespace {

constexpr const char* kSpreadsheetButton = "SpeedButton79";
// Held as a long long, so the spin box range needs the cast; a larger maximum must still fit an
// int.
constexpr long long kQuantityMaximum = 10000;

}  // namespace

ReplaceSpecialDialog::ReplaceSpecialDialog(MainWindow& window)
    : QDialog(&window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), window_(window)
{
    setObjectName(QStringLiteral("TReplSpecial"));
    setWindowTitle(QStringLiteral("Replace Special"));
    setModal(false);

    auto* findLabel = new QLabel(QStringLiteral("Find what:"), this);
    findLabel->setObjectName(QStringLiteral("Label1"));
    auto* replaceLabel = new QLabel(QStringLiteral("Replace with:"), this);
    replaceLabel->setObjectName(QStringLiteral("Label2"));
    textField_ = new QLineEdit(this);
    keepFirstLine(textField_);
    textField_->setObjectName(QStringLiteral("Edit1"));
    textField_->setMinimumWidth(textField_->fontMetrics().horizontalAdvance(QString(24, QLatin1Char('0'))));
    tokenList_ = new QComboBox(this);
    tokenList_->setObjectName(QStringLiteral("ComboBox1"));
    // The rows follow the order of specialTokens(), because params() uses the row index as the
    // token's index. Sorting the list or adding a heading row would make a pick stand for another
    // token.
    for (const ops::SpecialToken& t : ops::specialTokens())
        tokenList_->addItem(QString::fromLatin1(t.name.data(), static_cast<qsizetype>(t.name.size())));
    // A combo box selects its first item once it is filled; -1 restores "nothing picked", which
    // params() passes on as an unset token.
    tokenList_->setCurrentIndex(-1);
    tokenList_->setMaxVisibleItems(20);
    // Only a picked token can stand in the list: typed characters are dropped.
    tokenList_->installEventFilter(this);
    reverse_ = new QCheckBox(QStringLiteral("Reverse"), this);
    reverse_->setObjectName(QStringLiteral("CheckBox1"));
    quantityLabel_ = new QLabel(QStringLiteral("Quantity:"), this);
    quantityLabel_->setObjectName(QStringLiteral("Label3"));
    quantity_ = new QSpinBox(this);
    quantity_->setObjectName(QStringLiteral("RxSpinEdit1"));
    quantity_->setRange(1, static_cast<int>(kQuantityMaximum));
    quantity_->setValue(1);
    // Changed with the spin buttons only; the focus leaves it after every change.
    if (auto* line = quantity_->findChild<QLineEdit*>())
        line->setReadOnly(true);
    connect(quantity_, &QSpinBox::valueChanged, this, [this] { quantity_->clearFocus(); });
    replaceButton_ = dialogButton("Button2", QStringLiteral("Replace"), this);
    replaceAllButton_ = dialogButton("Button3", QStringLiteral("Replace All"), this);
    closeButton_ = dialogButton("Button4", QStringLiteral("Close"), this);

    // Kept as a member because reverseClick moves the field and the list between rows 0 and 1, and
    // rowOf looks the rows up here.
    grid_ = new QGridLayout;
    grid_->addWidget(findLabel, 0, 0);
    grid_->addWidget(textField_, 0, 1);
    grid_->addWidget(replaceLabel, 1, 0);
    grid_->addWidget(tokenList_, 1, 1);
    auto* options = new QHBoxLayout;
    options->addWidget(reverse_);
    options->addStretch();
    options->addWidget(quantityLabel_);
    options->addWidget(quantity_);
    grid_->addLayout(options, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(replaceButton_);
    buttons->addWidget(replaceAllButton_);
    buttons->addWidget(closeButton_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(grid_);
    column->addLayout(buttons);
    // The dialog follows the layout's size hint and cannot be resized by hand.
    column->setSizeConstraint(QLayout::SetFixedSize);

    connect(replaceButton_, &QPushButton::clicked, this, &ReplaceSpecialDialog::replaceClick);
    connect(replaceAllButton_, &QPushButton::clicked, this, &ReplaceSpecialDialog::replaceAllClick);
    connect(closeButton_, &QPushButton::clicked, this, &ReplaceSpecialDialog::closeClick);
    // Connected to clicked, which setChecked does not emit: code that sets the box that way must
    // call reverseClick itself, or the rows stay unswapped.
    connect(reverse_, &QCheckBox::clicked, this, &ReplaceSpecialDialog::reverseClick);
}

bool ReplaceSpecialDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tokenList_ && event->type() == QEvent::KeyPress) {
        // Arrow keys carry no text and Enter a control character, so both still reach the list.
        // Letters, digits and the space are swallowed.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty() && text.at(0).isPrint())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Only controls placed directly in the grid are found. The check box and the spin box sit in a
// nested layout and give -1, as does a foreign widget. The text field gives 0 normally and 1 when
// reversed.
int ReplaceSpecialDialog::rowOf(QWidget* control) const
{
    const int index = grid_->indexOf(control);
    if (index < 0)
        return -1;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid_->getItemPosition(index, &row, &column, &rows, &columns);
    return row;
}

// Callers must return at once on true, before they read or change anything. The window's and the
// session's state are both asked, and either one is enough to refuse.
bool ReplaceSpecialDialog::refusedWhileRunning()
{
    if (!window_.isRunning() && !window_.session().runUnderWay())
        return false;
    window_.host().beep();
    return true;
}

void ReplaceSpecialDialog::replaceSpecialClick()
{
    if (refusedWhileRunning())
        return;
    if (auto* selector = window_.findChild<QComboBox*>(QStringLiteral("ComboBox4")))
        selector->setCurrentIndex(-1);
    // The work is done in the spreadsheet surface: its mode is entered if it is not active.
    if (QToolButton* b = window_.toolButton(QString::fromLatin1(kSpreadsheetButton)); b && !b->isChecked())
        b->click();
    // Comes after the mode switch, as click() runs its slots before returning; the snapshot then
    // holds the surface that the replacement will work on.
    window_.session().snapshotFrom(window_.spreadsheetSurface());
    window_.session().resetRowToFields();
    showDialog(*this, placed_);
}

// The old text is selected so that typing replaces it, also when Reverse has put the field in the
// lower row.
void ReplaceSpecialDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    textField_->setFocus();
    textField_->selectAll();
}

void ReplaceSpecialDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Every activation takes a fresh undo snapshot of the surface.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !window_.isRunning() &&
        !window_.session().runUnderWay())
        window_.session().snapshotFrom(window_.spreadsheetSurface());
}

// Both widgets leave the grid before either is added again, otherwise one cell would hold two for
// a while. removeWidget keeps their parent, so they stay children of the dialog. The tab order is
// set anew to match the rows from top to bottom.
void ReplaceSpecialDialog::reverseClick()
{
    const bool reversed = reverse_->isChecked();
    grid_->removeWidget(textField_);
    grid_->removeWidget(tokenList_);
    QWidget* upper = reversed ? static_cast<QWidget*>(tokenList_) : textField_;
    QWidget* lower = reversed ? static_cast<QWidget*>(textField_) : tokenList_;
    grid_->addWidget(upper, 0, 1);
    grid_->addWidget(lower, 1, 1);
    setTabOrder(upper, lower);
    quantityLabel_->setEnabled(!reversed);
    quantity_->setEnabled(!reversed);
}

// The quantity is copied even when Reverse has disabled its box, so users of the result must look
// at reverse first.
ops::ReplaceSpecialParams ReplaceSpecialDialog::params() const
{
    ops::ReplaceSpecialParams p;
    p.text = firstLineOf(textField_->text());
    if (tokenList_->currentIndex() >= 0)
        p.token = static_cast<std::size_t>(tokenList_->currentIndex());
    p.quantity = quantity_->value();
    p.reverse = reverse_->isChecked();
    return p;
}

namespace {

// The replace-special command of a run with these values (none without a picked token: the
// run is refused).
RunRecord replaceSpecialRecord(const ops::ReplaceSpecialParams& p, bool once)
{
    RunRecord record{once ? "Replace Special" : "Replace Special All", {}, {}};
    const auto tokens = ops::specialTokens();
    // An unset token and an index past the end both leave the command empty; the check must come
    // before the token is dereferenced.
    if (!p.token || *p.token >= tokens.size())
        return record;
    const std::string_view token = tokens[*p.token].name;
    record.command = {"replace-special", "--text", toUtf8(p.text), "--token", std::string(token)};
    // A quantity of 1 is left out. For "ab", quantity 3 and a single replacement, the options
    // after the token are --quantity 3 --once; with Reverse they are --reverse --once.
    if (!p.reverse && p.quantity != 1)
        record.command.insert(record.command.end(), {"--quantity", std::to_string(p.quantity)});
    if (p.reverse)
        record.command.push_back("--reverse");
    if (once)
        record.command.push_back("--once");
    return record;
}

}  // namespace

// The values are read before the run starts. The closure holds p by reference, so it must have
// finished by the time this method returns.
void ReplaceSpecialDialog::replaceClick()
{
    if (refusedWhileRunning())
        return;
    const ops::ReplaceSpecialParams p = params();
    window_.runOperation([&] {
        // A replacement is a step of its own.
        window_.session().snapshotFrom(window_.spreadsheetSurface());
        return ops::replaceSpecialOnce(window_.session(), window_.spreadsheetSurface(), p);
    }, replaceSpecialRecord(p, true));
}

// One snapshot is taken ahead of the whole pass, not one for each replacement. The record is built
// with once false, so its command lacks --once.
void ReplaceSpecialDialog::replaceAllClick()
{
    if (refusedWhileRunning())
        return;
    const ops::ReplaceSpecialParams p = params();
    window_.runOperation([&] {
        window_.session().snapshotFrom(window_.spreadsheetSurface());
        return ops::replaceSpecialAll(window_.session(), window_.spreadsheetSurface(), p);
    }, replaceSpecialRecord(p, false));
}

void ReplaceSpecialDialog::closeClick()
{
    close();
}

}  // namespace tabulex::ui
