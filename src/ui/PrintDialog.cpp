#include "ui/PrintDialog.h"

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

bool printLines(QPrinter& printer, const Lines& lines, int points, int tabCharacters)
{
    printer.setDocName(QString());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QFont font(editorFont(points), painter.device());
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const qreal lineHeight = metrics.lineSpacing();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(metrics.horizontalAdvance(QLatin1Char(' ')) * std::max(tabCharacters, 1));

    qreal y = 0;
    auto nextRow = [&] {
        if (y > 0 && y + lineHeight > page.height()) {
            printer.newPage();
            y = 0;
        }
    };
    QTextLayout layout;
    layout.setFont(font);
    layout.setTextOption(option);
    for (const Line& line : lines) {
        if (line.empty()) {
            nextRow();
            y += lineHeight;
            continue;
        }
        layout.setText(QString::fromUcs4(line.data(), static_cast<qsizetype>(line.size())));
        layout.beginLayout();
        for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine())
            row.setLineWidth(page.width());
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            nextRow();
            const QTextLine row = layout.lineAt(i);
            row.draw(&painter, QPointF(0, y - row.y()));
            y += lineHeight;
        }
    }
    return painter.end();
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

    connect(printerButton, &QPushButton::clicked, this, &PrintDialog::button3Click);
    connect(ok_, &QPushButton::clicked, this, &PrintDialog::button1Click);
    connect(cancel_, &QPushButton::clicked, this, &PrintDialog::button2Click);
    window_.setCommand(QStringLiteral("SpeedButton5"), [this] { speedButton5Click(); });
}

PrintDialog::~PrintDialog() = default;

void PrintDialog::speedButton5Click()
{
    window_.resetAll();
    exec();
}

void PrintDialog::button3Click()
{
    if (choosePrinter)
        choosePrinter(*printer_, this);
}

void PrintDialog::button1Click()
{
    const long long size = fontSize_->value();
    const int points = size > 0 ? static_cast<int>(size) : kDefaultPrintFontSize;
    if (!printLines(*printer_, window_.editorSurface().lines(), points, window_.editor().tabWidth())) {
        const QString file = printer_->outputFileName();
        window_.host().error(file.isEmpty() ? "Cannot print on " + printer_->printerName().toStdString()
                                            : cannotCreateMessage(file.toStdString()));
    }
    accept();
}

void PrintDialog::button2Click()
{
    reject();
}

}  // namespace tabulex::ui
