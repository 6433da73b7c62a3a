#include "ui/Glyphs.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

#include <initializer_list>
#include <utility>

namespace tabulex::ui {

namespace {

// Every glyph is drawn on a 24 x 24 grid and scaled to the pixmap. Text lines are 2 units tall
// bars on integer rows and thin outlines sit on half units, so the 24 and 48 pixel renderings
// land on whole pixels.
constexpr double kGrid = 24.0;
constexpr int kSizes[] = {16, 24, 32, 48};

// Shapes carry dark slate so they stay legible when Qt greys a disabled button; one accent colour
// per family marks what the button works on.
const QColor kInk(0x33, 0x41, 0x55);
const QColor kPaper(Qt::white);
const QColor kFaint(0xb8, 0xc2, 0xd0);

// The accent families; the stop sign alone keeps the red everyone reads as "stop".
enum class Family { Columns, Lines, Text, Files, Commands, Stop };

QColor accentOf(Family family)
{
    switch (family) {
    case Family::Columns: return {0x1d, 0x6f, 0xd8};
    case Family::Lines: return {0x1a, 0x8f, 0x4a};
    case Family::Text: return {0xc2, 0x55, 0x08};
    case Family::Files: return {0x7c, 0x3a, 0xed};
    case Family::Commands: return {0x0e, 0x8a, 0x8c};
    case Family::Stop: return {0xd3, 0x2f, 0x2f};
    }
    return kInk;
}

QPainterPath polyline(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    for (const QPointF& pt : points) {
        if (path.elementCount() == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    return path;
}

enum class Badge { Plus, Minus, Swap };

// Calls draw(top, end) for each row of a text: rows y, y + step, ... with the given line ends.
template <class Draw>
void eachRow(std::initializer_list<double> ends, Draw draw, double y = 3, double step = 4)
{
    for (double end : ends) {
        draw(y, end);
        y += step;
    }
}

// The drawing vocabulary shared by all glyphs: text lines, column bands, arrows, pages, badges.
class Pen {
public:
    Pen(QPainter& painter, QColor accent, double scale) : p(painter), a(accent), s(scale) {}

    QColor accent() const { return a; }
    QColor tint(int alpha = 70) const { return QColor(a.red(), a.green(), a.blue(), alpha); }

    // One text line: a bar from x0 to x1 whose top is y.
    void bar(double x0, double x1, double y, QColor c) const { fill(QRectF(x0, y, x1 - x0, 2), c); }
    void bar(double x0, double x1, double y) const { bar(x0, x1, y, kInk); }

    // Lines from x0 to the given ends on the rows y, y + step, ...; an end of 0 leaves its row empty.
    void lines(double x0, std::initializer_list<double> ends, double y = 3, double step = 4,
               QColor c = kInk) const
    {
        eachRow(ends, [&](double top, double end) {
            if (end > x0)
                bar(x0, end, top, c);
        }, y, step);
    }

    // A marker behind found data: a light band taller than the line it sits on.
    void highlight(double x0, double x1, double y) const
    {
        fill(QRectF(x0 - 1, y - 1, x1 - x0 + 2, 4), tint(90));
        bar(x0, x1, y, kInk);
    }

    // A line or band that has been taken out: a dotted accent outline.
    void removed(const QRectF& r) const
    {
        p.setPen(dotted());
        p.setBrush(tint(40));
        p.drawRect(r);
    }
    // A cut across the drawing.
    void cut(QPointF from, QPointF to) const
    {
        p.setPen(dotted());
        p.drawLine(from, to);
    }
    // The outline of a text line that has been taken out.
    void gone(double x0, double x1, double y) const { removed(QRectF(x0 - 0.5, y - 0.5, x1 - x0 + 1, 3)); }

    void fill(const QRectF& r, QColor c, double radius = 0) const
    {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(r, radius, radius);
    }

    void box(const QRectF& r, QColor inside = kPaper, QColor edge = kInk, double radius = 0) const
    {
        p.setPen(stroke(edge, 1));
        p.setBrush(inside);
        p.drawRoundedRect(r, radius, radius);
    }

    void line(QPointF from, QPointF to, QColor c, double width = 2) const
    {
        p.setPen(stroke(c, width));
        p.drawLine(from, to);
    }

    void path(const QPainterPath& path, QColor edge, double width = 2, QBrush brush = Qt::NoBrush) const
    {
        p.setPen(stroke(edge, width));
        p.setBrush(brush);
        p.drawPath(path);
    }

    void shape(const QPainterPath& path, QColor c) const
    {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPath(path);
    }

    // An arrow along a path, with a filled head at its end pointing along the last direction.
    void arrow(const QPainterPath& track, QColor c, double width = 2, double head = 3.5) const
    {
        const QPointF tip = track.pointAtPercent(1);
        const double angle = qDegreesToRadians(track.angleAtPercent(1));
        const QPointF dir(qCos(angle), -qSin(angle));
        const QPointF side(-dir.y(), dir.x());
        p.setPen(stroke(c, width, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(trimmed(track, head * 0.8));
        QPainterPath h;
        h.moveTo(tip);
        h.lineTo(tip - dir * head * 1.2 + side * head);
        h.lineTo(tip - dir * head * 1.2 - side * head);
        h.closeSubpath();
        shape(h, c);
    }
    void arrow(QPointF from, QPointF to, QColor c, double width = 2, double head = 3.5) const
    {
        QPainterPath t(from);
        t.lineTo(to);
        arrow(t, c, width, head);
    }

    // A sheet of paper with a folded top right corner.
    void page(const QRectF& r, double fold = 4) const
    {
        QPainterPath sheet(r.topLeft());
        sheet.lineTo(r.right() - fold, r.top());
        sheet.lineTo(r.right(), r.top() + fold);
        sheet.lineTo(r.bottomRight());
        sheet.lineTo(r.bottomLeft());
        sheet.closeSubpath();
        path(sheet, kInk, 1, kPaper);
        QPainterPath ear(QPointF(r.right() - fold, r.top()));
        ear.lineTo(r.right() - fold, r.top() + fold);
        ear.lineTo(r.right(), r.top() + fold);
        path(ear, kInk, 1);
    }

    // Text fitted into a box, drawn as an outline so it scales like the rest of the glyph.
    void text(const QString& t, const QRectF& r, QColor c) const
    {
        QFont f;
        f.setPixelSize(100);
        f.setBold(true);
        QPainterPath glyphs;
        glyphs.addText(0, 0, f, t);
        const QRectF b = glyphs.boundingRect();
        const double k = qMin(r.width() / b.width(), r.height() / b.height());
        QTransform fit;
        fit.translate(r.center().x(), r.center().y());
        fit.scale(k, k);
        fit.translate(-b.center().x(), -b.center().y());
        shape(fit.map(glyphs), c);
    }

    // A round accent badge with a white sign, set off from the drawing by a white ring.
    void badge(Badge kind, QPointF c, double r = 5) const
    {
        p.setPen(Qt::NoPen);
        p.setBrush(kPaper);
        p.drawEllipse(c, r + 1.5, r + 1.5);
        p.setBrush(a);
        p.drawEllipse(c, r, r);
        const double d = r * 0.55;
        switch (kind) {
        case Badge::Plus:
            line(c - QPointF(d, 0), c + QPointF(d, 0), kPaper, 1.6);
            line(c - QPointF(0, d), c + QPointF(0, d), kPaper, 1.6);
            break;
        case Badge::Minus:
            line(c - QPointF(d, 0), c + QPointF(d, 0), kPaper, 1.6);
            break;
        case Badge::Swap:
            for (int dir : {1, -1}) {
                const double y = c.y() - dir * 1.5;
                const double tip = c.x() + dir * 3.5;
                line(QPointF(c.x() - dir * 3, y), QPointF(tip - dir * 1.5, y), kPaper, 1);
                shape(polyline({{tip, y}, {tip - dir * 2.5, y - dir * 2.5}, {tip - dir * 2.5, y + dir * 0.5}}), kPaper);
            }
            break;
        }
    }

private:
    QPen dotted() const
    {
        QPen pen = stroke(a, 1, Qt::FlatCap);
        pen.setDashPattern({1, 1});
        return pen;
    }

    QPen stroke(QColor c, double width, Qt::PenCapStyle cap = Qt::SquareCap) const
    {
        // Never thinner than one device pixel, so small renderings keep their outlines.
        QPen pen(c, qMax(width, 1.0 / s), Qt::SolidLine, cap, Qt::MiterJoin);
        return pen;
    }

    // The part of a path that stops short of its end, so a shaft does not poke through the head.
    static QPainterPath trimmed(const QPainterPath& track, double by)
    {
        // Flatten at a fine scale so curves stay smooth and corners stay sharp.
        const QTransform fine = QTransform::fromScale(16, 16);
        QPolygonF points = fine.inverted().map(track.toSubpathPolygons(fine).value(0));
        while (points.size() >= 2 && by > 0) {
            const QPointF last = points.last();
            const QPointF before = points[points.size() - 2];
            const double length = QLineF(before, last).length();
            if (length > by) {
                points.last() = last + (before - last) * (by / length);
                break;
            }
            by -= length;
            points.removeLast();
        }
        QPainterPath out;
        out.addPolygon(points);
        return out;
    }

    QPainter& p;
    QColor a;
    double s;
};

QPainterPath curve(QPointF from, QPointF c1, QPointF c2, QPointF to)
{
    QPainterPath path(from);
    path.cubicTo(c1, c2, to);
    return path;
}

// --- recurring motifs -------------------------------------------------------------------------

// A small column of labels ("1 2 3", "A B C") in front of text lines.
void labelledRows(const Pen& g, const char* labels)
{
    for (int i = 0; i < 3; ++i) {
        const double top = 1 + i * 8;
        g.text(QString(QChar(labels[i])), QRectF(1.5, top, 6, 6), g.accent());
        g.bar(10, i == 1 ? 18 : 22, top + 2);
    }
}

// A notepad with rings along its top edge.
void notepad(const Pen& g)
{
    g.box(QRectF(3.5, 4.5, 16, 18));
    for (double x : {7.0, 11.5, 16.0})
        g.line(QPointF(x, 2.5), QPointF(x, 6.5), kInk, 1.5);
    g.lines(6, {16.5, 13.5, 15.5}, 10);
}

// A clipboard with its clip.
void clipboard(const Pen& g)
{
    g.box(QRectF(3.5, 3.5, 14, 19), QColor(0xe2, 0xe8, 0xf0), kInk, 1.5);
    g.box(QRectF(7.5, 1.5, 6, 4), g.accent(), kInk, 1);
}

// An arrow to an edge bar: towards the top (up) or towards the bottom.
void toEdge(const Pen& g, bool up)
{
    const double edge = up ? 3 : 19;
    g.fill(QRectF(4, edge, 16, 2), kInk);
    const double from = up ? 21 : 3;
    const double to = up ? 7 : 17;
    g.arrow(QPointF(12, from), QPointF(12, to), g.accent(), 2.5, 4);
}

// --- the glyph table --------------------------------------------------------------------------

using Draw = void (*)(const Pen&);

struct Entry {
    const char* name;
    Family family;
    Draw draw;
};

const Entry kGlyphs[] = {
    // Column operations.
    {"SpeedButton2", Family::Columns,  // Delete/Retain Column: a band cut out of every line
     [](const Pen& g) {
         eachRow({22, 19, 21, 17, 20}, [&](double y, double end) {
             g.bar(2, 8, y);
             g.bar(16, end, y);
         });
         g.removed(QRectF(9.5, 1.5, 5, 21));
     }},
    {"SpeedButton10", Family::Columns,  // Insert Into Column: the same text at one column of each line
     [](const Pen& g) {
         g.shape(polyline({{8.5, 1}, {15.5, 1}, {12, 4.5}}), g.accent());
         eachRow({22, 19, 21, 18}, [&](double y, double end) {
             g.bar(2, 9, y);
             g.bar(10, 14, y, g.accent());
             g.bar(15, end, y);
         }, 7);
     }},
    {"SpeedButton74", Family::Columns,  // Insert a Column: a block of lines merged in side by side
     [](const Pen& g) {
         g.fill(QRectF(8, 1, 8, 22), g.accent(), 1.5);
         eachRow({22, 20, 21, 19, 22}, [&](double y, double end) {
             g.bar(2, 6, y);
             g.bar(10, end > 20 ? 14 : 13, y, kPaper);
             g.bar(18, end, y);
         });
     }},
    {"SpeedButton79", Family::Columns,  // Insert Spread Sheet Delimiter: dividers between fields
     [](const Pen& g) {
         for (double x : {8.0, 15.0})
             g.fill(QRectF(x, 1, 2, 22), g.accent());
         for (int i = 0; i < 5; ++i) {
             const double y = 3 + 4 * i;
             g.bar(2, i % 2 ? 6 : 7, y);
             g.bar(11, i % 3 ? 14 : 13, y);
             g.bar(18, i % 2 ? 22 : 20, y);
         }
     }},
    {"SpeedButton96", Family::Columns,  // Align Data into Columns: fields lined up on guides
     [](const Pen& g) {
         for (double x : {2.5, 12.5})
             g.line(QPointF(x, 1.5), QPointF(x, 22.5), g.accent(), 1);
         g.lines(4, {10, 8, 11, 7, 9});
         g.lines(14, {21, 18, 22, 17, 20});
     }},
    {"SpeedButton75", Family::Columns,  // Copy/Move a Column: a band copied to another column
     [](const Pen& g) {
         for (int i = 0; i < 4; ++i) {
             const double y = 9 + 4 * i;
             g.bar(2, 4, y);
             g.bar(5, 10, y, g.accent());
             g.bar(11, 15, y);
             g.bar(16, 21, y, g.accent());
         }
         g.arrow(curve({7.5, 7}, {8, 1}, {18, 1}, {18.5, 7}), g.accent(), 1.5, 2.5);
     }},
    {"SpeedButton61", Family::Columns,  // Replace in Column: a replacement inside a band
     [](const Pen& g) {
         g.fill(QRectF(6, 1, 7, 22), g.tint(60));
         g.line(QPointF(5.5, 1), QPointF(5.5, 23), g.accent(), 1);
         g.line(QPointF(13.5, 1), QPointF(13.5, 23), g.accent(), 1);
         eachRow({17, 15, 16, 11, 11}, [&](double y, double end) {
             g.bar(2, 5, y);
             g.bar(7, qMin(end, 12.0), y, g.accent());
             if (end > 14)
                 g.bar(14, end, y);
         });
         g.badge(Badge::Swap, {18, 18});
     }},
    {"SpeedButton63", Family::Columns,  // Total a Specified Column: numbers summed up
     [](const Pen& g) {
         eachRow({6, 3, 7}, [&](double y, double start) { g.bar(start, 11, y); });
         g.line(QPointF(2, 14.5), QPointF(12, 14.5), kInk, 1);
         g.bar(3, 11, 17, g.accent());
         g.bar(3, 11, 20, g.accent());
         g.text(QStringLiteral("\u03a3"), QRectF(13, 4, 9, 16), g.accent());
     }},
    {"SpeedButton47", Family::Columns,  // Insert Incrementing Numbers
     [](const Pen& g) { labelledRows(g, "123"); }},
    {"SpeedButton89", Family::Columns,  // Insert Incrementing Letters
     [](const Pen& g) { labelledRows(g, "ABC"); }},
    {"SpeedButton15", Family::Columns,  // Horizontal Concatenation: consecutive rows joined into one
     [](const Pen& g) {
         g.bar(2, 11, 3, g.accent());
         g.bar(2, 11, 7);
         g.arrow(curve({13, 8}, {17, 8}, {17, 9}, {17, 13}), g.accent(), 1.5, 2.5);
         for (double y : {15.0, 19.0}) {
             g.bar(2, 11, y, g.accent());
             g.bar(13, 22, y);
         }
     }},
    {"SpeedButton31", Family::Columns,  // Vertical Concatenation: the lower part set beside the upper
     [](const Pen& g) {
         for (double y : {3.0, 7.0}) {
             g.bar(2, 10, y, g.accent());
             g.bar(14, 22, y);
         }
         g.gone(2, 10, 15);
         g.gone(2, 10, 19);
         g.arrow(curve({12, 18}, {18, 18}, {18, 16}, {18, 11}), g.accent(), 1.5, 2.5);
     }},

    // Row and line operations.
    {"SpeedButton3", Family::Lines,  // Delete Row: every n-th row taken out
     [](const Pen& g) {
         g.lines(2, {12, 0, 11, 0, 12});
         g.gone(2, 12, 7);
         g.gone(2, 12, 15);
         g.badge(Badge::Minus, {18.5, 12});
     }},
    {"SpeedButton11", Family::Lines,  // Add Row: a block after every n-th row
     [](const Pen& g) {
         g.lines(2, {12, 0, 11, 0, 12});
         g.bar(2, 12, 7, g.accent());
         g.bar(2, 12, 15, g.accent());
         g.badge(Badge::Plus, {18.5, 12});
     }},
    {"SpeedButton27", Family::Lines,  // Insert Lines Per Data: a line added after each line with the data
     [](const Pen& g) {
         g.lines(2, {12, 4, 0, 12});
         g.highlight(5, 8, 7);
         g.bar(9, 12, 7);
         g.bar(2, 12, 11, g.accent());
         g.bar(2, 3, 19);
         g.highlight(4, 7, 19);
         g.bar(8, 12, 19);
         g.badge(Badge::Plus, {18.5, 12});
     }},
    {"SpeedButton41", Family::Lines,  // Delete Lines Per Data: lines holding the data taken out
     [](const Pen& g) {
         g.lines(2, {12, 0, 11, 0, 12});
         for (double y : {7.0, 15.0}) {
             g.gone(2, 12, y);
             g.bar(5, 8, y, g.accent());
         }
         g.badge(Badge::Minus, {18.5, 12});
     }},
    {"SpeedButton67", Family::Lines,  // Insert Data Per Data: text put in where the data stands
     [](const Pen& g) {
         for (auto [x, y] : {std::pair{5.0, 3.0}, std::pair{8.0, 11.0}}) {
             g.bar(2, x - 1, y);
             g.bar(x, x + 4, y, g.accent());
             g.highlight(x + 5.5, x + 8.5, y);
             g.bar(x + 10, 22, y);
         }
         g.lines(2, {19}, 7);
         g.lines(2, {11, 9}, 15);
         g.badge(Badge::Plus, {18, 18});
     }},
    {"SpeedButton95", Family::Lines,  // Replace Line per Data: lines holding the data replaced whole
     [](const Pen& g) {
         g.lines(2, {12, 0, 11, 0, 12});
         for (double y : {7.0, 15.0}) {
             g.fill(QRectF(1, y - 1, 12, 4), g.tint(90));
             g.bar(2, 12, y, g.accent());
         }
         g.badge(Badge::Swap, {18.5, 12});
     }},
    {"SpeedButton65", Family::Lines,  // Delete/Retain Line Data: cut before or after a text
     [](const Pen& g) {
         eachRow({22, 19, 21, 17, 20}, [&](double y, double end) {
             g.bar(2, 7, y, kFaint);
             g.highlight(9, 12, y);
             g.bar(14, end, y);
         });
     }},
    {"SpeedButton108", Family::Lines,  // Delete/Strip Out Data: from a start text to an end text
     [](const Pen& g) {
         QPainterPath stretch = polyline({{9.5, 5.5}, {22.5, 5.5}, {22.5, 13.5}, {12.5, 13.5}, {12.5, 17.5},
                                          {1.5, 17.5}, {1.5, 9.5}, {9.5, 9.5}});
         stretch.closeSubpath();
         g.path(stretch, g.accent(), 1, g.tint(50));
         g.bar(2, 8, 7);
         g.bar(11, 22, 7, kFaint);
         g.bar(2, 22, 11, kFaint);
         g.bar(2, 11, 15, kFaint);
         g.bar(14, 21, 15);
         g.lines(2, {20}, 3);
         g.lines(2, {17}, 19);
     }},
    {"SpeedButton57", Family::Lines,  // Append Data: text added at the end of each line
     [](const Pen& g) {
         eachRow({10, 14, 7, 12, 9}, [&](double y, double end) {
             g.bar(2, end, y);
             g.bar(end + 1, end + 6, y, g.accent());
         });
     }},
    {"SpeedButton28", Family::Lines,  // Sort Ascending/Descending
     [](const Pen& g) {
         g.arrow(QPointF(5, 12), QPointF(5, 1.5), g.accent(), 2, 3);
         g.arrow(QPointF(5, 12), QPointF(5, 22.5), g.accent(), 2, 3);
         g.lines(11, {14, 16, 18, 20, 22});
     }},
    {"SpeedButton100", Family::Lines,  // Shuffle Data: crossing arrows
     [](const Pen& g) {
         g.arrow(curve({2, 17}, {12, 17}, {10, 6}, {21.5, 6}), kInk, 2, 3);
         g.arrow(curve({2, 6}, {12, 6}, {10, 17}, {21.5, 17}), g.accent(), 2, 3);
     }},
    {"SpeedButton107", Family::Lines,  // Replicate Data: the whole text appended again
     [](const Pen& g) {
         eachRow({14, 11, 13}, [&](double y, double end) {
             g.bar(2, end, y);
             g.bar(2, end, y + 12, g.accent());
         }, 2);
         g.arrow(curve({16, 5}, {23, 5}, {23, 17}, {17, 17}), g.accent(), 1.5, 2.5);
     }},
    {"SpeedButton103", Family::Lines,  // Mark Duplicate Lines: equal lines get a marker in front
     [](const Pen& g) {
         for (int i = 0; i < 5; ++i) {
             const double y = 3 + 4 * i;
             if (i % 2 == 0) {
                 g.fill(QRectF(2, y - 0.5, 3, 3), g.accent());
                 g.bar(7, 12, y);
                 g.bar(13, 18, y);
             } else {
                 g.bar(7, i == 1 ? 21 : 15, y);
             }
         }
     }},
    {"SpeedButton34", Family::Lines,  // Remove Blank Lines: an empty line closed up
     [](const Pen& g) {
         g.lines(2, {14, 11, 0, 13, 10});
         g.gone(2, 14, 11);
         g.arrow(QPointF(19, 2), QPointF(19, 10.5), g.accent(), 2, 2.5);
         g.arrow(QPointF(19, 22), QPointF(19, 13.5), g.accent(), 2, 2.5);
     }},
    {"SpeedButton43", Family::Lines,  // Insert CR: text re-flowed at a fixed width
     [](const Pen& g) {
         g.lines(2, {12, 12, 12, 12, 8});
         g.arrow(polyline({{20, 3}, {20, 12}, {14.5, 12}}), g.accent(), 2, 3);
     }},
    {"SpeedButton83", Family::Lines,  // Replace Data with Data List: found data replaced from a list
     [](const Pen& g) {
         g.box(QRectF(1.5, 1.5, 8, 21), kPaper, kInk, 1);
         for (int i = 0; i < 4; ++i) g.bar(3.5, 7.5, 4 + 5 * i, g.accent());
         const double at[] = {13, 16, 12, 15};
         for (int i = 0; i < 4; ++i) {
             const double y = 4 + 5 * i;
             g.bar(11, at[i] - 1, y);
             g.bar(at[i], at[i] + 4, y, g.accent());
             if (at[i] + 5 < 22)
                 g.bar(at[i] + 5, 22, y);
         }
     }},

    // Text transforms.
    {"SpeedButton1", Family::Text,  // Html Realign: tags and realigned lines
     [](const Pen& g) {
         g.path(polyline({{7, 2}, {2.5, 6.5}, {7, 11}}), g.accent(), 2);
         g.path(polyline({{17, 2}, {21.5, 6.5}, {17, 11}}), g.accent(), 2);
         g.line(QPointF(13.5, 1.5), QPointF(10.5, 11.5), g.accent(), 2);
         g.lines(2, {22, 17}, 15, 4);
     }},
    {"SpeedButton17", Family::Text,  // Delete Leading/Trailing Blanks: blanks trimmed at both ends
     [](const Pen& g) {
         // Blanks shown as dots, the way editors show white space.
         eachRow({17, 15, 16, 14, 17}, [&](double y, double end) {
             g.bar(8, end, y);
             for (double x : {2.0, 4.5, end + 2, end + 4.5})
                 if (x < 22.5)
                     g.fill(QRectF(x, y + 0.5, 1.5, 1.5), g.accent());
         });
     }},
    {"SpeedButton23", Family::Text,  // Special Routines: one-click text transforms
     [](const Pen& g) {
         g.text(QStringLiteral("Aa"), QRectF(1, 9, 15, 13), kInk);
         QPainterPath star;
         auto sparkle = [&star](QPointF c, double r) {
             star.moveTo(c + QPointF(0, -r));
             star.quadTo(c, c + QPointF(r, 0));
             star.quadTo(c, c + QPointF(0, r));
             star.quadTo(c, c + QPointF(-r, 0));
             star.quadTo(c, c + QPointF(0, -r));
         };
         sparkle({18, 6}, 5);
         sparkle({10.5, 3.5}, 2.5);
         g.shape(star, g.accent());
     }},
    {"SpeedButton56", Family::Text,  // Read Me: an open book
     [](const Pen& g) {
         QPainterPath book;
         book.moveTo(12, 6);
         book.cubicTo(9, 4, 5, 4, 1.5, 5);
         book.lineTo(1.5, 20);
         book.cubicTo(5, 19, 9, 19, 12, 21);
         book.cubicTo(15, 19, 19, 19, 22.5, 20);
         book.lineTo(22.5, 5);
         book.cubicTo(19, 4, 15, 4, 12, 6);
         book.closeSubpath();
         g.path(book, kInk, 1.2, kPaper);
         g.line(QPointF(12, 6), QPointF(12, 20.5), kInk, 1.2);
         for (double y : {9.5, 12.5, 15.5}) {
             g.line(QPointF(4, y), QPointF(9, y), g.accent(), 1);
             g.line(QPointF(15, y), QPointF(20, y), g.accent(), 1);
         }
     }},
    {"SpeedButton30", Family::Text,  // Find/Replace: a magnifier over text
     [](const Pen& g) {
         g.path(polyline({{14.5, 14.5}, {21, 21}}), kInk, 3.5);
         QPainterPath lens;
         lens.addEllipse(QPointF(10, 10), 7, 7);
         g.path(lens, kInk, 2, g.tint(45));
         g.bar(6, 14, 7, g.accent());
         g.bar(6, 12, 11, g.accent());
     }},
    {"SpeedButton80", Family::Text,  // Replace with Special Character: text turned into a control character
     [](const Pen& g) {
         g.text(QStringLiteral("a"), QRectF(1, 8, 6, 8), kInk);
         g.arrow(QPointF(7.5, 12), QPointF(12, 12), kInk, 1.5, 2.2);
         g.text(QStringLiteral("\u00b6"), QRectF(13, 2, 10, 20), g.accent());
     }},

    // File tools.
    {"SpeedButton68", Family::Files,  // Break Up File: a file cut into records
     [](const Pen& g) {
         g.page(QRectF(2.5, 1.5, 13, 21));
         g.lines(5, {12, 11, 0, 0, 12}, 6, 3);
         g.cut(QPointF(1, 14.5), QPointF(23, 14.5));
         QPainterPath blades;
         blades.moveTo(22, 10.5);
         blades.lineTo(13, 15.5);
         blades.moveTo(22, 18.5);
         blades.lineTo(13, 13.5);
         g.path(blades, kInk, 1.5);
         QPainterPath rings;
         rings.addEllipse(QPointF(20.5, 9.5), 2, 2);
         rings.addEllipse(QPointF(20.5, 19.5), 2, 2);
         g.path(rings, g.accent(), 1.5, kPaper);
     }},
    {"SpeedButton87", Family::Files,  // Replace Byte in File: a byte value swapped in a file
     [](const Pen& g) {
         g.page(QRectF(2.5, 1.5, 15, 21));
         g.text(QStringLiteral("01"), QRectF(5, 6, 9, 7), kInk);
         g.bar(5, 11, 16, g.accent());
         g.badge(Badge::Swap, {18, 18});
     }},
    {"SpeedButton26", Family::Files,  // Open File: an open folder
     [](const Pen& g) {
         g.path(polyline({{2.5, 19.5}, {2.5, 4.5}, {8.5, 4.5}, {10.5, 6.5}, {18.5, 6.5}, {18.5, 10}}),
                kInk, 1.2);
         QPainterPath flap = polyline({{2.5, 19.5}, {6.5, 10.5}, {22.5, 10.5}, {18.5, 19.5}});
         flap.closeSubpath();
         g.path(flap, kInk, 1.2, g.accent());
     }},
    {"SpeedButton25", Family::Files,  // Save File: a disk
     [](const Pen& g) {
         QPainterPath disk = polyline({{2.5, 2.5}, {18.5, 2.5}, {21.5, 5.5}, {21.5, 21.5}, {2.5, 21.5}});
         disk.closeSubpath();
         g.path(disk, kInk, 1.2, g.accent());
         g.box(QRectF(6.5, 2.5, 10, 6), kPaper, kInk);
         g.fill(QRectF(13, 3.5, 2, 4), kInk);
         g.box(QRectF(5.5, 12.5, 13, 9), kPaper, kInk);
         g.lines(7.5, {16.5, 14.5}, 15, 3);
     }},

    // Commands.
    {"SpeedButton4", Family::Commands,  // Undo
     [](const Pen& g) {
         g.arrow(curve({19.5, 20}, {23, 12}, {17, 7}, {4, 8}), g.accent(), 2.5, 4);
     }},
    {"SaveRecipeButton", Family::Files,  // Save Steps as Recipe: a list of steps going into a file
     [](const Pen& g) {
         g.box(QRectF(2.5, 2.5, 13, 18));
         g.lines(5, {13, 11, 13}, 6, 4, g.accent());
         g.arrow(QPointF(19.5, 8), QPointF(19.5, 21), g.accent(), 2, 3.5);
     }},
    {"RunRecipeButton", Family::Files,  // Run Recipe: a list of steps and a play triangle
     [](const Pen& g) {
         g.box(QRectF(2.5, 2.5, 13, 18));
         g.lines(5, {13, 11, 13}, 6, 4, g.accent());
         QPainterPath play;
         play.moveTo(15, 12);
         play.lineTo(22, 16.5);
         play.lineTo(15, 21);
         play.closeSubpath();
         g.path(play, g.accent(), 1.5, g.accent());
     }},
    {"RedoButton", Family::Commands,  // Redo: Undo's arrow turned the other way
     [](const Pen& g) {
         g.arrow(curve({4.5, 20}, {1, 12}, {7, 7}, {20, 8}), g.accent(), 2.5, 4);
     }},
    {"SpeedButton77", Family::Stop,  // Stop Processing: a stop sign
     [](const Pen& g) {
         QPainterPath octagon;
         for (int i = 0; i < 8; ++i) {
             const double angle = qDegreesToRadians(22.5 + 45.0 * i);
             const QPointF pt(12 + 10.5 * qCos(angle), 12 + 10.5 * qSin(angle));
             if (i == 0)
                 octagon.moveTo(pt);
             else
                 octagon.lineTo(pt);
         }
         octagon.closeSubpath();
         g.path(octagon, kInk, 1, g.accent());
         g.fill(QRectF(6, 10.5, 12, 3), kPaper);
     }},
    {"BlockSelectionButton", Family::Commands,  // Block Selection: a rectangle over lines of text
     [](const Pen& g) {
         eachRow({22, 19, 21, 17, 20}, [&](double y, double end) { g.bar(2, end, y); });
         g.fill(QRectF(7.5, 5.5, 9, 13), g.tint(90));
         QPainterPath frame;
         frame.addRect(QRectF(7.5, 5.5, 9, 13));
         g.path(frame, g.accent(), 1.5);
     }},
    {"SpeedButton81", Family::Commands, [](const Pen& g) { toEdge(g, true); }},    // To Top
    {"SpeedButton104", Family::Commands, [](const Pen& g) { toEdge(g, true); }},   // To Top (small)
    {"SpeedButton58", Family::Commands, [](const Pen& g) { toEdge(g, false); }},  // To Bottom
    {"SpeedButton59", Family::Commands,  // Clear: an eraser
     [](const Pen& g) {
         QPainterPath body = polyline({{13, 3}, {22, 12}, {13, 21}, {8, 21}, {3, 16}});
         body.closeSubpath();
         g.path(body, kInk, 1.2, kPaper);
         QPainterPath tip = polyline({{8, 21}, {3, 16}, {8.5, 10.5}, {16.5, 18.5}, {13, 21}});
         tip.closeSubpath();
         g.path(tip, kInk, 1.2, g.accent());
         g.line(QPointF(14, 21.5), QPointF(22, 21.5), kInk, 1);
     }},
    {"SpeedButton7", Family::Commands,  // Preferences: a gear
     [](const Pen& g) {
         QPainterPath gear;
         for (int i = 0; i < 8; ++i) {
             QTransform t;
             t.translate(12, 12);
             t.rotate(45.0 * i);
             QPainterPath tooth;
             tooth.addRect(QRectF(-2, -10.5, 4, 5));
             gear = gear.united(t.map(tooth));
         }
         QPainterPath rim;
         rim.addEllipse(QPointF(12, 12), 7.5, 7.5);
         gear = gear.united(rim);
         QPainterPath hole;
         hole.addEllipse(QPointF(12, 12), 3, 3);
         g.path(gear.subtracted(hole), kInk, 1, g.accent());
     }},
    {"SpeedButton5", Family::Commands,  // Print: a printer
     [](const Pen& g) {
         g.box(QRectF(6.5, 1.5, 11, 8));
         g.box(QRectF(2.5, 8.5, 19, 9), QColor(0xe2, 0xe8, 0xf0), kInk, 1.5);
         g.fill(QRectF(17, 10.5, 2, 2), g.accent());
         g.box(QRectF(6.5, 13.5, 11, 9));
         g.lines(8.5, {15.5, 13.5}, 16, 3);
     }},
    {"SpeedButton6", Family::Commands,  // Help
     [](const Pen& g) {
         QPainterPath disc;
         disc.addEllipse(QPointF(12, 12), 10, 10);
         g.path(disc, kInk, 1, g.accent());
         g.text(QStringLiteral("?"), QRectF(7, 5, 10, 14), kPaper);
     }},
    {"SpeedButton35", Family::Commands,  // Scratch Pad: a notepad and a pencil
     [](const Pen& g) {
         notepad(g);
         QPainterPath pencil = polyline({{21.5, 10}, {23, 11.5}, {15.5, 19}, {13, 20}, {14, 17.5}});
         pencil.closeSubpath();
         g.path(pencil, kInk, 1, g.accent());
     }},
    {"SpeedButton48", Family::Commands,  // Append To Scratch Pad
     [](const Pen& g) {
         notepad(g);
         g.badge(Badge::Plus, {18, 18});
     }},
    {"SpeedButton29", Family::Commands,  // Copy To Clipboard: two sheets
     [](const Pen& g) {
         g.box(QRectF(2.5, 2.5, 12, 15));
         g.box(QRectF(9.5, 6.5, 12, 15));
         g.lines(12, {19, 17, 19}, 10, 4, g.accent());
     }},
    {"CopyCommandButton", Family::Commands,  // Copy as Command Line: a sheet with a prompt
     [](const Pen& g) {
         g.box(QRectF(2.5, 3.5, 19, 17));
         g.path(polyline({{6, 8}, {10, 12}, {6, 16}}), g.accent(), 2);
         g.bar(12, 18, 15, g.accent());
     }},
    {"SpeedButton22", Family::Commands,  // Paste From Clipboard: a clipboard with a sheet
     [](const Pen& g) {
         clipboard(g);
         g.box(QRectF(9.5, 8.5, 12, 14));
         g.lines(12, {19, 17, 19}, 12, 3, g.accent());
     }},
    {"SpeedButton21", Family::Commands,  // Convert to Courier Font: a slab serif letter
     [](const Pen& g) {
         QPainterPath t;
         t.addRect(QRectF(3, 3, 18, 3));
         t.addRect(QRectF(3, 3, 3, 6));
         t.addRect(QRectF(18, 3, 3, 6));
         t.addRect(QRectF(10.5, 3, 3, 16));
         t.addRect(QRectF(7, 18, 10, 3));
         g.shape(t.simplified(), kInk);
         g.fill(QRectF(2, 22, 20, 1.5), g.accent());
     }},
    {"SpeedButton91", Family::Commands,  // Background color: a paint bucket
     [](const Pen& g) {
         QTransform tilt;
         tilt.translate(10, 12);
         tilt.rotate(-35);
         QPainterPath bucket;
         bucket.addRoundedRect(QRectF(-6, -6, 12, 13), 1.5, 1.5);
         g.path(tilt.map(bucket), kInk, 1.2, kPaper);
         QPainterPath paint;
         paint.addRect(QRectF(-6, -6, 12, 4));
         g.path(tilt.map(paint), kInk, 1.2, g.accent());
         QPainterPath drop(QPointF(19.5, 11));
         drop.cubicTo(21, 14, 22.5, 16, 22.5, 17.5);
         drop.cubicTo(22.5, 20.5, 16.5, 20.5, 16.5, 17.5);
         drop.cubicTo(16.5, 16, 18, 14, 19.5, 11);
         g.shape(drop, g.accent());
     }},
    {"SpeedButton92", Family::Commands,  // Quit: out through a door
     [](const Pen& g) {
         g.box(QRectF(2.5, 2.5, 11, 19), QColor(0xe2, 0xe8, 0xf0));
         g.fill(QRectF(9.5, 11, 2, 2), kInk);
         g.arrow(QPointF(11, 12), QPointF(22.5, 12), g.accent(), 2.5, 4);
     }},
    {"SpeedButton90", Family::Commands,  // reset Row/To: a circular arrow
     [](const Pen& g) {
         QPainterPath ring;
         ring.arcMoveTo(QRectF(4, 4, 16, 16), 60);
         ring.arcTo(QRectF(4, 4, 16, 16), 60, 285);
         g.arrow(ring, g.accent(), 2.5, 3.5);
     }},
};

QPixmap render(const Entry& entry, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double scale = size / kGrid;
    painter.scale(scale, scale);
    entry.draw(Pen(painter, accentOf(entry.family), scale));
    return pixmap;
}

}  // namespace

QIcon glyph(const QString& buttonObjectName)
{
    static QHash<QString, QIcon> cache;
    if (auto it = cache.constFind(buttonObjectName); it != cache.constEnd())
        return *it;
    for (const Entry& entry : kGlyphs) {
        if (buttonObjectName != QLatin1String(entry.name))
            continue;
        QIcon icon;
        for (int size : kSizes)
            icon.addPixmap(render(entry, size));
        cache.insert(buttonObjectName, icon);
        return icon;
    }
    return {};
}

}  // namespace tabulex::ui
