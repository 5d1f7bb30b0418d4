#include "device/connectionmanager.h"

#include "core/userprompts.h"

#include "runfile/runcontroller.h"
#include "runfile/runfilecheck.h"

#include "device/bikeriderdata.h"
#include "device/configdata.h"
#include "device/unitlink.h"
#include "core/propertyassign.h"
#include "device/runslistdata.h"
#include "device/unitaddress.h"
#include "device/unitedits.h"
#include "device/unithttp.h"
#include "device/unitvalues.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <QUrlQuery>

#include <limits>
#include <memory>

namespace {

// Marks a reply that a newer request of the same endpoint aborted.
const char kSuperseded[] = "jolSuperseded";
// Marks a reply cut off because its answer was longer than its kind allows (the bound).
const char kTooLarge[] = "jolTooLarge";
// Marks a reply ended by its time-out.
const char kTimedOut[] = "jolTimedOut";
// Marks a reply whose finished handler is running, and one disposed of meanwhile.
const char kHandling[] = "jolHandling";
const char kDisposed[] = "jolDisposed";
// Causes told about a document's answer.
QString sizeCause(qint64 announced)
{
    return QStringLiteral("size:%1").arg(announced);
}
const char kGarbledCause[] = "garbled";

// What a bounded request has read of its answer so far, a child of its reply. The answer is
// taken out of the reply as it arrives: the network layer's own buffer, when nearly full, may
// wait for room for a whole chunk and never hand over the byte that shows the bound passed.
class AnswerSoFar : public QObject
{
public:
    explicit AnswerSoFar(QObject *reply) : QObject(reply) { setObjectName(name()); }
    static QString name() { return QStringLiteral("jolAnswerSoFar"); }
    QByteArray bytes;
};

// The whole answer of a reply: what was taken as it arrived, then what is left in the reply.
QByteArray answerOf(QNetworkReply *reply)
{
    // Found by name: the class has no meta-object of its own to be told apart by.
    auto *held = static_cast<AnswerSoFar *>(reply->findChild<QObject *>(AnswerSoFar::name(), Qt::FindDirectChildrenOnly));
    if (!held)
        return reply->readAll();
    QByteArray answer = std::move(held->bytes);
    held->bytes.clear();
    answer += reply->readAll();
    return answer;
}

// Transfer time-outs of the unit's interface, in milliseconds.
const int kReadTimeout = 2000;
const int kWriteTimeout = 5000;
const int kConnectionTimeout = 6000;
const int kScanTimeout = 40000;
const int kDownloadTimeout = 60000;
const int kFirmwareTimeout = 120000;
const int kLiveTimeout = 1000;
const int kLivePeriod = 150;
const int kQueuePause = 500;

// Far beyond an hour-long run; the unit's own file list cannot show sizes from 2 GiB on.
const qint64 kDefaultDownloadLimit = qint64(2) << 30;

// A write cut short (the disk filled up midway) leaves the file without the system's reason:
// the system tells it only for a write that wrote nothing, which the next one is.
bool writeWhole(QSaveFile *file, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file->write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            file->flush(); // a buffered write cut short: what is left, written again, gives the reason
            return false;
        }
        done += n;
    }
    return true;
}

bool flushWhole(QSaveFile *file)
{
    return file->flush() || file->flush();
}

} // namespace

struct ConnectionManager::DownloadJob {
    QString name;
    QString path;
    QPersistentModelIndex index;
    bool queued = false;
    std::unique_ptr<QSaveFile> file;
    qint64 written = 0;
    qint64 limit = 0;   // bytes the run may have: the listed size, within the overall bound
    bool listed = false; // whether the unit listed a size for it
    qint64 listedBytes = -1; // the size it listed
    qint64 announced = -1; // the answer's Content-Length, when it gave one
    QString failure; // set when the answer is refused; the reply is aborted then
    // Set when nothing proves the answer whole (no listed size, no length, no chunked end): the
    // run is then checked as a run file before it is kept.
    std::unique_ptr<RunFileCheck> check;
};

ConnectionManager::ConnectionManager(UnitLink *device, QObject *parent, RunsListData *runsList)
    : QObject(parent)
    , m_device(device)
    , m_network(new UnitNetworkAccess(this))
    , m_baseAddress(UnitAddress::baseAddress())
    , m_runsList(runsList)
    , m_downloadSizeLimit(kDefaultDownloadLimit)
{
    // The unit is reached directly on its own access point; no proxy can reach it.
    m_network->setProxy(QNetworkProxy::NoProxy);
    m_liveTimer.setInterval(kLivePeriod);
    connect(&m_liveTimer, &QTimer::timeout, this, &ConnectionManager::fetchLiveData);
    m_queuePause.setSingleShot(true);
    m_queuePause.setInterval(kQueuePause);
    connect(&m_queuePause, &QTimer::timeout, this, &ConnectionManager::sendNextQueuedDownload);
    connect(this, &ConnectionManager::downloadCanceled, this, &ConnectionManager::onDownloadCanceled);
    // What the user edits is told apart from what the unit sent; the derived properties are no
    // edits.
    m_configEdits.reset(new UnitEdits({m_device->confData()},
                                      {QByteArrayLiteral("samplingRateIdx"), QByteArrayLiteral("samplingModeIdx")}));
    QList<QObject *> bikeParts {m_device->bikeRiderData()};
    for (SuspWheelData_BikeRider *section : m_device->bikeRiderData()->suspWheelSection())
        bikeParts << section;
    m_bikeEdits.reset(new UnitEdits(bikeParts, {QByteArrayLiteral("currentRiderProfile"),
                                                QByteArrayLiteral("suspCounter")}));
}

void ConnectionManager::forgetReads()
{
    setConfigRead(false);
    setBikeConfigRead(false);
}

ConnectionManager::~ConnectionManager()
{
    // Replies still running die with the network manager; none may call back into a half
    // destroyed object.
    for (QNetworkReply *reply : m_network->findChildren<QNetworkReply *>())
        reply->disconnect(this);
    m_job.reset();
}

void ConnectionManager::setDownloadPath(const QString &path)
{
    assignProperty(this, m_downloadPath, path, &ConnectionManager::downloadPathChanged);
}

void ConnectionManager::setDownloadProgress(int percent)
{
    assignProperty(this, m_downloadProgress, percent, &ConnectionManager::downloadProgressChanged);
}

void ConnectionManager::setIsDownloading(bool downloading)
{
    assignProperty(this, m_isDownloading, downloading, &ConnectionManager::isDownloadingChanged);
}

void ConnectionManager::setIsScanning(bool scanning)
{
    assignProperty(this, m_isScanning, scanning, &ConnectionManager::isScanningChanged);
}

void ConnectionManager::setConfigRead(bool read)
{
    assignProperty(this, m_configRead, read, &ConnectionManager::configReadChanged);
}

void ConnectionManager::setBikeConfigRead(bool read)
{
    assignProperty(this, m_bikeConfigRead, read, &ConnectionManager::bikeConfigReadChanged);
}

bool ConnectionManager::isBusy() const
{
    return m_isDownloading || m_isScanning;
}

bool ConnectionManager::mayStart(const QString &question)
{
    if (isBusy())
        return false;
    if (!question.isEmpty() && !UserPrompts::current().askYesNo(QString(), question))
        return false;
    Q_EMIT requestSent();
    return true;
}

void ConnectionManager::answeredThenReadConfig()
{
    Q_EMIT responseRecived();
    readAgain(HoldsConfig);
}

void ConnectionManager::inform(const QString &message, bool warning) const
{
    // Shown above the device window, whose work it is about, not behind it in the main window.
    UserPrompts::Message box;
    box.text = message;
    box.icon = warning ? UserPrompts::Icon::Warning : UserPrompts::Icon::Information;
    box.window = m_messageWindow;
    UserPrompts::current().tell(box);
}

void ConnectionManager::rememberConfig()
{
    m_configEdits->remember();
    const QString name = m_device->confData()->deviceName();
    if (name != m_unitDeviceName) {
        m_unitDeviceName = name;
        Q_EMIT unitDeviceNameChanged();
    }
}

void ConnectionManager::rememberBike()
{
    m_bikeEdits->remember();
    m_bikeSerial = m_device->confData()->serialNbr();
    m_bikeProfile = m_device->bikeRiderData()->currentRiderProfile();
}

void ConnectionManager::discardDeviceConfigEdits()
{
    if (m_configEdits->remembered()) {
        m_configEdits->revert();
        m_device->confData()->updateSuspCounter();
    }
    reciveDeviceConfig();
}

void ConnectionManager::discardBikeRiderEdits()
{
    m_bikeEdits->revert();
    reciveBikeRiderConfig();
}

QString ConnectionManager::sizeText(qint64 bytes)
{
    return RunsListData::formatSize(bytes);
}

bool ConnectionManager::isAcceptableRunName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    for (const QString &suffix : RunController::runFileSuffixes()) {
        if (name.size() > suffix.size() && name.endsWith(suffix))
            return true;
    }
    return false;
}

// ---- Request discipline ------------------------------------------------------------------

QUrl ConnectionManager::urlFor(const QString &pathAndQuery) const
{
    return QUrl(m_baseAddress + pathAndQuery);
}

int ConnectionManager::timeout(int unitMs) const
{
    return m_timeoutCap > 0 ? qMin(unitMs, m_timeoutCap) : unitMs;
}

QString ConnectionManager::buildQuery(const QList<QPair<QString, QString>> &items)
{
    QUrlQuery query;
    for (const auto &item : items)
        query.addQueryItem(item.first, UnitValues::queryValue(item.second));
    QUrl url;
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

void ConnectionManager::dispose(QNetworkReply *reply, Disposal disposal)
{
    if (!reply)
        return;
    if (disposal == Disposal::Abort) {
        if (reply->isRunning()) {
            reply->setProperty(kSuperseded, true);
            reply->abort();
        }
    } else {
        reply->disconnect(this);
    }
    // A reply whose handler is still running (it shows a message) goes when the handler ends.
    if (reply->property(kHandling).toBool())
        reply->setProperty(kDisposed, true);
    else
        reply->deleteLater();
}

void ConnectionManager::whenFinished(QNetworkReply *reply, bool deleteAfter, std::function<void()> handler)
{
    connect(reply, &QNetworkReply::finished, this, [reply, deleteAfter, handler]() {
        reply->setProperty(kHandling, true);
        handler();
        reply->setProperty(kHandling, false);
        if (deleteAfter || reply->property(kDisposed).toBool())
            reply->deleteLater();
    });
}

ConnectionManager::Ending ConnectionManager::endingOf(QNetworkReply *reply) const
{
    if (reply->property(kSuperseded).toBool())
        return Ending::Superseded;
    if (reply->property(kTooLarge).isValid())
        return Ending::TooLarge;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        if (status.toInt() != 200)
            return Ending::Refused;
        // A 200 whose body was cut: the unit acted, its answer did not arrive whole.
        return reply->error() == QNetworkReply::NoError ? Ending::Confirmed : Ending::NotConfirmed;
    }
    return UnitNetworkAccess::requestSent(reply) ? Ending::NotConfirmed : Ending::NotSent;
}

QNetworkReply *ConnectionManager::sendGet(Endpoint endpoint, const QString &pathAndQuery, int timeoutMs,
                                          Disposal disposal, qint64 maxAnswer)
{
    EndpointState &ep = m_endpoints[endpoint];
    ep.request.setUrl(urlFor(pathAndQuery));
    QNetworkReply *previous = ep.last;
    ep.last = nullptr;
    dispose(previous, disposal);
    QNetworkReply *reply = m_network->get(ep.request);
    bound(reply, timeoutMs, maxAnswer);
    ep.last = reply;
    return reply;
}

void ConnectionManager::bound(QNetworkReply *reply, int timeoutMs, qint64 maxAnswer)
{
    // A unit that drips its answer a byte at a time is as lost as a silent one.
    if (timeoutMs > 0) {
        auto *deadline = new QTimer(reply);
        deadline->setSingleShot(true);
        // Aborted like a silent unit's request: no HTTP answer, the link counts as lost.
        const int ms = timeout(timeoutMs);
        // Time this thread was held up (a long layout, a loaded machine) is no time the unit
        // had to answer: it is given again before the request is given up.
        auto heldUp = std::make_shared<qint64>(m_network->heldUpMs());
        UnitNetworkAccess *network = m_network;
        connect(deadline, &QTimer::timeout, reply, [reply, ms, deadline, heldUp, network]() {
            const qint64 lost = network->heldUpMs() - *heldUp;
            if (lost > 0) {
                *heldUp += lost;
                deadline->start(int(qMin<qint64>(lost, std::numeric_limits<int>::max())));
                return;
            }
            if (reply->isRunning()) {
                reply->setProperty(kTimedOut, ms);
                reply->abort();
            }
        });
        deadline->start(ms);
    }
    if (maxAnswer <= 0)
        return;
    // The answer is held in memory until it is read whole: no more than its kind can need.
    // It is taken out of the reply as it arrives and refused one byte past the bound; the
    // network layer holds no more than a small buffer on its way.
    reply->setReadBufferSize(qMin<qint64>(maxAnswer + 1, 64 * 1024));
    auto *held = new AnswerSoFar(reply);
    connect(reply, &QNetworkReply::readyRead, reply, [reply, held, maxAnswer]() {
        if (!reply->isRunning())
            return;
        // What has arrived, not the room left: a read of the room makes a block of the whole
        // bound (4 MB for the run list) at every chunk, and the answer missed its time-out.
        held->bytes += reply->read(qMin(reply->bytesAvailable(), maxAnswer + 1 - held->bytes.size()));
        if (held->bytes.size() <= maxAnswer)
            return;
        held->bytes = QByteArray();
        reply->setProperty(kTooLarge, maxAnswer);
        reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxAnswer](qint64, qint64 total) {
        if (!reply->isRunning() || total <= maxAnswer)
            return;
        reply->setProperty(kTooLarge, maxAnswer);
        reply->abort();
    });
}

bool ConnectionManager::refusedTooLarge(QNetworkReply *reply, const QString &what, int endpoint)
{
    const qint64 bound = reply->property(kTooLarge).toLongLong();
    if (bound <= 0)
        return false;
    qWarning() << "Unit answer larger than" << bound << "bytes";
    if (endpoint >= 0) {
        // A unit that keeps sending the same oversized document is told about once, not at
        // every retry.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!tellOnce(endpoint, sizeCause(length.isValid() ? length.toLongLong() : -1)))
            return true;
    }
    inform(tr("The unit's %1 is larger than %2 and was not read.").arg(what, sizeText(bound)));
    return true;
}

bool ConnectionManager::tellOnce(int endpoint, const QString &cause)
{
    const auto told = m_told.constFind(endpoint);
    if (told != m_told.constEnd() && told.value() == cause)
        return false;
    m_told.insert(endpoint, cause);
    return true;
}

bool ConnectionManager::checkReplyStatus(QNetworkReply *reply)
{
    // A request replaced by a newer one of the same endpoint says nothing about the unit, even
    // when its status line had arrived before it was cut; an answer refused for its size came
    // from a unit that is there.
    if (reply->property(kSuperseded).toBool() || reply->property(kTooLarge).isValid())
        return false;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        const int code = status.toInt();
        if (code != 200) {
            qWarning() << "Status code :" << code;
            return false;
        }
        // A 200 whose body was cut (the unit dropped the link, the transfer timed out) is a
        // lost answer, not a short one.
        if (reply->error() == QNetworkReply::NoError) {
            m_device->setConnected(true);
            return true;
        }
    }
    m_device->setConnected(false);
    return false;
}

void ConnectionManager::command(Endpoint endpoint, const QString &pathAndQuery, int timeoutMs, Disposal disposal,
                                const QString &what, int holds, std::function<void(QNetworkReply *)> onSuccess)
{
    QNetworkReply *reply = sendGet(endpoint, pathAndQuery, timeoutMs, disposal);
    whenFinished(reply, false, [this, reply, what, holds, onSuccess]() {
        if (checkReplyStatus(reply))
            onSuccess(reply);
        else
            commandFailed(reply, what, holds);
    });
}

void ConnectionManager::commandFailed(QNetworkReply *reply, const QString &what, int holds, const QString &more)
{
    const Ending ending = endingOf(reply);
    if (failureSettled(reply, ending))
        return;
    QString message = failureText(reply, ending, what, holds != HoldsNothing);
    if (ending == Ending::NotConfirmed)
        readAgain(holds);
    if (!more.isEmpty())
        message += QLatin1Char('\n') + more;
    inform(message);
}

bool ConnectionManager::failureSettled(QNetworkReply *reply, Ending ending)
{
    if (ending == Ending::Superseded) {
        // A newer request of the same command replaced it; that one is told.
        Q_EMIT responseRecived();
        return true;
    }
    qWarning() << "Connection impossible";
    Q_EMIT responseRecived();
    if (ending == Ending::TooLarge) {
        refusedTooLarge(reply, tr("answer"));
        return true;
    }
    return false;
}

QString ConnectionManager::failureText(QNetworkReply *reply, Ending ending, const QString &what, bool readAgain) const
{
    switch (ending) {
    case Ending::Refused:
        return tr("The unit refused %1 (answer %2).")
            .arg(what)
            .arg(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
    case Ending::NotSent:
        return tr("The unit could not be reached (%1): %2 was not sent.").arg(reply->errorString(), what);
    case Ending::NotConfirmed: {
        const QVariant waited = reply->property(kTimedOut);
        const QString lost = waited.isValid() ? tr("it did not answer within %1 s").arg((waited.toInt() + 999) / 1000)
                                              : tr("the connection closed before its answer came");
        const QString text = tr("The unit did not confirm %1: %2. It may or may not have been done.").arg(what, lost);
        return readAgain ? text + QLatin1Char(' ') + tr("What the unit holds is read again.") : text;
    }
    case Ending::Confirmed:
    case Ending::Superseded:
    case Ending::TooLarge:
        break;
    }
    return QString();
}

void ConnectionManager::readAgain(int holds)
{
    if (holds & HoldsConfig) {
        setConfigRead(false);
        reciveDeviceConfig();
    }
    if (holds & HoldsBike) {
        setBikeConfigRead(false);
        reciveBikeRiderConfig();
    }
    if (holds & HoldsRuns)
        reciveRunsList();
}

// ---- Connection check, reads and writes --------------------------------------------------

void ConnectionManager::checkDeviceConnection()
{
    if (!mayStart())
        return;
    if (m_checkPending)
        return;
    m_checkPending = true;
    QNetworkReply *reply = sendGet(EpConnection, QString(), kConnectionTimeout, Disposal::Abort);
    whenFinished(reply, false, [this, reply]() {
        checkReplyStatus(reply);
        m_checkPending = false;
        Q_EMIT responseRecived();
    });
}

void ConnectionManager::readDocument(Endpoint endpoint, const QString &path, const QString &root, bool retry)
{
    if (!mayStart())
        return;
    // Asked for by the user: what the unit answers is told again, whatever was told before.
    if (!retry)
        m_told.remove(endpoint);
    const qint64 maxAnswer = endpoint == EpRunsList     ? kMaxRunsList
                             : endpoint == EpBikeConfig ? kMaxBikeDocument
                                                        : kMaxConfigDocument;
    const QString what = endpoint == EpRunsList     ? tr("run list")
                         : endpoint == EpBikeConfig ? tr("bike configuration")
                                                    : tr("configuration");
    QNetworkReply *reply = sendGet(endpoint, path, kReadTimeout, Disposal::Abort, maxAnswer);
    whenFinished(reply, false, [this, reply, endpoint, root, what]() {
        if (checkReplyStatus(reply)) {
            const bool readable = readAnswer(reply, endpoint, root);
            if (readable)
                m_told.remove(endpoint); // the answer has changed
            Q_EMIT responseRecived();
            // The window retries by itself: a garbled answer is told once, not at every retry.
            if (!readable && tellOnce(endpoint, QLatin1String(kGarbledCause))) {
                inform(endpoint == EpBikeConfig ? tr("The unit's answer could not be read as a bike configuration; "
                                                     "the bike configuration shown was kept.")
                                                : tr("The unit's answer could not be read as a configuration; the "
                                                     "configuration shown was kept."));
            }
            return;
        }
        const bool superseded = reply->property(kSuperseded).toBool();
        if (!reply->property(kTooLarge).isValid() && !superseded
            && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            m_told.remove(endpoint); // another answer came in between
        if (!superseded)
            qWarning() << "Connection impossible";
        Q_EMIT responseRecived();
        refusedTooLarge(reply, what, endpoint);
    });
}

bool ConnectionManager::readAnswer(QNetworkReply *reply, Endpoint endpoint, const QString &root)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(answerOf(reply), &error);
    const QJsonValue member = doc.object().value(root);
    if (endpoint == EpRunsList) {
        m_runsList->fromJson(member.toArray());
        return true;
    }
    // A configuration is written back whole by "Apply settings": an answer that is not one (a
    // portal's page, a cut or garbled text) must not blank the fields that would be written.
    // An object that lacks a member the page shows and writes back would blank that member
    // (the reader gives every missing one its empty default): it is no configuration either.
    QStringList missing;
    if (error.error == QJsonParseError::NoError && member.isObject())
        missing = endpoint == EpDeviceConfig ? m_device->confData()->missingMembers(member.toObject())
                                             : m_device->bikeRiderData()->missingMembers(member.toObject());
    if (error.error != QJsonParseError::NoError || !member.isObject() || !missing.isEmpty()) {
        if (missing.isEmpty())
            qWarning() << "Unit configuration unreadable:" << error.errorString();
        else
            qWarning() << "Unit configuration unreadable: members missing:" << missing.join(QLatin1Char(','));
        return false;
    }
    // The user's edits not yet applied stay: the unit's values are taken for everything else.
    // Edits belong to the unit (and the profile) they were made on, not to another one that
    // answers now.
    if (endpoint == EpDeviceConfig) {
        ConfigData *conf = m_device->confData();
        const QList<UnitEdits::Edit> edits = m_configEdits->edits();
        const QVariant serial = m_configEdits->unitValue(0, "serialNbr");
        conf->fromJson(member.toObject());
        rememberConfig();
        if (!edits.isEmpty() && serial == QVariant(conf->serialNbr())) {
            m_configEdits->restore(edits);
            conf->updateSuspCounter();
        }
        setConfigRead(true);
    } else {
        BikeRiderData *bike = m_device->bikeRiderData();
        const QList<UnitEdits::Edit> edits = m_bikeEdits->edits();
        const double serial = m_bikeSerial;
        const QString profile = m_bikeProfile;
        bike->fromJson(member.toObject());
        rememberBike();
        if (serial == m_bikeSerial && profile == m_bikeProfile)
            m_bikeEdits->restore(edits);
        setBikeConfigRead(true);
    }
    return true;
}

void ConnectionManager::reciveDeviceConfig()
{
    readDocument(EpDeviceConfig, QStringLiteral("jsonConfig"), QStringLiteral("config"));
}

void ConnectionManager::retryDeviceConfig()
{
    readDocument(EpDeviceConfig, QStringLiteral("jsonConfig"), QStringLiteral("config"), true);
}

void ConnectionManager::reciveBikeRiderConfig()
{
    readDocument(EpBikeConfig, QStringLiteral("jsonBikeConfig"), QStringLiteral("bikeConfig"));
}

void ConnectionManager::reciveRunsList()
{
    readDocument(EpRunsList, QStringLiteral("jsonFileList"), QStringLiteral("fileList"));
}

void ConnectionManager::sendDeviceConfigOld()
{
    if (!mayStart())
        return;
    const QString query = m_device->confData()->toConfigQueryOld();
    QNetworkReply *reply = sendGet(EpConfigOld, QStringLiteral("config") + query, kWriteTimeout, Disposal::Abort);
    whenFinished(reply, false, [this, reply]() { applyFinished(reply, false); });
}

void ConnectionManager::sendDeviceConfig()
{
    if (!mayStart())
        return;
    const QByteArray form = m_device->confData()->toConfigForm();
    QNetworkRequest request(urlFor(QStringLiteral("config")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    QNetworkReply *reply = m_network->post(request, form);
    bound(reply, kWriteTimeout, kMaxCommandAnswer);
    whenFinished(reply, true, [this, reply]() { applyFinished(reply, false); });
}

void ConnectionManager::sendBikeRiderConfig()
{
    if (!mayStart())
        return;
    const QString query = m_device->bikeRiderData()->toBikeQuery();
    QNetworkReply *reply = sendGet(EpBikeApply, QStringLiteral("bike") + query, kWriteTimeout, Disposal::Abort);
    whenFinished(reply, false, [this, reply]() { applyFinished(reply, true); });
}

void ConnectionManager::applyFinished(QNetworkReply *reply, bool bike)
{
    if (checkReplyStatus(reply)) {
        // What the page showed is what the unit holds now.
        QString message;
        if (bike) {
            rememberBike();
            BikeRiderData *data = m_device->bikeRiderData();
            const QString profile = data->currentRiderProfile();
            message = profile.isEmpty() ? tr("The bike settings were applied to the unit.")
                                        : tr("The bike settings were applied to the unit's profile %1.").arg(profile);
            if (data->reloadAfterApply()) {
                data->setReloadAfterApply(false);
                reciveBikeRiderConfig();
            }
        } else {
            rememberConfig();
            message = tr("The device settings were applied to the unit JOL-%1.").arg(m_unitDeviceName);
        }
        Q_EMIT responseRecived();
        inform(message, false);
        return;
    }
    // Not applied, or not known to be: the edits stay on the page until applied or discarded.
    const Ending ending = endingOf(reply);
    if (failureSettled(reply, ending))
        return;
    const QString kept = tr("Your changes are kept on the page.");
    QString message;
    switch (ending) {
    case Ending::Refused:
        message = tr("The settings were not applied: the unit refused them (answer %1).")
                      .arg(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
        break;
    case Ending::NotSent:
        message = tr("The settings were not applied: the unit could not be reached (%1).").arg(reply->errorString());
        break;
    default:
        message = failureText(reply, Ending::NotConfirmed, bike ? tr("the bike settings") : tr("the device settings"), false);
        break;
    }
    inform(message + QLatin1Char(' ') + kept);
}

// ---- Unit commands -----------------------------------------------------------------------

void ConnectionManager::loadProfile(const QString &name)
{
    if (!mayStart())
        return;
    const QString query = buildQuery({{QStringLiteral("riderProfiles"), name},
                                      {QStringLiteral("loadProfile"), QStringLiteral("Load")}});
    // The page shows the profile the unit holds now: edits of the one shown before go.
    command(EpLoadProfile, QStringLiteral("bike") + query, kReadTimeout, Disposal::Delete,
            tr("the loading of the rider profile %1").arg(name), HoldsBike, [this](QNetworkReply *) {
                m_bikeEdits->revert();
                readAgain(HoldsBike);
            });
}

void ConnectionManager::createProfile()
{
    if (!mayStart())
        return;
    command(EpCreateProfile, QStringLiteral("bike?newProfile=New"), kReadTimeout, Disposal::Abort,
            tr("the creation of a new rider profile"), HoldsBike, [this](QNetworkReply *) {
                m_bikeEdits->revert();
                m_device->bikeRiderData()->setReloadAfterApply(true);
                readAgain(HoldsBike);
            });
}

void ConnectionManager::deleteProfile()
{
    if (!mayStart(tr("This action will delete a rider's profile, would like to continue ?")))
        return;
    const QString current = m_device->bikeRiderData()->currentRiderProfile();
    command(EpDeleteProfile, QStringLiteral("bike?deleteConfigBike=Delete+config"), kReadTimeout, Disposal::Delete,
            tr("the deletion of the rider profile %1").arg(current), HoldsBike, [this](QNetworkReply *) {
                // The list as it was before the deletion: the unit has dropped the current one.
                const BikeRiderData *bike = m_device->bikeRiderData();
                const QStringList profiles = bike->riderProfiles();
                QString next;
                if (!profiles.isEmpty()) {
                    next = (bike->currentRiderProfile() == profiles.first() && profiles.size() >= 2)
                               ? profiles.at(1)
                               : profiles.first();
                }
                loadProfile(next);
            });
}

void ConnectionManager::updateAutoPauseIdx(int index)
{
    if (!mayStart())
        return;
    const QString query = buildQuery({{QStringLiteral("autoPause"), QString::number(index)},
                                      {QStringLiteral("applyAutoPause"), QStringLiteral("Apply")}});
    command(EpAutoPause, QStringLiteral("config") + query, kReadTimeout, Disposal::Abort,
            tr("the auto pause setting"), HoldsConfig, [this](QNetworkReply *) { answeredThenReadConfig(); });
}

void ConnectionManager::calibrateSensors()
{
    if (!mayStart())
        return;
    command(EpCalibrate, QStringLiteral("config?calibrateSensors=calibrateSensors"), kReadTimeout, Disposal::Abort,
            tr("the calibration of the sensors"), HoldsConfig, [this](QNetworkReply *) { answeredThenReadConfig(); });
}

void ConnectionManager::resetCalibrationSensors()
{
    if (!mayStart())
        return;
    command(EpResetCalibration, QStringLiteral("config?resetSensorsCalibration=resetSensorsCalibration"),
            kReadTimeout, Disposal::Abort, tr("the reset of the sensors' calibration"), HoldsConfig,
            [this](QNetworkReply *) { answeredThenReadConfig(); });
}

void ConnectionManager::scan(Endpoint endpoint, const QString &pathAndQuery, const QString &what)
{
    if (!mayStart())
        return;
    QNetworkReply *reply = sendGet(endpoint, pathAndQuery, kScanTimeout, Disposal::Abort);
    setIsScanning(true);
    whenFinished(reply, false, [this, reply, what]() {
        const bool ok = checkReplyStatus(reply);
        setIsScanning(false);
        if (ok)
            readAgain(HoldsConfig);
        else
            commandFailed(reply, what, HoldsConfig);
    });
}

void ConnectionManager::scanHeartRateSensor()
{
    scan(EpHrScan, QStringLiteral("config?hrScan=Scan+new"), tr("the scan for a heart-rate sensor"));
}

void ConnectionManager::scanCyclingPowerSensor()
{
    scan(EpPowerScan, QStringLiteral("config?powerMeterScan=Scan+new"), tr("the scan for a cycling power meter"));
}

void ConnectionManager::formatSDCard()
{
    if (!mayStart(tr("This action will delete all the SD data, would like to continue ?")))
        return;
    command(EpFormat, QStringLiteral("config?format_SD=Format"), kReadTimeout, Disposal::Delete,
            tr("the format of the memory card"), HoldsConfig | HoldsBike | HoldsRuns, [this](QNetworkReply *) {
                m_runsList->clearRuns();
                Q_EMIT responseRecived();
                // The pages show what the unit holds after it, before anything can be applied.
                readAgain(HoldsConfig | HoldsBike | HoldsRuns);
                inform(tr("The memory card of the unit was formatted: the runs it held are deleted."), false);
            });
}

void ConnectionManager::resetFactoryData()
{
    if (!mayStart(tr("This action will reset the device's data to the factory parameters\nwould like to continue ?")))
        return;
    command(EpFactoryReset, QStringLiteral("config?factory_reset=Factory+reset"), kReadTimeout, Disposal::Delete,
            tr("the factory reset"), HoldsConfig | HoldsBike | HoldsRuns, [this](QNetworkReply *) {
                m_runsList->clearRuns();
                // Nothing edited before the reset is written back over it.
                m_configEdits->revert();
                m_bikeEdits->revert();
                Q_EMIT responseRecived();
                readAgain(HoldsConfig | HoldsBike | HoldsRuns);
                inform(tr("The unit was reset to its factory parameters: its runs are deleted, and its configuration "
                          "and profiles are read again."),
                       false);
            });
}

void ConnectionManager::updateFirmware()
{
    auto *file = new QFile(m_firmwarePath);
    if (m_firmwarePath.isEmpty() || !file->open(QIODevice::ReadOnly)) {
        qWarning() << "Couldn't open the file";
        delete file;
        return;
    }
    qInfo() << "File opened";
    qInfo().noquote() << QStringLiteral("file path ") + file->fileName();

    EndpointState &ep = m_endpoints[EpFirmware];
    ep.request.setUrl(urlFor(QStringLiteral("fupload")));
    QNetworkReply *previous = ep.last;
    ep.last = nullptr;
    dispose(previous, Disposal::Delete);
    ep.request.setTransferTimeout(timeout(kFirmwareTimeout));

    auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QByteArrayLiteral("form-data; name=\"fupload\"; filename=\"firmware_2.3.bin\""));
    part.setHeader(QNetworkRequest::ContentLengthHeader, file->size());
    part.setRawHeader(QByteArrayLiteral("Connection"), QByteArrayLiteral("keep-alive"));
    part.setBodyDevice(file);
    file->setParent(multiPart);
    multiPart->append(part);

    qInfo() << "sending post";
    Q_EMIT requestSent();
    QNetworkReply *reply = m_network->post(ep.request, multiPart);
    // The upload itself may take its time while data moves; the answer is a short text.
    bound(reply, 0, kMaxCommandAnswer);
    multiPart->setParent(reply);
    ep.last = reply;
    connect(reply, &QNetworkReply::errorOccurred, this, [this](QNetworkReply::NetworkError error) {
        qInfo() << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
        Q_EMIT responseRecived();
    });
    whenFinished(reply, false, [this, reply]() {
        qInfo() << answerOf(reply);
        Q_EMIT responseRecived();
    });
}

// ---- Live data ---------------------------------------------------------------------------

void ConnectionManager::startLiveData()
{
    if (m_liveTimer.isActive())
        return;
    m_liveTimer.start();
    qDebug() << "Live data polling started";
}

void ConnectionManager::stopLiveData()
{
    if (!m_liveTimer.isActive())
        return;
    m_liveTimer.stop();
    // An answer still on its way is older than anything the page will show next.
    if (m_liveReply) {
        QNetworkReply *pending = m_liveReply;
        m_liveReply = nullptr;
        pending->disconnect(this);
        pending->abort();
        pending->deleteLater();
    }
    qDebug() << "Live data polling stopped";
}

void ConnectionManager::fetchLiveData()
{
    // One poll at a time: a slow unit is not flooded, and an answer can never arrive after a
    // newer one.
    if (m_liveReply)
        return;
    QNetworkRequest request(urlFor(QStringLiteral("sensorLiveData")));
    QNetworkReply *reply = m_network->get(request);
    bound(reply, kLiveTimeout, kMaxLiveDocument);
    m_liveReply = reply;
    whenFinished(reply, true, [this, reply]() {
        const QByteArray body = reply->isOpen() ? answerOf(reply) : QByteArray();
        if (m_liveReply == reply)
            m_liveReply = nullptr;
        // Polled every 150 ms: a refusal is logged, the page keeps its last values.
        if (reply->property(kTooLarge).isValid()) {
            qWarning() << "LiveData answer larger than" << reply->property(kTooLarge).toLongLong() << "bytes";
            return;
        }
        QJsonObject data;
        QString error;
        if (!readLiveData(body, &data, &error)) {
            qWarning() << "LiveData JSON parse error:" << error;
            // A unit that stopped answering is lost: the window shows it, not the last values.
            if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
                m_device->setConnected(false);
            return;
        }
        Q_EMIT liveDataUpdated(data);
    });
}

bool ConnectionManager::readLiveData(const QByteArray &body, QJsonObject *data, QString *error)
{
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parse);
    if (parse.error != QJsonParseError::NoError) {
        if (error)
            *error = parse.errorString();
        return false;
    }
    *data = doc.object();
    return true;
}

// ---- Downloads ---------------------------------------------------------------------------

QString ConnectionManager::targetPath(const QString &name, QString *problem) const
{
    if (!isAcceptableRunName(name)) {
        *problem = tr("The unit listed a run whose name is not a valid run file name:\n%1\nIt was not downloaded.")
                       .arg(QString(name).replace(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f]")),
                                                  QStringLiteral("?")));
        return QString();
    }
    const QFileInfo folderInfo(m_downloadPath);
    if (m_downloadPath.isEmpty() || !folderInfo.isDir()) {
        *problem = tr("The download folder does not exist:\n%1").arg(m_downloadPath);
        return QString();
    }
    const QDir folder(folderInfo.absoluteFilePath());
    const QString path = QDir::cleanPath(folder.absoluteFilePath(name));
    if (QFileInfo(path).absolutePath() != QDir::cleanPath(folder.absolutePath())) {
        *problem = tr("The run %1 would be written outside the download folder; it was not downloaded.").arg(name);
        return QString();
    }
    return path;
}

// Checks the name and the target; an existing file is replaced only when the user agrees.
bool ConnectionManager::prepareDownload(const QString &name, QString *path)
{
    QString problem;
    *path = targetPath(name, &problem);
    if (path->isEmpty()) {
        inform(problem);
        return false;
    }
    const QFileInfo existing(*path);
    if (existing.exists() || existing.isSymLink()) {
        if (existing.isDir() || existing.isSymLink()) {
            inform(tr("The run %1 cannot be written: the download folder holds something else of that name.")
                       .arg(name));
            return false;
        }
        if (!UserPrompts::current().askYesNo(
                QString(), tr("The run %1 is already in the download folder.\nWould like to replace it ?").arg(name)))
            return false;
    }
    return true;
}

void ConnectionManager::sendDownload(Endpoint endpoint, const QString &name, const QString &path, bool queued)
{
    m_canceled = false;
    // A run streams to its file for as long as it takes: the download ends when the unit has
    // sent nothing for a while, and its length is bounded by the listed size.
    m_endpoints[endpoint].request.setTransferTimeout(timeout(kDownloadTimeout));
    QNetworkReply *reply =
        sendGet(endpoint, QStringLiteral("download") + buildQuery({{QStringLiteral("download"), name}}), 0,
                Disposal::Delete, 0);
    m_job.reset(new DownloadJob);
    m_job->name = name;
    m_job->path = path;
    m_job->queued = queued;
    m_job->index = m_runsList->index(m_runsList->indexOfRun(name), 0);
    // The unit said how long the run is: a longer answer is not that run.
    const qint64 listed = m_runsList->listedSize(name);
    m_job->listed = listed >= 0;
    m_job->listedBytes = listed;
    m_job->limit = m_job->listed ? qMin(listed, m_downloadSizeLimit) : m_downloadSizeLimit;
    setIsDownloading(true);
    connect(reply, &QNetworkReply::readyRead, this, [this, reply]() { onDownloadData(reply); });
    connect(reply, &QNetworkReply::downloadProgress, this, &ConnectionManager::onDownloadProgress);
    whenFinished(reply, false, [this, reply]() { onDownloadFinished(reply); });
}

void ConnectionManager::downloadRun(const QString &name)
{
    if (isBusy())
        return;
    QString path;
    if (!prepareDownload(name, &path))
        return;
    setDownloadProgress(0);
    sendDownload(EpDownload, name, path, false);
}

void ConnectionManager::invokeDownloadSelectedRuns()
{
    m_queue.clear();
    m_queueTotal = 0;
    m_queue = m_runsList->selectedRunNames();
    if (m_queue.isEmpty())
        return;
    m_queueTotal = m_queue.size();
    m_queueWritten.clear();
    setDownloadProgress(0);
    downloadSelectedRuns();
}

void ConnectionManager::downloadSelectedRuns()
{
    if (m_queue.isEmpty()) {
        setIsDownloading(false);
        if (!m_queueWritten.isEmpty()) {
            const QStringList written = m_queueWritten;
            m_queueWritten.clear();
            inform(tr("The runs were written to %1:\n%2")
                       .arg(QDir::toNativeSeparators(m_downloadPath), written.join(QLatin1Char('\n'))),
                   false);
        }
        return;
    }
    // Every run after the first waits a moment, so the unit can close the previous file.
    if (m_queue.size() < m_queueTotal) {
        setIsDownloading(true);
        m_queuePause.start();
        return;
    }
    sendNextQueuedDownload();
}

void ConnectionManager::sendNextQueuedDownload()
{
    while (!m_queue.isEmpty()) {
        const QString name = m_queue.takeFirst();
        QString path;
        if (prepareDownload(name, &path)) {
            sendDownload(EpQueuedDownload, name, path, true);
            return;
        }
    }
    // The last names were refused: the queue ends with what it wrote.
    downloadSelectedRuns();
}

void ConnectionManager::failDownload(QNetworkReply *reply, const QString &message)
{
    m_job->failure = message;
    m_job->file.reset();
    // Runs the finished step at once; nothing may touch the job after this.
    reply->abort();
}

QString ConnectionManager::tooLongMessage(const DownloadJob &job) const
{
    if (job.listed && job.limit < m_downloadSizeLimit)
        return tr("The unit sent more for the run %1 than the %2 bytes it listed; nothing was written.")
            .arg(job.name)
            .arg(job.limit);
    return tr("The run %1 is larger than a run file can be; nothing was written.").arg(job.name);
}

void ConnectionManager::onDownloadData(QNetworkReply *reply)
{
    DownloadJob *job = m_job.get();
    if (!job || m_canceled || !job->failure.isEmpty()) {
        reply->readAll();
        return;
    }
    if (!job->file) {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.toInt() != 200) {
            failDownload(reply, tr("The unit could not send the run %1 (answer %2); nothing was written.")
                                    .arg(job->name)
                                    .arg(status.toInt()));
            return;
        }
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > job->limit) {
            failDownload(reply, tooLongMessage(*job));
            return;
        }
        job->announced = length.isValid() ? length.toLongLong() : -1;
        const bool chunked = reply->rawHeader(QByteArrayLiteral("Transfer-Encoding")).toLower().contains("chunked");
        if (!job->listed && job->announced < 0 && !chunked) {
            const QString name = job->name;
            job->check.reset(new RunFileCheck(name.mid(name.lastIndexOf(QLatin1Char('.')))));
        }
        job->file.reset(new QSaveFile(job->path));
        if (!job->file->open(QIODevice::WriteOnly)) {
            failDownload(reply, tr("The run %1 cannot be written to the download folder:\n%2")
                                    .arg(job->name, job->file->errorString()));
            return;
        }
    }
    const QByteArray chunk = reply->readAll();
    if (job->written + chunk.size() > job->limit) {
        failDownload(reply, tooLongMessage(*job));
        return;
    }
    if (!writeWhole(job->file.get(), chunk)) {
        failDownload(reply, tr("The run %1 cannot be written to the download folder:\n%2")
                                .arg(job->name, job->file->errorString()));
        return;
    }
    job->written += chunk.size();
    if (job->check)
        job->check->add(chunk);
}

QString ConnectionManager::cutReason(int verdict)
{
    switch (RunFileCheck::Verdict(verdict)) {
    case RunFileCheck::Verdict::HeaderCut:
        return tr("its header is cut short");
    case RunFileCheck::Verdict::RecordsCut:
        return tr("its records end before the end of the run");
    case RunFileCheck::Verdict::NotesCut:
        return tr("its notes are cut short");
    case RunFileCheck::Verdict::PacketsCut:
        return tr("its pressure and IMU packets are cut short");
    case RunFileCheck::Verdict::Whole:
        break;
    }
    return QString();
}

void ConnectionManager::onDownloadProgress(qint64 received, qint64 total)
{
    if (m_canceled || total <= 0 || !m_job)
        return;
    const double percent = double(received) / double(total) * 100.0;
    if (m_job->queued && m_queueTotal > 0) {
        const double share = 1.0 / double(m_queueTotal);
        const double overall = double(m_queueTotal - m_queue.size() - 1) * share * 100.0 + share * percent;
        setDownloadProgress(int(overall));
    } else {
        setDownloadProgress(int(percent));
    }
    m_runsList->setData(m_job->index, percent, RunsListData::DownloadProgress);
}

void ConnectionManager::onDownloadFinished(QNetworkReply *reply)
{
    if (!m_job)
        return;
    if (!m_canceled && m_job->failure.isEmpty() && reply->error() == QNetworkReply::NoError)
        onDownloadData(reply); // whatever arrived with the end of the answer
    std::unique_ptr<DownloadJob> job = std::move(m_job);
    m_runsList->setData(job->index, 0, RunsListData::DownloadProgress);

    // How far it came, for the messages of a download that ended early.
    const QString progress = job->listed ? tr("%1 of %2 received").arg(sizeText(job->written), sizeText(job->listedBytes))
                                         : tr("%1 received").arg(sizeText(job->written));
    QString message = job->failure;
    if (m_canceled) {
        message = tr("The download was canceled; %1 was not written.").arg(job->name);
    } else if (message.isEmpty() && reply->error() == QNetworkReply::OperationCanceledError) {
        // Only the transfer time-out aborts a download that was not canceled.
        message = tr("The download of %1 timed out: the unit sent nothing for %2 s (%3); nothing was written.")
                      .arg(job->name)
                      .arg((timeout(kDownloadTimeout) + 999) / 1000)
                      .arg(progress);
    } else if (message.isEmpty() && reply->error() != QNetworkReply::NoError) {
        message = tr("The download of %1 failed (%2, %3); nothing was written.")
                      .arg(job->name, reply->errorString(), progress);
    } else if (message.isEmpty() && job->announced >= 0 && job->written != job->announced) {
        // A connection closed before the announced end can come back as a finished answer:
        // a run cut short is not that run.
        message = tr("The download of %1 ended before the whole run arrived (%2); nothing was written.")
                      .arg(job->name, progress);
    } else if (message.isEmpty() && (!job->file || job->written == 0)) {
        message = tr("The unit sent no data for %1; nothing was written.").arg(job->name);
    } else if (message.isEmpty() && job->listed && job->written < job->listedBytes) {
        // Without a length of its own (or with a shorter one) the answer can only be measured
        // against the size the unit listed: a shorter body is a run cut short.
        message = tr("The download of %1 ended before the whole run arrived (%2); nothing was written.")
                      .arg(job->name, progress);
    } else if (message.isEmpty() && job->check && job->check->finish() != RunFileCheck::Verdict::Whole) {
        // Nothing but the run itself can tell that the unit closed the connection early.
        message = tr("The download of %1 ended before the whole run arrived (%2, %3); nothing was written.")
                      .arg(job->name, progress, cutReason(int(job->check->finish())));
    } else if (message.isEmpty() && (!flushWhole(job->file.get()) || !job->file->commit())) {
        // Flushed first: the system's reason (a full disk, say) is gone once commit has closed
        // the file.
        message = tr("The run %1 cannot be written to the download folder:\n%2")
                      .arg(job->name, job->file->errorString());
    }
    const QString written = job->file ? QDir::toNativeSeparators(job->file->fileName()) : QString();
    job->file.reset();

    if (!message.isEmpty()) {
        // A queue stops here; the names not yet taken stay until the next start clears them.
        setIsDownloading(false);
        if (job->queued) {
            if (!m_queueWritten.isEmpty())
                message += QLatin1Char('\n') + tr("Written before: %1.").arg(m_queueWritten.join(QStringLiteral(", ")));
            if (!m_queue.isEmpty())
                message += QLatin1Char('\n') + tr("Not downloaded: %1.").arg(m_queue.join(QStringLiteral(", ")));
            m_queueWritten.clear();
        }
        inform(message);
        return;
    }
    if (job->queued) {
        m_queueWritten << job->name;
        downloadSelectedRuns();
    } else {
        setIsDownloading(false);
        inform(tr("The run %1 was written to %2.").arg(job->name, written), false);
    }
}

void ConnectionManager::invokeDownloadCanceled()
{
    Q_EMIT downloadCanceled();
}

void ConnectionManager::onDownloadCanceled()
{
    m_canceled = true;
    if (m_queuePause.isActive()) {
        // Cancel pressed between two queued runs: the queue ends before the next request.
        m_queuePause.stop();
        setIsDownloading(false);
        QString message = tr("The download was canceled.");
        if (!m_queueWritten.isEmpty())
            message += QLatin1Char('\n') + tr("Written before: %1.").arg(m_queueWritten.join(QStringLiteral(", ")));
        if (!m_queue.isEmpty())
            message += QLatin1Char('\n') + tr("Not downloaded: %1.").arg(m_queue.join(QStringLiteral(", ")));
        m_queueWritten.clear();
        inform(message);
        return;
    }
    for (Endpoint endpoint : {EpDownload, EpQueuedDownload}) {
        QNetworkReply *reply = m_endpoints[endpoint].last;
        if (reply && reply->isRunning())
            reply->abort();
    }
}

// ---- Deletions ---------------------------------------------------------------------------

void ConnectionManager::deleteRun(const QString &name)
{
    if (!mayStart(tr("This action will delete the run : %1\nWould like to continue ?").arg(name)))
        return;
    command(EpDelete, QStringLiteral("delete") + buildQuery({{QStringLiteral("delete"), name}}), kReadTimeout,
            Disposal::Delete, tr("the deletion of the run %1").arg(name), HoldsRuns, [this, name](QNetworkReply *) {
                m_runsList->removeRun(name);
                Q_EMIT responseRecived();
            });
}

void ConnectionManager::invokeDeleteSelectedRuns()
{
    m_queue.clear();
    m_queue = m_runsList->selectedRunNames();
    if (m_queue.isEmpty())
        return;
    const QString question = tr("This action will delete (%1) run(s) ...").arg(m_queue.size())
                             + QLatin1Char('\n') + tr("would like to continue ?");
    if (!UserPrompts::current().askYesNo(QString(), question))
        return;
    Q_EMIT requestSent();
    deleteSelectedRuns();
}

void ConnectionManager::deleteSelectedRuns()
{
    if (m_queue.isEmpty())
        return;
    const QString name = m_queue.takeFirst();
    QNetworkReply *reply = sendGet(EpQueuedDelete, QStringLiteral("delete") + buildQuery({{QStringLiteral("delete"), name}}),
                                   kReadTimeout, Disposal::Delete);
    whenFinished(reply, false, [this, reply, name]() {
        if (!checkReplyStatus(reply)) {
            // The queue stops; its remaining names stay until the next start clears them.
            commandFailed(reply, tr("the deletion of the run %1").arg(name), HoldsRuns,
                          m_queue.isEmpty() ? QString() : tr("Not deleted: %1.").arg(m_queue.join(QStringLiteral(", "))));
            return;
        }
        m_runsList->removeRun(name);
        if (m_queue.isEmpty())
            Q_EMIT responseRecived();
        else
            deleteSelectedRuns();
    });
}
