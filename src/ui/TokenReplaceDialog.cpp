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
constexpr long long kQuantityMaximum = 10000;

}  // namespace

ReplaceSpecialDialog::ReplaceSpecialDialog(MainWindow& window)
    : QDialog(&window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), window_(window)
{
    setObjectName(QStringLiteral("TReplSpecial"));
    setWindowTitle(QStringLiteral("Replace Special"));
    setModal(false);

    auto* label1 = new QLabel(QStringLiteral("Find what:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    auto* label2 = new QLabel(QStringLiteral("Replace with:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    edit1_ = new QLineEdit(this);
    keepFirstLine(edit1_);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setMinimumWidth(edit1_->fontMetrics().horizontalAdvance(QString(24, QLatin1Char('0'))));
    comboBox1_ = new QComboBox(this);
    comboBox1_->setObjectName(QStringLiteral("ComboBox1"));
    for (const ops::SpecialToken& t : ops::specialTokens())
        comboBox1_->addItem(QString::fromLatin1(t.name.data(), static_cast<qsizetype>(t.name.size())));
    comboBox1_->setCurrentIndex(-1);
    comboBox1_->setMaxVisibleItems(20);
    // Only a picked token can stand in the list: typed characters are dropped.
    comboBox1_->installEventFilter(this);
    checkBox1_ = new QCheckBox(QStringLiteral("Reverse"), this);
    checkBox1_->setObjectName(QStringLiteral("CheckBox1"));
    label3_ = new QLabel(QStringLiteral("Quantity:"), this);
    label3_->setObjectName(QStringLiteral("Label3"));
    rxSpinEdit1_ = new QSpinBox(this);
    rxSpinEdit1_->setObjectName(QStringLiteral("RxSpinEdit1"));
    rxSpinEdit1_->setRange(1, static_cast<int>(kQuantityMaximum));
    rxSpinEdit1_->setValue(1);
    // Changed with the spin buttons only; the focus leaves it after every change.
    if (auto* line = rxSpinEdit1_->findChild<QLineEdit*>())
        line->setReadOnly(true);
    connect(rxSpinEdit1_, &QSpinBox::valueChanged, this, [this] { rxSpinEdit1_->clearFocus(); });
    button2_ = dialogButton("Button2", QStringLiteral("Replace"), this);
    button3_ = dialogButton("Button3", QStringLiteral("Replace All"), this);
    button4_ = dialogButton("Button4", QStringLiteral("Close"), this);

    grid_ = new QGridLayout;
    grid_->addWidget(label1, 0, 0);
    grid_->addWidget(edit1_, 0, 1);
    grid_->addWidget(label2, 1, 0);
    grid_->addWidget(comboBox1_, 1, 1);
    auto* options = new QHBoxLayout;
    options->addWidget(checkBox1_);
    options->addStretch();
    options->addWidget(label3_);
    options->addWidget(rxSpinEdit1_);
    grid_->addLayout(options, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button2_);
    buttons->addWidget(button3_);
    buttons->addWidget(button4_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(grid_);
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);

    connect(button2_, &QPushButton::clicked, this, &ReplaceSpecialDialog::button2Click);
    connect(button3_, &QPushButton::clicked, this, &ReplaceSpecialDialog::button3Click);
    connect(button4_, &QPushButton::clicked, this, &ReplaceSpecialDialog::button4Click);
    connect(checkBox1_, &QCheckBox::clicked, this, &ReplaceSpecialDialog::checkBox1Click);
}

bool ReplaceSpecialDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == comboBox1_ && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty() && text.at(0).isPrint())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

int ReplaceSpecialDialog::rowOf(QWidget* control) const
{
    const int index = grid_->indexOf(control);
    if (index < 0)
        return -1;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid_->getItemPosition(index, &row, &column, &rows, &columns);
    return row;
}

bool ReplaceSpecialDialog::refusedWhileRunning()
{
    if (!window_.isRunning() && !window_.session().runUnderWay())
        return false;
    window_.host().beep();
    return true;
}

void ReplaceSpecialDialog::speedButton80Click()
{
    if (refusedWhileRunning())
        return;
    if (auto* selector = window_.findChild<QComboBox*>(QStringLiteral("ComboBox4")))
        selector->setCurrentIndex(-1);
    // The work is done in the spreadsheet surface: its mode is entered if it is not active.
    if (QToolButton* b = window_.toolButton(QString::fromLatin1(kSpreadsheetButton)); b && !b->isChecked())
        b->click();
    window_.session().snapshotFrom(window_.spreadsheetSurface());
    window_.session().resetRowToFields();
    showDialog(*this, placed_);
}

void ReplaceSpecialDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    edit1_->setFocus();
    edit1_->selectAll();
}

void ReplaceSpecialDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Every activation takes a fresh undo snapshot of the surface.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !window_.isRunning() &&
        !window_.session().runUnderWay())
        window_.session().snapshotFrom(window_.spreadsheetSurface());
}

void ReplaceSpecialDialog::checkBox1Click()
{
    const bool reversed = checkBox1_->isChecked();
    grid_->removeWidget(edit1_);
    grid_->removeWidget(comboBox1_);
    QWidget* upper = reversed ? static_cast<QWidget*>(comboBox1_) : edit1_;
    QWidget* lower = reversed ? static_cast<QWidget*>(edit1_) : comboBox1_;
    grid_->addWidget(upper, 0, 1);
    grid_->addWidget(lower, 1, 1);
    setTabOrder(upper, lower);
    label3_->setEnabled(!reversed);
    rxSpinEdit1_->setEnabled(!reversed);
}

ops::ReplaceSpecialParams ReplaceSpecialDialog::params() const
{
    ops::ReplaceSpecialParams p;
    p.text = firstLineOf(edit1_->text());
    if (comboBox1_->currentIndex() >= 0)
        p.token = static_cast<std::size_t>(comboBox1_->currentIndex());
    p.quantity = rxSpinEdit1_->value();
    p.reverse = checkBox1_->isChecked();
    return p;
}

namespace {

// The replace-special command of a run with these values (none without a picked token: the
// run is refused).
RunRecord replaceSpecialRecord(const ops::ReplaceSpecialParams& p, bool once)
{
    RunRecord record{once ? "Replace Special" : "Replace Special All", {}, {}};
    const auto tokens = ops::specialTokens();
    if (!p.token || *p.token >= tokens.size())
        return record;
    const std::string_view token = tokens[*p.token].name;
    record.command = {"replace-special", "--text", toUtf8(p.text), "--token", std::string(token)};
    if (!p.reverse && p.quantity != 1)
        record.command.insert(record.command.end(), {"--quantity", std::to_string(p.quantity)});
    if (p.reverse)
        record.command.push_back("--reverse");
    if (once)
        record.command.push_back("--once");
    return record;
}

}  // namespace

void ReplaceSpecialDialog::button2Click()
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

void ReplaceSpecialDialog::button3Click()
{
    if (refusedWhileRunning())
        return;
    const ops::ReplaceSpecialParams p = params();
    window_.runOperation([&] {
        window_.session().snapshotFrom(window_.spreadsheetSurface());
        return ops::replaceSpecialAll(window_.session(), window_.spreadsheetSurface(), p);
    }, replaceSpecialRecord(p, false));
}

void ReplaceSpecialDialog::button4Click()
{
    close();
}

}  // namespace tabulex::ui
