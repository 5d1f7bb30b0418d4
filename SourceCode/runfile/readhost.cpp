/*
 * Builds the translated text for a failed read, optionally with a second line naming file and
 * cause.
 */
#include "runfile/readhost.h"

#include <QDir>

QString ReadHost::readErrorText(const char *code)
{
    return QObject::tr("Error while reading the run, please contact your administrator for further "
                       "informations.\nError code : %1")
        .arg(QLatin1String(code));
}

QString ReadHost::readErrorText(const char *code, const QString &path, const QString &cause)
{
    // One arg() call fills both places, so a "%2" inside the path stays literal.
    return readErrorText(code) + QLatin1Char('\n')
           + tr("%1: %2.").arg(QDir::toNativeSeparators(path), cause);
}
