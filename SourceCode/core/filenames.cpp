#include "core/filenames.h"

namespace FileNames {
bool isBareFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return false;
        // Separators and the characters no desktop file system accepts.
        if (QStringLiteral("/\\:*?\"<>|").contains(c))
            return false;
    }
    return true;
}
} // namespace FileNames
