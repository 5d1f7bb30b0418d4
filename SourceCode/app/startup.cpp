#include "app/startup.h"

#include "charts/colorpalette.h"
#include "core/seriesallocator.h"
#include "core/settings.h"
#include "core/userprompts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPalette>
#include <QDebug>
#include <QFontDatabase>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QString>
#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <QGuiApplication>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#define JOL_PROBE_IN_CHILD 1
#endif

QSharedPointer<QQmlApplicationEngine> App::qmlEngine;

namespace {
QtMessageHandler s_nextHandler = nullptr;

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The empty pattern makes the default handler print nothing; a failure that ends or cripples
    // the program is written anyway. For a fatal message the toolkit aborts once this returns.
    if ((type == QtCriticalMsg || type == QtFatalMsg) && qFormatLogMessage(type, context, message).isEmpty()) {
        const QByteArray line = message.toLocal8Bit() + '\n';
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
        std::fflush(stderr);
        return;
    }
    if (s_nextHandler)
        s_nextHandler(type, context, message);
}

// The GL_RENDERER string of a context made on the display; empty when none can be made.
QString openGlRenderer()
{
    QOpenGLContext context;
    if (!context.create())
        return QString();
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return QString();
    const auto *name = reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
    // A context that names no renderer is taken for a graphics processor, as any working one was.
    const QString renderer = name && *name ? QString::fromLatin1(name) : QStringLiteral("unnamed");
    context.doneCurrent();
    return renderer;
}

// A decision taken before the application object existed, applied by chooseSceneGraphBackend.
enum class EarlyChoice { None, Software, Kept };
EarlyChoice s_earlyChoice = EarlyChoice::None;

QString requestedBackend()
{
    QString requested = qEnvironmentVariable("QT_QUICK_BACKEND");
    if (requested.isEmpty())
        requested = qEnvironmentVariable("QMLSCENE_DEVICE");
    return requested;
}

void useSoftwareRenderer(const QString &renderer)
{
    if (renderer.isEmpty())
        qInfo() << "No OpenGL context could be made: using the software renderer";
    else
        qInfo().noquote() << "OpenGL is drawn by the CPU (" + renderer + "): using the software renderer";
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
}

#ifdef JOL_PROBE_IN_CHILD
// Whether the application object will open an X11 display (the toolkit's default platform here).
bool startsOnX11(int argc, char **argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return std::strncmp(argv[i + 1], "xcb", 3) == 0;
    }
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return (platform.isEmpty() || platform.startsWith("xcb")) && !qEnvironmentVariableIsEmpty("DISPLAY");
}

// Whether the machine shows a graphics processor's device (a DRM node, NVIDIA's own). Without
// one, OpenGL here can only be drawn by the CPU.
bool hasGraphicsDevice()
{
    const QDir dri(QStringLiteral("/dev/dri"));
    return !dri.entryList({QStringLiteral("card*"), QStringLiteral("renderD*")}, QDir::System).isEmpty()
           || QFile::exists(QStringLiteral("/dev/nvidia0"));
}

// The renderer as a child process with an application object of its own sees it; false when
// the child gave no answer (it failed, or took over 20 s).
bool rendererOfChild(int argc, char **argv, QString *renderer)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        int childArgc = argc;
        QGuiApplication probe(childArgc, argv);
        const QByteArray answer = "renderer:" + openGlRenderer().toUtf8() + '\n';
        const ssize_t written = write(pipeEnds[1], answer.constData(), size_t(answer.size()));
        // Nothing of the program's is torn down in the child.
        _exit(written == answer.size() ? 0 : 1);
    }
    close(pipeEnds[1]);
    if (child < 0) {
        close(pipeEnds[0]);
        return false;
    }
    QByteArray answer;
    pollfd readable{pipeEnds[0], POLLIN, 0};
    while (!answer.endsWith('\n') && poll(&readable, 1, 20000) > 0) {
        char buffer[512];
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        answer.append(buffer, int(got));
    }
    close(pipeEnds[0]);
    // A driver that hangs the child does not hang the start.
    if (!answer.endsWith('\n'))
        kill(child, SIGKILL);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (!answer.startsWith("renderer:") || !answer.endsWith('\n'))
        return false;
    *renderer = QString::fromUtf8(answer.mid(9, answer.size() - 10));
    return true;
}
#endif
} // namespace

void tuneMemoryAllocator()
{
#ifdef __GLIBC__
    // glibc raises its mapping threshold to the size of each mapped block freed (up to 32 MB),
    // after which the megabyte-sized scratch blocks of a run's calculations and of the charts'
    // pictures come from the arenas of the threads that made them, the pool's among them. There
    // a few small blocks that live on keep the space around them (trimming cannot return it),
    // and each open of a run left the process a few megabytes larger. A fixed threshold keeps
    // such blocks mappings of their own, returned whole when freed, at the cost of faulting
    // them in afresh; it also stops the trim threshold's matching rise.
    mallopt(M_MMAP_THRESHOLD, int(SeriesAllocator::LargeBlock));
#endif
}

void setApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("JOL-Tech"));
    QCoreApplication::setApplicationName(QStringLiteral("JOL-Telemetry"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("tech.jol"));
    QCoreApplication::setApplicationVersion(QStringLiteral(JOL_VERSION));
}

void setupLogging()
{
    qSetMessagePattern(QString());
    const QtMessageHandler previous = qInstallMessageHandler(messageHandler);
    if (previous != messageHandler)
        s_nextHandler = previous;
}

bool isSoftwareRasteriser(const QString &openGlRenderer)
{
    for (const char *name : {"llvmpipe", "softpipe", "swrast"}) {
        if (openGlRenderer.contains(QLatin1String(name), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

SceneGraphChoice sceneGraphChoice(const QString &requested, const QString &openGlRenderer)
{
    if (!requested.isEmpty())
        return SceneGraphChoice::Requested;
    if (openGlRenderer.isEmpty() || isSoftwareRasteriser(openGlRenderer))
        return SceneGraphChoice::Software;
    return SceneGraphChoice::OpenGl;
}

void chooseSceneGraphBackendEarly(int argc, char **argv)
{
#ifdef JOL_PROBE_IN_CHILD
    // With a graphics processor OpenGL is most likely kept: the program asks in the process, after
    // the application object exists, rather than start a child for it.
    if (s_earlyChoice != EarlyChoice::None || !requestedBackend().isEmpty() || !startsOnX11(argc, argv)
        || hasGraphicsDevice())
        return;
    QString renderer;
    if (!rendererOfChild(argc, argv, &renderer))
        return;
    if (sceneGraphChoice(QString(), renderer) != SceneGraphChoice::Software) {
        s_earlyChoice = EarlyChoice::Kept;
        return;
    }
    // The X11 platform would load the OpenGL driver at its start even though nothing draws with it.
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    s_earlyChoice = EarlyChoice::Software;
    useSoftwareRenderer(renderer);
#else
    Q_UNUSED(argc)
    Q_UNUSED(argv)
#endif
}

bool chooseSceneGraphBackend()
{
    if (s_earlyChoice != EarlyChoice::None)
        return s_earlyChoice == EarlyChoice::Software;
    // A renderer the user asked for is kept, and so is the toolkit's own choice on platforms
    // that cannot do OpenGL at all (they get the software renderer without asking).
    const QString requested = requestedBackend();
    // No context is made for a renderer the user chose.
    const QString renderer = requested.isEmpty() ? openGlRenderer() : QString();
    if (sceneGraphChoice(requested, renderer) != SceneGraphChoice::Software)
        return false;
    useSoftwareRenderer(renderer);
    return true;
}

void loadApplicationFonts()
{
    if (QFontDatabase::addApplicationFont(QStringLiteral(":/Resources/Fonts/Jost-Medium.ttf")) == -1)
        qWarning() << "Failed to load Jost-Medium.ttf";
    if (QFontDatabase::addApplicationFont(QStringLiteral(":/Resources/Fonts/Futura/Futura Book font.ttf")) == -1)
        qWarning() << "Failed to load Futura Book font.ttf";
}

void releaseQmlEngine()
{
    App::qmlEngine.reset();
}

void tellSettingsProblems(const Settings::StoreCheck &check)
{
    const QString file = QDir::toNativeSeparators(check.path);
    if (!check.setAside.isEmpty()) {
        UserPrompts::current().tell(
            QObject::tr("The settings file could not be read. It was kept as %1 and the default settings are used.")
                .arg(QDir::toNativeSeparators(check.setAside)),
            UserPrompts::Icon::Warning);
    }
    if (!check.leftOut.isEmpty()) {
        // What was left out, and where the file as it was is kept.
        constexpr int Listed = 5;
        QString lines = check.leftOut.mid(0, Listed).join(QStringLiteral("; "));
        if (check.leftOut.size() > Listed)
            lines += QObject::tr(" and %1 more lines").arg(check.leftOut.size() - Listed);
        QString text = QObject::tr("The settings file %1 did not read back whole: %2.").arg(file, lines);
        if (!check.damagedKept)
            text += QLatin1Char(' ') + QObject::tr("Those lines were left out and the settings that read are used.");
        if (!check.damagedCopy.isEmpty())
            text += QLatin1Char(' ')
                    + QObject::tr("The file as it was is kept as %1.").arg(QDir::toNativeSeparators(check.damagedCopy));
        UserPrompts::current().tell(text, UserPrompts::Icon::Warning);
    }
    // Told once here: every later save would fail without a word.
    if (!check.writeProblem.isEmpty()) {
        UserPrompts::current().tell(
            QObject::tr("The settings cannot be saved to %1: %2. Changes to the settings will be lost when the "
                        "program ends.")
                .arg(file, check.writeProblem),
            UserPrompts::Icon::Warning);
    }
}

QString runsFolderProblem(const QString &path)
{
    const QFileInfo folder(path);
    if (path.isEmpty() || !folder.exists())
        return QObject::tr("it does not exist");
    if (!folder.isDir())
        return QObject::tr("it is a file, not a folder");
    if (!folder.isReadable() || !folder.isExecutable())
        return QObject::tr("it cannot be read");
    return QString();
}

void tellRunsFolderProblem()
{
    const QString path = Settings::instance()->defaultRunsRootPath();
    const QString problem = runsFolderProblem(path);
    if (problem.isEmpty())
        return;
    UserPrompts::current().tell(QObject::tr("The runs folder %1 cannot be shown: %2. Choose a runs folder on the "
                                            "General page of the settings.")
                                    .arg(QDir::toNativeSeparators(path), problem),
                                UserPrompts::Icon::Warning);
}

void installQuitHandlers(QCoreApplication *app)
{
    // The pop-ups go with the engine: their questions are answered first.
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, &FormQuestion::cancelAll, Qt::DirectConnection);
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, &releaseQmlEngine, Qt::DirectConnection);
}

namespace SplashGeometry {
int scaledHeight(int availableHeight)
{
    return static_cast<int>(0.4 * availableHeight);
}

bool isSmallScreen(double logicalDpi)
{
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

void applyPaletteToWidgets()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    const ColorPalette *colours = ColorPalette::instance();
    QPalette palette;
    palette.setColor(QPalette::Window, colours->secondBackground());
    palette.setColor(QPalette::WindowText, colours->foreground());
    palette.setColor(QPalette::Base, colours->contentBackground());
    palette.setColor(QPalette::AlternateBase, colours->secondBackground());
    palette.setColor(QPalette::Text, colours->foreground());
    palette.setColor(QPalette::Button, colours->contentBackground());
    palette.setColor(QPalette::ButtonText, colours->foreground());
    palette.setColor(QPalette::BrightText, colours->foreground());
    palette.setColor(QPalette::ToolTipBase, colours->secondBackground());
    palette.setColor(QPalette::ToolTipText, colours->foreground());
    palette.setColor(QPalette::Highlight, colours->accent());
    palette.setColor(QPalette::HighlightedText, colours->foreground());
    palette.setColor(QPalette::Light, colours->contentBackground().lighter(150));
    palette.setColor(QPalette::Midlight, colours->contentBackground().lighter(120));
    palette.setColor(QPalette::Mid, colours->grey());
    palette.setColor(QPalette::Dark, colours->background());
    palette.setColor(QPalette::Shadow, colours->background());
    // Disabled entries read greyed out on the dark ground.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, colours->grey().lighter(160));
    QApplication::setPalette(palette);
}
