#include "windowgrab.h"

#include <QElapsedTimer>
#include <QEventLoop>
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
    return result->image();
}

} // namespace JolShots
