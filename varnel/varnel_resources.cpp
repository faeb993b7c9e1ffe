// The program's resources: template 102, icon 128 (drawn here: a reader with
// a code window and radio waves) and the string table.
#include "varnel/resource.h"
#include "varnel/varnel_template.h"

#include "varnel/platform/resources.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace
{

QPixmap drawIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    // Reader body.
    p.setPen(QPen(QColor(0x1f, 0x3a, 0x5f), 1.5));
    p.setBrush(QColor(0x2f, 0x6f, 0xb3));
    p.drawRoundedRect(QRectF(5, 3, 16, 26), 3, 3);
    // Scan window with a small code pattern.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 7, 10, 10));
    p.setBrush(QColor(0x1f, 0x3a, 0x5f));
    p.drawRect(QRectF(9, 8, 3, 3));
    p.drawRect(QRectF(14, 8, 3, 3));
    p.drawRect(QRectF(9, 13, 3, 3));
    p.drawRect(QRectF(14, 13, 2, 2));
    // Status light.
    p.setBrush(QColor(0x3c, 0xc8, 0x50));
    p.drawEllipse(QPointF(13, 23), 2, 2);
    // Waves.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xf0, 0x8c, 0x1e), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(17, 9, 8, 14), -60 * 16, 120 * 16);
    p.drawArc(QRectF(17, 5, 14, 22), -55 * 16, 110 * 16);
    return pixmap;
}

QIcon varnelIcon()
{
    QIcon icon;
    icon.addPixmap(drawIcon(16));
    icon.addPixmap(drawIcon(32));
    icon.addPixmap(drawIcon(48));
    return icon;
}

} // namespace

void RegisterVarnelResources()
{
    AfxRegisterDialogTemplate(&g_varnelDialogTemplate);
    AfxRegisterIcon(IDR_MAINFRAME, &varnelIcon);
    AfxRegisterString(IDS_SOCKETS_INIT_FAILED, "Windows");
}
