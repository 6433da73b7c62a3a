#include "ui/panels/ByteToolPanel.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QStyle>
#include <QToolButton>

#include "ui/Documents.h"

namespace tabulex::ui {

namespace {

constexpr int kProgressWidth = 360;

}  // namespace

ByteToolPanel::ByteToolPanel(int number, PanelHost& host, QWidget* parent) : ToolPanel(number, host, parent)
{
    chooseFile = [this](bool forWriting) {
        const auto choice = showFileDialog(forWriting ? FileDialogKind::Save : FileDialogKind::Open,
                                           {QStringLiteral("All Files (*)")}, QDir::currentPath(), window());
        return choice ? choice->path : QString();
    };
}

QLineEdit* ByteToolPanel::addFileField(const QString& fieldName, const QString& buttonName, bool forWriting)
{
    QLineEdit* field = addTextField(fieldName, 14);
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
    connect(browse, &QToolButton::clicked, this, [this, field, forWriting] {
        field->clear();
        field->setText(chooseFile(forWriting));
    });
    return field;
}

QProgressBar* ByteToolPanel::addProgressBar(const QString& name)
{
    // Not in the row: it is laid over the input field while a run shows it.
    auto* bar = new QProgressBar(this);
    bar->setObjectName(name);
    bar->setTextVisible(false);
    bar->setRange(0, 1000);
    bar->hide();
    return bar;
}

ops::ByteProgress ByteToolPanel::progressOver(QProgressBar* bar, QLineEdit* inputField)
{
    return {
        [bar, inputField] {
            bar->setValue(0);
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
