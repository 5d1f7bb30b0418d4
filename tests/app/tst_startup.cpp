/*
 * Checks the program's start from two sides. Functions of the start are called in this process
 * with prepared input, such as a screen height, a renderer name or a settings check, while the
 * program itself is run as a child process with a home folder of its own. Child tests build an
 * environment, start the program, collect its standard error until an expected line appears, stop
 * it and only then compare, so that a failed check leaves no process behind. What the child wrote
 * is read from its temporary home, which must therefore outlive it.
 */
#include "app/startup.h"
#include "charts/colorpalette.h"
#include "core/settings.h"
#include "support/scriptedprompts.h"

#include <QDir>
#include <QMenu>
#include <QSettings>
#include <QProcess>
#include <QProgressDialog>
#include <QQmlApplicationEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The program's environment for a start in a test: a home of its own, the given platform, and
// no scene graph backend or message pattern from the test's environment.
QProcessEnvironment programEnvironment(const QTemporaryDir &home, const QString &platform)
{
    // Starts from the surrounding environment, so library and search paths stay as they are. A
    // test that needs one of the removed variables inserts it again afterwards.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Either of these two would pick the Qt Quick backend ahead of the program's own choice, which
    // the tests are there to see.
    env.remove(QStringLiteral("QT_QUICK_BACKEND"));
    env.remove(QStringLiteral("QMLSCENE_DEVICE"));
    env.remove(QStringLiteral("QT_MESSAGE_PATTERN"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    // The XDG folders take precedence over HOME where they are set, so all four are redirected;
    // otherwise the child could read or write the settings of whoever runs the tests.
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    return env;
}

// Reads the process's standard error until a line holds the text or the process ends.
bool waitForErrorLine(QProcess &process, const QString &text, QByteArray *seen, int timeoutMs)
{
    // One deadline covers the whole wait. A timeout for each read would start again with every
    // line a talkative process writes.
    QDeadlineTimer deadline(timeoutMs);
    // waitForReadyRead() watches the current read channel, which is standard output unless
    // changed.
    process.setReadChannel(QProcess::StandardError);
    while (!deadline.hasExpired()) {
        // The search runs over all that was collected, so a text split between two reads is found,
        // as is one that came in an earlier call with the same buffer.
        if (seen->contains(text.toUtf8()))
            return true;
        if (process.state() == QProcess::NotRunning)
            break;
        // The deadline can run out between the loop's check and this call, so the wait is held to
        // at least one millisecond.
        process.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
        *seen += process.readAllStandardError();
    }
    *seen += process.readAllStandardError();
    // Looks once more after a last read, since a process can write the line and end before the
    // loop comes round again.
    return seen->contains(text.toUtf8());
}
} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void splashHeight_data()
    {
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("expected");
        // The height is 40 % of what is available, cut down to whole pixels: 1079 * 0.4 = 431.6
        // gives 431.
        QTest::newRow("1000 px") << 1000 << 400;
        QTest::newRow("1079 px truncates 431.6") << 1079 << 431;
        QTest::newRow("720 px") << 720 << 288;
        QTest::newRow("zero") << 0 << 0;
    }
    void splashHeight()
    {
        QFETCH(int, available);
        QFETCH(int, expected);
        QCOMPARE(SplashGeometry::scaledHeight(available), expected);
    }

    void versionText_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<int>("margin");
        QTest::newRow("96 dpi") << 96.0 << 15 << 15;
        // The limit belongs to the lower side: exactly 100 dpi keeps the larger text and margin,
        // and 101 dpi takes the smaller ones.
        QTest::newRow("exactly 100 dpi") << 100.0 << 15 << 15;
        QTest::newRow("101 dpi") << 101.0 << 10 << 8;
        QTest::newRow("144 dpi") << 144.0 << 10 << 8;
    }
    void versionText()
    {
        QFETCH(double, dpi);
        QFETCH(int, pointSize);
        QFETCH(int, margin);
        QCOMPARE(SplashGeometry::versionPointSize(dpi), pointSize);
        QCOMPARE(SplashGeometry::versionMargin(dpi), margin);
    }

    // A CPU rasteriser's OpenGL gives way to the software renderer; a graphics processor keeps
    // OpenGL, and the renderer the user asked for is kept whatever the display offers.
    void sceneGraphChoice_data()
    {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("renderer");
        QTest::addColumn<int>("expected");
        // The enum travels through the table as int, which needs no registration as a metatype.
        const int requested = int(SceneGraphChoice::Requested);
        const int openGl = int(SceneGraphChoice::OpenGl);
        const int software = int(SceneGraphChoice::Software);
        QTest::newRow("llvmpipe") << "" << "llvmpipe (LLVM 15.0.7, 256 bits)" << software;
        // The renderer's name is matched whatever its case.
        QTest::newRow("llvmpipe, capitals") << "" << "LLVMPIPE (LLVM 11.0.1, 128 bits)" << software;
        QTest::newRow("softpipe") << "" << "softpipe" << software;
        QTest::newRow("swrast") << "" << "Mesa DRI swrast" << software;
        QTest::newRow("Gallium llvmpipe") << "" << "Gallium 0.4 on llvmpipe (LLVM 3.4, 256 bits)" << software;
        // An empty renderer name means that no OpenGL context could be made, and that also leads
        // to the software renderer.
        QTest::newRow("no context") << "" << "" << software;
        QTest::newRow("NVIDIA") << "" << "NVIDIA GeForce RTX 3060/PCIe/SSE2" << openGl;
        // This graphics processor's name contains LLVM as well, so the choice cannot rest on that
        // word alone; "llvmpipe" is what marks the CPU.
        QTest::newRow("AMD") << "" << "AMD Radeon RX 6600 (navi23, LLVM 15.0.7, DRM 3.49, 6.1.0-18-amd64)" << openGl;
        QTest::newRow("Intel") << "" << "Mesa Intel(R) UHD Graphics 620 (KBL GT2)" << openGl;
        // A virtual machine's driver that passes the drawing on to a graphics processor counts as
        // one.
        QTest::newRow("virtual GPU") << "" << "virgl (NVIDIA GeForce GTX 1080/PCIe/SSE2)" << openGl;
        QTest::newRow("user's software on a GPU") << "software" << "NVIDIA GeForce RTX 3060/PCIe/SSE2" << requested;
        QTest::newRow("user's OpenGL on llvmpipe") << "opengl" << "llvmpipe (LLVM 15.0.7, 256 bits)" << requested;
        // The user's request is looked at first, so it holds even where no context can be made.
        QTest::newRow("user's choice, no context") << "software" << "" << requested;
    }
    void sceneGraphChoice()
    {
        QFETCH(QString, requested);
        QFETCH(QString, renderer);
        QFETCH(int, expected);
        // The leading :: reaches the free function; inside the class the plain name is this test
        // slot, which hides it.
        QCOMPARE(int(::sceneGraphChoice(requested, renderer)), expected);
    }

    void splashImageAndFontsAreInResources()
    {
        QImage splash(QStringLiteral(":/Resources/Images/splash-screen.png"));
        // An image that is absent or does not decode has size 0 x 0, so the size covers both the
        // presence and the content of the resource.
        QCOMPARE(splash.size(), QSize(1280, 720));
        QVERIFY(QFile::exists(QStringLiteral(":/Resources/Fonts/Jost-Medium.ttf")));
        QVERIFY(QFile::exists(QStringLiteral(":/Resources/Fonts/Futura/Futura Book font.ttf")));
    }

    void fatalMessageReachesStandardError()
    {
        // A platform that does not exist ends the start with a fatal message; the empty message
        // pattern must not hide why.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcess program;
        // Qt ends the process with a fatal message when the named platform plugin cannot be found.
        program.setProcessEnvironment(programEnvironment(home, QStringLiteral("no-such-platform")));
        program.start(QStringLiteral(JOL_PROGRAM), QStringList());
        QVERIFY(program.waitForFinished(120000));
        // A fatal message aborts the process, which QProcess reports as a crash and not as an exit
        // code.
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
        const QByteArray error = program.readAllStandardError();
        // Qt's own wording of the reason, which must come through even though the program sets an
        // empty message pattern.
        QVERIFY2(error.contains("no Qt platform plugin could be initialized"), error.constData());
    }

    // Both draw the window with the software renderer. A display whose OpenGL driver cannot be
    // loaded: the GLX extension is offered, but no context can be made. A display whose OpenGL is
    // Mesa's CPU rasteriser (Xvfb's, whatever the machine): the program never loads that driver.
    void windowShownWithSoftwareRenderer_data()
    {
        QTest::addColumn<bool>("drivers");
        QTest::addColumn<QString>("told");
        QTest::newRow("no OpenGL driver") << false << "No OpenGL context could be made: using the software renderer";
        QTest::newRow("CPU rasteriser") << true << "OpenGL is drawn by the CPU (";
    }
    void windowShownWithSoftwareRenderer()
    {
        QFETCH(bool, drivers);
        QFETCH(QString, told);
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            QSKIP("Xvfb is not installed");
        QProcess server;
        // With -displayfd 1 the server picks a free display number itself and writes it to
        // standard output once it takes connections, so tests running side by side do not collide
        // and no extra wait is needed.
        server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                            QStringLiteral("1280x800x24")});
        QVERIFY(server.waitForStarted());
        QByteArray display;
        // The number may arrive in pieces, "1" and then "2\n" for display 12, so reading goes on
        // to the line end. The loop also stops when the server ends or stays silent for 30
        // seconds.
        while (!display.contains('\n') && server.waitForReadyRead(30000))
            display += server.readAllStandardOutput();
        // toInt() gives 0 for text that is no number, so display 0 is accepted by its text and
        // anything else must be positive.
        QVERIFY2(display.trimmed().toInt() > 0 || display.trimmed() == "0", display.constData());

        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment env = programEnvironment(home, QStringLiteral("xcb"));
        // A local display is named by a colon and its number, such as ":12".
        env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(display.trimmed()));
        // One variable makes Mesa draw on the CPU on any machine. The other points at a folder
        // that does not exist, so no driver can be loaded.
        if (drivers)
            env.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
        else
            env.insert(QStringLiteral("LIBGL_DRIVERS_PATH"), home.filePath(QStringLiteral("no-drivers")));
        // Puts the category ahead of the message, which the search below needs:
        // "softwarecontext.renderer: render" is the end of a category, the separator and the start
        // of a message.
        env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{category}: %{message}"));
        // Later rules override earlier ones: all is silenced first, then the program's info
        // messages and the software renderer's debug output are let through again.
        env.insert(QStringLiteral("QT_LOGGING_RULES"),
                   QStringLiteral("*=false;default.info=true;qt.scenegraph.softwarecontext.renderer.debug=true"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(JOL_PROGRAM), QStringList());
        QVERIFY(program.waitForStarted());

        QByteArray error;
        // A first frame of the whole window takes long on a loaded machine (sanitised build).
        const bool rendered = waitForErrorLine(program, QStringLiteral("softwarecontext.renderer: render"), &error, 300000);
        // Taken before the kill, so that a program which drew once and then ended by itself does
        // not pass.
        const bool running = program.state() == QProcess::Running;
        // The OpenGL libraries the program holds while it draws.
        QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
        // The entry under /proc goes away with the process, so the list of mapped libraries has to
        // be read while the program still runs.
        const QByteArray mapped = maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
        // Both processes are stopped before the first check, because a failing check returns from
        // the function at once. The program goes before the server it is connected to.
        program.kill();
        program.waitForFinished();
        server.terminate();
        server.waitForFinished();
        // The last 2000 bytes of standard error are enough to show where the start came to a halt.
        QVERIFY2(running && rendered, error.right(2000).constData());
        // Where Mesa's drivers are absent, the second row would only repeat the first, so it is
        // skipped and not failed.
        if (drivers && error.contains("No OpenGL context could be made"))
            QSKIP("Mesa's OpenGL drivers are not installed");
        QVERIFY2(error.contains(told.toUtf8()), error.right(2000).constData());
        // With a graphics processor's device the renderer is asked in the process itself.
        const bool graphicsDevice = !QDir(QStringLiteral("/dev/dri")).entryList(QDir::System).isEmpty()
                                    || QFile::exists(QStringLiteral("/dev/nvidia0"));
        // QDir::System is needed above for entryList() to list device nodes at all. On a machine
        // that has one, the driver may rightly be mapped into the program, so the libraries are
        // compared only where there is none.
        if (drivers && !graphicsDevice) {
            // An empty list would satisfy the next check without proving anything.
            QVERIFY(!mapped.isEmpty());
            // Mesa's driver modules end in _dri.so, and llvmpipe brings in libLLVM to compile its
            // shaders.
            QVERIFY2(!mapped.contains("_dri.so") && !mapped.contains("libLLVM"), "the OpenGL driver is loaded");
        }
    }

    // A context menu of the toolkit's own (where the system has none) and the progress dialog
    // are drawn in the interface's dark colours, not the platform's white.
    void widgetsFollowThePalette()
    {
        // Called before the widgets are made, so they take the palette from the application and
        // need no colours of their own.
        applyPaletteToWidgets();
        const ColorPalette *colours = ColorPalette::instance();
        QMenu menu;
        menu.addAction(QStringLiteral("Apply zero"));
        QCOMPARE(menu.palette().color(QPalette::Window), colours->secondBackground());
        QCOMPARE(menu.palette().color(QPalette::WindowText), colours->foreground());
        QCOMPARE(menu.palette().color(QPalette::Highlight), colours->accent());
        QProgressDialog progress;
        QCOMPARE(progress.palette().color(QPalette::Window), colours->secondBackground());
        QCOMPARE(progress.palette().color(QPalette::WindowText), colours->foreground());
        // A disabled entry must still stand out from the menu's background.
        QVERIFY(menu.palette().color(QPalette::Disabled, QPalette::WindowText) != colours->secondBackground());
    }

    // What the start found of the settings file is told once, each finding in one message with
    // the file and the reason: settings that cannot be saved, a file set aside, a damaged file's
    // lines left out and where the file as it was is kept. Nothing is told when all is well.
    void settingsProblemsAreTold_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QStringList>("leftOut");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("folder in place of the file")
            << "folder" << QStringList() << QStringList{"The settings cannot be saved to <file>: it is a folder, not a file."};
        QTest::newRow("read-only file")
            << "read-only" << QStringList() << QStringList{"The settings cannot be saved to <file>: the file is read-only."};
        QTest::newRow("writable file") << "file" << QStringList() << QStringList();
        QTest::newRow("file set aside")
            << "set aside" << QStringList()
            << QStringList{"The settings file could not be read. It was kept as <file>.unreadable and the default "
                           "settings are used."};
        QTest::newRow("damaged file")
            << "damaged" << QStringList{"line 9: not key=value"}
            << QStringList{"The settings file <file> did not read back whole: line 9: not key=value. Those lines were "
                           "left out and the settings that read are used. The file as it was is kept as <file>.damaged."};
        // Five findings are written out and the rest are counted: seven lines give five texts "and
        // 2 more lines".
        QTest::newRow("damaged everywhere")
            << "damaged"
            << QStringList{"line 1: not key=value", "line 2: not key=value", "line 3: not key=value",
                           "line 4: not key=value", "line 5: not key=value", "line 6: not key=value",
                           "line 7: not key=value"}
            << QStringList{"The settings file <file> did not read back whole: line 1: not key=value; line 2: not "
                           "key=value; line 3: not key=value; line 4: not key=value; line 5: not key=value and 2 "
                           "more lines. Those lines were left out and the settings that read are used. The file as "
                           "it was is kept as <file>.damaged."};
        // A read-only file keeps its damaged lines, so the sentence about lines left out is absent
        // here, and the second problem follows in a message of its own.
        QTest::newRow("damaged and read-only")
            << "damaged, read-only" << QStringList{"line 9: not key=value"}
            << QStringList{"The settings file <file> did not read back whole: line 9: not key=value. The file as it "
                           "was is kept as <file>.damaged.",
                           "The settings cannot be saved to <file>: the file is read-only."};
    }
    void settingsProblemsAreTold()
    {
        QFETCH(QString, shape);
        QFETCH(QStringList, leftOut);
        QFETCH(QStringList, told);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Both formats are redirected before the first QSettings is made, since the path is taken
        // when such an object is constructed.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
        // The file name is built from the organisation and application names, so they must be set
        // before fileName() is asked.
        setApplicationIdentity();
        const QString path = QSettings().fileName();
        // Stops the test before it writes anything, should the settings still point outside the
        // temporary folder.
        QVERIFY(path.startsWith(dir.path()));
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        if (shape == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        // The temporary QSettings object writes its value out when it is destroyed at the end of
        // the statement, so the file exists before its permissions are changed.
        if (shape != QLatin1String("folder") && shape != QLatin1String("set aside"))
            QSettings().setValue(QStringLiteral("Vehicule/Bike/ForkSensorLengthMTB"), 321);
        // Matches "read-only" as well as "damaged, read-only"; the "damaged" test further down
        // matches the latter too, which is how one row gets both problems.
        if (shape.endsWith(QLatin1String("read-only")))
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));

        Settings::StoreCheck check;
        check.path = path;
        // The real check looks at the file just prepared. The other fields are filled in by hand,
        // so no damaged file has to be read here.
        check.writeProblem = Settings::storeWriteProblem();
        if (shape == QLatin1String("set aside"))
            check.setAside = path + QStringLiteral(".unreadable");
        if (shape.startsWith(QLatin1String("damaged"))) {
            check.leftOut = leftOut;
            check.damagedCopy = path + QStringLiteral(".damaged");
            // Set when the damaged file itself stays as it was, which is what changes the wording
            // of the message.
            check.damagedKept = shape.endsWith(QLatin1String("read-only"));
        }
        ScriptedPrompts prompts;
        // One telling is announced for each expected message, and for a healthy file none.
        for (int i = 0; i < told.size(); ++i)
            prompts.expectTell();
        tellSettingsProblems(check);
        QStringList texts = prompts.told();
        for (QString &text : told)
            text.replace(QStringLiteral("<file>"), QDir::toNativeSeparators(path));
        // The consequence follows the reason.
        for (QString &text : texts)
            text.replace(QStringLiteral(" Changes to the settings will be lost when the program ends."), QString());
        // Compares the order as well as the texts: the damage is told before the failure to save.
        QCOMPARE(texts, told);
    }

    // A runs folder of the settings that cannot be shown is told once at start with its path
    // and why; one that can is not. Nothing is made at its path.
    void runsFolderProblemIsTold_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("told"); // empty: nothing is told
        QTest::newRow("folder that does not exist")
            << "missing" << "The runs folder <path> cannot be shown: it does not exist. Choose a runs folder on the "
                            "General page of the settings.";
        QTest::newRow("file in place of the folder")
            << "file" << "The runs folder <path> cannot be shown: it is a file, not a folder. Choose a runs folder "
                         "on the General page of the settings.";
        QTest::newRow("folder") << "folder" << QString();
    }
    void runsFolderProblemIsTold()
    {
        QFETCH(QString, shape);
        QFETCH(QString, told);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Two levels deep, so in the "missing" row neither the folder nor its parent exists.
        const QString path = dir.filePath(QStringLiteral("drive/runs"));
        if (shape == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        if (shape == QLatin1String("file")) {
            QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("drive"))));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        Settings *settings = Settings::instance();
        // The settings object is shared by the whole process, so the folder it held is kept and
        // put back.
        const QString before = settings->defaultRunsRootPath();
        settings->setDefaultRunsRootPath(path);
        ScriptedPrompts prompts;
        if (!told.isEmpty())
            prompts.expectTell();
        tellRunsFolderProblem();
        // Restored ahead of the comparisons, as a failing one leaves the function before its end.
        settings->setDefaultRunsRootPath(before);
        QCOMPARE(prompts.told(), told.isEmpty() ? QStringList()
                                                : QStringList{told.replace(QStringLiteral("<path>"),
                                                                           QDir::toNativeSeparators(path))});
        if (!told.isEmpty())
            QCOMPARE(prompts.asked().at(0).icon, UserPrompts::Icon::Warning);
        // Telling the problem must not solve it by creating the folder: a missing path stays
        // missing and a file stays a file.
        QCOMPARE(QFileInfo(path).isDir(), shape == QLatin1String("folder"));
    }

    // The program's own start, and the writes it makes while its window comes up, leave a
    // read-only settings file as it was, content and the owner's bits (an administrator's start
    // too), and a damaged one copied beside it and holding what read, with no mangled key.
    void settingsFileSurvivesAStart_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("read-only") << true;
        QTest::newRow("damaged") << false;
    }
    void settingsFileSurvivesAStart()
    {
        QFETCH(bool, readOnly);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // The place where QSettings looks when XDG_CONFIG_HOME is the "config" folder set by
        // programEnvironment().
        const QString path = home.filePath(QStringLiteral("config/JOL-Tech/JOL-Telemetry.conf"));
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        // [%General] is how QSettings writes a group that is really called General, as [General]
        // holds the keys without a group. A backslash in a key separates groups, so the fourth
        // setting reads back as Vehicule/Bike/ShockSensorLengthMTB.
        QByteArray content = "[%General]\nLanguage=fr\nMapStyleId=outdoors\n\n[Vehicule]\n"
                             "Bike\\ForkSensorLengthMTB=201\nBike\\ShockSensorLengthMTB=202\n";
        // The bytes go in front of MapStyleId and spoil that line, which is why its value is not
        // asked for later. The literal is in two parts because the b and a of "bage" are
        // hexadecimal digits and would otherwise belong to the \xff escape.
        if (!readOnly)
            content.insert(content.indexOf("MapStyleId"), QByteArray("\x01\"gar\xff" "bage"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The block around this closes the file, so its content is on disk before the
            // permissions change and the program starts.
            QCOMPARE(file.write(content), qint64(content.size()));
        }
        // Group and others may read the file at first, so the last check of the test shows that
        // the start takes those rights away even from a read-only file.
        if (readOnly)
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));

        QProcessEnvironment env = programEnvironment(home, QStringLiteral("offscreen"));
        // With the software backend fixed, the renderer writes the debug line that tells when the
        // window has been drawn.
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        // An empty feed address keeps the start's update check off the network.
        env.insert(QStringLiteral("JOL_UPDATE_FEED_URL"), QString());
        env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{category}: %{message}"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"),
                   QStringLiteral("*=false;qt.scenegraph.softwarecontext.renderer.debug=true"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(JOL_PROGRAM), QStringList());
        QVERIFY(program.waitForStarted());
        QByteArray error;
        // The window drawn: the start's writes of the settings are past.
        const bool rendered = waitForErrorLine(program, QStringLiteral("softwarecontext.renderer: render"), &error, 300000);
        // Killed and not asked to quit, so what is on disk comes from the start and not from an
        // orderly shutdown.
        program.kill();
        program.waitForFinished();
        QVERIFY2(rendered, error.right(2000).constData());

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray after = file.readAll();
        if (readOnly) {
            QCOMPARE(after, content);
            // The mask leaves the owner's two bits, so equality means that reading is still
            // allowed and writing was not added.
            QCOMPARE(QFileInfo(path).permissions() & (QFileDevice::ReadOwner | QFileDevice::WriteOwner), QFileDevice::ReadOwner);
        } else {
            QFile copy(path + QStringLiteral(".damaged"));
            QVERIFY(copy.open(QIODevice::ReadOnly));
            // The copy must hold the damaged bytes unchanged, so that nothing the user had in the
            // file is lost.
            QCOMPARE(copy.readAll(), content);
            // Opened by path and format, so the file is read directly and the settings paths set
            // by other tests play no part.
            const QSettings kept(path, QSettings::IniFormat);
            QCOMPARE(kept.value(QStringLiteral("General/Language")).toString(), QStringLiteral("fr"));
            // The values on both sides of the damaged line must survive: Language stood before it
            // and the two sensor lengths after it.
            QCOMPARE(kept.value(QStringLiteral("Vehicule/Bike/ForkSensorLengthMTB")).toInt(), 201);
            QCOMPARE(kept.value(QStringLiteral("Vehicule/Bike/ShockSensorLengthMTB")).toInt(), 202);
            for (const QString &key : kept.allKeys())
                QVERIFY2(key.startsWith(QLatin1String("General/")) || key.startsWith(QLatin1String("Vehicule/Bike/")),
                         qPrintable(key));
        }
        // Readable by the owner alone.
        QCOMPARE(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    }

    void releaseDestroysTheEngine()
    {
        App::qmlEngine = QSharedPointer<QQmlApplicationEngine>(new QQmlApplicationEngine);
        // A QPointer does not own the engine and turns null when it is destroyed. Checking it
        // shows that the object is really gone and not merely dropped by App::qmlEngine.
        QPointer<QQmlApplicationEngine> watched = App::qmlEngine.data();
        releaseQmlEngine();
        QVERIFY(watched.isNull());
        QVERIFY(App::qmlEngine.isNull());
    }
};

// The menu and the progress dialog are widgets, so the tests need the full application object that
// this macro creates when widgets are in use.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
