/*
 * Drives the report exporter through its public calls and checks the files, prompts and saved
 * preferences that result. One setup opens a generated run and shows a window whose items are
 * grabbed for the PDF; the export tests share the exporter belonging to that run, so a setting
 * left by one test is in force in the next until it is replaced. The preference and template tests
 * mostly build their own exporter after preparing the settings and the templates folder, because
 * the constructor reads both. Prompts are scripted before the call that raises them. An export
 * continues in the event loop after the command returns, so results are looked at once
 * generatingPDF() has gone false again.
 */
#include "export/exportreport.h"

#include "app/jol.h"
#include "export/reportfixture.h"
#include "reportengine/rptfixture.h"
#include "rptengine.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "support/appfixture.h"
#include "support/queuedspy.h"
#include "support/scriptedprompts.h"

#include "jolgen/jolgen.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProgressDialog>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QQmlApplicationEngine>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

#include <sys/stat.h>

// File-local names stay in a namespace of this file: test files are also compiled
// together in one translation unit (support/testbatch.h).
namespace tst_exportreport {

namespace {
// Asked anew at each call instead of being kept, so that the result follows a HOME changed during
// the test; templatesFolderOnAnEmptyHome depends on this.
QString documents() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }
QString desktop() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }
// Has to name the same folder as the exporter does; firstStartDefaults compares this path with
// templatesDirPath().
QString templatesDir() { return QDir(documents()).filePath(QStringLiteral("JOL-Templates")); }

// Reads the saved preference, not the exporter's value in memory; the two may differ, as after a
// duplicate. A key that was not saved gives an empty string.
QString stored(const QString &key)
{
    return QSettings().value(QStringLiteral("ReportPreferences/") + key).toString();
}

// Puts a preference in place before an exporter is built, so that its constructor finds it. sync()
// writes the value out at once instead of at some later turn of the event loop.
void store(const QString &key, const QVariant &value)
{
    QSettings settings;
    settings.setValue(QStringLiteral("ReportPreferences/") + key, value);
    settings.sync();
}

// Replaces what the file held. A failed open or a short write gives false, and the parent folder
// must exist already, since QFile does not create folders.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A file that cannot be opened gives the same empty array as an empty file, so a test that must
// tell them apart also checks that the file exists.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The suffix is added whatever the name looks like: "Race" gives Race.xml, and "report.xml" gives
// report.xml.xml. templateNames relies on the second form.
QString templateFile(const QString &name) { return QDir(templatesDir()).filePath(name + QStringLiteral(".xml")); }
} // namespace

// The report export's front end: file names, the export from start to opened PDF, the report
// preferences and the templates folder.
class TestExportReport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Filled by the opener that initTestCase gives to the shared exporter. It is not emptied
    // between tests by itself, so a test that compares it clears it before the export.
    QList<QUrl> m_opened;
    // Seconds since the epoch, read before the run is opened; the lower bound for the timestamp in
    // a report's file name.
    qint64 m_before = 0;

    // The exporter of the application's own run, the same one at each call while that run stays.
    // It renders from the real window, unlike the ones built with null arguments.
    ExportReport *report() const { return Jol::instance()->run()->exportReport(); }

    // Runs the event loop until the export has ended, for 120 seconds at most. True means that it
    // ended, not that it succeeded: an export stopped by a broken template returns true as well,
    // so callers still check the file and the prompts.
    bool exportNow(ExportReport *exporter, bool useDefault)
    {
        exporter->invokeExport(useDefault);
        return QTest::qWaitFor([&] { return !exporter->generatingPDF(); }, 120000);
    }

    // Removing the group name removes the keys below it. Call it before building the exporter
    // under test, whose constructor reads these keys.
    void resetPreferences()
    {
        QSettings settings;
        settings.remove(QStringLiteral("ReportPreferences"));
        settings.sync();
    }

    // A fresh front end with only the templates listed in `names` besides Default.
    std::unique_ptr<ExportReport> freshWithTemplates(const QStringList &names)
    {
        // The order matters: the folder is emptied and filled first, since the constructor lists
        // it and adds the default template. With {"Race", "Other"} three files are there
        // afterwards, Race.xml, Other.xml and Default.xml.
        QDir(templatesDir()).removeRecursively();
        QDir().mkpath(templatesDir());
        for (const QString &name : names)
            writeFile(templateFile(name), "<Reports/>");
        // Built without a QML engine: these exporters serve for preferences and template files,
        // which need no window to grab from.
        return std::make_unique<ExportReport>(nullptr, nullptr);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Switched on before the application starts, so that the standard locations this mode
        // redirects are already redirected when the program first asks for them.
        QStandardPaths::setTestModeEnabled(true);
        // The templates folder is made in the documents folder, which a new account may lack.
        QVERIFY(QDir().mkpath(documents()));
        TestApp::initApp();
        App::qmlEngine->loadData(ReportFixture::windowQml());
        // QML that fails to load leaves no root object. Stopping here gives a clear failure
        // instead of empty grabs in later tests.
        QVERIFY(!App::qmlEngine->rootObjects().isEmpty());
        // Takes the place of opening the PDF in a viewer and keeps the URL for comparison.
        // Returning true reports the URL as opened, so the export takes its successful course.
        report()->setUrlOpener([this](const QUrl &url) {
            m_opened.append(url);
            return true;
        });

        // The main run, named after its file.
        bool ok = false;
        // The base name given here becomes the run's name, and so the "run12" in the file names
        // and the PDF text that later tests expect.
        const QString path = jolgen::writeFixture(m_dir.path(), QStringLiteral("run12"), jolgen::preset("v3-mtb", &ok));
        QVERIFY(ok);
        RunData *main = Jol::instance()->run()->mainData();
        // Connected before openRun(), so the signal cannot be missed however early the
        // calculations finish.
        QueuedSpy done(main->controller(), &RunController::allCalculationsFinished);
        // Read before the run is opened, so the lower bound holds whether the timestamp is taken
        // at opening or when the name is built.
        m_before = QDateTime::currentSecsSinceEpoch();
        Jol::instance()->openRun(QUrl::fromLocalFile(path));
        QVERIFY(QTest::qWaitFor([&] { return done.count() > 0; }, 60000));
        // Retried because the name need not be set yet when the calculations report their end; the
        // tests that follow depend on it.
        QTRY_COMPARE(Jol::instance()->run()->name(), QStringLiteral("run12"));
    }

    void cleanupTestCase()
    {
        TestApp::releaseApp();
    }

    // Placeholders are matched without regard to case and replaced at each occurrence: "a
    // (RunName) b (runName)" gives "a run12 b run12". A pattern with a path separator or a control
    // character is not trimmed but given up for the default pattern, which is why the expected
    // name for "a/b" carries a timestamp.
    void reportFileName_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected"); // # stands for the seconds since the epoch
        QTest::newRow("default") << QStringLiteral("(RunName)_(Timestamp)") << QStringLiteral("JOL-Report_run12_#.pdf");
        QTest::newRow("lower-case run name") << QStringLiteral("(runname)") << QStringLiteral("JOL-Report_run12.pdf");
        QTest::newRow("upper-case timestamp") << QStringLiteral("(TIMESTAMP)") << QStringLiteral("JOL-Report_#.pdf");
        QTest::newRow("twice, text around") << QStringLiteral("a (RunName) b (runName)")
                                            << QStringLiteral("JOL-Report_a run12 b run12.pdf");
        QTest::newRow("no placeholder") << QStringLiteral("fixed") << QStringLiteral("JOL-Report_fixed.pdf");
        QTest::newRow("leaves the folder") << QStringLiteral("../../(RunName)")
                                           << QStringLiteral("JOL-Report_run12_#.pdf");
        QTest::newRow("separator") << QStringLiteral("a/b") << QStringLiteral("JOL-Report_run12_#.pdf");
        QTest::newRow("control character") << QStringLiteral("a\tb") << QStringLiteral("JOL-Report_run12_#.pdf");
    }
    void reportFileName()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        report()->setDefaultExportFName(pattern);
        const QString name = report()->reportFileName();
        // Read after the name was built, so the timestamp must lie between m_before and this
        // value, both included.
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        // escape() makes the dots literal and turns # into \#, which is then replaced by a group
        // of digits. "JOL-Report_#.pdf" thus matches JOL-Report_1700000000.pdf but not a name with
        // an empty timestamp.
        const QString re = QRegularExpression::escape(expected).replace(QStringLiteral("\\#"), QStringLiteral("(\\d+)"));
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^") + re + QStringLiteral("$")).match(name);
        QVERIFY2(m.hasMatch(), qPrintable(name));
        // A row without # has no group, so the last captured index is 0 and there is no timestamp
        // to compare.
        if (m.lastCapturedIndex() >= 1) {
            QVERIFY(m.captured(1).toLongLong() >= m_before);
            QVERIFY(m.captured(1).toLongLong() <= after);
        }
    }

    void grabView()
    {
        // The item is found by its object name. The size is that of the item in the window, and
        // the colour, which the fixture derives from the name, shows that the right item was
        // grabbed. A name that no item carries gives a null image instead of a failure.
        const QImage image = report()->grabView(QStringLiteral("StrokeLengthView_Report"));
        QCOMPARE(image.size(), QSize(76, 103));
        QCOMPARE(image.pixelColor(10, 10), ReportFixture::colourOf(QStringLiteral("StrokeLengthView_Report")));
        QVERIFY(report()->grabView(QStringLiteral("NoSuchView")).isNull());
    }

    // Notes, stack view and incremental charts: the whole road from the command to the
    // opened PDF, with the real grabs of the window's items.
    void exportsAndOpensThePdf()
    {
        ExportReport *exporter = report();
        exporter->setDefaultExportDir(m_dir.path());
        exporter->setDefaultExportFName(QStringLiteral("(RunName)"));
        exporter->setCurrentTemplate(QStringLiteral("Default"));
        // Sets each flag, not just the three wanted, because the shared exporter keeps those of
        // the previous test. Pages 0, 2 and 9 and the title page make up the four PDF pages
        // checked below.
        for (int page = 0; page < ReportPages::Count; ++page)
            exporter->setPageVisible(page, page == 0 || page == 2 || page == 9);
        const QString pdf = QDir(m_dir.path()).filePath(QStringLiteral("JOL-Report_run12.pdf"));
        // A PDF left from before would let the checks below pass without a new export.
        QFile::remove(pdf);
        m_opened.clear();
        // Both spies are attached before the command, since generatingPDF changes within the call
        // itself.
        QSignalSpy rendering(exporter, &ExportReport::startRendering);
        QSignalSpy generating(exporter, &ExportReport::generatingPDFChanged);
        // "Apply & export" writes without a dialog: the message names the file written.
        ScriptedPrompts prompts;
        prompts.expectTell();

        exporter->invokeExport(true);
        QVERIFY(exporter->generatingPDF());
        // A second command during the export does nothing.
        exporter->invokeExport(true);
        // Without the guard against a second command this one would open a save dialog, for which
        // no answer is scripted.
        exporter->invokeExport(false);
        // The pages refresh once the progress dialog has been drawn.
        QCOMPARE(rendering.count(), 0);
        QVERIFY(QTest::qWaitFor([&] { return rendering.count() > 0; }, 60000));
        QVERIFY(QTest::qWaitFor([&] { return !exporter->generatingPDF(); }, 120000));
        // One change to true and one back to false. A second export started by the repeated
        // commands would have added to the count.
        QCOMPARE(generating.count(), 2);
        QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(pdf)});
        QVERIFY(prompts.allAnswered());
        QCOMPARE(prompts.asked().last().text, QStringLiteral("The report was written to %1.").arg(QDir::toNativeSeparators(pdf)));
        QCOMPARE(prompts.asked().last().icon, UserPrompts::Icon::Information);
        QVERIFY(!exporter->progressDialog()->isVisible());

        // The title page and the three visible pages. 595 x 842 is A4 in points.
        QCOMPARE(RptFixture::pdfPages(pdf), 4);
        QCOMPARE(RptFixture::pdfPageSize(pdf, 1), QSize(595, 842));
        const QString text = RptFixture::pdfText(pdf);
        // "Page 2 / 4" shows that the total in the footer counts the title page, and that it is
        // known by the time the first view page is printed.
        for (const QString &expected : {QStringLiteral("JOL Telemetry Report"), QStringLiteral("run12"),
                                        QStringLiteral("Rider : "), QCoreApplication::applicationVersion(),
                                        QStringLiteral("Page 2 / 4")})
            QVERIFY2(text.contains(expected), qPrintable(expected + " not in " + text));
        const QList<QImage> printed = RptFixture::pdfPageImages(pdf, 1, 4, 30, m_dir.filePath(QStringLiteral("export")));
        QCOMPARE(printed.size(), 4);
        const QImage title = printed.at(0);
        // The point lies on the map picture of the title page. Taking it as a fraction of the page
        // keeps the check independent of the size at which the PDF is turned into images.
        QVERIFY(ReportFixture::near(title.pixelColor(int(0.504 * title.width()), int(0.322 * title.height())),
                                    ReportFixture::colourOf(QStringLiteral("GpsView"))));
        // Must list the same pages as the loop that set the flags, in ascending order, because
        // that is the order in which they are printed.
        const QList<int> pages{0, 2, 9};
        for (int i = 0; i < pages.size(); ++i) {
            // Image 0 is the title page, so visible page i is image i + 1. The fixture gives the
            // views their own colours, so a swapped or repeated view shows up here.
            const QImage page = printed.at(i + 1);
            const QColor shown = page.pixelColor(page.width() / 2, int(0.467 * page.height()));
            QVERIFY2(ReportFixture::near(shown, ReportFixture::colourOf(ReportPages::pages[pages[i]].objectName)),
                     qPrintable(shown.name()));
        }
    }

    // The value is cut to a whole number, 37.9 to 37, and stays at 99 for what is not exactly 100:
    // 100.4 and infinity both show 99. Only 100.0 shows 100 and closes the dialog, so a rounding
    // surplus cannot close it before the export has ended.
    void progressDialogShowsTheReport_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("open");
        QTest::newRow("fraction dropped") << 37.9 << 37 << true;
        QTest::newRow("past the end") << 100.4 << 99 << true;
        QTest::newRow("no page to fill") << std::numeric_limits<double>::infinity() << 99 << true;
        QTest::newRow("finished") << 100.0 << 100 << false;
    }
    void progressDialogShowsTheReport()
    {
        QFETCH(double, value);
        QFETCH(int, shown);
        QFETCH(bool, open);
        QProgressDialog *dialog = report()->progressDialog();
        QVERIFY(dialog);
        // No export is running here, so the dialog is shown by hand; otherwise the check of its
        // visibility would prove nothing for the rows that expect it open.
        dialog->show();
        report()->onUpdateProgress(QStringLiteral("Capturing Views"), value);
        QCOMPARE(dialog->value(), shown);
        QCOMPARE(dialog->labelText(), QStringLiteral("Capturing Views ..."));
        QCOMPARE(dialog->isVisible(), open);
        // The rows that leave the dialog open must not hand a visible dialog to the next test.
        dialog->hide();
    }

    // The progress dialog shows its text before the pages' refresh holds the GUI thread, and
    // a Cancel before that ends the export at once.
    void progressDialogIsDrawnFirst_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("export") << false;
        QTest::newRow("cancelled before the pages") << true;
    }
    void progressDialogIsDrawnFirst()
    {
        QFETCH(bool, cancel);
        ExportReport *exporter = report();
        QProgressDialog *dialog = exporter->progressDialog();
        QVERIFY(dialog);
        exporter->setDefaultExportDir(m_dir.path());
        exporter->setDefaultExportFName(QStringLiteral("drawn"));
        for (int page = 0; page < ReportPages::Count; ++page)
            exporter->setPageVisible(page, page == 0);
        m_opened.clear();

        // Counts the paint events of the dialog itself, not those of its children, and keeps the
        // label as it read at the first one.
        struct PaintWatch : QObject
        {
            QProgressDialog *dialog = nullptr;
            int paints = 0;
            QString firstText;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                // The counter stands last in the condition, so it is raised only for a paint event
                // of the dialog. For the first one it yields 0 and the text is kept; later ones
                // just count.
                if (watched == dialog && event->type() == QEvent::Paint && paints++ == 0)
                    firstText = dialog->labelText();
                // False lets the event go on to the dialog, which still has to draw itself.
                return false;
            }
        } watch;
        // Set before the filter is installed, since the filter recognises the dialog by this
        // pointer.
        watch.dialog = dialog;
        dialog->installEventFilter(&watch);
        // Declared after the watch and therefore run before it is destroyed, also when a failing
        // check leaves the function early.
        auto removeWatch = qScopeGuard([&] { dialog->removeEventFilter(&watch); });
        int renders = 0;
        // -1 stands for no rendering at all, so that case differs from a rendering that came
        // before the first paint, which would record 0.
        int paintsAtFirstRender = -1;
        const QMetaObject::Connection connection = connect(exporter, &ExportReport::startRendering, this, [&] {
            // startRendering may come more than once in an export. Only the first one tells
            // whether the dialog was painted before the pages were refreshed.
            if (renders++ == 0)
                paintsAtFirstRender = watch.paints;
        });
        // The context object is the test class, which outlives this function, while the lambda
        // refers to local variables. The connection must therefore end together with them.
        auto disconnectRender = qScopeGuard([&] { disconnect(connection); });

        exporter->invokeExport(true);
        QVERIFY(exporter->generatingPDF());
        if (cancel) {
            auto *button = dialog->findChild<QPushButton *>();
            QVERIFY(button);
            // Clicked before the event loop has run, so nothing has been painted and no page
            // refreshed. The export must be over when the click returns, without any waiting.
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(!exporter->generatingPDF());
            QVERIFY(!dialog->isVisible());
            // The next export runs whole.
            QVERIFY(exportNow(exporter, true));
            // One URL for two commands: the cancelled export opened nothing, and the work it had
            // queued did not come back during the second.
            QCOMPARE(m_opened.size(), 1);
            return;
        }
        QVERIFY(QTest::qWaitFor([&] { return !exporter->generatingPDF(); }, 120000));
        QCOMPARE(m_opened.size(), 1);
        QVERIFY(renders > 0);
        // Holds only if invokeExport() puts off the refresh of the pages to the event loop until
        // the dialog has had its paint event.
        QVERIFY2(paintsAtFirstRender > 0, "the pages were refreshed before the dialog was drawn");
        QCOMPARE(watch.firstText, QStringLiteral("Preparing ..."));
    }

    void saveDialog_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("cancelled") << false;
        QTest::newRow("chosen") << true;
    }
    // With the pages off the PDF consists of the title page alone, which keeps the export short.
    // The chosen path differs from the proposed one, so the opened URL proves that the user's
    // choice was used.
    void saveDialog()
    {
        QFETCH(bool, chosen);
        ExportReport *exporter = report();
        exporter->setDefaultExportDir(m_dir.path());
        exporter->setDefaultExportFName(QStringLiteral("fixed"));
        for (int page = 0; page < ReportPages::Count; ++page)
            exporter->setPageVisible(page, false);
        const QString target = m_dir.filePath(QStringLiteral("chosen.pdf"));
        QFile::remove(target);
        m_opened.clear();
        QSignalSpy rendering(exporter, &ExportReport::startRendering);
        ScriptedPrompts prompts;
        // An empty path is what a cancelled dialog returns.
        prompts.expectSavePath(chosen ? target : QString());
        if (chosen)
            prompts.expectTell(); // the file written
        exporter->invokeExport();
        // A copy taken straight after the command, when the save dialog is the only prompt so far.
        // The message about the written file comes later, from the event loop.
        const auto asked = prompts.asked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].file.title, QStringLiteral("Save Report"));
        // The proposal joins the preferred folder with the name from reportFileName(): the pattern
        // "fixed" gives JOL-Report_fixed.pdf.
        QCOMPARE(asked[0].file.proposedPath, m_dir.filePath(QStringLiteral("JOL-Report_fixed.pdf")));
        QCOMPARE(asked[0].file.filter, QStringLiteral("PDF (*.pdf)"));
        if (!chosen) {
            QVERIFY(!exporter->generatingPDF());
            QCOMPARE(rendering.count(), 0);
            return;
        }
        QVERIFY(QTest::qWaitFor([&] { return !exporter->generatingPDF(); }, 120000));
        QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(target)});
        QCOMPARE(prompts.asked().last().text,
                 QStringLiteral("The report was written to %1.").arg(QDir::toNativeSeparators(target)));
        QCOMPARE(prompts.asked().last().icon, UserPrompts::Icon::Information);
        QVERIFY(RptFixture::pdfText(target, 1).contains(QStringLiteral("JOL Telemetry Report")));
    }

    // A template that cannot be read ends the export with a message; no file, no viewer.
    void unreadableTemplateIsReported()
    {
        ExportReport *exporter = report();
        // The text breaks off within a tag, so it cannot be parsed as XML although the file itself
        // exists and opens.
        QVERIFY(writeFile(templateFile(QStringLiteral("Broken")), "<Reports><Report"));
        exporter->setCurrentTemplate(QStringLiteral("Broken"));
        exporter->setDefaultExportFName(QStringLiteral("broken"));
        const QString pdf = m_dir.filePath(QStringLiteral("JOL-Report_broken.pdf"));
        m_opened.clear();
        ScriptedPrompts prompts;
        prompts.expectTell();
        QVERIFY(exportNow(exporter, true));
        QVERIFY(prompts.allAnswered());
        QCOMPARE(prompts.asked().at(0).icon, UserPrompts::Icon::Critical);
        // The message has to carry the full path of the template, so that the user can find the
        // file.
        QVERIFY(prompts.asked().at(0).text.contains(templateFile(QStringLiteral("Broken"))));
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(m_opened.isEmpty());
        QVERIFY(!exporter->progressDialog()->isVisible());
        // The exporter is shared: left on the broken template, the exports of the following tests
        // would fail too.
        exporter->setCurrentTemplate(QStringLiteral("Default"));
    }

    // A template whose footer loops for ever: the expression is stopped and the export fails
    // naming the field, instead of printing the script's error into the PDF; and the progress
    // dialog's Cancel stops such an export at once. Neither leaves a file or opens anything.
    void loopingTemplate_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("stopped past the script time-out") << false;
        QTest::newRow("cancelled from the progress dialog") << true;
    }
    void loopingTemplate()
    {
        QFETCH(bool, cancel);
        ExportReport *exporter = report();
        // The part between angle brackets is evaluated as script when the footer is printed, and
        // this one does not return by itself.
        const QString footer = RptFixture::band(QStringLiteral("PageFooter"), 40,
                                                RptFixture::label(QStringLiteral("LoopingFooter"),
                                                                  QStringLiteral("Page <while(true){}>"), 0, 0, 300, 30));
        const QString title = RptFixture::band(QStringLiteral("ReportTitle"), 100,
                                               RptFixture::label(QStringLiteral("Title"), QStringLiteral("Title"), 0,
                                                                 0, 300, 30));
        QVERIFY(writeFile(templateFile(QStringLiteral("Looping")),
                          RptFixture::document(RptFixture::page(title + footer), QString()).toUtf8()));
        exporter->setCurrentTemplate(QStringLiteral("Looping"));
        exporter->setDefaultExportDir(m_dir.path());
        exporter->setDefaultExportFName(QStringLiteral("looping"));
        for (int page = 0; page < ReportPages::Count; ++page)
            exporter->setPageVisible(page, false);
        // Cancelled: the expression would run for minutes; otherwise it is stopped soon.
        exporter->setScriptTimeout(cancel ? 600000 : 300);
        const QString pdf = m_dir.filePath(QStringLiteral("JOL-Report_looping.pdf"));
        QFile::remove(pdf);
        m_opened.clear();
        {
            // The block ends the scripted prompts before the settings are put back and the
            // leftovers are checked.
            ScriptedPrompts prompts;
            // A cancelled export ends without a message, since the user ended it; only the
            // time-out is told.
            if (!cancel)
                prompts.expectTell();
            exporter->invokeExport(true);
            QVERIFY(exporter->generatingPDF());
            if (cancel) {
                QProgressDialog *dialog = exporter->progressDialog();
                QVERIFY(dialog && dialog->isVisible());
                // Once the views are in, the engine works on the template.
                QVERIFY(QTest::qWaitFor([&] { return dialog->value() >= 20; }, 60000));
                // The dialog owns a single button of interest, found by type because it carries no
                // object name here; its text is compared before the click.
                auto *button = dialog->findChild<QPushButton *>();
                QVERIFY(button && button->isVisible());
                QCOMPARE(button->text(), QStringLiteral("Cancel"));
                QTest::mouseClick(button, Qt::LeftButton);
            }
            QVERIFY(QTest::qWaitFor([&] { return !exporter->generatingPDF(); }, 120000));
            QVERIFY(prompts.allAnswered());
            if (!cancel) {
                const ScriptedPrompts::Asked told = prompts.asked().at(0);
                QCOMPARE(told.icon, UserPrompts::Icon::Critical);
                // The field's name lets the author of a template find the expression. The next
                // check keeps the script engine's own wording for a stopped script out of the
                // message.
                QVERIFY2(told.text.contains(QStringLiteral("\"LoopingFooter\"")), qPrintable(told.text));
                QVERIFY2(!told.text.contains(QStringLiteral("Interrupted")), qPrintable(told.text));
            }
        }
        // Undoes the time-out and the template on the shared exporter before the remaining checks,
        // any of which may leave the function.
        exporter->setScriptTimeout(0);
        exporter->setCurrentTemplate(QStringLiteral("Default"));
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(m_opened.isEmpty());
        QVERIFY(!exporter->progressDialog()->isVisible());
        // Not even the partial file stays.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*looping*")}, QDir::Files), QStringList());
    }

    // A page that is not complete within the bound fails the export naming the page: no file,
    // no viewer, never an empty page.
    void incompletePageFailsTheExport()
    {
        ExportReport *exporter = report();
        auto *root = qobject_cast<QQuickWindow *>(App::qmlEngine->rootObjects().constFirst());
        QVERIFY(root);
        // An item declared in QML may hang below the window or below its content item, so the
        // second is searched when the first gives nothing.
        auto *summary = root->findChild<QQuickItem *>(QStringLiteral("SummaryView_Report"));
        if (!summary)
            summary = root->contentItem()->findChild<QQuickItem *>(QStringLiteral("SummaryView_Report"));
        QVERIFY(summary);
        // Two pages are on, and one of them is the Summary page made incomplete below, so the
        // message must pick out the right one.
        for (int page = 0; page < ReportPages::Count; ++page)
            exporter->setPageVisible(page, page == 1 || page == 2);
        exporter->setDefaultExportDir(m_dir.path());
        exporter->setDefaultExportFName(QStringLiteral("incomplete"));
        exporter->setCurrentTemplate(QStringLiteral("Default"));
        const QString pdf = m_dir.filePath(QStringLiteral("JOL-Report_incomplete.pdf"));
        QFile::remove(pdf);
        m_opened.clear();
        // A page without a size is never laid out.
        summary->setWidth(0);
        // 300 ms makes the wait for the page end soon; with the usual bound the test would wait
        // for minutes.
        exporter->setReadyTimeout(300);
        ScriptedPrompts prompts;
        prompts.expectTell();
        // Kept in a variable instead of being checked at once: a failing check returns, and the
        // width and the bound would then stay changed for the tests that follow.
        const bool ended = exportNow(exporter, true);
        // 76 is the width the item had before, the one grabView() expects.
        summary->setWidth(76);
        exporter->setReadyTimeout(120000);
        QVERIFY(ended);
        QVERIFY(prompts.allAnswered());
        QCOMPARE(prompts.asked().at(0).icon, UserPrompts::Icon::Critical);
        QVERIFY2(prompts.asked().at(0).text.contains(QStringLiteral("\"Summary\"")), qPrintable(prompts.asked().at(0).text));
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(m_opened.isEmpty());
    }

    // A new account without a documents folder: the templates folder is made with its parents
    // and the default template installed at start, and again by the export when it went
    // missing; a folder that cannot be made is told with its path and the reason.
    void templatesFolderOnAnEmptyHome_data()
    {
        QTest::addColumn<bool>("blocked"); // a file stands where the documents folder goes
        QTest::newRow("empty home") << false;
        QTest::newRow("a file in the documents folder's place") << true;
    }
    void templatesFolderOnAnEmptyHome()
    {
        QFETCH(bool, blocked);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QByteArray previousHome = qgetenv("HOME");
        // The documents folder is derived from HOME, so from here on it lies in the empty
        // temporary folder, where it does not exist yet.
        qputenv("HOME", home.path().toUtf8());
        // Also restores HOME when a check fails, since the paths of the other tests depend on it.
        const auto restoreHome = qScopeGuard([&] { qputenv("HOME", previousHome); });
        const QString docs = documents();
        // Guards the rest of the test: further down this folder is removed with its content, which
        // must not happen to the account's real documents.
        QVERIFY2(docs.startsWith(home.path()), qPrintable(docs));
        QVERIFY(!QFileInfo::exists(docs));
        if (blocked)
            QVERIFY(writeFile(docs, "not a folder"));
        const QString folder = QDir(docs).filePath(QStringLiteral("JOL-Templates"));

        ScriptedPrompts prompts;
        // Two messages are expected when the folder cannot be made: one after the start and one
        // from the export.
        if (blocked) {
            prompts.expectTell();
            prompts.expectTell();
        } else {
            prompts.expectTell(); // the report written
        }
        // Built after HOME was changed and the prompts were scripted, because construction already
        // makes the folder or reports why it cannot. It gets the real QML engine, since it also
        // has to export.
        auto exporter = std::make_unique<ExportReport>(App::qmlEngine.data(), nullptr);
        QList<QUrl> opened;
        // This exporter is separate from the shared one and has no opener from initTestCase, so it
        // needs its own.
        exporter->setUrlOpener([&opened](const QUrl &url) {
            opened.append(url);
            return true;
        });
        exporter->setDefaultExportDir(m_dir.path());
        exporter->setDefaultExportFName(QStringLiteral("emptyhome"));
        exporter->setCurrentTemplate(QStringLiteral("Default"));
        for (int page = 0; page < ReportPages::Count; ++page)
            exporter->setPageVisible(page, false);
        const QString pdf = m_dir.filePath(QStringLiteral("JOL-Report_emptyhome.pdf"));
        QFile::remove(pdf);
        QCOMPARE(exporter->templatesDirPath(), folder);

        if (!blocked) {
            // Checked before any export, which shows that construction alone made the folder, its
            // parents and the default template.
            QVERIFY(QFileInfo(QDir(folder).filePath(QStringLiteral("Default.xml"))).isFile());
            QVERIFY(exporter->templatesList().contains(QStringLiteral("Default")));
            // Gone while the program runs: the export makes it again and goes on.
            QVERIFY(QDir(docs).removeRecursively());
            QVERIFY(exportNow(exporter.get(), true));
            QVERIFY(QFileInfo(QDir(folder).filePath(QStringLiteral("Default.xml"))).isFile());
            QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(pdf)});
            return;
        }
        // Told once the event loop runs (the window is up by then), and again by the export.
        QTRY_COMPARE(prompts.asked().size(), 1);
        // The second message comes within this call: without its template folder the export does
        // not begin, so there is nothing to wait for.
        exporter->invokeExport(true);
        QVERIFY(!exporter->generatingPDF());
        QVERIFY(prompts.allAnswered());
        // Both messages are held to the same content, the path of the folder and the reason,
        // whichever step raised them.
        for (const ScriptedPrompts::Asked &told : prompts.asked()) {
            QCOMPARE(told.icon, UserPrompts::Icon::Critical);
            QVERIFY2(told.text.contains(QDir::toNativeSeparators(folder)), qPrintable(told.text));
            QVERIFY2(told.text.contains(QStringLiteral("is not a folder")), qPrintable(told.text));
        }
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(opened.isEmpty());
    }

    void defaultTemplateShape()
    {
        // Pins the structure of the built-in template: a title page, then a page with one master
        // data band and a footer. The page size of 840 x 1188 has the proportions of A4, 210 x 297
        // times four.
        RptEngine engine;
        QVERIFY(engine.loadReport(QStringLiteral(":/Resources/JOL-Telemetry-Default-Template.xml")));
        QCOMPARE(engine.pageList.size(), 2);
        RptPageObject *title = engine.pageList[0];
        QCOMPARE(title->pageWidth, 840);
        QCOMPARE(title->pageHeight, 1188);
        QCOMPARE(title->bandList.size(), 1);
        QCOMPARE(title->bandList[0]->type, RptName::ReportTitle);
        QStringList names;
        RptFieldObject *logo = nullptr;
        for (RptFieldObject *field : title->bandList[0]->fields) {
            names.append(field->name);
            if (field->name == QLatin1String("JOLLogo"))
                logo = field;
        }
        for (const char *name : {"SideRectangle", "reactangle1", "Title", "mapImg", "ContactField", "DateField", "JOLLogo"})
            QVERIFY2(names.contains(QLatin1String(name)), name);
        QVERIFY(logo);
        QCOMPARE(logo->type, RptName::image);
        QCOMPARE(logo->geometry, QRect(687, 1020, 61, 60));
        // The logo is embedded in the template as PNG data and must equal the program's own
        // resource. Both are converted to one pixel format first, because QImage takes images of
        // different formats as unequal.
        const QImage stored = QImage::fromData(logo->picture, "PNG");
        QCOMPARE(stored.size(), QSize(512, 512));
        QCOMPARE(stored.convertToFormat(QImage::Format_ARGB32),
                 QImage(QStringLiteral(":/Resources/PNG/jol-report-logo.png")).convertToFormat(QImage::Format_ARGB32));
        RptPageObject *pages = engine.pageList[1];
        QCOMPARE(pages->bandList.size(), 2);
        QCOMPARE(pages->bandList[0]->type, RptName::MasterData);
        QCOMPARE(pages->bandList[0]->fields.size(), 1);
        QCOMPARE(pages->bandList[0]->fields[0]->value, QStringLiteral("[ViewImage]"));
        QCOMPARE(pages->bandList[1]->type, RptName::PageFooter);
    }

    // --- Preferences ----------------------------------------------------------------------

    void firstStartDefaults_data()
    {
        QTest::addColumn<bool>("withDesktop");
        QTest::newRow("desktop folder") << true;
        QTest::newRow("no desktop folder") << false;
    }
    void firstStartDefaults()
    {
        QFETCH(bool, withDesktop);
        // Preferences and folders are cleared before construction, which is when the defaults are
        // chosen. The parentless objects built here share nothing with the run's exporter.
        resetPreferences();
        QDir(desktop()).removeRecursively();
        if (withDesktop)
            QVERIFY(QDir().mkpath(desktop()));
        QDir(templatesDir()).removeRecursively();
        ExportReport fresh(nullptr, nullptr);
        QCOMPARE(fresh.suspTravelType(), 1);
        QCOMPARE(fresh.suspTravelUnit(), 0);
        // The desktop is preferred, but only when the folder exists; otherwise reports go to the
        // documents folder.
        QCOMPARE(fresh.defaultExportDir(), withDesktop ? desktop() : documents());
        QCOMPARE(fresh.defaultExportFName(), QStringLiteral("(RunName)_(Timestamp)"));
        for (int page = 0; page < ReportPages::Count; ++page)
            QVERIFY(fresh.pageVisible(page));
        QCOMPARE(fresh.currentTemplate(), QStringLiteral("Default"));
        QCOMPARE(fresh.templatesDirPath(), templatesDir());
        QCOMPARE(fresh.templatesList(), QStringList{QStringLiteral("Default")});
        QCOMPARE(fresh.currentTempIdx(), 0);
        // Installed as an exact copy of the resource, so editing starts from the same template
        // that the program carries.
        QCOMPARE(readFile(templateFile(QStringLiteral("Default"))),
                 readFile(QStringLiteral(":/Resources/JOL-Telemetry-Default-Template.xml")));
        // A file copied out of Qt's resources is read-only at first. The permission has to be
        // added, or the user could not edit the installed template.
        QVERIFY(QFileInfo(templateFile(QStringLiteral("Default"))).isWritable());
        QDir(desktop()).removeRecursively();
    }

    void storedPreferencesReadBack()
    {
        resetPreferences();
        {
            // The first exporter is gone before the second is built, so the values can only have
            // come through the settings.
            ExportReport first(nullptr, nullptr);
            first.setSuspTravelType(2);
            first.setSuspTravelUnit(1);
            first.setDefaultExportDir(QStringLiteral("/reports"));
            first.setDefaultExportFName(QStringLiteral("x_(RunName)"));
            first.setPageVisible(3, false);
            first.setPageVisible(9, false);
            // The saved choice is read back although the folder holds no Race.xml at this point:
            // the name is kept and the index becomes -1, meaning not in the list.
            first.setCurrentTemplate(QStringLiteral("Race"));
            first.savePreferences();
        }
        ExportReport second(nullptr, nullptr);
        QCOMPARE(second.suspTravelType(), 2);
        QCOMPARE(second.suspTravelUnit(), 1);
        QCOMPARE(second.defaultExportDir(), QStringLiteral("/reports"));
        QCOMPARE(second.defaultExportFName(), QStringLiteral("x_(RunName)"));
        for (int page = 0; page < ReportPages::Count; ++page)
            QCOMPARE(second.pageVisible(page), page != 3 && page != 9);
        QCOMPARE(second.currentTemplate(), QStringLiteral("Race"));
        QCOMPARE(second.currentTempIdx(), -1);

        // Reading again signals only what differs.
        QSignalSpy type(&second, &ExportReport::suspTravelTypeChanged);
        // Page 3 is the one whose flag has this signal. It is stored as false; setting it to true
        // signals once, and loading puts it back to false and signals again, so the count goes 1,
        // then 2. The unchanged travel type does not signal.
        QSignalSpy posDist(&second, &ExportReport::posDist_VisibleChanged);
        second.setPageVisible(3, true);
        QCOMPARE(posDist.count(), 1);
        second.loadPreferences();
        QCOMPARE(type.count(), 0);
        QCOMPARE(posDist.count(), 2);
        QVERIFY(!second.posDist_Visible());
    }

    // The flags are saved as one JSON object. Only a member that is a real boolean false hides a
    // page; a missing member, a string such as "no", an array or broken JSON leaves it visible, so
    // damaged settings do not drop pages from a report.
    void missingPageFlagsReadTrue_data()
    {
        QTest::addColumn<QVariant>("views");
        QTest::addColumn<QList<bool>>("flags");
        QList<bool> allTrue;
        for (int page = 0; page < ReportPages::Count; ++page)
            allTrue.append(true);
        // Index 0 is the page stored under "notes", the only one that the first row turns off.
        QList<bool> notesOff = allTrue;
        notesOff[0] = false;
        QTest::newRow("no incCharts member") << QVariant(QStringLiteral("{\"notes\":false,\"summary\":true}")) << notesOff;
        QTest::newRow("not JSON") << QVariant(QStringLiteral("{notes")) << allTrue;
        QTest::newRow("not an object") << QVariant(QStringLiteral("[false]")) << allTrue;
        QTest::newRow("not a boolean") << QVariant(QStringLiteral("{\"incCharts\":\"no\"}")) << allTrue;
    }
    void missingPageFlagsReadTrue()
    {
        QFETCH(QVariant, views);
        QFETCH(QList<bool>, flags);
        resetPreferences();
        store(QStringLiteral("ViewsVisibility"), views);
        ExportReport fresh(nullptr, nullptr);
        for (int page = 0; page < ReportPages::Count; ++page)
            QCOMPARE(fresh.pageVisible(page), flags[page]);
    }

    // --- Templates ------------------------------------------------------------------------

    void templateNames()
    {
        resetPreferences();
        // The name "report.xml" creates report.xml.xml. Only the last suffix is cut off for the
        // list, so the shown name leads back to the same file.
        auto fresh = freshWithTemplates({QStringLiteral("report.xml"), QStringLiteral("Race")});
        // The suffix is compared with regard to case, so this file stays out of the list and three
        // names are expected, not four.
        writeFile(QDir(templatesDir()).filePath(QStringLiteral("UPPER.XML")), "<Reports/>");
        fresh->updateTemplatesList();
        QStringList names = fresh->templatesList();
        // Sorted because the order in the list is not part of the check. Capitals come before
        // small letters, hence "Race" before "report.xml".
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("Default"), QStringLiteral("Race"), QStringLiteral("report.xml")}));
        fresh->setCurrentTemplate(QStringLiteral("report.xml"));
        QCOMPARE(fresh->templateFilePath(), templateFile(QStringLiteral("report.xml")));
        QVERIFY(QFile::exists(fresh->templateFilePath()));
        QCOMPARE(fresh->currentTempIdx(), fresh->templatesList().indexOf(QStringLiteral("report.xml")));
    }

    void defaultTemplateIsReinstalled()
    {
        auto fresh = freshWithTemplates({});
        // The removal succeeds only if the first exporter had installed the file, so this line
        // also checks the initial installation.
        QVERIFY(QFile::remove(templateFile(QStringLiteral("Default"))));
        ExportReport next(nullptr, nullptr);
        QVERIFY(QFile::exists(templateFile(QStringLiteral("Default"))));
        QVERIFY(next.templatesList().contains(QStringLiteral("Default")));
    }

    void rename_data()
    {
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("storedAfter");
        QTest::newRow("stored is the old name") << QStringLiteral("Race") << QStringLiteral("Race2");
        QTest::newRow("stored is another") << QStringLiteral("Default") << QStringLiteral("Default");
    }
    // The saved choice follows a rename only when it names the renamed template: "Race" becomes
    // "Race2", while a saved "Default" stays, although the current template in memory changes in
    // both rows.
    void rename()
    {
        QFETCH(QString, storedName);
        QFETCH(QString, storedAfter);
        resetPreferences();
        store(QStringLiteral("CurrentTemplate"), storedName);
        auto fresh = freshWithTemplates({QStringLiteral("Race")});
        fresh->setCurrentTemplate(QStringLiteral("Race"));
        QSignalSpy index(fresh.get(), &ExportReport::currentTempIdxChanged);
        QVERIFY(fresh->renameCurrentTemplate(QStringLiteral("Race2")));
        QCOMPARE(fresh->currentTemplate(), QStringLiteral("Race2"));
        QVERIFY(!QFile::exists(templateFile(QStringLiteral("Race"))));
        QVERIFY(QFile::exists(templateFile(QStringLiteral("Race2"))));
        QVERIFY(fresh->templatesList().contains(QStringLiteral("Race2")));
        QVERIFY(index.count() > 0);
        QCOMPARE(stored(QStringLiteral("CurrentTemplate")), storedAfter);
    }

    // Names that are empty, contain a separator or a control character, or would lead out of the
    // folder are refused, and so is the name of an existing template, which the rename would
    // otherwise replace.
    void renameRefused_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::newRow("empty") << QString();
        QTest::newRow("parent folder") << QStringLiteral("../Race");
        QTest::newRow("separator") << QStringLiteral("a/b");
        QTest::newRow("backslash") << QStringLiteral("a\\b");
        QTest::newRow("dot dot") << QStringLiteral("..");
        QTest::newRow("control character") << QStringLiteral("a\nb");
        QTest::newRow("an existing template") << QStringLiteral("Other");
    }
    void renameRefused()
    {
        QFETCH(QString, newName);
        resetPreferences();
        store(QStringLiteral("CurrentTemplate"), QStringLiteral("Race"));
        auto fresh = freshWithTemplates({QStringLiteral("Race"), QStringLiteral("Other")});
        QCOMPARE(fresh->currentTemplate(), QStringLiteral("Race"));
        // Kept to show that a refused rename to "Other" leaves that file's content alone.
        const QByteArray other = readFile(templateFile(QStringLiteral("Other")));
        ScriptedPrompts prompts;
        prompts.expectTell();
        QVERIFY(!fresh->renameCurrentTemplate(newName));
        QVERIFY(prompts.allAnswered());
        QCOMPARE(fresh->currentTemplate(), QStringLiteral("Race"));
        QCOMPARE(stored(QStringLiteral("CurrentTemplate")), QStringLiteral("Race"));
        QVERIFY(QFile::exists(templateFile(QStringLiteral("Race"))));
        QCOMPARE(readFile(templateFile(QStringLiteral("Other"))), other);
        // Race, Other and Default: no additional file was left in the folder by the refused
        // attempt.
        QCOMPARE(QDir(templatesDir()).entryList(QDir::Files).size(), 3);
    }

    void duplicate()
    {
        resetPreferences();
        auto fresh = freshWithTemplates({QStringLiteral("Race")});
        fresh->setCurrentTemplate(QStringLiteral("Race"));
        QVERIFY(fresh->duplicateCurrentTemplate());
        QCOMPARE(fresh->currentTemplate(), QStringLiteral("Race_copy"));
        QCOMPARE(readFile(templateFile(QStringLiteral("Race_copy"))), readFile(templateFile(QStringLiteral("Race"))));
        QVERIFY(fresh->templatesList().contains(QStringLiteral("Race_copy")));
        // A duplicate becomes the current template in memory only; the saved preference is still
        // missing. Renaming and importing, by contrast, do write it.
        QVERIFY(stored(QStringLiteral("CurrentTemplate")).isEmpty());

        // A second copy of Race would replace the first: refused, nothing changes.
        QVERIFY(writeFile(templateFile(QStringLiteral("Race_copy")), "<Reports><!-- edited --></Reports>"));
        // Back to the original, so that the copy's name would again be Race_copy. The edited
        // content written above shows whether that file was touched.
        fresh->setCurrentTemplate(QStringLiteral("Race"));
        ScriptedPrompts prompts;
        prompts.expectTell();
        QVERIFY(!fresh->duplicateCurrentTemplate());
        QCOMPARE(fresh->currentTemplate(), QStringLiteral("Race"));
        QCOMPARE(readFile(templateFile(QStringLiteral("Race_copy"))), QByteArray("<Reports><!-- edited --></Reports>"));
    }

    void deleteMovesToTheTrash_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void deleteMovesToTheTrash()
    {
        QFETCH(bool, yes);
        resetPreferences();
        store(QStringLiteral("CurrentTemplate"), QStringLiteral("Race"));
        auto fresh = freshWithTemplates({QStringLiteral("Race")});
        // The data home of the test mode takes the place of XDG_DATA_HOME.
        const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        QVERIFY(QDir().mkpath(dataHome));
        const QString trash = QDir(dataHome).filePath(QStringLiteral("Trash/files"));
        // A Race.xml left in the trash would make the answer "no" look like a deletion, and would
        // force another name on the file moved there.
        QDir(QDir(dataHome).filePath(QStringLiteral("Trash"))).removeRecursively();
        ScriptedPrompts prompts;
        prompts.expectYesNo(yes);
        fresh->deleteCurrentTemplate();
        QCOMPARE(prompts.asked().at(0).title, QString());
        QCOMPARE(prompts.asked().at(0).text,
                 QStringLiteral("This action will delete the current template.\nwould like to continue ?"));
        // With "yes" the file leaves the folder and appears in the trash; with "no" neither
        // happens. The trash is checked as well, so a plain removal would fail here.
        QCOMPARE(QFile::exists(templateFile(QStringLiteral("Race"))), !yes);
        QCOMPARE(QFile::exists(QDir(trash).filePath(QStringLiteral("Race.xml"))), yes);
        // After a deletion both the current and the saved choice fall back to the default
        // template, so neither names a file that is gone.
        QCOMPARE(fresh->currentTemplate(), yes ? QStringLiteral("Default") : QStringLiteral("Race"));
        QCOMPARE(stored(QStringLiteral("CurrentTemplate")), yes ? QStringLiteral("Default") : QStringLiteral("Race"));
    }

    void importTemplate()
    {
        resetPreferences();
        auto fresh = freshWithTemplates({});
        const QString source = m_dir.filePath(QStringLiteral("Hill.xml"));
        QVERIFY(writeFile(source, "<Reports><!-- hill --></Reports>"));
        {
            ScriptedPrompts prompts;
            prompts.expectOpenPath(source);
            fresh->importNewTemplate();
            QCOMPARE(prompts.asked().at(0).file.title, QStringLiteral("Import Report"));
            QCOMPARE(prompts.asked().at(0).file.filter, QStringLiteral("Report Template (*.xml)"));
        }
        // The template is named after the imported file, Hill.xml giving "Hill". It becomes the
        // current one and the choice is saved at once.
        QCOMPARE(fresh->currentTemplate(), QStringLiteral("Hill"));
        QCOMPARE(stored(QStringLiteral("CurrentTemplate")), QStringLiteral("Hill"));
        QCOMPARE(readFile(templateFile(QStringLiteral("Hill"))), readFile(source));
        QVERIFY(fresh->templatesList().contains(QStringLiteral("Hill")));

        // The same name again: the template in the folder stays, and so does the choice.
        fresh->setCurrentTemplate(QStringLiteral("Default"));
        store(QStringLiteral("CurrentTemplate"), QStringLiteral("Default"));
        // The source now differs from the imported copy, so replacing the template in the folder
        // would show in its content.
        QVERIFY(writeFile(source, "<Reports><!-- other hill --></Reports>"));
        {
            ScriptedPrompts prompts;
            prompts.expectOpenPath(source);
            prompts.expectTell();
            fresh->importNewTemplate();
        }
        QCOMPARE(fresh->currentTemplate(), QStringLiteral("Default"));
        QCOMPARE(stored(QStringLiteral("CurrentTemplate")), QStringLiteral("Default"));
        QCOMPARE(readFile(templateFile(QStringLiteral("Hill"))), QByteArray("<Reports><!-- hill --></Reports>"));

        // Cancelled: nothing.
        ScriptedPrompts prompts;
        // A cancelled dialog returns an empty path. No message is scripted, because cancelling is
        // not an error to report.
        prompts.expectOpenPath(QString());
        fresh->importNewTemplate();
        QCOMPARE(fresh->currentTemplate(), QStringLiteral("Default"));
    }

    // A named pipe or a folder picked as a template is refused at once, with its reason: the
    // pipe's reader would wait for a writer (the window while importing it, the report's
    // thread while rendering it). What was chosen before stays.
    void specialTemplateFilesRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << "pipe";
        QTest::newRow("folder") << "folder";
    }
    void specialTemplateFilesRefused()
    {
        QFETCH(QString, kind);
        resetPreferences();
        auto fresh = freshWithTemplates({});
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString source = dir.filePath(QStringLiteral("Pipe.xml"));
        // Opening a pipe for reading waits until some process opens it for writing, and none does
        // here. An importer that read before looking at the file's type would hang.
        if (kind == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(source).constData(), 0600), 0);
        else
            QVERIFY(QDir().mkpath(source));
        fresh->setCurrentTemplate(QStringLiteral("Default"));
        {
            ScriptedPrompts prompts;
            prompts.expectOpenPath(source);
            prompts.expectTell();
            fresh->importNewTemplate();
            QCOMPARE(prompts.told(),
                     QStringList{QStringLiteral("The template \"Pipe\" could not be imported: it is not a regular file.")});
        }
        QCOMPARE(fresh->currentTemplate(), QStringLiteral("Default"));
        QVERIFY(!QFileInfo::exists(templateFile(QStringLiteral("Pipe"))));

        RptEngine engine;
        // A valid template is loaded first, so that the two pages still present at the end show
        // that a refused load leaves the engine's content as it was.
        QVERIFY(engine.loadReport(QStringLiteral(":/Resources/JOL-Telemetry-Default-Template.xml")));
        // Must come before the call that logs the warning. It also fails the test if the warning
        // does not appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Report template is not a regular file")));
        QVERIFY(!engine.loadReport(source));
        QCOMPARE(engine.pageList.size(), 2);
    }

    void exportTemplate()
    {
        resetPreferences();
        auto fresh = freshWithTemplates({QStringLiteral("Race")});
        QVERIFY(writeFile(templateFile(QStringLiteral("Race")), "<Reports><!-- race --></Reports>"));
        fresh->setCurrentTemplate(QStringLiteral("Race"));
        const QString target = m_dir.filePath(QStringLiteral("exported.xml"));
        // The target exists with other content: the export must replace it, as the path was
        // already chosen in the save dialog.
        QVERIFY(writeFile(target, "old"));
        ScriptedPrompts prompts;
        prompts.expectSavePath(target);
        prompts.expectTell();
        fresh->exportCurrentTemplate();
        QCOMPARE(prompts.asked().at(0).file.title, QStringLiteral("Export template"));
        QCOMPARE(prompts.asked().last().text,
                 QStringLiteral("The template was exported to %1.").arg(QDir::toNativeSeparators(target)));
        QCOMPARE(prompts.asked().at(0).file.proposedPath, QDir(desktop()).filePath(QStringLiteral("Race.xml")));
        QCOMPARE(readFile(target), QByteArray("<Reports><!-- race --></Reports>"));
    }

    // Names typed without a suffix end in the suffix of the dialog's filter: the report is a
    // ".pdf", an exported template a ".xml" the import dialog lists.
    void chosenNamesEndInTheirSuffix()
    {
        ExportReport *exporter = report();
        exporter->setDefaultExportDir(m_dir.path());
        for (int page = 0; page < ReportPages::Count; ++page)
            exporter->setPageVisible(page, false);
        // A new folder, so that the listing further down shows exactly what the export left in it.
        QTemporaryDir folder;
        m_opened.clear();
        {
            ScriptedPrompts prompts;
            prompts.expectSavePath(QDir(folder.path()).filePath(QStringLiteral("typed")));
            prompts.expectTell(); // the file written
            exporter->invokeExport();
            QVERIFY(QTest::qWaitFor([&] { return !exporter->generatingPDF(); }, 120000));
            QVERIFY(prompts.allAnswered());
        }
        const QString pdf = QDir(folder.path()).filePath(QStringLiteral("typed.pdf"));
        QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(pdf)});
        // Hidden files are included, so a temporary file, or one under the typed name without a
        // suffix, would be noticed.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("typed.pdf")});

        resetPreferences();
        auto fresh = freshWithTemplates({QStringLiteral("Race")});
        QVERIFY(writeFile(templateFile(QStringLiteral("Race")), "<Reports><!-- race --></Reports>"));
        fresh->setCurrentTemplate(QStringLiteral("Race"));
        ScriptedPrompts prompts;
        prompts.expectSavePath(QDir(folder.path()).filePath(QStringLiteral("race template")));
        prompts.expectTell(); // the file written
        fresh->exportCurrentTemplate();
        QCOMPARE(readFile(QDir(folder.path()).filePath(QStringLiteral("race template.xml"))),
                 QByteArray("<Reports><!-- race --></Reports>"));
    }

    // "Edit template using designer" starts the designer when it lies beside the program, with
    // the template's path; otherwise it says why nothing started.
    void designerStartsOrSaysWhyNot_data()
    {
        QTest::addColumn<QString>("designer"); // "none", "not executable", "present", "fails to start"
        QTest::addColumn<bool>("hasTemplateFile");
        QTest::addColumn<QString>("told");
        QTest::newRow("no designer") << "none" << true
                                     << "The template cannot be edited: the report designer is not installed. It is "
                                        "started when a program <designer> lies beside this one (<appdir>). The "
                                        "template is <template>.";
        QTest::newRow("a designer that is not a program")
            << "not executable" << true
            << "The template cannot be edited: the report designer is not installed. It is started when a program "
               "<designer> lies beside this one (<appdir>). The template is <template>.";
        QTest::newRow("the designer") << "present" << true << "";
        QTest::newRow("a designer that does not start")
            << "fails to start" << true << "The report designer <program> could not be started. The template is <template>.";
        QTest::newRow("the template's file gone") << "present" << false
                                                  << "The template \"Race name\" cannot be edited: its file is missing "
                                                     "from <templates>.";
    }
    void designerStartsOrSaysWhyNot()
    {
        QFETCH(QString, designer);
        QFETCH(bool, hasTemplateFile);
        QFETCH(QString, told);
        resetPreferences();
        auto fresh = freshWithTemplates({QStringLiteral("Race name")});
        fresh->setCurrentTemplate(QStringLiteral("Race name"));
        const QString path = templateFile(QStringLiteral("Race name"));
        if (!hasTemplateFile)
            QVERIFY(QFile::remove(path));
        QList<QPair<QString, QStringList>> started;
        // Records the call instead of starting a process, and returns false for the row in which
        // the start has to fail.
        fresh->setProcessStarter([&](const QString &program, const QStringList &arguments) {
            started.append({program, arguments});
            return designer != QLatin1String("fails to start");
        });
        QTemporaryDir appDir;
        // Must be set before designerPath() is asked, since the designer is looked for beside the
        // program. The new folder holds no designer until the test writes one.
        fresh->setApplicationDirPath(appDir.path());
        if (designer != QLatin1String("none")) {
            QFile file(fresh->designerPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\n");
            file.close();
            // A newly written file has no permission to execute. Leaving it out gives the row
            // where the file exists but does not count as an installed designer.
            if (designer != QLatin1String("not executable"))
                QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
        }
        ScriptedPrompts prompts;
        if (!told.isEmpty())
            prompts.expectTell();
        fresh->editCurrentTemplate();
        // The template's file must exist and the designer must be executable. A start that fails
        // was still attempted once, so "fails to start" counts here.
        const bool starts = hasTemplateFile && (designer == QLatin1String("present") || designer == QLatin1String("fails to start"));
        QCOMPARE(started.size(), starts ? 1 : 0);
        if (starts) {
            QCOMPARE(started[0].first, fresh->designerPath());
            // The path is one argument although "Race name" contains a space; it is not split and
            // carries no quotes.
            QCOMPARE(started[0].second, QStringList{path});
        }
        // The program's name is taken from designerPath() and so is not fixed here. <template> and
        // <templates> do not disturb each other, because the closing bracket is part of the
        // searched text.
        told.replace(QStringLiteral("<designer>"), QFileInfo(fresh->designerPath()).fileName())
            .replace(QStringLiteral("<appdir>"), QDir::toNativeSeparators(appDir.path()))
            .replace(QStringLiteral("<template>"), QDir::toNativeSeparators(path))
            .replace(QStringLiteral("<program>"), QDir::toNativeSeparators(fresh->designerPath()))
            .replace(QStringLiteral("<templates>"), QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
        // Compares the whole list, so an additional message fails the test just as a missing one
        // does.
        QCOMPARE(prompts.told(), told.isEmpty() ? QStringList() : QStringList{told});
    }
};

} // namespace tst_exportreport
using tst_exportreport::TestExportReport;

// The class has Q_OBJECT and is defined in this .cpp file, so the code moc generates for it must
// be included here, after the definition.
QTEST_MAIN(TestExportReport)
#include "tst_exportreport.moc"
