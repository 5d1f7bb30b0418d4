#pragma once

#include "device/unitaddress.h"
#include "unit-sim/unitsimulator.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <memory>

// Sends requests to the simulated unit the way the connection manager does: the unit's base
// address (JOL_UNIT_URL, pointed at the simulator) followed by the path and the query text.
namespace UnitClient {

struct Reply {
    int status = 0; // 0: no HTTP answer
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

inline QNetworkAccessManager &manager()
{
    static QNetworkAccessManager *nam = [] {
        auto *m = new QNetworkAccessManager;
        m->setProxy(QNetworkProxy::NoProxy);
        return m;
    }();
    return *nam;
}

inline Reply finish(QNetworkReply *reply)
{
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    Reply r;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    r.status = status.isValid() ? status.toInt() : 0;
    r.body = reply->isOpen() ? reply->readAll() : QByteArray();
    r.error = reply->error();
    reply->deleteLater();
    return r;
}

inline QNetworkRequest request(const QString &pathAndQuery, int timeoutMs)
{
    const QUrl url(UnitAddress::baseAddress() + pathAndQuery);
    // Tests only ever talk to their own simulator.
    if (url.host() != QLatin1String("127.0.0.1"))
        qFatal("Test request to a host other than 127.0.0.1: %s", qPrintable(url.toString()));
    QNetworkRequest req(url);
    req.setTransferTimeout(timeoutMs);
    return req;
}

inline Reply get(const QString &pathAndQuery, int timeoutMs = 5000)
{
    return finish(manager().get(request(pathAndQuery, timeoutMs)));
}

inline Reply postForm(const QString &path, const QByteArray &body, int timeoutMs = 5000)
{
    QNetworkRequest req = request(path, timeoutMs);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    return finish(manager().post(req, body));
}

// The member `root` of the document at `path`, as the connection manager hands it over.
inline QJsonObject rootObject(const QString &path, const QString &root)
{
    return QJsonDocument::fromJson(get(path).body).object().value(root).toObject();
}

// Points the unit's base address at a simulator for the life of the object.
class UnitUrl
{
public:
    explicit UnitUrl(const UnitSim::Simulator &sim)
    {
        qputenv("JOL_UNIT_URL", sim.baseUrl().toUtf8());
    }
    ~UnitUrl() { qunsetenv("JOL_UNIT_URL"); }
};

inline QJsonObject configDocument()
{
    return rootObject(QStringLiteral("jsonConfig"), QStringLiteral("config"));
}

inline QJsonObject bikeDocument()
{
    return rootObject(QStringLiteral("jsonBikeConfig"), QStringLiteral("bikeConfig"));
}

// A simulated unit started on a free loopback port, with the unit's address pointed at it.
class SimulatedUnit
{
public:
    explicit SimulatedUnit(const UnitSim::Options &options)
        : sim(options)
    {
        started = sim.start();
        m_url.reset(new UnitUrl(sim));
    }
    explicit SimulatedUnit(UnitSim::UnitKind kind)
        : SimulatedUnit(optionsOf(kind))
    {
    }
    static UnitSim::Options optionsOf(UnitSim::UnitKind kind)
    {
        UnitSim::Options o;
        o.kind = kind;
        return o;
    }

    UnitSim::Simulator sim;
    bool started = false;

private:
    std::unique_ptr<UnitUrl> m_url;
};

} // namespace UnitClient
