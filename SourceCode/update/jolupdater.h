#pragma once

#include <QObject>
#include <QString>

class UpdateHub;

// Application side of the self-update, reached from QML as Jol.updater: registers the feed
// address with the update machinery, starts checks and ends the program once a downloaded
// installer has been opened. An empty feed address (tests) means no check and no network.
class JolUpdater : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool notifyOnFinish READ notifyOnFinish WRITE setNotifyOnFinish NOTIFY notifyOnFinishChanged)

public:
    explicit JolUpdater(const QString &feedUrl, QObject *parent = nullptr);

    QString feedUrl() const;
    bool notifyOnFinish() const;
    void setNotifyOnFinish(bool notify);

    Q_INVOKABLE void checkForUpdate();

public Q_SLOTS:
    void onDownloadOpened();

Q_SIGNALS:
    void notifyOnFinishChanged();

private:
    QString m_feedUrl;
    // Not owned: the facade lives until the process ends. Null when the feed address is empty.
    UpdateHub *m_hub = nullptr;
    // The flag while there is no feed, so the property still behaves.
    bool m_notifyOnFinish = false;
};
