#pragma once

#include <QString>

namespace FileNames {
// A name that came from outside (a run file, the unit, a feed) used as a file of one folder:
// not empty, not "." or "..", no separator, control character or character that no desktop
// file system accepts.
bool isBareFileName(const QString &name);
} // namespace FileNames
