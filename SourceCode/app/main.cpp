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
    tuneMemoryAllocator();
    // High-DPI scaling is honoured only when set before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // The program's widgets (splash, dialogs, the report's progress) are plain raster windows: on
    // X11 a widget window that could hold OpenGL children loads the OpenGL driver, tens of
    // megabytes with a CPU rasteriser, even when the scene graph draws in software.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    setApplicationIdentity();
    setupLogging();
    chooseSceneGraphBackendEarly(argc, argv);

    QApplication app(argc, argv);
    // The program's threads. Every computation runs on Qt's global pool, the one pool, of Qt's
    // default size (one thread per core): reads, calculations, statistics, distributions,
    // previews and exports are tasks that compute a value and never wait for one another; the
    // GUI thread takes the value over in one queued step, which is dropped when a newer request
    // or a newer read has replaced it, and the GUI thread never waits for a task. Work split
    // into parts is shared out by Functions::runJobs (or blockingMap): the caller takes part and
    // can do every part itself, and it never waits for a helper still queued, so a full pool
    // never holds a task waiting for a part queued behind others. One exception, for blocking
    // file-system IO: the runs list reads its folder on threads of its own (RunsFolderModel),
    // since a folder read may hang on a slow disk or share and must not queue behind a run's
    // calculations nor hold a pool thread meanwhile. Long background work, the spectra computed
    // after the frequency view shows, runs on the pool too but is not counted by it while it
    // runs (QThreadPool::releaseThread), and its helpers queue at a lower priority and leave the
    // pool a thread (Functions::runBackgroundJobs): a selection's figures never wait for it. The
    // report is rendered on a thread of its own, and its script engine keeps a watchdog thread
    // that ends scripts running too long.
    chooseSceneGraphBackend();
    // Questions and messages of the whole program go through these dialogs; tests install their own.
    static DialogPrompts dialogPrompts;
    UserPrompts::install(&dialogPrompts);
    // Before anything reads or writes the settings file.
    const Settings::StoreCheck settingsCheck = Settings::checkStoreAtStart();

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
    tellSettingsProblems(settingsCheck);
    tellRunsFolderProblem();
    return app.exec();
}
