#pragma once

#include <QSharedPointer>
#include <QSize>

class QQmlApplicationEngine;

namespace App {
// The process-wide QML engine; its only owner, reset when the application is about to quit.
// Namespaced because Qt declares a global function of the same name.
extern QSharedPointer<QQmlApplicationEngine> qmlEngine;
} // namespace App

// Empty log message pattern: nothing is printed unless the environment supplies a pattern.
void setupLogging();
// Adds the interface fonts of the resources; a refused font only costs a warning.
void loadApplicationFonts();
// About-to-quit handler: destroys the engine and with it every QML object.
void releaseQmlEngine();

namespace SplashGeometry {
// Height of the splash image: 40 % of the available screen height, truncated.
int scaledHeight(int availableHeight);
// Screens above 100 logical DPI get the smaller version text and margin.
bool isSmallScreen(double logicalDpi);
int versionPointSize(double logicalDpi);
int versionMargin(double logicalDpi);
} // namespace SplashGeometry
