/*
 * Loads and stores two text entries through short-lived QSettings objects, so no value is cached
 * here between calls. The getters trim what they read, and the setters share write(), which drops
 * the value silently when the store takes no writes. The key leaves as raw bytes only after a
 * strict decode and a length check.
 */
#include "update/updatesettings.h"

#include "core/settings.h"

#include <QSettings>

namespace {
const char *const Organisation = "JOL-Tech";
const char *const Application = "JOL-Telemetry";
const char *const FeedHostKey = "General/updateFeedHost";
const char *const PublicKeyKey = "General/updatePublicKey";
const int PublicKeySize = 32;

QVariant read(const char *key)
{
    const QSettings settings(QString::fromLatin1(Organisation), QString::fromLatin1(Application));
    return settings.value(QLatin1String(key));
}

void write(const char *key, const QString &value)
{
    // A read-only settings file is left as it is, whoever runs the program.
    if (!Settings::storeTakesWrites())
        return;
    QSettings settings(QString::fromLatin1(Organisation), QString::fromLatin1(Application));
    settings.setValue(QLatin1String(key), value);
}
} // namespace

namespace UpdateSettings {

QString defaultFeedHost()
{
    return QStringLiteral("updates.example.com");
}

QString feedHost()
{
    // A missing entry and one of blanks both end up empty here, so storing a blank host brings the
    // default back.
    const QString host = read(FeedHostKey).toString().trimmed();
    return host.isEmpty() ? defaultFeedHost() : host;
}

void setFeedHost(const QString &host)
{
    write(FeedHostKey, host);
}

QString publicKey()
{
    return read(PublicKeyKey).toString().trimmed();
}

void setPublicKey(const QString &base64)
{
    write(PublicKeyKey, base64);
}

QByteArray publicKeyBytes()
{
    // Aborting on errors makes a stray character fail the decode instead of being skipped.
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        publicKey().toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != PublicKeySize)
        return {};
    return decoded.decoded;
}

QString publicKeySettingText()
{
    // QSettings writes a group called General as [%General] in INI files, since plain [General]
    // holds the keys without a group.
    return QStringLiteral("\"updatePublicKey=...\" under \"[%General]\"");
}

QString settingsFile()
{
    return QSettings(QString::fromLatin1(Organisation), QString::fromLatin1(Application)).fileName();
}

} // namespace UpdateSettings
