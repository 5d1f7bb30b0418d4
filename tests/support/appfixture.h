#pragma once

#include "app/qmlregistration.h"
#include "app/startup.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QStandardPaths>

// Brings a test process to the state the program's entry reaches before loading the main
// document: identity, QML engine and registered types. Call releaseApp() in cleanupTestCase
// so the engine dies before the application object, as at a normal quit.
namespace TestApp {
inline void initApp()
{
    QStandardPaths::setTestModeEnabled(true);
    // A test run by hand, outside CTest's environment, must not ask the real update feed at the
    // program's start: an empty address turns that check off (tests of the check set their own).
    if (!qEnvironmentVariableIsSet("JOL_UPDATE_FEED_URL"))
        qputenv("JOL_UPDATE_FEED_URL", QByteArray());
    QCoreApplication::setOrganizationName(QStringLiteral("JOL-Tech"));
    QCoreApplication::setApplicationName(QStringLiteral("JOL-Telemetry"));
    QCoreApplication::setApplicationVersion(QStringLiteral(JOL_VERSION));
    if (!App::qmlEngine) {
        App::qmlEngine = QSharedPointer<QQmlApplicationEngine>(new QQmlApplicationEngine);
        registerQmlTypes();
    }
}

inline void releaseApp()
{
    releaseQmlEngine();
}
} // namespace TestApp
