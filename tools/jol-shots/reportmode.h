#pragma once

#include <QString>

class QObject;
class QQuickWindow;

namespace JolShots {
// Pictures of the report pages that the main window keeps beneath the inspection page, as the
// PDF export grabs them (every page refreshed first, as an export with every page on does):
// report-00-GpsView.png, report-01-NotesView_Report.png, ... in the report's order.
bool takeReportPictures(QObject *window, const QString &outDir);
// Exports the PDF report of the open run through the real window into pdfPath, as the menu
// command does with that file chosen (its folder made when missing); false, with a message,
// when no file was written.
bool exportReport(QObject *window, const QString &pdfPath, int timeoutMs);
} // namespace JolShots
