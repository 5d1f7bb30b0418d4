#pragma once

#include <QObject>
#include <QString>

// Application side of the self-update. Stand-in until the updater is built: it keeps the
// feed address and never touches the network.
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
    bool m_notifyOnFinish = false;
};
