#pragma once

#include <QString>
#include <QUrl>

class QNetworkReply;
class QNetworkRequest;

// Rules for every address the self-update reaches or opens on the feed's word.
namespace UpdateNetwork {
// Redirections followed for one feed check, one download or one signature.
constexpr int MaxRedirects = 5;
// Largest feed document and signature file accepted.
constexpr qint64 MaxFeedSize = 1024 * 1024;
constexpr qint64 MaxSignatureSize = 4096;
// Largest installer accepted when the feed states no size.
constexpr qint64 MaxInstallerSize = qint64(1) << 30;
// Body bytes a reply may hold before its reader takes them: the installer streams to its file.
constexpr qint64 ReadBufferSize = 256 * 1024;

// Whole-request deadlines: a server that keeps a request alive by trickling its answer ends it
// here, however it trickles. The feed and the signature are a few hundred bytes; the installer
// gets the time of a large file on a slow line (its dialog shows progress and can be stopped).
constexpr int FeedDeadline = 30000;
constexpr int SignatureDeadline = 30000;
constexpr int InstallerDeadline = 2 * 60 * 60 * 1000;
// Caps every deadline (tests shorten them; 0 or less: no cap).
void setDeadlineCap(int ms);
// A deadline with the cap applied.
int deadline(int ms);

// A request ends when nothing has arrived for this long (30 s; tests shorten it).
int stallTimeout();
void setStallTimeout(int ms);

// Plain http to a loopback host is accepted only when a test allows it, or when the
// environment variable JOL_UPDATE_ALLOW_LOOPBACK_HTTP is "1" (for trying the updater against
// tools/feed-server by hand); every other address must be https.
void setLoopbackHttpAllowed(bool allowed);
bool loopbackHttpAllowed();

// An address the updater may fetch: https with a host, or loopback http when allowed.
bool isAllowedRemote(const QUrl &url);
// A link from the feed handed to the desktop's URL handler: https with a host only.
bool isSafeLink(const QUrl &url);

enum class Redirect { Follow, TooMany, Insecure };
// Whether a redirection to `target` may be followed after `followed` others.
Redirect judgeRedirect(const QUrl &target, int followed);

// The redirection target a reply names, resolved against the reply's address; empty if none.
QUrl redirectTarget(const QNetworkReply *reply);

// GET request with the "User-Agent" header (when not empty), no automatic redirection (the
// callers follow redirections themselves under the rules above), the stall time-out, and
// "Connection: close": no connection outlives its request.
QNetworkRequest request(const QUrl &url, const QString &userAgent);

// Bounds a reply just sent: the network layer reads no more than `readBuffer` bytes ahead of
// the reply's reader, whatever the server sends (a redirection's body included, which is never
// read), and the reply is aborted at `deadlineMs` from now.
void bound(QNetworkReply *reply, qint64 readBuffer, int deadlineMs);
// A reply aborted by its deadline.
bool pastDeadline(const QNetworkReply *reply);
// Text of a deadline in whole seconds ("1 second", "%1 seconds", "%1 minutes").
QString deadlineText(int ms);

// A reply aborted by the stall time-out (the callers abort theirs only after marking them).
bool stalled(const QNetworkReply *reply);
// Marks a reply the caller itself aborts, so that it is not taken for a stalled one.
void markAborted(QNetworkReply *reply);

// A name from outside used as a file name: not empty, no path separators, no control or
// reserved characters, not "." or "..".
bool isBareFileName(const QString &name);
} // namespace UpdateNetwork
