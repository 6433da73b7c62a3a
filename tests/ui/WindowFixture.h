// A main window whose boxes are answered by the test and recorded.
#pragma once

#include <QComboBox>
#include <QToolButton>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "ui/MainWindow.h"
#include "ui/NumberEdit.h"

namespace tabulex::ui::test {

using Texts = std::vector<std::string>;

inline Lines toLines(const Texts& texts)
{
    Lines out;
    for (const std::string& t : texts)
        out.push_back(fromUtf8(t));
    return out;
}

inline Texts toTexts(const Lines& lines)
{
    Texts out;
    for (const Line& l : lines)
        out.push_back(toUtf8(l));
    return out;
}

struct Box {
    BoxKind kind;
    QString text;
    bool operator==(const Box&) const = default;
};

inline void PrintTo(const Box& b, std::ostream* os)
{
    *os << static_cast<int>(b.kind) << ":" << b.text.toStdString();
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = std::make_unique<MainWindow>();
        w->host().setResponder([this](BoxKind kind, const QString& text, Buttons) {
            boxes.push_back({kind, text});
            if (kind != BoxKind::Question || answers.empty())
                return Answer::Yes;
            Answer a = answers.front();
            answers.pop_front();
            return a;
        });
    }

    template <class T = QWidget>
    T* child(const QString& name) const
    {
        T* found = w->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QToolButton* button(const QString& name) const { return child<QToolButton>(name); }
    NumberEdit* number(const QString& name) const { return child<NumberEdit>(name); }
    QComboBox* selector() const { return child<QComboBox>(QStringLiteral("ComboBox4")); }
    QWidget* panel(int n) const { return child(QStringLiteral("ToolBar%1").arg(n)); }
    void click(const QString& name) const { button(name)->click(); }

    void setText(const Texts& lines) { w->editorSurface().setLines(toLines(lines)); }
    Texts text() const { return toTexts(w->editorSurface().lines()); }
    // The panels ToolBarN that are not hidden.
    std::vector<int> shownPanels() const
    {
        std::vector<int> out;
        for (int n = 2; n <= 36; ++n)
            if (auto* p = w->findChild<QWidget*>(QStringLiteral("ToolBar%1").arg(n)); p && !p->isHidden())
                out.push_back(n);
        return out;
    }

    std::unique_ptr<MainWindow> w;
    std::vector<Box> boxes;
    std::deque<Answer> answers;
};

}  // namespace tabulex::ui::test
