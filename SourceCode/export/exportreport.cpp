#include "export/exportreport.h"

#include "charts/jolchart.h"
#include "core/cppuilogic.h"
#include "export/reportfigures.h"
#include "core/filenames.h"
#include "core/userprompts.h"
#include "core/propertyassign.h"
#include "core/settings.h"
#include "core/seriesallocator.h"
#include "export/exportrun.h"
#include "runfile/notes.h"
#include "runfile/notesdatamanager.h"
#include "run/run.h"
#include "run/rundata.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

namespace {
const QString kGroup = QStringLiteral("ReportPreferences");
const QString kTravelType = QStringLiteral("SuspTravelType");
const QString kTravelUnit = QStringLiteral("SuspTravelUnit");
const QString kExportDir = QStringLiteral("DefaultExportDir");
const QString kExportFName = QStringLiteral("DefaultExportFName");
const QString kViews = QStringLiteral("ViewsVisibility");
const QString kCurrentTemplate = QStringLiteral("CurrentTemplate");
const QString kSuffix = QStringLiteral(".xml");
// The longest the pages' refresh waits for the progress dialog to be drawn.
constexpr int kFirstPaintBoundMs = 300;
const QString kTemplateResource = QStringLiteral(":/Resources/JOL-Telemetry-Default-Template.xml");

// The page flags as stored: a JSON object, kept as its compact text.
// One preference written at once; a read-only settings file is left as it is, whoever runs
// the program.
void storeReportSetting(QSettings &settings, const QString &key, const QVariant &value)
{
    if (!Settings::storeTakesWrites())
        return;
    settings.setValue(key, value);
    settings.sync();
}

QJsonObject readJsonObject(const QVariant &stored)
{
    if (stored.type() == QVariant::Map)
        return QJsonObject::fromVariantMap(stored.toMap());
    const QJsonDocument document = QJsonDocument::fromJson(stored.toString().toUtf8());
    return document.isObject() ? document.object() : QJsonObject();
}

QString desktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void tellUser(const QString &text)
{
    UserPrompts::current().tell(text, UserPrompts::Icon::Warning);
}
} // namespace

// The wait of an export for its pages to be complete.
struct ExportReport::ReadyWait
{
    QStringList names;
    std::function<void(const QString &)> done;
    QElapsedTimer clock;
    bool over = false;
    int checks = 0;
    bool madeAtFirst = false;  // every item was made when the wait began
    int framesSinceMade = -1;  // frames shown since every item was made; -1 before
    int renders = 0;           // startRendering emitted by this wait
    int checksSinceRender = 0;
    QString pending;           // what the last check waited for
    QMetaObject::Connection frames;
};

ExportReport::ExportReport(QQmlEngine *engine, Run *parent)
    : QObject(parent)
    , m_appDirPath(QCoreApplication::applicationDirPath())
#ifdef Q_OS_WIN
    , m_designerName(QStringLiteral("RptDesigner.exe"))
#else
    , m_designerName(QStringLiteral("RptDesigner"))
#endif
    , m_engine(engine)
    , m_run(parent)
{
    m_pageVisible.fill(true);
    if (m_run && m_run->mainData())
        m_figures = new ReportFigures(m_run->mainData(), this);
    m_defaultExportFName = defaultFileNamePattern();
    m_currentTemplate = m_defaultTemplate;
    m_templatesDirPath = QDir(documentsFolder()).filePath(QStringLiteral("JOL-Templates"));
    installDefaultTemplate();
    loadPreferences();
    updateTemplatesList();
    // Connected before any page: the charts may draw again before the pages refresh them.
    connect(this, &ExportReport::startRendering, this, [this] { holdBackPagePictures(false); });
}

ExportReport::~ExportReport()
{
    // An export still under way ends here: its wait for images is left, its output stopped and
    // the thread joined.
    if (m_stop)
        m_stop->stop();
    if (m_thread) {
        m_thread->requestInterruption();
        m_thread->quit();
        m_thread->wait();
    }
}

// --- Properties -------------------------------------------------------------------------------

void ExportReport::setGeneratingPDF(bool value) { assignProperty(this, m_generatingPDF, value, &ExportReport::generatingPDFChanged); }
void ExportReport::setSuspTravelType(int value) { assignProperty(this, m_suspTravelType, value, &ExportReport::suspTravelTypeChanged); }
void ExportReport::setSuspTravelUnit(int value) { assignProperty(this, m_suspTravelUnit, value, &ExportReport::suspTravelUnitChanged); }
void ExportReport::setDefaultExportDir(const QString &value) { assignProperty(this, m_defaultExportDir, value, &ExportReport::defaultExportDirChanged); }
void ExportReport::setDefaultExportFName(const QString &value) { assignProperty(this, m_defaultExportFName, value, &ExportReport::defaultExportFNameChanged); }
void ExportReport::setTemplatesDirPath(const QString &value) { assignProperty(this, m_templatesDirPath, value, &ExportReport::templatesDirPathChanged); }

void ExportReport::setPageVisible(int page, bool value)
{
    using Changed = void (ExportReport::*)();
    static constexpr Changed changed[ReportPages::Count] = {
        &ExportReport::notes_VisibleChanged,        &ExportReport::summary_VisibleChanged,
        &ExportReport::stackView_VisibleChanged,    &ExportReport::posDist_VisibleChanged,
        &ExportReport::veloDist_VisibleChanged,     &ExportReport::strokeLength_VisibleChanged,
        &ExportReport::accGyroDist_VisibleChanged,  &ExportReport::brakeSpeedDist_VisibleChanged,
        &ExportReport::posVsVelo_VisibleChanged,    &ExportReport::incCharts_VisibleChanged,
    };
    if (page < 0 || page >= ReportPages::Count)
        return;
    assignProperty(this, m_pageVisible[size_t(page)], value, changed[page]);
}

void ExportReport::setCurrentTemplate(const QString &value)
{
    if (assignProperty(this, m_currentTemplate, value, &ExportReport::currentTemplateChanged))
        emit currentTempIdxChanged();
}

void ExportReport::setTemplatesList(const QStringList &value)
{
    if (assignProperty(this, m_templatesList, value, &ExportReport::templatesListChanged))
        emit currentTempIdxChanged();
}

QObject *ExportReport::figuresObject() const
{
    return m_figures;
}

RunChoices ExportReport::figureChoices() const
{
    RunChoices choices = CppUiLogic::instance()->runChoices();
    choices.travelType = m_suspTravelType;
    choices.travelUnit = m_suspTravelUnit;
    return choices;
}

void ExportReport::prepareFigures()
{
    if (m_figures)
        m_figures->request(figureChoices());
}

// --- Export -----------------------------------------------------------------------------------

QString ExportReport::reportFileName(bool *replaced) const
{
    static const QRegularExpression placeholder(QStringLiteral("\\((RunName|Timestamp)\\)"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QString runName = m_run ? m_run->name() : QString();
    const QString timestamp = QString::number(QDateTime::currentSecsSinceEpoch());
    const auto build = [&](const QString &pattern) {
        QString name = QStringLiteral("JOL-Report_");
        int last = 0;
        auto matches = placeholder.globalMatch(pattern);
        while (matches.hasNext()) {
            const QRegularExpressionMatch m = matches.next();
            name += pattern.midRef(last, m.capturedStart() - last);
            name += m.captured(1).compare(QLatin1String("RunName"), Qt::CaseInsensitive) == 0 ? runName : timestamp;
            last = m.capturedEnd();
        }
        name += pattern.midRef(last);
        return name + QStringLiteral(".pdf");
    };
    // The pattern is a stored text: a name that would leave the folder is not used.
    const QString name = build(m_defaultExportFName);
    const bool usable = FileNames::isBareFileName(name);
    if (replaced)
        *replaced = !usable;
    return usable ? name : build(defaultFileNamePattern());
}

ReportInputs ExportReport::reportInputs() const
{
    ReportInputs inputs;
    inputs.pages = m_pageVisible;
    inputs.suspTravelType = m_suspTravelType;
    inputs.suspTravelUnit = m_suspTravelUnit;
    inputs.version = QCoreApplication::applicationVersion();
    if (m_run) {
        inputs.runName = m_run->name();
        RunData *main = m_run->mainData();
        if (main && main->notes() && main->notes()->notesData())
            inputs.riderName = main->notes()->notesData()->riderName();
    }
    return inputs;
}

QStringList ExportReport::wantedViews() const
{
    QStringList names{ReportPages::gpsObjectName()};
    for (int page = 0; page < ReportPages::Count; ++page) {
        if (pageVisible(page))
            names.append(QString::fromLatin1(ReportPages::pages[page].objectName));
    }
    return names;
}

void ExportReport::invokeExport(bool useDefaultPath)
{
    // One export at a time: the images of a second one would reach the first one's worker.
    if (m_generatingPDF)
        return;
    // While a run is being read, its name and pages may still be the run's read before: the
    // report of one run under another's name. The command is offered again once it is read.
    if (m_run && m_run->mainData()->isLoading()) {
        qInfo() << "Report export refused while a run is being read";
        return;
    }
    bool replaced = false;
    const QString fileName = reportFileName(&replaced);
    if (replaced) {
        // The user's pattern is not used without a word.
        UserPrompts::current().tell(tr("The report file name pattern \"%1\" does not make a plain file name "
                                       "(it holds a folder separator or a character file names cannot "
                                       "hold): the report is named %2.")
                                        .arg(m_defaultExportFName, fileName),
                                    UserPrompts::Icon::Warning);
    }
    const QString proposed = QDir(m_defaultExportDir).filePath(fileName);
    const QString outputPath = useDefaultPath
                                   ? proposed
                                   : UserPrompts::current().askSaveFile(
                                         {tr("Save Report"), proposed, QStringLiteral("PDF (*.pdf)")});
    if (outputPath.isEmpty())
        return;
    // A place the report cannot be written to is told before the pages are pictured, with the
    // system's reason (a folder that is a file, a name longer than the folder takes).
    if (const QString problem = ExportRun::writeProblem(outputPath); !problem.isEmpty()) {
        UserPrompts::current().tell(tr("The report could not be written to %1: %2.")
                                        .arg(QDir::toNativeSeparators(outputPath), problem),
                                    UserPrompts::Icon::Critical);
        return;
    }
    // A folder removed since the start, or never made, is made now.
    if (!ensureTemplatesFolder(true))
        return;

    setGeneratingPDF(true);
    m_stop = std::make_shared<ExportStop>();
    if (!m_progressDialog && qobject_cast<QApplication *>(QCoreApplication::instance())) {
        m_progressDialog = std::make_unique<QProgressDialog>();
        m_progressDialog->setRange(0, 100);
        m_progressDialog->setMinimumWidth(350);
        m_progressDialog->setAutoClose(false);
        m_progressDialog->setAutoReset(false);
        m_progressDialog->setMinimumDuration(0);
        m_progressDialog->hide();
        connect(m_progressDialog.get(), &QProgressDialog::canceled, this, &ExportReport::cancelExport);
    }
    if (m_progressDialog) {
        m_progressDialog->reset();
        m_progressDialog->setWindowTitle(tr("Exporting PDF Report"));
        m_progressDialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        m_progressDialog->setCancelButtonText(tr("Cancel"));
    }
    // Its text is in place before the dialog first draws itself.
    onUpdateProgress(tr("Preparing"), 5);
    if (m_progressDialog)
        m_progressDialog->show();

    // The pages' refresh holds the GUI thread for a while: it starts once the dialog (and the
    // window under it) has been drawn, never leaving a blank dialog over a stale window.
    m_startPending = true;
    afterFirstPaint(m_progressDialog.get(), [this, outputPath, stop = m_stop] {
        if (!m_startPending || m_stop != stop)
            return;
        m_startPending = false;
        // The pages are grabbed only once they are whole: made, refreshed and drawn.
        whenViewsReady(wantedViews(), [this, outputPath](const QString &failure) {
            if (!m_generatingPDF)
                return;
            if (!failure.isEmpty()) {
                exportFinished(outputPath, false, failure);
                return;
            }
            startWorker(outputPath);
        });
    });
}

void ExportReport::afterFirstPaint(QWidget *widget, std::function<void()> then)
{
    // Runs `then` once, from the event loop, after the widget's first paint, or after a short
    // bound when the platform never shows it (no display, minimised).
    struct FirstPaint : QObject
    {
        std::function<void()> then;
        bool done = false;
        void fire()
        {
            if (done)
                return;
            done = true;
            QTimer::singleShot(0, parent(), then);
            deleteLater();
        }
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && watched == target)
                fire();
            return false;
        }
        QObject *target = nullptr;
    };
    auto *watch = new FirstPaint;
    watch->setParent(this);
    watch->then = std::move(then);
    if (!widget || !widget->isVisible()) {
        watch->fire();
        return;
    }
    watch->target = widget;
    widget->installEventFilter(watch);
    QPointer<FirstPaint> guard(watch);
    QTimer::singleShot(kFirstPaintBoundMs, this, [guard] {
        if (guard)
            guard->fire();
    });
}

void ExportReport::startWorker(const QString &outputPath)
{
    ReportInputs inputs = reportInputs();
    inputs.scriptTimeoutMs = m_scriptTimeoutMs;
    auto *worker = new ExportWorker(inputs, outputPath);
    worker->setTemplatePath(templateFilePath());
    worker->setStop(m_stop);
    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("ReportGeneration"));
    worker->moveToThread(thread);
    connect(worker, &ExportWorker::updateProgressValue, this, &ExportReport::onUpdateProgress);
    connect(worker, &ExportWorker::requestView, this, &ExportReport::onRequestView);
    connect(this, &ExportReport::viewImageReady, worker, &ExportWorker::viewImgRecieved);
    connect(thread, &QThread::started, worker, &ExportWorker::start);
    connect(worker, &ExportWorker::finished, thread, &QThread::quit);
    connect(worker, &ExportWorker::finished, this, [this, outputPath](bool written, const QString &failure) {
        exportFinished(outputPath, written, failure);
    });
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // The report thread's own frees (the engine, its pages, the pictures it was handed) may
    // come after the end of the export reaches this thread: handed back again once it is over.
    connect(thread, &QThread::finished, this, [this] {
        QTimer::singleShot(0, this, [] { SeriesAllocator::trimFreed(); });
    });
    m_thread = thread;
    thread->start(QThread::InheritPriority);
}

void ExportReport::cancelExport()
{
    if (!m_generatingPDF || !m_stop)
        return;
    m_stop->stop();
    // Still waiting for the dialog or the pages: nothing runs yet, the export ends here.
    if (m_startPending) {
        m_startPending = false;
        exportFinished(QString(), false, QString());
        return;
    }
    if (m_readyWait) {
        m_readyWait->over = true;
        m_readyWait.reset();
        exportFinished(QString(), false, QString());
    }
}

void ExportReport::exportFinished(const QString &outputPath, bool written, const QString &failure)
{
    m_thread = nullptr;
    m_readyWait.reset();
    m_startPending = false;
    const bool stopped = m_stop && m_stop->stopped();
    setGeneratingPDF(false);
    holdBackPagePictures(true);
    if (m_progressDialog)
        m_progressDialog->hide();
    // What the export needed (pages' pixels, sums, pictures, the engine) is freed by now or in
    // the events queued before this one: handed back to the system, not kept by the allocator.
    QTimer::singleShot(0, this, [] { SeriesAllocator::trimFreed(); });
    if (!written) {
        // A stop asked for by the user needs no message.
        if (!stopped && !failure.isEmpty())
            UserPrompts::current().tell(failure, UserPrompts::Icon::Critical);
        return;
    }
    UserPrompts::current().tell(tr("The report was written to %1.").arg(QDir::toNativeSeparators(outputPath)),
                                UserPrompts::Icon::Information);
    const QUrl url = QUrl::fromLocalFile(QFileInfo(outputPath).absoluteFilePath());
    if (m_urlOpener)
        m_urlOpener(url);
    else
        QDesktopServices::openUrl(url);
}

void ExportReport::onUpdateProgress(const QString &text, double value)
{
    if (!m_progressDialog)
        return;
    m_progressDialog->setLabelText(text + QStringLiteral(" ..."));
    // Reports past the end (no page to fill) show as 99 until the report is finished.
    m_progressDialog->setValue(value <= 100 ? int(value) : 99);
    // Hidden rather than closed: closing a progress dialog cancels and resets it.
    if (value == 100)
        m_progressDialog->hide();
}

// --- View capture -----------------------------------------------------------------------------

void ExportReport::setReportPages(QQuickItem *pages)
{
    m_reportPages = pages;
    holdBackPagePictures(true);
}

void ExportReport::holdBackPagePictures(bool held)
{
    // The pages declare their holding, so that each chart is held back as it is made; one is
    // made here for pages that do not.
    if (m_reportPages)
        JolChartHolding::of(m_reportPages.data(), true)->setHeldBack(held);
}

QQuickItem *ExportReport::findView(const QString &name) const
{
    auto *appEngine = qobject_cast<QQmlApplicationEngine *>(m_engine);
    if (!appEngine || appEngine->rootObjects().isEmpty())
        return nullptr;
    QObject *root = appEngine->rootObjects().constFirst();
    if (auto *item = qobject_cast<QQuickItem *>(root); item && item->objectName() == name)
        return item;
    if (auto *item = root->findChild<QQuickItem *>(name))
        return item;
    // A window's items hang below its content item, not below the window object.
    if (auto *window = qobject_cast<QQuickWindow *>(root))
        return window->contentItem()->findChild<QQuickItem *>(name);
    return nullptr;
}

void ExportReport::grabAsync(const QString &name, std::function<void(const QImage &)> done)
{
    // Whichever comes first, a picture or the time-out, answers; the other is dropped. A grab
    // can come back empty when the scene is rebuilt between its set-up and its rendering (a
    // busy machine, a page redrawing for the export): it is asked again until the time-out.
    struct Pending
    {
        bool answered = false;
        std::function<void(const QImage &)> done;
        QSharedPointer<QQuickItemGrabResult> current;
    };
    auto pending = std::make_shared<Pending>();
    pending->done = std::move(done);
    auto finish = [pending](const QImage &image) {
        if (pending->answered)
            return;
        pending->answered = true;
        pending->done(image);
        // The grab is let go after its answer, not inside its own signal.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [pending] { pending->current.reset(); }, Qt::QueuedConnection);
    };
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [this, name, pending, finish, weakAttempt = std::weak_ptr<std::function<void()>>(attempt)] {
        if (pending->answered)
            return;
        QQuickItem *item = findView(name);
        if (!item || !item->window() || !item->window()->isVisible() || item->width() < 1 || item->height() < 1) {
            finish(QImage());
            return;
        }
        pending->current = item->grabToImage();
        if (!pending->current) {
            finish(QImage());
            return;
        }
        connect(pending->current.data(), &QQuickItemGrabResult::ready, this,
                [this, pending, finish, weakAttempt, raw = pending->current.data()] {
                    if (!raw->image().isNull()) {
                        finish(raw->image());
                        return;
                    }
                    if (auto again = weakAttempt.lock())
                        QTimer::singleShot(0, this, [again] { (*again)(); });
                });
    };
    // The time-out holds the only lasting reference to the retry, so it ends with it.
    QTimer::singleShot(m_grabTimeoutMs, this, [finish, attempt] { finish(QImage()); });
    (*attempt)();
}

QImage ExportReport::grabView(const QString &name)
{
    QImage image;
    bool answered = false;
    QEventLoop wait;
    grabAsync(name, [&](const QImage &grabbed) {
        image = grabbed;
        answered = true;
        wait.quit();
    });
    if (!answered)
        wait.exec();
    return image;
}

// --- Complete pages -----------------------------------------------------------------------------


namespace {
// What inside an item keeps it from being whole: a Loader still making its item, or (with
// charts) a chart that has not drawn its series as they stand. Hidden parts are not pictured.
QString pendingInside(const QQuickItem *item, bool charts)
{
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (!child->isVisible())
            continue;
        if (child->inherits("QQuickLoader") && child->property("active").toBool()
            && (!child->property("source").toUrl().isEmpty()
                || child->property("sourceComponent").value<QObject *>() != nullptr)) {
            // Null 0, Ready 1, Loading 2, Error 3.
            if (child->property("status").toInt() != 1)
                return QCoreApplication::translate("ExportReport", "a part is still being made");
        }
        if (auto *chart = qobject_cast<JolChart *>(child); charts && chart && chart->width() > 0
                                                           && chart->height() > 0 && !chart->drawnCurrent())
            return QCoreApplication::translate("ExportReport", "a chart is not drawn");
        const QString inside = pendingInside(child, charts);
        if (!inside.isEmpty())
            return inside;
    }
    return QString();
}
} // namespace

QString ExportReport::viewPending(const QString &name, bool charts) const
{
    return itemPending(findView(name), charts);
}

QString ExportReport::itemPending(const QQuickItem *item, bool charts)
{
    if (!item)
        return tr("not made");
    // A Loader above the item that is still making it (in the background) has yet to complete
    // it: its documents' completion handlers (the charts' series, made at completion) are to
    // come and would replace what is drawn now.
    for (const QQuickItem *above = item->parentItem(); above; above = above->parentItem()) {
        // Loading is 2.
        if (above->inherits("QQuickLoader") && above->property("status").toInt() == 2)
            return tr("not made");
    }
    if (!item->window() || !item->window()->isVisible())
        return tr("not in a shown window");
    if (item->width() < 1 || item->height() < 1)
        return tr("not sized");
    return pendingInside(item, charts);
}

void ExportReport::whenViewsReady(const QStringList &names, std::function<void(const QString &failure)> done)
{
    auto wait = std::make_shared<ReadyWait>();
    wait->names = names;
    wait->done = std::move(done);
    wait->clock.start();
    m_readyWait = wait;
    // The pages' figures under the report's own choices, as they stand now.
    prepareFigures();
    checkReady(wait);
}

void ExportReport::checkReady(const std::shared_ptr<ReadyWait> &wait)
{
    if (wait->over)
        return;
    ++wait->checks;
    auto finish = [this, wait](const QString &failure) {
        wait->over = true;
        QObject::disconnect(wait->frames);
        if (m_readyWait == wait)
            m_readyWait.reset();
        wait->done(failure);
    };
    auto again = [this, wait] {
        if (wait->clock.elapsed() > m_readyTimeoutMs) {
            return false;
        }
        // Looked at again after the next frame (the scene laid out and drawn) or shortly,
        // whichever comes first: an offscreen window draws only when something changed.
        QTimer::singleShot(25, this, [this, wait] { checkReady(wait); });
        return true;
    };
    auto fail = [&](const QString &name) {
        qWarning().noquote() << "Report page not complete:" << name << wait->pending;
        finish(tr("The report page \"%1\" could not be completed in time (%2): no report was written.")
                   .arg(ReportPages::titleOf(name), wait->pending));
    };

    // 1. The report's figures computed, and every item made, with every Loader inside it done.
    if (m_figures && m_figures->pending()) {
        wait->pending = tr("the figures are being computed");
        if (!again())
            fail(wait->names.value(0));
        return;
    }
    for (const QString &name : qAsConst(wait->names)) {
        const QString pending = viewPending(name, false);
        if (!pending.isEmpty()) {
            wait->pending = pending;
            if (!again())
                fail(name);
            return;
        }
    }
    // 2. Items made during the wait are laid out by a frame of their window before their
    // charts are refreshed: a chart without its size draws nothing.
    if (wait->framesSinceMade < 0) {
        wait->framesSinceMade = 0;
        wait->madeAtFirst = wait->checks == 1;
        if (!wait->madeAtFirst) {
            if (QQuickItem *first = findView(wait->names.value(0)); first && first->window()) {
                QQuickWindow *window = first->window();
                wait->frames = connect(window, &QQuickWindow::frameSwapped, this, [wait] { ++wait->framesSinceMade; });
                window->update();
            }
        }
    }
    if (!wait->madeAtFirst && wait->renders == 0 && wait->framesSinceMade < 1) {
        wait->pending = tr("not laid out");
        if (!again())
            fail(wait->names.value(0));
        return;
    }
    // 3. The pages refresh their charts, then every chart must have drawn what it shows; a
    // chart left behind (a series shown or resized after the refresh) gets another refresh.
    if (wait->renders == 0 || (wait->checksSinceRender >= 2 && wait->renders < 4 && !wait->pending.isEmpty())) {
        ++wait->renders;
        wait->checksSinceRender = 0;
        emit startRendering();
    }
    ++wait->checksSinceRender;
    for (const QString &name : qAsConst(wait->names)) {
        const QString pending = viewPending(name, true);
        if (!pending.isEmpty()) {
            wait->pending = pending;
            if (!again())
                fail(name);
            return;
        }
    }
    wait->pending.clear();
    finish(QString());
}

bool ExportReport::waitViewsReady(const QStringList &names, QString *failure)
{
    bool answered = false;
    QString message;
    QEventLoop loop;
    whenViewsReady(names, [&](const QString &text) {
        answered = true;
        message = text;
        loop.quit();
    });
    if (!answered)
        loop.exec();
    if (failure)
        *failure = message;
    return message.isEmpty();
}

void ExportReport::onRequestView(const QString &name)
{
    QPointer<ExportReport> self(this);
    grabAsync(name, [self, name](const QImage &image) {
        if (self)
            emit self->viewImageReady(image, name);
    });
}

// --- Preferences ------------------------------------------------------------------------------

QString ExportReport::defaultExportDirFallback() const
{
    const QString desktop = desktopFolder();
    return !desktop.isEmpty() && QFileInfo(desktop).isDir() ? desktop : documentsFolder();
}

void ExportReport::loadPreferences()
{
    m_settings.beginGroup(kGroup);
    setSuspTravelType(m_settings.value(kTravelType, 1).toInt());
    setSuspTravelUnit(m_settings.value(kTravelUnit, 0).toInt());
    setDefaultExportDir(m_settings.value(kExportDir, defaultExportDirFallback()).toString());
    setDefaultExportFName(m_settings.value(kExportFName, defaultFileNamePattern()).toString());
    const QJsonObject views = readJsonObject(m_settings.value(kViews));
    for (int page = 0; page < ReportPages::Count; ++page)
        setPageVisible(page, views.value(QLatin1String(ReportPages::pages[page].key)).toBool(true));
    setCurrentTemplate(m_settings.value(kCurrentTemplate, m_defaultTemplate).toString());
    m_settings.endGroup();
}

void ExportReport::savePreferences()
{
    if (!Settings::storeTakesWrites())
        return;
    QJsonObject views;
    for (int page = 0; page < ReportPages::Count; ++page)
        views.insert(QLatin1String(ReportPages::pages[page].key), pageVisible(page));
    m_settings.beginGroup(kGroup);
    m_settings.setValue(kTravelType, m_suspTravelType);
    m_settings.setValue(kTravelUnit, m_suspTravelUnit);
    m_settings.setValue(kExportDir, m_defaultExportDir);
    m_settings.setValue(kExportFName, m_defaultExportFName);
    m_settings.setValue(kViews, QString::fromUtf8(QJsonDocument(views).toJson(QJsonDocument::Compact)));
    m_settings.setValue(kCurrentTemplate, m_currentTemplate);
    m_settings.endGroup();
    m_settings.sync();
}

// --- Templates --------------------------------------------------------------------------------

QString ExportReport::templateName(const QString &fileName)
{
    return fileName.endsWith(kSuffix) ? fileName.chopped(kSuffix.size()) : fileName;
}

QString ExportReport::templatePath(const QString &name) const
{
    if (!FileNames::isBareFileName(name) || !FileNames::isBareFileName(name + kSuffix))
        return QString();
    return QDir(m_templatesDirPath).filePath(name + kSuffix);
}

QString ExportReport::templateFilePath() const
{
    return templatePath(m_currentTemplate);
}

void ExportReport::installDefaultTemplate()
{
    ensureTemplatesFolder(false);
}

bool ExportReport::ensureTemplatesFolder(bool tell)
{
    // Made with its parents: a new account may have no documents folder yet.
    if (!QFileInfo(m_templatesDirPath).isDir() && !QDir().mkpath(m_templatesDirPath)) {
        qInfo() << "Couldn't create templates dir";
        // The reason lies with the nearest part of the path that exists.
        QFileInfo existing(m_templatesDirPath);
        while (!existing.exists() && existing.absoluteFilePath() != existing.absolutePath())
            existing = QFileInfo(existing.absolutePath());
        const QString reason = !existing.exists() ? tr("no part of the path exists")
                               : !existing.isDir() ? tr("\"%1\" is not a folder").arg(existing.absoluteFilePath())
                               : !existing.isWritable()
                                   ? tr("the folder \"%1\" cannot be written").arg(existing.absoluteFilePath())
                                   : tr("the folder could not be made");
        const QString text = tr("The report templates folder \"%1\" could not be created: %2.")
                                 .arg(QDir::toNativeSeparators(m_templatesDirPath), reason);
        qWarning().noquote() << text;
        if (tell) {
            UserPrompts::current().tell(text, UserPrompts::Icon::Critical);
        } else {
            // At start the window is not up yet: told once the event loop runs.
            QMetaObject::invokeMethod(
                this, [text] { UserPrompts::current().tell(text, UserPrompts::Icon::Critical); },
                Qt::QueuedConnection);
        }
        return false;
    }
    const QString target = templatePath(m_defaultTemplate);
    if (QFileInfo::exists(target))
        return true;
    if (!QFile::copy(kTemplateResource, target)) {
        const QString text = tr("The default report template could not be installed in \"%1\".")
                                 .arg(QDir::toNativeSeparators(m_templatesDirPath));
        qWarning().noquote() << text;
        if (tell)
            UserPrompts::current().tell(text, UserPrompts::Icon::Critical);
        return false;
    }
    // Copies of resources are read-only.
    QFile::setPermissions(target, QFile::permissions(target) | QFile::ReadOwner | QFile::WriteOwner
                                      | QFile::ReadUser | QFile::WriteUser);
    updateTemplatesList();
    return true;
}

void ExportReport::updateTemplatesList()
{
    // Only names that end exactly in ".xml" are templates: each name maps back to its file.
    const QStringList files = QDir(m_templatesDirPath)
                                  .entryList({QStringLiteral("*.xml")},
                                             QDir::Files | QDir::CaseSensitive, QDir::Unsorted);
    QStringList names;
    for (const QString &file : files)
        names.append(templateName(file));
    m_templatesList = names;
    emit templatesListChanged();
    emit currentTempIdxChanged();
}

void ExportReport::importNewTemplate()
{
    const QString chosen = UserPrompts::current().askOpenPath(
        {tr("Import Report"), desktopFolder(), QStringLiteral("Report Template (*.xml)")});
    if (chosen.isEmpty())
        return;
    const QString name = templateName(QFileInfo(chosen).fileName());
    // A named pipe would hold the copy, and the window, until another process writes to it.
    QFile probe(chosen);
    QString reason;
    if (!FileNames::openRegularFile(&probe, &reason) && reason == FileNames::notRegularFileReason()) {
        tellUser(tr("The template \"%1\" could not be imported: %2.").arg(name, reason));
        return;
    }
    probe.close();
    const QString target = templatePath(name);
    if (target.isEmpty() || !QFile::copy(chosen, target)) {
        tellUser(tr("The template \"%1\" could not be imported: a template of that name exists or the "
                    "templates folder cannot be written.")
                     .arg(name));
        return;
    }
    storeReportSetting(m_settings, kGroup + QStringLiteral("/") + kCurrentTemplate, name);
    setCurrentTemplate(name);
    updateTemplatesList();
}

void ExportReport::exportCurrentTemplate()
{
    const QString source = templateFilePath();
    const QString chosen = UserPrompts::current().askSaveFile(
        {tr("Export template"), QStringLiteral("%1/%2.xml").arg(desktopFolder(), m_currentTemplate),
         QStringLiteral("Report Template (*.xml)")});
    if (chosen.isEmpty())
        return;
    // The dialog asked before an existing file was chosen: the copy replaces it whole.
    QFile in(source);
    QSaveFile out(chosen);
    QString reason;
    if (source.isEmpty()) {
        reason = tr("the current template has no file");
    } else if (!FileNames::openRegularFile(&in, &reason)) {
        // reason holds why
    } else if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        reason = out.errorString();
    } else {
        // A cut copy is never committed.
        const QByteArray bytes = in.readAll();
        if (!FileNames::writeWhole(&out, bytes.constData(), bytes.size()))
            reason = out.errorString();
        if (reason.isEmpty() && !out.commit())
            reason = out.errorString();
        if (!reason.isEmpty())
            out.cancelWriting();
    }
    if (!reason.isEmpty()) {
        tellUser(tr("The template could not be exported to \"%1\".").arg(chosen) + QLatin1Char('\n') + reason);
        return;
    }
    UserPrompts::current().tell(tr("The template was exported to %1.").arg(QDir::toNativeSeparators(chosen)),
                                UserPrompts::Icon::Information);
}

bool ExportReport::renameCurrentTemplate(const QString &newName)
{
    if (newName == m_currentTemplate)
        return true;
    const QString target = templatePath(newName);
    if (target.isEmpty()) {
        tellUser(tr("\"%1\" cannot be the name of a template: use a plain file name.").arg(newName));
        return false;
    }
    const QString source = templateFilePath();
    if (source.isEmpty() || QFileInfo::exists(target) || !QFile::rename(source, target)) {
        tellUser(tr("The template could not be renamed to \"%1\".").arg(newName));
        return false;
    }
    const QString key = kGroup + QStringLiteral("/") + kCurrentTemplate;
    if (m_settings.value(key).toString() == m_currentTemplate)
        storeReportSetting(m_settings, key, newName);
    setCurrentTemplate(newName);
    updateTemplatesList();
    return true;
}

bool ExportReport::duplicateCurrentTemplate()
{
    const QString name = m_currentTemplate + QStringLiteral("_copy");
    const QString source = templateFilePath();
    const QString target = templatePath(name);
    if (source.isEmpty() || target.isEmpty() || !QFileInfo(source).isFile() || !QFile::copy(source, target)) {
        tellUser(tr("The template could not be copied to \"%1\".").arg(name));
        return false;
    }
    setCurrentTemplate(name);
    updateTemplatesList();
    return true;
}

void ExportReport::deleteCurrentTemplate()
{
    if (!UserPrompts::current().askYesNo(
            QString(), tr("This action will delete the current template.") + QStringLiteral("\n")
                           + tr("would like to continue ?")))
        return;
    const QString path = templateFilePath();
    if (!path.isEmpty() && QFileInfo::exists(path) && !QFile::moveToTrash(path)) {
        tellUser(tr("The template could not be moved to the trash."));
        return;
    }
    setCurrentTemplate(m_defaultTemplate);
    storeReportSetting(m_settings, kGroup + QStringLiteral("/") + kCurrentTemplate, m_defaultTemplate);
}

QString ExportReport::designerPath() const
{
    return QDir(m_appDirPath).filePath(m_designerName);
}

void ExportReport::editCurrentTemplate()
{
    // The designer is an outside program, not shipped: started only when it is there, and the
    // user told why not otherwise.
    const QString program = designerPath();
    const QString path = templateFilePath();
    const QFileInfo designer(program);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        tellUser(tr("The template \"%1\" cannot be edited: its file is missing from %2.")
                     .arg(m_currentTemplate, QDir::toNativeSeparators(m_templatesDirPath)));
        return;
    }
    if (!designer.isFile() || !designer.isExecutable()) {
        tellUser(tr("The template cannot be edited: the report designer is not installed. It is started when "
                    "a program %1 lies beside this one (%2). The template is %3.")
                     .arg(m_designerName, QDir::toNativeSeparators(m_appDirPath), QDir::toNativeSeparators(path)));
        return;
    }
    const bool started = m_processStarter ? m_processStarter(program, {path}) : QProcess::startDetached(program, {path});
    if (!started) {
        tellUser(tr("The report designer %1 could not be started. The template is %2.")
                     .arg(QDir::toNativeSeparators(program), QDir::toNativeSeparators(path)));
    }
}

void ExportReport::setUrlOpener(UrlOpener opener)
{
    m_urlOpener = std::move(opener);
}

void ExportReport::setProcessStarter(ProcessStarter starter)
{
    m_processStarter = std::move(starter);
}
