/*
 * Chooses the unit's base address anew on each call: an unset or blank override falls back
 * silently, an unusable one with a warning.
 */
#include "device/unitaddress.h"

#include <QDebug>
#include <QUrl>
#include <QtGlobal>

namespace UnitAddress {

QString defaultBaseAddress()
{
    return QStringLiteral("http://192.168.4.1/");
}

QString baseAddress()
{
    const QString env = qEnvironmentVariable("JOL_UNIT_URL").trimmed();
    if (env.isEmpty())
        return defaultBaseAddress();
    const QUrl url(env, QUrl::StrictMode);
    // QUrl lowercases the scheme while parsing, so capitals pass this comparison too, whereas
    // https is refused.
    if (!url.isValid() || url.scheme() != QLatin1String("http") || url.host().isEmpty()
        || url.hasQuery() || url.hasFragment()) {
        qWarning() << "Ignoring JOL_UNIT_URL, not an http address:" << env;
        return defaultBaseAddress();
    }
    QString text = url.toString(QUrl::FullyEncoded);
    if (!text.endsWith(QLatin1Char('/')))
        text += QLatin1Char('/');
    return text;
}

} // namespace UnitAddress
