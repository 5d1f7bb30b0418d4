#include "update/jolupdater.h"

#include <QCoreApplication>

JolUpdater::JolUpdater(const QString &feedUrl, QObject *parent)
    : QObject(parent)
    , m_feedUrl(feedUrl)
{
}

QString JolUpdater::feedUrl() const
{
    return m_feedUrl;
}

bool JolUpdater::notifyOnFinish() const
{
    return m_notifyOnFinish;
}

void JolUpdater::setNotifyOnFinish(bool notify)
{
    if (m_notifyOnFinish == notify)
        return;
    m_notifyOnFinish = notify;
    Q_EMIT notifyOnFinishChanged();
}

void JolUpdater::checkForUpdate()
{
    // An empty feed address (tests, unset environment override) means no check at all.
    if (m_feedUrl.isEmpty())
        return;
}

void JolUpdater::onDownloadOpened()
{
    QCoreApplication::exit(0);
}
