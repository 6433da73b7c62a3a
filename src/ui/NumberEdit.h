// A one-line field that holds a non-negative whole number: digits only, an empty field reads
// as 0, an optional maximum value and length, and an optional double-click default.
#pragma once

#include <QLineEdit>
#include <optional>

namespace tabulex::ui {

class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    // objectName is the field's name ("umNumberEdit3").
    explicit NumberEdit(const QString& objectName, QWidget* parent = nullptr);

    long long value() const;
    // Sets the text; values above the maximum are cut to it.
    void setValue(long long value);

    void setMaximum(std::optional<long long> maximum);
    std::optional<long long> maximum() const { return maximum_; }

    // A double click puts this value in; the hint then reads "Double click for default".
    void setDoubleClickDefault(std::optional<long long> value);
    std::optional<long long> doubleClickDefault() const { return default_; }

signals:
    // The value changed, by typing or by setValue.
    void valueChanged(long long value);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::optional<long long> maximum_;
    std::optional<long long> default_;
    long long lastValue_ = 0;
};

inline constexpr const char* kDoubleClickHint = "Double click for default";

}  // namespace tabulex::ui
