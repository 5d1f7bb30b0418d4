#pragma once

#include <QString>

// Address of the update feed: the environment variable JOL_UPDATE_FEED_URL when it is set
// (even to the empty text, which disables the check), else the program's default.
QString updateFeedUrl();
