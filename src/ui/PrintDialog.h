// Printing: the "Print Parameters" dialog (TPrintit) and the print job, the document of the
// main editor in the fixed-width font at the chosen size, flowing over the pages.
#pragma once

#include <QTextOption>

#include "ui/SmallDialog.h"
#include <functional>
#include <memory>

#include "core/OperationRunner.h"
#include "core/Text.h"

class QPrinter;

namespace tabulex::ui {

class MainWindow;
class NumberEdit;

inline constexpr int kDefaultPrintFontSize = 10;

enum class PrintResult { Printed, NotStarted, Stopped };

// Prints the lines as one job with an empty title: the editor's fixed-width font at `points`,
// TABs every `tabCharacters` characters, lines longer than the page wrapped, pages filled from
// top to bottom. Before every new page `goOn` is told how many lines are done; false aborts
// the job.
PrintResult printLines(QPrinter& printer, const Lines& lines, int points, int tabCharacters,
                       const std::function<bool(std::size_t linesDone)>& goOn = {});

// The layout options of a printed line in `font` (made for the printer): wrapped at word
// boundaries or anywhere, tab stops every `tabCharacters` blanks of the font, as in the editor.
QTextOption printTextOption(const QFont& font, int tabCharacters);

class PrintDialog : public SmallDialog {
    Q_OBJECT
public:
    explicit PrintDialog(MainWindow& window);
    ~PrintDialog() override;

    // The system's printer selection; replaceable so that tests need no person. True when a
    // printer was chosen.
    std::function<bool(QPrinter& printer, QWidget* parent)> choosePrinter;

    // SpeedButton5Click: ResetAll, then this dialog, modally.
    void printClick();
    void printerClick();  // Button3: "Printer...": the printer for the next job
    // "OK": closes and prints the document, with the progress pie and Stop Processing as for
    // an operation.
    void okClick();  // Button1
    void cancelClick();  // Button2: "Cancel"

    QPrinter& printer() { return *printer_; }
    NumberEdit* fontSizeField() const { return fontSize_; }

private:
    Outcome print(int points);

    MainWindow& window_;
    std::unique_ptr<QPrinter> printer_;
    NumberEdit* fontSize_;  // umNumberEdit1 "Print font size:"
};

}  // namespace tabulex::ui
