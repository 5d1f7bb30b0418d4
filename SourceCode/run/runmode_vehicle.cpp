/*
 * Turns vehicle records into channel samples, with a VehicleLayout saying which channels the
 * variable input words feed. decode() applies the preset, then takes the V2 or V3 path by firmware
 * version. Each path walks the data section first and reads the notes from where the walk left the
 * stream, so these two steps cannot be swapped. Product name, IMU chip and chart flags follow.
 */
#include "run/runmode_vehicle.h"

#include "core/cppuilogic.h"
#include "run/runcontroller.h"
#include "run/runinformations.h"

#include <QDebug>

VehicleRunMode::VehicleRunMode(RunStream *stream, RunController *controller, const VehicleLayout &layout)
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
    // Any other version gets the preset alone: no samples are appended and no notes are read.
    default:
        break;
    }
}

void VehicleRunMode::decodeV2X()
{
    using C = RunController;
    using RecordField::float32;
    using RecordField::number;
    if (m_layout.v2Log)
        qDebug() << m_layout.v2Log;
    RunController *c = controller;
    const std::array<int, 3> words = m_layout.v2Words;
    const bool brakeFiller = m_layout.v2BrakeFiller;
    // Latitude and longitude are integers in every V2 car or quad record, firmware 2.0 included.
    walkDataSection(RecordSizeV2, [c, words, brakeFiller](const uchar *r) {
        c->channel(C::Time).append(number<qint32>(r, 0) / 1000.0);
        c->channel(C::Suspension1).append(number<quint16>(r, 4));
        c->channel(C::Suspension1 + 1).append(number<quint16>(r, 6));
        for (int axis = 0; axis < 6; ++axis)
            c->channel(C::AccX + axis).append(number<qint16>(r, 8 + 2 * axis));
        for (int w = 0; w < 3; ++w) {
            // A zero in the layout means the word feeds no channel. Word w lies at byte 20 + 2 *
            // w, so w = 2 reads bytes 24 and 25.
            if (words[size_t(w)] != 0)
                c->channel(words[size_t(w)]).append(number<quint16>(r, 20 + 2 * w));
        }
        // One constant per record makes both brake channels grow in step with the time channel.
        if (brakeFiller) {
            c->channel(C::Brake1).append(1.0);
            c->channel(C::Brake1 + 1).append(1.0);
        }
        c->channel(C::Latitude).append(number<qint32>(r, 28));
        c->channel(C::Longitude).append(number<qint32>(r, 32));
        c->channel(C::Altitude).append(float32(r, 36));
        c->channel(C::GpsSpeed).append(float32(r, 40));
    });
    handOverNotes(NotesSizeV2, m_layout.logNotesPositionV2);
    uiLogic->setProductName(QStringLiteral("KORVEN-V2"));
    c->setImuChip(QStringLiteral("MPU6050"));
    showCharts(m_layout.charts);
}

void VehicleRunMode::decodeV3X()
{
    using RecordField::number;
    if (m_layout.v3Log)
        qDebug() << m_layout.v3Log;
    RunController *c = controller;
    const std::array<int, 8> inputs = m_layout.v3Inputs;
    // A Z3 ADO record is a V3 record followed by 12 more bytes: reading it whole keeps its
    // trigger, heart-rate and filler bytes from being taken for markers.
    const int recordSize = fwVersion() == RunInformations_NS::V3_X_PRO ? RecordSizePro : RecordSizeV3;
    walkDataSection(recordSize, [c, inputs](const uchar *r) {
        // This already stores the eight input words in the raw channels; the loop below appends
        // the same words again to the channels the layout names.
        appendV3Record(c, r);
        for (int ch = 0; ch < 8; ++ch) {
            if (inputs[size_t(ch)] != 0)
                c->channel(inputs[size_t(ch)]).append(number<quint16>(r, 4 + 2 * ch));
        }
    });
    handOverNotes(NotesSizeV3, false);
    uiLogic->setProductName(QStringLiteral("KORVEN-V3"));
    c->setImuChip(QStringLiteral("LSM6DSO"));
    showCharts(m_layout.charts);
}
