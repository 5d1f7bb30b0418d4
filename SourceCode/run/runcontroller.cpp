#include "run/runcontroller.h"

#include "core/functions.h"
#include "core/chartsvisibmgr.h"
#include "core/cppuilogic.h"
#include "core/featuresmanager.h"
#include "core/userprompts.h"
#include "run/customrunmode_calderun.h"
#include "run/headerdatamanager.h"
#include "run/fileheaders.h"
#include "run/notes.h"
#include "run/runrecord.h"
#include "run/runheader.h"
#include "run/runinformations.h"
#include "run/runmode_bike.h"
#include "run/runmode_car.h"
#include "run/runmode_open.h"
#include "run/runmode_quad.h"
#include "run/runmode_zuroza.h"
#include "run/runstream.h"

#include <QDebug>
#include <utility>
#include <vector>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <cstring>
#include <memory>

QString RunController::readErrorText(const char *code)
{
    return QObject::tr("Error while reading the run, please contact your administrator for further "
                       "informations.\nError code : %1")
        .arg(QLatin1String(code));
}

const QStringList &RunController::runFileSuffixes()
{
    static const QStringList suffixes{".jol", ".jolOpen", ".jolV", ".chr"};
    return suffixes;
}

RunController::RunController(RunRecord *run, QObject *parent)
    : QObject(parent)
    , m_runData(run)
{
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
    releaseDecoded();
}

void RunController::releaseDecoded()
{
    for (QVector<double> &series : m_decoded)
        Functions::clearSeries(series);
}

void RunController::resetCalibrations()
{
    m_hasCalibration = false;
    m_suspensionCalibration.fill(0.0, 4);
    m_brakeCalibration.fill(0.0, 4);
}

void RunController::clearChannelPresence()
{
    m_present.fill(false);
    const int suspensions = m_counts[SuspensionCount];
    m_counts.fill(0);
    m_counts[SuspensionCount] = suspensions;
}

void RunController::boundCounts()
{
    static constexpr std::array<int, CountCount> Capacity{{4, 4, 4, 2, 8, 8, 4, 4}};
    for (size_t family = 0; family < m_counts.size(); ++family)
        m_counts[family] = qBound(0, m_counts[family], Capacity[family]);
}

void RunController::setCalibrated()
{
    m_hasCalibration = true;
}

void RunController::resetChartsVisibility(bool proMode)
{
    ChartsVisibMgr *charts = ChartsVisibMgr::instance();
    charts->resetForRun(!proMode);
    Q_EMIT charts->visibilityChanged();
}

void RunController::handOverFacts(bool showsRun)
{
    {
        QMutexLocker lock(&m_handedLock);
        m_handed.pending = true;
        m_handed.showsRun = showsRun;
        m_handed.epoch = readEpoch();
        m_handed.facts = m_readFacts;
    }
    if (QThread::currentThread() == thread())
        takeOverRead();
    else
        QMetaObject::invokeMethod(this, &RunController::takeOverRead, Qt::QueuedConnection);
}

void RunController::takeOverRead()
{
    HandedFacts handed;
    {
        QMutexLocker lock(&m_handedLock);
        if (!m_handed.pending)
            return;
        handed = std::move(m_handed);
        m_handed = HandedFacts();
    }
    // A read that a newer load replaced tells the singletons nothing.
    if (handed.epoch != m_runData->loadEpoch())
        return;
    const ReadFacts &facts = handed.facts;
    CppUiLogic *uiLogic = CppUiLogic::instance();
    uiLogic->setDeviceType(facts.deviceType);
    uiLogic->setCustomRunType(facts.customRunType);
    uiLogic->setProductName(facts.productName);
    m_runData->header()->mirrorIntoUiLogic();
    if (!handed.showsRun)
        return;
    if (facts.chartsSet)
        ChartsVisibMgr::instance()->takeFlags(facts.charts);
    FeaturesManager *features = FeaturesManager::instance();
    if (facts.featuresSet)
        features->selectFor(facts.featuresFor);
    if (!facts.viewsFor.isEmpty())
        features->selectViews(facts.viewsFor);
}

void RunController::presetMtb()
{
    for (int flag : std::initializer_list<int>{PresentSusp1, PresentSusp1 + 1, PresentBrake1, PresentBrake1 + 1, PresentSpeed1})
        setPresent(flag);
    setCount(BrakeCount, 2);
    setCount(SpeedCount, 1);
}

void RunController::presetMx()
{
    presetMtb();
}

void RunController::presetV3Lite()
{
    for (int flag : std::initializer_list<int>{PresentSusp1, PresentSusp1 + 1, PresentSpeed1})
        setPresent(flag);
    setPresent(PresentBrake1, false);
    setPresent(PresentBrake1 + 1, false);
    setCount(BrakeCount, 0);
    setCount(SpeedCount, 1);
}

void RunController::presetV3TwoConn()
{
    setPresent(PresentSusp1);
    setPresent(PresentSusp1 + 1);
    setCount(BrakeCount, 0);
    setCount(SpeedCount, 0);
}

void RunController::presetQuad()
{
    for (int flag : std::initializer_list<int>{PresentSusp1, PresentSusp1 + 1, PresentSusp1 + 2, PresentBrake1, PresentBrake1 + 1})
        setPresent(flag);
    setCount(BrakeCount, 2);
}

void RunController::presetCar()
{
    for (int i = 0; i < 4; ++i)
        setPresent(PresentSusp1 + i);
}

void RunController::presetZuroza()
{
    setPresent(PresentSpeed1);
    for (int i = 3; i < 6; ++i)
        setPresent(PresentFurther1 + i);
    setPresent(PresentSusp1, false);
    setPresent(PresentSusp1 + 1, false);
    setPresent(PresentBrake1, false);
    setCount(BrakeCount, 0);
    setCount(SpeedCount, 1);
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

void RunController::presetCustomer(const QString &customer)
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

void RunController::rebaseTime()
{
    QVector<double> &time = m_decoded[Time];
    if (time.isEmpty())
        return;
    const double t0 = time.first();
    for (double &t : time)
        t -= t0;
}

void RunController::shareEqualChannels()
{
    // Unwired inputs of a unit often record the same constant samples: such channels are held
    // once. Bitwise equal only, so every reader sees exactly the numbers it read before. A few
    // spread samples rule out most pairs before the whole comparison.
    constexpr int Probes = 64;
    const auto sameSamples = [](const QVector<double> &a, const QVector<double> &b) {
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
    for (int later = 1; later < ChannelCount; ++later) {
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

void RunController::sealChannels()
{
    // Each channel once, in parallel; a channel that shares its decoded buffer with an earlier
    // one shares that one's store series too. Channels that derived series hold whole as a
    // vector of doubles stay doubles, so that they share the store's buffer instead of copying
    // it: the time base (the time axis of a score of series), the channels the charts show as
    // recorded (GPS speed, heart rate, power, cadence, trigger) and, where the GPS track is the
    // full-rate series itself (a timing device), the altitude; so do channels sharing a buffer
    // with one of them, as one buffer costs less than a narrow copy beside it.
    static constexpr std::array<int, 6> KeptAsDoubles{
        {Time, GpsSpeed, HeartRate, CyclingPower, Cadence, ExternalTrigger}};
    const bool fullRateTrack = deviceType() == RunInformations_NS::Zuroza;
    std::array<bool, ChannelCount> kept{};
    for (int number = 0; number < ChannelCount; ++number)
        kept[size_t(number)] = !narrowChannels() || (number == Altitude && fullRateTrack)
                               || std::find(KeptAsDoubles.begin(), KeptAsDoubles.end(), number) != KeptAsDoubles.end();
    std::array<int, ChannelCount> sameAs{};
    QVector<int> distinct;
    for (int number = 0; number < ChannelCount; ++number) {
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
    for (int number = 0; number < ChannelCount; ++number) {
        if (sameAs[size_t(number)] != number)
            m_decoded[size_t(number)] = QVector<double>();
    }
    Functions::Jobs seals;
    for (int number : distinct) {
        seals.emplace_back([this, number, &kept] {
            QVector<double> decoded = std::move(m_decoded[size_t(number)]);
            m_decoded[size_t(number)] = QVector<double>();
            m_channels[size_t(number)] = kept[size_t(number)] ? StoredSeries(std::move(decoded))
                                              : StoredSeries::narrowed(std::move(decoded));
        });
    }
    Functions::runJobs(seals);
    for (int number = 0; number < ChannelCount; ++number) {
        if (sameAs[size_t(number)] != number)
            m_channels[size_t(number)] = m_channels[size_t(sameAs[size_t(number)])];
        else if (!distinct.contains(number))
            m_channels[size_t(number)].clear();
    }
    releaseDecoded();
}

struct RunController::Snapshot {
    QUrl runPath;
    std::array<StoredSeries, ChannelCount> channels;
    std::array<bool, PresenceFlagCount> present{};
    std::array<int, CountCount> counts{};
    bool hasCalibration = false;
    QVector<double> suspensionCalibration;
    QVector<double> brakeCalibration;
    QString imuChip;
    qint64 notesOffset = 0;
    bool notesBlockComplete = false;
    bool notesHandedOver = false;
    QVariant rawHeader;
    int fwVersion = 0;
    int deviceType = 0;
    QString suffix;
    int runStartTime = 0;
    int customStartTime = 0;
    quint32 customStartMillis = 0;
    RunFacts facts;
};

void RunController::takeSnapshot(Snapshot &before)
{
    before.runPath = m_runData->runPath();
    // The store moves out whole (no copy): the read fills an empty one.
    for (size_t i = 0; i < m_channels.size(); ++i)
        std::swap(before.channels[i], m_channels[i]);
    before.present = m_present;
    before.counts = m_counts;
    before.hasCalibration = m_hasCalibration;
    before.suspensionCalibration = m_suspensionCalibration;
    before.brakeCalibration = m_brakeCalibration;
    before.imuChip = m_imuChip;
    before.notesOffset = m_notesOffset;
    before.notesBlockComplete = m_notesBlockComplete;
    before.notesHandedOver = m_notesHandedOver;
    before.rawHeader = m_rawHeader;
    before.fwVersion = fwVersion_E();
    before.deviceType = deviceType();
    before.suffix = m_suffix;
    before.runStartTime = runStartTime;
    before.customStartTime = customStartTime;
    before.customStartMillis = customStartMillis;
    before.facts = m_runData->header()->facts();
}

void RunController::restoreSnapshot(Snapshot &before, bool runFacts)
{
    releaseDecoded();
    for (size_t i = 0; i < m_channels.size(); ++i)
        std::swap(before.channels[i], m_channels[i]);
    m_present = before.present;
    m_counts = before.counts;
    m_hasCalibration = before.hasCalibration;
    m_suspensionCalibration = before.suspensionCalibration;
    m_brakeCalibration = before.brakeCalibration;
    m_imuChip = before.imuChip;
    m_notesOffset = before.notesOffset;
    m_notesBlockComplete = before.notesBlockComplete;
    m_notesHandedOver = before.notesHandedOver;
    m_suffix = before.suffix;
    runStartTime = before.runStartTime;
    customStartTime = before.customStartTime;
    customStartMillis = before.customStartMillis;
    m_deviceType.storeRelease(before.deviceType);
    const bool headerChanged = m_rawHeader.userType() != before.rawHeader.userType()
                               || fwVersion_E() != before.fwVersion || m_rawHeader != before.rawHeader;
    m_rawHeader = before.rawHeader;
    setFwVersion_E(before.fwVersion);
    // A run that was never read has no header to go back to.
    if (headerChanged && before.rawHeader.isValid())
        m_runData->header()->loadHeader(before.rawHeader, before.fwVersion);
    if (runFacts)
        m_runData->header()->restoreFacts(before.facts);
}

bool RunController::readAbandoned() const
{
    return m_readEpoch.loadAcquire() != m_runData->loadEpoch();
}

void RunController::requestStop()
{
    m_runData->notes()->withdrawQuestion();
}

bool RunController::readRunFile(const QUrl &url)
{
    m_stopFlag = false;
    // A read that does not end with a loaded file leaves the run on screen as it was: its
    // store, header, flags and notes, and what the shared singletons say about it.
    Snapshot before;
    takeSnapshot(before);
    resetCalibrations();
    clearChannelPresence();
    m_notesHandedOver = false;
    m_notesBlockComplete = false;
    m_readFacts = ReadFacts();

    m_runData->setRunPath(url);
    m_suffix = fileSuffix(url);
    if (!runFileSuffixes().contains(m_suffix)) {
        restoreSnapshot(before, true);
        // No stoppedLoading follows, on which the main page would clear runPath: the run on
        // screen keeps its address (and its notes are never written into the refused file).
        m_runData->setRunPath(before.runPath);
        UserPrompts::current().tell(readErrorText("ERR_003"), UserPrompts::Icon::Critical);
        return false;
    }
    Q_EMIT startLoadingFile();
    const auto stop = [this, &before](bool runFacts) {
        restoreSnapshot(before, runFacts);
        Q_EMIT stoppedLoading();
        // The store is the run on screen again; its series, let go before the read, return.
        m_runData->closedRunReturns();
    };

    QFile file(m_runData->localRunPath());
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Run file cannot be opened:" << file.fileName() << file.errorString();
        stop(true);
        return false;
    }

    takeHeaderRecord(file);
    RunStream stream(&file);
    std::unique_ptr<RunModeBase> decoder = decoderFor(m_suffix, &stream);
    if (!decoder) {
        file.close();
        // The message goes first so that whoever stops waiting on stoppedLoading has it.
        UserPrompts::current().tell(readErrorText("ERR_001"), UserPrompts::Icon::Critical);
        stop(true);
        qInfo().noquote() << "Decoder Null, filecheck : " + jolMode();
        return false;
    }

    decoder->decode();
    decoder.reset();
    file.close();

    if (m_suffix == runFileSuffixes().at(1)) {
        // An open-mode file is converted, not shown: the run on screen keeps its data. The
        // decoder has ended the load itself; its product name and suspension count stay.
        restoreSnapshot(before, false);
        handOverFacts(false);
        return true;
    }
    if (m_stopFlag || readAbandoned()) {
        stop(true);
        return true;
    }
    Notes *notes = m_runData->notes();
    if (m_notesHandedOver && notes->isMissingNotes())
        notes->saveNotes();
    // Results of an optional sensor never survive into a run that lacks it.
    m_runData->clearOptionalSensors();
    // The new file is read whole: the store of the run before goes now, not after the layers.
    m_runData->closedRunGoes();
    before = Snapshot();
    rebaseTime();
    shareEqualChannels();
    sealChannels();
    handOverFacts(true);
    Q_EMIT fileLoaded();
    return true;
}

void RunController::takeHeaderRecord(QIODevice &file)
{
    const RunFileRecords::HeaderRecord recognised = RunFileRecords::readHeaderRecord(file);
    m_deviceType.storeRelease(recognised.deviceType);
    m_readFacts.deviceType = recognised.deviceType;
    m_rawHeader = recognised.record;
    setFwVersion_E(recognised.fwVersion);
    m_runData->header()->loadHeader(recognised.record, recognised.fwVersion);
}

std::unique_ptr<RunModeBase> RunController::decoderFor(const QString &suffix, RunStream *stream)
{
    if (suffix == runFileSuffixes().at(0)) {
        const RunMode mode = m_runData->header()->runMode();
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
