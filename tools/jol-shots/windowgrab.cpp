#include "windowgrab.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QTimer>

namespace JolShots {

QImage grabWindow(QQuickWindow *window, int timeoutMs)
{
    if (!window || !window->contentItem())
        return QImage();
    // The window's root item holds the content and the overlay of pop-ups.
    QQuickItem *root = window->contentItem();
    const QSharedPointer<QQuickItemGrabResult> result = root->grabToImage(window->size());
    if (!result)
        return QImage();
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(result.data(), &QQuickItemGrabResult::ready, &loop, &QEventLoop::quit);
    timeout.start(timeoutMs);
    window->update();
    if (result->image().isNull())
        loop.exec();
    const QImage content = result->image();
    if (content.isNull())
        return content;
    // The item grab leaves out the window's own colour, which shows wherever no item paints.
    QImage picture(content.size(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(content.devicePixelRatio());
    picture.fill(window->color());
    QPainter painter(&picture);
    painter.drawImage(0, 0, content);
    painter.end();
    return picture;
}

} // namespace JolShots
