// jol-shots: starts the real main window offscreen, opens a run file through Jol::openRun,
// waits until the whole calculation pipeline has finished and writes one PNG of the window
// for each view the run offers, plus the selection preview (over the stacked and the suspension
// view), the settings window, the runs browser and the leverage and spring-calculator pop-ups (a
// linkage table plotted and applied, then one too short for the run refused; a bike calculated). Every picture, the settings pages
// included, is taken at the given window size.
//
//   jol-shots --run FILE --out DIR [--width W --height H] [--timeout SECONDS]
//   jol-shots --device KIND --out DIR [--width W --height H]   (see devicemode.h)
//   xvfb-run jol-shots --gl --run FILE --out DIR [...]          (map pictures, see glmode.h)
//   jol-shots --run FILE --report FILE.pdf [--gl under xvfb-run]  (the PDF report, see reportmode.h)
//   jol-shots --before FILE0 --run FILE ...                      (FILE0 opened first: a run switch)
//   jol-shots --run FILE --comparison FILE2 --out DIR [...]     (and the comparison view, its tabs)
//   jol-shots --travel wheel,mm --report-travel suspension,% --selection 0.3,0.7 --run FILE ...
//       (the window's and the report's travel type and unit, and a selection of the run, set
//       once the run is open)
//   jol-shots --all-sizes --run FILE --out DIR [...]            (the same pictures at 1366 x 768,
//       1600 x 900 and 1920 x 1080, each at the screen's font dpi and at 120 dpi, in DIR/WxH
//       and DIR/WxH-120dpi)
//
// The interface takes its metrics (side bar width, unit height, fonts) from the screen, and the
// offscreen platform's screen is 800 x 600: the window is laid out as on a screen of the window's
// size instead, which is what a user of that screen sees (the program starts full screen).

#include "core/globalconstants.h"
#include "app/jol.h"
#include "app/qmlregistration.h"
#include "core/settings.h"
#include "app/startup.h"
#include "core/userprompts.h"
#include "devicemode.h"
#include "glmode.h"
#include "reportmode.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "run/selecpreviewcontroller.h"
#include "analysis/leverage.h"
#include "analysis/leveragedatamodel.h"
#include "analysis/springcalculator.h"
#include "windowgrab.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMetaProperty>
#include <QMutex>
#include <QProcess>
#include <QScreen>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <utility>

namespace {

using JolShots::evaluate;
using JolShots::settle;
using JolShots::waitFor;

// Passes every prompt on to the prompts installed before, and keeps the text of the last
// critical message told: a read refused with a message alone (a suffix the reader does not
// take) announces no end of its own. Installed for the program's life.
class RefusalWatch final : public UserPrompts
{
public:
    using UserPrompts::tell;

    RefusalWatch() : m_next(&UserPrompts::current()) { UserPrompts::install(this); }
    ~RefusalWatch() override { UserPrompts::install(m_next == this ? nullptr : m_next); }

    QString askSavePath(const FileRequest &request) override { return m_next->askSavePath(request); }
    QString askOpenPath(const FileRequest &request) override { return m_next->askOpenPath(request); }
    bool ask(const Message &question) override { return m_next->ask(question); }
    Choice askSaveDiscardCancel(const Message &question) override { return m_next->askSaveDiscardCancel(question); }
    FormAnswer askForm(const FormRequest &request) override { return m_next->askForm(request); }
    void tell(const Message &message) override
    {
        if (message.icon == Icon::Critical) {
            QMutexLocker lock(&m_mutex);
            m_refusal = message.text;
        }
        m_next->tell(message);
    }

    // The critical message told since the last call, or nothing.
    QString takeRefusal()
    {
        QMutexLocker lock(&m_mutex);
        return std::exchange(m_refusal, QString());
    }

private:
    UserPrompts *m_next;
    QMutex m_mutex;
    QString m_refusal;
};

// A view shows the run once the state machine has finished its cycle (the charts are drawn),
// the page exchange of the view stack is over and the spectra a shown frequency chart waits
// for have arrived; what is left are the short colour and size animations, given time to end.
bool waitForViews(QObject *page, int timeoutMs)
{
    const bool ready = waitFor(
        [page] {
            return evaluate(page, QStringLiteral("JolSM.activeState === \"idle\" && !SelecMgr._figuresPending"
                                                 " && !viewStack.busy"
                                                 " && !loadingPanel.visible"
                                                 " && !Jol.run.mainData.fastFourierTransform.computing()"
                                                 " && !Jol.run.comparData.fastFourierTransform.computing()"))
                .toBool();
        },
        timeoutMs);
    if (!ready)
        std::fputs("jol-shots: the views did not settle in time\n", stderr);
    settle(600);
    return ready;
}

bool save(QQuickWindow *window, const QString &path)
{
    return JolShots::savePicture(window, path);
}

QQuickItem *findByObjectName(QObject *root, const QString &name)
{
    return root->findChild<QQuickItem *>(name);
}

// Clicks a button of the window as its handler sees a click.
bool click(QObject *root, const QString &name)
{
    QQuickItem *button = findByObjectName(root, name);
    if (!button) {
        std::fprintf(stderr, "jol-shots: no %s found\n", qPrintable(name));
        return false;
    }
    return QMetaObject::invokeMethod(button, "clicked");
}

// The leverage pop-up with a linkage table loaded, plotted and applied to the run, and the
// spring calculator with a bike's figures calculated.
bool toolPopups(QQuickWindow *window, QObject *page, const QString &outDir)
{
    bool ok = true;
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("linkage.jolLeverage"));
    QFile text(file);
    if (!text.open(QIODevice::WriteOnly)
        || text.write("0,0\n10,24\n20,50\n30,78\n40,108\n50,140\n60,175\n70,212\n") < 0) {
        std::fputs("jol-shots: cannot write a leverage file\n", stderr);
        return false;
    }
    text.close();
    evaluate(page, QStringLiteral("popup_leverage.open()"));
    settle(300);
    Jol::instance()->run()->leverage()->currentModel()->loadValues(file);
    ok = click(window, QStringLiteral("leveragePlotButton")) && ok;
    ok = click(window, QStringLiteral("leverageInterpolateButton")) && ok;
    settle(600);
    ok = save(window, QDir(outDir).filePath(QStringLiteral("leverage.png"))) && ok;

    // A table that stops at 14 mm of shock travel, short of the run's: refused with its message,
    // the applied curve kept.
    const QString shortFile = QDir(folder.path()).filePath(QStringLiteral("short.jolLeverage"));
    QFile shortText(shortFile);
    QByteArray rows;
    for (int i = 0; i < 15; ++i)
        rows += QByteArray::number(i) + ',' + QByteArray::number(3 * i) + '\n';
    if (!shortText.open(QIODevice::WriteOnly) || shortText.write(rows) < 0) {
        std::fputs("jol-shots: cannot write a leverage file\n", stderr);
        return false;
    }
    shortText.close();
    Jol::instance()->run()->leverage()->currentModel()->loadValues(shortFile);
    ok = click(window, QStringLiteral("leveragePlotButton")) && ok;
    ok = click(window, QStringLiteral("leverageInterpolateButton")) && ok;
    settle(600);
    ok = save(window, QDir(outDir).filePath(QStringLiteral("leverage-refused.png"))) && ok;
    evaluate(page, QStringLiteral("messageDialog.visible = false"));
    evaluate(page, QStringLiteral("popup_leverage.close()"));
    settle(300);

    SpringCalculator *calc = Jol::instance()->springCalc();
    calc->setRiderWeight(80);
    calc->setBikeWeight(15);
    calc->setChainstayLength(430);
    calc->setWheelbase(1200);
    calc->setWheelTravel(150);
    calc->setShockStroke(60);
    calc->setPreload(1);
    calc->setDesiredSag(30);
    evaluate(page, QStringLiteral("popup_springCalc.open()"));
    settle(300);
    ok = click(window, QStringLiteral("springCalculateButton")) && ok;
    settle(600);
    ok = save(window, QDir(outDir).filePath(QStringLiteral("spring-calculator.png"))) && ok;
    evaluate(page, QStringLiteral("popup_springCalc.close()"));
    settle(300);
    return ok;
}

// Every tab of the comparison page whose document is built (the page's tab table says which),
// as "comparison-tabN-title.png"; tabs the loaded runs do not offer are left out.
bool comparisonTabPictures(QQuickWindow *window, QObject *page, const QString &outDir, int timeoutMs)
{
    bool ok = true;
    // Both runs drawn: every run-2 series flag follows its run-1 twin ("r1..." / "compR1...").
    if (QObject *uiLogic = evaluate(page, QStringLiteral("UiLogic")).value<QObject *>()) {
        const QRegularExpression flag(QStringLiteral("^(compR|r)1(.*Checked)$"));
        const QMetaObject *meta = uiLogic->metaObject();
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QString name = QString::fromLatin1(meta->property(i).name());
            const QRegularExpressionMatch match = flag.match(name);
            const QByteArray twin = (match.captured(1) + QLatin1Char('2') + match.captured(2)).toLatin1();
            if (match.hasMatch() && meta->indexOfProperty(twin.constData()) >= 0
                && uiLogic->property(meta->property(i).name()).toBool())
                uiLogic->setProperty(twin.constData(), true);
        }
    }
    const int count = evaluate(page, QStringLiteral("comparisonPage.tabTable.length")).toInt();
    for (int i = 1; i < count; ++i) {
        const QString entry = QStringLiteral("comparisonPage.tabTable[%1]").arg(i);
        if (evaluate(page, entry + QStringLiteral(".document || \"\"")).toString().isEmpty())
            continue;
        const QString title = evaluate(page, entry + QStringLiteral(".title")).toString();
        if (!evaluate(page, entry + QStringLiteral(".enabled()")).toBool()) {
            std::fprintf(stderr, "jol-shots: the comparison tab \"%s\" is not offered for these runs\n", qPrintable(title));
            continue;
        }
        evaluate(page, QStringLiteral("comparisonPage.content.tabBar.currentIndex = %1").arg(i));
        ok = waitForViews(page, timeoutMs) && ok;
        const QString slug = title.toLower().replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
        ok = save(window, QDir(outDir).filePath(QStringLiteral("comparison-tab%1-%2.png").arg(i + 1).arg(slug))) && ok;
    }
    evaluate(page, QStringLiteral("comparisonPage.content.tabBar.currentIndex = 0"));
    return ok;
}

// The comparison view with a comparison run loaded as its button loads one: the first tab,
// then each of its enlarged charts, then the other tabs.
bool comparisonPictures(QQuickWindow *window, QObject *page, QObject *sideBar, const QString &file,
                        const QString &outDir, int timeoutMs, bool gl, RefusalWatch &refusals)
{
    QVariant viewButton;
    if (sideBar)
        QMetaObject::invokeMethod(sideBar, "viewButton", Q_RETURN_ARG(QVariant, viewButton),
                                  Q_ARG(QVariant, int(GlobalEnums::ComparisonView)));
    auto *button = qobject_cast<QQuickItem *>(viewButton.value<QObject *>());
    if (!button || !button->isEnabled()) {
        std::fputs("jol-shots: the comparison view is not offered\n", stderr);
        return false;
    }
    button->setProperty("checked", true);
    bool ok = waitForViews(page, timeoutMs);
    bool finished = false;
    bool handed = false;
    bool stopped = false;
    QString refusal;
    RunController *controller = Jol::instance()->run()->comparData()->controller();
    const auto connections = {
        QObject::connect(controller, &RunController::allCalculationsFinished, page, [&] { finished = true; },
                         Qt::QueuedConnection),
        QObject::connect(controller, &RunController::fileLoaded, page, [&] { handed = true; }, Qt::QueuedConnection),
        QObject::connect(controller, &RunController::stoppedLoading, page, [&] { stopped = true; },
                         Qt::QueuedConnection)};
    refusals.takeRefusal();
    evaluate(page, QStringLiteral("comparisonPage.content.loadButton.triggeredOpenRun = true"));
    controller->invokeRead(QUrl::fromLocalFile(file));
    // A refused read ends at once: stopped, or refused with a message alone.
    const bool ended = waitFor(
        [&] {
            if (refusal.isEmpty() && !handed)
                refusal = refusals.takeRefusal();
            return (handed && finished) || stopped || (!handed && !refusal.isEmpty());
        },
        timeoutMs);
    for (const auto &connection : connections)
        QObject::disconnect(connection);
    if (!ended) {
        std::fputs("jol-shots: the comparison run did not finish loading in time\n", stderr);
        return false;
    }
    if (!handed || !finished) {
        std::fprintf(stderr, "jol-shots: the comparison run could not be read%s%s\n", refusal.isEmpty() ? "" : ": ",
                     qPrintable(refusal));
        return false;
    }
    ok = waitForViews(page, timeoutMs) && ok;
    if (gl)
        return JolShots::takeMapPictures(window, page, outDir) && ok;
    ok = save(window, QDir(outDir).filePath(QStringLiteral("comparison.png"))) && ok;
    for (const char *dialog : {"channelDialog", "deltaDialog"}) {
        const QString path = QStringLiteral("comparisonPage.content.firstTab.%1").arg(QLatin1String(dialog));
        auto *shown = qobject_cast<QQuickWindow *>(evaluate(page, path).value<QObject *>());
        if (!shown) {
            std::fprintf(stderr, "jol-shots: no %s found\n", dialog);
            ok = false;
            continue;
        }
        evaluate(page, path + QStringLiteral(".open()"));
        settle(600);
        ok = save(shown, QDir(outDir).filePath(QStringLiteral("comparison-%1.png").arg(QLatin1String(dialog)))) && ok;
        shown->setVisible(false);
    }
    return comparisonTabPictures(window, page, outDir, timeoutMs) && ok;
}

// The pictures at each screen size the interface is checked on, at the screen's own font dpi and
// at 120 dpi (where the start-up scale turns small), each run of this program in a folder of
// its own; the other options are passed on.
int allSizes(const QStringList &arguments, const QString &outDir)
{
    QStringList passed;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--all-sizes"))
            continue;
        if (a == QLatin1String("--out") || a == QLatin1String("--width") || a == QLatin1String("--height")) {
            ++i;
            continue;
        }
        if (a.startsWith(QLatin1String("--out=")) || a.startsWith(QLatin1String("--width="))
            || a.startsWith(QLatin1String("--height=")))
            continue;
        passed << a;
    }
    const QSize sizes[] = {{1366, 768}, {1600, 900}, {1920, 1080}};
    bool ok = true;
    for (const QSize &size : sizes) {
        for (const int dpi : {0, 120}) {
            const QString name = QStringLiteral("%1x%2%3").arg(size.width()).arg(size.height())
                                     .arg(dpi ? QStringLiteral("-%1dpi").arg(dpi) : QString());
            QProcess shots;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            if (dpi)
                env.insert(QStringLiteral("QT_FONT_DPI"), QString::number(dpi));
            shots.setProcessEnvironment(env);
            shots.setProcessChannelMode(QProcess::ForwardedChannels);
            shots.start(arguments.first(), passed + QStringList{QStringLiteral("--out"), QDir(outDir).filePath(name),
                                                                 QStringLiteral("--width"), QString::number(size.width()),
                                                                 QStringLiteral("--height"), QString::number(size.height())});
            // The child has its own timeout for every step it waits on.
            const bool done = shots.waitForFinished(-1) && shots.exitStatus() == QProcess::NormalExit
                              && shots.exitCode() == 0;
            if (!done)
                std::fprintf(stderr, "jol-shots: the pictures at %s failed\n", qPrintable(name));
            ok = done && ok;
        }
    }
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // --gl keeps the display (xvfb-run's) and the OpenGL scene graph, which draws map polylines.
    const bool gl = JolShots::wantsGl(argc, argv);
    if (gl) {
        qunsetenv("QT_QUICK_BACKEND");
    } else {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
            qputenv("QT_QUICK_BACKEND", "software");
    }
    // Pictures are taken without asking any update feed.
    qputenv("JOL_UPDATE_FEED_URL", "");

    setApplicationIdentity();
    QApplication app(argc, argv);
    // The QML engine is let go before the application object on every way out of main: a
    // static engine that outlived it crashed the exit instead of returning its code.
    struct EngineRelease
    {
        ~EngineRelease() { App::qmlEngine.reset(); }
    } engineRelease;
    // On every way out, a question nobody will answer (the missing-notes pop-up) is answered as
    // cancelled before the application waits for the read that asked it.
    struct AnswerQuestionsOnExit
    {
        ~AnswerQuestionsOnExit() { FormQuestion::cancelAll(); }
    } answerQuestionsOnExit;

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Screenshots of the main window for a run file."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("run"), QStringLiteral("Run file to open."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("Folder for the pictures."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("width"), QStringLiteral("Window width."), QStringLiteral("px"), QStringLiteral("1600")});
    parser.addOption({QStringLiteral("height"), QStringLiteral("Window height."), QStringLiteral("px"), QStringLiteral("1000")});
    parser.addOption({QStringLiteral("timeout"), QStringLiteral("Seconds to wait for the run."), QStringLiteral("s"), QStringLiteral("120")});
    parser.addOption({QStringLiteral("gl"), QStringLiteral("Only the map pictures, through the OpenGL scene graph (run under xvfb-run).")});
    parser.addOption({QStringLiteral("report"), QStringLiteral("Export the PDF report of the run to this file, nothing else."), QStringLiteral("pdf")});
    parser.addOption({QStringLiteral("before"), QStringLiteral("Run opened, and its pictures left, before --run (a run switch)."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("comparison"), QStringLiteral("Comparison run: the comparison view's pictures (with --gl its map)."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("device"), QStringLiteral("Pictures of the device window against a simulated unit of this kind."), QStringLiteral("kind")});
    parser.addOption({QStringLiteral("travel"), QStringLiteral("The window's travel type and unit once the run is open: suspension or wheel, % or mm (wheel,mm)."), QStringLiteral("type,unit")});
    parser.addOption({QStringLiteral("report-travel"), QStringLiteral("The report preferences' travel type and unit (suspension,%)."), QStringLiteral("type,unit")});
    parser.addOption({QStringLiteral("selection"), QStringLiteral("A selection of the run once it is open, ratios FROM,TO of the whole run."), QStringLiteral("from,to")});
    parser.addOption({QStringLiteral("all-sizes"), QStringLiteral("The pictures at 1366x768, 1600x900 and 1920x1080, each also at 120 dpi, in sub-folders of --out.")});
    parser.process(app);

    if (parser.isSet(QStringLiteral("all-sizes"))) {
        if (parser.value(QStringLiteral("out")).isEmpty()) {
            std::fputs("jol-shots: --all-sizes needs an --out DIR\n", stderr);
            return 2;
        }
        return allSizes(QCoreApplication::arguments(), parser.value(QStringLiteral("out")));
    }
    if (QGuiApplication::primaryScreen())
        std::fprintf(stderr, "jol-shots: screen at %.0f dpi\n", QGuiApplication::primaryScreen()->logicalDotsPerInch());

    if (parser.isSet(QStringLiteral("device")))
        return JolShots::runDeviceMode(parser.value(QStringLiteral("device")), parser.value(QStringLiteral("out")),
                                       parser.value(QStringLiteral("width")).toInt(),
                                       parser.value(QStringLiteral("height")).toInt());
    JolShots::pointUnitAtClosedPort();

    const QString runPath = QFileInfo(parser.value(QStringLiteral("run"))).absoluteFilePath();
    const QString outDir = parser.value(QStringLiteral("out"));
    const QString reportPath = parser.value(QStringLiteral("report"));
    // A run that is missing or cannot be read is the reader's to refuse (exit 1), as it refuses
    // a run of a suffix it does not take.
    if (parser.value(QStringLiteral("run")).isEmpty() || (outDir.isEmpty() && reportPath.isEmpty())) {
        std::fputs("jol-shots: give a --run FILE and an --out DIR\n", stderr);
        return 2;
    }
    if (!outDir.isEmpty() && !QDir().mkpath(outDir)) {
        std::fprintf(stderr, "jol-shots: cannot create %s\n", qPrintable(outDir));
        return 2;
    }

    // The runs browser shows the run's folder; the store is left as it was.
    Settings::instance()->setDefaultRunsRootPath(QFileInfo(runPath).absolutePath());

    const QSize size(parser.value(QStringLiteral("width")).toInt(), parser.value(QStringLiteral("height")).toInt());
    if (size.width() <= 0 || size.height() <= 0) {
        std::fputs("jol-shots: give a positive --width and --height\n", stderr);
        return 2;
    }
    QQuickWindow *window = JolShots::loadMainWindow(size.width(), size.height());
    if (!window)
        return 1;
    RefusalWatch refusals;

    bool finished = false;
    bool stopped = false;
    bool handed = false;
    RunController *controller = Jol::instance()->run()->mainData()->controller();
    QObject::connect(controller, &RunController::allCalculationsFinished, &app, [&] { finished = true; }, Qt::QueuedConnection);
    QObject::connect(controller, &RunController::stoppedLoading, &app, [&] { stopped = true; }, Qt::QueuedConnection);
    QObject::connect(controller, &RunController::fileLoaded, &app, [&] { handed = true; }, Qt::QueuedConnection);
    refusals.takeRefusal();

    const int timeoutMs = parser.value(QStringLiteral("timeout")).toInt() * 1000;
    QQuickItem *page = nullptr;
    waitFor([&] { return (page = findByObjectName(window, QStringLiteral("inspectionPage"))) != nullptr; }, timeoutMs);
    evaluate(page, QStringLiteral("UiSettings.screenWidth = %1; UiSettings.screenHeight = %2")
                       .arg(size.width()).arg(size.height()));
    window->resize(size);
    // Opened as the side bar's runs browser does, so the charts are rendered afterwards.
    QQuickItem *sideBar = findByObjectName(window, QStringLiteral("sideBar"));
    QObject *browser = sideBar ? sideBar->property("runsBrowserItem").value<QObject *>() : nullptr;
    browser = browser ? browser->property("browser").value<QObject *>() : nullptr;
    const auto open = [&](const QString &path) {
        finished = false;
        stopped = false;
        handed = false;
        refusals.takeRefusal();
        const QUrl url = QUrl::fromLocalFile(path);
        if (browser)
            QMetaObject::invokeMethod(browser, "openJolRun", Q_ARG(QVariant, QVariant(url)));
        else
            Jol::instance()->openRun(url);

        // A refused read ends at once: stopped, or refused with a message alone.
        QString refusal;
        const bool ended = waitFor(
            [&] {
                if (refusal.isEmpty() && !handed)
                    refusal = refusals.takeRefusal();
                return (handed && finished) || stopped || (!handed && !refusal.isEmpty());
            },
            timeoutMs);
        if (!ended) {
            std::fputs("jol-shots: the run did not finish loading in time\n", stderr);
            return false;
        }
        if (stopped || !handed) {
            std::fprintf(stderr, "jol-shots: the run could not be read%s%s\n", refusal.isEmpty() ? "" : ": ",
                         qPrintable(refusal));
            return false;
        }
        return true;
    };
    // A run shown first, so that the pictures are those of a window that switched runs.
    const QString before = parser.value(QStringLiteral("before"));
    if (!before.isEmpty() && (!open(QFileInfo(before).absoluteFilePath()) || !waitForViews(page, timeoutMs)))
        return 1;
    if (!open(runPath))
        return 1;

    bool ok = waitForViews(page, timeoutMs);
    // The travel choices and the selection asked for, once the run is open.
    const auto travelChoice = [](const QString &text, QString *type, QString *unit) {
        const QStringList parts = text.toLower().split(QLatin1Char(','));
        if (parts.size() != 2 || (parts[0] != QLatin1String("suspension") && parts[0] != QLatin1String("wheel"))
            || (parts[1] != QLatin1String("%") && parts[1] != QLatin1String("mm")))
            return false;
        *type = parts[0] == QLatin1String("wheel") ? QStringLiteral("2") : QStringLiteral("1");
        *unit = parts[1] == QLatin1String("mm") ? QStringLiteral("1") : QStringLiteral("0");
        return true;
    };
    QStringList travelScripts;
    const QStringList travelOptions = {QStringLiteral("travel"), QStringLiteral("report-travel")};
    for (const QString &option : travelOptions) {
        if (!parser.isSet(option)) {
            travelScripts.append(QString());
            continue;
        }
        QString type, unit;
        if (!travelChoice(parser.value(option), &type, &unit)) {
            std::fprintf(stderr, "jol-shots: --%s takes suspension or wheel, then %% or mm (wheel,mm)\n",
                         qPrintable(option));
            return 2;
        }
        const QString owner = option == QLatin1String("travel") ? QStringLiteral("CppUiLogic")
                                                                : QStringLiteral("Jol.run.exportReport");
        travelScripts.append(QStringLiteral("%1.suspTravelType = %2; %1.suspTravelUnit = %3").arg(owner, type, unit));
        evaluate(page, travelScripts.last());
        ok = waitForViews(page, timeoutMs) && ok;
    }
    // The report preferences pop-up reloads the stored preferences: the report's choice asked
    // for is set again before the report's pictures.
    const QString reportTravel = travelScripts.value(1);
    if (parser.isSet(QStringLiteral("selection"))) {
        const QStringList parts = parser.value(QStringLiteral("selection")).split(QLatin1Char(','));
        bool fromOk = false, toOk = false;
        const double from = parts.value(0).toDouble(&fromOk);
        const double to = parts.value(1).toDouble(&toOk);
        if (parts.size() != 2 || !fromOk || !toOk || from < 0 || to > 1 || from >= to) {
            std::fputs("jol-shots: --selection takes two ratios FROM,TO with 0 <= FROM < TO <= 1\n", stderr);
            return 2;
        }
        evaluate(page, QStringLiteral("SelecMgr.selectionFrom = %1; SelecMgr.selectionTo = %2; SelecMgr.updateModelsRanges()")
                           .arg(from, 0, 'g', 17).arg(to, 0, 'g', 17));
        ok = waitForViews(page, timeoutMs) && ok;
    }
    if (!reportPath.isEmpty()) {
        ok = JolShots::exportReport(window, reportPath, timeoutMs) && ok;
        App::qmlEngine.reset();
        return ok ? 0 : 1;
    }
    const QString comparisonRun = parser.value(QStringLiteral("comparison"));
    if (gl && !comparisonRun.isEmpty()) {
        ok = comparisonPictures(window, page, sideBar, QFileInfo(comparisonRun).absoluteFilePath(), outDir, timeoutMs, true,
                                refusals) && ok;
        App::qmlEngine.reset();
        return ok ? 0 : 1;
    }
    if (gl) {
        ok = JolShots::takeMapPictures(window, page, outDir) && ok;
        App::qmlEngine.reset();
        return ok ? 0 : 1;
    }
    ok = save(window, QDir(outDir).filePath(QStringLiteral("00-runs-browser.png"))) && ok;

    // The distribution scatters with their braking overlays on (shown where the run has brakes).
    evaluate(page, QStringLiteral("UiLogic.pDistFBrakeChecked = UiLogic.pDistRBrakeChecked = true;"
                                  " UiLogic.vDistFBrakeChecked = UiLogic.vDistRBrakeChecked = true"));

    // The view buttons of the side bar, in their order; the ones the run offers are shown.
    const QVariantList entries = sideBar ? sideBar->property("viewEntries").toList() : QVariantList();
    int n = 1;
    for (const QVariant &entry : entries) {
        const QVariantMap map = entry.toMap();
        QVariant result;
        QMetaObject::invokeMethod(sideBar, "viewButton", Q_RETURN_ARG(QVariant, result),
                                  Q_ARG(QVariant, map.value(QStringLiteral("view"))));
        auto *button = qobject_cast<QQuickItem *>(result.value<QObject *>());
        if (!button || !button->isVisible() || !button->isEnabled())
            continue;
        button->setProperty("checked", true);
        const QString name = QStringLiteral("%1-%2.png").arg(n++, 2, 10, QLatin1Char('0'))
                                 .arg(map.value(QStringLiteral("key")).toString());
        ok = waitForViews(page, timeoutMs) && ok;
        ok = save(window, QDir(outDir).filePath(name)) && ok;
    }
    if (entries.isEmpty()) {
        std::fputs("jol-shots: no side bar found\n", stderr);
        ok = false;
    }

    // The stacked charts zoomed on a tenth of the run, then scrolled to their last row.
    QVariant stackButton;
    if (sideBar)
        QMetaObject::invokeMethod(sideBar, "viewButton", Q_RETURN_ARG(QVariant, stackButton),
                                  Q_ARG(QVariant, int(GlobalEnums::StackView)));
    if (auto *button = qobject_cast<QQuickItem *>(stackButton.value<QObject *>()); button && button->isEnabled()) {
        button->setProperty("checked", true);
        ok = waitForViews(page, timeoutMs) && ok;
        evaluate(page, QStringLiteral("SelecMgr.selectionFrom = 0.45; SelecMgr.selectionTo = 0.55;"
                                      " SelecMgr.updateModelsRanges()"));
        ok = waitForViews(page, timeoutMs) && ok;
        ok = save(window, QDir(outDir).filePath(QStringLiteral("stackview-window.png"))) && ok;
        evaluate(page, QStringLiteral("stackViewPage.flickable.contentY = Math.max(0,"
                                      " stackViewPage.flickable.contentHeight - stackViewPage.flickable.height)"));
        settle(300);
        ok = save(window, QDir(outDir).filePath(QStringLiteral("stackview-bottom.png"))) && ok;
        evaluate(page, QStringLiteral("stackViewPage.flickable.contentY = 0; SelecMgr.resetData()"));
        ok = waitForViews(page, timeoutMs) && ok;
    }

    // The IMU charts' second tab, the velocity chart.
    QVariant imuButton;
    if (sideBar)
        QMetaObject::invokeMethod(sideBar, "viewButton", Q_RETURN_ARG(QVariant, imuButton),
                                  Q_ARG(QVariant, int(GlobalEnums::ImuChartsView)));
    if (auto *button = qobject_cast<QQuickItem *>(imuButton.value<QObject *>()); button && button->isEnabled()) {
        button->setProperty("checked", true);
        evaluate(page, QStringLiteral("imuChartsPage.tabBar.currentIndex = 1"));
        ok = waitForViews(page, timeoutMs) && ok;
        ok = save(window, QDir(outDir).filePath(QStringLiteral("imu-charts-velocity.png"))) && ok;
        evaluate(page, QStringLiteral("imuChartsPage.tabBar.currentIndex = 0"));
    }

    // The tuning advice once graded, as "Tune" leaves it.
    QVariant tuningButton;
    if (sideBar)
        QMetaObject::invokeMethod(sideBar, "viewButton", Q_RETURN_ARG(QVariant, tuningButton),
                                  Q_ARG(QVariant, int(GlobalEnums::AutoTuningView)));
    QObject *tune = findByObjectName(window, QStringLiteral("tuneButton"));
    if (auto *button = qobject_cast<QQuickItem *>(tuningButton.value<QObject *>()); button && button->isEnabled() && tune) {
        button->setProperty("checked", true);
        // The tuning view on screen first, then its advice graded: every grade in -2 .. 2.
        ok = waitForViews(page, timeoutMs) && ok;
        evaluate(page, QStringLiteral("jolAutoTune.valuesList = jolAutoTune.valuesList.map(function () { return -3 })"));
        QMetaObject::invokeMethod(tune, "clicked");
        const bool graded = waitFor(
            [page] {
                return evaluate(page, QStringLiteral("jolAutoTune.valuesList.length > 0 && jolAutoTune.valuesList"
                                                     ".every(function (g) { return g >= -2 && g <= 2 })"))
                    .toBool();
            },
            timeoutMs);
        if (!graded)
            std::fputs("jol-shots: the tuning advice was not graded in time\n", stderr);
        ok = waitForViews(page, timeoutMs) && graded && ok;
        ok = save(window, QDir(outDir).filePath(QStringLiteral("autotuning-tuned.png"))) && ok;
    }

    // The selection preview over a quarter of the run (0.25 to 0.5), in the layout of each view
    // it opens over, as a space-bar drag there opens it.
    auto *preview = qobject_cast<QQuickWindow *>(evaluate(page, QStringLiteral("dialog_selecPreview")).value<QObject *>());
    const std::pair<int, const char *> previewViews[] = {{int(GlobalEnums::StackView), "selection-preview-stack.png"},
                                                         {int(GlobalEnums::SuspensionView), "selection-preview-suspension.png"}};
    for (const auto &[view, file] : previewViews) {
        QVariant viewButton;
        if (sideBar)
            QMetaObject::invokeMethod(sideBar, "viewButton", Q_RETURN_ARG(QVariant, viewButton), Q_ARG(QVariant, view));
        auto *button = qobject_cast<QQuickItem *>(viewButton.value<QObject *>());
        if (!preview || !button || !button->isVisible() || !button->isEnabled())
            continue;
        button->setProperty("checked", true);
        ok = waitForViews(page, timeoutMs) && ok;
        // The figures are computed as a task: the picture waits until they are in.
        bool taken = false;
        const QMetaObject::Connection figures =
            QObject::connect(Jol::instance()->run()->selecPreview(), &SelecPreviewController::figuresTakenOver,
                             [&taken] { taken = true; });
        evaluate(page, QStringLiteral("UiLogic.triggerSelecPreview(0.25, 0.5)"));
        if (!waitFor([&taken] { return taken; }, timeoutMs)) {
            std::fputs("jol-shots: the selection preview's figures did not arrive in time\n", stderr);
            ok = false;
        }
        QObject::disconnect(figures);
        settle(600);
        ok = save(preview, QDir(outDir).filePath(QString::fromLatin1(file))) && ok;
    }
    if (preview)
        preview->setVisible(false);
    else {
        std::fputs("jol-shots: no selection-preview dialog found\n", stderr);
        ok = false;
    }

    if (!comparisonRun.isEmpty())
        ok = comparisonPictures(window, page, sideBar, QFileInfo(comparisonRun).absoluteFilePath(), outDir, timeoutMs, false,
                                refusals) && ok;

    // The report preferences pop-up over the inspection page.
    evaluate(page, QStringLiteral("popup_reportSettings.open()"));
    settle(600);
    ok = save(window, QDir(outDir).filePath(QStringLiteral("report-preferences.png"))) && ok;
    evaluate(page, QStringLiteral("popup_reportSettings.close()"));
    settle(300);
    if (!reportTravel.isEmpty())
        evaluate(page, reportTravel);
    ok = JolShots::takeReportPictures(window, outDir) && ok;

    ok = toolPopups(window, page, outDir) && ok;

    QObject *settingsWindow = nullptr;
    const auto windows = window->findChildren<QQuickWindow *>();
    for (QQuickWindow *w : windows) {
        if (w->objectName() == QLatin1String("settingsWindow"))
            settingsWindow = w;
    }
    if (auto *settings = qobject_cast<QQuickWindow *>(settingsWindow)) {
        settings->show();
        // Opening sizes the window from the screen; the pictures use the size asked for.
        settings->setMinimumSize(QSize());
        settings->resize(size);
        const QVariantList buttons = settings->property("pageButtons").toList();
        for (int index = 0; index < buttons.size(); ++index) {
            buttons.at(index).value<QObject *>()->setProperty("checked", true);
            settle(600);
            ok = save(settings, QDir(outDir).filePath(QStringLiteral("settings-%1.png").arg(index))) && ok;
        }
        if (buttons.isEmpty()) {
            std::fputs("jol-shots: the settings window has no pages\n", stderr);
            ok = false;
        }
        settings->close();
    } else {
        std::fputs("jol-shots: no settings window found\n", stderr);
        ok = false;
    }

    App::qmlEngine.reset();
    return ok ? 0 : 1;
}
