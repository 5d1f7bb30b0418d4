#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

class Downloader;
class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

// Checks one update feed: fetches the document, compares the published version with the
// program's, offers a newer one and hands an accepted download to its Downloader.
class Updater : public QObject
{
    Q_OBJECT

public:
    explicit Updater(QObject *parent = nullptr);
    ~Updater() override;

    QString url() const;
    QString userAgentString() const;
    bool usesCustomAppcast() const;
    bool notifyOnUpdate() const;
    bool notifyOnFinish() const;
    bool updateAvailable() const;
    bool downloaderEnabled() const;
    bool mandatoryUpdate() const;
    QString openUrl() const;
    QString platformKey() const;
    QString changelog() const;
    QString moduleName() const;
    QString downloadUrl() const;
    QString moduleVersion() const;
    QString latestVersion() const;
    // The download dialog; null when the process has no widget application.
    Downloader *downloader() const;
    // The most body bytes of a feed reply held at once, taken and not yet taken (memory in use).
    qint64 largestBuffered() const;
    // True while a check's request (or the redirection it follows) is under way.
    bool isChecking() const;

    // True when `x` (the latest version) is newer than `y` (the program's): dot-separated
    // integers compared position by position, a part that is not a number counting as 0; with
    // all common parts equal, the longer text is newer.
    static bool compareVersions(const QString &x, const QString &y);

public Q_SLOTS:
    void checkForUpdates();
    void setUrl(const QString &url);
    void setModuleName(const QString &name);
    void setNotifyOnUpdate(bool notify);
    void setNotifyOnFinish(bool notify);
    void setUserAgentString(const QString &agent);
    void setModuleVersion(const QString &version);
    void setDownloaderEnabled(bool enabled);
    void setPlatformKey(const QString &platform);
    void setUseCustomAppcast(bool customAppcast);
    void setUseCustomInstallProcedures(bool custom);
    void setMandatoryUpdate(bool mandatory_update);
    void onReply(QNetworkReply *reply);
    void setUpdateAvailable(bool available);

Q_SIGNALS:
    void checkingFinished(const QString &url);
    void downloadFinished(const QString &url, const QString &filepath);
    void downloadOpened();
    void appcastDownloaded(const QString &url, const QByteArray &data);

private:
    void sendRequest(const QUrl &address, int redirects);
    // The end of one of the check's requests, after the manager is done with its reply.
    void takeReply(QNetworkReply *reply);
    void checkFailed(const QString &reason);
    // The end of a check: the result offered or told (the user asked for the check when `asked`).
    void offer(bool available, bool asked);
    void acceptUpdate();
    void tellUnsafeLink(const QString &link);

    QString m_url;
    // The check under way: its reply, the address it reads (a temporary redirection's target
    // holds for this check only) and whether the user asked for it (a click while the start-up
    // check runs joins that check, which then reports as asked: one answer per click).
    QNetworkReply *m_checkReply = nullptr;
    bool m_checking = false;
    bool m_checkAsked = false;
    QString m_checkUrl;
    QString m_userAgentString;
    bool m_usesCustomAppcast = false;
    bool m_notifyOnUpdate = true;
    bool m_notifyOnFinish = false;
    bool m_updateAvailable = false;
    bool m_downloaderEnabled = true;
    bool m_mandatoryUpdate = false;
    QString m_openUrl;
    QString m_platformKey;
    QString m_changelog;
    QString m_moduleName;
    QString m_downloadUrl;
    QString m_moduleVersion;
    QString m_latestVersion;
    qint64 m_downloadSize = 0; // stated by the feed; 0 when it states none
    qint64 m_largestBuffered = 0;
    // The part of each feed reply's body taken so far.
    QHash<QNetworkReply *, QByteArray> m_bodies;
    Downloader *m_downloader = nullptr;
    QNetworkAccessManager *m_manager = nullptr;
};
