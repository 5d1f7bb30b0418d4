#pragma once

#include "export/reportpages.h"

#include <QEventLoop>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <array>

class RptEngine;
struct DataSetInfo;

// What one report is made of, read on the GUI thread when the export starts: the worker
// never touches the run objects, which the GUI thread keeps changing.
struct ReportInputs
{
    std::array<bool, ReportPages::Count> pages{};
    int suspTravelType = 1;
    int suspTravelUnit = 0;
    QString runName;
    QString riderName;
    QString version;
};

// One PDF report export, run on the thread "ReportGeneration": loads the template into the
// report engine, asks for the view images (requestView, answered through viewImgRecieved),
// answers the engine's value and image requests and has it write the PDF. The finished file
// is not opened here: the GUI thread does that once the worker has said it was written.
class ExportWorker : public QObject
{
    Q_OBJECT

public:
    ExportWorker(const ReportInputs &inputs, const QString &outputPath);
    ~ExportWorker() override;

    void setTemplatePath(const QString &path) { m_templatePath = path; }
    QString templatePath() const { return m_templatePath; }
    QString outputPath() const { return m_outputPath; }

    // 1 (the GPS map) plus the number of pages switched on.
    int expectedImageCount() const;
    // "Suspension" or "Wheel", " / ", then "%" or "mm".
    static QString travelModeText(int suspTravelType, int suspTravelUnit);

    // The images of the captured pages, in page order, once all have arrived.
    QList<QImage> viewImages() const { return m_viewImages; }
    QImage gpsImage() const { return m_gpsImage; }

public Q_SLOTS:
    void start();
    void storeViewImage(const QImage &image, const QString &name);

    // Handlers of the engine's requests (direct calls on the report thread).
    void fillDataSetInfo(DataSetInfo &dsInfo);
    void fillValue(int recNo, const QString &paramName, QVariant &paramValue, int reportPage);
    void fillValueImage(int recNo, const QString &paramName, QImage &paramValue, int reportPage);

Q_SIGNALS:
    void updateProgressValue(const QString &text, double value);
    void requestView(const QString &name);
    void viewImgRecieved(const QImage &image, const QString &name);
    // written: the PDF is complete at the output path; otherwise failure says why.
    void finished(bool written, const QString &failure);

private:
    void reportCapture();

    QString m_outputPath;
    QString m_templatePath;
    QList<QImage> m_viewImages;
    ReportInputs m_inputs;

    // Working state of one run.
    QImage m_gpsImage;
    QString m_travelMode;
    QStringList m_pending;            // object names requested and not yet received
    QList<QImage> m_received;         // by page, for the pages requested
    QList<int> m_requestedPages;      // page indices requested, in page order
    int m_imagesExpected = 0;
    double m_captureProgress = 0;
    double m_captureStep = 0;
    double m_valueShare = 0;
    double m_imageShare = 0;
    double m_fillStep = 0;
    QEventLoop *m_wait = nullptr;
};
