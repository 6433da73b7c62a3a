/*
 * Fills the fields from the saved settings each time the dialog is shown, previews the font size
 * while it is typed, and hands the results back on confirmation. showEvent() runs formActivate(),
 * whose setText() calls pass through the same textChanged connections as typing, so a changed text
 * reaches the editors then too. okClick() stores the undo budget and calls confirm();
 * cancelClick() only closes. The column ruler is kept apart from the preferences: its state is the
 * main window's action, read on show and set again on OK.
 */
#include "ui/PrefsDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QPushButton>
#include <QValidator>

#include "files/Preferences.h"
#include "ui/ColumnPointing.h"
#include "ui/MainWindow.h"
#include "ui/NumberEdit.h"
#include "ui/Settings.h"

namespace tabulex::ui {

namespace {

NumberEdit* preferenceField(const QString& name, long long designValue, QWidget* parent)
{
    auto* field = new NumberEdit(name, parent);
    field->setMaximum(files::kPreferenceFieldMaximum);
    field->setMaxLength(2);
    field->setValue(designValue);
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 14);
    return field;
}

// A saved text as the field shows it: as it is when the field could hold it, otherwise the
// value it stands for.
QString fieldText(const std::string& saved, int value, const NumberEdit& field)
{
    QString text = QString::fromStdString(saved);
    int position = 0;
    // setText() cuts a text at the field's maximum length and does not ask the validator, so both
    // are checked here: a saved "100" in a two-character field would otherwise appear as "10".
    if (text.size() <= field.maxLength() && field.validator()->validate(text, position) == QValidator::Acceptable)
        return text;
    return QString::number(value);
}

}  // namespace

PrefsDialog::PrefsDialog(Settings& settings)
    : SmallDialog(QStringLiteral("TPrefs"), QStringLiteral("Preferences")), settings_(settings)
{
    fontSize_ = preferenceField(QStringLiteral("umNumberEdit1"), files::kDefaultFontSize, this);
    tabSpacing_ = preferenceField(QStringLiteral("umNumberEdit2"), files::kDefaultTabSpacing, this);
    showHints_ = new QCheckBox(QStringLiteral("Show Hints"), this);
    showHints_->setObjectName(QStringLiteral("CheckBox1"));
    // The memory the Undo history may use; the newest step is kept whatever its size.
    undoBudget_ = new NumberEdit(QStringLiteral("UndoBudgetEdit"), this);
    undoBudget_->setMaxLength(9);
    undoBudget_->setValue(static_cast<long long>(kDefaultUndoBudgetMb));
    undoBudget_->setFixedWidth(undoBudget_->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 14);
    columnRuler_ = new QCheckBox(QStringLiteral("Column ruler"), this);
    columnRuler_->setObjectName(QStringLiteral("ColumnRulerBox"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Font size:"), fontSize_);
    fields->addRow(QStringLiteral("Tab spacing:"), tabSpacing_);
    fields->addRow(QStringLiteral("Undo memory (MB):"), undoBudget_);
    fields->addRow(showHints_);
    fields->addRow(columnRuler_);
    layOut(fields);

    // Connected only after the fields have their starting values, so building the dialog does not
    // push the defaults into the editors.
    connect(fontSize_, &QLineEdit::textChanged, this, &PrefsDialog::fontSizeChange);
    connect(tabSpacing_, &QLineEdit::textChanged, this, &PrefsDialog::fontSizeChange);
    connect(ok_, &QPushButton::clicked, this, &PrefsDialog::okClick);
    connect(cancel_, &QPushButton::clicked, this, &PrefsDialog::cancelClick);
}

void PrefsDialog::showEvent(QShowEvent* event)
{
    formActivate();
    QDialog::showEvent(event);
}

void PrefsDialog::formActivate()
{
    const files::Preferences& p = settings_.prefs;
    fontSize_->setText(fieldText(p.fontSize, p.fontSizePoints(), *fontSize_));
    tabSpacing_->setText(fieldText(p.tabSpacing, p.tabSpacingValue(), *tabSpacing_));
    showHints_->setChecked(p.hints());
    undoBudget_->setValue(static_cast<long long>(p.undoBudgetMegabytes()));
    // Set once the field has the saved budget and never cleared: from here on okClick() writes the
    // field back.
    budgetShown_ = true;
    columnRuler_->setChecked(settings_.window().pointing().rulerAction()->isChecked());
}

void PrefsDialog::tabSpacing()
{
    settings_.setTabSpacing(files::tabSpacingFromText(tabSpacing_->text().toStdString()));
}

void PrefsDialog::fontSizeChange()
{
    settings_.setFontSize(files::fontSizeFromText(fontSize_->text().toStdString()));
}

void PrefsDialog::okClick()
{
    // A close of the window confirms the dialog too, also when it was never opened: the saved
    // budget then stays.
    if (budgetShown_)
        settings_.prefs.undoBudget = std::to_string(undoBudget_->value());
    // Both texts go over as typed, with no conversion here; a budget stored above is already in
    // the preferences when confirm() runs.
    settings_.confirm(showHints_->isChecked(), fontSize_->text().toStdString(),
                      tabSpacing_->text().toStdString());
    settings_.window().pointing().rulerAction()->setChecked(columnRuler_->isChecked());
    accept();
}

void PrefsDialog::cancelClick()
{
    reject();
}

}  // namespace tabulex::ui
