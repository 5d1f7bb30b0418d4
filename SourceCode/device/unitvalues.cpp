/*
 * Reads members of the unit's JSON objects with a plain default in place of any error, and escapes
 * typed text for its queries. A missing member, a wrong type and a real 0 or empty text look the
 * same to the caller.
 */
#include "device/unitvalues.h"

#include <QJsonValue>

#include <cmath>
#include <limits>

namespace UnitValues {

QString text(const QJsonObject &object, const QString &key)
{
    const QJsonValue v = object.value(key);
    return v.isString() ? v.toString() : QString();
}

int integer(const QJsonObject &object, const QString &key)
{
    const QJsonValue v = object.value(key);
    if (!v.isDouble())
        return 0;
    const double d = v.toDouble();
    if (std::floor(d) != d || d < double(std::numeric_limits<int>::min())
        || d > double(std::numeric_limits<int>::max()))
        return 0;
    return int(d);
}

qint64 integer64(const QJsonObject &object, const QString &key)
{
    const QJsonValue v = object.value(key);
    if (!v.isDouble())
        return 0;
    const double d = v.toDouble();
    // 2^63 is exactly representable; every double below it converts without overflow.
    const double limit = 9223372036854775808.0;
    // The upper bound is excluded because 2^63 itself does not fit a qint64, while -2^63 does.
    if (std::floor(d) != d || d < -limit || d >= limit)
        return 0;
    return qint64(d);
}

double number(const QJsonObject &object, const QString &key)
{
    const QJsonValue v = object.value(key);
    return v.isDouble() ? v.toDouble() : 0.0;
}

QString queryValue(const QString &typed)
{
    QString out;
    out.reserve(typed.size());
    // One pass, so the '%' of an inserted escape is not escaped again: "5%+1" becomes "5%25%2B1".
    for (const QChar c : typed) {
        if (c == QLatin1Char('%'))
            out += QLatin1String("%25");
        else if (c == QLatin1Char('+'))
            out += QLatin1String("%2B");
        else
            out += c;
    }
    return out;
}

} // namespace UnitValues
