/*
 * Prepares logging and fonts, releases the shared QML engine, and derives splash sizes from screen
 * height and DPI.
 */
#include "core/startup.h"

#include <QDebug>
#include <QFontDatabase>
#include <QQmlApplicationEngine>
#include <QString>
#include <QtGlobal>

QSharedPointer<QQmlApplicationEngine> App::qmlEngine;

void setupLogging()
{
    qSetMessagePattern(QString());
}

void loadApplicationFonts()
{
    // A failure here still lets the next font load.
    if (QFontDatabase::addApplicationFont(QStringLiteral(":/Resources/Fonts/Jost-Medium.ttf")) == -1)
        qWarning() << "Failed to load Jost-Medium.ttf";
    if (QFontDatabase::addApplicationFont(QStringLiteral(":/Resources/Fonts/Futura/Futura Book font.ttf")) == -1)
        qWarning() << "Failed to load Futura Book font.ttf";
}

void releaseQmlEngine()
{
    // Deletes the engine only if no other QSharedPointer copy holds it; a repeated call does
    // nothing.
    App::qmlEngine.reset();
}

namespace SplashGeometry {
int scaledHeight(int availableHeight)
{
    // A height of 768 gives 307.2, cut to 307.
    return static_cast<int>(0.4 * availableHeight);
}

bool isSmallScreen(double logicalDpi)
{
    // Strict comparison: exactly 100 still gets the larger text and margin.
    return logicalDpi > 100.0;
}

int versionPointSize(double logicalDpi)
{
    return isSmallScreen(logicalDpi) ? 10 : 15;
}

int versionMargin(double logicalDpi)
{
    return isSmallScreen(logicalDpi) ? 8 : 15;
}
} // namespace SplashGeometry
