#pragma once

#include <QByteArray>
#include <QString>

// Address of the update feed: the environment variable JOL_UPDATE_FEED_URL when it is set
// (even to the empty text, which disables the check), else "https://" + the host from the
// settings + the feed's fixed path.
QString updateFeedUrl();

// Fixed path of the feed document on its host.
extern const char *const UpdateFeedPath;

// One platform's entry of the feed document:
// { "updates": { "<platform>": { "open-url", "changelog", "download-url", "latest-version",
//   "mandatory-update", "download-size" } } }
struct UpdateFeedEntry
{
    QString openUrl;
    QString changelog;
    QString downloadUrl;
    QString latestVersion;
    bool hasMandatoryUpdate = false;
    bool mandatoryUpdate = false;
    // The installer's size in bytes when the feed states it as a positive whole number, else 0.
    qint64 downloadSize = 0;
};

namespace UpdateFeed {
// Reads the entry of `platformKey` from an untrusted feed body. A member of the wrong type reads
// as missing. Returns false with a user-facing reason when the body is not a JSON object, has no
// entry for the platform or the entry has no latest version.
bool parse(const QByteArray &body, const QString &platformKey, UpdateFeedEntry *entry,
           QString *error);

// Key of the entry read from the feed: the platform the program runs on.
QString currentPlatformKey();

// True when `latest` (the feed's version) is newer than `own`: dot-separated integers compared
// position by position, a part that is not a number counting as 0; with all common parts
// equal, the one with more parts is newer.
bool isNewer(const QString &latest, const QString &own);
} // namespace UpdateFeed
