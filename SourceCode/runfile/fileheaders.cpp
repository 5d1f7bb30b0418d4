/*
 * Works out which header record starts a run file and reads it, from a device or from bytes in
 * memory. Both entry points take the model text from the first 44 bytes and pass recognise() a
 * small copy function, so the choice of record is made in one place.
 */
#include "runfile/fileheaders.h"

#include "core/globalconstants.h"
#include "runfile/recordtext.h"

#include <QIODevice>

namespace RunFileRecords {

namespace {

// The size of deviceModel, the first field of the V3, Pro and ZUROZA records.
constexpr int ModelFieldWidth = 44;

// Reads the record of the kind the model text names through readInto(target, size), which
// copies at most size bytes from the start of the file and returns how many it copied.
template<typename ReadInto>
HeaderRecord recognise(const QString &model, ReadInto readInto)
{
    using namespace RunInformations_NS;
    HeaderRecord header;
    // The record comes in default-built and is overwritten from the front, so bytes a short file
    // lacks keep their defaults. A 100-byte file taken as FileHeader_v3 gives bytesRead 100 and
    // dataOffset 248.
    auto take = [&](auto record) {
        header.bytesRead = readInto(reinterpret_cast<char *>(&record), qint64(sizeof record));
        header.dataOffset = qint64(sizeof record);
        return record;
    };

    if (model.compare(QLatin1String("PELDRIN-0"), Qt::CaseInsensitive) == 0) {
        const FileHeader_ZUROZA record = take(FileHeader_ZUROZA());
        header.deviceType = Zuroza;
        // 1.0 is exact in binary, so == is enough; any other value, including the default 0.0 of a
        // short file, counts as V1_1.
        header.fwVersion = record.firmwareVersion == 1.0 ? ZurozaV1_0 : ZurozaV1_1;
        header.record = QVariant::fromValue(record);
    } else if (DeviceModelsV3.contains(model, Qt::CaseSensitive)) {
        header.deviceType = Telemetry;
        header.fwVersion = V3_X;
        header.record = QVariant::fromValue(take(FileHeader_v3()));
    } else if (DeviceModelsV3Pro.contains(model, Qt::CaseSensitive)) {
        header.deviceType = Telemetry;
        header.fwVersion = V3_X_PRO;
        header.record = QVariant::fromValue(take(FileHeader_v3_Pro()));
    } else {
        // V2 files start with the date, so they are what matches nothing else.
        const FileHeader_v2 record = take(FileHeader_v2());
        header.deviceType = Telemetry;
        // The V2 version is text, and whatever is not exactly "2.0" counts as V2_X.
        header.fwVersion = RecordText::read(record.firmwareVersion) == QLatin1String("2.0") ? V2_0 : V2_X;
        header.record = QVariant::fromValue(record);
    }
    return header;
}

} // namespace

qint64 readBytes(QIODevice &device, char *target, qint64 size)
{
    qint64 total = 0;
    // A device may return fewer bytes than asked for, so reading goes on until the size is
    // reached; end of data and an error both just end the loop.
    while (total < size) {
        const qint64 got = device.read(target + total, size - total);
        if (got <= 0)
            break;
        total += got;
    }
    return total;
}

QString modelText(const QByteArray &firstBytes)
{
    return RecordText::read(firstBytes.constData(),
                            std::size_t(qMin(firstBytes.size(), ModelFieldWidth)));
}

HeaderRecord readHeaderRecord(QIODevice &device)
{
    device.seek(0);
    const QByteArray firstBytes = device.read(ModelFieldWidth);
    // The model text is part of the record in the newer kinds, so the record is read from byte 0
    // again.
    device.seek(0);
    return recognise(modelText(firstBytes), [&device](char *target, qint64 size) {
        return readBytes(device, target, size);
    });
}

HeaderRecord recogniseHeader(const QByteArray &fileStart)
{
    return recognise(modelText(fileStart.left(ModelFieldWidth)),
                     [&fileStart](char *target, qint64 size) {
                         const qint64 available = qMin(size, qint64(fileStart.size()));
                         std::memcpy(target, fileStart.constData(), std::size_t(available));
                         return available;
                     });
}

} // namespace RunFileRecords
