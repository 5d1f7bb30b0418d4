// MapCharacteristics::updateData on the reference workload, a generated one-hour 1000 Hz bike
// run (V3 MTB), for None, GPS speed, Brakes and Bottom-out, over the whole run and over a
// ten-minute selection. It runs at every applied selection, so it must stay well under a frame
// budget of interaction (target: 50 ms).
//
// Run: build-bench/bench/bench_mapchars (a Release build configured with -DJOL_BUILD_BENCH=ON)
//
// BM_OverlayWindowMove: the painted track's reaction to a moved selection (the map's track
// where the software scene graph draws no map polylines): a tenth of the run moved between two
// places, the overlay given the new pieces and painted, on a map of 440 x 360 pixels showing the
// whole track. Time: the paint alone (the pieces' making is BM_UpdateData's); counter best_ms.
//
// BM_LiteralBottomOutMarkers builds the same markers the literal way, one GPS position query
// (a scan from the first GPS time) per bottomed-out sample; its counter ratio_to_walk gives its
// time over that of the one forward walk that updateData uses.

#include "bench/support/benchapp.h"
#include "channels/gpsdata.h"
#include "channels/suspensiondata.h"
#include "core/cppuilogic.h"
#include "core/globalconstants.h"
#include "app/jol.h"
#include "app/qmlregistration.h"
#include "app/startup.h"
#include "jolgen/jolgen.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "analysis/mapcharacteristics.h"
#include "analysis/maptrackoverlay.h"
#include "flatmap/flatmercatormap.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <limits>

using MapCharacteristics_NS::MapChars;

namespace {

void selectWindow(bool tenMinutes)
{
    CppUiLogic::instance()->setSelectionFromAxis(tenMinutes ? 0.25 : 0.0);
    CppUiLogic::instance()->setSelectionToAxis(tenMinutes ? 0.25 + 10.0 / 60.0 : 1.0);
}

void BM_UpdateData(benchmark::State &state)
{
    MapCharacteristics *chars = Jol::instance()->run()->mapCharacteristics();
    chars->setCharacteristic(int(state.range(0)));
    selectWindow(state.range(1) != 0);
    for (auto _ : state) {
        // Emptied first, so every call builds and announces its lists as after a new selection.
        state.PauseTiming();
        chars->setPolylines({});
        chars->setBottomouts({});
        state.ResumeTiming();
        chars->updateData();
        // The segments are made as the map's polylines read them.
        benchmark::DoNotOptimize(chars->polylines());
    }
    state.counters["segments"] = chars->polylines().size();
    state.counters["markers"] = chars->bottomouts().size();
    state.counters["positions"] = Jol::instance()->run()->mainData()->gpsData()->getTime().size();
    selectWindow(false);
}

// The literal marker placement: a scan for the first GPS time not before each marker's time.
void BM_LiteralBottomOutMarkers(benchmark::State &state)
{
    const RunData *run = Jol::instance()->run()->mainData();
    const GpsData *gps = run->gpsData();
    const SuspensionData *susp = run->suspensionData();
    const auto &t = gps->getTime();
    const auto &st = susp->suspTime[0];
    const auto &fork = susp->travelPercent[0];
    const auto &shock = susp->travelPercent[1];
    QElapsedTimer walkClock;
    walkClock.start();
    const QVariantList walked = MapCharacteristics::bottomOutMarkers(t, gps->getLatitude(), gps->getLongitude(), st,
                                                                     fork, shock);
    const double walkNs = double(walkClock.nsecsElapsed());
    double literalNs = 0;
    int count = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QVariantList markers;
        for (int i = 0; i < st.size(); i += 2) {
            const bool f = i < fork.size() && fork[i] > 95.0;
            const bool s = i < shock.size() && shock[i] > 95.0;
            if (!f && !s)
                continue;
            int g = 0;
            while (g < t.size() - 1 && t[g] < st[i])
                ++g;
            QVariantMap m;
            m.insert(QStringLiteral("latitude"), gps->getLatitude()[g]);
            m.insert(QStringLiteral("longitude"), gps->getLongitude()[g]);
            if (f)
                markers.append(m);
            if (s)
                markers.append(m);
        }
        benchmark::DoNotOptimize(markers);
        count = markers.size();
        literalNs = double(clock.nsecsElapsed());
    }
    state.counters["markers"] = count;
    state.counters["walk_ms"] = walkNs / 1e6;
    state.counters["ratio_to_walk"] = walkNs > 0 ? literalNs / walkNs : 0.0;
    if (count != walked.size())
        state.SkipWithError("the literal markers differ in number from the walk's");
}

void BM_OverlayWindowMove(benchmark::State &state)
{
    MapCharacteristics *chars = Jol::instance()->run()->mapCharacteristics();
    chars->setCharacteristic(int(state.range(0)));
    const GpsData *gps = Jol::instance()->run()->mainData()->gpsData();
    const auto &lat = gps->getLatitude();
    const auto &lon = gps->getLongitude();
    const QRectF bounds = FlatMercatorMap::mercatorBounds(lat, lon);
    FlatMercatorMap map;
    map.setSize(QSizeF(440, 360));
    map.centre = bounds.center();
    map.scale = 0.95 * std::min(map.width() / bounds.width(), map.height() / bounds.height());
    MapTrackOverlay overlay(&map);
    overlay.setSize(map.size());
    overlay.setLineWidth(5);
    overlay.setMapItem(&map);
    QImage image(map.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&] {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        overlay.paint(&painter);
    };
    const auto select = [&](double from) {
        CppUiLogic::instance()->setSelectionFromAxis(from);
        CppUiLogic::instance()->setSelectionToAxis(from + 0.1);
        chars->updateData();
        overlay.setTrack(chars->track());
    };
    select(0.6);
    paint();
    double best = std::numeric_limits<double>::infinity();
    int step = 0;
    for (auto _ : state) {
        select(step++ % 2 == 0 ? 0.3 : 0.6);
        QElapsedTimer clock;
        clock.start();
        paint();
        const double ms = clock.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms / 1000.0);
        best = std::min(best, ms);
    }
    state.counters["best_ms"] = best;
    selectWindow(false);
}

void registerAll()
{
    benchmark::RegisterBenchmark("BM_OverlayWindowMove", BM_OverlayWindowMove)
        ->Arg(int(MapChars::None))
        ->Arg(int(MapChars::GpsSpeed))
        ->ArgName("char")
        ->UseManualTime()
        ->Iterations(40)
        ->Unit(benchmark::kMillisecond);
    for (int c : {int(MapChars::None), int(MapChars::GpsSpeed), int(MapChars::Brakes), int(MapChars::BottomOut)}) {
        benchmark::RegisterBenchmark("BM_UpdateData", BM_UpdateData)
            ->Args({c, 0})
            ->Args({c, 1})
            ->ArgNames({"char", "tenMin"})
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_LiteralBottomOutMarkers", BM_LiteralBottomOutMarkers)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    return BenchApp::run(argc, argv, [] {
        if (!BenchApp::openHourRun())
            return false;
        registerAll();
        return true;
    });
}
