#include "runfile/runmode_vehicle.h"

#include "runfile/fileheaders.h"
#include "runfile/readfacts.h"
#include "runfile/readhost.h"
#include "runfile/runread.h"
#include "runfile/runinformations.h"

#include <QDebug>

VehicleRunMode::VehicleRunMode(RunStream *stream, ReadHost *controller, const VehicleLayout &layout)
    : QObject(nullptr)
    , RunModeBase(stream, controller)
    , m_layout(layout)
{
}

void VehicleRunMode::decode()
{
    applyPreset();
    switch (fwVersion()) {
    case RunInformations_NS::V2_0:
    case RunInformations_NS::V2_X:
        decodeV2X();
        break;
    case RunInformations_NS::V3_X:
    case RunInformations_NS::V3_X_PRO:
        decodeV3X();
        break;
    default:
        break;
    }
}

void VehicleRunMode::decodeV2X()
{
    using C = ReadHost;
    if (m_layout.v2Log)
        qDebug() << m_layout.v2Log;
    RunRead *c = read;
    const std::array<int, 3> words = m_layout.v2Words;
    const bool brakeFiller = m_layout.v2BrakeFiller;
    // Latitude and longitude are integers in every V2 car or quad record, firmware 2.0 included.
    using K = RecordField::Kind;
    RecordField::Routes routes{{0, K::Millis, &c->decodeChannel(C::Time)},
                               {4, K::UInt16, &c->decodeChannel(C::Suspension1)},
                               {6, K::UInt16, &c->decodeChannel(C::Suspension1 + 1)}};
    for (int axis = 0; axis < 6; ++axis)
        routes.push_back({8 + 2 * axis, K::Int16, &c->decodeChannel(C::AccX + axis)});
    for (int w = 0; w < 3; ++w) {
        if (words[size_t(w)] != 0)
            routes.push_back({20 + 2 * w, K::UInt16, &c->decodeChannel(words[size_t(w)])});
    }
    if (brakeFiller) {
        routes.push_back({0, K::One, &c->decodeChannel(C::Brake1)});
        routes.push_back({0, K::One, &c->decodeChannel(C::Brake1 + 1)});
    }
    routes.push_back({28, K::Int32, &c->decodeChannel(C::Latitude)});
    routes.push_back({32, K::Int32, &c->decodeChannel(C::Longitude)});
    routes.push_back({36, K::Float32, &c->decodeChannel(C::Altitude)});
    routes.push_back({40, K::Float32, &c->decodeChannel(C::GpsSpeed)});
    decodeRecords(RecordSizeV2, routes);
    handOverNotes(NotesSizeV2, m_layout.logNotesPositionV2);
    readFacts->setProductName(QStringLiteral("KORVEN-V2"));
    c->setImuChip(QStringLiteral("MPU6050"));
    haveSensors(m_layout.sensors);
}

void VehicleRunMode::decodeV3X()
{
    if (m_layout.v3Log)
        qDebug() << m_layout.v3Log;
    RunRead *c = read;
    const std::array<int, 8> inputs = m_layout.v3Inputs;
    // A Z3 ADO record is a V3 record followed by 12 more bytes: reading it whole keeps its
    // trigger, heart-rate and filler bytes from being taken for markers.
    const int recordSize = fwVersion() == RunInformations_NS::V3_X_PRO ? RecordSizePro : RecordSizeV3;
    RecordField::Routes routes;
    addV3Routes(c, routes);
    for (int ch = 0; ch < 8; ++ch) {
        if (inputs[size_t(ch)] != 0)
            routes.push_back({4 + 2 * ch, RecordField::Kind::UInt16, &c->decodeChannel(inputs[size_t(ch)])});
    }
    decodeRecords(recordSize, routes);
    if (fwVersion() == RunInformations_NS::V3_X_PRO)
        takeProBrakeKinds();
    handOverNotes(NotesSizeV3, false);
    readFacts->setProductName(QStringLiteral("KORVEN-V3"));
    c->setImuChip(QStringLiteral("LSM6DSO"));
    haveSensors(m_layout.sensors);
}

void VehicleRunMode::takeProBrakeKinds()
{
    // The brakes are converted by kind for a Z3 ADO unit, which records the kind of each input
    // in its header: a brake input takes the kind its sensor type names, any other the
    // header's sampling mode, as on the other units.
    const FileHeader_v3_Pro header = RunFileRecords::fromVariant<FileHeader_v3_Pro>(read->rawHeader);
    const std::array<int, 8> inputs = m_layout.v3Inputs;
    for (int ch = 0; ch < 8; ++ch) {
        const int brake = inputs[size_t(ch)] - ReadHost::Brake1;
        if (inputs[size_t(ch)] == 0 || brake < 0 || brake >= int(read->brakeKinds.size()))
            continue;
        const QString kind = brakeKindOf(header.sensorType[ch]);
        read->brakeKinds[size_t(brake)] = kind.isEmpty() ? headerValues().samplingMode : kind;
    }
}
