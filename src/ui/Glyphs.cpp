#include "ui/Glyphs.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace tabulex::ui {

namespace {

const QColor kSlate(0x33, 0x41, 0x55);

QPixmap draw(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    p.setPen(QPen(kSlate, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.75, 2.75, 14.5, 18.5));
    return pm;
}

}  // namespace

QIcon glyph(const QString& buttonObjectName)
{
    static QHash<QString, QIcon> cache;
    if (!buttonObjectName.startsWith(QLatin1String("SpeedButton")))
        return {};
    auto it = cache.find(buttonObjectName);
    if (it != cache.end())
        return *it;
    QIcon icon;
    for (int size : {16, 24, 32, 48})
        icon.addPixmap(draw(size));
    return *cache.insert(buttonObjectName, icon);
}

}  // namespace tabulex::ui
