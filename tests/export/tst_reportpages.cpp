#include "export/reportwindow.h"

#include <QQmlComponent>
#include <QtTest>

// The whole PDF report through the real main window: the report pages it keeps beneath the
// inspection page are grabbed by their object names and printed by the default template.
class TestReportPages : public QObject, protected ReportWindow
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { openWindow(); }
    void cleanupTestCase() { closeWindow(); }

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

        // One page per captured view after the title page; without any, the title page alone
        // (no blank page with a footer only).
        const int pages = 1 + ReportPages::Count - int(off.size());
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
        const QList<QImage> viewPages = off.size() < ReportPages::Count
                                            ? RptFixture::pdfPageImages(pdf, 2, pages, 20, pdf.chopped(4))
                                            : QList<QImage>();
        if (off.size() < ReportPages::Count)
            QCOMPARE(viewPages.size(), pages - 1);
        for (int page = 2; page <= pages && off.size() < ReportPages::Count; ++page) {
            const QImage shown = viewPages.at(page - 2);
            QSet<QRgb> colours;
            for (int y = 0; y < shown.height(); y += 2)
                for (int x = 0; x < shown.width(); x += 2)
                    colours.insert(shown.pixel(x, y));
            QVERIFY2(colours.size() > 20, qPrintable(QStringLiteral("page %1: %2 colours").arg(page).arg(colours.size())));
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
        if (Jol::instance()->run()->name() != QStringLiteral("Ride-v3-mtb"))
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
        // Pages made afresh, as the window makes them: a wait for complete pages outside an
        // export (an earlier test's) lets their charts draw until the next export is over.
        QPointer<QQuickItem> before = m_window->findChild<QQuickItem *>(QStringLiteral("exportReportComponents"));
        m_pagesLoader->setProperty("active", false);
        QVERIFY(QTest::qWaitFor([&] { return before.isNull(); }, 120000));
        m_pagesLoader->setProperty("active", true);
        QQuickItem *const components = madePages(120000);
        QVERIFY(components);
        // Every loader of the pages done (charts made late included), no picture asked for.
        QVERIFY(QTest::qWaitFor([&] {
            for (const QString &name : report()->wantedViews()) {
                if (!report()->viewPending(name, false).isEmpty())
                    return false;
            }
            return true;
        }, 120000));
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

    // A chart made on a report page after the pages were made, by a Loader (at once or in the
    // background) or made elsewhere and placed there, is held back like the pages' own: no
    // pixels until an export pictures the page, a picture of its plot's size then, none after.
    void chartMadeLateOnAPageHeldUntilExport_data()
    {
        QTest::addColumn<QString>("made");
        QTest::newRow("loader") << QStringLiteral("loader");
        QTest::newRow("loader in the background") << QStringLiteral("async");
        QTest::newRow("made, then placed") << QStringLiteral("placed");
    }
    void chartMadeLateOnAPageHeldUntilExport()
    {
        QFETCH(QString, made);
        if (Jol::instance()->run()->name() != QStringLiteral("Ride-v3-mtb"))
            QVERIFY(openRun(QStringLiteral("v3-mtb")));
        const QString pageName = QStringLiteral("PositionVsVelocityView_Report");
        for (int page = 0; page < ReportPages::Count; ++page)
            report()->setPageVisible(page, QLatin1String(ReportPages::pages[page].objectName) == pageName);
        QVERIFY(madePages(120000));
        auto *page = m_window->findChild<QQuickItem *>(pageName);
        QVERIFY(page);

        const QByteArray chart("JolChart { objectName: \"lateChart\"; width: 300; height: 150;"
                               " JolAxis { axisMin: 0; axisMax: 1 } }");
        const QByteArray imports("import QtQuick 2.15; import JolTypes 1.0; ");
        QQmlComponent component(qmlEngine(page));
        QScopedPointer<QObject> late;
        if (made == QLatin1String("placed")) {
            component.setData(imports + chart, QUrl());
            late.reset(component.create(qmlContext(page)));
            QVERIFY2(late, qPrintable(component.errorString()));
            qobject_cast<QQuickItem *>(late.data())->setParentItem(page);
        } else {
            component.setData(imports + "Item { width: 320; height: 170; Loader { asynchronous: "
                                  + (made == QLatin1String("async") ? "true" : "false")
                                  + "; sourceComponent: Component { " + chart + " } } }",
                              QUrl());
            // Placed on the page before it is complete, as a Loader of the page places its item.
            late.reset(component.beginCreate(qmlContext(page)));
            QVERIFY2(late, qPrintable(component.errorString()));
            qobject_cast<QQuickItem *>(late.data())->setParentItem(page);
            component.completeCreate();
        }
        JolChart *lateChart = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            QList<QQuickItem *> pending{page};
            while (!pending.isEmpty() && !lateChart) {
                QQuickItem *item = pending.takeLast();
                if (item->objectName() == QLatin1String("lateChart"))
                    lateChart = qobject_cast<JolChart *>(item);
                pending.append(item->childItems());
            }
            return lateChart != nullptr;
        }, 60000));
        QSignalSpy swapped(m_window, &QQuickWindow::frameSwapped);
        for (int frame = 0; frame < 2; ++frame) {
            m_window->update();
            QVERIFY(swapped.wait());
        }
        QVERIFY(lateChart->isVisible());
        QVERIFY(lateChart->plotArea().width() > 0);
        QVERIFY(lateChart->plotImage().isNull());
        QVERIFY(!lateChart->property("onScreen").toBool());

        // What the late chart holds as the export takes the page's picture.
        QSize pictured;
        const QMetaObject::Connection pictures = connect(
            report(), &ExportReport::viewImageReady, this, [&](const QImage &image, const QString &name) {
                if (name == pageName && !image.isNull())
                    pictured = lateChart->plotImage().size();
            });
        const QString pdf = exportReport();
        disconnect(pictures);
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(pictured, QSize(int(lateChart->plotArea().width()), int(lateChart->plotArea().height())));
        QVERIFY(lateChart->plotImage().isNull());
    }

    // Each name the export asks for is one item of the window, grabbed at its own size.
    void grabViewFindsEveryItem()
    {
        // The map exists while a run is open.
        if (Jol::instance()->run()->name() != QStringLiteral("Ride-v3-mtb"))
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
