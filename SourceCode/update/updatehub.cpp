/*
 * Hands each call to the Updater registered for the given address. Every call that takes an
 * address goes through updaterForUrl, so even a setter or getter with an unknown address creates
 * and registers an Updater. Settings should be made before checkForUpdates, since the check reads
 * them as it runs.
 */
#include "update/updatehub.h"

#include "update/updater.h"

#include <QCoreApplication>

UpdateHub *UpdateHub::instance()
{
    // Built on the first call and destroyed during process exit, after main has returned, when the
    // application object may already be gone.
    static UpdateHub hub;
    return &hub;
}

UpdateHub::~UpdateHub()
{
    m_registeredUrls.clear();
    // Widgets may only be released while the application object exists; after it is gone the
    // process is ending and the memory goes with it.
    if (QCoreApplication::instance()) {
        // The Updaters have no parent, so the hub must release them; each deletes its Downloader,
        // the widget meant above.
        for (Updater *updater : qAsConst(m_registeredUpdaters))
            updater->deleteLater();
    }
    m_registeredUpdaters.clear();
}

Updater *UpdateHub::updaterForUrl(const QString &url)
{
    // The match is on the exact text given at registration. A permanent redirection changes the
    // Updater's own URL but not this key, so callers keep using the original address.
    const int index = m_registeredUrls.indexOf(url);
    if (index >= 0)
        return m_registeredUpdaters.at(index);

    auto *updater = new Updater;
    updater->setUrl(url);
    m_registeredUrls.append(url);
    m_registeredUpdaters.append(updater);
    // Connected only on registration; connecting again on a later lookup would deliver each signal
    // twice.
    connect(updater, &Updater::checkingFinished, this, &UpdateHub::checkingFinished);
    connect(updater, &Updater::downloadFinished, this, &UpdateHub::downloadFinished);
    connect(updater, &Updater::downloadOpened, this, &UpdateHub::downloadOpened);
    connect(updater, &Updater::appcastDownloaded, this, &UpdateHub::appcastDownloaded);
    return updater;
}

bool UpdateHub::getNotifyOnFinish(const QString &url)
{
    return updaterForUrl(url)->notifyOnFinish();
}

QStringList UpdateHub::registeredUrls() const
{
    return m_registeredUrls;
}

void UpdateHub::checkForUpdates(const QString &url)
{
    // If that Updater is already checking, the call joins the running check instead of sending a
    // second request.
    updaterForUrl(url)->checkForUpdates();
}

void UpdateHub::setModuleName(const QString &url, const QString &name)
{
    updaterForUrl(url)->setModuleName(name);
}

void UpdateHub::setNotifyOnUpdate(const QString &url, bool notify)
{
    updaterForUrl(url)->setNotifyOnUpdate(notify);
}

void UpdateHub::setNotifyOnFinish(const QString &url, bool notify)
{
    updaterForUrl(url)->setNotifyOnFinish(notify);
}

void UpdateHub::setPlatformKey(const QString &url, const QString &platform)
{
    updaterForUrl(url)->setPlatformKey(platform);
}

void UpdateHub::setModuleVersion(const QString &url, const QString &version)
{
    updaterForUrl(url)->setModuleVersion(version);
}

void UpdateHub::setDownloaderEnabled(const QString &url, bool enabled)
{
    updaterForUrl(url)->setDownloaderEnabled(enabled);
}

void UpdateHub::setUserAgentString(const QString &url, const QString &agent)
{
    updaterForUrl(url)->setUserAgentString(agent);
}

void UpdateHub::setUseCustomAppcast(const QString &url, bool customAppcast)
{
    updaterForUrl(url)->setUseCustomAppcast(customAppcast);
}

void UpdateHub::setUseCustomInstallProcedures(const QString &url, bool custom)
{
    // Has no effect when the Updater has no Downloader, as in a process without a QApplication.
    updaterForUrl(url)->setUseCustomInstallProcedures(custom);
}

void UpdateHub::setMandatoryUpdate(const QString &url, bool mandatory_update)
{
    // A successful check overwrites this value when the feed states its own boolean.
    updaterForUrl(url)->setMandatoryUpdate(mandatory_update);
}
