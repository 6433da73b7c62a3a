/*
 * Lays out the editor's lines row by row on printer pages and runs that job as a stoppable
 * operation of the main window. printClick() opens the dialog, printerClick() adjusts the one
 * QPrinter that the dialog keeps between jobs, and okClick() closes the dialog before print()
 * starts. print() takes the lines from the editor and calls printLines(), which reports back
 * before each further page, so progress and stop requests are handled only there. The PrintResult
 * then decides between clean-up, an error message and plain completion.
 */
#include "ui/PrintDialog.h"

#include <QFile>
#include <QFormLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextLayout>

#include "core/FileIO.h"
#include "ui/MainWindow.h"
#include "ui/NumberEdit.h"

namespace tabulex::ui {

QTextOption printTextOption(const QFont& font, int tabCharacters)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The text engine scales a tab distance by the font's resolution against the screen's, so a
    // printer's font would put the first stop far beyond the page: the scale is measured on a
    // probe stop, and the distance given is the one that lands on the wanted stop.
    constexpr qreal kProbe = 100;
    QTextOption probeOption;
    probeOption.setTabStopDistance(kProbe);
    QTextLayout probe(QStringLiteral("\tx"), font);
    probe.setTextOption(probeOption);
    probe.beginLayout();
    QTextLine line = probe.createLine();
    // Wide enough that the probe cannot wrap, so position 1, just after the TAB, is on this line.
    line.setLineWidth(1e9);
    probe.endLayout();
    const qreal landed = line.cursorToX(1);
    const qreal wanted = QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')) * std::max(tabCharacters, 1);
    // With a probe of 100 landing at 1250 and a wanted stop at 800, the distance given is 800 *
    // 100 / 1250 = 64, which the engine scales by 12.5 back to 800. A landing at 0 would divide by
    // zero, so the distance is then used unscaled.
    option.setTabStopDistance(landed > 0 ? wanted * kProbe / landed : wanted);
    return option;
}

PrintResult printLines(QPrinter& printer, const Lines& lines, int points, int tabCharacters,
                       const std::function<bool(std::size_t linesDone)>& goOn)
{
    printer.setDocName(QString());
    QPainter painter;
    if (!painter.begin(&printer))
        return PrintResult::NotStarted;
    const QFont font(editorFont(points), painter.device());
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const qreal lineHeight = metrics.lineSpacing();
    const QTextOption option = printTextOption(font, tabCharacters);

    qreal y = 0;
    std::size_t done = 0;
    bool stopped = false;
    // False when the job has been stopped.
    auto nextRow = [&] {
        // On a page 1000 high with rows of 300, rows go to 0, 300 and 600; at 900 the next would
        // end at 1200, so a page is started. The test for y > 0 keeps a row taller than the page
        // from leaving an empty page before it. As pages start only when a row needs one, a
        // one-page job never calls goOn.
        if (y > 0 && y + lineHeight > page.height()) {
            if (goOn && !goOn(done)) {
                stopped = true;
                return false;
            }
            printer.newPage();
            y = 0;
        }
        return true;
    };
    QTextLayout layout;
    layout.setFont(font);
    layout.setTextOption(option);
    for (const Line& line : lines) {
        if (stopped)
            break;
        // Counted before its rows are placed, so a line that wraps over a page end is already
        // included in the number goOn gets.
        ++done;
        if (line.empty()) {
            if (!nextRow())
                break;
            y += lineHeight;
            continue;
        }
        layout.setText(QString::fromUcs4(line.data(), static_cast<qsizetype>(line.size())));
        layout.beginLayout();
        for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine())
            row.setLineWidth(page.width());
        layout.endLayout();
        for (int i = 0; i < layout.lineCount() && nextRow(); ++i) {
            const QTextLine row = layout.lineAt(i);
            // draw() adds the row's own position inside the layout; subtracting row.y() leaves the
            // row exactly at y on the page.
            row.draw(&painter, QPointF(0, y - row.y()));
            y += lineHeight;
        }
    }
    if (stopped) {
        // Aborted while the painter is still active, since end() would finish the job as a normal
        // one.
        printer.abort();
        painter.end();
        return PrintResult::Stopped;
    }
    return painter.end() ? PrintResult::Printed : PrintResult::NotStarted;
}

PrintDialog::PrintDialog(MainWindow& window)
    : SmallDialog(QStringLiteral("TPrintit"), QStringLiteral("Print Parameters")),
      window_(window),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{    choosePrinter = [](QPrinter& printer, QWidget* parent) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };

    fontSize_ = new NumberEdit(QStringLiteral("umNumberEdit1"), this);
    fontSize_->setMaxLength(3);
    fontSize_->setMaximum(400);
    fontSize_->setValue(kDefaultPrintFontSize);
    fontSize_->setFixedWidth(fontSize_->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 14);

    QPushButton* printerButton = addButton("Button3", QStringLiteral("Printer..."));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Print font size:"), fontSize_);
    layOut(fields, printerButton);

    connect(printerButton, &QPushButton::clicked, this, &PrintDialog::printerClick);
    connect(ok_, &QPushButton::clicked, this, &PrintDialog::okClick);
    connect(cancel_, &QPushButton::clicked, this, &PrintDialog::cancelClick);
    window_.setCommand(QStringLiteral("SpeedButton5"), [this] { printClick(); });
}

// Defined here, where QPrinter is a complete type, as the unique_ptr needs it to delete the
// printer.
PrintDialog::~PrintDialog() = default;

void PrintDialog::printClick()
{
    window_.resetAll();
    exec();
}

void PrintDialog::printerClick()
{
    // The answer is not needed: a choice is made in the printer object itself, and the dialog
    // stays open either way.
    if (choosePrinter)
        choosePrinter(*printer_, this);
}

void PrintDialog::okClick()
{
    const long long size = fontSize_->value();
    const int points = size > 0 ? static_cast<int>(size) : kDefaultPrintFontSize;
    // Closed first: the window can then show the progress and take Stop Processing.
    accept();
    window_.runOperation([this, points] { return print(points); });
}

Outcome PrintDialog::print(int points)
{
    Session& session = window_.session();
    QtHost& host = window_.host();
    // A copy of the lines, so events let in by yield() during the job do not alter what is
    // printed.
    const Lines lines = window_.editorSurface().lines();
    host.showProgress(static_cast<long long>(lines.size()));
    const PrintResult result =
        printLines(*printer_, lines, points, window_.editor().tabWidth(), [&](std::size_t done) {
            host.setProgress(static_cast<long long>(done));
            // Events are let in before the stop request is read, so a stop asked for during this
            // pass takes effect before the next page.
            host.yield();
            return !session.stopRequest.raised();
        });
    switch (result) {
    case PrintResult::Printed:
        host.hideProgress();
        return Outcome::Completed;
    case PrintResult::Stopped:
        // A stopped job to a file leaves no half-written document behind.
        if (!printer_->outputFileName().isEmpty())
            QFile::remove(printer_->outputFileName());
        session.stopProcess();
        return Outcome::Stopped;
    case PrintResult::NotStarted:
        break;
    }
    host.hideProgress();
    // An output file name means printing to a file, so the message names that file instead of the
    // printer.
    const QString file = printer_->outputFileName();
    host.error(file.isEmpty() ? "Cannot print on " + printer_->printerName().toStdString()
                              : cannotCreateMessage(file.toStdString()));
    return Outcome::Refused;
}

void PrintDialog::cancelClick()
{
    reject();
}

}  // namespace tabulex::ui
