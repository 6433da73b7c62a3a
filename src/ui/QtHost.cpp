/*
 * Connects operations to the desktop: message boxes, questions, progress, clipboard and event
 * handling during long work. When a responder is set, notices and questions go to it, with no box
 * shown and no pointer moved. Progress calls pass to the pie and do nothing without one.
 */
#include "ui/QtHost.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>

#include "ui/ProgressPie.h"

namespace tabulex::ui {

namespace {

QString fromView(std::string_view text)
{
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void movePointerToBoxes()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect desktop = screen->virtualGeometry();
    // On a desktop of 1920 by 1080 this gives 960, 575.
    QCursor::setPos(screen, desktop.width() / 2, desktop.height() / 2 + 35);
}

QtHost::QtHost()
{
    sinceLastPass_.start();
}

void QtHost::yield()
{
    // Callers may call this very often, as events are handled only once the interval has passed.
    if (sinceLastPass_.elapsed() < intervalMs_)
        return;
    // Handlers run inside this call, so the caller's surroundings, such as a stop request, may
    // have changed when it returns.
    QCoreApplication::processEvents();
    // Restarted after the events, so the time spent on them does not count towards the next
    // interval.
    sinceLastPass_.restart();
}

void QtHost::notice(BoxKind kind, std::string_view text, PointerMove move)
{
    const QString t = fromView(text);
    if (responder_) {
        // A notice has no answer to give: the buttons passed are only a filler and the reply is
        // dropped.
        responder_(kind, t, Buttons::YesNo);
        return;
    }
    if (move == PointerMove::DesktopCentre)
        movePointerToBoxes();
    QMessageBox box(kind == BoxKind::Warning ? QMessageBox::Warning : QMessageBox::Critical,
                    QStringLiteral("Tabulex"), t, QMessageBox::Ok, window_);
    // Without this, Qt guesses the format, and a text that looks like markup would be shown as
    // rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void QtHost::warn(std::string_view text)
{
    notice(BoxKind::Warning, text, PointerMove::DesktopCentre);
}

void QtHost::warn(std::string_view text, PointerMove move)
{
    notice(BoxKind::Warning, text, move);
}

void QtHost::error(std::string_view text)
{
    // The platform's error boxes do not move the pointer.
    notice(BoxKind::Error, text, PointerMove::None);
}

Answer QtHost::ask(std::string_view text, Buttons buttons, PointerMove move)
{
    const QString t = fromView(text);
    // The responder's answer is returned as it is, without a check that it matches the buttons
    // offered.
    if (responder_)
        return responder_(BoxKind::Question, t, buttons);
    if (move == PointerMove::DesktopCentre)
        movePointerToBoxes();
    QMessageBox::StandardButtons choice = QMessageBox::Yes | QMessageBox::No;
    if (buttons == Buttons::YesNoCancel)
        choice |= QMessageBox::Cancel;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Tabulex"), t, choice, window_);
    box.setTextFormat(Qt::PlainText);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        // Escape or closing the box: Cancel where offered, otherwise No.
        return buttons == Buttons::YesNoCancel ? Answer::Cancel : Answer::No;
    }
}

void QtHost::showProgress(long long maximum)
{
    // Without a pie the operation runs on with no display.
    if (!pie_)
        return;
    pie_->setMaximum(maximum);
    // Clears what an earlier operation left, so the pie starts empty.
    pie_->setPosition(0);
    pie_->show();
}

void QtHost::setProgress(long long position)
{
    if (pie_)
        pie_->setPosition(position);
}

void QtHost::hideProgress()
{
    if (pie_)
        pie_->hide();
}

std::string QtHost::clipboardText()
{
    return QGuiApplication::clipboard()->text().toStdString();
}

void QtHost::setClipboardText(std::string_view text)
{
    // Kept as the UTF-8 bytes, not as a string of 16-bit characters: a copied million-line
    // result costs its size once. Both names share the one buffer.
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    // Not deleted here, because the clipboard takes ownership in setMimeData.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain;charset=utf-8"), bytes);
    data->setData(QStringLiteral("text/plain"), bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

void QtHost::beep()
{
    // Counted as well as sounded, so beeps_ holds the number of requests whether or not a sound is
    // heard.
    ++beeps_;
    QApplication::beep();
}

}  // namespace tabulex::ui
