#include "runfile/runcontroller.h"

#include "core/functions.h"
#include "core/filenames.h"
#include "core/userprompts.h"
#include "runfile/customrunmode_calderun.h"
#include "runfile/headerdatamanager.h"
#include "runfile/fileheaders.h"
#include "runfile/notes.h"
#include "runfile/runrecord.h"
#include "runfile/runheader.h"
#include "runfile/runinformations.h"
#include "runfile/runmode_bike.h"
#include "runfile/runmode_car.h"
#include "runfile/runmode_open.h"
#include "runfile/runmode_quad.h"
#include "runfile/runmode_zuroza.h"
#include "runfile/runread.h"
#include "runfile/runstream.h"

#include <QDebug>
#include <QDir>
#include <utility>
#include <vector>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <cstring>
#include <memory>

namespace {
QString acceptedSuffixesText()
{
    return RunController::runFileSuffixes().join(QStringLiteral(", "));
}

// What a suffix refused says of the file.
QString refusedSuffixCause(const QString &path, const QString &suffix)
{
    if (QFileInfo(path).isDir())
        return RunController::tr("it is a folder, not a run file");
    if (!suffix.startsWith(QLatin1Char('.')))
        return RunController::tr("its name has no suffix of a run file (this program opens %1)")
            .arg(acceptedSuffixesText());
    return RunController::tr("\"%1\" is a suffix this program does not open (it opens %2)")
        .arg(suffix, acceptedSuffixesText());
}

// Why a file whose suffix was accepted holds no run the decoder of that suffix reads, judged by
// its header before anything else of it is read; empty when the header is one it reads. A
// ".jol" file's run mode is judged when its decoder is chosen (unknownRunCause).
QString refusedHeaderCause(const RunRead &read)
{
    using namespace RunInformations_NS;
    if (read.headerBytesRead <= 0)
        return RunController::tr("the file is empty");
    if (read.headerBytesRead < read.headerSize)
        return RunController::tr("the file is cut at byte %1 of %2: it ends inside its header")
            .arg(read.headerBytesRead)
            .arg(read.headerSize);
    const QStringList &suffixes = RunController::runFileSuffixes();
    const bool timing = read.deviceType == Zuroza;
    if (read.suffix == suffixes.at(0))
        return timing ? RunController::tr("it is a run of a timing device (PELDRIN-0), whose runs the suffix \"%1\" "
                                          "names")
                            .arg(suffixes.at(3))
                      : QString();
    // A start that names no unit model is read as the oldest generation's header, whose run
    // mode then is whatever the bytes hold.
    const bool oldest = read.fwVersion == V2_0 || read.fwVersion == V2_X;
    const QString unit = oldest ? QStringLiteral("KORVEN-V2") : read.header.primaryProductName;
    const RunMode mode = runModeFromText(read.header.jolMode);
    if (oldest && (mode == RunMode::None || mode == RunMode::Other))
        return RunController::tr("it is not a run file of any generation: its header names no unit model and no "
                                 "run mode this program reads");
    if (read.suffix == suffixes.at(3) && !timing)
        return RunController::tr("its header is that of a %1 unit, not of the timing device (PELDRIN-0) whose runs "
                                 "the suffix \"%2\" names")
            .arg(unit, read.suffix);
    if (read.suffix == suffixes.at(2)) {
        // A customer run is a bike run of a unit of the oldest generation, with the customer's
        // data behind it.
        if (!oldest)
            return RunController::tr("its header is that of a %1 unit, not of the unit of the oldest generation "
                                     "that records the customer runs the suffix \"%2\" names")
                .arg(unit, read.suffix);
        if (!isBikeMode(mode))
            return RunController::tr("its run mode \"%1\" is not that of the customer runs the suffix \"%2\" names "
                                     "(MTB, MX)")
                .arg(read.header.jolMode, read.suffix);
    }
    // A timing device's header is told by the open mode itself: it has no writer for it.
    if (read.suffix == suffixes.at(1) && !timing && mode != RunMode::Open)
        return RunController::tr("its run mode \"%1\" is not the open mode (OPEN) of the runs the suffix \"%2\" "
                                 "names")
            .arg(read.header.jolMode, read.suffix);
    return QString();
}

// Why no decoder takes a ".jol" file whose header is whole.
QString unknownRunCause(const RunRead &read)
{
    using namespace RunInformations_NS;
    if (read.fwVersion == V2_0 || read.fwVersion == V2_X)
        return RunController::tr("it is not a run file of any generation: its header names no unit model and no "
                                 "run mode this program reads");
    return RunController::tr("its run mode \"%1\" is not one this program reads (MTB, MX, QUAD, CAR)")
        .arg(read.header.jolMode);
}

// What a loaded read that ended early says: where the file ends and what of it is missing.
// Empty when the file was read whole.
QString incompleteRunText(const RunRead &read, const QString &path)
{
    const QString file = QDir::toNativeSeparators(path);
    if (read.notesHandedOver() && !read.notesBlockComplete()) {
        const qint64 notesPresent = qBound<qint64>(0, read.fileSize - read.notesOffset(), read.notesBlockSize);
        if (!read.dataEndSeen || notesPresent == 0 || read.notesBlockSize <= 0)
            return RunController::tr("The run file %1 is incomplete: it ends at byte %2, before its notes. Its "
                                     "records are shown as far as they go; its notes (rider, travels, sensor "
                                     "lengths, wheel sizes) are missing.")
                .arg(file)
                .arg(read.fileSize);
        return RunController::tr("The run file %1 is incomplete: it ends at byte %2, %3 bytes into its notes block "
                                 "of %4 bytes. Its records are shown whole; its notes are cut.")
            .arg(file)
            .arg(read.fileSize)
            .arg(notesPresent)
            .arg(read.notesBlockSize);
    }
    if (read.recordsCut)
        return RunController::tr("The run file %1 is incomplete: it ends at byte %2, inside a record. Its records "
                                 "are shown as far as they go.")
            .arg(file)
            .arg(read.fileSize);
    if (read.customerDataCut)
        return RunController::tr("The run file %1 is incomplete: it ends at byte %2, inside its pressure and "
                                 "external IMU data. Its records and notes are shown whole; that data as far as "
                                 "it goes.")
            .arg(file)
            .arg(read.fileSize);
    return QString();
}

// Why a file whose header was read holds no run: no record of it was found.
QString noRecordCause(const RunRead &read)
{
    if (read.fileSize <= read.headerSize)
        return RunController::tr("it holds no record: the file ends with its header");
    return RunController::tr("it holds no record: none of the %1 bytes after its header is a record this program "
                             "reads")
        .arg(read.fileSize - read.headerSize);
}
} // namespace

const QStringList &RunController::runFileSuffixes()
{
    static const QStringList suffixes{".jol", ".jolOpen", ".jolV", ".chr"};
    return suffixes;
}

RunController::RunController(RunRecord *run, QObject *parent)
    : ReadHost(parent)
    , m_runData(run)
    , m_reading(std::make_unique<RunRead>())
{
}

RunController::~RunController() = default;

ReadFacts &RunController::readFacts()
{
    return m_reading->facts;
}

int RunController::fwVersion_E() const
{
    return m_fwVersion.loadAcquire();
}

void RunController::setFwVersion_E(int version)
{
    if (m_fwVersion.fetchAndStoreOrdered(version) == version)
        return;
    Q_EMIT fwVersion_EChanged();
}

int RunController::deviceType() const
{
    return m_deviceType.loadAcquire();
}

QString RunController::jolMode() const
{
    return m_runData->header()->headerData()->jolMode();
}

QString RunController::samplingMode() const
{
    return m_runData->header()->headerData()->samplingMode();
}

QString RunController::fileSuffix(const QUrl &url)
{
    const QString name = url.fileName(QUrl::FullyDecoded);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.mid(dot);
}

bool RunController::readReplacesRun(const QUrl &url)
{
    const QString suffix = fileSuffix(url);
    return runFileSuffixes().contains(suffix) && suffix != runFileSuffixes().at(1);
}

void RunController::clearChannels()
{
    m_runData->clearOptionalSensors();
    for (StoredSeries &series : m_channels)
        series.clear();
    customerHeader.clear();
    customerPackets.clear();
    releaseDecoded();
    m_reading->dropDecoded();
}

void RunStore::releaseDecoded()
{
    for (SeriesVector &series : m_decoded)
        series.clear();
}

void RunStore::resetCalibrations()
{
    m_hasCalibration = false;
    m_suspensionCalibration.fill(0.0, 4);
    m_brakeCalibration.fill(0.0, 4);
}

void RunStore::clearChannelPresence()
{
    using C = RunController;
    m_present.fill(false);
    const int suspensions = m_counts[C::SuspensionCount];
    m_counts.fill(0);
    m_counts[C::SuspensionCount] = suspensions;
}

void RunStore::boundCounts()
{
    static constexpr std::array<int, Counts> Capacity{{4, 4, 4, 2, 8, 8, 4, 4}};
    for (size_t family = 0; family < m_counts.size(); ++family)
        m_counts[family] = qBound(0, m_counts[family], Capacity[family]);
}

void RunController::handOverRead(bool showsRun)
{
    {
        QMutexLocker lock(&m_handedLock);
        m_handed.showsRun = showsRun;
        m_handed.epoch = readEpoch();
        m_handed.read = std::move(m_reading);
        m_handed.shownPath = m_shownPath;
        m_reading = std::make_unique<RunRead>();
    }
    if (QThread::currentThread() == thread())
        takeOverRead();
    else
        QMetaObject::invokeMethod(this, &RunController::takeOverRead, Qt::QueuedConnection);
}

void RunController::takeOverRead()
{
    HandedRead handed;
    {
        QMutexLocker lock(&m_handedLock);
        if (!m_handed.read)
            return;
        handed = std::move(m_handed);
        m_handed = HandedRead();
    }
    m_runData->notes()->readEnded();
    // A read that a newer load replaced changes nothing.
    if (handed.epoch != m_runData->loadEpoch())
        return;
    RunRead &read = *handed.read;
    const bool gated = handed.showsRun && m_runData->readIsGated();
    if (gated) {
        // Asked on this thread, with the run on screen whole, its address included: nothing of
        // the read has reached it yet.
        m_runData->setRunPath(handed.shownPath);
        const bool admitted = m_runData->admitsRead(read);
        if (handed.epoch != m_runData->loadEpoch())
            return;
        if (!admitted) {
            Q_EMIT stoppedLoading();
            m_runData->closedRunReturns();
            return;
        }
        m_runData->setRunPath(read.url);
    }
    RunHeader *header = m_runData->header();
    if (handed.showsRun) {
        // Results of an optional sensor never survive into a run that lacks it.
        m_runData->clearOptionalSensors();
        static_cast<RunStore &>(*this) = std::move(static_cast<RunStore &>(read));
        m_rawHeader = read.rawHeader;
        m_suffix = read.suffix;
        m_deviceType.storeRelease(read.deviceType);
        setFwVersion_E(read.fwVersion);
        header->takeOverRead(read);
        for (int brake = 1; brake <= int(read.brakeKinds.size()); ++brake)
            m_runData->setBrakeSensorKind(brake, read.brakeKinds[size_t(brake - 1)]);
        m_runData->notes()->takeOverRead(read);
    } else if (m_runData->runOnScreen() || m_runData->closedRunLetGo()) {
        // A converted file beside a run on screen: that run stays whole, its header (its
        // suspension count: its series are computed from it again after any later read that
        // ends without a file) and what the shared singletons say of it included.
        return;
    } else {
        // Nothing on screen: the shared singletons tell the converted file's product name and
        // suspension count.
        header->loadSuspCount(read.suspCount);
    }
    // What the shared singletons say of the run is written by their owner above the reader.
    Q_EMIT readTakenOver(read.facts, handed.showsRun);
    if (!handed.showsRun)
        return;
    if (gated)
        Q_EMIT fileLoaded();
}

void RunStore::presetMtb()
{
    using C = RunController;
    for (int flag : std::initializer_list<int>{C::PresentSusp1, C::PresentSusp1 + 1, C::PresentBrake1, C::PresentBrake1 + 1, C::PresentSpeed1})
        setPresent(flag);
    setCount(C::BrakeCount, 2);
    setCount(C::SpeedCount, 1);
}

void RunStore::presetMx()
{
    presetMtb();
}

void RunStore::presetV3Lite()
{
    using C = RunController;
    for (int flag : std::initializer_list<int>{C::PresentSusp1, C::PresentSusp1 + 1, C::PresentSpeed1})
        setPresent(flag);
    setPresent(C::PresentBrake1, false);
    setPresent(C::PresentBrake1 + 1, false);
    setCount(C::BrakeCount, 0);
    setCount(C::SpeedCount, 1);
}

void RunStore::presetV3TwoConn()
{
    using C = RunController;
    setPresent(C::PresentSusp1);
    setPresent(C::PresentSusp1 + 1);
    setCount(C::BrakeCount, 0);
    setCount(C::SpeedCount, 0);
}

void RunStore::presetQuad()
{
    using C = RunController;
    for (int flag : std::initializer_list<int>{C::PresentSusp1, C::PresentSusp1 + 1, C::PresentSusp1 + 2, C::PresentBrake1, C::PresentBrake1 + 1})
        setPresent(flag);
    setCount(C::BrakeCount, 2);
}

void RunStore::presetCar()
{
    using C = RunController;
    for (int i = 0; i < 4; ++i)
        setPresent(C::PresentSusp1 + i);
}

void RunStore::presetZuroza()
{
    using C = RunController;
    setPresent(C::PresentSpeed1);
    for (int i = 3; i < 6; ++i)
        setPresent(C::PresentFurther1 + i);
    setPresent(C::PresentSusp1, false);
    setPresent(C::PresentSusp1 + 1, false);
    setPresent(C::PresentBrake1, false);
    setCount(C::BrakeCount, 0);
    setCount(C::SpeedCount, 1);
}

namespace {
// The presence preset of each customer build, from the one customer table.
struct CustomerPreset {
    const char *id;
    std::vector<int> present;
    std::vector<int> cleared;
    std::vector<std::pair<int, int>> counts; // family, value
};

const std::vector<CustomerPreset> &customerPresets()
{
    using C = RunController;
    enum : int {
        s1 = C::PresentSusp1, s2 = s1 + 1, s3 = s1 + 2,
        b1 = C::PresentBrake1, b2 = b1 + 1,
        sp1 = C::PresentSpeed1, sp2 = sp1 + 1,
        a1 = C::PresentExtAcc100g1, a2 = a1 + 1, a3 = a1 + 2,
        st1 = C::PresentSteering1,
    };
    enum : int { Brakes = C::BrakeCount, Speeds = C::SpeedCount, Acc100g = C::ExtAcc100gCount, Steerings = C::SteeringCount };
    static const std::vector<CustomerPreset> presets = {
#define JOL_LIST(...) {__VA_ARGS__}
#define JOL_CUSTOMER(id, loader, log, chip, inputs, susp, brake, charts, present, cleared, counts) \
    CustomerPreset{id, std::vector<int> present, std::vector<int> cleared, std::vector<std::pair<int, int>> counts},
#include "core/customerbuilds.def"
#undef JOL_CUSTOMER
#undef JOL_LIST
    };
    return presets;
}
} // namespace

void RunStore::presetCustomer(const QString &customer)
{
    for (const CustomerPreset &preset : customerPresets()) {
        if (customer != QLatin1String(preset.id))
            continue;
        for (int flag : preset.present)
            setPresent(flag);
        for (int flag : preset.cleared)
            setPresent(flag, false);
        for (const auto &count : preset.counts)
            setCount(count.first, count.second);
        return;
    }
}

void RunStore::rebaseTime()
{
    using C = RunController;
    SeriesVector &time = m_decoded[C::Time];
    if (time.isEmpty())
        return;
    const double t0 = time.first();
    for (double &t : time)
        t -= t0;
}

void RunStore::shareEqualChannels()
{
    using C = RunController;
    // Unwired inputs of a unit often record the same constant samples: such channels are held
    // once. Bitwise equal only, so every reader sees exactly the numbers it read before. A few
    // spread samples rule out most pairs before the whole comparison.
    constexpr int Probes = 64;
    const auto sameSamples = [](const SeriesVector &a, const SeriesVector &b) {
        const qsizetype n = a.size();
        if (n != b.size() || n == 0 || a.isSharedWith(b))
            return false;
        const double *x = a.constData();
        const double *y = b.constData();
        for (int k = 0; k < Probes; ++k) {
            const qsizetype at = n * k / Probes;
            if (std::memcmp(x + at, y + at, sizeof(double)) != 0)
                return false;
        }
        return std::memcmp(x, y, size_t(n) * sizeof(double)) == 0;
    };
    for (int later = 1; later < C::ChannelCount; ++later) {
        for (int earlier = 0; earlier < later; ++earlier) {
            if (sameSamples(m_decoded[size_t(earlier)], m_decoded[size_t(later)])) {
                m_decoded[size_t(later)] = m_decoded[size_t(earlier)];
                break;
            }
        }
    }
}

namespace {
std::atomic<bool> g_narrowChannels{true};
}

bool RunController::narrowChannels()
{
    return g_narrowChannels.load();
}

void RunController::setNarrowChannels(bool on)
{
    g_narrowChannels.store(on);
}

void RunStore::sealChannels(bool fullRateTrack)
{
    using C = RunController;
    // Each channel once, in parallel; a channel that shares its decoded buffer with an earlier
    // one shares that one's store series too. Channels that derived series hold whole as a
    // vector of doubles stay doubles, so that they share the store's buffer instead of copying
    // it: the time base (the time axis of a score of series), the channels the charts show as
    // recorded (GPS speed, heart rate, power, cadence, trigger) and, where the GPS track is the
    // full-rate series itself (a timing device), the altitude; so do channels sharing a buffer
    // with one of them, as one buffer costs less than a narrow copy beside it.
    static constexpr std::array<int, 6> KeptAsDoubles{
        {C::Time, C::GpsSpeed, C::HeartRate, C::CyclingPower, C::Cadence, C::ExternalTrigger}};
    std::array<bool, C::ChannelCount> kept{};
    for (int number = 0; number < C::ChannelCount; ++number)
        kept[size_t(number)] = !RunController::narrowChannels() || (number == C::Altitude && fullRateTrack)
                               || std::find(KeptAsDoubles.begin(), KeptAsDoubles.end(), number) != KeptAsDoubles.end();
    std::array<int, C::ChannelCount> sameAs{};
    QVector<int> distinct;
    for (int number = 0; number < C::ChannelCount; ++number) {
        sameAs[size_t(number)] = number;
        for (int earlier = 0; earlier < number; ++earlier) {
            if (!m_decoded[size_t(number)].isEmpty()
                && m_decoded[size_t(earlier)].constData() == m_decoded[size_t(number)].constData()) {
                sameAs[size_t(number)] = earlier;
                kept[size_t(earlier)] = kept[size_t(earlier)] || kept[size_t(number)];
                break;
            }
        }
        if (sameAs[size_t(number)] == number && !m_decoded[size_t(number)].isEmpty())
            distinct.append(number);
    }
    for (int number = 0; number < C::ChannelCount; ++number) {
        if (sameAs[size_t(number)] != number)
            m_decoded[size_t(number)].clear();
    }
    Functions::Jobs seals;
    for (int number : distinct) {
        seals.emplace_back([this, number, &kept] {
            SeriesVector decoded = std::move(m_decoded[size_t(number)]);
            m_decoded[size_t(number)].clear();
            m_channels[size_t(number)] = kept[size_t(number)] ? StoredSeries(std::move(decoded))
                                              : StoredSeries::narrowed(decoded);
        });
    }
    Functions::runJobs(seals);
    for (int number = 0; number < C::ChannelCount; ++number) {
        if (sameAs[size_t(number)] != number)
            m_channels[size_t(number)] = m_channels[size_t(sameAs[size_t(number)])];
        else if (!distinct.contains(number))
            m_channels[size_t(number)].clear();
    }
    releaseDecoded();
}

void RunStore::sealDecoded(bool fullRateTrack)
{
    rebaseTime();
    shareEqualChannels();
    sealChannels(fullRateTrack);
}

bool RunController::readAbandoned() const
{
    return m_readEpoch.loadAcquire() != m_runData->loadEpoch();
}

void RunController::requestStop()
{
    m_runData->notes()->withdrawQuestion();
}

void RunController::announceStop()
{
    m_runData->setRunPath(m_shownPath);
    Q_EMIT stoppedLoading();
}

void RunController::stopRead()
{
    m_reading->dropDecoded();
    announceStop();
    // The store is the run on screen still; its series, let go before the read, return.
    m_runData->closedRunReturns();
}

RunRead &RunController::beginRead(const QUrl &url)
{
    // The read fills a value of its own; the run on screen (store, header, notes, flags and
    // what the shared singletons say of it) changes only when a loaded read is taken over.
    m_reading = std::make_unique<RunRead>();
    RunRead &read = *m_reading;
    read.url = url;
    read.suffix = fileSuffix(url);
    // What a loader does not set stays as the run before had it: the suspension count, the
    // IMU chip, the notes offset and the customer start times.
    read.setCount(SuspensionCount, count(SuspensionCount));
    read.suspCount = m_runData->header()->suspCount();
    read.setImuChip(imuChip());
    read.setNotesOffset(notesOffset());
    read.runStartTime = runStartTime;
    read.customStartTime = customStartTime;
    read.customStartMillis = customStartMillis;
    return read;
}

bool RunController::readRunFile(const QUrl &url)
{
    m_stopFlag = false;
    RunRead &read = beginRead(url);
    const QString localPath = url.isLocalFile() ? url.toLocalFile() : url.toString();
    m_shownPath = m_runData->runPath();
    m_runData->setRunPath(url);
    if (!runFileSuffixes().contains(read.suffix)) {
        // The run on screen keeps its address (and its notes are never written into the
        // refused file).
        m_runData->setRunPath(m_shownPath);
        UserPrompts::current().tell(readErrorText("ERR_003", localPath, refusedSuffixCause(localPath, read.suffix)),
                                    UserPrompts::Icon::Critical);
        m_runData->closedRunReturns();
        return false;
    }
    Q_EMIT startLoadingFile();

    QFile file(localPath);
    QString openError;
    if (!FileNames::openRegularFile(&file, &openError)) {
        qWarning() << "Run file cannot be opened:" << file.fileName() << openError;
        // A named pipe or a device would hold the read for ever (or for good): refused like
        // any file that cannot be read, with why. The message goes first so that whoever
        // stops waiting on stoppedLoading has it.
        UserPrompts::current().tell(readErrorText("ERR_001", localPath, tr("it cannot be read: %1").arg(openError)),
                                    UserPrompts::Icon::Critical);
        stopRead();
        return false;
    }
    read.fileSize = file.size();

    takeHeaderRecord(file);
    // A file that holds no run the decoder of its suffix reads is refused before any of it is
    // decoded (an open-mode file before its CSV file is asked for).
    const QString refusedHeader = refusedHeaderCause(read);
    if (!refusedHeader.isEmpty()) {
        file.close();
        UserPrompts::current().tell(readErrorText("ERR_001", localPath, refusedHeader), UserPrompts::Icon::Critical);
        stopRead();
        return false;
    }
    RunStream stream(&file);
    std::unique_ptr<RunModeBase> decoder = decoderFor(read.suffix, &stream);
    if (!decoder) {
        file.close();
        // The message goes first so that whoever stops waiting on stoppedLoading has it.
        UserPrompts::current().tell(readErrorText("ERR_001", localPath, unknownRunCause(read)),
                                    UserPrompts::Icon::Critical);
        stopRead();
        qInfo().noquote() << "Decoder Null, filecheck : " + read.header.jolMode;
        return false;
    }

    decoder->decode();
    decoder.reset();
    // The run carries the brakes and wheel speeds it converts, the first ones of their counts:
    // the bike loaders start from brake 1 and wheel speed 1 whatever the unit wires, and a
    // brake or speed that is never converted has no chart, panel or view.
    if (read.facts.sensors.known) {
        read.facts.sensors.keepFirst(RunSensors::Brake1, 4, read.count(BrakeCount));
        read.facts.sensors.keepFirst(RunSensors::WheelSpeed1, 4, read.count(SpeedCount));
    }
    // What the read found: a file that shrank meanwhile is told as the file it has become.
    read.fileSize = file.size();
    file.close();

    if (read.suffix == runFileSuffixes().at(1)) {
        // An open-mode file is converted, not shown: the run on screen keeps its data. The
        // decoder has ended the load itself.
        read.dropDecoded();
        handOverRead(false);
        m_runData->setRunPath(m_shownPath);
        m_runData->closedRunReturns();
        return true;
    }
    return takeDecodedRead(localPath);
}

bool RunController::takeDecodedRead(const QString &localPath)
{
    RunRead &read = *m_reading;
    if (m_stopFlag || readAbandoned()) {
        stopRead();
        return true;
    }
    // Records are what a run is: a file without one shows nothing, and is refused with why.
    if (read.decodeChannel(Time).isEmpty()) {
        UserPrompts::current().tell(readErrorText("ERR_001", localPath, noRecordCause(read)),
                                    UserPrompts::Icon::Critical);
        stopRead();
        return false;
    }
    // A file cut short opens with what it holds, and says so.
    const QString incomplete = incompleteRunText(read, localPath);
    if (!incomplete.isEmpty())
        UserPrompts::current().tell(incomplete, UserPrompts::Icon::Warning);
    // The new file is read whole: what the run before frees may serve the new run's series.
    m_runData->closedRunGoes();
    read.seal(read.deviceType == RunInformations_NS::Zuroza);
    // A gated read is announced once the GUI thread has admitted and taken it over.
    const bool gated = m_runData->readIsGated();
    handOverRead(true);
    if (!gated)
        Q_EMIT fileLoaded();
    return true;
}

void RunController::takeHeaderRecord(QIODevice &file)
{
    const RunFileRecords::HeaderRecord recognised = RunFileRecords::readHeaderRecord(file);
    RunRead &read = *m_reading;
    read.deviceType = recognised.deviceType;
    read.facts.deviceType = recognised.deviceType;
    read.rawHeader = recognised.record;
    read.headerSize = recognised.dataOffset;
    read.headerBytesRead = recognised.bytesRead;
    read.fwVersion = recognised.fwVersion;
    read.header = RunHeader::valuesOf(recognised.record, recognised.fwVersion);
}

std::unique_ptr<RunModeBase> RunController::decoderFor(const QString &suffix, RunStream *stream)
{
    if (suffix == runFileSuffixes().at(0)) {
        const RunMode mode = runModeFromText(m_reading->header.jolMode);
        if (isBikeMode(mode))
            return std::make_unique<RunMode_Bike>(stream, this);
        if (mode == RunMode::Car)
            return std::make_unique<RunMode_Car>(stream, this);
        if (mode == RunMode::Quad)
            return std::make_unique<RunMode_Quad>(stream, this);
        return nullptr;
    }
    if (suffix == runFileSuffixes().at(1))
        return std::make_unique<RunMode_Open>(stream, this);
    if (suffix == runFileSuffixes().at(2))
        return std::make_unique<CustomRunMode_Calderun>(stream, this);
    return std::make_unique<RunMode_Zuroza>(stream, this);
}

void RunController::invokeRead(const QUrl &fileUrl)
{
    // An open-mode file is converted into a CSV file the user names, which a comparison run's
    // read does not ask for: such a file can only be opened as the main run.
    if (fileSuffix(fileUrl) == runFileSuffixes().at(1)) {
        qInfo() << "Open-mode run refused as a comparison run";
        UserPrompts::current().tell(
            tr("An open-mode run cannot be loaded as a comparison run.\nOpen it as the main run to convert "
               "it into a CSV file."),
            UserPrompts::Icon::Critical);
        return;
    }
    m_runData->openRunAsync(fileUrl, false);
}
