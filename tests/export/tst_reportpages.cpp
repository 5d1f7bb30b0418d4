#include "channels/gpsdata.h"
#include "charts/colorpalette.h"
#include "charts/jolaxis.h"
#include "charts/jolchart.h"
#include "charts/jolchartitem.h"
#include "app/jol.h"
#include "export/exportreport.h"
#include "export/reportpages.h"
#include "reportengine/rptfixture.h"
#include "pipeline/run.h"
#include "run/runcontroller.h"
#include "pipeline/rundata.h"
#include "support/appfixture.h"
#include "support/queuedspy.h"
#include "support/scriptedprompts.h"
#include "export/reportfixture.h"

#include "jolgen/jolgen.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QFile>
#include <QGeoCoordinate>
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
    QQuickItem *m_pagesLoader = nullptr;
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

    // Opens a generated run of that kind named Ride-<kind><suffix>, its rider "Rider <kind>";
    // minutes 0 gives a short run.
    bool openRun(const QString &kind, int minutes = 0, const QString &suffix = QString())
    {
        bool ok = false;
        jolgen::RunSpec spec = jolgen::preset(kind, &ok);
        if (!ok)
            return false;
        spec.samples = minutes > 0 ? qint64(minutes) * 60 * spec.rateHz : 20000;
        spec.notes.riderName = QStringLiteral("Rider ") + kind;
        const QString name = QStringLiteral("Ride-") + kind + suffix;
        const QString path = jolgen::writeFixture(m_dir.path(), name, spec);
        if (path.isEmpty())
            return false;
        RunData *main = Jol::instance()->run()->mainData();
        QueuedSpy done(main->controller(), &RunController::allCalculationsFinished);
        // Opened as the side bar's runs browser opens it, so the views take the run over as
        // they do for a user.
        QQuickItem *sideBar = m_window->findChild<QQuickItem *>(QStringLiteral("sideBar"));
        QObject *browser = sideBar ? sideBar->property("runsBrowserItem").value<QObject *>() : nullptr;
        browser = browser ? browser->property("browser").value<QObject *>() : nullptr;
        if (browser)
            QMetaObject::invokeMethod(browser, "openJolRun", Q_ARG(QVariant, QVariant(QUrl::fromLocalFile(path))));
        else
            Jol::instance()->openRun(QUrl::fromLocalFile(path));
        return QTest::qWaitFor([&] { return done.count() > 0; }, 300000)
               && QTest::qWaitFor([&] { return Jol::instance()->run()->name() == name; });
    }

    // The items of a page that show something, below it (hidden parts are not pictured).
    template <typename T>
    static QList<T *> shown(QQuickItem *item)
    {
        QList<T *> found;
        for (QQuickItem *child : item->childItems()) {
            if (!child->isVisible())
                continue;
            if (auto *t = qobject_cast<T *>(child))
                found.append(t);
            found += shown<T>(child);
        }
        return found;
    }

    // The texts shown below an item: labels, fields and areas.
    static QStringList shownTexts(QQuickItem *item)
    {
        QStringList texts;
        for (QQuickItem *child : item->childItems()) {
            if (!child->isVisible())
                continue;
            if (child->inherits("QQuickText") || child->inherits("QQuickTextInput") || child->inherits("QQuickTextEdit")) {
                const QString text = child->property("text").toString().trimmed();
                if (!text.isEmpty())
                    texts.append(text);
            }
            texts += shownTexts(child);
        }
        return texts;
    }

    // How much two pictures of a page differ: the share of pixels (of both scaled to a common
    // small size) that differ by more than the PDF's compression does.
    static double differingShare(const QImage &a, const QImage &b)
    {
        const QSize size(190, 257);
        const QImage x = a.convertToFormat(QImage::Format_RGB32).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage y = b.convertToFormat(QImage::Format_RGB32).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        int differing = 0;
        for (int row = 0; row < size.height(); ++row) {
            for (int col = 0; col < size.width(); ++col) {
                const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
                if (qAbs(qRed(p) - qRed(q)) > 40 || qAbs(qGreen(p) - qGreen(q)) > 40 || qAbs(qBlue(p) - qBlue(q)) > 40)
                    ++differing;
            }
        }
        return double(differing) / (size.width() * size.height());
    }

    // The pictures the PDF holds, in print order, without the template's own logo.
    QList<QImage> pdfPictures(const QString &pdf, const QString &prefix)
    {
        RptFixture::run("pdfimages", {"-png", pdf, prefix});
        QDir folder(QFileInfo(prefix).absolutePath());
        const QStringList files = folder.entryList({QFileInfo(prefix).fileName() + QStringLiteral("-*.png")},
                                                   QDir::Files, QDir::Name);
        QList<QImage> pictures;
        for (const QString &file : files) {
            const QImage image(folder.filePath(file));
            if (!image.isNull() && image.size() != QSize(512, 512))
                pictures.append(image);
        }
        return pictures;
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
        // The main window's loader of the pages.
        m_pagesLoader = components->parentItem();
        QVERIFY(m_pagesLoader && m_pagesLoader->inherits("QQuickLoader"));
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

    // Exported right after the run opened while the pages are still being made in the
    // background, as when a user exports at once after starting the program: every page of the
    // PDF is the page as it is once complete (every loader done, every chart drawn), with its
    // panels filled and its charts showing the run.
    void completeRightAfterLoad_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("minutes"); // 0: a short run
        QTest::newRow("v3-mtb, 10 minutes") << QStringLiteral("v3-mtb") << 10;
        QTest::newRow("v3-car") << QStringLiteral("v3-car") << 0;
        QTest::newRow("pro8") << QStringLiteral("pro8") << 0;
    }

    void completeRightAfterLoad()
    {
        QFETCH(QString, kind);
        QFETCH(int, minutes);
        for (int page = 0; page < ReportPages::Count; ++page)
            report()->setPageVisible(page, true);
        for (int round = 1; round <= 2; ++round) {
            // The pages made afresh in the background, as in a window that has just opened.
            m_pagesLoader->setProperty("active", false);
            m_pagesLoader->setProperty("active", true);
            const QString suffix = QStringLiteral("-%1").arg(round);
            QVERIFY(openRun(kind, minutes, suffix));
            const QString runName = QStringLiteral("Ride-") + kind + suffix;
            const QString pdf = exportReport();
            QVERIFY2(!pdf.isEmpty(), qPrintable(runName));

            // The texts that are text, not pictures.
            const QString text = RptFixture::pdfText(pdf);
            QString date = QLocale().toString(QDateTime::currentDateTime(), QLocale().dateFormat(QLocale::ShortFormat));
            date[0] = date.at(0).toUpper();
            for (const QString &expected : {QStringLiteral("JOL Telemetry Report"), runName,
                                            QStringLiteral("Rider : Rider ") + kind, date})
                QVERIFY2(text.contains(expected), qPrintable(expected + " not in " + text));

            // The reference: each item once known complete, grabbed as the export grabs it.
            QString failure;
            QVERIFY2(report()->waitViewsReady(report()->wantedViews(), &failure), qPrintable(failure));
            const QStringList names = report()->wantedViews();
            const QList<QImage> printed = pdfPictures(pdf, m_dir.filePath(runName));
            QCOMPARE(printed.size(), names.size());
            for (int i = 0; i < names.size(); ++i) {
                const QImage complete = report()->grabView(names[i]);
                QVERIFY2(!complete.isNull(), qPrintable(names[i]));
                QCOMPARE(printed[i].size(), complete.size());
                const double share = differingShare(printed[i], complete);
                QVERIFY2(share < 0.01, qPrintable(QStringLiteral("%1 round %2: %3 of the picture differs from the "
                                                                 "complete page")
                                                      .arg(names[i]).arg(round).arg(share)));
            }

            // The complete pages hold what they are for: text in every panel, the run in the charts.
            for (int page = 0; page < ReportPages::Count; ++page) {
                auto *item = m_window->findChild<QQuickItem *>(QString::fromLatin1(ReportPages::pages[page].objectName));
                QVERIFY(item);
                const QString pageName = QString::fromLatin1(ReportPages::pages[page].title);
                if (page <= 1) {
                    const QStringList texts = shownTexts(item);
                    QVERIFY2(texts.size() > 20, qPrintable(pageName + ": " + texts.join('|')));
                    // Notes: the rider's name; summary: the run's name.
                    const QString expected = page == 0 ? QStringLiteral("Rider ") + kind : runName;
                    QVERIFY2(texts.join('|').contains(expected), qPrintable(pageName + ": " + texts.join('|')));
                    continue;
                }
                int drawn = 0;
                for (JolChart *chart : shown<JolChart>(item)) {
                    if (chart->width() <= 0 || chart->height() <= 0)
                        continue;
                    bool hasData = false;
                    for (JolChartItem *series : chart->findChildren<JolChartItem *>())
                        hasData = hasData || (series->isVisible() && series->dataSize() > 0);
                    if (!hasData)
                        continue;
                    const QImage plot = chart->plotImage();
                    bool painted = false;
                    for (int y = 0; y < plot.height() && !painted; ++y)
                        for (int x = 0; x < plot.width() && !painted; ++x)
                            painted = qAlpha(plot.pixel(x, y)) != 0;
                    QString seriesText;
                    for (JolChartItem *series : chart->findChildren<JolChartItem *>())
                        seriesText += QStringLiteral(" %1:%2:%3").arg(series->objectName()).arg(series->isVisible()).arg(series->dataSize());
                    QVERIFY2(painted, qPrintable(pageName + ": a chart with data is empty: " + chart->parentItem()->objectName()
                                                 + QStringLiteral(" %1x%2 x %3..%4 y %5..%6 dirty %7").arg(plot.width()).arg(plot.height()).arg(chart->xMin()).arg(chart->xMax()).arg(chart->findChild<JolAxis *>()->property("axisMin").toDouble()).arg(chart->findChild<JolAxis *>()->property("axisMax").toDouble()).arg(chart->dirty()) + seriesText));
                    ++drawn;
                }
                QVERIFY2(drawn > 0, qPrintable(pageName + ": no chart shows the run"));
            }
        }
    }

    // The cover's GPS picture shows the run's track where the report's map places its
    // positions (the renderer here is the software one, which draws no map polylines), and the
    // map's bare background away from it.
    void coverMapShowsTheTrack()
    {
        QVERIFY(openRun(QStringLiteral("v3-mtb"), 1, QStringLiteral("-track")));
        for (int page = 0; page < ReportPages::Count; ++page)
            report()->setPageVisible(page, page == 0);
        const QString pdf = exportReport();
        QVERIFY(!pdf.isEmpty());
        const QList<QImage> printed = pdfPictures(pdf, m_dir.filePath(QStringLiteral("cover-track")));
        QVERIFY(!printed.isEmpty());
        const QImage cover = printed.first().convertToFormat(QImage::Format_RGB32);

        // The report's map, where the picture was taken: it keeps its view after the export.
        auto *gps = m_window->findChild<QQuickItem *>(ReportPages::gpsObjectName());
        QVERIFY(gps);
        auto *map = gps->property("map").value<QQuickItem *>();
        QVERIFY(map);
        QCOMPARE(cover.size(), QSize(qRound(map->width()), qRound(map->height())));
        const QColor background = evaluate(gps, QStringLiteral("Palette.contentBackground")).value<QColor>();
        QVERIFY(ReportFixture::near(cover.pixel(2, cover.height() - 3), background, 40));

        // No characteristic after an open: the whole track in the accent colour.
        const QColor accent = ColorPalette::instance()->accent();
        const GpsData *gpsData = Jol::instance()->run()->mainData()->gpsData();
        const auto &latitude = gpsData->getLatitude();
        const auto &longitude = gpsData->getLongitude();
        const int positions = int(std::min(latitude.size(), longitude.size()));
        QVERIFY(positions > 100);
        const auto onMap = [map](const QGeoCoordinate &coordinate) {
            QPointF at(qQNaN(), qQNaN());
            QMetaObject::invokeMethod(map, "fromCoordinate", Q_RETURN_ARG(QPointF, at),
                                      Q_ARG(QGeoCoordinate, coordinate), Q_ARG(bool, false));
            return at;
        };
        // The cursor's marker lies over the track: the positions under it are not judged.
        auto *cursor = map->findChild<QQuickItem *>(QStringLiteral("cursorMarker"));
        QVERIFY(cursor);
        const QPointF marker = onMap(cursor->property("coordinate").value<QGeoCoordinate>());
        int judged = 0;
        QStringList wrong;
        for (int k = 0; k < positions; k += positions / 60) {
            const QPointF at = onMap(QGeoCoordinate(latitude[k], longitude[k]));
            if (qAbs(at.x() - marker.x()) < 14 && qAbs(at.y() - marker.y()) < 14)
                continue;
            const QPoint pixel = at.toPoint();
            QVERIFY2(cover.rect().contains(pixel), qPrintable(QStringLiteral("position %1 at %2,%3 outside the picture")
                                                                  .arg(k).arg(at.x()).arg(at.y())));
            ++judged;
            const QColor shown = cover.pixel(pixel);
            if (!ReportFixture::near(shown, accent, 40))
                wrong.append(QStringLiteral("%1 at %2,%3: %4").arg(k).arg(pixel.x()).arg(pixel.y()).arg(shown.name()));
        }
        QVERIFY(judged >= 50);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("positions not in the track's colour: ") + wrong.join(", ")));
    }

    // Report pages are pictures for paper: the notes' values in the page's text colour (not
    // the faint colour of a disabled field), and no chart tool buttons anywhere.
    void pagesShowValuesWithoutControls()
    {
        QVERIFY(openRun(QStringLiteral("v3-mtb")));
        QString failure;
        QVERIFY2(report()->waitViewsReady(report()->wantedViews(), &failure), qPrintable(failure));
        auto *notes = m_window->findChild<QQuickItem *>(QStringLiteral("NotesView_Report"));
        QVERIFY(notes);
        const QColor text = evaluate(notes, QStringLiteral("Palette.foreground")).value<QColor>();
        QVERIFY(text.isValid());
        int values = 0;
        for (QQuickItem *field : shown<QQuickItem>(notes)) {
            if (!field->inherits("QQuickTextInput") || field->property("text").toString().isEmpty())
                continue;
            ++values;
            QCOMPARE(field->property("color").value<QColor>(), text);
        }
        QVERIFY(values > 10);
        for (const auto &page : ReportPages::pages) {
            auto *item = m_window->findChild<QQuickItem *>(QString::fromLatin1(page.objectName));
            QVERIFY(item);
            for (QQuickItem *child : shown<QQuickItem>(item))
                QVERIFY2(!QByteArray(child->metaObject()->className()).startsWith("ChartToolsContainer"),
                         qPrintable(QString::fromLatin1(page.title) + QStringLiteral(" shows chart tools")));
        }
    }

    // A page that cannot be complete within the bound fails the export with a message naming
    // it: no file, no viewer, never an empty page.
    void incompletePageFailsTheExport()
    {
        QVERIFY(openRun(QStringLiteral("v3-mtb")));
        for (int page = 0; page < ReportPages::Count; ++page)
            report()->setPageVisible(page, true);
        // No page exists while the window's loader of the pages is off.
        m_pagesLoader->setProperty("active", false);
        report()->setReadyTimeout(500);
        const QString pdf = QDir(m_dir.path()).filePath(QStringLiteral("JOL-Report_Ride-v3-mtb.pdf"));
        QFile::remove(pdf);
        ScriptedPrompts prompts;
        prompts.expectTell();
        m_opened.clear();
        report()->setDefaultExportDir(m_dir.path());
        report()->setDefaultExportFName(QStringLiteral("(RunName)"));
        report()->invokeExport(true);
        QVERIFY(QTest::qWaitFor([&] { return !report()->generatingPDF(); }, 60000));
        report()->setReadyTimeout(120000);
        m_pagesLoader->setProperty("active", true);
        QString failure;
        QVERIFY2(report()->waitViewsReady(report()->wantedViews(), &failure), qPrintable(failure));
        QVERIFY(prompts.allAnswered());
        QCOMPARE(prompts.asked().at(0).icon, UserPrompts::Icon::Critical);
        QVERIFY2(prompts.asked().at(0).text.contains(QStringLiteral("\"GPS map\"")), qPrintable(prompts.asked().at(0).text));
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(m_opened.isEmpty());
    }

    // Covered by the window's views, the report pages' charts hold no pixels between exports:
    // each export draws them for its pictures, the next one as the first, and lets them go.
    void pagesHoldChartPixelsOnlyForExports()
    {
        if (Jol::instance()->run()->name() != QStringLiteral("Ride-v3-mtb"))
            QVERIFY(openRun(QStringLiteral("v3-mtb")));
        for (int page = 0; page < ReportPages::Count; ++page)
            report()->setPageVisible(page, true);
        auto chartsBelow = [](QQuickItem *root) {
            QList<JolChart *> charts;
            QList<QQuickItem *> pending{root};
            while (!pending.isEmpty()) {
                QQuickItem *item = pending.takeLast();
                if (auto *chart = qobject_cast<JolChart *>(item))
                    charts.append(chart);
                pending.append(item->childItems());
            }
            return charts;
        };
        auto holding = [](const QList<JolChart *> &charts) {
            QStringList names;
            for (const JolChart *chart : charts) {
                if (!chart->plotImage().isNull())
                    names.append(chart->objectName().isEmpty() ? QStringLiteral("chart") : chart->objectName());
            }
            return names;
        };
        auto *components = m_window->findChild<QQuickItem *>(QStringLiteral("exportReportComponents"));
        QVERIFY(components);
        const QList<JolChart *> charts = chartsBelow(components);
        QVERIFY2(charts.size() > 10, qPrintable(QString::number(charts.size())));
        QCOMPARE(holding(charts), QStringList());

        auto *incremental = m_window->findChild<QQuickItem *>(QStringLiteral("IncrementalChartsView_Report"));
        QVERIFY(incremental);
        for (int round = 0; round < 2; ++round) {
            // What the incremental page's charts hold as the export takes its picture.
            int drawnWhenPictured = -1;
            const QMetaObject::Connection pictured = connect(
                report(), &ExportReport::viewImageReady, this, [&](const QImage &image, const QString &name) {
                    if (name != QLatin1String("IncrementalChartsView_Report") || image.isNull())
                        return;
                    const QList<JolChart *> pageCharts = chartsBelow(incremental);
                    drawnWhenPictured = holding(pageCharts).size();
                    for (const JolChart *chart : pageCharts) {
                        if (chart->isVisible() && chart->plotImage().size()
                                                      != QSize(int(chart->plotArea().width()), int(chart->plotArea().height())))
                            drawnWhenPictured = -2;
                    }
                });
            const QString pdf = exportReport();
            disconnect(pictured);
            QVERIFY(!pdf.isEmpty());
            QVERIFY2(drawnWhenPictured >= 2, qPrintable(QStringLiteral("round %1: %2").arg(round).arg(drawnWhenPictured)));
            QCOMPARE(holding(charts), QStringList());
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
