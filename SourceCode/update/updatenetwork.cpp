#include "update/updatenetwork.h"

#include "core/filenames.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace UpdateNetwork {

namespace {
bool s_loopbackHttpAllowed = false;
int s_stallTimeout = 30000;
int s_deadlineCap = 0;
const char *const AbortedProperty = "jolUpdateAborted";
const char *const DeadlineProperty = "jolUpdatePastDeadline";

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}
} // namespace

void setLoopbackHttpAllowed(bool allowed)
{
    s_loopbackHttpAllowed = allowed;
}

bool loopbackHttpAllowed()
{
    return s_loopbackHttpAllowed || qEnvironmentVariable("JOL_UPDATE_ALLOW_LOOPBACK_HTTP") == QLatin1String("1");
}

int stallTimeout()
{
    return s_stallTimeout;
}

void setStallTimeout(int ms)
{
    s_stallTimeout = ms > 0 ? ms : 30000;
}

void setDeadlineCap(int ms)
{
    s_deadlineCap = ms > 0 ? ms : 0;
}

int deadline(int ms)
{
    return s_deadlineCap > 0 ? qMin(ms, s_deadlineCap) : ms;
}

void bound(QNetworkReply *reply, qint64 readBuffer, int deadlineMs)
{
    // Without a bound the network layer reads everything the server sends into memory ahead of
    // the reply's reader, a redirection's body too, before the reader can refuse it.
    reply->setReadBufferSize(readBuffer);
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply]() {
        if (!reply->isRunning())
            return;
        reply->setProperty(DeadlineProperty, true);
        markAborted(reply);
        reply->abort();
    });
    timer->start(deadlineMs);
}

bool pastDeadline(const QNetworkReply *reply)
{
    return reply->property(DeadlineProperty).toBool();
}

QString deadlineText(int ms)
{
    const int seconds = (ms + 999) / 1000;
    if (seconds == 1)
        return QCoreApplication::translate("UpdateNetwork", "1 second");
    if (seconds <= 120)
        return QCoreApplication::translate("UpdateNetwork", "%1 seconds").arg(seconds);
    return QCoreApplication::translate("UpdateNetwork", "%1 minutes").arg((seconds + 59) / 60);
}

bool stalled(const QNetworkReply *reply)
{
    return reply->error() == QNetworkReply::OperationCanceledError && !reply->property(AbortedProperty).toBool();
}

void markAborted(QNetworkReply *reply)
{
    reply->setProperty(AbortedProperty, true);
}

bool isSafeLink(const QUrl &url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

bool isAllowedRemote(const QUrl &url)
{
    if (isSafeLink(url))
        return true;
    return loopbackHttpAllowed() && url.isValid() && url.scheme() == QLatin1String("http")
           && isLoopbackHost(url.host());
}

Redirect judgeRedirect(const QUrl &target, int followed)
{
    if (followed >= MaxRedirects)
        return Redirect::TooMany;
    return isAllowedRemote(target) ? Redirect::Follow : Redirect::Insecure;
}

QUrl redirectTarget(const QNetworkReply *reply)
{
    const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (target.isEmpty())
        return {};
    return reply->url().resolved(target);
}

QNetworkRequest request(const QUrl &url, const QString &userAgent)
{
    QNetworkRequest request(url);
    if (!userAgent.isEmpty())
        request.setRawHeader("User-Agent", userAgent.toUtf8());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // The connection ends with the request: none is kept open for a later one, whatever the
    // server would allow (the feed is read once a start, the installer once an update).
    request.setRawHeader("Connection", "close");
    // The transfer time-out counts from the last byte that moved: a server that stops
    // sending ends the request, one that keeps sending does not.
    request.setTransferTimeout(s_stallTimeout);
    return request;
}

bool isBareFileName(const QString &name)
{
    return FileNames::isBareFileName(name);
}

} // namespace UpdateNetwork
