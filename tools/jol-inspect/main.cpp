// jol-inspect RUNFILE
//
// Reads the run through the same reader and calculation layers as the application and prints
// one line per series: "<name> n=<count> min=<v> max=<v> mean=<v>" (NaN samples are counted
// but take no part in the figures), then the run figures. Exit code 1 when the run cannot be
// read.

#include "channels/brakesdata.h"
#include "channels/cyclingcadencedata.h"
#include "channels/cyclingpowerdata.h"
#include "channels/externaltrigger.h"
#include "channels/gpsdata.h"
#include "channels/heartratedata.h"
#include "channels/pressuredata.h"
#include "channels/speeddata.h"
#include "channels/steeringdata.h"
#include "core/jol.h"
#include "core/qmlregistration.h"
#include "core/startup.h"
#include "run/run.h"
#include "run/runcontroller.h"
#include "run/rundata.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <cstdio>

namespace {
void printSeries(QTextStream &out, const QString &name, const QVector<double> &values)
{
    double minimum = qQNaN();
    double maximum = qQNaN();
    double sum = 0.0;
    int finite = 0;
    for (double v : values) {
        if (std::isnan(v))
            continue;
        minimum = finite == 0 ? v : std::min(minimum, v);
        maximum = finite == 0 ? v : std::max(maximum, v);
        sum += v;
        ++finite;
    }
    out << name << " n=" << values.size();
    if (finite > 0)
        out << " min=" << minimum << " max=" << maximum << " mean=" << sum / finite;
    out << '\n';
}

QVector<double> toSeries(const QVariantList &list)
{
    QVector<double> values;
    for (const QVariant &v : list)
        values.append(v.toDouble());
    return values;
}

void report(QTextStream &out, RunData *data)
{
    const RunController *controller = data->controller();
    out << "samples " << controller->channel(RunController::Time).size() << '\n';

    const BrakesData *brakes = data->brakesData();
    for (int i = 0; i < BrakesData::BrakeSlots; ++i) {
        const QString b = QStringLiteral("brake%1.").arg(i + 1);
        printSeries(out, b + "raw", brakes->brakeRaw(i));
        printSeries(out, b + "conv", brakes->brakeConv(i));
        printSeries(out, b + "chartTime", brakes->brakeChartTime(i));
        printSeries(out, b + "chart", brakes->brakeChart(i));
    }

    const SpeedData *speed = data->speedData();
    for (int i = 0; i < SpeedData::SensorSlots; ++i) {
        const QString s = QStringLiteral("speed%1.").arg(i + 1);
        printSeries(out, s + "time", speed->getSpeedTime(i));
        printSeries(out, s + "speed", speed->getSpeed(i));
        printSeries(out, s + "distance", speed->getDistance(i));
    }
    printSeries(out, "speed.totalDistance", speed->getTotalDistance());
    printSeries(out, "speed.wheelDiameter", speed->getWheelDiameter());
    out << "speed.sensorAvailable " << (speed->getSensorAvailable() ? "true" : "false") << '\n';

    const GpsData *gps = data->gpsData();
    out << "gps.sampleStep " << gps->getSampleStep() << " coordinateScale " << gps->getCoordinateScale() << '\n';
    printSeries(out, "gps.fullSpeed", gps->getFullSpeed());
    printSeries(out, "gps.fullDistance", gps->getFullDistance());
    printSeries(out, "gps.fullSteepness", gps->getFullSteepness());
    printSeries(out, "gps.time", gps->getTime());
    printSeries(out, "gps.latitude", gps->getLatitude());
    printSeries(out, "gps.longitude", gps->getLongitude());
    printSeries(out, "gps.altitude", gps->getAltitude());
    printSeries(out, "gps.speed", gps->getSpeed());
    printSeries(out, "gps.steepness", gps->getSteepness());
    printSeries(out, "gps.distance", gps->getDistance());
    out << "gps.totalDistance " << gps->getTotalDistance() << " meanSpeed " << gps->getMeanSpeed() << " maxSpeed "
        << gps->getMaxSpeed() << " movingTime " << gps->getMovingTime() << '\n';

    const SteeringData *steering = data->steeringData();
    for (int i = 0; i < SteeringData::SensorSlots; ++i) {
        const QString s = QStringLiteral("steering%1.").arg(i + 1);
        printSeries(out, s + "angle", steering->getSteering(i));
        printSeries(out, s + "velocity", steering->getSteeringVelocity(i));
    }

    const PressureData *pressure = data->pressureData();
    for (int i = 0; i < 2; ++i)
        printSeries(out, QStringLiteral("pressure%1").arg(i + 1), pressure->getPressure(i));

    printSeries(out, "heartRate", data->heartRateData()->series());
    printSeries(out, "cyclingPower", data->cyclingPowerData()->series());
    printSeries(out, "cyclingCadence", data->cyclingCadenceData()->series());
    printSeries(out, "trigger.times", toSeries(data->externalTrigger()->getTriggerTime()));
    printSeries(out, "trigger.laps", toSeries(data->externalTrigger()->getLaps()));
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // An inspection never asks the update feed.
    qputenv("JOL_UPDATE_FEED_URL", "");
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("JOL-Tech"));
    QCoreApplication::setApplicationName(QStringLiteral("JOL-Telemetry"));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: jol-inspect RUNFILE\n");
        return 2;
    }

    App::qmlEngine = QSharedPointer<QQmlApplicationEngine>(new QQmlApplicationEngine);
    registerQmlTypes();

    RunData *data = Jol::instance()->run()->mainData();
    int result = 1;
    QObject::connect(data->controller(), &RunController::allCalculationsFinished, &app, [&] {
        QTextStream out(stdout);
        report(out, data);
        result = 0;
        app.quit();
    }, Qt::QueuedConnection);
    QObject::connect(data->controller(), &RunController::stoppedLoading, &app, [&] {
        std::fprintf(stderr, "jol-inspect: the run could not be read\n");
        app.quit();
    }, Qt::QueuedConnection);
    QTimer::singleShot(0, &app, [&] {
        Jol::instance()->openRun(QUrl::fromLocalFile(QFileInfo(args.at(1)).absoluteFilePath()));
    });
    app.exec();
    releaseQmlEngine();
    return result;
}
