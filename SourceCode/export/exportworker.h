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
#include <atomic>
#include <memory>
#include <mutex>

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
    // Longest run of one template expression (milliseconds); 0 keeps the engine's own.
    int scriptTimeoutMs = 0;
};

// The stop of one export, shared by the front end (the progress dialog's Cancel, on the GUI
// thread) and the worker (on the report thread): it ends the worker's wait for images and the
// engine's output, which then leaves no file.
class ExportStop
{
public:
    void stop();
    bool stopped() const { return m_stopped.load(); }
    // The worker's engine and wait, while they exist.
    void attach(RptEngine *engine);
    void attach(QEventLoop *wait);
    void detach();

private:
    std::mutex m_mutex;
    std::atomic<bool> m_stopped{false};
    RptEngine *m_engine = nullptr;
    QEventLoop *m_wait = nullptr;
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
    void setStop(std::shared_ptr<ExportStop> stop) { m_stop = std::move(stop); }
    QString templatePath() const { return m_templatePath; }
    QString outputPath() const { return m_outputPath; }

    // 1 (the GPS map) plus the number of pages switched on.
    int expectedImageCount() const;
    // Asks for the map's and every chosen page's picture and waits for them; why the report
    // cannot be printed (interrupted set when it was stopped), or empty when every one came.
    QString takePictures(bool *interrupted);
    // "Suspension" or "Wheel", " / ", then "%" or "mm".
    static QString travelModeText(int suspTravelType, int suspTravelUnit);

    // The images of the captured pages, in page order, once all have arrived; each is let go
    // (a null image in its place) once the engine has printed it.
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
    // written: the PDF is complete at the output path; otherwise failure says why (empty
    // when the export was stopped from outside).
    void finished(bool written, const QString &failure);

private:
    void reportCapture();
    // Lets go of every page picture (the list keeps its length: the records the engine prints).
    void releasePictures();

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
    int m_lastPage = 0; // the template's last page, the last to print the pictures
    QEventLoop *m_wait = nullptr;
    RptEngine *m_engine = nullptr; // while it prints
    std::shared_ptr<ExportStop> m_stop = std::make_shared<ExportStop>();
};
