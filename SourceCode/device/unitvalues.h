#pragma once

#include <QJsonObject>
#include <QString>

// Reading the unit's JSON documents leniently, and writing values into the unit's queries.
namespace UnitValues {

// The member's text; empty when it is missing or not a string.
QString text(const QJsonObject &object, const QString &key);
// The member as an int: a whole JSON number within the int range, otherwise 0.
int integer(const QJsonObject &object, const QString &key);
// The member as a 64-bit count: a whole JSON number within the qint64 range, otherwise 0.
qint64 integer64(const QJsonObject &object, const QString &key);
// The member as a double: a JSON number unchanged, otherwise 0.
double number(const QJsonObject &object, const QString &key);

// A value as the user typed it, prepared for QUrlQuery::addQueryItem so that the unit, which
// decodes '+' as a space and "%XX" as a byte, receives exactly that text: '%' and '+' are
// written percent-encoded. The query builder encodes '&', '=' and '#' itself.
QString queryValue(const QString &typed);

} // namespace UnitValues
