#include "core/jol.h"
#include "export/exportreport.h"
#include "export/reportpages.h"
#include "reportengine/rptfixture.h"
#include "run/run.h"
#include "run/runcontroller.h"
#include "run/rundata.h"
#include "support/appfixture.h"
#include "support/queuedspy.h"

#include "jolgen/jolgen.h"

#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

// The whole PDF report through the real main window: the report pages it keeps beneath the
// inspection page are grabbed by their object names and printed by the default template.
class TestReportPages : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QQuickWindow *m_window = nullptr;
    QList<QUrl> m_opened;

    ExportReport *report() const { return Jol::instance()->run()->exportReport(); }

    QVariant evaluate(QObject *scope, const QString &expression)
    {
        QQmlExpression e(qmlContext(scope), scope, expression);
        const QVariant value = e.evaluate();
        if (e.hasError())
            qWarning("%s", qPrintable(e.error().toString()));
        return value;
    }

    bool openRun(const QString &kind)
    {
        bool ok = false;
        jolgen::RunSpec spec = jolgen::preset(kind, &ok);
        if (!ok)
            return false;
        spec.samples = 20000;
        spec.notes.riderName = QStringLiteral("Rider ") + kind;
        const QString path = jolgen::writeFixture(m_dir.path(), QStringLiteral("Ride-") + kind, spec);
        if (path.isEmpty())
            return false;
        RunData *main = Jol::instance()->run()->mainData();
        QueuedSpy done(main->controller(), &RunController::allCalculationsFinished);
        Jol::instance()->openRun(QUrl::fromLocalFile(path));
        return QTest::qWaitFor([&] { return done.count() > 0; }, 60000)
               && QTest::qWaitFor([&] { return Jol::instance()->run()->name() == QStringLiteral("Ride-") + kind; });
    }

    // Exports with the file-name pattern "(RunName)"; the path of the PDF written and opened.
    QString exportReport()
    {
        ExportReport *exporter = report();
        exporter->setDefaultExportDir(m_dir.path());
        exporter->setDefaultExportFName(QStringLiteral("(RunName)"));
        exporter->setCurrentTemplate(QStringLiteral("Default"));
        const QString pdf = QDir(m_dir.path()).filePath(QStringLiteral("JOL-Report_") + Jol::instance()->run()->name()
                                                        + QStringLiteral(".pdf"));
        QFile::remove(pdf);
        m_opened.clear();
        exporter->invokeExport(true);
        if (!QTest::qWaitFor([&] { return !exporter->generatingPDF(); }, 120000))
            return QString();
        if (m_opened != QList<QUrl>{QUrl::fromLocalFile(pdf)})
            qWarning("opened %s, expected %s", qPrintable(m_opened.value(0).toString()), qPrintable(pdf));
        return m_opened == QList<QUrl>{QUrl::fromLocalFile(pdf)} ? pdf : QString();
    }

    // Images per page of the PDF, from pdfimages' list.
    static QMap<int, int> imagesPerPage(const QString &pdf)
    {
        QMap<int, int> pages;
        const QStringList lines = RptFixture::run("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
        for (const QString &line : lines)
            pages[line.simplified().section(' ', 0, 0).toInt()]++;
        return pages;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestApp::initApp();
        QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
        report()->installDefaultTemplate();
        report()->setUrlOpener([this](const QUrl &url) {
            m_opened.append(url);
            return true;
        });
        App::qmlEngine->load(QUrl(QStringLiteral("qrc:/SourceCode/QML/JOL_Telemetry.qml")));
        QVERIFY(!App::qmlEngine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow *>(App::qmlEngine->rootObjects().constFirst());
        QVERIFY(m_window);
        m_window->setVisibility(QWindow::Windowed);
        m_window->resize(1600, 900);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QQuickItem *page = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (page = m_window->findChild<QQuickItem *>(QStringLiteral("inspectionPage"))); }));
        evaluate(page, QStringLiteral("UiSettings.screenWidth = 1600; UiSettings.screenHeight = 900"));
        // The pages are made in the background: done once the last one is sized.
        QQuickItem *components = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            components = m_window->findChild<QQuickItem *>(QStringLiteral("exportReportComponents"));
            return components
                   && evaluate(components, QStringLiteral("reportItems.length === 11 && reportItems[10] !== null"
                                                          " && reportItems[10].width > 0")).toBool();
        }));
    }

    void cleanupTestCase()
    {
        delete m_window;
        m_window = nullptr;
        TestApp::releaseApp();
    }

    void wholeReport_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<int>>("off"); // pages switched off, by their index in the report order
        QTest::newRow("v3-mtb, every page") << QStringLiteral("v3-mtb") << QList<int>{};
        QTest::newRow("pro8, every page") << QStringLiteral("pro8") << QList<int>{};
        QTest::newRow("v2-mtb, every page") << QStringLiteral("v2-mtb") << QList<int>{};
        QTest::newRow("v3-mtb, notes and stroke length off") << QStringLiteral("v3-mtb") << QList<int>{0, 5};
        QTest::newRow("v3-mtb, every page off") << QStringLiteral("v3-mtb") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    }

    void wholeReport()
    {
        QFETCH(QString, kind);
        QFETCH(QList<int>, off);
        if (Jol::instance()->run()->name() != QStringLiteral("Ride-") + kind)
            QVERIFY(openRun(kind));
        for (int page = 0; page < ReportPages::Count; ++page)
            report()->setPageVisible(page, !off.contains(page));
        const QString pdf = exportReport();
        QVERIFY(!pdf.isEmpty());

        // One page per captured view after the title page; without any, the data page still
        // prints its footer.
        const int pages = 1 + qMax(1, ReportPages::Count - int(off.size()));
        QCOMPARE(RptFixture::pdfPages(pdf), pages);
        const QString text = RptFixture::pdfText(pdf);
        for (const QString &expected : {QStringLiteral("Ride-") + kind, QStringLiteral("Rider : Rider ") + kind,
                                        QStringLiteral("Suspension Travel Mode : Suspension / %")})
            QVERIFY2(text.contains(expected), qPrintable(expected + " not in " + text));
        if (pages > 1) {
            const QString last = QStringLiteral("Page %1 / %1").arg(pages);
            QVERIFY2(text.contains(last), qPrintable(last + " not in " + text));
        }
        // The title page: the GPS picture and the logo; every other page: its view and the
        // footer's logo.
        const QMap<int, int> images = imagesPerPage(pdf);
        QCOMPARE(images.size(), pages);
        for (int page = 1; page <= pages; ++page)
            QVERIFY2(images.value(page) >= 2, qPrintable(QStringLiteral("page %1").arg(page)));
        // The view pages show the pictures of the pages, not empty fields.
        for (int page = 2; page <= pages && off.size() < ReportPages::Count; ++page) {
            const QImage shown = RptFixture::pdfPageImage(pdf, page, 20, m_dir.filePath(QStringLiteral("page%1").arg(page)));
            QSet<QRgb> colours;
            for (int y = 0; y < shown.height(); y += 2)
                for (int x = 0; x < shown.width(); x += 2)
                    colours.insert(shown.pixel(x, y));
            QVERIFY2(colours.size() > 20, qPrintable(QStringLiteral("page %1: %2 colours").arg(page).arg(colours.size())));
        }
    }

    // Each name the export asks for is one item of the window, grabbed at its own size.
    void grabViewFindsEveryItem()
    {
        // The map exists while a run is open.
        QVERIFY(openRun(QStringLiteral("v3-mtb")));
        // The map drawn once.
        QSignalSpy swapped(m_window, &QQuickWindow::frameSwapped);
        for (int frame = 0; frame < 3; ++frame) {
            m_window->update();
            QVERIFY(swapped.wait());
        }
        const double pageWidth = 0.7 * 1600;
        QStringList names;
        for (const auto &p : ReportPages::pages)
            names.append(QString::fromLatin1(p.objectName));
        names.append(ReportPages::gpsObjectName());
        for (const QString &name : names) {
            // Items hang below the window object or below its content item.
            QSet<QQuickItem *> found;
            for (QQuickItem *item : m_window->findChildren<QQuickItem *>(name))
                found.insert(item);
            for (QQuickItem *item : m_window->contentItem()->findChildren<QQuickItem *>(name))
                found.insert(item);
            QCOMPARE(found.size(), 1);
            // Asked for from the event loop, as the export's requests arrive.
            QImage image;
            bool grabbed = false;
            QMetaObject::invokeMethod(
                report(), [&] { image = report()->grabView(name); grabbed = true; }, Qt::QueuedConnection);
            QVERIFY(QTest::qWaitFor([&] { return grabbed; }, 30000));
            QVERIFY2(!image.isNull(), qPrintable(name));
            const QSize expected = name == ReportPages::gpsObjectName()
                                       ? QSize(900, 510)
                                       : QSize(qRound(pageWidth), qRound(pageWidth * 103 / 76));
            QVERIFY2(qAbs(image.width() - expected.width()) <= 1 && qAbs(image.height() - expected.height()) <= 1,
                     qPrintable(name + QStringLiteral(" %1x%2").arg(image.width()).arg(image.height())));
        }
    }
};

QTEST_MAIN(TestReportPages)
#include "tst_reportpages.moc"
