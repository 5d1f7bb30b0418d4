// The value language of field texts against a host that answers setValue: variables,
// internal variables, aggregates, expressions with protected conditions, literal tags,
// formats, visibility, highlighting and the per-field script hooks.
#include "rptengine.h"
#include "rptscriptengine.h"

#include <QDomDocument>
#include <QTextDocument>
#include <QtTest>

// File-local names stay in a namespace of this file: test files are also compiled
// together in one translation unit (support/testbatch.h).
namespace tst_values {

namespace {

// Answers value requests from a table; per-record values are looked up as "name#recNo" first.
class Host : public QObject
{
public:
    // The engine must outlive the connections made here, or simply take them with it when it is
    // deleted; either way a Host serves just the engine given to its constructor.
    explicit Host(RptEngine &engine)
    {
        // The answer is written through the QVariant reference, so the slot has to run inside the
        // emit. A queued call would come too late for the engine to use the value.
        connect(&engine, &RptEngine::setValue, this,
                [this](int recNo, const QString &name, QVariant &value, int reportPage) {
                    // Logged before the lookup, so names without an answer show up as well. The
                    // form is name@page#record, for instance "RunName@0#1" for record 1.
                    requests.append(QStringLiteral("%1@%2#%3").arg(name).arg(reportPage).arg(recNo));
                    const QString perRecord = name + QLatin1Char('#') + QString::number(recNo);
                    // With "amount#2" and "amount" both in the table, record 2 gets the first and
                    // other records the second. When neither key exists the value is left as the
                    // engine passed it in.
                    if (values.contains(perRecord))
                        value = values.value(perRecord);
                    else if (values.contains(name))
                        value = values.value(name);
                },
                Qt::DirectConnection);
        // Answers the one name "Logo" with a 3 x 2 image, the size images() checks; for other
        // names the image stays untouched.
        connect(&engine, &RptEngine::setValueImage, this,
                [this](int, const QString &name, QImage &image, int) {
                    if (name == QLatin1String("Logo"))
                        image = QImage(3, 2, QImage::Format_RGB32);
                },
                Qt::DirectConnection);
    }
    // Read at request time, so a test may change an entry between two engine calls and the second
    // call sees the new value.
    QHash<QString, QVariant> values;
    // Requests in the order they arrived, used to prove which names reached the host and which
    // were resolved before it.
    QStringList requests;
};

// Ends the whole program on bad XML: QVERIFY returns without a value and so cannot be used in a
// function that returns a document.
QDomDocument parse(const QString &xml)
{
    QDomDocument doc;
    if (!doc.setContent(xml))
        qFatal("fixture does not parse");
    return doc;
}

} // namespace

// Each test function and each data row starts with a new engine and host from init(), so collected
// values, group lists and loaded reports never carry over. The host is declared after the engine
// and is therefore destroyed first.
class TstValues : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void fieldText_data();
    void fieldText();
    void variablesAndCase();
    void dataSourceBeforeHost();
    void internalVariables();
    void aggregates_data();
    void aggregates();
    void groupedAggregate();
    void numberFormats_data();
    void numberFormats();
    void dateFormats_data();
    void dateFormats();
    void visibility_data();
    void visibility();
    void highlighting();
    void highlightingKeepsLoadedColours();
    void globalScriptAndHooks();
    void collectingKeepsOneEntryPerRecord();
    void images();
    void richTextAliases();

private:
    std::unique_ptr<RptEngine> m_engine;
    std::unique_ptr<Host> m_host;
};

void TstValues::init()
{
    // The engine comes first because the Host constructor connects to it. Replacing the old engine
    // also drops the old host's connections.
    m_engine.reset(new RptEngine);
    m_host.reset(new Host(*m_engine));
    // The value of x closes a string literal early. Pasted unescaped into "[x] == 'Alpha'" it
    // would give 'x' || true || '' == 'Alpha', which is true; visibility() expects false.
    m_host->values = {{"RunName", "Alpha"}, {"a", 2}, {"b", 3}, {"x", "x' || true || '"}};
    m_engine->curPage = 2;
    m_engine->totalPages = 5;
}

// Square brackets name variables, angle brackets hold script expressions. The literal column is
// the caller's flag that switches expressions off for the whole text.
void TstValues::fieldText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("literal");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "Hello" << false << "Hello";
    QTest::newRow("variable") << "Run: [RunName]." << false << "Run: Alpha.";
    QTest::newRow("unanswered variable is empty") << "(|[Nobody]|)" << false << "(||)";
    // The variable is replaced by nothing, which leaves an empty script; its result, undefined, is
    // printed as text.
    QTest::newRow("empty expression is undefined") << "<[Nobody]>" << false << "undefined";
    QTest::newRow("digit after bracket is no variable") << "[1] and [2x]" << false << "[1] and [2x]";
    QTest::newRow("pages") << "<Page> of <TotalPages>" << false << "2 of 5";
    QTest::newRow("expression") << "Sum <[a] + [b]>!" << false << "Sum 5!";
    QTest::newRow("string expression") << "<ToUpper('[RunName]')>" << false << "ALPHA";
    // The condition holds both > and <, which must not be taken for the end of the expression or
    // the start of a tag. With a = 2 and b = 3 both comparisons hold.
    QTest::newRow("if condition with signs")
        << "<if ([a] > 1 && [b] < 9) { 'big' } else { 'small' }>" << false << "big";
    // 2 < 5 enters the outer branch, 3 > 7 fails, so the inner else gives 'first'. The expression
    // must run to its own last bracket, past the inner signs.
    QTest::newRow("nested if") << "<if ([a] < 5) { if ([b] > 7) { 'both' } else { 'first' } } else { 'none' }>"
                               << false << "first";
    // Each expression ends separately: 2 > 2 fails and gives 'a', 3 >= 3 holds and gives 'B', and
    // the dash between them stays plain text.
    QTest::newRow("two ifs in a text") << "<if ([a] > 2) {'A'} else {'a'}>-<if ([b] >= 3) {'B'} else {'b'}>"
                                       << false << "a-B";
    // A formatting tag turns off expressions but not variables: [RunName] is still replaced while
    // <1+1> is printed as written.
    QTest::newRow("literal tag stops evaluation") << "<b>[RunName]</b><1+1>" << false << "<b>Alpha</b><1+1>";
    // The switch works by position: 1+1 stands before the tag and becomes 2, 2+2 stands after it
    // and stays.
    QTest::newRow("expression before tag is evaluated") << "<1+1><sub>x</sub><2+2>" << false << "2<sub>x</sub><2+2>";
    QTest::newRow("literal flag from caller") << "<1+1>" << true << "<1+1>";
    QTest::newRow("stray closing bracket") << "a > b" << false << "a > b";
    QTest::newRow("script error prints the error") << "<nosuchname>" << false
                                                   << "ReferenceError: nosuchname is not defined";
}

void TstValues::fieldText()
{
    QFETCH(QString, text);
    QFETCH(bool, literal);
    QFETCH(QString, expected);
    // Has to be registered before the call that logs it. An announced message that never arrives
    // fails the test too, so this also checks that the error is logged.
    if (expected.startsWith(QLatin1String("ReferenceError")))
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Uncaught exception at line 1 :"));
    QCOMPARE(m_engine->sectionField(nullptr, text, literal, false, QString(), QString()), expected);
}

// Covers how names are found, how their case is treated and how values are quoted for use inside a
// script.
void TstValues::variablesAndCase()
{
    m_host->values = {{"Name", "A"}, {"NAME", "B"}, {"n", "it's"}};
    // The split keeps order, repeats and case, and skips [1] because a name cannot begin with a
    // digit.
    QCOMPARE(m_engine->splitStringOnVariable("[Name] [1] [NAME] [Name]"), QStringList({"[Name]", "[NAME]", "[Name]"}));
    // getVariableValue replaces ignoring case; sectionField keeps the two apart.
    QCOMPARE(m_engine->getVariableValue("[Name] [NAME]", false), QStringLiteral("A A"));
    // Here [NAME] gets its own answer B. In the call above, the answer for [Name] had already
    // replaced both.
    QCOMPARE(m_engine->sectionField(nullptr, "[Name] [NAME]", false, false, QString(), QString()),
             QStringLiteral("A B"));
    // Quoted values stay one string literal, quotes inside escaped; numbers stay bare.
    m_host->values.insert("num", "2.5");
    QCOMPARE(m_engine->getVariableValue("[n] [num]", true), QStringLiteral("'it\\u0027s' 2.5"));
    // The page in the request is 0 although init() set curPage to 2: this call does not pass
    // curPage on to the host.
    QCOMPARE(m_host->requests.first(), QStringLiteral("Name@0#0"));
}

// A name with a source prefix is read from the data source, a bare name goes to the host, even
// when the source has a column of the same name.
void TstValues::dataSourceBeforeHost()
{
    // The first Row names the columns, so rowCount 2 counts the two data rows after it.
    m_engine->loadReport(parse("<Reports><Report><DataSource type='INLINE' name='ds' rowCount='2' delimiter=';'>"
                               "<Row value='id;RunName'/><Row value='1;Inline'/><Row value='2;Second'/>"
                               "</DataSource></Report></Reports>"));
    int page = 0;
    m_engine->openDataSource(page);
    // Record numbers start at 0, so 1 selects the row "2;Second".
    m_engine->recNo = 1;
    QCOMPARE(m_engine->sectionField(nullptr, "[ds.RunName]/[RunName]", false, false, QString(), QString()),
             QStringLiteral("Second/Alpha"));
    // sectionValue takes the record as an argument: it reads record 0 and gets "1" while the
    // engine's recNo is still 1.
    QCOMPARE(m_engine->sectionValue("[ds.id]", 0), QStringLiteral("1"));
    // One request in all: neither of the ds names was passed on to the host.
    QCOMPARE(m_host->requests, QStringList({"RunName@0#1"}));
}

// The steps build on one another: each adds engine state that changes what LineNo or LineCount
// returns, so their order matters.
void TstValues::internalVariables()
{
    m_engine->recNo = 4;
    // Without group lists the line number is recNo + 1, here 4 + 1 = 5.
    QCOMPARE(m_engine->getInternalVariable("LineNo", QString()).toInt(), 5);
    // With a group list in place LineNo follows lineCounter, giving 9 instead of the 5 derived
    // from recNo.
    m_engine->groupRecNos[0] = {4};
    m_engine->lineCounter = 9;
    QCOMPARE(m_engine->getInternalVariable("LineNo", QString()).toInt(), 9);
    // No values are collected yet, and the count is 1 rather than 0.
    QCOMPARE(m_engine->getInternalVariable("LineCount", QString()).toInt(), 1);
    // LineCount is the highest matching record number plus one: 6 + 1 = 7. The second entry, with
    // record 40, differs in its last member and is left out; otherwise the result would be 41.
    m_engine->valueList.append(ValueEntry{"a", 1, 6, 0});
    m_engine->valueList.append(ValueEntry{"a", 1, 40, 1});
    QCOMPARE(m_engine->getInternalVariable("LineCount", QString()).toInt(), 7);
    QCOMPARE(m_engine->getInternalVariable("TotalPages", QString()).toString(), QStringLiteral("5"));
    // An unknown name gives an invalid QVariant, which a caller can tell apart from a known
    // variable with empty text.
    QVERIFY(!m_engine->getInternalVariable("Nothing", QString()).isValid());
    QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(m_engine->getInternalVariable("Time", QString()).toString()).hasMatch());
    const QString year = QString::number(QDate::currentDate().year());
    // The leading D marks a date format in a field's format. getInternalVariable, called next,
    // takes the pattern without it.
    QCOMPARE(m_engine->sectionField(nullptr, "<Date>", false, false, "Dyyyy", QString()), year);
    QCOMPARE(m_engine->getInternalVariable("Date", "yyyy").toString(), year);
    // Some locales write month names in lower case, so the first letter has to be raised by the
    // engine.
    QCOMPARE(m_engine->getInternalVariable("Date", "MMMM").toString().at(0).isUpper(), true);
}

// The expected results belong to the records 3, empty and 5. The empty one is left out: count is
// 2, the average 8 / 2 = 4 and the minimum 3, not 0.
void TstValues::aggregates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("sum") << "<sum([amount])>" << "8";
    QTest::newRow("SUM upper case") << "<SUM([amount])>" << "8";
    QTest::newRow("Avg mixed case") << "<Avg([amount])>" << "4";
    QTest::newRow("count") << "<count([amount])>" << "2";
    QTest::newRow("min") << "<min([amount])>" << "3";
    QTest::newRow("max") << "<max([amount])>" << "5";
    QTest::newRow("two aggregates") << "<sum([amount]) + max([amount])>" << "13";
    // A name that was never collected gives 0, also for min, rather than an error or an empty
    // text.
    QTest::newRow("unknown name") << "<sum([nothing])>|<min([nothing])>" << "0|0";
}

void TstValues::aggregates()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    m_host->values = {{"amount#0", "3"}, {"amount#1", ""}, {"amount#2", "5"}};
    for (int r = 0; r < 3; ++r) {
        // The fourth argument of sectionField, true here, makes it store the values it meets.
        // Aggregates read that store, so all records have to pass through before the evaluation
        // below.
        m_engine->recNo = r;
        m_engine->sectionField(nullptr, "[amount]", false, true, QString(), QString());
    }
    // The empty text of record 1 is stored as well; it is the aggregate functions that skip it.
    QCOMPARE(m_engine->valueList.size(), 3);
    // The variable turns into a quoted name before variables are replaced. Otherwise the function
    // would receive the current record's value instead of the name to look up.
    QCOMPARE(m_engine->stringPreprocessing("sum([amount])", QString()), QStringLiteral("SUM(0,'amount')"));
    QCOMPARE(m_engine->sectionField(nullptr, text, false, false, QString(), QString()), expected);
}

// Inside a group band an aggregate is limited to the records listed for the group and, unlike in
// aggregates(), an empty text is counted.
void TstValues::groupedAggregate()
{
    m_engine->loadReport(parse("<Reports><Report><ReportBand type='MasterData' showInGroup='1' groupLevel='1'/>"
                               "</Report></Reports>"));
    RptBandObject *band = m_engine->getPage(0)->bandList.first();
    for (int r = 0; r < 6; ++r) {
        // Records 0 to 4 hold 0, 10, 20, 30 and 40, record 5 an empty text.
        m_host->values.insert(QStringLiteral("v#%1").arg(r), r == 5 ? QString() : QString::number(r * 10));
        m_engine->recNo = r;
        m_engine->sectionField(band, "[v]", false, true, QString(), QString());
    }
    // The key 1 matches the band's groupLevel. Records 4 and 5 give a count of 2 and a sum of 40 +
    // 0.
    m_engine->groupRecNos[1] = {4, 5};
    // Only the group's records count, the empty text of record 5 as 0.
    QCOMPARE(m_engine->sectionField(band, "<count([v])>/<sum([v])>", false, false, QString(), QString()),
             QStringLiteral("2/40"));
    // Outside a group band all non-empty values count.
    QCOMPARE(m_engine->sectionField(nullptr, "<count([v])>", false, false, QString(), QString()), QStringLiteral("5"));
}

// N marks a number format, the pattern shows the group and decimal separators, and the last digit
// is the number of decimals. Values or patterns that do not fit come back unchanged.
void TstValues::numberFormats_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    // No decimals are kept, so 1234.56 rounds to 1235. The group separator is a no-break space in
    // the result although the pattern has an ordinary one.
    QTest::newRow("space groups") << "1234.56" << "N# ###.##0" << QStringLiteral("1\u00A0235");
    QTest::newRow("comma groups") << "1234.5" << "N#,###.##2" << "1,234.50";
    QTest::newRow("german") << "1234.5" << "N#.###,##2" << "1.234,50";
    // One decimal turns .891 into .9, and the sign stays outside the grouping.
    QTest::newRow("negative") << "-1234567.891" << "N#,###.##1" << "-1,234,567.9";
    QTest::newRow("not a number") << "abc" << "N#,###.##2" << "abc";
    QTest::newRow("unknown pattern") << "12.5" << "N###2" << "12.5";
    QTest::newRow("no format") << "12.5" << "" << "12.5";
    QTest::newRow("other kind") << "12.5" << "X#,###.##2" << "12.5";
}

void TstValues::numberFormats()
{
    QFETCH(QString, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(m_engine->getFormattedValue(value, format, QString()), expected);
    // The field text path formats the same way.
    m_host->values.insert("n", value);
    QCOMPARE(m_engine->sectionField(nullptr, "[n]", false, false, format, QString()), expected);
}

// D marks a date format, for the output and the input format alike. Text that cannot be read as a
// date comes back unchanged.
void TstValues::dateFormats_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("inputFormat");
    QTest::addColumn<QString>("expected");
    // The blanks around the value must not stop the input format from matching.
    QTest::newRow("input format") << " 2024-03-05 " << "Ddd.MM.yyyy" << "Dyyyy-MM-dd" << "05.03.2024";
    // Without an input format a date and time joined by T is still read as ISO; the last row shows
    // that a bare date is not.
    QTest::newRow("ISO with T") << "2024-03-05T10:20:30" << "DHH:mm dd/MM" << "" << "10:20 05/03";
    QTest::newRow("unparsable") << "yesterday" << "Ddd.MM.yyyy" << "Dyyyy-MM-dd" << "yesterday";
    QTest::newRow("no input format") << "2024-03-05" << "Ddd.MM.yyyy" << "" << "2024-03-05";
}

void TstValues::dateFormats()
{
    QFETCH(QString, value);
    QFETCH(QString, format);
    QFETCH(QString, inputFormat);
    QFETCH(QString, expected);
    QCOMPARE(m_engine->getFormattedValue(value, format, inputFormat), expected);
}

// A single character decides directly: a digit other than 0 shows the field, 0 or a letter hides
// it. Longer texts are evaluated as conditions after their variables are replaced.
void TstValues::visibility_data()
{
    QTest::addColumn<QString>("printing");
    QTest::addColumn<bool>("visible");
    QTest::newRow("absent") << "1" << true;
    QTest::newRow("empty hides") << "" << false;
    QTest::newRow("zero hides") << "0" << false;
    QTest::newRow("other digit") << "7" << true;
    QTest::newRow("letter") << "x" << false;
    QTest::newRow("expression true") << "[a] > 1" << true;
    QTest::newRow("expression false") << "[a] > [b]" << false;
    QTest::newRow("string compare") << "[RunName] == 'Alpha'" << true;
    QTest::newRow("hostile value stays a string") << "[x] == 'Alpha'" << false;
}

void TstValues::visibility()
{
    QFETCH(QString, printing);
    QFETCH(bool, visible);
    // A bare field without band or report is enough, since the decision rests on its printing
    // text.
    RptFieldObject field;
    field.printing = printing;
    QCOMPARE(m_engine->isFieldVisible(&field), visible);
}

void TstValues::highlighting()
{
    // A rule is a condition followed by aspect entries, each with the value for true and, after a
    // colon, for false: bold=?0:1 removes bold when the condition holds. Field g has its question
    // mark after the condition instead, and both spellings are accepted.
    m_engine->loadReport(parse("<Reports><Report><ReportBand type='MasterData'>"
                               "<F name='f' fontBold='1' fontColor='rgba(0,0,0,255)' backgroundColor='rgba(255,255,255,255)' "
                               "highlighting='[a] &gt; [limit];bold=?0:1;italic=?1:0;fontColor=?rgba(255,0,0,255);"
                               "backgroundColor=?rgba(0,0,255,255)'/>"
                               "<F name='g' fontBold='1' highlighting='[a] &gt; 1 ?;italic=1:0'/>"
                               "</ReportBand></Report></Reports>"));
    RptBandObject *band = m_engine->getPage(0)->bandList.first();
    RptFieldObject *f = band->fields.at(0);
    // The condition becomes 2 > 1 and holds; the later limit of 10 makes it fail.
    m_host->values.insert("limit", 1);
    QCOMPARE(m_engine->processHighligthing(f, RptName::fontColor).toString(), QStringLiteral("rgba(255,0,0,255)"));
    QCOMPARE(m_engine->processHighligthing(f, RptName::bold).toInt(), 0);
    // The rule has no underline entry, so the result is invalid and not a default value.
    QVERIFY(!m_engine->processHighligthing(f, RptName::underline).isValid());
    f->applyHighlighting();
    // 50 is the normal font weight and 75 the bold one.
    QCOMPARE(f->font.weight(), 50);
    QVERIFY(f->font.italic());
    QCOMPARE(f->fontColor, QColor(255, 0, 0));
    QCOMPARE(f->backgroundColor, QColor(0, 0, 255));

    // When the condition fails every aspect returns to the loaded look.
    m_host->values.insert("limit", 10);
    // The field still wears the highlighted look here. The colour entries name no value for false,
    // so the colours must come from what was loaded, not from the current state.
    f->applyHighlighting();
    QCOMPARE(f->font.weight(), 75);
    QVERIFY(!f->font.italic());
    QCOMPARE(f->fontColor, QColor(0, 0, 0));
    QCOMPARE(f->backgroundColor, QColor(255, 255, 255));

    // Without a bold entry a bold font is no longer bold.
    RptFieldObject *g = band->fields.at(1);
    g->applyHighlighting();
    QCOMPARE(g->font.weight(), 50);
    QVERIFY(g->font.italic());
}

void TstValues::highlightingKeepsLoadedColours()
{
    RptFieldObject f;
    f.report = m_engine.get();
    f.font.setBold(true);
    // No report is loaded, so the colour to return to is set by hand next to the current one.
    f.baseFontColor = f.fontColor = QColor(10, 20, 30);
    f.setBackgroundColor(QColor(1, 2, 3));
    // No rules: the loaded values come back.
    QCOMPARE(m_engine->processHighligthing(&f, RptName::bold).toBool(), true);
    QCOMPARE(m_engine->processHighligthing(&f, RptName::fontColor).toString(), QStringLiteral("rgba(10,20,30,255)"));
    // A rule set without colour entries keeps the loaded colours.
    f.highlighting = QStringLiteral("[a] > 1;bold=?1:0");
    // Moves the current colour away from the loaded one; applying the rule must bring back 10, 20,
    // 30 and not keep yellow.
    f.fontColor = Qt::yellow;
    f.applyHighlighting();
    QCOMPARE(f.fontColor, QColor(10, 20, 30));
    QCOMPARE(f.backgroundColor, QColor(1, 2, 3));
    QCOMPARE(f.font.weight(), 75);
}

// Hooks are found by name: the field's name followed by BeforeData or AfterData. The script can
// also reach fields by name and the engine as RptEngine.
void TstValues::globalScriptAndHooks()
{
    m_engine->loadReport(parse(
        "<Reports><Script><![CDATA[var run = '[RunName]';\n"
        "function hideBeforeData() { hide.setVisible(false); }\n"
        "function shoutAfterData(t) { return ToUpper(t) + '!'; }\n"
        "function quietAfterData(t) { }\n"
        "function brokenAfterData(t) { throw new Error('bad'); }\n"
        "var pages = RptEngine.pageList.length;\n"
        "var firstBand = RptEngine.getPage(0).getBand('b').dsName;]]></Script>"
        "<Report><ReportBand name='b' dataSourceName='dsx' type='MasterData'>"
        "<F name='hide'/><F name='shout'/><F name='quiet'/><F name='broken'/></ReportBand></Report></Reports>"));
    QTest::ignoreMessage(QtDebugMsg, "starting evaluate");
    // Variables in the script are replaced before it is evaluated, which is why run holds "Alpha".
    // The hooks exist only after this call.
    m_engine->processGlobalScript();
    QJSEngine *js = m_engine->scriptEngine1;
    QCOMPARE(js->globalObject().property("run").toString(), QStringLiteral("Alpha"));
    QCOMPARE(js->globalObject().property("pages").toInt(), 1);
    QCOMPARE(js->globalObject().property("firstBand").toString(), QStringLiteral("dsx"));
    const QList<RptFieldObject *> fields = m_engine->getPage(0)->bandList.first()->fields;
    // The result tells whether the field is still visible after its hook. A field without such a
    // hook, like the next one, stays visible.
    QCOMPARE(m_engine->runBeforeDataHook(fields.at(0)), false);
    QCOMPARE(m_engine->runBeforeDataHook(fields.at(1)), true);
    QCOMPARE(m_engine->runAfterDataHook(fields.at(1), "hey"), QStringLiteral("HEY!"));
    // A hook that returns nothing leaves the text as it was, instead of printing undefined.
    QCOMPARE(m_engine->runAfterDataHook(fields.at(2), "same"), QStringLiteral("same"));
    QCOMPARE(m_engine->runAfterDataHook(fields.at(0), "no hook"), QStringLiteral("no hook"));
    // brokenAfterData stands on the fifth line of the script. After the logged error the text
    // passes through unchanged.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Uncaught exception at line 5 : \"Error: bad\""));
    QCOMPARE(m_engine->runAfterDataHook(fields.at(3), "kept"), QStringLiteral("kept"));
}

// Collecting the same record repeatedly must not add entries, or sums and counts would grow with
// each pass.
void TstValues::collectingKeepsOneEntryPerRecord()
{
    m_engine->loadReport(parse("<Reports><Report><ReportBand type='MasterData'>"
                               "<F value='[a] [b]'/><F value='[a]'/><F type='line' value='[line]'/>"
                               "<F value='[hidden]'/></ReportBand></Report></Reports>"));
    RptBandObject *band = m_engine->getPage(0)->bandList.first();
    band->fields.at(3)->setVisible(false);
    m_engine->recNo = 3;
    m_engine->fillListOfValue(band);
    m_engine->fillListOfValue(band);
    // Only a and b remain: the second [a] is a repeat, the line field and the hidden field are
    // skipped, and the second pass adds nothing.
    QCOMPARE(m_engine->valueList.size(), 2);
    QCOMPARE(m_engine->valueList.at(0).name, QStringLiteral("a"));
    QCOMPARE(m_engine->valueList.at(0).recNo, 3);
    QCOMPARE(m_engine->valueList.at(1).value.toString(), QStringLiteral("3"));
    // Someone else clearing the list does not confuse the index.
    m_engine->valueList.clear();
    m_engine->fillListOfValue(band);
    QCOMPARE(m_engine->valueList.size(), 2);
    // The refilled entries belong to record 3, so the count is 3 + 1 = 4.
    QCOMPARE(m_engine->getInternalVariable("LineCount", QString()).toInt(), 4);
}

void TstValues::images()
{
    // The brackets are removed before the host is asked, since it compares with the bare name.
    QCOMPARE(m_engine->sectionValueImage("[Logo]").size(), QSize(3, 2));
    QVERIFY(m_engine->sectionValueImage("[Other]").isNull());
    QVERIFY(m_engine->sectionFieldImage("[ds.pic]").isNull());
}

// Replacing works as a loop: find the first alias, replace it, search again until the result is
// empty. Both bracket kinds are found, in text order.
void TstValues::richTextAliases()
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("Run [RunName] on <Page>"));
    QCOMPARE(m_engine->findAliasinTHML(&doc), QStringLiteral("[RunName]"));
    m_engine->replaceinHTML(&doc, "[RunName]", "Alpha");
    QCOMPARE(m_engine->findAliasinTHML(&doc), QStringLiteral("<Page>"));
    m_engine->replaceinHTML(&doc, "<Page>", "2");
    QCOMPARE(doc.toPlainText(), QStringLiteral("Run Alpha on 2"));
    QCOMPARE(m_engine->findAliasinTHML(&doc), QString());
    doc.setPlainText(QStringLiteral("open [end"));
    // Without a closing bracket the alias reaches to the end of the text, so the result is not
    // empty.
    QCOMPARE(m_engine->findAliasinTHML(&doc), QStringLiteral("[end"));
}

} // namespace tst_values
using tst_values::TstValues;

QTEST_MAIN(TstValues)
#include "tst_values.moc"
