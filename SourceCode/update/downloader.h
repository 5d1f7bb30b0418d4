#pragma once

#include "core/userprompts.h"

#include <QByteArray>
#include <QFile>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class Ui_Downloader;

// Download dialog of the self-update: fetches the installer named by the feed into the user's
// download folder through a ".part" file, with progress, sizes and the time remaining; fetches
// its signature, verifies it, and offers to start it. Nothing unverified is ever opened. An
// earlier file of the installer's name (and its ".part") is removed when a download starts, so
// the folder never holds an installer other than the one just offered; the body streams to the
// ".part" file as it arrives and never piles up in memory.
class Downloader : public QWidget
{
    Q_OBJECT

public:
    explicit Downloader(QWidget *parent = nullptr);
    ~Downloader() override;

    QString urlId() const;
    QString fileName() const;
    QString downloadDir() const;
    QString userAgentString() const;
    bool useCustomInstallProcedures() const;
    bool mandatoryUpdate() const;
    qint64 startTime() const;
    // Path of the verified installer of the last download; empty until one exists.
    QString installerPath() const;
    // True while the installer or its signature is being fetched, and until a failure of the
    // download has been told.
    bool isDownloading() const;
    // The most body bytes a reply of the current download held at once (memory in use).
    qint64 largestBuffered() const;

    // The installer's size as the feed states it (0: not stated). A longer body is refused;
    // without a stated size the bound is UpdateNetwork::MaxInstallerSize.
    void setExpectedSize(qint64 bytes);
    qint64 sizeLimit() const;

    // Where downloads go (the user's "Downloads" folder by default).
    void setDownloadDir(const QString &dir);
    // Source of the current time in whole seconds since 1970; the system clock by default.
    void setClock(std::function<qint64()> clock);

    // "%1 bytes", "%1 KB" or "%1 MB" in whole units.
    static QString sizeText(qint64 bytes);
    // Rounded remaining time: seconds, minutes up to two hours, then hours.
    static QString remainingTimeText(qint64 remainingSeconds);

public Q_SLOTS:
    void setUrlId(const QString &url);
    void setUserAgentString(const QString &agent);
    void setUseCustomInstallProcedures(bool custom);
    void setMandatoryUpdate(bool mandatory_update);
    // Keeps a bare file name; an empty or unusable one becomes "JOL_Update.bin".
    void setFileName(const QString &file);

    void startDownload(const QUrl &url);
    void updateProgress(qint64 received, qint64 total);
    void finished();
    void calculateSizes(qint64 received, qint64 total);
    void calculateTimeRemaining(qint64 received, qint64 total);
    void saveFile(qint64 received, qint64 total);
    void installUpdate();
    void openDownload();
    void cancelDownload();

Q_SIGNALS:
    void downloadFinished(const QString &url, const QString &filepath);
    void downloadOpened();

private:
    static QString sizesText(qint64 received, qint64 total);
    void request(const QUrl &url);
    void requestSignature(const QUrl &url);
    void onMetaData();
    void onReadyRead();
    void followRedirect(const QUrl &target);
    void noteBuffered(const QNetworkReply *reply);
    bool removeEarlierFiles();
    void onSignatureFinished();
    void verifyAndFinish();
    bool writeAvailable();
    bool createPartialFile();
    QString claimFinalName();
    void dropReply(QPointer<QNetworkReply> &reply);
    void discardPartialFile();
    void fail(const QString &reason);
    void askToQuit();

    QString m_urlId;
    qint64 m_startTime = 0;
    QString m_downloadDir;
    QString m_fileName;
    Ui_Downloader *m_ui = nullptr;
    QPointer<QNetworkReply> m_reply;
    QString m_userAgentString;
    bool m_useCustomInstallProcedures = false;
    bool m_mandatoryUpdate = false;
    QNetworkAccessManager *m_manager = nullptr;

    QPointer<QNetworkReply> m_signatureReply;
    QUrl m_sourceUrl;
    int m_redirects = 0;
    bool m_cancelled = false;
    QFile m_partFile;
    QString m_installerPath;
    QByteArray m_signature;
    bool m_signatureMalformed = false;
    bool m_failurePending = false;
    // Withdraws the question "Are you sure you want to cancel the download?" once the download
    // has ended.
    QuestionWithdrawal m_cancelQuestion;
    QByteArray m_signatureBody; // the signature's answer taken so far
    qint64 m_expectedSize = 0;
    qint64 m_largestBuffered = 0;
    std::function<qint64()> m_clock;
};
