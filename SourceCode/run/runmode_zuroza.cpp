#include "run/runmode_zuroza.h"

#include "charts/chartsvisibmgr.h"
#include "core/cppuilogic.h"
#include "run/headerdatamanager.h"
#include "run/runcontroller.h"
#include "run/runinformations.h"
#include "run/runstream.h"

#include <QtEndian>
#include <cstdlib>

namespace {
constexpr quint32 RecordTag = 0xFFFFFFFFu;
constexpr int RecordSize = 44;

// The channels a timing device has no sensor for still get one value per record.
double fillerValue()
{
    return double(std::rand() % 2 + 1);
}
} // namespace

RunMode_Zuroza::RunMode_Zuroza(RunStream *stream, RunController *controller)
    : QObject(nullptr)
    , RunModeBase(stream, controller)
{
}

void RunMode_Zuroza::decode()
{
    controller->presetZuroza();
    const int generation = fwVersion();
    if (generation == RunInformations_NS::ZurozaV1_0 || generation == RunInformations_NS::ZurozaV1_1)
        readRecords();
}

void RunMode_Zuroza::readRecords()
{
    using C = RunController;
    using RecordField::float32;
    using RecordField::number;
    RunController *c = controller;
    const HeaderValues header = headerData()->values();
    c->setImuChip(header.hardwareVersion == 1.0 ? QStringLiteral("MPU6050") : QStringLiteral("LSM6DSO"));

    uchar tagBytes[4];
    uchar record[RecordSize];
    while (!stream->atEnd()) {
        if (!stream->read(reinterpret_cast<char *>(tagBytes), 4))
            break;
        m_tag = qFromLittleEndian<quint32>(tagBytes);
        if (m_tag != RecordTag)
            continue;
        // A record cut short by the end of the file is dropped whole.
        if (!stream->read(reinterpret_cast<char *>(record), RecordSize))
            break;
        c->decodeChannel(C::Time).append(number<quint32>(record, 0) / 1000.0);
        for (int channel : {int(C::Suspension1), C::Suspension1 + 1, int(C::Brake1), C::Brake1 + 1})
            c->decodeChannel(channel).append(fillerValue());
        c->decodeChannel(C::Speed1).append(float32(record, 32));
        for (int axis = 0; axis < 6; ++axis)
            c->decodeChannel(C::AccX + axis).append(number<qint16>(record, 4 + 2 * axis));
        c->decodeChannel(C::Latitude).append(number<qint32>(record, 16));
        c->decodeChannel(C::Longitude).append(number<qint32>(record, 20));
        c->decodeChannel(C::Altitude).append(float32(record, 24));
        c->decodeChannel(C::GpsSpeed).append(float32(record, 28));
        c->decodeChannel(C::ExternalTrigger).append(number<qint8>(record, 36));
        c->decodeChannel(C::HeartRate).append(number<quint8>(record, 37));
        c->decodeChannel(C::CyclingPower).append(number<quint16>(record, 38));
        c->decodeChannel(C::Cadence).append(number<quint16>(record, 40));
    }

    uiLogic->setProductName(QStringLiteral("PELDRIN-0"));

    ChartsVisibMgr *charts = chartsVisibility;
    charts->setSusp1(false);
    charts->setSusp2(false);
    charts->setBrake1(false);
    charts->setBrake2(false);
    charts->setInternalImu(true);
    charts->setInternalGPS(true);
    if (header.speedSensor)
        charts->setSpeed1(true);
    if (fwVersion() == RunInformations_NS::ZurozaV1_1) {
        if (header.heartRateSensor != 0)
            charts->setHeartRate(true);
        if (header.powerSensor != 0) {
            charts->setCyclingPower(true);
            charts->setCyclingCadence(true);
        }
    }
    Q_EMIT charts->visibilityChanged();
}
