#include "export/exportworker.h"

#include "export/reportfixture.h"
#include "reportengine/rptfixture.h"
#include "support/refusedwrites.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <functional>

namespace {

struct Progress
{
    QString text;
    double value;
};

// What one worker run did, seen from the GUI side.
struct Outcome
{
    QStringList requested;
    QList<Progress> progress;
    bool finished = false;
    bool written = false;
    QString failure;
    QList<QImage> images;
    QImage gps;
    // Taken on the report thread at each "Filling Charts and Views" report: how many page
    // pictures the worker still held then, and whether it held the title page's.
    QList<int> picturesHeld;
    QList<bool> gpsHeld;
    // What the worker held once it had finished.
    QList<QImage> imagesLeft;
    QImage gpsLeft;
};

ReportInputs inputsWith(const QList<int> &pagesOn)
{
    ReportInputs inputs;
    inputs.pages.fill(false);
    for (int page : pagesOn)
        inputs.pages[size_t(page)] = true;
    inputs.runName = QStringLiteral("run12");
    inputs.riderName = QStringLiteral("Ada");
    inputs.version = QStringLiteral("9.8.7");
    return inputs;
}

// Runs a worker on its own thread; the requested images are answered, once all requests have
// come, in the order `order` gives them.
Outcome runWorker(const ReportInputs &inputs, const QString &templatePath, const QString &outputPath,
                  const std::function<QStringList(QStringList)> &order = [](QStringList names) { return names; })
{
    Outcome outcome;
    QObject gui;
    auto *worker = new ExportWorker(inputs, outputPath);
    worker->setTemplatePath(templatePath);
    const int expected = worker->expectedImageCount();
    QThread thread;
    thread.setObjectName(QStringLiteral("ReportGeneration"));
    worker->moveToThread(&thread);
    QObject::connect(worker, &ExportWorker::requestView, &gui, [&](const QString &name) {
        outcome.requested.append(name);
        if (outcome.requested.size() != expected)
            return;
        for (const QString &answer : order(outcome.requested))
            QMetaObject::invokeMethod(worker, "viewImgRecieved", Qt::QueuedConnection,
                                      Q_ARG(QImage, ReportFixture::imageOf(answer)), Q_ARG(QString, answer));
    });
    QObject::connect(worker, &ExportWorker::updateProgressValue, &gui,
                     [&](const QString &text, double value) { outcome.progress.append({text, value}); });
    // The pictures as the worker holds them while the engine prints, read on its own thread
    // (they go as their pages are printed); the first report holds them all.
    bool captured = false;
    QObject::connect(
        worker, &ExportWorker::updateProgressValue, worker,
        [&](const QString &text, double) {
            if (text != QLatin1String("Filling Charts and Views"))
                return;
            const QList<QImage> held = worker->viewImages();
            if (!captured) {
                captured = true;
                outcome.images = held;
                outcome.gps = worker->gpsImage();
            }
            outcome.picturesHeld.append(int(std::count_if(held.begin(), held.end(),
                                                          [](const QImage &image) { return !image.isNull(); })));
            outcome.gpsHeld.append(!worker->gpsImage().isNull());
        },
        Qt::DirectConnection);
    QObject::connect(worker, &ExportWorker::finished, &gui, [&](bool written, const QString &failure) {
        outcome.finished = true;
        outcome.written = written;
        outcome.failure = failure;
    });
    QObject::connect(&thread, &QThread::started, worker, &ExportWorker::start);
    thread.start();
    if (!QTest::qWaitFor([&] { return outcome.finished; }, 120000))
        qFatal("the report worker did not finish");
    thread.quit();
    thread.wait();
    outcome.imagesLeft = worker->viewImages();
    outcome.gpsLeft = worker->gpsImage();
    if (!captured) {
        outcome.images = outcome.imagesLeft;
        outcome.gps = outcome.gpsLeft;
    }
    delete worker;
    return outcome;
}

QList<double> valuesOf(const QList<Progress> &progress, const QString &text)
{
    QList<double> values;
    for (const Progress &p : progress) {
        if (p.text == text)
            values.append(p.value);
    }
    return values;
}

QColor colourAt(const QImage &page, double x, double y)
{
    return page.pixelColor(int(x * (page.width() - 1)), int(y * (page.height() - 1)));
}

} // namespace

// The report worker: what it asks for, in which order it prints the pages, what it reports
// and how it fills the template's variables.
class TestExportWorker : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_defaultTemplate;
    int m_index = 0;

    QString newPdf() { return m_dir.filePath(QStringLiteral("report%1.pdf").arg(++m_index)); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_defaultTemplate = m_dir.filePath(QStringLiteral("Default.xml"));
        QVERIFY(QFile::copy(QStringLiteral(":/Resources/JOL-Telemetry-Default-Template.xml"), m_defaultTemplate));
    }

    void requestsInTableOrder_data()
    {
        QTest::addColumn<QList<int>>("pagesOn");
        QTest::newRow("none") << QList<int>{};
        QTest::newRow("all") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("notes, stack view, incremental") << QList<int>{0, 2, 9};
        QTest::newRow("summary, brakes") << QList<int>{1, 7};
    }
    void requestsInTableOrder()
    {
        QFETCH(QList<int>, pagesOn);
        const Outcome outcome = runWorker(inputsWith(pagesOn), m_defaultTemplate, newPdf());
        QStringList expected{QStringLiteral("GpsView")};
        for (int page : pagesOn)
            expected.append(QString::fromLatin1(ReportPages::pages[page].objectName));
        QCOMPARE(outcome.requested, expected);
        QCOMPARE(ExportWorker(inputsWith(pagesOn), QString()).expectedImageCount(), 1 + pagesOn.size());
        QVERIFY(outcome.written);
        QCOMPARE(outcome.images.size(), pagesOn.size());
    }

    // Notes, stack view and incremental charts: the image pages follow the table, whatever
    // order the grabs come back in; the GPS image goes on the title page.
    void imagePagesInTableOrder_data()
    {
        QTest::addColumn<QString>("order");
        QTest::newRow("request order") << QStringLiteral("forward");
        QTest::newRow("last request first") << QStringLiteral("reverse");
        QTest::newRow("GPS last, pages mixed") << QStringLiteral("mixed");
    }
    void imagePagesInTableOrder()
    {
        QFETCH(QString, order);
        const QList<int> pagesOn{0, 2, 9};
        const QString pdf = newPdf();
        const Outcome outcome = runWorker(inputsWith(pagesOn), m_defaultTemplate, pdf, [&](QStringList names) {
            if (order == QLatin1String("reverse"))
                std::reverse(names.begin(), names.end());
            else if (order == QLatin1String("mixed"))
                names = QStringList{names[2], names[3], names[1], names[0]};
            return names;
        });
        QVERIFY(outcome.written);
        QCOMPARE(outcome.images.size(), 3);
        for (int i = 0; i < pagesOn.size(); ++i) {
            const QString name = QString::fromLatin1(ReportPages::pages[pagesOn[i]].objectName);
            QCOMPARE(outcome.images[i].pixelColor(5, 5), ReportFixture::colourOf(name));
        }
        QCOMPARE(outcome.gps.pixelColor(5, 5), ReportFixture::colourOf(QStringLiteral("GpsView")));

        // One title page, then one page per image, on A4.
        QCOMPARE(RptFixture::pdfPages(pdf), 4);
        QCOMPARE(RptFixture::pdfPageSize(pdf, 1), QSize(595, 842));
        QCOMPARE(RptFixture::pdfPageSize(pdf, 4), QSize(595, 842));
        // Each page picture is embedded once at its own size, not blown up to the printer's
        // resolution (which made a page take seconds and hundreds of megabytes).
        const QStringList images = RptFixture::run("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
        int pagePictures = 0;
        for (const QString &line : images) {
            const QStringList cols = line.simplified().split(' ');
            // The footer's logo is the template's own 512 x 512 picture.
            if (cols.value(0).toInt() >= 2 && cols.value(2) == QLatin1String("image") && cols.value(3) != "512") {
                ++pagePictures;
                QCOMPARE(cols.value(3).toInt(), 76);
                QCOMPARE(cols.value(4).toInt(), 103);
            }
        }
        QCOMPARE(pagePictures, 3);
        const QList<QImage> printed = RptFixture::pdfPageImages(pdf, 1, 1 + int(pagesOn.size()), 30,
                                                                m_dir.filePath(QStringLiteral("page%1").arg(m_index)));
        QCOMPARE(printed.size(), 1 + int(pagesOn.size()));
        const QImage title = printed.at(0);
        QVERIFY(ReportFixture::near(colourAt(title, 0.504, 0.322), ReportFixture::colourOf("GpsView")));
        for (int i = 0; i < pagesOn.size(); ++i) {
            const QImage page = printed.at(i + 1);
            const QString name = QString::fromLatin1(ReportPages::pages[pagesOn[i]].objectName);
            QVERIFY2(ReportFixture::near(colourAt(page, 0.5, 0.467), ReportFixture::colourOf(name)),
                     qPrintable(QStringLiteral("page %1 shows %2").arg(i + 2).arg(colourAt(page, 0.5, 0.467).name())));
        }
    }

    // The worker holds each page's picture only until the engine has printed it: on the
    // image pages the pictures of the records before the one printed are gone, the title
    // page's once the image pages begin, and none is left once the report is written.
    void picturesGoOnceThePageIsPrinted()
    {
        const QList<int> pagesOn{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        const Outcome outcome = runWorker(inputsWith(pagesOn), m_defaultTemplate, newPdf());
        QVERIFY(outcome.written);
        QCOMPARE(outcome.images.size(), pagesOn.size());
        QVERIFY(!outcome.picturesHeld.isEmpty());
        QCOMPARE(outcome.picturesHeld.first(), pagesOn.size());
        QVERIFY(outcome.gpsHeld.first());
        // Down to the last page's alone while the last page is printed, never more again.
        for (int k = 1; k < outcome.picturesHeld.size(); ++k)
            QVERIFY2(outcome.picturesHeld[k] <= outcome.picturesHeld[k - 1], qPrintable(QString::number(k)));
        QCOMPARE(outcome.picturesHeld.last(), 1);
        QVERIFY(!outcome.gpsHeld.last());
        QCOMPARE(outcome.imagesLeft.size(), pagesOn.size());
        for (const QImage &image : outcome.imagesLeft)
            QVERIFY(image.isNull());
        QVERIFY(outcome.gpsLeft.isNull());
    }

    void titlePageTexts()
    {
        const QString pdf = newPdf();
        const Outcome outcome = runWorker(inputsWith({0, 1}), m_defaultTemplate, pdf);
        QVERIFY(outcome.written);
        const QString all = RptFixture::pdfText(pdf);
        QVERIFY2(all.contains(QStringLiteral("JOL Telemetry Report")), qPrintable(all));
        QVERIFY(all.contains(QStringLiteral("run12")));
        QVERIFY(all.contains(QStringLiteral("Rider : Ada")));
        QVERIFY(all.contains(QStringLiteral("Suspension Travel Mode : Suspension / %")));
        QVERIFY(all.contains(QStringLiteral("Software version : 9.8.7")));
        QVERIFY(RptFixture::pdfText(pdf, 2).contains(QStringLiteral("JOL Telemetry v9.8.7")));
        QVERIFY(RptFixture::pdfText(pdf, 2).contains(QStringLiteral("Page 2 / 3")));
        QVERIFY(RptFixture::pdfText(pdf, 3).contains(QStringLiteral("Page 3 / 3")));
    }

    void progressReports_data()
    {
        QTest::addColumn<QList<int>>("pagesOn");
        QTest::newRow("all pages off") << QList<int>{};
        QTest::newRow("two pages") << QList<int>{3, 4};
        QTest::newRow("all pages") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    }
    void progressReports()
    {
        QFETCH(QList<int>, pagesOn);
        const Outcome outcome = runWorker(inputsWith(pagesOn), m_defaultTemplate, newPdf());
        QVERIFY(outcome.written);
        const int n = 1 + pagesOn.size();

        // N capture reports in steps of 20 / N, the last one exactly 20.
        const QList<double> capture = valuesOf(outcome.progress, QStringLiteral("Capturing Views"));
        QCOMPARE(capture.size(), n);
        for (int i = 0; i < n - 1; ++i)
            QVERIFY(qFuzzyCompare(capture[i], (i + 1) * 20.0 / n));
        QCOMPARE(capture.last(), 20.0);

        const QList<double> fill = valuesOf(outcome.progress, QStringLiteral("Filling Charts and Views"));
        QVERIFY(!fill.isEmpty());
        if (pagesOn.isEmpty()) {
            // No page to fill: every report lies above 100, which the dialog shows as 99.
            for (double value : fill)
                QVERIFY2(value > 100, qPrintable(QString::number(value)));
        } else {
            for (double value : fill)
                QVERIFY(value > 20);
            // The image share reaches 40 at the last page.
            QVERIFY(*std::max_element(fill.begin(), fill.end()) >= 60);
        }
        QCOMPARE(outcome.progress.last().text, QStringLiteral("Finishing"));
        QCOMPARE(outcome.progress.last().value, 100.0);
        // Capture first, then filling, then the end.
        const int lastCapture = outcome.progress.size() - 1 - fill.size() - 1;
        QCOMPARE(outcome.progress[lastCapture].text, QStringLiteral("Capturing Views"));
    }

    void travelModeText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("text");
        QTest::newRow("none, percent") << 0 << 0 << QStringLiteral("Wheel / %");
        QTest::newRow("suspension, percent") << 1 << 0 << QStringLiteral("Suspension / %");
        QTest::newRow("wheel, millimetres") << 2 << 1 << QStringLiteral("Wheel / mm");
        QTest::newRow("suspension, other unit") << 1 << 7 << QStringLiteral("Suspension / mm");
    }
    void travelModeText()
    {
        QFETCH(int, type);
        QFETCH(int, unit);
        QFETCH(QString, text);
        QCOMPARE(ExportWorker::travelModeText(type, unit), text);
    }

    // A template asking for the GPS image and the run's texts on both its pages: only the
    // first page gets them; the version goes on every page.
    void pageZeroVariablesOnlyOnPageZero()
    {
        using namespace RptFixture;
        const QString fields = field({{"type", "labelImage"},
                                      {"value", "[GpsImage]"},
                                      {"left", "0"},
                                      {"top", "100"},
                                      {"width", "760"},
                                      {"height", "800"},
                                      {"aligmentH", "hCenter"},
                                      {"aligmentV", "vCenter"}})
                               + label("t", "v=[SwVersion] r=[RunName] m=[SuspTravelMode] p=[RiderName]", 0, 0, 760,
                                       40);
        const QString xml = document(page(band("ReportTitle", 1000, fields)) + page(band("ReportTitle", 1000, fields)),
                                     QString());
        const QString templatePath = write(m_dir, QStringLiteral("twopages.xml"), xml);
        const QString pdf = newPdf();
        ReportInputs inputs = inputsWith({});
        inputs.suspTravelType = 2;
        inputs.suspTravelUnit = 1;
        const Outcome outcome = runWorker(inputs, templatePath, pdf);
        QVERIFY(outcome.written);
        QCOMPARE(pdfPages(pdf), 2);
        QVERIFY(pdfText(pdf, 1).contains(QStringLiteral("v=9.8.7 r=run12 m=Wheel / mm p=Ada")));
        const QString second = pdfText(pdf, 2);
        QVERIFY2(second.contains(QStringLiteral("v=9.8.7 r= m= p=")), qPrintable(second));
        const QString prefix = m_dir.filePath(QStringLiteral("gps%1").arg(m_index));
        QVERIFY(ReportFixture::near(colourAt(pdfPageImage(pdf, 1, 30, prefix + "-1"), 0.5, 0.45), Qt::red));
        QVERIFY(ReportFixture::near(colourAt(pdfPageImage(pdf, 2, 30, prefix + "-2"), 0.5, 0.45), Qt::white));
    }

    void unreadableTemplateEndsWithoutFile_data()
    {
        QTest::addColumn<QString>("content");
        QTest::newRow("missing") << QString();
        QTest::newRow("not XML") << QStringLiteral("<Reports><Report pageWidth='840'>");
    }
    void unreadableTemplateEndsWithoutFile()
    {
        QFETCH(QString, content);
        QString templatePath = m_dir.filePath(QStringLiteral("absent.xml"));
        if (content.isNull())
            QTest::ignoreMessage(QtWarningMsg, "Report file not found");
        else
            templatePath = RptFixture::write(m_dir, QStringLiteral("broken.xml"), content);
        const QString pdf = newPdf();
        const Outcome outcome = runWorker(inputsWith({0}), templatePath, pdf);
        QVERIFY(!outcome.written);
        QVERIFY(outcome.failure.contains(templatePath));
        QVERIFY(outcome.requested.isEmpty());
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(outcome.progress.last().value, 100.0);
    }

    // A report the system does not let be written is told with its path and the system's reason,
    // and nothing of it is left in the folder.
    void refusedReportIsTold_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::newRow("read-only folder") << "read-only folder";
        QTest::newRow("full disk") << "full disk";
        QTest::newRow("missing folder") << "missing folder";
        QTest::newRow("folder that is a file") << "file as folder";
        QTest::newRow("name longer than the folder takes") << "long name";
        QTest::newRow("name that fits, its partial file's would not") << "name at the limit";
    }
    void refusedReportIsTold()
    {
        QFETCH(QString, refusal);
        QTemporaryDir folder(m_dir.filePath(QStringLiteral("refused-XXXXXX")));
        QString pdf = QDir(folder.path()).filePath(QStringLiteral("report.pdf"));
        QString reason;
        Outcome outcome;
        if (refusal == QLatin1String("read-only folder")) {
            // The template is read by the same user the folder refuses.
            QFile::setPermissions(m_defaultTemplate, QFile::permissions(m_defaultTemplate) | QFile::ReadOther);
            RefusedWrites::ReadOnlyFolder readOnly(folder.path());
            reason = qt_error_string(EACCES);
            outcome = runWorker(inputsWith({0}), m_defaultTemplate, pdf);
        } else if (refusal == QLatin1String("full disk")) {
            RefusedWrites::FullDisk full(16 * 1024);
            reason = RefusedWrites::FullDisk::reason();
            outcome = runWorker(inputsWith({0}), m_defaultTemplate, pdf);
        } else if (refusal == QLatin1String("missing folder")) {
            pdf = QDir(folder.path()).filePath(QStringLiteral("gone/report.pdf"));
            reason = QStringLiteral("the folder %1 does not exist")
                         .arg(QDir::toNativeSeparators(QDir(folder.path()).filePath(QStringLiteral("gone"))));
            outcome = runWorker(inputsWith({0}), m_defaultTemplate, pdf);
        } else if (refusal == QLatin1String("file as folder")) {
            const QString file = QDir(folder.path()).filePath(QStringLiteral("exports"));
            QVERIFY(RptFixture::write(folder, QStringLiteral("exports"), QStringLiteral("not a folder")) == file);
            pdf = QDir(file).filePath(QStringLiteral("report.pdf"));
            reason = QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(file));
            outcome = runWorker(inputsWith({0}), m_defaultTemplate, pdf);
        } else if (refusal == QLatin1String("long name")) {
            pdf = QDir(folder.path()).filePath(QString(300, QLatin1Char('r')) + QStringLiteral(".pdf"));
            reason = qt_error_string(ENAMETOOLONG);
            outcome = runWorker(inputsWith({0}), m_defaultTemplate, pdf);
        } else {
            // 250 bytes: the name fits, with the partial file's ".XXXXXX.part" it would not.
            pdf = QDir(folder.path()).filePath(QString(246, QLatin1Char('r')) + QStringLiteral(".pdf"));
            outcome = runWorker(inputsWith({0}), m_defaultTemplate, pdf);
            QVERIFY2(outcome.written, qPrintable(outcome.failure));
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(pdf).fileName()});
            return;
        }
        QVERIFY(!outcome.written);
        QCOMPARE(outcome.failure, QStringLiteral("The report could not be written to %1: %2.\nNo report was written.")
                                      .arg(QDir::toNativeSeparators(pdf), reason));
        QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        left.removeAll(QStringLiteral("exports"));
        QCOMPARE(left, QStringList());
    }

    // The title page, then one page per page switched on: with none, no blank page follows.
    void pagesPrintedFollowTheFlags_data()
    {
        QTest::addColumn<QList<int>>("pagesOn");
        QTest::newRow("none") << QList<int>{};
        QTest::newRow("summary") << QList<int>{1};
        QTest::newRow("all") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    }
    void pagesPrintedFollowTheFlags()
    {
        QFETCH(QList<int>, pagesOn);
        const QString pdf = newPdf();
        const Outcome outcome = runWorker(inputsWith(pagesOn), m_defaultTemplate, pdf);
        QVERIFY(outcome.written);
        QCOMPARE(RptFixture::pdfPages(pdf), 1 + pagesOn.size());
        // The page numbers count the pages printed.
        QVERIFY(RptFixture::pdfText(pdf, 1 + pagesOn.size()).contains(
            QStringLiteral("Page %1 / %1").arg(1 + pagesOn.size())) || pagesOn.isEmpty());
    }

    // A template whose data source the program refuses would print none of its records, the
    // captured pages among them: it is refused before any page is pictured, with the reason.
    void refusedDataSourceWritesNothing_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("reason");
        QTest::newRow("plugin library")
            << QStringLiteral("<DataSource type=\"INLINE\" name=\"laps\" plugin=\"liblaps.so\" dsAliasName=\"a\"/>")
            << QStringLiteral("The data source \"laps\" of the report template was refused: the program does not let "
                              "report templates load plugin libraries.");
        QTest::newRow("database") << QStringLiteral("<DataSource type=\"SQL\" name=\"db\" dbType=\"QSQLITE\" "
                                                    "dbName=\"runs.db\">SELECT 1</DataSource>")
                                  << QStringLiteral("The data source \"db\" of the report template was refused: the "
                                                    "program does not let report templates open databases.");
    }
    void refusedDataSourceWritesNothing()
    {
        QFETCH(QString, source);
        QFETCH(QString, reason);
        // The default template with the source on its second page, the one with the pictures.
        QFile original(m_defaultTemplate);
        QVERIFY(original.open(QIODevice::ReadOnly));
        QString xml = QString::fromUtf8(original.readAll());
        const int second = xml.indexOf(QStringLiteral("<Report "), xml.indexOf(QStringLiteral("<Report ")) + 1);
        QVERIFY(second > 0);
        xml.insert(xml.indexOf(QLatin1Char('>'), second) + 1, source);
        const QString templatePath = RptFixture::write(m_dir, QStringLiteral("withsource%1.xml").arg(m_index), xml);
        const QString pdf = newPdf();
        const Outcome outcome = runWorker(inputsWith({0, 1, 2}), templatePath, pdf);
        QVERIFY(!outcome.written);
        QCOMPARE(outcome.failure, reason + QStringLiteral("\nNo report was written."));
        QVERIFY(outcome.requested.isEmpty());
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(outcome.progress.last().value, 100.0);
    }

    // An image that this export did not ask for, or a second copy of one, changes nothing.
    void strayImagesAreIgnored()
    {
        const QString pdf = newPdf();
        const Outcome outcome = runWorker(inputsWith({1}), m_defaultTemplate, pdf, [](QStringList names) {
            return QStringList{QStringLiteral("IncrementalChartsView_Report"), names[1], names[1], names[0]};
        });
        QVERIFY(outcome.written);
        QCOMPARE(outcome.images.size(), 1);
        QCOMPARE(outcome.images[0].pixelColor(1, 1), ReportFixture::colourOf(QStringLiteral("SummaryView_Report")));
        QCOMPARE(valuesOf(outcome.progress, QStringLiteral("Capturing Views")).size(), 2);
    }
};

QTEST_MAIN(TestExportWorker)
#include "tst_exportworker.moc"
