/*
 * Picks the map's colouring through QML expressions evaluated on the inspection page, saving one
 * PNG for each. The lap manager picture then takes its lines from the run itself: the first two
 * trigger times pick places on the GPS track, and a short line across the track at each goes to
 * the shared lap finder. The run must already be open, because its GPS and trigger data are read
 * directly.
 */
#include "glmode.h"

#include "channels/externaltrigger.h"
#include "channels/gpsdata.h"
#include "core/globalconstants.h"
#include "app/jol.h"
#include "run/run.h"
#include "run/rundata.h"
#include "analysis/lapfinder.h"
#include "windowgrab.h"

#include <QDir>
#include <QGeoCoordinate>
#include <QImage>
#include <QLineF>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace JolShots {
namespace {


// A line of about 20 m square to the track where it passes at a time, as the lap finder takes
// it: (latitude, longitude) points.
QLineF lineAcross(const GpsData *gps, double time)
{
    const SeriesVector &t = gps->getTime();
    const SeriesVector &lat = gps->getLatitude();
    const SeriesVector &lon = gps->getLongitude();
    const int n = std::min({t.size(), lat.size(), lon.size()});
    const auto at = [&](double x) {
        // First sample at or after x, which needs ascending times; an x past the end falls back to
        // the last sample.
        return std::min(int(std::lower_bound(t.begin(), t.begin() + n, x) - t.begin()), n - 1);
    };
    const int k0 = at(time - 1.0);
    const int k1 = at(time + 1.0);
    const double dLat = lat[k1] - lat[k0];
    const double dLon = lon[k1] - lon[k0];
    const double length = std::hypot(dLat, dLon);
    // Written as a negation so that a NaN length also yields the null line, which the caller tests
    // for.
    if (!(length > 0))
        return QLineF();
    const double half = 0.0001; // degrees
    const QPointF centre((lat[k0] + lat[k1]) / 2, (lon[k0] + lon[k1]) / 2);
    // The direction turned by 90 degrees and scaled to half: heading due north (dLon = 0) gives
    // (0, 0.0001), an east-west line.
    const QPointF normal(-dLon / length * half, dLat / length * half);
    return QLineF(centre + normal, centre - normal);
}

} // namespace

bool wantsGl(int argc, char *argv[])
{
    // Only the exact spellings match, so "--gl=1" does not count.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gl") == 0 || std::strcmp(argv[i], "-gl") == 0)
            return true;
    }
    return false;
}

bool takeMapPictures(QQuickWindow *window, QObject *page, const QString &outDir)
{
    bool ok = true;
    evaluate(page, QStringLiteral("UiLogic.mapAltPanelVisible = true"));
    const struct
    {
        int characteristic;
        const char *name;
    } pictures[] = {{MapCharacteristics_NS::GpsSpeed, "map-gps-speed"},
                    {MapCharacteristics_NS::Brakes, "map-brakes"},
                    {MapCharacteristics_NS::BottomOut, "map-bottom-out"}};
    for (const auto &picture : pictures) {
        // The enum value serves directly as the selector's index, so the two orders must agree.
        evaluate(page, QStringLiteral("map_altitude.selector.currentIndex = %1").arg(picture.characteristic));
        settle(800);
        // The save stands before "&& ok", so one failed picture does not skip the later ones.
        ok = savePicture(window, QDir(outDir).filePath(QLatin1String(picture.name) + QStringLiteral(".png"))) && ok;
    }

    RunData *run = Jol::instance()->run()->mainData();
    const QVariantList triggers = run->externalTrigger()->getTriggerTime();
    if (triggers.size() < 2)
        return ok;
    LapFinder *finder = Jol::instance()->run()->lapFinder();
    const double first = triggers[0].toDouble();
    const double second = triggers[1].toDouble();
    const QLineF start = lineAcross(run->gpsData(), first);
    // The split lies halfway in time: triggers at 10 and 70 put it at 40.
    const QLineF split = lineAcross(run->gpsData(), (first + second) / 2);
    // Checked before the pop-up opens, so this way out leaves nothing to close.
    if (start.isNull() || split.isNull()) {
        std::fputs("jol-shots: the track does not move at the trigger times\n", stderr);
        return false;
    }
    evaluate(page, QStringLiteral("popup_lapMgr.open()"));
    settle(600);
    finder->setIsOpenLap(false);
    finder->setStartP1(start.p1());
    finder->setStartP2(start.p2());
    finder->setSplitP1(split.p1());
    finder->setSplitP2(split.p2());
    evaluate(page, QStringLiteral("popup_lapMgr.apply()"));
    settle(800);
    ok = savePicture(window, QDir(outDir).filePath(QStringLiteral("lap-manager.png"))) && ok;
    evaluate(page, QStringLiteral("popup_lapMgr.close()"));
    settle(300);
    return ok;
}

} // namespace JolShots
