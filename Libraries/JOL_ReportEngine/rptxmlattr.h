#pragma once

#include <QDomElement>
#include <QString>

// Attribute readers of the template format. An absent attribute reads as the given
// absent-text; a present but empty one reads as empty text (0, false, invalid colour).
namespace RptXml {

inline QString textAttr(const QDomElement &e, const char *name, const char *absent = "")
{
    return e.attribute(QLatin1String(name), QLatin1String(absent));
}

inline int intAttr(const QDomElement &e, const char *name, const char *absent = "")
{
    bool ok = false;
    const int v = textAttr(e, name, absent).toInt(&ok, 10);
    return ok ? v : 0;
}

inline double realAttr(const QDomElement &e, const char *name, const char *absent = "")
{
    bool ok = false;
    const double v = textAttr(e, name, absent).toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace RptXml
