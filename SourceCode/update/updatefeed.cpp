#include "update/updatefeed.h"

#include <QtGlobal>

namespace {
// Reserved example domain until the real feed exists.
const char *const DefaultFeedUrl = "https://updates.example.com/jol-telemetry/feed.json";
} // namespace

QString updateFeedUrl()
{
    if (qEnvironmentVariableIsSet("JOL_UPDATE_FEED_URL"))
        return qEnvironmentVariable("JOL_UPDATE_FEED_URL");
    return QString::fromLatin1(DefaultFeedUrl);
}
