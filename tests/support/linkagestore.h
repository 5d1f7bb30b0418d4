#pragma once

#include <QSettings>
#include <QVariant>

namespace TestLinkage {
// Writes (or, with an invalid value, removes) the linkage-design program's "ExeFile" entry in
// that program's own settings store.
inline void setExecutable(const QVariant &value)
{
    QSettings linkage(QStringLiteral("Linkage2013"), QStringLiteral("Settings"));
    if (value.isValid())
        linkage.setValue(QStringLiteral("ExeFile"), value);
    else
        linkage.remove(QStringLiteral("ExeFile"));
}
} // namespace TestLinkage
