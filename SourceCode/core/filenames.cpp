#include "core/filenames.h"

#include <QRegularExpression>

#include <algorithm>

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

QStringList filterSuffixes(const QString &filter)
{
    QStringList suffixes;
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^\\s*?()\\[\\]]+)(?=[\\s)]|$)"));
    const int open = filter.lastIndexOf(QLatin1Char('('));
    auto it = pattern.globalMatch(open < 0 ? filter : filter.mid(open + 1));
    while (it.hasNext())
        suffixes.append(it.next().captured(1));
    return suffixes;
}

QString withFilterSuffix(const QString &path, const QString &filter)
{
    const QStringList suffixes = filterSuffixes(filter);
    if (suffixes.isEmpty() || path.isEmpty())
        return path;
    const int nameStart = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
    const QString name = path.mid(nameStart);
    for (const QString &suffix : suffixes) {
        const QString dotted = QLatin1Char('.') + suffix;
        if (name.size() > dotted.size() && name.endsWith(dotted, Qt::CaseInsensitive))
            return path.left(path.size() - dotted.size()) + dotted;
    }
    // "name." gets the suffix after its dot.
    return path + (name.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) + suffixes.first();
}
} // namespace FileNames
