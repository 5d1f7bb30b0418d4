#include "runfile/customrunmode_calderun.h"


#include "core/functions.h"
#include "runfile/readfacts.h"
#include "runfile/calderun.h"
#include "runfile/fileheaders.h"
#include "runfile/headerdatamanager.h"
#include "runfile/readhost.h"
#include "runfile/runread.h"
#include "runfile/runmode_bike.h"
#include "runfile/runstream.h"

#include <QDebug>

namespace {
using C = ReadHost;
constexpr int PacketBodySize = 246;
constexpr int PressureSamples = 121;
constexpr int ImuSamples = 20;
constexpr uchar PacketMark = 0xFD;
constexpr uchar KindImu = 0;
constexpr uchar KindPressure = 1;

// Unit clocks give two-digit years; the date texts read them as 20yy, and so does the
// alignment of the customer sensors with the run.
quint16 fullYear(uint year)
{
    return quint16(year < 100 ? year + 2000 : year);
}

int localSeconds(uint year, uint month, uint day, uint hour, uint minute, uint second)
{
    return int(Functions::makeTime(fullYear(year), quint8(month), quint8(day), quint8(hour), quint8(minute),
                                   quint8(second)));
}
} // namespace

CustomRunMode_Calderun::CustomRunMode_Calderun(RunStream *stream, ReadHost *controller)
    : QObject(nullptr)
    , RunModeBase(stream, controller)
{
    setSuspCount(2);
    // The customer's views; menu and run controls stay with the product name.
    readFacts->selectViews(QStringLiteral("CALDERUN"));
}

void CustomRunMode_Calderun::decode()
{
    RunRead *c = read;
    c->presetMtb();
    read->calderun = true;
    c->setCount(C::PressureCount, 2);

    RecordField::Routes routes;
    RunMode_Bike::addV2Routes(c, routes, false);
    decodeRecords(RecordSizeV2, routes);
    // The notes are handed over only once the whole file has been read.
    const QVariant notesRecord = readNotes(NotesSizeV2, true);
    c->setImuChip(QStringLiteral("MPU6050"));

    qDebug() << "starting decoding calderun data";
    char separator;
    const bool separated = stream->read(&separator, 1);
    QByteArray customerBytes(int(sizeof(FileHeaderCalderun)), '\0');
    const bool headerComplete = stream->read(customerBytes.data(), customerBytes.size()) && separated;
    // A file whose notes are whole goes on with the customer's header and data; one cut before
    // its notes end says so already.
    c->customerDataCut = !headerComplete && c->notesBlockComplete();
    const FileHeaderCalderun customer = RunFileRecords::fromBytes<FileHeaderCalderun>(customerBytes);

    c->customStartMillis = customer.startingMillis;
    c->customStartTime =
        localSeconds(customer.year, customer.month, customer.day, customer.hour, customer.minute, customer.second);
    const HeaderValues &run = headerValues();
    c->runStartTime = localSeconds(run.gpsYear, run.gpsMonth, run.gpsDay, run.gpsHour, run.gpsMinute, run.gpsSecond);

    if (headerComplete) {
        c->customerHeader = QByteArray(1, separator) + customerBytes;
        readPackets(customer);
    }

    qDebug() << "Calderun data decoded";
    passNotes(notesRecord);
    readFacts->setProductName(QStringLiteral("KORVEN-V2"));
    readFacts->setCustomRunType(QStringLiteral("CALDERUN"));

    // Raised whether or not packets of a sensor were found.
    using S = RunSensors;
    haveSensors({S::InternalImu, S::Gps, S::Suspension1, S::Suspension2, S::Brake1, S::Brake2, S::WheelSpeed1,
                 S::ExtImu1, S::ExtImu2, S::Pressure1, S::Pressure2, S::LeanAngle});
}

void CustomRunMode_Calderun::readPackets(const FileHeaderCalderun &customer)
{
    using RecordField::number;
    RunRead *c = read;
    uchar head[4];
    uchar body[PacketBodySize];
    while (!stream->atEnd()) {
        const qint64 at = stream->position();
        if (!stream->read(reinterpret_cast<char *>(head), 4)) {
            // Unnamed packets are passed over four bytes at a time, so a stream may end in a few
            // bytes that start no packet; a packet's own head cut short is a cut packet.
            c->customerDataCut = stream->device() && at >= 0 && at < stream->device()->size() && head[0] == PacketMark;
            break;
        }
        if (head[0] != PacketMark || head[1] != PacketMark || (head[2] != KindPressure && head[2] != KindImu))
            continue;
        const bool pressure = head[2] == KindPressure;
        // With two sensors of one kind on the same id, the first takes every packet.
        int sensor = -1;
        if (head[3] == (pressure ? customer.idPressureSensor1 : customer.idImuSensor1))
            sensor = 0;
        else if (head[3] == (pressure ? customer.idPressureSensor2 : customer.idImuSensor2))
            sensor = 1;
        if (sensor < 0)
            continue;
        // A packet cut short by the end of the file is dropped whole, so that every time
        // entry has its full set of samples.
        if (!stream->read(reinterpret_cast<char *>(body), PacketBodySize)) {
            c->customerDataCut = true;
            break;
        }
        c->customerPackets.append(reinterpret_cast<const char *>(head), 4);
        c->customerPackets.append(reinterpret_cast<const char *>(body), PacketBodySize);
        const double time = number<qint32>(body, 0) / 1000.0;
        if (pressure) {
            c->setPresent(C::PresentPressure1 + sensor);
            c->decodeChannel(C::Pressure1Time + sensor).append(time);
            SeriesVector &samples = c->decodeChannel(C::Pressure1 + sensor);
            for (int i = 0; i < PressureSamples; ++i)
                samples.append(number<quint16>(body, 4 + 2 * i));
        } else {
            c->setPresent(C::PresentExtImu1 + sensor);
            c->decodeChannel(C::ExtImu1Time + sensor).append(time);
            for (int i = 0; i < ImuSamples; ++i) {
                const uchar *sample = body + 4 + 12 * i;
                for (int axis = 0; axis < 3; ++axis) {
                    c->decodeChannel(C::ExtImu1AccX + 2 * axis + sensor)
                        .append(number<qint16>(sample, 2 * axis) * 0.488 / 1000);
                    c->decodeChannel(C::ExtImu1AccX + 6 + 2 * axis + sensor)
                        .append(number<qint16>(sample, 6 + 2 * axis) * 8.75 / 1000);
                }
            }
        }
    }
}
