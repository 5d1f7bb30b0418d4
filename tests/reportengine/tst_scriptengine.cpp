// The report script engine: utility functions, aggregates over the collected values, error
// logging, the watchdog and what scripts may reach of the report.
#include "rptengine.h"
#include "rptscriptengine.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <QtTest>

// Checks scripts from the caller's side: a test feeds JavaScript text to an engine and compares
// the converted result, the log output or the C++ objects the script touched. Qt Test runs the
// private slots, and a slot with a matching _data function runs once per table row. Engines are
// local to each test, so globals left by one script reach later scripts of the same test only.
// Where a log line is expected, it is announced before the call that emits it, since an announced
// message that never arrives fails the test.
class TstScriptEngine : public QObject
{
    Q_OBJECT

private slots:
    void utilities_data();
    void utilities();
    void colours();
    void debugLogs();
    void aggregate_data();
    void aggregate();
    void uncaughtExceptionIsLogged();
    void watchdogInterruptsEndlessScript();
    void restrictedReportObject();
    void publishedFieldsAndPersistence();
    void everyScriptIsBounded_data();
    void everyScriptIsBounded();
};

// Expected results are strings because the test compares the script value's toString, so a number
// such as 50 must print without decimals.
void TstScriptEngine::utilities_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");
    // Frac yields the fraction in hundredths, measured up from the next lower integer: 12.5 gives
    // 50, and -1.25 lies 0.75 above -2, giving 75 and not 25.
    QTest::newRow("Frac 12.5") << "Frac(12.5)" << "50";
    QTest::newRow("Frac 7.25") << "Frac(7.25)" << "25";
    QTest::newRow("Frac -1.25") << "Frac(-1.25)" << "75";
    QTest::newRow("Frac 3") << "Frac(3)" << "0";
    QTest::newRow("Frac NaN") << "Frac(NaN)" << "0";
    QTest::newRow("Floor") << "Floor(-1.5)" << "-2";
    QTest::newRow("Ceil") << "Ceil(1.2)" << "2";
    // 1e12 does not fit a 32-bit integer; the result must stop at the range's end and not wrap
    // round.
    QTest::newRow("Floor saturates") << "Floor(1e12)" << "2147483647";
    QTest::newRow("Ceil saturates low") << "Ceil(-1e12)" << "-2147483648";
    // Halves go towards positive infinity, as with floor(x + 0.5): -2.5 becomes floor(-2.0) = -2,
    // while -2.6 becomes floor(-2.1) = -3.
    QTest::newRow("Round 2.5") << "Round(2.5)" << "3";
    QTest::newRow("Round -2.5") << "Round(-2.5)" << "-2";
    QTest::newRow("Round -2.6") << "Round(-2.6)" << "-3";
    QTest::newRow("Round -0.4") << "Round(-0.4)" << "0";
    QTest::newRow("Round Infinity") << "Round(Infinity)" << "2147483647";
    // Matching is case-sensitive: the capital A stays.
    QTest::newRow("Replace") << "Replace('a-b-A-B', 'a', '+')" << "+-b-A-B";
    QTest::newRow("ToUpper") << "ToUpper('abcÄ')" << "ABCÄ";
    QTest::newRow("ToLower") << "ToLower('ABC')" << "abc";
    QTest::newRow("SUM of nothing") << "SUM(0, 'x')" << "0";
}

void TstScriptEngine::utilities()
{
    QFETCH(QString, script);
    QFETCH(QString, expected);
    RptScriptEngine engine;
    QList<ValueEntry> values;
    // The engine gets the address of the list, which is empty here; the "SUM of nothing" row
    // depends on it.
    engine.setValueList(&values);
    QCOMPARE(RptScriptEngine::evaluateScript(&engine, script).toString(), expected);
}

void TstScriptEngine::colours()
{
    RptScriptEngine engine;
    const QColor c = RptScriptEngine::evaluateScript(&engine, "QColor(1, 2, 3)").toVariant().value<QColor>();
    QCOMPARE(c, QColor(1, 2, 3, 255));
    // A component outside 0 to 255 must give an invalid colour, not a clamped one. A default
    // QColor is invalid too, so the check also holds if the script returns no colour at all.
    QVERIFY(!RptScriptEngine::evaluateScript(&engine, "QColor(256, 0, 0)").toVariant().value<QColor>().isValid());
    QVERIFY(!RptScriptEngine::evaluateScript(&engine, "QColor(0, -1, 0)").toVariant().value<QColor>().isValid());
}

void TstScriptEngine::debugLogs()
{
    RptScriptEngine engine;
    QTest::ignoreMessage(QtDebugMsg, "from the template");
    RptScriptEngine::evaluateScript(&engine, "debug('from the template')");
}

// The results show what the modes mean: 0 sum, 1 mean, 2 count, 3 maximum, 4 minimum. Mode 7
// stands for an unknown mode and must give 0.
void TstScriptEngine::aggregate_data()
{
    QTest::addColumn<QStringList>("entries");  // "name:value:recNo"
    QTest::addColumn<int>("groupLevel");
    QTest::addColumn<bool>("showInGroup");
    QTest::addColumn<QList<int>>("group");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<double>>("results");  // modes 0..4 and 7

    // The empty amount of record 1 is skipped outside a group: sum 3 + 5 = 8, count 2, mean 4. The
    // 100 belongs to another name and must not leak in.
    const QStringList plain = {"amount:3:0", "amount::1", "amount:5:2", "other:100:0"};
    QTest::newRow("not grouped") << plain << 0 << false << QList<int>() << "amount"
                                 << QList<double>({8, 4, 2, 5, 3, 0});
    // Single quotes inside the name argument are ignored, so the results equal those of the plain
    // name.
    QTest::newRow("quoted name") << plain << 0 << false << QList<int>() << "'amount'"
                                 << QList<double>({8, 4, 2, 5, 3, 0});
    QTest::newRow("no match") << plain << 0 << false << QList<int>() << "missing"
                              << QList<double>({0, 0, 0, 0, 0, 0});
    // With negative values only, a maximum that started from 0 would wrongly stay 0; -2 is
    // expected.
    QTest::newRow("negatives") << QStringList({"n:-4:0", "n:-2:1"}) << 0 << false << QList<int>() << "n"
                               << QList<double>({-6, -3, 2, -2, -4, 0});
    // Unlike an empty value, text that is no number takes part as 0: the count is 2, the mean 4 /
    // 2 = 2 and the minimum 0.
    QTest::newRow("text counts as zero") << QStringList({"t:abc:0", "t:4:1"}) << 0 << false << QList<int>() << "t"
                                         << QList<double>({4, 2, 2, 4, 0, 0});
    const QStringList grouped = {"g:1:3", "g:2:4", "g::5", "g:7:6"};
    // The group lists record numbers. Records 4 and 5 hold 2 and an empty value, and inside a
    // group the empty one counts as 0: sum 2, count 2, mean 1, minimum 0.
    QTest::newRow("group level 1") << grouped << 1 << true << QList<int>({4, 5}) << "g"
                                   << QList<double>({2, 1, 2, 2, 0, 0});
    // With showInGroup false the group list is disregarded and the whole list is used: 1 + 2 + 7 =
    // 10 over three values, the empty one being skipped again. A level outside 0 to 2 has the same
    // effect in the next row.
    QTest::newRow("group not shown") << grouped << 1 << false << QList<int>({4, 5}) << "g"
                                     << QList<double>({10, 10.0 / 3, 3, 7, 1, 0});
    QTest::newRow("group level out of range") << grouped << 3 << true << QList<int>({4, 5}) << "g"
                                              << QList<double>({10, 10.0 / 3, 3, 7, 1, 0});
    // Record 4 is listed twice, so its value 2 enters twice: sum 4, count 2. Listed numbers must
    // not be reduced to a set.
    QTest::newRow("record twice in group counts twice") << grouped << 1 << true << QList<int>({4, 4}) << "g"
                                                        << QList<double>({4, 2, 2, 2, 2, 0});
}

void TstScriptEngine::aggregate()
{
    QFETCH(QStringList, entries);
    QFETCH(int, groupLevel);
    QFETCH(bool, showInGroup);
    QFETCH(QList<int>, group);
    QFETCH(QString, name);
    QFETCH(QList<double>, results);

    RptScriptEngine engine;
    QList<ValueEntry> values;
    QList<int> groups[3];
    // The list is handed over while still empty and filled below, so SUM must read it through the
    // pointer at call time. The group lists work the same way.
    engine.setValueList(&values);
    for (int level = 0; level < 3; ++level)
        engine.setGroupList(level, &groups[level]);
    engine.setGroupList(3, &groups[0]);  // ignored
    for (const QString &e : entries) {
        // split keeps empty parts, so "amount::1" still has three parts, with an empty value and
        // record number 1.
        const QStringList parts = e.split(':');
        values.append(ValueEntry{parts.at(0), parts.at(1), parts.at(2).toInt(), 0});
    }
    // The row with level 3 has no list to fill; without this guard it would write past the array.
    if (groupLevel >= 0 && groupLevel < 3)
        groups[groupLevel] = group;
    // SUM takes its grouping from these two globals, not from arguments, so they must be set
    // before the scripts run.
    engine.globalObject().setProperty("groupLevel", groupLevel);
    engine.globalObject().setProperty("showInGroup", showInGroup);
    // Parallel to the results column by index: the sixth result belongs to mode 7.
    const int modes[] = {0, 1, 2, 3, 4, 7};
    for (int i = 0; i < 6; ++i) {
        // Double quotes enclose the name so that the row with a single-quoted name passes its
        // quotes on to SUM.
        const QString script = QStringLiteral("SUM(%1, \"%2\")").arg(modes[i]).arg(name);
        QCOMPARE(RptScriptEngine::evaluateScript(&engine, script).toNumber(), results.at(i));
    }
}

void TstScriptEngine::uncaughtExceptionIsLogged()
{
    RptScriptEngine engine;
    QTest::ignoreMessage(QtDebugMsg,
                         "Uncaught exception at line 3 : \"ReferenceError: missingThing is not defined\"");
    // The first two lines run before the third throws, so a and b stay behind as globals; the last
    // check of this test adds them to 3.
    const QJSValue r = RptScriptEngine::evaluateScript(&engine, "var a = 1;\nvar b = 2;\nmissingThing();");
    QVERIFY(r.isError());
    // Only the start is matched, as the rest of the parser's message is Qt's own wording.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Uncaught exception at line 1 : \"SyntaxError"));
    QVERIFY(RptScriptEngine::evaluateScript(&engine, "var = ;").isError());
    // Without an error nothing is logged and the value comes back.
    QCOMPARE(RptScriptEngine::evaluateScript(&engine, "a + b").toInt(), 3);
}

void TstScriptEngine::watchdogInterruptsEndlessScript()
{
    RptEngine report;
    report.setScriptTimeout(200);
    // An interruption logs twice: the watchdog's warning, then the uncaught exception it causes in
    // the script.
    QTest::ignoreMessage(QtWarningMsg, "Script interrupted after 200 ms");
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Uncaught exception at line"));
    const QJSValue r = RptScriptEngine::evaluateScript(report.scriptEngine2, "while (true) {}");
    QVERIFY(r.isError());
    // The engine runs the next script normally.
    QCOMPARE(RptScriptEngine::evaluateScript(report.scriptEngine2, "6 * 7").toInt(), 42);
    // A field text with an endless expression ends too, and the print goes on.
    RptEngine other;
    other.setScriptTimeout(200);
    QTest::ignoreMessage(QtWarningMsg, "Script interrupted after 200 ms");
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Uncaught exception at line"));
    // The part in angle brackets is the expression. The literal text on both sides must survive
    // its interruption; what stands in between is left open.
    const QString text = other.sectionField(nullptr, "a<(function(){ for(;;){} })()>b", false, false, QString(), QString());
    QVERIFY(text.startsWith('a') && text.endsWith('b'));
}

// Every piece of a template's own code is bounded by the time-out, also where it runs while
// the engine reads a script's result or sets a global (a toString, a valueOf, a getter or a
// setter), and an output stopped by one runs no later expression: a template holds the report
// for one time-out at most, and the output ends naming where.
void TstScriptEngine::everyScriptIsBounded_data()
{
    QTest::addColumn<QString>("global");     // global script
    QTest::addColumn<QString>("fieldValue"); // a label's text
    QTest::addColumn<QString>("printing");
    QTest::addColumn<QString>("highlighting");
    QTest::addColumn<QString>("stoppedAt"); // the field the failure names; empty: the global script
    const QString plain = QStringLiteral("plain");
    // Evaluating this expression ends at once; the endless loop starts only when the resulting
    // object is turned into text.
    QTest::newRow("result whose toString never ends")
        << QString() << "<({toString: function () { for (;;) {} }})>" << "1" << QString() << "Looping";
    QTest::newRow("expression setting a global setter that never ends")
        << QString() << "<Object.defineProperty(this, 'groupLevel', {set: function (v) { for (;;) {} }}), 1>"
        << "1" << QString() << "Looping1"; // the next field's expression sets it
    // The expression throws quickly, and the loop runs when the error's line number is read for
    // the log, so reporting an error must be bounded too.
    QTest::newRow("thrown error whose line getter never ends")
        << QString()
        << "<(function () { var e = new Error('x'); Object.defineProperty(e, 'lineNumber', {get: function () { for (;;) {} }}); throw e; })()>"
        << "1" << QString() << "Looping";
    QTest::newRow("global script that never ends") << "while (true) {}" << plain << "1" << QString() << QString();
    // The part before the semicolon is the condition. It evaluates to an object at once, and
    // converting that object calls the endless valueOf.
    QTest::newRow("highlighting whose result converts for ever")
        << QString() << plain << "1" << "({valueOf: function () { while (true) {} }});bold=" << "Looping";
    // The hook is found by field name plus AfterData, so it exists for the first field only. It
    // returns normally; converting its result to text does not end.
    QTest::newRow("AfterData hook whose result's text never ends")
        << "function LoopingAfterData(t) { return {toString: function () { for (;;) {} }}; }" << plain << "1"
        << QString() << "Looping";
    // Publishing the field under its name assigns to this global and so calls the setter. No
    // field's expression is running then, hence the empty last column.
    QTest::newRow("global script defining a setter on a field's name")
        << "Object.defineProperty(this, 'Looping', {set: function (v) { for (;;) {} }, configurable: false});" << plain
        << "1" << QString() << QString();
}

void TstScriptEngine::everyScriptIsBounded()
{
    QFETCH(QString, global);
    QFETCH(QString, fieldValue);
    QFETCH(QString, printing);
    QFETCH(QString, highlighting);
    QFETCH(QString, stoppedAt);
    // Ten looping fields: each would hold the output for a time-out of its own.
    QString fields;
    for (int i = 0; i < 10; ++i) {
        // The first field has no number, so a failure naming "Looping" means the output stopped at
        // the very first field.
        const QString name = i == 0 ? QStringLiteral("Looping") : QStringLiteral("Looping%1").arg(i);
        // The scripts contain quotes and angle brackets, which would break the XML attributes
        // unless escaped; parsing the document restores them.
        fields += QStringLiteral("<F type=\"label\" name=\"%1\" value=\"%2\" printing=\"%3\" highlighting=\"%4\" "
                                 "left=\"0\" top=\"%5\" width=\"200\" height=\"20\"/>")
                      .arg(name, fieldValue.toHtmlEscaped(), printing.toHtmlEscaped(), highlighting.toHtmlEscaped())
                      .arg(20 * i);
    }
    QDomDocument doc;
    // CDATA lets the global script stand unescaped, as long as it does not contain the closing
    // sequence itself.
    QVERIFY(doc.setContent(QStringLiteral("<Reports><Report pageWidth='840' pageHeight='1188'><ReportBand "
                                          "type='ReportTitle' height='400'>%1</ReportBand></Report>"
                                          "<Script><![CDATA[%2]]></Script></Reports>")
                               .arg(fields, global)));
    RptEngine report;
    report.setScriptTimeout(300);
    report.loadReport(doc);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("bounded.pdf"));
    // One time-out in all, not one per field or per pass: the interruptions are counted.
    static int interruptions;
    // The counter is static because a lambda converts to a plain function pointer only without
    // captures. It therefore outlives a row and must be reset for each.
    interruptions = 0;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
        if (m.startsWith(QLatin1String("Script interrupted after")))
            ++interruptions;
    });
    const bool written = report.printPDF(pdf, false);
    // Restored before the first check, because a failing QVERIFY returns at once and would leave
    // the counting handler installed for later tests.
    qInstallMessageHandler(previous);
    QVERIFY(!written);
    // With ten looping fields, a count above one would mean that output went on to another script
    // after the first interruption.
    QCOMPARE(interruptions, 1);
    // A stopped print must not leave a partial file behind.
    QVERIFY(!QFile::exists(pdf));
    if (stoppedAt.isEmpty())
        QCOMPARE(report.failure(), QStringLiteral("The report template's script ran too long and was stopped."));
    else
        QCOMPARE(report.failure(), QStringLiteral("The expression of the field \"%1\" ran too long and was stopped.").arg(stoppedAt));
}

void TstScriptEngine::restrictedReportObject()
{
    RptEngine report;
    QDomDocument doc;
    QVERIFY(doc.setContent(QStringLiteral("<Reports><Report pageNo='4'><ReportBand name='b' type='MasterData'>"
                                          "<F name='f1' value='v'/></ReportBand></Report></Reports>")));
    report.loadReport(doc);
    // All three engines must offer the same view of the report, so each runs the full set of
    // checks.
    for (RptScriptEngine *e : {report.scriptEngine1, report.scriptEngine2, report.scriptEngine3}) {
        auto eval = [e](const char *s) { return RptScriptEngine::evaluateScript(e, QString::fromLatin1(s)); };
        // The argument is an index from 0, while pageNo is the number from the template, here 4.
        QCOMPARE(eval("RptEngine.getPage(0).pageNo").toInt(), 4);
        QCOMPARE(eval("RptEngine.pageList.length").toInt(), 1);
        QCOMPARE(eval("RptEngine.pageList[0].getBand('b').bandNo").toInt(), 1);
        QCOMPARE(eval("RptEngine.getPage(0).findFieldObjectByName('f1').value").toString(), QStringLiteral("v"));
        // Strict comparison: an index out of range must give null, and undefined would fail.
        QVERIFY(eval("RptEngine.getPage(5) === null").toBool());
        // Output and file slots are not reachable from templates.
        for (const char *slot : {"printPDF", "printHTML", "printExec", "printPreview", "exportTo", "loadReport",
                                 "setUserSqlConnection", "openDataSource", "allowPluginDataSources"}) {
            const QString s = QStringLiteral("typeof RptEngine.%1").arg(QLatin1String(slot));
            QCOMPARE(RptScriptEngine::evaluateScript(e, s).toString(), QStringLiteral("undefined"));
        }
    }
    // A script may change a field through the page.
    RptScriptEngine::evaluateScript(report.scriptEngine1, "RptEngine.getPage(0).findFieldObjectByName('f1').setWidth(33)");
    // Read back through the C++ side, which proves that the script worked on the report's own
    // field and not on a copy.
    QCOMPARE(report.getPage(0)->findFieldObjectByName("f1")->getWidth(), 33);
}

void TstScriptEngine::publishedFieldsAndPersistence()
{
    RptScriptEngine engine;
    // The field lives on the stack and is destroyed before the engine, so publishing must not make
    // the engine its owner.
    RptFieldObject field;
    field.setName(QStringLiteral("total"));
    field.value = QStringLiteral("x");
    RptScriptEngine::publishObject(&engine, &field);
    // A field without a name has no global to appear under; publishing it must leave the engine
    // usable and the earlier field in place.
    RptFieldObject unnamed;
    RptScriptEngine::publishObject(&engine, &unnamed);
    QCOMPARE(RptScriptEngine::evaluateScript(&engine, "total.value").toString(), QStringLiteral("x"));
    // Assignments must reach the C++ object, and a var declared here must still exist in the next
    // evaluation on the same engine.
    RptScriptEngine::evaluateScript(&engine, "total.fontColor = QColor(9, 8, 7); total.visible = false; var kept = 5;");
    QCOMPARE(field.fontColor, QColor(9, 8, 7));
    QVERIFY(!field.isVisible());
    QCOMPARE(RptScriptEngine::evaluateScript(&engine, "kept").toInt(), 5);
    // Starts as true so that the check below proves the call itself wrote false for an unknown
    // function.
    bool found = true;
    QVERIFY(engine.callGlobalFunction("nothing", {}, &found).isUndefined());
    QVERIFY(!found);
}

// The class is declared in a source file, so its moc output has to be included at the end for
// Q_OBJECT to link.
QTEST_MAIN(TstScriptEngine)
#include "tst_scriptengine.moc"
