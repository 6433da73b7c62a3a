/*
 * Holds a whole number as text and reports changes by value rather than by spelling.
 * DigitsValidator filters typing and asks its field for the current maximum at each check. Text
 * set by code does not pass the validator, so setValue clamps for itself.
 */
#include "ui/NumberEdit.h"

#include <QValidator>

#include "core/State.h"

namespace tabulex::ui {

namespace {

// Accepts digits only, and no value above the field's maximum.
class DigitsValidator : public QValidator {
public:
    explicit DigitsValidator(NumberEdit* edit) : QValidator(edit), edit_(edit) {}

    State validate(QString& input, int&) const override
    {
        // An empty input skips this loop, so a field can be cleared while typing.
        for (QChar c : input)
            if (c < u'0' || c > u'9')
                return Invalid;
        if (auto max = edit_->maximum(); max && parseFieldNumber(input.toStdString()) > *max)
            return Invalid;
        return Acceptable;
    }

private:
    NumberEdit* edit_;
};

}  // namespace

NumberEdit::NumberEdit(const QString& objectName, QWidget* parent) : QLineEdit(parent)
{
    setObjectName(objectName);
    setValidator(new DigitsValidator(this));
    setText(QStringLiteral("0"));
    // textChanged also fires when only the spelling differs. Going from "5" to "05" leaves the
    // value at 5, so valueChanged is not sent.
    connect(this, &QLineEdit::textChanged, this, [this] {
        const long long v = value();
        if (v == lastValue_)
            return;
        lastValue_ = v;
        emit valueChanged(v);
    });
}

long long NumberEdit::value() const
{
    return parseFieldNumber(text().toStdString());
}

void NumberEdit::setValue(long long value)
{
    if (value < 0)
        value = 0;
    if (maximum_ && value > *maximum_)
        value = *maximum_;
    setText(QString::number(value));
}

void NumberEdit::setMaximum(std::optional<long long> maximum)
{
    // Stored before setValue runs, because setValue clamps against maximum_.
    maximum_ = maximum;
    if (maximum_ && value() > *maximum_)
        setValue(*maximum_);
}

void NumberEdit::setDoubleClickDefault(std::optional<long long> value)
{
    default_ = value;
    setStatusTip(value ? QString::fromLatin1(kDoubleClickHint) : QString());
}

void NumberEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // With a default set, the base class never sees the double click, so no word is selected.
    if (default_) {
        setValue(*default_);
        return;
    }
    QLineEdit::mouseDoubleClickEvent(event);
}

}  // namespace tabulex::ui
