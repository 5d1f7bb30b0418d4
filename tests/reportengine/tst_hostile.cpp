// Report templates and the values they print are outside input: names, notes and trail names
// typed into run files and units. Values are text and never evaluated or read as markup;
// oversized templates and sizes are refused or bounded. Run under the sanitizers.
#include "rptfixture.h"
#include "rptscriptengine.h"

#include <QBuffer>
#include <QtTest>

// File-local names stay in a namespace of this file: test files are also compiled
// together in one translation unit (support/testbatch.h).
namespace tst_hostile {

using namespace RptFixture;

namespace {

// Host answers by variable name.
using Values = QHash<QString, QString>;

// The table is copied into the function, so callers may pass a temporary. A name it lacks gives an
// invalid QVariant, which differs from an empty text.
void answer(Host &host, const Values &values)
{
    host.values = [values](const QString &name, int, int) -> QVariant {
        return values.contains(name) ? QVariant(values.value(name)) : QVariant();
    };
}

} // namespace

// The tests give the same kind of text to each place a value can enter: printed text, conditions,
// the global script and rich text. They share one folder, so files are named per test or data row,
// or written again before use.
class TstHostile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void valuesAreText_data();
    void valuesAreText();
    void conditionsTakeValuesAsData_data();
    void conditionsTakeValuesAsData();
    void globalScriptTakesValuesAsData();
    void richTextValuesAreEscaped_data();
    void richTextValuesAreEscaped();
    void oversizedTemplatesRefused_data();
    void oversizedTemplatesRefused();
    void hugeBorderWidths_data();
    void hugeBorderWidths();

private:
    QTemporaryDir m_dir;
};

void TstHostile::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

// Each row gives a template text, the host's answer for V and the exact print. The template's own
// expressions must still be computed while the same signs inside a value stay text.
void TstHostile::valuesAreText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("expression in a value") << "[V]" << "<ToUpper('injected')>" << "<ToUpper('injected')>";
    QTest::newRow("endless loop in a value") << "[V]" << "<while(true){}>" << "<while(true){}>";
    // The template's <1+1> prints 2, but the value's <3+3> prints as written, so expressions are
    // found in the template and not in the text after the values are filled in.
    QTest::newRow("closing tag in a value keeps the template's expression")
        << "Name: [V] <1+1>" << "</b><3+3>" << "Name: </b><3+3> 2";
    // The quote in the value must not end the literal: the whole value is upper-cased as one
    // string, including the word ToUpper in it.
    QTest::newRow("value inside a single-quoted literal")
        << "<ToUpper('[V]')>" << "a') + ToUpper('b" << "A') + TOUPPER('B";
    QTest::newRow("value inside a double-quoted literal") << "<ToUpper(\"[V]\")>" << "q\"u'o" << "Q\"U'O";
    // Backtick literals compute ${...}, so that sequence has to be neutralised as well as quotes.
    QTest::newRow("value inside a template literal") << "<`[V]`>" << "${ToUpper('x')}" << "${ToUpper('x')}";
    // The value ends in one backslash. Left as it is, it would escape the closing quote and run
    // the literal on into the rest of the expression.
    QTest::newRow("backslash stays in its literal") << "<'[V]' + 'z'>" << "back\\" << "back\\z";
    // Whatever is added to protect the quote must vanish again when the script is read: i, t,
    // quote and s make 4.
    QTest::newRow("quote counts as one character") << "<'[V]'.length>" << "it's" << "4";
    // A bare value that is no number becomes a string, so the loop is joined with '!' and not run.
    QTest::newRow("bare value is a string") << "<[V] + '!'>" << "while(true){}" << "while(true){}!";
    QTest::newRow("bare number still computes") << "<[V] * 2>" << "21" << "42";
    QTest::newRow("negative number") << "<1 - [V]>" << "-1" << "2";
    // Filling in happens once: the [W] that came from the value stays, and the template's own [W]
    // becomes w.
    QTest::newRow("value naming another variable") << "[V] and [W]" << "[W]" << "[W] and w";
    QTest::newRow("if condition compares the value")
        << "<if ([V] == 'x') {'yes'} else {'no'}>" << "x" << "yes";
    // The value is compared as a whole with 'x' and differs, so the else branch prints.
    QTest::newRow("if condition with a hostile value")
        << "<if ([V] == 'x') {'yes'} else {'no'}>" << "x') || ('1" << "no";
}

void TstHostile::valuesAreText()
{
    QFETCH(QString, text);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    RptEngine engine;
    Host host(engine);
    answer(host, {{"V", value}, {"W", "w"}});
    QCOMPARE(engine.sectionField(nullptr, text, false, false, QString(), QString()), expected);
}

// The same rule for conditions that decide whether a field is printed. The values marked false
// would make the condition true if they were read as code.
void TstHostile::conditionsTakeValuesAsData_data()
{
    QTest::addColumn<QString>("printing");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("visible");
    QTest::newRow("string compare") << "[V] == 'Alpha'" << "Alpha" << true;
    QTest::newRow("quote breaks out") << "[V] == 'Alpha'" << "x' || true || '" << false;
    // V answers the text [W] and W answers something else, so they differ. Were the first answer
    // filled in again, both sides would be equal and the field would show.
    QTest::newRow("value naming another variable") << "[V] == [W]" << "[W]" << false;
    QTest::newRow("inside a literal") << "'[V]' == 'Alpha'" << "Alpha' || true || '" << false;
    QTest::newRow("numbers") << "[V] > 1" << "2" << true;
}

void TstHostile::conditionsTakeValuesAsData()
{
    QFETCH(QString, printing);
    QFETCH(QString, value);
    QFETCH(bool, visible);
    RptEngine engine;
    Host host(engine);
    // [W] answers a text that would be true as code.
    answer(host, {{"V", value}, {"W", "' || true || '"}});
    RptFieldObject field;
    field.printing = printing;
    QCOMPARE(engine.isFieldVisible(&field), visible);
}

// One value stands inside quotes and one stands bare, the two ways a script can take a variable.
// Read as code, either would create a global named injected.
void TstHostile::globalScriptTakesValuesAsData()
{
    const QString xml = document(page(band("ReportTitle", 100, label("t", "x", 0, 0, 400, 40))),
                                 QStringLiteral("var rider = '[Rider]'; var laps = [Laps];"));
    RptEngine engine;
    Host host(engine);
    answer(host, {{"Rider", "'; injected = 1; '"}, {"Laps", "2; injected = 2"}});
    QVERIFY(engine.loadReport(write(m_dir, "script.xml", xml)));
    QTest::ignoreMessage(QtDebugMsg, "starting evaluate");
    engine.processGlobalScript();
    // typeof gives "undefined" for a name that was never declared instead of throwing, so it can
    // ask whether the assignment ran. It must use the same script engine that ran the global
    // script.
    QCOMPARE(RptScriptEngine::evaluateScript(engine.scriptEngine1, "typeof injected").toString(),
             QStringLiteral("undefined"));
    QCOMPARE(RptScriptEngine::evaluateScript(engine.scriptEngine1, "rider").toString(),
             QStringLiteral("'; injected = 1; '"));
    QCOMPARE(RptScriptEngine::evaluateScript(engine.scriptEngine1, "laps").toString(),
             QStringLiteral("2; injected = 2"));
}

// What is printed equals the value character for character, so even &amp; shows as typed. IMAGE is
// replaced in both columns by the address of a file made during the test.
void TstHostile::richTextValuesAreEscaped_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("printed");
    QTest::newRow("image tag") << "<img src='IMAGE'>" << "Rider: <img src='IMAGE'> end";
    QTest::newRow("markup") << "<b>bold</b> &amp; co" << "Rider: <b>bold</b> &amp; co end";
    QTest::newRow("value naming another variable") << "[W]" << "Rider: [W] end";
    QTest::newRow("internal variable") << "<Page>" << "Rider: <Page> end";
}

void TstHostile::richTextValuesAreEscaped()
{
    QFETCH(QString, value);
    QFETCH(QString, printed);
    // A real local image a value names.
    QImage red(32, 32, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString imagePath = m_dir.filePath(QStringLiteral("local.png"));
    QVERIFY(red.save(imagePath));
    const QString imageUrl = QUrl::fromLocalFile(imagePath).toString();
    value.replace(QLatin1String("IMAGE"), imageUrl);
    printed.replace(QLatin1String("IMAGE"), imageUrl);

    const QString rich = field({{"type", "textRich"},
                                {"name", "r"},
                                {"value", "<p>Rider: [V] end</p>"},
                                {"left", "0"},
                                {"top", "0"},
                                {"width", "800"},
                                {"height", "200"}});
    RptEngine engine;
    // Answers requests to open an address with success and opens nothing.
    engine.setUrlOpener([](const QUrl &) { return true; });
    Host host(engine);
    // If the value [W] were filled in a second time, the word "leaked" would appear in the printed
    // text.
    answer(host, {{"V", value}, {"W", "leaked"}});
    const QString pdf = renderPdf(engine, m_dir, document(page(band("ReportTitle", 300, rich))),
                                  QStringLiteral("rich_%1").arg(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(pdfImageCount(pdf), 0);
    // (The PDF's text may set "fi" as one ligature.)
    QCOMPARE(pdfText(pdf, 1).replace(QChar(0xFB01), QLatin1String("fi")), printed);
}

// Depth counts the root element, padding is added in bytes. 65 shifted left by 20 is 68157440
// bytes, computed in qint64; that row nests only two deep, so size alone is the reason for the
// refusal.
void TstHostile::oversizedTemplatesRefused_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<qint64>("padding");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QString>("warning");
    QTest::newRow("50,000 nested elements") << 50000 << qint64(0) << false << "Report template nested too deeply";
    QTest::newRow("60 nested elements") << 60 << qint64(0) << true << "";
    QTest::newRow("larger than any template") << 2 << (qint64(65) << 20) << false << "Report template too large";
}

void TstHostile::oversizedTemplatesRefused()
{
    QFETCH(int, depth);
    QFETCH(qint64, padding);
    QFETCH(bool, loads);
    QFETCH(QString, warning);
    RptEngine engine;
    // A valid template first: a refused one leaves it in force.
    QVERIFY(engine.loadReport(write(m_dir, "good.xml", document(page(band("ReportTitle", 100, ""))))));
    QCOMPARE(engine.pageList.size(), 1);

    QByteArray xml = "<?xml version='1.0'?>\n<Reports>";
    // Reports is the first level, so depth 60 needs 59 nested elements inside it.
    xml += QByteArray("<a>").repeated(depth - 1);
    xml += QByteArray("</a>").repeated(depth - 1);
    xml += "</Reports>";
    const QString path = m_dir.filePath(QStringLiteral("hostile.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(xml), qint64(xml.size()));
    if (padding > 0)
        QVERIFY(file.resize(xml.size() + padding)); // a sparse tail of zero bytes
    file.close();

    // The pattern is tied to the start only, so details may follow the fixed words. The row that
    // loads expects no warning.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^%1").arg(warning)));
    QCOMPARE(engine.loadReport(path), loads);
    // The nested elements are not pages, so a template that loads leaves 0 pages, while a refused
    // one keeps the single page of the valid template.
    QCOMPARE(engine.pageList.size(), loads ? 0 : 1);
}

// The widths are the largest and smallest int. Adding to the first overflows, and the second has
// no positive counterpart, so changing its sign overflows too. Page frame, field border and line
// are each given such a width.
void TstHostile::hugeBorderWidths_data()
{
    QTest::addColumn<QString>("xml");
    const QList<QPair<QString, QString>> frame{
        {"border", "1"}, {"borderWidth", "2147483647"}, {"borderColor", "rgba(0,0,0,255)"}};
    const QString title = band("ReportTitle", 100, label("t", "Frame", 0, 0, 400, 40));
    QTest::newRow("page frame") << document(page(title, frame));
    QTest::newRow("field border")
        << document(page(band("ReportTitle", 100,
                              label("t", "Border", 0, 0, 400, 40,
                                    {{"borderWidth", "2147483647"},
                                     {"borderColor", "rgba(0,0,0,255)"},
                                     {"borderTop", "rgba(0,0,0,255)"}}))));
    QTest::newRow("negative field border")
        << document(page(band("ReportTitle", 100,
                              label("t", "Border", 0, 0, 400, 40,
                                    {{"borderWidth", "-2147483648"},
                                     {"borderColor", "rgba(0,0,0,255)"},
                                     {"borderTop", "rgba(0,0,0,255)"}}))));
    QTest::newRow("line") << document(page(band("ReportTitle", 100,
                                                field({{"type", "line"},
                                                       {"lineStartX", "0"},
                                                       {"lineStartY", "0"},
                                                       {"lineEndX", "400"},
                                                       {"lineEndY", "40"},
                                                       {"borderWidth", "2147483647"},
                                                       {"borderColor", "rgba(0,0,0,255)"}}))));
}

// There is no fixed look to compare; the print has to finish and still give exactly one page.
void TstHostile::hugeBorderWidths()
{
    QFETCH(QString, xml);
    RptEngine engine;
    engine.setUrlOpener([](const QUrl &) { return true; });
    const QString pdf = renderPdf(engine, m_dir, xml, QStringLiteral("border_%1").arg(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(pdfPages(pdf), 1);
}

} // namespace tst_hostile
using tst_hostile::TstHostile;

QTEST_MAIN(TstHostile)
#include "tst_hostile.moc"
