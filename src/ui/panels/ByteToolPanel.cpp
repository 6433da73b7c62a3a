#include "ui/HistoryComboBox.h"
#include "ui/panels/ByteToolPanel.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QProgressBar>
#include <QStyle>
#include <QToolButton>

#include "ui/Documents.h"
#include "ui/panels/PanelRows.h"

namespace tabulex::ui {

namespace {

constexpr int kProgressWidth = 360;

// A file-name field that shows a path too long for it with its middle left out, so that both
// the folder's start and the file's name stay readable; the whole path shows on hover.
class FileNameField : public QLineEdit {
public:
    explicit FileNameField(QWidget* parent) : QLineEdit(parent)
    {
        keepFirstLine(this);
        // The whole path shows on hover, also while the window waits to be active again after
        // the file dialog, and as the field's hint in the status bar.
        setAttribute(Qt::WA_AlwaysShowToolTips);
        connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
            setToolTip(text);
            setStatusTip(text.isEmpty() ? QString::fromLatin1(kHighlightHint) : text);
        });
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QStyleOptionFrame option;
        initStyleOption(&option);
        // The text area is narrowed by 2 pixels on each side, so a contents width of 100 leaves 96
        // for the text.
        const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this).adjusted(2, 0, -2, 0);
        // A name that fits is drawn as usual. So is one with a selection, since the shortened
        // drawing below shows no highlight and its characters no longer match the positions in the
        // full text.
        if (fontMetrics().horizontalAdvance(text()) <= area.width() || hasSelectedText()) {
            QLineEdit::paintEvent(event);
            return;
        }
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()));
    }
};

}  // namespace

ByteToolPanel::ByteToolPanel(int number, PanelHost& host, QWidget* parent) : ToolPanel(number, host, parent)
{
    // The current folder and the top-level window are looked up at each call, not when the panel
    // is built. A cancelled dialog gives an empty name.
    chooseFile = [this](bool forWriting) {
        const auto choice = showFileDialog(forWriting ? FileDialogKind::Save : FileDialogKind::Open,
                                           {QStringLiteral("All Files (*)")}, QDir::currentPath(), window());
        return choice ? choice->path : QString();
    };
}

QLineEdit* ByteToolPanel::addFileField(const QString& fieldName, const QString& buttonName, bool forWriting)
{
    auto* field = new FileNameField(this);
    field->setObjectName(fieldName);
    row()->addWidget(field);
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
    field->setMaximumWidth(QWIDGETSIZE_MAX);
    field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Filled only by the browse button: typed keys change nothing.
    field->setReadOnly(true);
    field->setStatusTip(QString::fromLatin1(kHighlightHint));
    auto* browse = new QToolButton(this);
    browse->setObjectName(buttonName);
    browse->setIcon(style()->standardIcon(forWriting ? QStyle::SP_DialogSaveButton : QStyle::SP_DialogOpenButton));
    browse->setStatusTip(forWriting ? QStringLiteral("Output file") : QStringLiteral("Input file"));
    row()->addWidget(browse);
    fileFields_.push_back(field);
    connect(browse, &QToolButton::clicked, this, [this, field, forWriting] {
        // The old name goes before the dialog opens, so cancelling leaves the field empty instead
        // of restoring it.
        field->clear();
        field->setText(chooseFile(forWriting));
    });
    return field;
}

void ByteToolPanel::wrapAt(QWidget* first)
{
    wrapRowAt(row(), first);
    // The wrapped rows are layouts nested in the panel's row. Each field is tried in each of them,
    // as setStretchFactor does nothing but return false for a widget the layout does not hold.
    for (QHBoxLayout* r : row()->findChildren<QHBoxLayout*>())
        for (QLineEdit* field : fileFields_)
            r->setStretchFactor(field, 1);
}

QProgressBar* ByteToolPanel::addProgressBar(const QString& name)
{
    // Not in the row: it is laid over the input field while a run shows it.
    auto* bar = new QProgressBar(this);
    bar->setObjectName(name);
    bar->setTextVisible(false);
    // The range matches the unit of the progress callback, thousandths, so a value of 250 fills a
    // quarter of the bar without conversion.
    bar->setRange(0, 1000);
    bar->hide();
    return bar;
}

ops::ByteProgress ByteToolPanel::progressOver(QProgressBar* bar, QLineEdit* inputField)
{
    return {
        [bar, inputField] {
            bar->setValue(0);
            // The place is taken at the start of each run because the layout may have moved the
            // field since the last. Field and bar are both created as children of the panel, so
            // the field's position serves for the bar unchanged.
            bar->setGeometry(inputField->x(), inputField->y(), kProgressWidth, inputField->height());
            bar->raise();
            bar->show();
        },
        [bar](int thousandths) { bar->setValue(thousandths); },
        [bar] { bar->hide(); },
    };
}

std::string ByteToolPanel::fileName(const QLineEdit* field)
{
    return QFile::encodeName(field->text()).toStdString();
}

}  // namespace tabulex::ui
