/*
 * Exports PDF reports from one real window and compares them with what the window shows. The first
 * test remakes the pages, opens a run and exports at once, then waits until the views are complete
 * and compares the printed pictures with fresh grabs. The second alters a template, the file name
 * pattern, the target folder or the page choice and checks the prompts, the files left behind and
 * the PDFs opened. The window, the open run and the exporter's settings pass from one row to the
 * next, so a row sets the pages it needs before it exports.
 */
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
        // The second round meets a window and an exporter that have already produced a report; the
        // suffix gives it a run of its own, Ride-v3-mtb-2 after Ride-v3-mtb-1.
        for (int round = 1; round <= 2; ++round) {
            // The pages made afresh in the background, as in a window that has just opened.
            m_pagesLoader->setProperty("active", false);
            // A loader drops its item when made inactive and builds a new one here, so item
            // pointers from an earlier round must not be kept.
            m_pagesLoader->setProperty("active", true);
            const QString suffix = QStringLiteral("-%1").arg(round);
            QVERIFY(openRun(kind, minutes, suffix));
            const QString runName = QStringLiteral("Ride-") + kind + suffix;
            // Nothing may wait for the pages before this call; the export itself has to, and that
            // is what is tested.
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
            // Waits only after the export, since waiting earlier would hand it finished pages.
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
                // Pages 0 and 1 show text panels and are done after these checks; the later pages
                // are judged by their charts.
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
                    // One visible series with points is enough; a chart without such a series may
                    // rightly be blank and is passed over.
                    for (JolChartItem *series : chart->findChildren<JolChartItem *>())
                        hasData = hasData || (series->isVisible() && series->dataSize() > 0);
                    if (!hasData)
                        continue;
                    const QImage plot = chart->plotImage();
                    bool painted = false;
                    // The plot counts as painted at the first pixel that is not fully transparent,
                    // where both loops stop; this relies on an empty plot image being transparent
                    // throughout.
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
                // Without this count a page whose charts were passed over above would succeed
                // without a check.
                QVERIFY2(drawn > 0, qPrintable(pageName + ": no chart shows the run"));
            }
        }
    }

    // What the export of the real window does with templates it cannot print whole, names it
    // cannot use and places it cannot write to: each is refused with its reason, or the report
    // is written whole; a replaced name is told, and no refused report is told as written.
    void refusedOrWhole_data()
    {
        // Names the alteration made by refusedOrWhole; an empty one leaves template, folder and
        // pages alone, so the pattern is the thing under test.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("critical"); // the reason told, empty when the report is written
        QTest::addColumn<int>("pages");        // of the report written
        QTest::addColumn<QString>("warning");  // told before the export, if anything
        QTest::newRow("template with a plugin data source")
            << "plugin" << "(RunName)"
            << "The data source \"laps\" of the report template was refused: the program does not let report "
               "templates load plugin libraries.\nNo report was written."
            << 0 << QString();
        QTest::newRow("template whose field's text never ends")
            << "looping" << "(RunName)"
            << "The expression of the field \"Endless\" ran too long and was stopped.\nNo report was written." << 0
            << QString();
        // A report without chosen pages is still written, with one PDF page; the written reports
        // with two chosen pages have three.
        QTest::newRow("every page switched off") << "no pages" << "(RunName)" << QString() << 1 << QString();
        // Common file systems allow 255 bytes for a name, so 282 letters are too many even before
        // a suffix is added.
        QTest::newRow("name pattern of 282 characters")
            << "" << QString(282, QLatin1Char('n')) << "File name too long." << 0 << QString();
        QTest::newRow("export folder that is a file") << "file folder" << "(RunName)" << "is not a folder." << 0
                                                      << QString();
        // Told and replaced rather than refused: the report must land in the export folder under
        // the default pattern's name, not one level up.
        QTest::newRow("stored pattern with a folder above")
            << "" << "../(RunName)" << QString() << 3 << "The report file name pattern \"../(RunName)\" does not make a plain file name";
        QTest::newRow("stored pattern with a backslash")
            << "" << "runs\\(RunName)" << QString() << 3 << "The report file name pattern \"runs\\(RunName)\" does not make a plain file name";
    }
    void refusedOrWhole()
    {
        QFETCH(QString, change);
        QFETCH(QString, pattern);
        QFETCH(QString, critical);
        QFETCH(int, pages);
        QFETCH(QString, warning);
        // Uses the run left open by an earlier test or row, and opens one when this test runs
        // alone.
        if (Jol::instance()->run()->name().isEmpty())
            QVERIFY(openRun(QStringLiteral("v3-mtb")));
        ExportReport *exporter = report();
        // Static, so it keeps counting over the calls, one for a row: refusedOrWhole-1, then
        // refusedOrWhole-2. The checks on what is in the folder need one without files of other
        // rows.
        static int row = 0;
        const QString folder = m_dir.filePath(QStringLiteral("refusedOrWhole-%1").arg(++row));
        QVERIFY(QDir().mkpath(folder));
        QString exportDir = folder;
        if (change == QLatin1String("file folder")) {
            // The export folder becomes an empty file inside the row's folder, which is why one
            // entry is expected there at the end.
            exportDir = QDir(folder).filePath(QStringLiteral("a file"));
            QFile file(exportDir);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QString templateName = QStringLiteral("Default");
        if (change == QLatin1String("plugin") || change == QLatin1String("looping")) {
            QFile original(QDir(exporter->templatesDirPath()).filePath(QStringLiteral("Default.xml")));
            QVERIFY(original.open(QIODevice::ReadOnly));
            QString xml = QString::fromUtf8(original.readAll());
            if (change == QLatin1String("plugin")) {
                // Searching from one character past the first match finds the second Report
                // element; the data source then goes right behind its opening tag, as its first
                // child.
                const int second = xml.indexOf(QStringLiteral("<Report "), xml.indexOf(QStringLiteral("<Report ")) + 1);
                xml.insert(xml.indexOf(QLatin1Char('>'), second) + 1,
                           QStringLiteral("<DataSource type=\"INLINE\" name=\"laps\" plugin=\"liblaps.so\"/>"));
            } else {
                // Unescaped, the value is an expression in angle brackets that gives an object.
                // The object itself is made at once; the endless loop starts when it is turned
                // into text.
                xml.replace(QStringLiteral("value=\"[RunName]\""),
                            QStringLiteral("value=\"&lt;({toString: function () { while (true) {} }})&gt;\""));
                xml.replace(QStringLiteral("name=\"label1\""), QStringLiteral("name=\"Endless\""));
            }
            // The altered copy gets its own name next to Default.xml, because a template is chosen
            // by name and Default.xml has to stay unchanged for the other rows.
            templateName = QStringLiteral("Refused-") + change;
            QFile copy(QDir(exporter->templatesDirPath()).filePath(templateName + QStringLiteral(".xml")));
            QVERIFY(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(copy.write(xml.toUtf8()) > 0);
        }
        for (int page = 0; page < ReportPages::Count; ++page)
            exporter->setPageVisible(page, change != QLatin1String("no pages") && page < 2);
        exporter->setDefaultExportDir(exportDir);
        exporter->setDefaultExportFName(pattern);
        exporter->setCurrentTemplate(templateName);
        // Applies to the export below; it is set back to 0 together with the template once that
        // has ended, before a failed check on the result can leave the function.
        exporter->setScriptTimeout(300);
        // May still hold what earlier exports opened, while the checks below expect this one's
        // report alone.
        m_opened.clear();
        // Has to exist before the export, to answer its prompts, and lives to the end of the
        // function because the texts are read from it afterwards.
        ScriptedPrompts prompts;
        prompts.acceptEveryTell();
        exporter->invokeExport(true);
        QVERIFY(QTest::qWaitFor([&] { return !exporter->generatingPDF(); }, 120000));
        exporter->setScriptTimeout(0);
        exporter->setCurrentTemplate(QStringLiteral("Default"));

        QStringList told;
        QStringList criticals;
        for (const ScriptedPrompts::Asked &asked : prompts.asked()) {
            told.append(asked.text);
            if (asked.icon == UserPrompts::Icon::Critical)
                criticals.append(asked.text);
        }
        const QStringList written = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        if (!critical.isEmpty()) {
            QCOMPARE(criticals.size(), 1);
            // Compares the end of the text, so that whatever precedes the reason is left open.
            QVERIFY2(criticals.at(0).endsWith(critical), qPrintable(criticals.at(0)));
            QVERIFY(written.isEmpty());
            QVERIFY(m_opened.isEmpty());
            for (const QString &text : told)
                QVERIFY2(!text.startsWith(QStringLiteral("The report was written")), qPrintable(text));
            // Hidden files count as well, so a partly written file left behind fails the row.
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size(),
                     change == QLatin1String("file folder") ? 1 : 0);
            return;
        }
        QVERIFY2(criticals.isEmpty(), qPrintable(criticals.join('|')));
        QCOMPARE(written.size(), 1);
        // The default pattern's name when the stored one was replaced.
        if (!warning.isEmpty()) {
            QVERIFY2(written.at(0).startsWith(QStringLiteral("JOL-Report_") + Jol::instance()->run()->name() + '_'),
                     qPrintable(written.at(0)));
            // The warning has to be the first text told; value(0) gives an empty string, and so a
            // plain failure, when nothing was told.
            QVERIFY2(told.value(0).startsWith(warning), qPrintable(told.join('|')));
            QVERIFY2(told.value(0).endsWith(QStringLiteral("the report is named ") + written.at(0) + '.'),
                     qPrintable(told.value(0)));
        }
        const QString pdf = QDir(folder).filePath(written.at(0));
        QVERIFY(told.last().startsWith(QStringLiteral("The report was written to ") + QDir::toNativeSeparators(pdf)));
        // Equality with a list of one also rules out that the report was opened twice.
        QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(pdf)});
        QCOMPARE(RptFixture::pdfPages(pdf), pages);
    }
};

QTEST_MAIN(TestReportComplete)
#include "tst_reportcomplete.moc"
