#include "app/dialogprompts.h"
#include "app/jol.h"
#include "app/jolsplashscreen.h"
#include "app/qmlregistration.h"
#include "core/settings.h"
#include "app/startup.h"

#include <QApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QPixmap>
#include <QQmlApplicationEngine>
#include <QScreen>
#include <QUrl>

#include <cstdio>

int main(int argc, char *argv[])
{
    // High-DPI scaling is honoured only when set before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    setApplicationIdentity();
    setupLogging();

    QApplication app(argc, argv);
    // The program's thread pools. Reading and calculation run on Qt's global pool as tasks
    // that compute a value; the GUI thread takes the value over in one queued step, which is
    // dropped when a newer read has replaced the run the task belonged to, and the GUI thread
    // never waits for a task. A task that splits its work takes part in it itself
    // (Functions::runJobs, blockingMap), so parts queued behind a full pool never stall it.
    // Two pools of their own, each for one reason: the histogram counts' parts, which their
    // callers on the global pool wait for, and the runs list's folder reads, which must not
    // queue behind a run's calculations. The report is rendered on a thread of its own.
    chooseSceneGraphBackend();
    // Questions and messages of the whole program go through these dialogs; tests install their own.
    static DialogPrompts dialogPrompts;
    UserPrompts::install(&dialogPrompts);
    const QString unreadableSettings = Settings::setAsideUnreadableStore();

    QPixmap splashImage(QStringLiteral(":/Resources/Images/splash-screen.png"));
    const QList<QScreen *> screens = QGuiApplication::screens();
    const int availableHeight = screens.isEmpty() ? 720 : screens.first()->availableSize().height();
    splashImage = splashImage.scaledToHeight(SplashGeometry::scaledHeight(availableHeight),
                                             Qt::SmoothTransformation);
    JolSplashScreen splash(splashImage);
    splash.show();

    qInfo().noquote() << "Launching JOL-Telemetry v" + QCoreApplication::applicationVersion();

    App::qmlEngine = QSharedPointer<QQmlApplicationEngine>(new QQmlApplicationEngine(&app));
    loadApplicationFonts();
    registerQmlTypes();
    // Plain messages are shown by the main window's message box.
    QObject::connect(&dialogPrompts, &DialogPrompts::mainWindowMessage, Jol::instance(), &Jol::showMessageDialog,
                     Qt::DirectConnection);
    installQuitHandlers(&app);

    App::qmlEngine->load(QUrl(QStringLiteral("qrc:/SourceCode/QML/JOL_Telemetry.qml")));
    // A window-less process would linger unseen: end it with a reason instead.
    if (App::qmlEngine->rootObjects().isEmpty()) {
        // Logging is silenced by default; this reason must reach the user anyway.
        std::fputs("JOL-Telemetry: the main window could not be loaded.\n", stderr);
        return 1;
    }

    splash.finish(nullptr);
    App::qmlEngine->retranslate();
    if (!unreadableSettings.isEmpty()) {
        UserPrompts::current().tell(
            {QObject::tr("The settings file could not be read. It was kept as %1 and the default settings are used.")
                 .arg(unreadableSettings),
             UserPrompts::Icon::Warning});
    }
    return app.exec();
}
