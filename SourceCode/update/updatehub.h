/*
 * Declares the single object through which the program configures and starts update checks and
 * hears their results. Callers name a feed by its address, and the hub's signals repeat those of
 * all its Updaters.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class Updater;

// Process-wide facade of the self-update: one Updater per feed address, created on first use,
// whose signals it forwards.
class UpdateHub : public QObject
{
    Q_OBJECT

public:
    static UpdateHub *instance();
    ~UpdateHub() override;

    // The Updater of the address, created and registered on first use.
    Updater *updaterForUrl(const QString &url);
    // Not const, because asking about an unknown address registers it.
    bool getNotifyOnFinish(const QString &url);
    QStringList registeredUrls() const;

public Q_SLOTS:
    void checkForUpdates(const QString &url);
    void setModuleName(const QString &url, const QString &name);
    void setNotifyOnUpdate(const QString &url, bool notify);
    void setNotifyOnFinish(const QString &url, bool notify);
    void setPlatformKey(const QString &url, const QString &platform);
    void setModuleVersion(const QString &url, const QString &version);
    void setDownloaderEnabled(const QString &url, bool enabled);
    void setUserAgentString(const QString &url, const QString &agent);
    void setUseCustomAppcast(const QString &url, bool customAppcast);
    void setUseCustomInstallProcedures(const QString &url, bool custom);
    void setMandatoryUpdate(const QString &url, bool mandatory_update);

Q_SIGNALS:
    // Also emitted when a check fails; the address is the one the check ended at, after any
    // redirections.
    void checkingFinished(const QString &url);
    // Emitted only with a custom appcast: the body is passed on unparsed, just before
    // checkingFinished.
    void appcastDownloaded(const QString &url, const QByteArray &data);
    void downloadFinished(const QString &url, const QString &filepath);
    void downloadOpened();

private:
    UpdateHub() = default;

    // Parallel to m_registeredUpdaters: the same index must mean the same feed, so both lists
    // change together.
    QStringList m_registeredUrls;
    QList<Updater *> m_registeredUpdaters;
};
