// Page data sources: inline rows, SQLite queries and plugin libraries, with the host's
// consent for SQL and plugins, record counts and the values their variables print.
#include "rptdatasources.h"
#include "rptengine.h"

#include <QBuffer>
#include <QDomDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// File-local names stay in a namespace of this file: test files are also compiled
// together in one translation unit (support/testbatch.h).
namespace tst_datasources {

namespace {

// Collects every log line while it lives.
class LogCapture
{
public:
    // Message handlers are plain function pointers and cannot reach an object, so the lines sit in
    // a static list shared by the whole class. Clearing it first means a capture sees only its own
    // span. A second capture started while one is alive would empty the first one's lines, so the
    // tests keep one at a time and close it with a block where another follows.
    LogCapture() { s_lines.clear(); m_previous = qInstallMessageHandler(&LogCapture::handler); }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return s_lines; }
    bool contains(const QString &text) const
    {
        for (const QString &l : s_lines) {
            if (l.contains(text))
                return true;
        }
        return false;
    }

private:
    // The message type is dropped, so debug lines and warnings land in the same list. Nothing is
    // passed on to the previous handler: while a capture lives, log output stays out of the test
    // report, and QTest::ignoreMessage would not see it.
    static void handler(QtMsgType, const QMessageLogContext &, const QString &msg) { s_lines.append(msg); }
    static QStringList s_lines;
    QtMessageHandler m_previous;
};
QStringList LogCapture::s_lines;

// A broken fixture ends the program through qFatal, because QVERIFY returns without a value and so
// cannot be used in a function that returns a document.
QDomDocument parse(const QString &xml)
{
    QDomDocument doc;
    QString error;
    if (!doc.setContent(xml, &error))
        qFatal("fixture does not parse: %s", qPrintable(error));
    return doc;
}

// The band is bound to the name 'ds' whatever the sources are called; tests that print from 'db'
// address it by its own name in the text. The wrapper starts with the nine characters of the
// opening Reports tag and ends with the ten of the closing one, and
// refusedSourceIsNamedBeforePrinting cuts exactly these off, so a change here must be matched
// there.
QString page(const QString &sources)
{
    return QStringLiteral("<Reports><Report><ReportBand type='MasterData' dataSourceName='ds'/>%1</Report></Reports>")
        .arg(sources);
}

// Prints the same text once per record by moving engine.recNo from 0 to count - 1, as a print run
// over a data band would. It leaves recNo on the last record and does not touch reportPage, so a
// test whose source is on another page sets that first.
QStringList printRecords(RptEngine &engine, const QString &text, int count)
{
    QStringList out;
    for (int r = 0; r < count; ++r) {
        engine.recNo = r;
        out.append(engine.sectionField(nullptr, text, false, false, QString(), QString()));
    }
    return out;
}

} // namespace

// The tests share only the database file made in initTestCase; each one builds its own engine or
// source. Qt keeps SQL connections by name for the whole process, so every test that names one
// uses a different name and cannot pick up a connection left by another.
class TstDataSources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void inlineRows_data();
    void inlineRows();
    void inlinePrintsRecords();
    void recordCountRegistration();
    void xmlAndUnknownTypesMakeNothing();
    void sqliteRecords();
    void sqlNeedsHostConsent();
    void failedOpenNeverLogsPassword();
    void userConnectionReplacesTemplateSources();
    void valuesWithoutQuery();
    void setNamesStatement_data();
    void setNamesStatement();
    void pluginRefusedWithoutConsent();
    void pluginLoadedFromAllowedFolder();
    void pluginOutsideFolderRefused_data();
    void pluginOutsideFolderRefused();
    void refusedSourceIsNamedBeforePrinting_data();
    void refusedSourceIsNamedBeforePrinting();

private:
    QTemporaryDir m_dir;
    QString m_dbPath;
};

// Builds the SQLite file the SQL tests read: five rows with ids 1 to 5 and names "run 1" to "run
// 5". Record numbers count from 0, so id 2 is record 1.
void TstDataSources::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_dbPath = m_dir.filePath("runs.db");
    {
        // The connection and the query live in an inner block because removeDatabase, called after
        // it, warns and leaves queries invalid if any object still uses the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fixture");
        db.setDatabaseName(m_dbPath);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("CREATE TABLE runs (id INTEGER, name TEXT, pic BLOB)"));
        // The unusual size of 5 by 4 lets sqliteRecords tell that the picture was really decoded
        // from the column.
        QImage img(5, 4, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        for (int i = 1; i <= 5; ++i) {
            QVERIFY(q.prepare("INSERT INTO runs VALUES (?, ?, ?)"));
            q.addBindValue(i);
            q.addBindValue(QStringLiteral("run %1").arg(i));
            // Only id 2 holds a real PNG. The other rows hold bytes that cannot be decoded, for
            // the case where a picture column gives no picture.
            q.addBindValue(i == 2 ? png : QByteArray("not an image"));
            QVERIFY(q.exec());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("fixture");
}

// Each row gives a source, the count it must report and the values of one field for records 0 to
// 3. The first child element supplies the field names, and records past the data must read as
// empty text. In the first source the names are a and b, so field b reads 2, 4, 6 and then
// nothing.
void TstDataSources::inlineRows_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("values");  // records 0..3
    const QString fourRows = "<DataSource type='INLINE' name='ds' rowCount='4' delimiter=';'>"
                             "<Row value='a;b'/><Row value='1;2'/><Row value='3;4'/><Row value='5;6'/></DataSource>";
    QTest::newRow("count from rowCount") << fourRows << 4 << "b" << QStringList({"2", "4", "6", ""});
    // A name missing from the header gives empty text for every record, not an error.
    QTest::newRow("unknown field") << fourRows << 4 << "c" << QStringList({"", "", "", ""});
    QTest::newRow("empty middle part") << "<DataSource type='INLINE' name='ds' rowCount='1' delimiter='|'>"
                                          "<Head value='x|y|z'/><Row value='a||c'/></DataSource>"
                                       << 1 << "y" << QStringList({"", "", "", ""});
    // The names come from the first child, here Head, yet the first Row is still passed over as
    // the header line. Record 0 is therefore a|b|c, and z, the third name, reads c.
    QTest::newRow("header not a Row") << "<DataSource type='INLINE' name='ds' rowCount='2' delimiter='|'>"
                                         "<Head value='x|y|z'/><Row value='skipped|s|s'/><Row value='a|b|c'/></DataSource>"
                                      << 2 << "z" << QStringList({"c", "", "", ""});
    // The line "only" has one part and y is the second name, so the lookup must stop at the end of
    // the parts and give empty text.
    QTest::newRow("short row") << "<DataSource type='INLINE' name='ds' rowCount='1' delimiter=','>"
                                  "<Row value='x,y'/><Row value='only'/></DataSource>"
                               << 1 << "y" << QStringList({"", "", "", ""});
    // The bound counts all Row elements, the header line included: the smaller of 2000000000 and 3
    // is 3, although only records 0 and 1 have values. Without the bound a print would loop two
    // billion times.
    QTest::newRow("huge rowCount is bounded by the lines")
        << "<DataSource type='INLINE' name='ds' rowCount='2000000000' delimiter=','>"
           "<Row value='x'/><Row value='1'/><Row value='2'/></DataSource>"
        << 3 << "x" << QStringList({"1", "2", "", ""});
    // A negative count is reported as 0, so nothing would be printed, but the lines are still
    // read: the value lookup goes by the lines and not by the count, and record 0 answers 1.
    QTest::newRow("negative rowCount") << "<DataSource type='INLINE' name='ds' rowCount='-5' delimiter=','>"
                                          "<Row value='x'/><Row value='1'/></DataSource>"
                                       << 0 << "x" << QStringList({"1", "", "", ""});
    // Text that is no number counts as 0, with the same effect as a negative count.
    QTest::newRow("bad rowCount") << "<DataSource type='INLINE' name='ds' rowCount='many' delimiter=','>"
                                     "<Row value='x'/><Row value='1'/></DataSource>"
                                  << 0 << "x" << QStringList({"1", "", "", ""});
}

void TstDataSources::inlineRows()
{
    QFETCH(QString, element);
    QFETCH(int, records);
    QFETCH(QString, field);
    QFETCH(QStringList, values);
    RptDsInline source;
    source.loadXML(parse(element).documentElement());
    QCOMPARE(source.name(), QStringLiteral("ds"));
    QCOMPARE(source.getRecordCount(), records);
    for (int r = 0; r < values.size(); ++r)
        QCOMPARE(source.getFieldValue(field, r), values.at(r));
    // Record -1 would be the header line if the lookup merely added one to the record number; it
    // has to give empty text instead.
    QCOMPARE(source.getFieldValue(field, -1), QString());
}

// Follows inline rows through the engine: opening the page's source registers its count under the
// source's name, and each [ds.field] in a text is then filled from the record in engine.recNo.
void TstDataSources::inlinePrintsRecords()
{
    RptEngine engine;
    engine.loadReport(parse(page("<DataSource type='INLINE' name='ds' rowCount='3' delimiter=';'>"
                                 "<Row value='lap;time'/><Row value='1;62.5'/><Row value='2;61.9'/><Row value='3;60.1'/>"
                                 "</DataSource>")));
    int p = 0;
    engine.openDataSource(p);
    QCOMPARE(engine.getRecCount(0, QStringLiteral("ds")), 3);
    QCOMPARE(printRecords(engine, "Lap [ds.lap]: [ds.time] s", 3),
             QStringList({"Lap 1: 62.5 s", "Lap 2: 61.9 s", "Lap 3: 60.1 s"}));
    // Out of range page: nothing happens.
    int none = 4;
    // Only one page is loaded, so index 4 has no page. There is nothing to compare afterwards; the
    // call just has to return.
    engine.openDataSource(none);
}

// Covers the list of record counts, which has two suppliers: the host, asked once per band through
// the setDSInfo signal, and the data sources, which write their own count when opened. The steps
// build on each other, so their order matters.
void TstDataSources::recordCountRegistration()
{
    RptEngine engine;
    // The host's answer is ten times the band number, so each band's count can be recognised. The
    // huge band gets 1 instead, since ten times 2000000000 does not fit an int. The signal passes
    // the entry by reference, so the connection must be direct: the engine reads the count as soon
    // as the emit returns.
    connect(&engine, &RptEngine::setDSInfo, this, [](DataSetInfo &info) { info.recordCount = info.dataBandNo < 100 ? 10 * info.dataBandNo : 1; },
            Qt::DirectConnection);
    engine.loadReport(parse("<Reports><Report>"
                            "<ReportBand type='MasterData' bandNo='1' dataSourceName='hostds'/>"
                            "<ReportBand type='MasterData' bandNo='2000000000'/>"
                            "<ReportBand type='MasterData' bandNo='3'/>"
                            "<ReportBand type='MasterData' bandNo='3'/>"
                            "<DataSource type='INLINE' name='inl' rowCount='7' delimiter=';'>"
                            "<Row value='0'/><Row value='1'/><Row value='2'/><Row value='3'/><Row value='4'/><Row value='5'/><Row value='6'/></DataSource>"
                            "</Report><Report/></Reports>"));
    engine.prepareDataForPrint();
    QList<int> asked;
    // A second listener records which bands are asked about. The first one stays connected and
    // still fills in the counts.
    connect(&engine, &RptEngine::setDSInfo, this, [&asked](DataSetInfo &info) { asked.append(info.dataBandNo); },
            Qt::DirectConnection);
    engine.requestDataSetInfo(0);
    // The template lists bands 1, 2000000000, 3 and 3. The host is asked in ascending order and
    // only once for the band that occurs twice.
    QCOMPARE(asked, QList<int>({1, 3, 2000000000}));
    // The list is sorted like the questions, so the last entry is the huge band; without it the
    // entries for bands 1 and 3 remain.
    engine.dsInfoList.removeLast();
    QCOMPARE(engine.dsInfoList.size(), 2);
    QCOMPARE(engine.getRecCount(0, 1), 10);
    QCOMPARE(engine.getRecCount(0, 3), 30);
    // A band without an entry counts 0 records. The next check finds band 1 by name instead,
    // because its entry carries the band's dataSourceName.
    QCOMPARE(engine.getRecCount(0, 2), 0);
    QCOMPARE(engine.getRecCount(0, QStringLiteral("hostds")), 10);
    // A source whose name no entry has takes band 1's entry.
    int p = 0;
    engine.openDataSource(p);
    // The source "inl" reports 7, since its rowCount of 7 is matched by seven Row elements. That
    // replaces the host's 10 for band 1 and leaves band 3 alone.
    QCOMPARE(engine.getRecCount(0, 1), 7);
    QCOMPARE(engine.getRecCount(0, 3), 30);
    // On a page without entries the count is appended as band 1.
    QVERIFY(!engine.setRecCount(1, 1, 4));
    engine.loadReport(parse("<Reports><Report><DataSource type='INLINE' name='x' rowCount='2' delimiter=';'>"
                            "<Row/><Row/></DataSource><DataSource type='INLINE' name='y' rowCount='5' delimiter=';'>"
                            "<Row/><Row/><Row/><Row/><Row/></DataSource></Report></Reports>"));
    // Emptied by hand so that the next open starts with no entries at all.
    engine.dsInfoList.clear();
    // Two sources are opened in turn. x finds no entry and is appended as band 1 with its 2 rows;
    // y finds none under its own name and overwrites band 1's count with 5. The entry keeps the
    // name x, so x answers 5 and y answers 0.
    engine.openDataSource(p);
    QCOMPARE(engine.dsInfoList.size(), 1);
    QCOMPARE(engine.getRecCount(0, 1), 5);
    QCOMPARE(engine.getRecCount(0, QStringLiteral("x")), 5);
    QCOMPARE(engine.getRecCount(0, QStringLiteral("y")), 0);
    // Two matching entries: the later one answers.
    engine.dsInfoList.append(DataSetInfo{"x", 0, 1, 9});
    QCOMPARE(engine.getRecCount(0, QStringLiteral("x")), 9);
    // The page is part of the match: the same name on page 7 counts 0.
    QCOMPARE(engine.getRecCount(7, QStringLiteral("x")), 0);
}

// SQL is allowed here so that only the type decides. Unlike a refused source, an unhandled type is
// passed over silently: no object, no log line and no record count.
void TstDataSources::xmlAndUnknownTypesMakeNothing()
{
    RptEngine engine;
    engine.allowSqlDataSources(true);
    engine.loadReport(parse(page("<DataSource type='XML' name='ds'/><DataSource type='CSV' name='ds'/>")));
    LogCapture log;
    int p = 0;
    engine.openDataSource(p);
    QVERIFY(log.lines().isEmpty());
    QVERIFY(!engine.getPage(0)->dataSource);
    QVERIFY(!engine.getPage(0)->sqlDataSource);
    QVERIFY(engine.dsInfoList.isEmpty());
}

// Takes one SQL source from the template through opening, counting, text fields and picture
// fields. Consent is given before openDataSource, which is where it is checked.
void TstDataSources::sqliteRecords()
{
    RptEngine engine;
    engine.allowSqlDataSources(true);
    engine.loadReport(parse(page(QStringLiteral("<DataSource type='SQL' name='db' dbType='QSQLITE' dbName='%1' "
                                                "dbConnectionName='rpt_sqlite' dbPassword='pw'>\n  SELECT id, name, pic "
                                                "FROM runs ORDER BY id  \n</DataSource>")
                                     .arg(m_dbPath))));
    int p = 0;
    {
        LogCapture log;
        engine.openDataSource(p);
        QVERIFY(log.contains("open DB"));
    }
    RptSql *sql = engine.getPage(0)->sqlDataSource;
    QVERIFY(sql);
    QCOMPARE(sql->name(), QStringLiteral("db"));
    QCOMPARE(sql->objectName(), QStringLiteral("db"));
    // Qt's SQLite driver does not report the size of a result, so the count of 5 cannot come from
    // QSqlQuery::size, which is -1 there.
    QCOMPARE(sql->getRecordCount(), 5);
    QCOMPARE(engine.getRecCount(0, QStringLiteral("db")), 5);
    QCOMPARE(printRecords(engine, "[db.id]-[db.name]", 5),
             QStringList({"1-run 1", "2-run 2", "3-run 3", "4-run 4", "5-run 5"}));
    // The literal name "fieldName" gets a fixed answer that depends neither on a column nor on the
    // record: 99 is far past the five rows.
    QCOMPARE(sql->getFieldValue("fieldName", 99), QStringLiteral("as"));
    QCOMPARE(sql->getFieldValue("nosuchcolumn", 0), QString());
    {
        LogCapture log;
        // Records run from 0 to 4, so 5 is the first one past the end. It gives empty text and,
        // unlike an unknown column, is expected to log a line.
        QCOMPARE(sql->getFieldValue("name", 5), QString());
        QVERIFY(log.contains("recNo more than recordCount"));
    }
    // Record 1 is id 2, the row with the real PNG; record 0 holds undecodable bytes and must give
    // a null image.
    engine.recNo = 1;
    QCOMPARE(engine.sectionFieldImage("[db.pic]").size(), QSize(5, 4));
    engine.recNo = 0;
    QVERIFY(engine.sectionFieldImage("[db.pic]").isNull());
    QVERIFY(sql->getFieldImage("pic", 5).isNull());
}

// A template may not open a database unless the host has said so, and the default is no. If the
// DELETE ran, it would empty the table that userConnectionReplacesTemplateSources reads later.
void TstDataSources::sqlNeedsHostConsent()
{
    RptEngine engine;
    engine.loadReport(parse(page(QStringLiteral("<DataSource type='SQL' name='db' dbType='QSQLITE' dbName='%1' "
                                                "dbConnectionName='rpt_refused'>DELETE FROM runs</DataSource>")
                                     .arg(m_dbPath))));
    QVERIFY(!engine.sqlDataSourcesAllowed());
    LogCapture log;
    int p = 0;
    engine.openDataSource(p);
    QVERIFY(log.contains("SQL data source refused"));
    QVERIFY(!engine.getPage(0)->sqlDataSource);
    // The refusal comes before the connection is even registered with Qt, not merely before the
    // query.
    QVERIFY(!QSqlDatabase::contains("rpt_refused"));
    QVERIFY(engine.dsInfoList.isEmpty());
}

// SQLite has no use for the user and password; they are given only so the log can be searched for
// them. The open fails because SQLite does not create missing folders.
void TstDataSources::failedOpenNeverLogsPassword()
{
    RptEngine engine;
    engine.allowSqlDataSources(true);
    engine.loadReport(parse(page("<DataSource type='SQL' name='db' dbType='QSQLITE' dbName='/nonexistent/dir/x.db' "
                                 "dbUser='rider' dbPassword='Secr3tPassw0rd' dbConnectionName='rpt_fail'>"
                                 "SELECT 1</DataSource>")));
    LogCapture log;
    int p = 0;
    engine.openDataSource(p);
    QVERIFY(log.contains("Failed open DB"));
    for (const QString &line : log.lines())
        QVERIFY2(!line.contains("Secr3tPassw0rd"), qPrintable(line));
    // After a failed open the source object exists and counts 0, whereas a source refused for lack
    // of consent leaves the pointer null. In both cases no count is registered.
    QCOMPARE(engine.getPage(0)->sqlDataSource->getRecordCount(), 0);
    QVERIFY(engine.dsInfoList.isEmpty());
}

// A connection given by the host for page index 1 takes the place of that page's own sources until
// it is switched off.
void TstDataSources::userConnectionReplacesTemplateSources()
{
    RptEngine engine;  // no consent needed: the host itself gives the connection
    engine.loadReport(parse("<Reports><Report/><Report><DataSource type='INLINE' name='ds' rowCount='9' delimiter=';'>"
                            "<Row value='a'/></DataSource></Report></Reports>"));
    engine.setUserSqlConnection(1, "db", "QSQLITE", m_dbPath, QString(), QString(), QString(), 0, "rpt_user",
                                "SELECT name FROM runs WHERE id > 3", QString(), QString());
    // The host's connection is first kept on the engine and copied to its page here, so this must
    // come before getUserSqlConnection and openDataSource.
    engine.prepareDataForPrint();
    RptSqlConnection c;
    int p = 1;
    engine.getUserSqlConnection(p, c);
    QVERIFY(c.active);
    QCOMPARE(c.dsName, QStringLiteral("db"));
    engine.openDataSource(p);
    QVERIFY(!engine.getPage(1)->dataSource);
    // Ids above 3 are 4 and 5, hence two records; the template's INLINE source was not opened and
    // its rowCount of 9 plays no part.
    QCOMPARE(engine.getRecCount(1, QStringLiteral("db")), 2);
    // Variables are looked up among the sources of the page in reportPage, so it must name the
    // second page before anything is printed.
    engine.reportPage = 1;
    QCOMPARE(printRecords(engine, "[db.name]", 2), QStringList({"run 4", "run 5"}));
    // Switched off, the template's sources are read again.
    engine.activateUserSqlConnection(1, false);
    engine.getPage(1)->sqlDataSource = nullptr;
    engine.openDataSource(p);
    QVERIFY(engine.getPage(1)->dataSource);
    int bad = 7;
    engine.getUserSqlConnection(bad, c);  // invalid page: left alone
    QCOMPARE(c.dsName, QStringLiteral("db"));
}

// A source that was never opened has no query. Text and picture lookups must come back empty with
// a log line instead of using it.
void TstDataSources::valuesWithoutQuery()
{
    RptSql sql;
    LogCapture log;
    QCOMPARE(sql.getFieldValue("x", 0), QString());
    QVERIFY(sql.getFieldImage("x", 0).isNull());
    QVERIFY(log.contains("Query is not active"));
}

// The coding becomes part of an SQL statement, where it cannot be bound as a parameter, so only a
// plain name is taken. Text with a semicolon, space or quote gives no statement at all; it is not
// cut down to its valid beginning.
void TstDataSources::setNamesStatement_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("coding");
    QTest::addColumn<QString>("statement");
    QTest::newRow("mysql") << "QMYSQL" << "utf8mb4" << "SET NAMES utf8mb4";
    QTest::newRow("mysql3") << "QMYSQL3" << "latin1" << "SET NAMES latin1";
    QTest::newRow("injection ignored") << "QMYSQL" << "utf8; DROP TABLE runs" << "";
    QTest::newRow("quote ignored") << "QMYSQL" << "utf8'" << "";
    QTest::newRow("other driver") << "QSQLITE" << "utf8" << "";
    // Driver names are compared with exact case, as Qt itself spells them.
    QTest::newRow("lower-case driver name") << "qmysql" << "utf8" << "";
    QTest::newRow("no coding") << "QMYSQL" << "" << "";
}

void TstDataSources::setNamesStatement()
{
    QFETCH(QString, driver);
    QFETCH(QString, coding);
    QFETCH(QString, statement);
    QCOMPARE(RptSql::setNamesStatement(driver, coding), statement);
}

// A plugin attribute turns even an INLINE source into a plugin source. The refusal leaves an
// object without a library, which must still answer: count 0 and empty values.
void TstDataSources::pluginRefusedWithoutConsent()
{
    RptEngine engine;
    engine.loadReport(parse(page(QStringLiteral("<DataSource type='INLINE' name='ds' plugin='%1' dsAliasName='alias'>"
                                                "<Data><![CDATA[a\nb]]></Data></DataSource>")
                                     .arg(QStringLiteral(RPT_TEST_PLUGIN)))));
    LogCapture log;
    int p = 0;
    engine.openDataSource(p);
    QVERIFY(log.contains("Plugin data source refused"));
    // The cast gives null both for a missing source and for one of another class, so the next
    // check covers both.
    auto *plugin = qobject_cast<RptDsPlugin *>(engine.getPage(0)->dataSource);
    QVERIFY(plugin);
    QVERIFY(!plugin->isLoaded());
    QCOMPARE(engine.getRecCount(0, QStringLiteral("ds")), 0);
    QCOMPARE(plugin->getFieldValue("f", 0), QString());
}

// With the library's folder allowed, a bare file name is looked up in that folder. Each line of
// the data text becomes a record, and the test library answers with the field name, an equals sign
// and the line: lap=first.
void TstDataSources::pluginLoadedFromAllowedFolder()
{
    const QFileInfo lib(QStringLiteral(RPT_TEST_PLUGIN));
    RptEngine engine;
    engine.allowPluginDataSources(lib.absolutePath());
    engine.loadReport(parse(page(QStringLiteral("<DataSource type='INLINE' name='ds' plugin='%1' dsAliasName='alias' "
                                                "fileName='ignored.txt'><Data><![CDATA[first\nsecond\nthird]]></Data>"
                                                "</DataSource>")
                                     .arg(lib.fileName()))));
    int p = 0;
    engine.openDataSource(p);
    auto *plugin = qobject_cast<RptDsPlugin *>(engine.getPage(0)->dataSource);
    QVERIFY(plugin && plugin->isLoaded());
    QCOMPARE(engine.getRecCount(0, QStringLiteral("ds")), 3);
    QCOMPARE(printRecords(engine, "[ds.lap]", 3), QStringList({"lap=first", "lap=second", "lap=third"}));

    // Without a data text the plugin is given the data file.
    RptEngine other;
    other.allowPluginDataSources(lib.absolutePath());
    // An absolute path is accepted too, as long as it leads into the allowed folder.
    other.loadReport(parse(page(QStringLiteral("<DataSource type='INLINE' name='ds' plugin='%1' dsAliasName='alias' "
                                               "fileName='laps.txt'/>")
                                    .arg(lib.absoluteFilePath()))));
    other.openDataSource(p);
    QCOMPARE(other.getRecCount(0, QStringLiteral("ds")), 1);
    QCOMPARE(other.getPage(0)->dataSource->getFieldValue("v", 0), QStringLiteral("v=file:laps.txt"));
}

void TstDataSources::pluginOutsideFolderRefused_data()
{
    QTest::addColumn<QString>("pluginAttr");
    QTest::addColumn<bool>("otherFolder");
    QTest::addColumn<QString>("message");
    const QFileInfo lib(QStringLiteral(RPT_TEST_PLUGIN));
    QTest::newRow("absolute path elsewhere") << lib.absoluteFilePath() << true << "Plugin data source refused";
    // Seen from the allowed folder, this path goes up one level and down into the library's own
    // folder, so it names a file that really exists. The refusal is therefore about the place and
    // not about a missing file.
    QTest::newRow("climbing out") << QStringLiteral("../%1/%2").arg(lib.dir().dirName(), lib.fileName()) << true
                                  << "Plugin data source refused";
    // Here the allowed folder is the right one but the file is absent, which is reported as a
    // failed load and not as a refusal.
    QTest::newRow("missing library") << "nothing-here.so" << false << "Loading failed!";
}

void TstDataSources::pluginOutsideFolderRefused()
{
    QFETCH(QString, pluginAttr);
    QFETCH(bool, otherFolder);
    QFETCH(QString, message);
    const QFileInfo lib(QStringLiteral(RPT_TEST_PLUGIN));
    // The other folder is created beside the library's folder, because the climbing path only
    // leads to the library from a sibling. The parent folder must be writable; Qt replaces the X
    // characters to make the name unique.
    QTemporaryDir sibling(lib.dir().absoluteFilePath("../allowed-XXXXXX"));
    QVERIFY(sibling.isValid());
    RptEngine engine;
    engine.allowPluginDataSources(otherFolder ? sibling.path() : lib.absolutePath());
    engine.loadReport(parse(page(QStringLiteral("<DataSource type='INLINE' name='ds' plugin='%1' dsAliasName='alias'>"
                                                "<Data><![CDATA[a]]></Data></DataSource>")
                                     .arg(pluginAttr))));
    LogCapture log;
    int p = 0;
    engine.openDataSource(p);
    QVERIFY2(log.contains(message), qPrintable(log.lines().join('|')));
    QCOMPARE(engine.getRecCount(0, QStringLiteral("ds")), 0);
}

// A host that needs the template whole learns, before printing, which data source this engine
// would refuse and why; sources it takes are not named.
void TstDataSources::refusedSourceIsNamedBeforePrinting_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("consent"); // 0 none, 1 SQL, 2 plugins from the library's folder, 3 another folder
    QTest::addColumn<QString>("refused");
    const QFileInfo lib(QStringLiteral(RPT_TEST_PLUGIN));
    const QString plugin = QStringLiteral("<DataSource type='INLINE' name='laps' plugin='%1' dsAliasName='a'>"
                                          "<Data><![CDATA[x]]></Data></DataSource>");
    const QString sql = QStringLiteral("<DataSource type='SQL' name='db' dbType='QSQLITE' dbName='x.db'>"
                                       "SELECT 1</DataSource>");
    // The whole sentence is compared, since a host may show it to the user as it stands; a change
    // of wording in the engine has to be repeated here.
    const QString refused = QStringLiteral("The data source \"%1\" of the report template was refused: %2.");
    QTest::newRow("plugin without consent") << plugin.arg(lib.fileName()) << 0
                                            << refused.arg("laps", "the program does not let report templates load "
                                                                   "plugin libraries");
    QTest::newRow("plugin outside the allowed folder") << plugin.arg(lib.absoluteFilePath()) << 3
                                                       << refused.arg("laps", "its plugin library lies outside the "
                                                                              "folder plugins are loaded from");
    QTest::newRow("plugin library missing") << plugin.arg("nothing-here.so") << 2
                                            << refused.arg("laps", "its plugin library nothing-here.so was not found");
    QTest::newRow("SQL without consent") << sql << 0
                                         << refused.arg("db", "the program does not let report templates open "
                                                              "databases");
    // Consent alone decides for SQL; whether the database can be opened is no part of this answer.
    QTest::newRow("SQL with consent") << sql << 1 << QString();
    QTest::newRow("plugin in the allowed folder") << plugin.arg(lib.fileName()) << 2 << QString();
    QTest::newRow("inline rows") << QStringLiteral("<DataSource type='INLINE' name='rows' rowCount='1' delimiter=';'>"
                                                   "<Row value='a'/><Row value='1'/></DataSource>")
                                 << 0 << QString();
    // A type the engine makes nothing of is not a refusal, even with no consent given.
    QTest::newRow("XML source") << QStringLiteral("<DataSource type='XML' name='x'/>") << 0 << QString();
}

void TstDataSources::refusedSourceIsNamedBeforePrinting()
{
    QFETCH(QString, source);
    QFETCH(int, consent);
    QFETCH(QString, refused);
    const QFileInfo lib(QStringLiteral(RPT_TEST_PLUGIN));
    QTemporaryDir sibling(lib.dir().absoluteFilePath("../allowed-XXXXXX"));
    QVERIFY(sibling.isValid());
    RptEngine engine;
    engine.allowSqlDataSources(consent == 1);
    if (consent >= 2)
        engine.allowPluginDataSources(consent == 2 ? lib.absolutePath() : sibling.path());
    // The source on the second page: every page is looked at.
    engine.loadReport(parse(QStringLiteral("<Reports><Report/>%1</Reports>").arg(page(source).mid(9).chopped(10))));
    // mid(9) and chopped(10) strip the Reports tags from the helper's text, so its one Report can
    // follow an empty one. Two pages show that the joined text has the intended shape.
    QCOMPARE(engine.getPageList().size(), 2);
    // Asked straight after loading, with no source opened; an empty answer means nothing would be
    // refused.
    QCOMPARE(engine.refusedDataSource(), refused);
}

} // namespace tst_datasources
using tst_datasources::TstDataSources;

QTEST_MAIN(TstDataSources)
#include "tst_datasources.moc"
