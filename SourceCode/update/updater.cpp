#include "update/updater.h"

#include "update/downloader.h"
#include "update/updatefeed.h"
#include "update/updatenetwork.h"
#include "update/updateui.h"

#include <QApplication>
#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {
// Number of redirections already followed to reach a reply.
const char *const RedirectsProperty = "jolUpdateRedirects";
// Set on a reply cut off for being larger than any feed.
const char *const TooLargeProperty = "jolUpdateTooLarge";
// Set on a redirection cut off once its headers were in: its body is never read.
const char *const RedirectedProperty = "jolUpdateRedirected";

QString feedStalledText()
{
    const int seconds = (UpdateNetwork::stallTimeout() + 999) / 1000;
    return seconds == 1 ? Updater::tr("The update feed sent nothing for 1 second.")
                        : Updater::tr("The update feed sent nothing for %1 seconds.").arg(seconds);
}
} // namespace

Updater::Updater(QObject *parent)
    : QObject(parent)
    , m_platformKey(UpdateFeed::currentPlatformKey())
    , m_moduleName(QStringLiteral("JOL Telemetry"))
    , m_moduleVersion(QCoreApplication::applicationVersion())
    , m_manager(new QNetworkAccessManager(this))
{
    if (m_moduleVersion.isEmpty())
        m_moduleVersion = QStringLiteral(JOL_VERSION);
    m_userAgentString = QStringLiteral("%1/%2 (Qt; UpdateHub)")
                            .arg(QCoreApplication::applicationName(), m_moduleVersion);
    // The dialog is a widget: a process without a widget application (a QML-only test) can
    // still check, but not download.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        m_downloader = new Downloader;
        m_downloader->setUserAgentString(m_userAgentString);
        connect(m_downloader, &Downloader::downloadFinished, this, &Updater::downloadFinished);
        connect(m_downloader, &Downloader::downloadOpened, this, &Updater::downloadOpened);
    }
    connect(m_manager, &QNetworkAccessManager::finished, this, &Updater::onReply);
}

Updater::~Updater()
{
    delete m_downloader;
}

QString Updater::url() const { return m_url; }
QString Updater::userAgentString() const { return m_userAgentString; }
bool Updater::usesCustomAppcast() const { return m_usesCustomAppcast; }
bool Updater::notifyOnUpdate() const { return m_notifyOnUpdate; }
bool Updater::notifyOnFinish() const { return m_notifyOnFinish; }
bool Updater::updateAvailable() const { return m_updateAvailable; }
bool Updater::downloaderEnabled() const { return m_downloaderEnabled; }
bool Updater::mandatoryUpdate() const { return m_mandatoryUpdate; }
QString Updater::openUrl() const { return m_openUrl; }
QString Updater::platformKey() const { return m_platformKey; }
QString Updater::changelog() const { return m_changelog; }
QString Updater::moduleName() const { return m_moduleName; }
QString Updater::downloadUrl() const { return m_downloadUrl; }
QString Updater::moduleVersion() const { return m_moduleVersion; }
QString Updater::latestVersion() const { return m_latestVersion; }
Downloader *Updater::downloader() const { return m_downloader; }
qint64 Updater::largestBuffered() const { return m_largestBuffered; }

void Updater::setUrl(const QString &url) { m_url = url; }
void Updater::setModuleName(const QString &name) { m_moduleName = name; }
void Updater::setNotifyOnUpdate(bool notify) { m_notifyOnUpdate = notify; }
void Updater::setNotifyOnFinish(bool notify) { m_notifyOnFinish = notify; }
void Updater::setModuleVersion(const QString &version) { m_moduleVersion = version; }
void Updater::setDownloaderEnabled(bool enabled) { m_downloaderEnabled = enabled; }
void Updater::setPlatformKey(const QString &platform) { m_platformKey = platform; }
void Updater::setUseCustomAppcast(bool customAppcast) { m_usesCustomAppcast = customAppcast; }
void Updater::setMandatoryUpdate(bool mandatory_update) { m_mandatoryUpdate = mandatory_update; }

void Updater::setUserAgentString(const QString &agent)
{
    m_userAgentString = agent;
    if (m_downloader)
        m_downloader->setUserAgentString(agent);
}

void Updater::setUseCustomInstallProcedures(bool custom)
{
    if (m_downloader)
        m_downloader->setUseCustomInstallProcedures(custom);
}

bool Updater::compareVersions(const QString &x, const QString &y)
{
    return UpdateFeed::isNewer(x, y);
}

bool Updater::isChecking() const
{
    return m_checking;
}

void Updater::checkForUpdates()
{
    // A check asked for while one runs (the start-up check, a second click) is that check: it
    // ends with one answer, told to the user when either asked.
    if (m_checking) {
        m_checkAsked = m_checkAsked || m_notifyOnFinish;
        return;
    }
    m_checking = true;
    m_checkAsked = m_notifyOnFinish;
    m_checkUrl = m_url;
    // The feed's own address obeys the rule of its redirections; the failure arrives like a
    // network one, after the call.
    if (!UpdateNetwork::isAllowedRemote(QUrl(m_url))) {
        QTimer::singleShot(0, this, [this] {
            checkFailed(tr("The update feed's address is not a secure (https) address."));
        });
        return;
    }
    sendRequest(QUrl(m_url), 0);
}

void Updater::sendRequest(const QUrl &address, int redirects)
{
    QNetworkReply *reply = m_manager->get(UpdateNetwork::request(address, m_userAgentString));
    m_checkReply = reply;
    reply->setProperty(RedirectsProperty, redirects);
    // The body is taken as it arrives, so that the network layer never holds more than its read
    // buffer whatever the server sends; the check ends at its deadline however slowly it answers.
    UpdateNetwork::bound(reply, UpdateNetwork::ReadBufferSize, UpdateNetwork::deadline(UpdateNetwork::FeedDeadline));
    // A redirection is followed as soon as its headers are in (onReply): its body, however
    // long, is never read.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply]() {
        if (UpdateNetwork::redirectTarget(reply).isEmpty())
            return;
        reply->setProperty(RedirectedProperty, true);
        UpdateNetwork::markAborted(reply);
        reply->abort();
    });
    // A feed is a few hundred bytes: anything far larger is not one and is not kept in memory.
    auto tooLarge = [reply]() {
        if (!reply->isRunning())
            return;
        reply->setProperty(TooLargeProperty, true);
        UpdateNetwork::markAborted(reply);
        reply->abort();
    };
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, tooLarge]() {
        if (!reply->isRunning() || reply->property(TooLargeProperty).toBool())
            return;
        QByteArray &body = m_bodies[reply];
        m_largestBuffered = qMax(m_largestBuffered, body.size() + reply->bytesAvailable());
        // One byte past the largest feed is enough to refuse it.
        body += reply->read(qMin(reply->bytesAvailable(), UpdateNetwork::MaxFeedSize + 1 - body.size()));
        if (body.size() > UpdateNetwork::MaxFeedSize)
            tooLarge();
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [tooLarge](qint64, qint64 total) {
        if (total > UpdateNetwork::MaxFeedSize)
            tooLarge();
    });
}

void Updater::onReply(QNetworkReply *reply)
{
    // Taken once the manager is done with it, so that the reply, and with it its connection,
    // is gone before any box is shown: a deferred deletion waits for the box's end.
    QMetaObject::invokeMethod(this, [this, reply] { takeReply(reply); }, Qt::QueuedConnection);
}

void Updater::takeReply(QNetworkReply *reply)
{
    std::unique_ptr<QNetworkReply> owned(reply);
    QByteArray body = m_bodies.take(reply);
    // Not the check's own reply (one the check no longer waits for): nothing to act on.
    if (reply != m_checkReply)
        return;
    m_checkReply = nullptr;

    // What the reply says is taken, then the reply goes: whatever the check shows (a box runs
    // the event loop for as long as the user lets it) comes after its connection is closed.
    QString failure;
    QUrl follow;
    int redirects = 0;
    const QUrl target = UpdateNetwork::redirectTarget(reply);
    if (!target.isEmpty()
        && (reply->error() == QNetworkReply::NoError || reply->property(RedirectedProperty).toBool())) {
        redirects = reply->property(RedirectsProperty).toInt();
        switch (UpdateNetwork::judgeRedirect(target, redirects)) {
        case UpdateNetwork::Redirect::TooMany:
            failure = tr("The update feed redirects too many times.");
            break;
        case UpdateNetwork::Redirect::Insecure:
            failure = tr("The update feed redirects to an address that is not secure (https).");
            break;
        case UpdateNetwork::Redirect::Follow:
            follow = target;
            // A permanent redirection moves the feed; a temporary one holds for this check only.
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (status == 301 || status == 308)
                m_url = target.toString();
            break;
        }
    } else if (UpdateNetwork::pastDeadline(reply)) {
        failure = tr("The update feed did not answer within %1.")
                      .arg(UpdateNetwork::deadlineText(UpdateNetwork::deadline(UpdateNetwork::FeedDeadline)));
    } else if (reply->property(TooLargeProperty).toBool()) {
        failure = tr("The update feed is not a valid document.");
    } else if (UpdateNetwork::stalled(reply)) {
        failure = feedStalledText();
    } else if (reply->error() != QNetworkReply::NoError) {
        failure = reply->errorString();
    } else {
        body += reply->read(UpdateNetwork::MaxFeedSize + 1 - body.size());
        if (body.size() > UpdateNetwork::MaxFeedSize)
            failure = tr("The update feed is not a valid document.");
    }
    owned.reset();

    if (!failure.isEmpty()) {
        checkFailed(failure);
        return;
    }
    if (!follow.isEmpty()) {
        m_checkUrl = follow.toString();
        sendRequest(follow, redirects + 1);
        return;
    }
    const QString checked = m_checkUrl;
    const bool asked = m_checkAsked;
    if (m_usesCustomAppcast) {
        m_checking = false;
        Q_EMIT appcastDownloaded(checked, body);
        Q_EMIT checkingFinished(checked);
        return;
    }
    UpdateFeedEntry entry;
    QString error;
    if (!UpdateFeed::parse(body, m_platformKey, &entry, &error)) {
        checkFailed(error);
        return;
    }
    // Over before the offer's box runs the event loop: a click then checks anew.
    m_checking = false;
    m_openUrl = entry.openUrl;
    m_changelog = entry.changelog;
    m_downloadUrl = entry.downloadUrl;
    m_latestVersion = entry.latestVersion;
    m_downloadSize = entry.downloadSize;
    if (entry.hasMandatoryUpdate)
        m_mandatoryUpdate = entry.mandatoryUpdate;

    offer(compareVersions(m_latestVersion, m_moduleVersion), asked);
    Q_EMIT checkingFinished(checked);
}

void Updater::checkFailed(const QString &reason)
{
    qWarning() << "Update check failed:" << reason;
    m_updateAvailable = false;
    // The check is over before anything is shown: a box runs the event loop, and a click then
    // starts a check of its own.
    const QString checked = m_checkUrl;
    const bool asked = m_checkAsked;
    m_checking = false;
    m_checkReply = nullptr;
    // Only a check the user asked for reports its failure; the start-up check stays silent.
    if (asked) {
        UserPrompts::Message message = problemMessage(UserPrompts::Icon::Warning, tr("Updater"),
                                               tr("Could not check for updates."), reason);
        message.buttons = UserPrompts::Buttons::Close;
        UserPrompts::current().tell(message);
    }
    Q_EMIT checkingFinished(checked);
}

void Updater::setUpdateAvailable(bool available)
{
    offer(available, m_notifyOnFinish);
}

void Updater::offer(bool available, bool asked)
{
    m_updateAvailable = available;
    UpdateDesktop *desktop = UpdateDesktop::current();
    UserPrompts::Message message;
    message.icon = UserPrompts::Icon::Information;
    message.richText = true;

    if (available && (m_notifyOnUpdate || asked)) {
        // Every text from the feed is escaped: the box renders rich text and opens its links.
        message.text = QStringLiteral("<h3>")
                       + tr("Version %1 has been released!").arg(plainForRichText(m_latestVersion))
                       + QStringLiteral("</h3>");
        message.informativeText =
            m_mandatoryUpdate ? tr("Would you like to download the update now? This is a mandatory "
                                   "update, exiting now will close the application")
                              : tr("Would you like to download the update now?");
        // The detailed text is always shown as plain text.
        message.detailedText = tr("Changelog :\n %1").arg(m_changelog);
        message.buttons = UserPrompts::Buttons::YesNo;
        message.acceptByDefault = true;
        if (UserPrompts::current().ask(message))
            acceptUpdate();
        else if (m_mandatoryUpdate)
            desktop->quitApplication();
        return;
    }
    if (!available && asked) {
        message.buttons = UserPrompts::Buttons::Close;
        message.informativeText = tr("No updates are available for the moment");
        message.text = QStringLiteral("<h3>") + tr("You are running the latest version.")
                       + QStringLiteral("</h3>");
        UserPrompts::current().tell(message);
    }
}

void Updater::acceptUpdate()
{
    UpdateDesktop *desktop = UpdateDesktop::current();
    if (!m_openUrl.isEmpty()) {
        const QUrl page(m_openUrl);
        if (UpdateNetwork::isSafeLink(page))
            desktop->openUrl(page);
        else
            tellUnsafeLink(m_openUrl);
        return;
    }
    if (m_downloaderEnabled && m_downloader) {
        m_downloader->setUrlId(m_url);
        m_downloader->setFileName(m_downloadUrl.mid(m_downloadUrl.lastIndexOf(QLatin1Char('/')) + 1));
        m_downloader->setMandatoryUpdate(m_mandatoryUpdate);
        m_downloader->setExpectedSize(m_downloadSize);
        m_downloader->startDownload(QUrl(m_downloadUrl));
        return;
    }
    const QUrl installer(m_downloadUrl);
    if (UpdateNetwork::isSafeLink(installer))
        desktop->openUrl(installer);
    else
        tellUnsafeLink(m_downloadUrl);
}

void Updater::tellUnsafeLink(const QString &link)
{
    UserPrompts::current().tell(
        problemMessage(UserPrompts::Icon::Warning, tr("Updater"), tr("The update's link was not opened."),
                       tr("Only secure (https) links are opened: %1").arg(link)));
}
