/*
 * Reads a major and minor number from the start of a text and orders versions numerically, major
 * first, with the -1 defaults marking one that could not be read.
 */
#include "device/firmwareversion.h"

#include <QRegularExpression>

FirmwareVersion FirmwareVersion::fromText(const QString &text)
{
    // Six digits at most fit an int, so toInt cannot overflow; "2" has no second capture and
    // becomes 2.0.
    static const QRegularExpression re(QStringLiteral("^\\s*[vV]?(\\d{1,6})(?:\\.(\\d{1,6}))?"));
    const QRegularExpressionMatch m = re.match(text);
    FirmwareVersion v;
    if (!m.hasMatch())
        return v;
    v.major = m.captured(1).toInt();
    v.minor = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    return v;
}

int FirmwareVersion::compare(const FirmwareVersion &other) const
{
    if (isValid() != other.isValid())
        return isValid() ? 1 : -1;
    if (major != other.major)
        return major < other.major ? -1 : 1;
    if (minor != other.minor)
        return minor < other.minor ? -1 : 1;
    return 0;
}

QString FirmwareVersion::toString() const
{
    return isValid() ? QStringLiteral("%1.%2").arg(major).arg(minor) : QString();
}
