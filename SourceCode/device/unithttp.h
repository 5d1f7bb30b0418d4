#pragma once

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QThread>
#include <QTimer>

class QNetworkReply;

// The network access of the unit's HTTP client. Each request travels on a connection of its own
// ("Connection: close") and is written once, whatever happens to that connection: Qt's own HTTP
// stack sends a request again when its connection closes before the answer begins, so a unit
// that acted and then lost the connection would act a second time (a second profile deleted, a
// second run deleted, a configuration posted twice). Plain http only; any other scheme is left to
// Qt's stack. As in Qt's stack, the connections are served on a thread of their own, so that a
// request goes out and its answer comes in while the GUI thread is busy; the replies live on the
// thread that asked.
class UnitNetworkAccess : public QNetworkAccessManager
{
public:
    explicit UnitNetworkAccess(QObject *parent);
    ~UnitNetworkAccess() override;

    // Whether the whole request of a reply of this access had left when the reply ended: a reply
    // without HTTP status whose request left may have been acted on by the unit; one whose
    // request never left (refused, unreachable, cut while writing) was not.
    static bool requestSent(const QNetworkReply *reply);
    // How long, in all, the thread that asks was held up (a long layout, a loaded machine) while
    // requests were under way: the answers that came meanwhile wait for it in its event queue,
    // so time-outs running on it do not count that time.
    qint64 heldUpMs();

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override;

private:
    void beat();

    QThread m_thread;
    QObject *m_home = nullptr; // on m_thread: owns the exchanges under way
    QElapsedTimer m_clock;
    QTimer m_beat;
    qint64 m_lastBeat = 0;
    qint64 m_heldUp = 0;
    int m_running = 0;
};
