#pragma once

#include <QHash>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class QNetworkReply;
class QSaveFile;
class RunsListData;
class UnitEdits;
class UnitLink;
class UnitNetworkAccess;

// The unit's HTTP client, reached from QML as Jol.device.connMgr. Every request goes through
// one network access manager on the GUI thread; answers come back as property changes of the
// device mirrors and as the signals requestSent / responseRecived / liveDataUpdated. Nothing
// here blocks: time-outs are transfer time-outs, the pause between queued downloads a timer.
class ConnectionManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString downloadPath READ downloadPath WRITE setDownloadPath NOTIFY downloadPathChanged)
    Q_PROPERTY(int downloadProgress READ downloadProgress WRITE setDownloadProgress NOTIFY downloadProgressChanged)
    Q_PROPERTY(bool isDownloading READ isDownloading WRITE setIsDownloading NOTIFY isDownloadingChanged)
    Q_PROPERTY(bool isScanning READ isScanning WRITE setIsScanning NOTIFY isScanningChanged)
    // A configuration (a bike configuration) has been read whole from the unit since it was last
    // connected: only then do the pages offer to write one back.
    Q_PROPERTY(bool configRead READ configRead NOTIFY configReadChanged)
    Q_PROPERTY(bool bikeConfigRead READ bikeConfigRead NOTIFY bikeConfigReadChanged)
    // The name the unit holds, as last read from it or applied to it: not a name being edited.
    Q_PROPERTY(QString unitDeviceName READ unitDeviceName NOTIFY unitDeviceNameChanged)

public:
    ConnectionManager(UnitLink *device, QObject *parent, RunsListData *runsList);
    ~ConnectionManager() override;
    // Clears configRead and bikeConfigRead; the Device calls it when the unit is lost.
    void forgetReads();

    QString downloadPath() const { return m_downloadPath; }
    void setDownloadPath(const QString &path);
    int downloadProgress() const { return m_downloadProgress; }
    void setDownloadProgress(int percent);
    bool isDownloading() const { return m_isDownloading; }
    void setIsDownloading(bool downloading);
    bool isScanning() const { return m_isScanning; }
    void setIsScanning(bool scanning);

    // True while a download or a sensor scan runs: the guarded commands are refused then.
    Q_INVOKABLE bool isBusy() const;
    bool configRead() const { return m_configRead; }
    bool bikeConfigRead() const { return m_bikeConfigRead; }
    QString unitDeviceName() const { return m_unitDeviceName; }
    // The page's edits of the configuration (of the bike profile) are dropped: the fields show
    // the unit's values again, and the document is read anew. Edits are otherwise kept by every
    // read until they are applied.
    Q_INVOKABLE void discardDeviceConfigEdits();
    Q_INVOKABLE void discardBikeRiderEdits();
    // The window that shows the device's work: its messages are shown above it.
    Q_INVOKABLE void setMessageWindow(QObject *window) { m_messageWindow = window; }
    Q_INVOKABLE void startLiveData();
    Q_INVOKABLE void stopLiveData();
    // The firmware image that updateFirmware() sends.
    Q_INVOKABLE void setFirmwarePath(const QString &path) { m_firmwarePath = path; }
    QString firmwarePath() const { return m_firmwarePath; }

    QString baseAddress() const { return m_baseAddress; }
    // Largest answer accepted for each kind of unit document; a longer one is refused.
    static constexpr qint64 kMaxConfigDocument = 64 * 1024;
    static constexpr qint64 kMaxBikeDocument = 256 * 1024;
    static constexpr qint64 kMaxRunsList = 4 * 1024 * 1024;
    static constexpr qint64 kMaxLiveDocument = 64 * 1024;
    static constexpr qint64 kMaxCommandAnswer = 256 * 1024;
    // Caps every time-out (0: the unit's own values), so tests need not wait 40 s.
    void setTimeoutCap(int ms) { m_timeoutCap = ms; }
    // Largest run accepted from the unit; a longer answer is dropped and nothing is written.
    void setDownloadSizeLimit(qint64 bytes) { m_downloadSizeLimit = bytes; }
    qint64 downloadSizeLimit() const { return m_downloadSizeLimit; }
    // Names still waiting in the download or deletion queue.
    QStringList queuedRuns() const { return m_queue; }
    bool isLivePolling() const { return m_liveTimer.isActive(); }

    // A run name the unit may hand us for a file of the download folder: a bare file name
    // (no separator, control character, "." or "..") ending in a run-file suffix.
    static bool isAcceptableRunName(const QString &name);
    // A live-data answer as the device window gets it: the document's root object. False, with
    // the parser's reason in `error`, when the body is no JSON document.
    static bool readLiveData(const QByteArray &body, QJsonObject *data, QString *error);

    // True when the reply carries status 200 (connected becomes true); a reply without HTTP
    // status sets connected to false, unless it was aborted on purpose because a newer request
    // of the same endpoint replaced it.
    bool checkReplyStatus(QNetworkReply *reply);

Q_SIGNALS:
    void downloadPathChanged();
    void downloadProgressChanged();
    void isDownloadingChanged();
    void isScanningChanged();
    void configReadChanged();
    void bikeConfigReadChanged();
    void unitDeviceNameChanged();
    void requestSent();
    void responseRecived();
    void downloadCanceled();
    void liveDataUpdated(QJsonObject data);

public Q_SLOTS:
    void checkDeviceConnection();
    void reciveDeviceConfig();
    // The same read, sent again by itself while the unit is not connected: a refusal already
    // told for the same answer is not told again.
    void retryDeviceConfig();
    void reciveBikeRiderConfig();
    void reciveRunsList();
    void loadProfile(const QString &name);
    void createProfile();
    void deleteProfile();
    void sendDeviceConfigOld();
    void sendDeviceConfig();
    void sendBikeRiderConfig();
    void updateAutoPauseIdx(int index);
    void calibrateSensors();
    void resetCalibrationSensors();
    void scanHeartRateSensor();
    void scanCyclingPowerSensor();
    void formatSDCard();
    void resetFactoryData();
    void downloadRun(const QString &name);
    void deleteRun(const QString &name);
    void invokeDownloadSelectedRuns();
    void downloadSelectedRuns();
    void invokeDeleteSelectedRuns();
    void deleteSelectedRuns();
    void invokeDownloadCanceled();
    void updateFirmware();
    void fetchLiveData();

private:
    // Requests that keep their request object and last reply from one call to the next.
    enum Endpoint {
        EpConnection,
        EpDeviceConfig,
        EpBikeConfig,
        EpRunsList,
        EpLoadProfile,
        EpCreateProfile,
        EpDeleteProfile,
        EpConfigOld,
        EpBikeApply,
        EpAutoPause,
        EpCalibrate,
        EpResetCalibration,
        EpHrScan,
        EpPowerScan,
        EpFormat,
        EpFactoryReset,
        EpDownload,
        EpDelete,
        EpQueuedDownload,
        EpQueuedDelete,
        EpFirmware,
        EndpointCount
    };
    // What happens to the endpoint's previous reply when it sends again.
    enum class Disposal {
        Abort,  // aborted (its handler runs as a failure), then deleted
        Delete, // deleted without its handler running
    };
    struct EndpointState {
        QNetworkRequest request;
        QPointer<QNetworkReply> last;
    };
    // What a command may change on the unit: read again before anything is written back.
    enum Holds { HoldsNothing = 0, HoldsConfig = 1, HoldsBike = 2, HoldsRuns = 4 };
    // How a request ended, as far as the unit is concerned.
    enum class Ending {
        Confirmed,    // answered 200, whole
        Refused,      // answered with another status: nothing was done
        NotSent,      // the request never left (unit unreachable): nothing was done
        NotConfirmed, // the request left, its answer was lost or cut: it may have been done
        Superseded,   // replaced by a newer request of the same endpoint
        TooLarge,     // answered at more length than its kind allows
    };
    // The download being written.
    struct DownloadJob;

    QUrl urlFor(const QString &pathAndQuery) const;
    int timeout(int unitMs) const;
    static QString buildQuery(const QList<QPair<QString, QString>> &items);
    void dispose(QNetworkReply *reply, Disposal disposal);
    // Runs `handler` when the reply ends. A handler may show a message, whose event loop runs
    // other replies' handlers and retries meanwhile: the reply is deleted only after its own
    // handler has returned (at once then when `deleteAfter`, else when its endpoint sends again).
    void whenFinished(QNetworkReply *reply, bool deleteAfter, std::function<void()> handler);
    Ending endingOf(QNetworkReply *reply) const;
    QNetworkReply *sendGet(Endpoint endpoint, const QString &pathAndQuery, int timeoutMs, Disposal disposal,
                           qint64 maxAnswer = kMaxCommandAnswer);
    // The time-out covers the whole request, from sending to the last byte; an answer longer
    // than `maxAnswer` is cut off as it arrives.
    void bound(QNetworkReply *reply, int timeoutMs, qint64 maxAnswer);
    // Tells why an answer was refused for its size; false when it was not. A document's
    // refusal (endpoint given) is told once: again only when its answer changed in between
    // or the user asked for it anew.
    bool refusedTooLarge(QNetworkReply *reply, const QString &what, int endpoint = -1);
    // True when the cause has not been told for the endpoint since it was last asked for by the
    // user or read whole; records it as told.
    bool tellOnce(int endpoint, const QString &cause);
    void setConfigRead(bool read);
    void setBikeConfigRead(bool read);
    // GET with the usual handling: a successful status check runs `onSuccess`; a failed one
    // logs "Connection impossible", emits responseRecived and tells the user that `what` was
    // not done, or not confirmed (then what it `holds` is read again).
    void command(Endpoint endpoint, const QString &pathAndQuery, int timeoutMs, Disposal disposal, const QString &what,
                 int holds, std::function<void(QNetworkReply *)> onSuccess);
    void commandFailed(QNetworkReply *reply, const QString &what, int holds, const QString &more = QString());
    QString failureText(QNetworkReply *reply, Ending ending, const QString &what, bool readAgain) const;
    // Ends a failed request the way every failure begins: its end announced, and true when
    // nothing more is to be told of it (a newer request replaced it, or its answer was too large
    // and said so).
    bool failureSettled(QNetworkReply *reply, Ending ending);
    // Reads again what a command may have changed; nothing is written back before.
    void readAgain(int holds);
    void readDocument(Endpoint endpoint, const QString &path, const QString &root, bool retry = false);
    // False when the answer could not be read as the document (told, the mirror kept).
    bool readAnswer(QNetworkReply *reply, Endpoint endpoint, const QString &root);
    void scan(Endpoint endpoint, const QString &pathAndQuery, const QString &what);
    // The end of a configuration or bike apply.
    void applyFinished(QNetworkReply *reply, bool bike);
    // The mirror now holds what the unit holds (read or applied).
    void rememberConfig();
    void rememberBike();
    // The guard of the unit's commands: false while busy or when the user answers No to
    // `question` (asked only when given); otherwise announces the request.
    bool mayStart(const QString &question = QString());
    // A command's answer ends the busy overlay; the configuration is then read again.
    void answeredThenReadConfig();
    void inform(const QString &message, bool warning = true) const;
    static QString sizeText(qint64 bytes);

    // Downloads.
    QString targetPath(const QString &name, QString *problem) const;
    bool prepareDownload(const QString &name, QString *path);
    void sendDownload(Endpoint endpoint, const QString &name, const QString &path, bool queued);
    void sendNextQueuedDownload();
    void onDownloadData(QNetworkReply *reply);
    void onDownloadProgress(qint64 received, qint64 total);
    void onDownloadFinished(QNetworkReply *reply);
    void failDownload(QNetworkReply *reply, const QString &message);
    QString tooLongMessage(const DownloadJob &job) const;
    // Why a run file that arrived without proof of its length is cut short (a check verdict).
    static QString cutReason(int verdict);
    void onDownloadCanceled();
    void endDownloads();

    QString m_downloadPath;
    int m_downloadProgress = 0;
    bool m_isDownloading = false;
    bool m_isScanning = false;
    UnitLink *m_device;
    UnitNetworkAccess *m_network;
    QString m_baseAddress;
    QStringList m_queue;
    int m_queueTotal = 0;
    bool m_canceled = false;
    RunsListData *m_runsList;
    QTimer m_liveTimer;

    EndpointState m_endpoints[EndpointCount];
    bool m_checkPending = false;
    QPointer<QNetworkReply> m_liveReply;
    QTimer m_queuePause;
    std::unique_ptr<DownloadJob> m_job;
    QString m_firmwarePath;
    int m_timeoutCap = 0;
    qint64 m_downloadSizeLimit;
    bool m_configRead = false;
    bool m_bikeConfigRead = false;
    QPointer<QObject> m_messageWindow;
    // What was last told about each document endpoint's answer (its size, or that it was
    // garbled), so that the window's retries do not tell it again.
    QHash<int, QString> m_told;
    std::unique_ptr<UnitEdits> m_configEdits;
    std::unique_ptr<UnitEdits> m_bikeEdits;
    QString m_unitDeviceName;
    // The unit and profile the bike mirror last matched: edits belong to them.
    double m_bikeSerial = 0;
    QString m_bikeProfile;
    // Runs written by the queue under way.
    QStringList m_queueWritten;
};
