// The engine object: loading template files, its settings and the plain factory.
#include "rptengine.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

// Each test makes its own engine and, where needed, its own folder, and reads the engine's public
// members directly to see what a call changed and what it left alone.
class TstEngine : public QObject
{
    Q_OBJECT

private slots:
    void loadFromFile();
    void missingFileChangesNothing();
    void malformedFileKeepsPages();
    void pageIndexBounds();
    void painterAndPrinterAreTakenOnce();
    void backgroundImage();
    void factory();
    void userSqlConnectionPerPage();
};

namespace {
// The file is closed when f goes out of scope, so the content is on disk before the caller hands
// the path to the engine. A short write ends the program, as a cut-off template would make a test
// fail for the wrong reason.
QString writeTemplate(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        qFatal("cannot write fixture");
    return path;
}
} // namespace

void TstEngine::loadFromFile()
{
    QTemporaryDir dir;
    const QString path = writeTemplate(dir, "t.xml",
                                       "<?xml version='1.0' encoding='UTF-8'?>\n<Reports><Report pageNo='1'/>"
                                       "<Report pageNo='2'/><Script><![CDATA[var x = 1;]]></Script></Reports>");
    RptEngine engine;
    // A new engine already holds an empty document with this doctype, before anything is loaded.
    QVERIFY(engine.xmlDoc().doctype().name() == QStringLiteral("Reports"));
    // These stand for values left by an earlier print. A successful load must drop them, or totals
    // of the new report would start from old numbers.
    engine.valueList.append(ValueEntry{"a", 1, 0, 0});
    engine.groupRecNos[2] = {1};
    QVERIFY(engine.loadReport(path));
    QCOMPARE(engine.pageList.size(), 2);
    QCOMPARE(engine.getPage(1)->pageNo, 2);
    QCOMPARE(engine.globalScript, QStringLiteral("var x = 1;"));
    QVERIFY(engine.valueList.isEmpty());
    QVERIFY(engine.groupRecNos[2].isEmpty());
    // Reads the pages through the property system as well, where callers without the C++ type need
    // them to convert to a list.
    QCOMPARE(engine.property("pageList").value<PageList>().size(), 2);
    QVERIFY(engine.property("pageList").canConvert<QVariantList>());
    QCOMPARE(engine.property("pageList").value<QSequentialIterable>().size(), 2);
    // Rebuilding from the held document gives fresh objects of the same template.
    RptPageObject *before = engine.getPage(0);
    // The spy shows that the old page is destroyed during the rebuild itself, not later from an
    // event loop. After that call the pointer "before" must not be used.
    QSignalSpy gone(before, &QObject::destroyed);
    engine.makeReportObjectStructure();
    QCOMPARE(gone.count(), 1);
    QCOMPARE(engine.pageList.size(), 2);
    engine.clearObject();
    QVERIFY(engine.pageList.isEmpty());
}

// A missing file is noticed before anything is reset, so both pages and values survive.
void TstEngine::missingFileChangesNothing()
{
    QTemporaryDir dir;
    RptEngine engine;
    QVERIFY(engine.loadReport(writeTemplate(dir, "a.xml", "<Reports><Report/></Reports>")));
    engine.valueList.append(ValueEntry{"a", 1, 0, 0});
    // Must come before the call; the test also fails if this exact warning does not appear.
    QTest::ignoreMessage(QtWarningMsg, "Report file not found");
    QVERIFY(!engine.loadReport(dir.filePath("missing.xml")));
    QCOMPARE(engine.pageList.size(), 1);
    QCOMPARE(engine.valueList.size(), 1);
}

// Unlike a missing file, a malformed one does clear the collected values, while the pages stay.
void TstEngine::malformedFileKeepsPages()
{
    QTemporaryDir dir;
    RptEngine engine;
    QVERIFY(engine.loadReport(writeTemplate(dir, "a.xml", "<Reports><Report pageNo='5'/></Reports>")));
    engine.valueList.append(ValueEntry{"a", 1, 0, 0});
    QVERIFY(!engine.loadReport(writeTemplate(dir, "bad.xml", "<Reports><Report></Reports>")));
    QCOMPARE(engine.pageList.size(), 1);
    QVERIFY(engine.valueList.isEmpty());
    // The document in force is still the good one.
    engine.makeReportObjectStructure();
    // Page number 5 comes from the first template, so the failed parse did not replace the held
    // document.
    QCOMPARE(engine.getPage(0)->pageNo, 5);
}

void TstEngine::pageIndexBounds()
{
    RptEngine engine;
    QCOMPARE(engine.getPage(0), nullptr);
    QDomDocument doc;
    doc.setContent(QStringLiteral("<Reports><Report/></Reports>"));
    engine.loadReport(doc);
    QVERIFY(engine.getPage(0));
    QCOMPARE(engine.getPage(-1), nullptr);
    QCOMPARE(engine.getPage(1), nullptr);
    engine.activateUserSqlConnection(3, true);  // no such page: ignored
}

// The first painter and printer stay and later ones are turned down, even the same printer again.
// A refused object remains the caller's, which is why the test deletes the second painter itself.
void TstEngine::painterAndPrinterAreTakenOnce()
{
    RptEngine engine;
    auto *first = new QPainter;
    auto *second = new QPainter;
    QVERIFY(engine.setPainter(first));
    QVERIFY(!engine.setPainter(second));
    QCOMPARE(engine.painter, first);
    delete second;
    auto *printer = new QPrinter;
    QVERIFY(engine.setPrinter(printer));
    QVERIFY(!engine.setPrinter(printer));
    engine.setResolution(QPrinter::ScreenResolution);
    QCOMPARE(engine.resolution, QPrinter::ScreenResolution);
    // The engine releases both.
}

void TstEngine::backgroundImage()
{
    RptEngine engine;
    QCOMPARE(engine.backgroundOpacity, 1.0f);
    {
        // A const pixmap is copied: this one is gone by the time its size is checked.
        const QPixmap temp(4, 4);
        engine.setBackgroundImage(temp);
    }
    QVERIFY(engine.backgroundImage);
    QCOMPARE(engine.backgroundImage->size(), QSize(4, 4));
    QPixmap shared(2, 2);
    engine.setBackgroundImage(shared);
    // A pixmap that is not const is held by address, so it remains the caller's and must live as
    // long as the engine may draw it.
    QCOMPARE(engine.backgroundImage, &shared);
    engine.setBackgroundImageOpacity(0.3f);
    QCOMPARE(engine.backgroundOpacity, 0.3f);
}

void TstEngine::factory()
{
    std::unique_ptr<RptEngine> engine(createRptEngine());
    QVERIFY(engine);
    // Without a parent nothing else deletes the engine, so the unique_ptr can own it.
    QCOMPARE(engine->parent(), nullptr);
    QVERIFY(engine->pageList.isEmpty());
    QCOMPARE(engine->outputMode, 0);
    QCOMPARE(engine->resolution, QPrinter::HighResolution);
    QVERIFY(!engine->userSqlConnection.active);
}

// Covers both ways of giving a connection: a record stored directly on one page, which leaves the
// other page's record at its defaults, and the engine-wide form, which is active at once but waits
// on the engine until prepareDataForPrint.
void TstEngine::userSqlConnectionPerPage()
{
    RptEngine engine;
    QDomDocument doc;
    doc.setContent(QStringLiteral("<Reports><Report/><Report/></Reports>"));
    engine.loadReport(doc);
    RptSqlConnection c;
    c.dsName = QStringLiteral("db");
    c.dbType = QStringLiteral("QSQLITE");
    c.dbPort = 3306;
    int page = 1;
    engine.setUserSqlConnection(page, c);
    engine.activateUserSqlConnection(1, true);
    RptSqlConnection out;
    engine.getUserSqlConnection(page, out);
    QVERIFY(out.active);
    QCOMPARE(out.dbPort, 3306);
    page = 0;
    engine.getUserSqlConnection(page, out);
    QVERIFY(!out.active);
    QVERIFY(out.dsName.isEmpty());
    // The engine-wide record reaches its page at the start of a print.
    engine.setUserSqlConnection(0, "u", "QSQLITE", "x", "h", "user", "pw", 0, "c", "SELECT 1", "", "");
    QVERIFY(engine.userSqlConnection.active);
    engine.prepareDataForPrint();
    engine.getUserSqlConnection(page, out);
    QCOMPARE(out.dsName, QStringLiteral("u"));
    QCOMPARE(out.dbPassword, QStringLiteral("pw"));
}

QTEST_MAIN(TstEngine)
#include "tst_engine.moc"
