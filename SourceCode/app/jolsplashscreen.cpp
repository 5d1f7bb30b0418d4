/*
 * Paints the application version over the splash image, with font size and margin taken from the
 * first screen's logical DPI.
 */
#include "app/jolsplashscreen.h"

#include "app/startup.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QRectF>
#include <QScreen>

void JolSplashScreen::drawContents(QPainter *painter)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    const double dpi = screens.isEmpty() ? 96.0 : screens.first()->logicalDotsPerInch();

    QFont font(QStringLiteral("verdana"), SplashGeometry::versionPointSize(dpi));
    // The raw number on the toolkit's 0-99 scale, beyond its heaviest named weight.
    font.setWeight(200);
    font.setItalic(true);
    painter->setFont(font);
    painter->setPen(QColor(0, 0, 0, 255));

    const double margin = SplashGeometry::versionMargin(dpi);
    const double w = width();
    // The text's right edge stays 1.5 margins inside the splash: at 96 DPI the margin is 15, so a
    // 600-wide splash gives x 420, width 157.5 and a right edge at 577.5.
    const QRectF box(0.7 * w, margin, 0.3 * w - 1.5 * margin, 50.0);
    painter->drawText(box, Qt::AlignRight | Qt::AlignTop,
                      QStringLiteral("v%1").arg(QCoreApplication::applicationVersion()));
}
