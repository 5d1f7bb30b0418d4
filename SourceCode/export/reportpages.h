#pragma once

#include <QString>

// The report pages that a PDF report can capture, in the order the report prints them: the
// flag member of the "ViewsVisibility" preference and the object name of the QML item that
// is grabbed. The GPS map item is always captured first and is not a page.
namespace ReportPages {

struct Page
{
    const char *key;        // member of "ViewsVisibility"
    const char *objectName; // QML item captured for the page
    const char *title;      // how messages name the page
};

constexpr int Count = 10;

constexpr Page pages[Count] = {
    {"notes", "NotesView_Report", "Notes"},
    {"summary", "SummaryView_Report", "Summary"},
    {"stackView", "LeverageSuspensionView_Report", "Stack view"},
    {"posDist", "PositionDistribView_Report", "Position distribution"},
    {"veloDist", "VelocityDistribView_Report", "Velocity distribution"},
    {"strokeLength", "StrokeLengthView_Report", "Stroke length"},
    {"accGyroDist", "AccGyroDistributionView_Report", "Acc gyro distribution"},
    {"brakeSpeedDist", "BrakesSpeedView_Report", "Brakes speed distribution"},
    {"posVsVelo", "PositionVsVelocityView_Report", "Position vs velocity"},
    {"incCharts", "IncrementalChartsView_Report", "Incremental charts"},
};

inline QString gpsObjectName() { return QStringLiteral("GpsView"); }

// How messages name the item of that object name: the page's title, "GPS map" for the map.
inline QString titleOf(const QString &objectName)
{
    for (const Page &page : pages) {
        if (objectName == QLatin1String(page.objectName))
            return QString::fromLatin1(page.title);
    }
    return objectName == gpsObjectName() ? QStringLiteral("GPS map") : objectName;
}

} // namespace ReportPages
