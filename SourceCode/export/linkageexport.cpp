// The selection of the main run as a ".jolLinkage" file for the linkage-design program: a V2
// header, then per sample the marker twice and a 128-byte record of physical values.

#include "export/exportrun.h"
#include "export/recordsink.h"

#include "channels/accelerometerdata.h"
#include "channels/brakesdata.h"
#include "channels/gpsdata.h"
#include "channels/speeddata.h"
#include "channels/suspensiondata.h"
#include "runfile/fileheaders.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "runfile/runinformations.h"

namespace {
using namespace ExportFields;

// 8 bytes of time field plus fifteen 8-byte doubles: 8 + 15 * 8 = 128. Adding or removing a series
// changes this size too.
constexpr int LinkageRecordSize = 128;

// The values of the record after its time field, in record order from byte 8.
QVector<StoredSeries> linkageSeries(const RunData &data)
{
    // The list order is the file layout: entry k lands at byte 8 + 8 * k, so the speed (k = 10)
    // sits at byte 88 and the GPS speed (k = 14) fills the last bytes, 120 to 127.
    const SuspensionData &suspension = *data.suspensionData();
    const AccelerometerData &imu = *data.accelerometerData();
    const BrakesData &brakes = *data.brakesData();
    const GpsData &gps = *data.gpsData();
    return {suspension.travelPercent[0], suspension.travelPercent[1],
            imu.scaledAccX(), imu.scaledAccY(), imu.scaledAccZ(),
            imu.scaledGyroX(), imu.scaledGyroY(), imu.scaledGyroZ(),
            brakes.brakeConv(0), brakes.brakeConv(1),
            data.speedData()->getSpeed(0),
            gps.getFullLatitude(), gps.getFullLongitude(), gps.getFullAltitude(), gps.getFullSpeed()};
}
} // namespace

bool ExportRun::writeLinkageFile(const QString &path, QString *error)
{
    RecordSink out(path);
    if (!startExport(out, error))
        return false;
    const RunData &data = *m_mainData;
    const int generation = data.controller()->fwVersion_E();
    const bool v2 = generation == RunInformations_NS::V2_0 || generation == RunInformations_NS::V2_X;
    // Only a run of the V2 generations passes on its own raw header; for the others a
    // default-constructed one keeps the start of the file in the same layout.
    out.append(RunFileRecords::toBytes(v2 ? RunFileRecords::fromVariant<FileHeader_v2>(data.controller()->rawHeader())
                                          : FileHeader_v2()));

    const quint16 marker = 0xFFFF;
    const SeriesVector &time = data.controller()->channel(RunController::Time).doublesVector();
    const QVector<StoredSeries> series = linkageSeries(data);
    const int start = selectionStartIndex();
    const int end = selectionEndIndex();
    for (int i = start; i < end; ++i) {
        // The pointer holds only until the next append, which may flush or reallocate the buffer,
        // so the record is filled completely within this pass.
        uchar *r = out.append(4 + LinkageRecordSize);
        qToLittleEndian<quint16>(marker, r);
        qToLittleEndian<quint16>(marker, r + 2);
        r += 4;
        // Time takes bytes 0 to 3; bytes 4 to 7 keep the zeros that append filled in.
        putInteger<qint32>(r, 0, millisecondsOf(sampleAt(time, i)));
        for (int k = 0; k < series.size(); ++k)
            putFloat64(r, 8 + 8 * k, series.at(k).value(i));
    }
    // The commit comes before the program is started, because the finished file stands at the path
    // only from then on.
    if (!out.commit(error))
        return false;
    openLinkageSoftware(path);
    return true;
}
