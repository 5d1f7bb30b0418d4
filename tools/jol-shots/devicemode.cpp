#include "devicemode.h"

#include "app/dialogprompts.h"
#include "app/jol.h"
#include "app/startup.h"
#include "device/connectionmanager.h"
#include "device/device.h"
#include "unit-sim/unitsimulator.h"
#include "windowgrab.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>

namespace JolShots {
namespace {

// Lets fades and list layouts come to rest before a picture.
void rest()
{
    settle(500);
}

// The device pages animate as they open: let them come to rest before each picture.
bool restAndSave(QQuickWindow *window, const QString &path)
{
    rest();
    return savePicture(window, path);
}

// Runs with the names and sizes a unit's card holds after a day out.
void addDemoRuns(UnitSim::Simulator &unit)
{
    const struct {
        const char *name;
        qint64 size;
    } runs[] = {
        {"2024-05-12_Bike-park_Run01.jol", 13107200},
        {"2024-05-12_Bike-park_Run02.jol", 12058624},
        {"2024-05-12_Bike-park_Run03_with_a_rather_long_name.jol", 9961472},
        {"2024-05-19_Enduro_Stage1.jol", 25690112},
        {"2024-05-19_Enduro_Stage2.jol", 31457280},
        {"2024-06-02_Training.jol", 524288},
    };
    for (const auto &run : runs)
        unit.addRun(QString::fromLatin1(run.name), QByteArray(1024, 'r'), run.size);
}

// The device window with the message box its work raised, each where the platform placed it,
// the box over the window; the box is then closed. False when no box came up.
bool saveMessageOver(QQuickWindow *deviceWindow, const std::function<void()> &raise, const QString &path)
{
    bool shown = false;
    bool saved = false;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        shown = true;
        settle(300);
        const QImage window = grabWindow(deviceWindow);
        const QImage message = box->grab().toImage();
        const QRect windowRect = deviceWindow->geometry();
        const QRect boxRect = box->frameGeometry();
        const QRect area = windowRect.united(boxRect);
        QImage picture(area.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::black);
        QPainter painter(&picture);
        painter.drawImage(windowRect.topLeft() - area.topLeft(), window);
        painter.drawImage(box->geometry().topLeft() - area.topLeft(), message);
        painter.end();
        saved = picture.save(path);
        if (saved)
            std::printf("%s\n", qPrintable(path));
        box->accept();
    });
    poll.start();
    raise();
    waitFor([&] { return shown; }, 10000);
    poll.stop();
    return saved;
}

} // namespace

void pointUnitAtClosedPort()
{
    UnitSim::Simulator probe;
    if (!probe.start(0))
        return;
    const QString url = probe.baseUrl();
    probe.stop();
    qputenv("JOL_UNIT_URL", url.toLatin1());
}

int runDeviceMode(const QString &kind, const QString &outDir, int width, int height)
{
    UnitSim::Options options;
    if (!UnitSim::kindFromName(kind, &options.kind)) {
        std::fprintf(stderr, "jol-shots: unknown unit kind %s (%s)\n", qPrintable(kind),
                     qPrintable(UnitSim::kindNames().join(QStringLiteral(", "))));
        return 2;
    }
    if (outDir.isEmpty() || !QDir().mkpath(outDir)) {
        std::fputs("jol-shots: give an --out DIR that can be created\n", stderr);
        return 2;
    }
    options.battery = 64;
    UnitSim::Simulator unit(options);
    addDemoRuns(unit);
    if (!unit.start(0)) {
        std::fputs("jol-shots: the simulated unit cannot listen on 127.0.0.1\n", stderr);
        return 1;
    }
    qputenv("JOL_UNIT_URL", unit.baseUrl().toLatin1());

    QQuickWindow *mainWindow = loadMainWindow(width, height);
    if (!mainWindow)
        return 1;

    Device *device = Jol::instance()->device();
    ConnectionManager *connMgr = device->connMgr();
    int answers = 0;
    int liveUpdates = 0;
    QObject::connect(connMgr, &ConnectionManager::responseRecived, [&] { ++answers; });
    QObject::connect(connMgr, &ConnectionManager::liveDataUpdated, [&] { ++liveUpdates; });
    auto answered = [&](const std::function<void()> &ask) {
        const int before = answers;
        ask();
        return waitFor([&] { return answers > before; }, 10000);
    };

    auto *statusPanel = mainWindow->findChild<QQuickItem *>(QStringLiteral("deviceStatusPanel"));
    auto *deviceWindow = mainWindow->findChild<QQuickWindow *>(QStringLiteral("deviceWindow"));
    if (!statusPanel || !deviceWindow) {
        std::fputs("jol-shots: no device window or status panel found\n", stderr);
        return 1;
    }
    const QDir out(outDir);
    const QString prefix = QStringLiteral("device-%1-").arg(kind);
    bool ok = true;

    // The status panel, as the pointer on the side bar's Device button shows it.
    ok = answered([&] { statusPanel->setProperty("hovered", true); }) && ok;
    ok = restAndSave(mainWindow, out.filePath(prefix + QStringLiteral("status.png"))) && ok;
    statusPanel->setProperty("hovered", false);

    // The window on each tab the unit offers.
    deviceWindow->show();
    // The share of the screen the window takes when it opens.
    deviceWindow->resize(qRound(0.4 * width), qRound(0.8 * height));
    waitFor([&] { return device->connected(); }, 10000);
    auto *tabBar = deviceWindow->property("tabBar").value<QObject *>();
    auto *overlay = deviceWindow->property("busyOverlay").value<QQuickItem *>();
    const QStringList tabNames = {QStringLiteral("runs"), QStringLiteral("bike"), QStringLiteral("config"),
                                  QStringLiteral("live")};
    for (int tab = 0; tab < tabNames.size() && tabBar; ++tab) {
        QQuickItem *button = nullptr;
        QMetaObject::invokeMethod(tabBar, "itemAt", Q_RETURN_ARG(QQuickItem *, button), Q_ARG(int, tab));
        if (button && !button->property("enabled").toBool())
            continue;
        const int liveBefore = liveUpdates;
        tabBar->setProperty("currentIndex", tab);
        if (tab == 3)
            waitFor([&] { return liveUpdates > liveBefore + 1; }, 10000);
        // The page as it reads once the unit has answered.
        waitFor([&] { return !deviceWindow->property("busy").toBool() && overlay && !overlay->isVisible(); }, 10000);
        ok = restAndSave(deviceWindow, out.filePath(prefix + QStringLiteral("tab%1-%2.png").arg(tab).arg(tabNames.at(tab))))
             && ok;
    }
    tabBar->setProperty("currentIndex", 0);
    rest();

    // A message of the window's work, above the window: a run whose name would leave the
    // download folder is refused.
    {
        DialogPrompts dialogs;
        UserPrompts *previous = UserPrompts::install(&dialogs);
        unit.addRun(QStringLiteral("../escape.jol"), QByteArray(16, 'r'));
        answered([&] { connMgr->reciveRunsList(); });
        ok = saveMessageOver(deviceWindow, [&] { connMgr->downloadRun(QStringLiteral("../escape.jol")); },
                             out.filePath(prefix + QStringLiteral("message.png")))
             && ok;
        UserPrompts::install(previous);
    }

    // The unit gone: the disconnected page, and the panel's failure.
    unit.stop();
    answered([&] { connMgr->reciveDeviceConfig(); });
    waitFor([&] { return !device->connected(); }, 10000);
    ok = restAndSave(deviceWindow, out.filePath(prefix + QStringLiteral("disconnected.png"))) && ok;
    deviceWindow->close();
    ok = answered([&] { statusPanel->setProperty("hovered", true); }) && ok;
    ok = restAndSave(mainWindow, out.filePath(prefix + QStringLiteral("status-failed.png"))) && ok;

    App::qmlEngine.reset();
    return ok ? 0 : 1;
}

} // namespace JolShots
