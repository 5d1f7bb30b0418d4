/*
 * Sets up one feed address with the shared update hub and passes checks and the notify flag on to
 * it. The hub pointer is set only for a non-empty address, so the methods that use it test it
 * first. When the hub reports an opened download, the application's event loop is told to end.
 */
#include "update/jolupdater.h"

#include "update/updatehub.h"

#include <QCoreApplication>
#include <QDebug>

JolUpdater::JolUpdater(const QString &feedUrl, QObject *parent)
    : QObject(parent)
    , m_feedUrl(feedUrl)
{
    if (m_feedUrl.isEmpty())
        return;
    m_hub = UpdateHub::instance();
    m_hub->setNotifyOnFinish(m_feedUrl, false);
    m_hub->setNotifyOnUpdate(m_feedUrl, true);
    m_hub->setDownloaderEnabled(m_feedUrl, true);
    m_hub->setMandatoryUpdate(m_feedUrl, false);
    connect(m_hub, &UpdateHub::downloadOpened, this, &JolUpdater::onDownloadOpened);
}

QString JolUpdater::feedUrl() const
{
    return m_feedUrl;
}

bool JolUpdater::notifyOnFinish() const
{
    return m_hub ? m_hub->getNotifyOnFinish(m_feedUrl) : m_notifyOnFinish;
}

void JolUpdater::setNotifyOnFinish(bool notify)
{
    // Compares through the getter, so the value in force, from the hub or the local flag, decides
    // whether the change signal is sent.
    if (notifyOnFinish() == notify)
        return;
    if (m_hub)
        m_hub->setNotifyOnFinish(m_feedUrl, notify);
    else
        m_notifyOnFinish = notify;
    Q_EMIT notifyOnFinishChanged();
}

void JolUpdater::checkForUpdate()
{
    // An empty feed address (tests, an empty environment override) means no check at all.
    if (!m_hub) {
        qInfo() << "Update check skipped: no update feed address";
        return;
    }
    m_hub->checkForUpdates(m_feedUrl);
}

void JolUpdater::onDownloadOpened()
{
    QCoreApplication::exit(0);
}
