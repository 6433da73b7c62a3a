#include "ui/panels/InsertCrPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include "ops/lines/InsertCr.h"
#include "ui/ScintillaSurface.h"
#include "ui/panels/Regroup.h"

namespace tabulex::ui {

namespace {

constexpr int kRulerWidth = 831;
constexpr int kRulerHeight = 18;
// How long the pie stays full after a run, so the user sees that it completed.
constexpr int kFullPieMs = 1000;

// A tick for every character column of the editor's font, the digits 1 to 9 and 0 at every tenth
// column; it follows the editor's font size and horizontal scrolling, so the ticks stand over
// the editor's own columns.
class ColumnRuler : public QWidget {
public:
    explicit ColumnRuler(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("ColumnRuler"));
        // As wide as the panel allows, never wider than the editor it measures.
        setFixedHeight(kRulerHeight);
        setMinimumWidth(120);
        setMaximumWidth(kRulerWidth);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void showEvent(QShowEvent*) override
    {
        if (editor() && !followed_) {
            followed_ = true;
            connect(editor()->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
        }
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(255, 255, 250));
        p.setPen(QColor(120, 125, 135));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        TextArea* area = editor();
        const QFont font = editorFont(area ? area->fontSize() : 10);
        const int column = std::max(1, QFontMetrics(font).horizontalAdvance(QLatin1Char('0')));
        // Where the editor's first column stands, seen from the ruler.
        int origin = 0;
        if (area) {
            int margins = 0;
            for (int m = 0; m < 5; ++m)
                margins += static_cast<int>(area->SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, m));
            margins += static_cast<int>(area->SendScintilla(QsciScintillaBase::SCI_GETMARGINLEFT));
            margins -= static_cast<int>(area->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET));
            origin = area->viewport()->mapTo(window(), QPoint(0, 0)).x() + margins - mapTo(window(), QPoint(0, 0)).x();
        }
        QFont digits = font;
        digits.setPointSizeF(std::max(6.0, font.pointSizeF() * 0.8));
        p.setFont(digits);
        p.setPen(QColor(51, 65, 85));
        for (int k = 0;; ++k) {
            const int x = origin + k * column;
            if (x > width())
                break;
            if (x < 0)
                continue;
            const int n = k + 1;  // the column whose left edge this is
            if (n % 10 == 0) {
                p.drawLine(x + column / 2, height() - 7, x + column / 2, height() - 1);
                p.drawText(QRect(x - column, 0, 3 * column, height() - 6), Qt::AlignCenter,
                           QString::number((n / 10) % 10));
            } else {
                const int tick = n % 5 == 0 ? 5 : 3;
                p.drawLine(x + column / 2, height() - tick, x + column / 2, height() - 1);
            }
        }
    }

private:
    TextArea* editor() const { return window() ? window()->findChild<TextArea*>(QStringLiteral("RichEdit3")) : nullptr; }
    bool followed_ = false;
};

}  // namespace

InsertCrPanel::InsertCrPanel(PanelHost& host, QWidget* parent) : ToolPanel(kNumber, host, parent)
{
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* controls = new QHBoxLayout;
    controls->setSpacing(6);
    column->addLayout(controls);
    row()->addLayout(column);

    QToolButton* run = regroup(row(), addRunButton(QStringLiteral("SpeedButton19")), controls);
    run->setStatusTip(QStringLiteral("Insert carriage return at cursor."));
    connect(run, &QToolButton::clicked, this, &InsertCrPanel::speedButton19Click);
    regroup(row(), addLabel(QStringLiteral("Insert carriage return at cursor.")), controls);
    nearest_ = regroup(row(), addCheckBox(QStringLiteral("CheckBox3"), QStringLiteral("Break at nearest space.")), controls);
    controls->addStretch();
    column->addWidget(new ColumnRuler(this));
    row()->addStretch();
}

void InsertCrPanel::speedButton19Click()
{
    Session& session = host().session();
    // The width is the caret's column as the status bar shows it.
    session.recordCaret(session.editor());
    const ops::InsertCrParams params{session.editor().caret(), nearest_->isChecked()};
    Outcome outcome = Outcome::Refused;
    RunRecord record{{},
                     {"insert-cr", "--column", std::to_string(params.caret.column + 1), "--row",
                      std::to_string(params.caret.row + 1)}};
    if (params.nearestBlank)
        record.command.push_back("--break-at-nearest-space");
    host().runOperation([&] { return outcome = ops::runInsertCr(session, params); }, std::move(record));
    if (outcome == Outcome::Completed) {
        // The full pie stays a moment; the window goes on meanwhile.
        Host& h = session.host();
        h.showProgress(100);
        h.setProgress(100);
        QTimer::singleShot(kFullPieMs, this, [this] {
            if (!host().session().runUnderWay())
                host().session().host().hideProgress();
        });
    }
}

}  // namespace tabulex::ui
