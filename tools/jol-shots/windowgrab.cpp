/*
 * Loads the QML main window, keeps events flowing while a caller waits, and turns the window into
 * PNG files. loadMainWindow comes first, since it creates the engine that owns the window. settle
 * and waitFor then give animations and background work time to proceed before savePicture takes
 * its image from grabWindow.
 */
#include "windowgrab.h"

#include "app/qmlregistration.h"
#include "app/startup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cstdio>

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
    // The grab completes during a later render, so a local loop waits for it. The timer quits the
    // same loop, and after a time-out the image is still null, which callers take as failure.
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
    // Both images need the same ratio for drawImage to map pixel onto pixel: content of ratio 2 on
    // a canvas of ratio 1 would cover only a quarter of it.
    picture.setDevicePixelRatio(content.devicePixelRatio());
    picture.fill(window->color());
    QPainter painter(&picture);
    painter.drawImage(0, 0, content);
    painter.end();
    return picture;
}

bool savePicture(QQuickWindow *window, const QString &path)
{
    const QImage image = grabWindow(window);
    if (image.isNull() || !image.save(path)) {
        std::fprintf(stderr, "jol-shots: could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

QQuickWindow *loadMainWindow(int width, int height)
{
    App::qmlEngine = QSharedPointer<QQmlApplicationEngine>(new QQmlApplicationEngine);
    loadApplicationFonts();
    // Types must be registered before load, which resolves the QML imports.
    registerQmlTypes();
    App::qmlEngine->load(QUrl(QStringLiteral("qrc:/SourceCode/QML/JOL_Telemetry.qml")));
    if (App::qmlEngine->rootObjects().isEmpty()) {
        std::fputs("jol-shots: the main window could not be loaded\n", stderr);
        return nullptr;
    }
    auto *window = qobject_cast<QQuickWindow *>(App::qmlEngine->rootObjects().first());
    window->setVisibility(QWindow::Windowed);
    window->resize(width, height);
    return window;
}

QVariant evaluate(QObject *scope, const QString &expression)
{
    QQmlContext *context = scope ? qmlContext(scope) : nullptr;
    if (!context)
        return QVariant();
    QQmlExpression e(context, scope, expression);
    const QVariant value = e.evaluate();
    // An expression that yields undefined also gives an invalid value, so callers cannot tell it
    // from an error.
    return e.hasError() ? QVariant() : value;
}

void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents returns at once when nothing is pending; the sleep keeps the loop from
        // occupying a core.
        QThread::msleep(5);
    }
}

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // time-out of 0.
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

} // namespace JolShots
