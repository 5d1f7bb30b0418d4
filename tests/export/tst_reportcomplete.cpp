#include "export/reportwindow.h"

#include <QtTest>

// The report exported right after a run was opened, its pages made afresh in the background:
// every page printed as complete as it shows once everything is drawn.
class TestReportComplete : public QObject, protected ReportWindow
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { openWindow(); }
    void cleanupTestCase() { closeWindow(); }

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
};

QTEST_MAIN(TestReportComplete)
#include "tst_reportcomplete.moc"
