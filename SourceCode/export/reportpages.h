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
};

constexpr int Count = 10;

constexpr Page pages[Count] = {
    {"notes", "NotesView_Report"},
    {"summary", "SummaryView_Report"},
    {"stackView", "LeverageSuspensionView_Report"},
    {"posDist", "PositionDistribView_Report"},
    {"veloDist", "VelocityDistribView_Report"},
    {"strokeLength", "StrokeLengthView_Report"},
    {"accGyroDist", "AccGyroDistributionView_Report"},
    {"brakeSpeedDist", "BrakesSpeedView_Report"},
    {"posVsVelo", "PositionVsVelocityView_Report"},
    {"incCharts", "IncrementalChartsView_Report"},
};

inline QString gpsObjectName() { return QStringLiteral("GpsView"); }

} // namespace ReportPages
