/*
 * Lays out nine run buttons in a grid and ties each to a routine over the session's text. A table
 * drives the constructor: each entry pairs a button name and label with the member function its
 * click calls. Those functions share one shape: they give the host a lambda that runs the routine
 * and, beside it, the command line that describes the same run. Two of them read state first, the
 * word/sentence choice or the caret.
 */
#include "ui/panels/CharacterRoutinesPanel.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

#include "ops/text/HtmlTools.h"
#include "ops/text/CharacterRoutines.h"
#include "ui/panels/Regroup.h"

namespace tabulex::ui {

SpecialRoutinesPanel::SpecialRoutinesPanel(PanelHost& host, QWidget* parent) : ToolPanel(kNumber, host, parent)
{
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    row()->addLayout(grid);
    row()->addStretch();

    // The click handler is a pointer to member, so one connect call in the loop serves the whole
    // table.
    struct Routine {
        const char* button;
        const char* label;
        void (SpecialRoutinesPanel::*click)();
    };
    // Three columns of three routines, in the panel's reading order.
    static constexpr Routine kRoutines[] = {
        {"SpeedButton38", "All capital letters.", &SpecialRoutinesPanel::capitalsClick},
        {"SpeedButton45", "All small letters.", &SpecialRoutinesPanel::smallLettersClick},
        {"SpeedButton36", "Capitalize first letter of each:", &SpecialRoutinesPanel::capitalizeClick},
        {"SpeedButton50", "Delete all letters.", &SpecialRoutinesPanel::deleteLettersClick},
        {"SpeedButton51", "Delete all numerics.", &SpecialRoutinesPanel::deleteNumericsClick},
        {"SpeedButton52", "Delete all special characters.", &SpecialRoutinesPanel::deleteSpecialClick},
        {"SpeedButton53", "Total characters and blanks.", &SpecialRoutinesPanel::totalCharactersClick},
        {"SpeedButton54", "Delete HTML tags.", &SpecialRoutinesPanel::deleteHtmlTagsClick},
        {"SpeedButton98", "Truncate multiple blanks.", &SpecialRoutinesPanel::truncateBlanksClick},
    };
    for (int i = 0; i < 9; ++i) {
        const Routine& r = kRoutines[i];
        // Fills column by column, with two grid columns per routine, button then label. Entry 5
        // gets row 5 % 3 = 2 and column (5 / 3) * 2 = 2, so its label sits in column 3.
        const int gridRow = i % 3;
        const int gridColumn = (i / 3) * 2;
        QToolButton* run = regroup(row(), addRunButton(QString::fromLatin1(r.button)), grid, gridRow, gridColumn);
        run->setStatusTip(QString::fromLatin1(r.label));
        connect(run, &QToolButton::clicked, this, r.click);
        QLabel* label = addLabel(QString::fromLatin1(r.label));
        // string_view compares the characters; comparing the two const char pointers would compare
        // addresses.
        if (std::string_view(r.button) != "SpeedButton36") {
            regroup(row(), label, grid, gridRow, gridColumn + 1);
            continue;
        }
        // The capitalising routine carries its choice below its label, so that the three columns
        // fit the window's width.
        regroup(row(), label, grid, gridRow, gridColumn + 1);
        auto* choice = new QHBoxLayout;
        choice->setSpacing(6);
        // The group makes word and sentence exclusive, so testing sentence_ alone settles the
        // choice later.
        auto* group = new QButtonGroup(this);
        word_ = regroup(row(), addRadioButton(QStringLiteral("RadioButton16"), QStringLiteral("word"), group), choice);
        sentence_ = regroup(row(), addRadioButton(QStringLiteral("RadioButton17"), QStringLiteral("sentence."), group), choice);
        word_->setChecked(true);
        choice->addStretch();
        // The capitalising entry has index 2, hence row 2, column 0; its choice lands in row 3,
        // column 1, a row the table itself never reaches because i % 3 stops at 2.
        grid->addLayout(choice, gridRow + 1, gridColumn + 1);
    }
}

void SpecialRoutinesPanel::capitalsClick()
{
    host().runOperation([this] { return ops::runAllCapitalLetters(host().session()); }, {{}, {"all-capital-letters"}});
}

void SpecialRoutinesPanel::smallLettersClick()
{
    host().runOperation([this] { return ops::runAllSmallLetters(host().session()); }, {{}, {"all-small-letters"}});
}

void SpecialRoutinesPanel::capitalizeClick()
{
    // One value feeds both the run and the recorded --each word, so the two cannot disagree.
    const ops::CapitalizeEach each = sentence_->isChecked() ? ops::CapitalizeEach::Sentence : ops::CapitalizeEach::Word;
    host().runOperation([this, each] { return ops::runCapitalizeFirstLetter(host().session(), each); },
                        {{},
                         {"capitalize-first-letter", "--each",
                          each == ops::CapitalizeEach::Sentence ? "sentence" : "word"}});
}

void SpecialRoutinesPanel::deleteLettersClick()
{
    // The three delete routines share runDeleteAll and differ in the character class passed and
    // the command name.
    host().runOperation([this] { return ops::runDeleteAll(host().session(), ops::CharacterClass::Letters); },
                        {{}, {"delete-all-letters"}});
}

void SpecialRoutinesPanel::deleteNumericsClick()
{
    host().runOperation([this] { return ops::runDeleteAll(host().session(), ops::CharacterClass::Numerics); },
                        {{}, {"delete-all-numerics"}});
}

void SpecialRoutinesPanel::deleteSpecialClick()
{
    host().runOperation([this] { return ops::runDeleteAll(host().session(), ops::CharacterClass::Specials); },
                        {{}, {"delete-all-special-characters"}});
}

void SpecialRoutinesPanel::totalCharactersClick()
{
    // The caret is read once, before the run, and copied into the lambda, so the count and the
    // record use the same position. The record adds 1 to each part: row 0, column 4 becomes --row
    // 1 --column 5.
    const TextPosition caret = host().session().editor().caret();
    host().runOperation([this, caret] { return ops::runTotalCharacters(host().session(), caret); },
                        {"Total Characters",
                         {"total-characters", "--row", std::to_string(caret.row + 1), "--column",
                          std::to_string(caret.column + 1)}});
}

void SpecialRoutinesPanel::deleteHtmlTagsClick()
{
    host().runOperation([this] { return ops::runDeleteHtmlTags(host().session()); }, {{}, {"delete-html-tags"}});
}

void SpecialRoutinesPanel::truncateBlanksClick()
{
    host().runOperation([this] { return ops::runTruncateMultipleBlanks(host().session()); },
                        {{}, {"truncate-multiple-blanks"}});
}

}  // namespace tabulex::ui
