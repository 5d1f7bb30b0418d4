#include "export/exportworker.h"

#include "rptengine.h"

#include <QThread>

#include <limits>

namespace {
const QString kSwVersion = QStringLiteral("SwVersion");
const QString kRunName = QStringLiteral("RunName");
const QString kRiderName = QStringLiteral("RiderName");
const QString kTravelMode = QStringLiteral("SuspTravelMode");
const QString kGpsImage = QStringLiteral("GpsImage");
const QString kViewImage = QStringLiteral("ViewImage");
} // namespace

void ExportStop::stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopped.store(true);
    if (m_engine)
        m_engine->stop();
    if (m_wait)
        QMetaObject::invokeMethod(m_wait, &QEventLoop::quit, Qt::QueuedConnection);
}

void ExportStop::attach(RptEngine *engine)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_engine = engine;
    if (engine && m_stopped.load())
        engine->stop();
}

void ExportStop::attach(QEventLoop *wait)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wait = wait;
}

void ExportStop::detach()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_engine = nullptr;
    m_wait = nullptr;
}

ExportWorker::ExportWorker(const ReportInputs &inputs, const QString &outputPath)
    : m_outputPath(outputPath)
    , m_inputs(inputs)
{
}

ExportWorker::~ExportWorker() = default;

int ExportWorker::expectedImageCount() const
{
    int count = 1;
    for (bool on : m_inputs.pages)
        count += on ? 1 : 0;
    return count;
}

QString ExportWorker::travelModeText(int suspTravelType, int suspTravelUnit)
{
    return (suspTravelType == 1 ? tr("Suspension") : tr("Wheel")) + QStringLiteral(" / ")
           + (suspTravelUnit != 0 ? QStringLiteral("mm") : QStringLiteral("%"));
}

QString ExportWorker::takePictures(bool *interrupted)
{
    m_pending.append(ReportPages::gpsObjectName());
    emit requestView(ReportPages::gpsObjectName());
    for (int page = 0; page < ReportPages::Count; ++page) {
        if (!m_inputs.pages[size_t(page)])
            continue;
        const QString name = QString::fromLatin1(ReportPages::pages[page].objectName);
        m_requestedPages.append(page);
        m_received.append(QImage());
        m_pending.append(name);
        emit requestView(name);
    }

    m_captureProgress = 0;
    m_captureStep = 20.0 / m_imagesExpected;

    // Images that reached this thread before now wait in its queue and come in the loop.
    connect(this, &ExportWorker::viewImgRecieved, this, &ExportWorker::storeViewImage, Qt::UniqueConnection);
    QEventLoop wait;
    m_wait = &wait;
    m_stop->attach(&wait);
    if (!m_pending.isEmpty() && !m_stop->stopped())
        wait.exec();
    m_stop->attach(static_cast<QEventLoop *>(nullptr));
    m_wait = nullptr;
    if (!m_pending.isEmpty() || m_stop->stopped() || QThread::currentThread()->isInterruptionRequested()) {
        *interrupted = true;
        return tr("The report was interrupted.");
    }
    // A page that could not be pictured fails the report: it never prints an empty page.
    QString missing;
    if (m_gpsImage.isNull())
        missing = ReportPages::titleOf(ReportPages::gpsObjectName());
    for (int i = 0; i < m_received.size() && missing.isEmpty(); ++i) {
        if (m_received[i].isNull())
            missing = QString::fromLatin1(ReportPages::pages[m_requestedPages[i]].title);
    }
    if (!missing.isEmpty())
        return tr("The report page \"%1\" could not be pictured: no report was written.").arg(missing);
    return QString();
}

void ExportWorker::start()
{
    m_travelMode = travelModeText(m_inputs.suspTravelType, m_inputs.suspTravelUnit);
    m_imagesExpected = expectedImageCount();
    m_gpsImage = QImage();
    m_viewImages.clear();
    m_received.clear();
    m_requestedPages.clear();
    m_pending.clear();

    // The engine goes before the stop lets go of it, whichever way the run ends.
    auto end = [this](RptEngine *engine, bool written, const QString &failure) {
        m_stop->detach();
        delete engine;
        emit finished(written, m_stop->stopped() ? QString() : failure);
    };

    auto *engine = new RptEngine(this);
    if (m_inputs.scriptTimeoutMs > 0)
        engine->setScriptTimeout(m_inputs.scriptTimeoutMs);
    m_stop->attach(engine);
    if (!engine->loadReport(m_templatePath)) {
        emit updateProgressValue(tr("Finishing"), 100);
        end(engine, false, tr("The report template could not be read:\n%1").arg(m_templatePath));
        return;
    }
    // A data source the engine refuses gives no records: the pages it would fill, the captured
    // pages among them, would be missing from a report told as written.
    if (const QString refused = engine->refusedDataSource(); !refused.isEmpty()) {
        emit updateProgressValue(tr("Finishing"), 100);
        end(engine, false, refused + QStringLiteral("\n") + tr("No report was written."));
        return;
    }

    bool interrupted = false;
    if (const QString notPictured = takePictures(&interrupted); !notPictured.isEmpty()) {
        if (!interrupted)
            emit updateProgressValue(tr("Finishing"), 100);
        end(engine, false, notPictured);
        return;
    }
    // Held once: each page's picture goes as soon as the engine has printed it (fillValueImage).
    m_viewImages = std::move(m_received);
    m_received = QList<QImage>();

    const int records = m_viewImages.size();
    m_valueShare = 0;
    m_imageShare = 0;
    // Without a page every fill report lies above 100 and shows as 99 until "Finishing".
    m_fillStep = records > 0 ? 80.0 / (2.0 * records) : std::numeric_limits<double>::infinity();

    connect(engine, &RptEngine::setDSInfo, this, &ExportWorker::fillDataSetInfo, Qt::DirectConnection);
    connect(engine, &RptEngine::setValue, this, &ExportWorker::fillValue, Qt::DirectConnection);
    connect(engine, &RptEngine::setValueImage, this, &ExportWorker::fillValueImage, Qt::DirectConnection);

    m_lastPage = engine->getPageList().size() - 1;
    m_engine = engine;
    const bool written = engine->printPDF(m_outputPath, false);
    m_engine = nullptr;
    const QString failure = engine->failure();
    releasePictures();

    emit updateProgressValue(tr("Finishing"), 100);
    end(engine, written,
        written ? QString()
                : !failure.isEmpty() ? failure + QStringLiteral("\n") + tr("No report was written.")
                                     : tr("The report could not be written:\n%1").arg(m_outputPath));
}

void ExportWorker::storeViewImage(const QImage &image, const QString &name)
{
    // Only what this export asked for, once each: anything else is not ours.
    const int pending = m_pending.indexOf(name);
    if (pending < 0)
        return;
    m_pending.removeAt(pending);

    if (name == ReportPages::gpsObjectName()) {
        m_gpsImage = image;
    } else {
        for (int i = 0; i < m_requestedPages.size(); ++i) {
            if (QLatin1String(ReportPages::pages[m_requestedPages[i]].objectName) == name)
                m_received[i] = image;
        }
    }
    --m_imagesExpected;
    m_captureProgress += m_captureStep;
    // The last image reports exactly 20, whatever the rounding of the steps.
    emit updateProgressValue(tr("Capturing Views"), m_pending.isEmpty() ? 20.0 : m_captureProgress);
    if (m_pending.isEmpty() && m_wait)
        m_wait->quit();
}

void ExportWorker::fillDataSetInfo(DataSetInfo &dsInfo)
{
    dsInfo.recordCount = m_viewImages.size();
    // Without a captured page, a page of the template that prints records only (besides its
    // page header and footer) would come out blank: it is left out. The title page stays.
    if (dsInfo.recordCount > 0 || dsInfo.reportPage <= 0 || !m_engine)
        return;
    RptPageObject *page = m_engine->getPage(dsInfo.reportPage);
    if (!page)
        return;
    for (const RptBandObject *band : qAsConst(page->bandList)) {
        // A title or summary prints without records, and a data band of a data source of the
        // template's own has records of its own.
        if (band->type == RptName::ReportTitle || band->type == RptName::ReportSummary
            || (band->type == RptName::MasterData && !band->dsName.isEmpty()))
            return;
    }
    page->setVisible(false);
}

void ExportWorker::fillValue(int recNo, const QString &paramName, QVariant &paramValue, int reportPage)
{
    if (paramName == kSwVersion)
        paramValue = m_inputs.version;
    else if (reportPage == 0 && paramName == kRunName)
        paramValue = m_inputs.runName;
    else if (reportPage == 0 && paramName == kRiderName)
        paramValue = m_inputs.riderName;
    else if (reportPage == 0 && paramName == kTravelMode)
        paramValue = m_travelMode;
    m_valueShare = (recNo + 1) * m_fillStep;
    emit updateProgressValue(tr("Filling Charts and Views"), m_imageShare + m_valueShare + 20);
}

void ExportWorker::releasePictures()
{
    m_gpsImage = QImage();
    for (QImage &image : m_viewImages)
        image = QImage();
}

void ExportWorker::fillValueImage(int recNo, const QString &paramName, QImage &paramValue, int reportPage)
{
    // The engine prints the pages in order and a page's records in order, each record's fields
    // together: the title page's picture goes once a later page is printed, and on the last
    // page the pictures of the records before this one (a record may ask for its picture
    // twice, so its own stays until the next one; an earlier page may print them all again).
    if (reportPage > 0)
        m_gpsImage = QImage();
    if (paramName == kViewImage && reportPage == m_lastPage) {
        for (int k = 0; k < recNo && k < m_viewImages.size(); ++k)
            m_viewImages[k] = QImage();
    }
    if (reportPage == 0 && paramName == kGpsImage)
        paramValue = m_gpsImage;
    else if (paramName == kViewImage && recNo >= 0 && recNo < m_viewImages.size())
        paramValue = m_viewImages.at(recNo);
    m_imageShare = (recNo + 1) * m_fillStep;
    emit updateProgressValue(tr("Filling Charts and Views"), 20 + m_valueShare + m_imageShare);
}
