/*
 * Converts band types and colours between the values used in code and the text of report
 * templates. Both band lookups share one table in BandType order, entry 0 being type 1, which
 * leaves 0 free for an unknown name.
 */
#include "rptname.h"

#include <QStringList>

namespace {
const char *const kBandTypeNames[] = {"PageHeader",      "ReportTitle",     "MasterHeader",
                                      "DataGroupHeader", "MasterData",      "DataGroupFooter",
                                      "MasterFooter",    "ReportSummary",   "PageFooter"};
}

QString RptName::bandTypeName(int type)
{
    if (type < 1 || type > 9)
        return QString();
    return QString::fromLatin1(kBandTypeNames[type - 1]);
}

int RptName::bandTypeFromName(const QString &name)
{
    for (int i = 0; i < 9; ++i) {
        if (name == QLatin1String(kBandTypeNames[i]))
            return i + 1;
    }
    return 0;
}

QString colorToString(const QColor &color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

QColor colorFromString(const QString &text)
{
    if (text.isEmpty())
        return QColor();
    const int open = text.indexOf(QLatin1Char('('));
    const int close = text.indexOf(QLatin1Char(')'), open < 0 ? 0 : open);
    // Without an opening bracket this is 0, so a bare "1,2,3,4" is read as well.
    const int from = open + 1;
    const QString inner = close < 0 ? text.mid(from) : text.mid(from, close - from);
    const QStringList parts = inner.split(QLatin1Char(','));
    int c[4] = {0, 0, 0, 0};
    // Missing or non-numeric components stay 0 and numbers are clamped: "rgba(300,-5,x)" gives
    // 255,0,0 with alpha 0, fully transparent.
    for (int i = 0; i < 4 && i < parts.size(); ++i) {
        bool ok = false;
        const qlonglong v = parts.at(i).toLongLong(&ok, 10);
        if (ok)
            c[i] = int(qBound<qlonglong>(0, v, 255));
    }
    return QColor(c[0], c[1], c[2], c[3]);
}
