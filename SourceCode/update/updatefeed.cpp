/*
 * Builds the feed's address and turns a downloaded feed body into one platform's entry. The
 * updater passes the body and a platform key to parse, then gives the entry's latest version and
 * its own version to isNewer to decide whether an update is offered. Nothing is kept between
 * calls, and a failed parse reports its reason as translated text.
 */
#include "update/updatefeed.h"

#include "update/updatenetwork.h"
#include "update/updatesettings.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringList>
#include <QtGlobal>

const char *const UpdateFeedPath = "/joltech/jolUpdates/main/jolUpdates.json";

QString updateFeedUrl()
{
    if (qEnvironmentVariableIsSet("JOL_UPDATE_FEED_URL"))
        return qEnvironmentVariable("JOL_UPDATE_FEED_URL");
    return QStringLiteral("https://") + UpdateSettings::feedHost() + QLatin1String(UpdateFeedPath);
}

namespace UpdateFeed {

namespace {
QString text(const QJsonObject &entry, const char *key)
{
    const QJsonValue value = entry.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

QString tr(const char *source)
{
    // Uses the translation context of the Updater class, so these texts are looked up beside its
    // own.
    return QCoreApplication::translate("Updater", source);
}
} // namespace

bool parse(const QByteArray &body, const QString &platformKey, UpdateFeedEntry *entry,
           QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        *error = tr("The update feed is not a valid document.");
        return false;
    }
    // A missing or wrongly typed level reads as an empty object, so one isEmpty check covers every
    // level, and an entry of {} too.
    const QJsonObject platform =
        document.object().value(QLatin1String("updates")).toObject().value(platformKey).toObject();
    if (platform.isEmpty()) {
        *error = tr("The update feed has no entry for this platform.");
        return false;
    }
    // Filled locally and copied out at the end, so a failed parse leaves the caller's entry
    // untouched.
    UpdateFeedEntry read;
    read.openUrl = text(platform, "open-url");
    read.changelog = text(platform, "changelog");
    read.downloadUrl = text(platform, "download-url");
    read.latestVersion = text(platform, "latest-version");
    const QJsonValue mandatory = platform.value(QLatin1String("mandatory-update"));
    // Kept apart from the value so that a feed without this member leaves the updater's own
    // setting alone.
    read.hasMandatoryUpdate = mandatory.isBool();
    read.mandatoryUpdate = mandatory.toBool();
    const double size = platform.value(QLatin1String("download-size")).toDouble(0);
    // The range is tested before the cast, because converting a double that does not fit qint64 is
    // undefined. A size of 2048.5 fails the last test and stays 0.
    if (size >= 1 && size <= double(UpdateNetwork::MaxInstallerSize) && size == qint64(size))
        read.downloadSize = qint64(size);
    if (read.latestVersion.isEmpty()) {
        *error = tr("The update feed does not name the latest version.");
        return false;
    }
    *entry = read;
    return true;
}

QString currentPlatformKey()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("linux");
#else
    return QSysInfo::kernelType();
#endif
}

bool isNewer(const QString &latest, const QString &own)
{
    const QStringList x = latest.split(QLatin1Char('.'));
    const QStringList y = own.split(QLatin1Char('.'));
    const int common = qMin(x.size(), y.size());
    for (int i = 0; i < common; ++i) {
        // toLongLong gives 0 for a part that is not a number.
        const qlonglong a = x.at(i).toLongLong();
        const qlonglong b = y.at(i).toLongLong();
        // The first difference decides: 1.10 is newer than 1.9, since 10 > 9 as numbers.
        if (a != b)
            return a > b;
    }
    // 1.2.0 counts as newer than 1.2, while equal versions give false.
    return x.size() > y.size();
}

} // namespace UpdateFeed
