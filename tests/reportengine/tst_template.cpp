// Template documents load into page, band and field objects with the format's rules for
// absent and empty attributes, colour text, type detection, lookups, geometry, diagrams and
// the HTML fragments of fields.
#include "rptbandobject.h"
#include "rptcrosstabobject.h"
#include "rptengine.h"
#include "rptfieldobject.h"
#include "rptpageobject.h"

#include <QDomDocument>
#include <QtCharts/QBarSeries>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtTest>

// File-local names stay in a namespace of this file: test files are also compiled
// together in one translation unit (support/testbatch.h).
namespace tst_template {

using namespace QtCharts;

namespace {

// Turns fixture text into a DOM document. Malformed XML ends the whole run through qFatal instead
// of failing one check, so a typo in a fixture can't look like a loader error.
QDomDocument parse(const QString &xml)
{
    QDomDocument doc;
    QString error;
    int line = 0;
    if (!doc.setContent(xml, &error, &line))
        qFatal("fixture does not parse: %s at line %d", qPrintable(error), line);
    // QDomDocument is a shared handle, so returning it by value doesn't copy the tree.
    return doc;
}

// A template with one page holding one band with the given field elements.
QString oneBand(const QString &fields, const QString &bandAttrs = QStringLiteral("type=\"MasterData\""))
{
    // The two-argument form of arg fills both places in one pass, so a "%1" inside the attributes
    // or fields stays as text. Chained arg calls would substitute into it.
    return QStringLiteral("<Reports><Report><ReportBand %1>%2</ReportBand></Report></Reports>").arg(bandAttrs, fields);
}

// Gives the first field of the first band of page 0, or null when the page, the band or the field
// is not there. Loading another template replaces the pages, so the pointer has to be fetched
// again after each loadReport.
RptFieldObject *firstField(RptEngine &engine)
{
    RptPageObject *page = engine.getPage(0);
    if (!page || page->bandList.isEmpty() || page->bandList.first()->fields.isEmpty())
        return nullptr;
    return page->bandList.first()->fields.first();
}

// Wraps the attribute text in one field element, loads it into the given engine and returns the
// resulting field. The attributes must bring their own quotes. The caller keeps the engine alive
// while it uses the field.
RptFieldObject *loadField(RptEngine &engine, const QString &fieldAttrs)
{
    engine.loadReport(parse(oneBand(QStringLiteral("<TContainerField %1/>").arg(fieldAttrs))));
    return firstField(engine);
}

} // namespace

// QtTest runs the private slots as tests, except that a slot ending in _data fills the rows for
// the slot of the same name. Each test builds its own engines and objects, so no state passes from
// one test to another and new slots can go in any order.
class TstTemplate : public QObject
{
    Q_OBJECT

private slots:
    void colourText_data();
    void colourText();
    void colourTextRoundTrip();
    void pageWithoutAttributes();
    void pageAttributes();
    void emptyAttributeIsNotAbsent();
    void bandAttributes();
    void commentBecomesEmptyLabel();
    void fieldAttributes();
    void borderWidth_data();
    void borderWidth();
    void typeDetection_data();
    void typeDetection();
    void fieldTypeNames();
    void alignment_data();
    void alignment();
    void penStyle_data();
    void penStyle();
    void bandLookup();
    void nameLookups();
    void geometry();
    void scriptElements();
    void deletedObjectsLeaveTheLists();
    void crossTabParameters();
    void lineDiagram();
    void staticDiagramKeepsData();
    void pieTakesLastEntry();
    void barDiagramIsRebuilt();
    void diagramEdgeCases();
    void labelHtml();
    void imageHtml();
};

// Values are streamed in the order of the addColumn calls, and colourText fetches them by column
// name, so a renamed or moved column has to change in both places.
void TstTemplate::colourText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("a");
    QTest::newRow("rgba") << "rgba(10,20,30,40)" << true << 10 << 20 << 30 << 40;
    // A missing fourth part counts as alpha 0, not as opaque.
    QTest::newRow("alpha missing is transparent") << "rgba(255,0,0)" << true << 255 << 0 << 0 << 0;
    // The channel numbers of this row are placeholders, because colourText returns before it
    // fetches them.
    QTest::newRow("empty is invalid") << "" << false << 0 << 0 << 0 << 0;
    QTest::newRow("no brackets") << "0,128,255,255" << true << 0 << 128 << 255 << 255;
    // Each channel is limited to 0..255 on its own: 300 becomes 255 and -5 becomes 0, and the
    // colour stays valid.
    QTest::newRow("clamped") << "rgba(300,-5,0,255)" << true << 255 << 0 << 0 << 255;
    QTest::newRow("no closing bracket") << "rgba(1,2,3,4" << true << 1 << 2 << 3 << 4;
    // An unreadable or empty part becomes 0 but keeps its position, so 7 is still green and 9 is
    // still alpha.
    QTest::newRow("garbage parts") << "rgba(x,7,,9)" << true << 0 << 7 << 0 << 9;
    QTest::newRow("prefix ignored") << "foo(5,6,7,8)" << true << 5 << 6 << 7 << 8;
}

void TstTemplate::colourText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const QColor c = colorFromString(text);
    QCOMPARE(c.isValid(), valid);
    // An invalid QColor differs from QColor(0, 0, 0, 0), which is valid and fully transparent, so
    // the channel comparison below would fail for the empty text.
    if (!valid)
        return;
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    QFETCH(int, a);
    QCOMPARE(c, QColor(r, g, b, a));
}

void TstTemplate::colourTextRoundTrip()
{
    QCOMPARE(colorToString(Qt::white), QStringLiteral("rgba(255,255,255,255)"));
    // The first sample is transparent black. It must come back as a valid colour and not turn into
    // the invalid one that empty text gives.
    for (const QColor &c : {QColor(0, 0, 0, 0), QColor(1, 2, 3, 4), QColor(255, 128, 7, 200)})
        QCOMPARE(colorFromString(colorToString(c)), c);
}

// Pins the page defaults when no attribute is present. Most are zero or off, but the watermark
// opacity is 0.5 although the watermark itself is off.
void TstTemplate::pageWithoutAttributes()
{
    RptEngine engine;
    QVERIFY(engine.loadReport(parse("<Reports><Report/></Reports>")));
    QCOMPARE(engine.pageList.size(), 1);
    RptPageObject *p = engine.getPage(0);
    QCOMPARE(p->pageWidth, 0);
    QCOMPARE(p->pageHeight, 0);
    QCOMPARE(p->marginsLeft + p->marginsRight + p->marginsTop + p->marginsBottom, 0);
    QCOMPARE(p->border, false);
    QCOMPARE(p->borderColor.isValid(), false);
    QCOMPARE(p->watermark, false);
    // The expected value is a float literal because QCOMPARE needs both sides to have the same
    // type.
    QCOMPARE(p->watermarkOpacity, 0.5f);
    QVERIFY(p->watermarkPixmap.isNull());
    QCOMPARE(p->report, &engine);
    QVERIFY(p->bandList.isEmpty());
}

// Covers a fully described page, a second page with unusable watermark values and, in a separate
// load, a picture that is too large.
void TstTemplate::pageAttributes()
{
    // Width and height differ so that a swapped size would show up in the check on the loaded
    // pixmap.
    QImage img(4, 3, QImage::Format_ARGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    const QString xml = QStringLiteral(
                            "<Reports><Report pageWidth='840' pageHeight='1188' marginsLeft='40' marginsRight='41' "
                            "marginsTop='42' marginsBottom='43' orientation='1' pageNo='7' border='1' borderWidth='3' "
                            "borderColor='rgba(1,2,3,255)' borderStyle='dashed' watermark='1' watermarkOpacity='0.25' "
                            "watermarkPixmap='%1'><Other/><ReportBand type='PageHeader'/></Report>"
                            "<Report watermarkOpacity='3.1829936871890069e-312' watermarkPixmap='notbase64!'/></Reports>")
                            .arg(QString::fromLatin1(png.toBase64()));
    RptEngine engine;
    QVERIFY(engine.loadReport(parse(xml)));
    QCOMPARE(engine.pageList.size(), 2);
    RptPageObject *p = engine.getPage(0);
    QCOMPARE(p->pageWidth, 840);
    QCOMPARE(p->pageHeight, 1188);
    QCOMPARE(p->marginsRight, 41);
    QCOMPARE(p->marginsBottom, 43);
    QCOMPARE(p->orientation, 1);
    QCOMPARE(p->pageNo, 7);
    QVERIFY(p->border);
    QCOMPARE(p->borderWidth, 3);
    // QColor with three arguments has alpha 255, which matches the fourth part of the attribute
    // text.
    QCOMPARE(p->borderColor, QColor(1, 2, 3));
    QCOMPARE(p->borderStyle, QStringLiteral("dashed"));
    QVERIFY(p->watermark);
    QCOMPARE(p->watermarkOpacity, 0.25f);
    QCOMPARE(p->watermarkPixmap.size(), QSize(4, 3));
    // The page has two child elements, but Other is not a band and is skipped, which leaves one
    // entry.
    QCOMPARE(p->bandList.size(), 1);
    QCOMPARE(p->bandList.first()->page, p);
    // A picture whose header claims more pixels than a page could use is not decoded.
    QImage wide(9000, 8000, QImage::Format_Mono);
    // The QImage constructor leaves its pixels uninitialised, so they are filled first. One bit
    // per pixel keeps the 9000 by 8000 picture near 9 MB in memory, and a uniform fill compresses
    // to a small PNG.
    wide.fill(0);
    QByteArray widePng;
    QBuffer wideBuf(&widePng);
    wideBuf.open(QIODevice::WriteOnly);
    // The save is checked because an empty attribute would also give a null pixmap, and the test
    // would then pass without reaching the size limit.
    QVERIFY(wide.save(&wideBuf, "PNG"));
    engine.loadReport(parse(QStringLiteral("<Reports><Report watermarkPixmap='%1'/></Reports>")
                                .arg(QString::fromLatin1(widePng.toBase64()))));
    QVERIFY(engine.getPage(0)->watermarkPixmap.isNull());
    // The oversized template replaced both earlier pages, so the first one is loaded again to look
    // at its second page.
    engine.loadReport(parse(xml));
    // Single precision turns the designer's denormal into 0; bad data gives no picture.
    QCOMPARE(engine.getPage(1)->watermarkOpacity, 0.0f);
    QVERIFY(engine.getPage(1)->watermarkPixmap.isNull());
}

// An attribute that is present but empty is converted as empty text and does not get the default
// of an absent one. Opacity becomes 0 instead of 0.5, border width 0 instead of 1, printing empty
// instead of "1" and text wrap off instead of on.
void TstTemplate::emptyAttributeIsNotAbsent()
{
    RptEngine engine;
    engine.loadReport(parse("<Reports><Report watermarkOpacity='' watermark=''/></Reports>"));
    QCOMPARE(engine.getPage(0)->watermarkOpacity, 0.0f);
    RptFieldObject *f = loadField(engine, "backgroundColor='' printing='' borderWidth='' textWrap='' type=''");
    QVERIFY(!f->backgroundColor.isValid());
    QVERIFY(!f->baseBackgroundColor.isValid());
    QCOMPARE(f->printing, QString());
    QCOMPARE(f->borderWidth, 0);
    QCOMPARE(f->textWrap, false);
    // The type is the exception here: empty and absent both give a label.
    QCOMPARE(int(f->type), int(RptName::label));
}

// Checks a band with its attributes set, one with an unknown type, one with none, and a band
// constructed without a template.
void TstTemplate::bandAttributes()
{
    RptEngine engine;
    engine.loadReport(parse(
        "<Reports><Report>"
        "<ReportBand name='b1' height='30' width='700' left='1' right='2' groupingField='[a],[b]' groupLevel='2' "
        "showInGroup='1' startNewNumeration='1' startNewPage='1' bandNo='3' dataSourceName='ds' type='DataGroupHeader'/>"
        "<ReportBand type='Unknown'/><ReportBand/></Report></Reports>"));
    RptPageObject *p = engine.getPage(0);
    QCOMPARE(p->bandList.size(), 3);
    RptBandObject *b = p->bandList.at(0);
    QCOMPARE(b->name, QStringLiteral("b1"));
    // Bands keep their name in the name member and leave the QObject name empty, unlike fields,
    // which set both.
    QVERIFY(b->objectName().isEmpty());
    QCOMPARE(b->height, 30);
    // The real height starts out equal to the height from the template.
    QCOMPARE(b->realHeight, 30);
    QCOMPARE(b->width, 700);
    QCOMPARE(b->left, 1);
    QCOMPARE(b->right, 2);
    QCOMPARE(b->groupingField, QStringLiteral("[a],[b]"));
    QCOMPARE(b->groupLevel, 2);
    QVERIFY(b->showInGroup && b->startNewNumeration && b->startNewPage);
    QCOMPARE(b->bandNo, 3);
    QCOMPARE(b->dsName, QStringLiteral("ds"));
    QCOMPARE(int(b->type), int(RptName::DataGroupHeader));
    // No attribute sets this flag: a loaded band has it on, while the band constructed at the end
    // of this test has it off.
    QVERIFY(b->sortDataInGroup);
    QVERIFY(!b->groupHeaderEachlevel);
    // Absent values: band number 1, flags off; an unknown type leaves the band untyped.
    RptBandObject *u = p->bandList.at(1);
    QCOMPARE(int(u->type), 0);
    QCOMPARE(u->bandNo, 1);
    QCOMPARE(u->groupLevel, 0);
    QVERIFY(!u->startNewPage);
    QCOMPARE(int(p->bandList.at(2)->type), 0);
    // Type 0 matches none of the kinds 1 to 9, so an untyped band stays in the list but a lookup
    // by kind does not return it.
    for (int t = 1; t <= 9; ++t)
        QVERIFY(p->findBand(t, 1, 0) != u);
    // A band made in code starts empty.
    RptBandObject fresh;
    QCOMPARE(fresh.bandNo, 0);
    // The loader gives bandNo 1 and turns sorting on, whereas the bare constructor gives 0 and
    // off. Code that builds bands by hand has to set both if it needs them to behave like loaded
    // ones.
    QVERIFY(!fresh.sortDataInGroup);
}

// Every node inside the band of this fixture makes a field, including the comment. That field has
// no attributes, so it also shows the defaults of a loaded field.
void TstTemplate::commentBecomesEmptyLabel()
{
    RptEngine engine;
    engine.loadReport(parse(oneBand("<!-- designer note --><TContainerField name='x'/>")));
    RptBandObject *band = engine.getPage(0)->bandList.first();
    // The comment takes index 0 and the real field index 1, so positions in the list count such
    // nodes too.
    QCOMPARE(band->fields.size(), 2);
    RptFieldObject *f = band->fields.first();
    QCOMPARE(int(f->type), int(RptName::label));
    QVERIFY(f->name.isEmpty());
    QVERIFY(f->value.isEmpty());
    QCOMPARE(f->getWidth(), 0);
    QCOMPARE(f->getHeight(), 0);
    // The default is the text "1", not a bool, because printing can also hold an expression such
    // as "[x] > 1".
    QCOMPARE(f->printing, QStringLiteral("1"));
    QCOMPARE(f->borderWidth, 1);
    QCOMPARE(f->borderStyle, QStringLiteral("solid"));
    QCOMPARE(f->imgFormat, QStringLiteral("PNG"));
    QVERIFY(f->textWrap);
    QCOMPARE(f->barcodeType, 13);
    QCOMPARE(f->barcodeHeight, 50);
    QCOMPARE(f->ignoreAspectRatio, 1);
    QVERIFY(f->picture.isEmpty());
    QCOMPARE(f->font.pointSize(), 12);
    // A loaded field without alignment attributes has no flags at all, which differs from a field
    // made in code (0x81, see the alignment test).
    QCOMPARE(int(f->alignment), 0);
    // Absent colours stay invalid: nothing is painted for them.
    QVERIFY(!f->fontColor.isValid());
    QVERIFY(!f->borderTop.isValid());
    QVERIFY(!f->borderColor.isValid());
    QCOMPARE(f->band, band);
    QCOMPARE(f->report, &engine);
}

// Sets nearly every field attribute at once, mostly to values that differ from the defaults, so an
// attribute that is not read shows up as a default.
void TstTemplate::fieldAttributes()
{
    RptEngine engine;
    RptFieldObject *f = loadField(
        engine,
        "name='f1' value='Price&amp;Acirc;: [x]' left='10' top='20' width='100' height='30' "
        "borderTop='rgba(1,0,0,255)' borderBottom='rgba(2,0,0,255)' borderLeft='rgba(3,0,0,255)' "
        "borderRight='rgba(4,0,0,255)' borderColor='rgba(5,0,0,255)' borderStyle='dotted' rotate='3' "
        "aligmentH='hRight' aligmentV='vCenter' autoHeight='1' fontSize='0' fontFamily='DejaVu Sans' fontBold='1' "
        "fontItalic='1' fontUnderline='1' fontStrikeout='1' backgroundColor='rgba(0,255,0,255)' "
        "fontColor='rgba(0,0,255,255)' imgFormat='JPG' textWrap='0' format='N# ###.##2' input_format='Dyyyy' "
        "barcodeType='7' barcodeFrameType='2' barcodeHeight='9' ignoreAspectRatio='0' lineStartX='1' lineEndX='2' "
        "lineStartY='3' lineEndY='4' arrowStart='1' arrowEnd='1' highlighting='c;bold=1' printing='[x] > 1' "
        "renderingMode='1' ZValue='5' groupName='g'");
    QVERIFY(f);
    QCOMPARE(f->name, QStringLiteral("f1"));
    QCOMPARE(f->objectName(), QStringLiteral("f1"));
    // The XML parser turns "&amp;" into "&", so the loader sees "Price&Acirc;: [x]". It removes
    // "&Acirc" and leaves the semicolon, which gives "Price;: [x]".
    QCOMPARE(f->value, QStringLiteral("Price;: [x]"));
    // QRect stores inclusive corners, so right is 10 + 100 - 1 = 109 and bottom is 20 + 30 - 1 =
    // 49.
    QCOMPARE(f->geometry, QRect(QPoint(10, 20), QPoint(109, 49)));
    QCOMPARE(f->borderTop, QColor(1, 0, 0));
    QCOMPARE(f->borderRight, QColor(4, 0, 0));
    QCOMPARE(f->borderColor, QColor(5, 0, 0));
    QCOMPARE(f->borderStyle, QStringLiteral("dotted"));
    QCOMPARE(f->rotate, 3);
    // The horizontal and vertical attributes are read separately and combined into one set of
    // flags.
    QCOMPARE(int(f->alignment), int(Qt::AlignRight | Qt::AlignVCenter));
    QVERIFY(f->autoHeight);
    // A font size of 0 is not usable as a point size and falls back to the default 12.
    QCOMPARE(f->font.pointSize(), 12);
    // QFont reports the family it was asked for, so this holds even where the font is not
    // installed.
    QCOMPARE(f->font.family(), QStringLiteral("DejaVu Sans"));
    // 75 is the value of QFont::Bold in Qt 5.
    QCOMPARE(f->font.weight(), 75);
    QVERIFY(f->font.italic() && f->font.underline() && f->font.strikeOut());
    QCOMPARE(f->backgroundColor, QColor(0, 255, 0));
    // The base colours start as copies of the loaded ones, so the template's colour is still known
    // if the current one changes.
    QCOMPARE(f->baseBackgroundColor, QColor(0, 255, 0));
    QCOMPARE(f->fontColor, QColor(0, 0, 255));
    QCOMPARE(f->baseFontColor, QColor(0, 0, 255));
    QCOMPARE(f->imgFormat, QStringLiteral("JPG"));
    QVERIFY(!f->textWrap);
    QCOMPARE(f->format, QStringLiteral("N# ###.##2"));
    QCOMPARE(f->input_format, QStringLiteral("Dyyyy"));
    QCOMPARE(f->barcodeType, 7);
    QCOMPARE(f->barcodeFrameType, 2);
    QCOMPARE(f->barcodeHeight, 9);
    QCOMPARE(f->ignoreAspectRatio, 0);
    // The list follows the order start x, end x, start y, end y, not point by point.
    QCOMPARE(QList<int>({f->lineStartX, f->lineEndX, f->lineStartY, f->lineEndY}), QList<int>({1, 2, 3, 4}));
    QVERIFY(f->arrowStart && f->arrowEnd);
    QCOMPARE(f->highlighting, QStringLiteral("c;bold=1"));
    QCOMPARE(f->printing, QStringLiteral("[x] > 1"));
    QCOMPARE(f->renderingMode, 1);
}

// Separates the absent attribute, which gives 1, from text that cannot be read as a whole number,
// which gives 0.
void TstTemplate::borderWidth_data()
{
    QTest::addColumn<QString>("attrs");
    QTest::addColumn<int>("width");
    QTest::newRow("absent") << "" << 1;
    // A "px" suffix is dropped before the conversion.
    QTest::newRow("px") << "borderWidth='2px'" << 2;
    QTest::newRow("plain") << "borderWidth='4'" << 4;
    // A fraction is neither rounded nor cut to 1: the integer conversion fails and leaves 0.
    QTest::newRow("fraction") << "borderWidth='1.5'" << 0;
    QTest::newRow("empty") << "borderWidth=''" << 0;
}

void TstTemplate::borderWidth()
{
    QFETCH(QString, attrs);
    QFETCH(int, width);
    RptEngine engine;
    QCOMPARE(loadField(engine, attrs)->borderWidth, width);
}

// The row index doubles as the expected enum value, so the names must stand in the order of
// RptName::FieldType, from label at 0 to crossTab at 13. The spelling "reactangle" belongs to the
// format and must stay as it is.
void TstTemplate::typeDetection_data()
{
    QTest::addColumn<QString>("attrs");
    QTest::addColumn<int>("type");
    QTest::newRow("absent") << "" << int(RptName::label);
    const QStringList names = {"label",   "labelImage", "textRich", "image",   "diagram", "reactangle", "roundedReactangle",
                               "circle",  "triangle",   "rhombus",  "line",    "barcode", "DatabaseImage", "crossTab"};
    for (int i = 0; i < names.size(); ++i)
        QTest::newRow(qPrintable(names.at(i))) << QStringLiteral("type='%1'").arg(names.at(i)) << i;
    // Type names are case-sensitive, and an unmatched one gives a label, just like an unknown
    // name.
    QTest::newRow("capital Label falls back") << "type='Label'" << int(RptName::label);
    QTest::newRow("unknown") << "type='sparkline'" << int(RptName::label);
    // A picture overrides the diagram and line types, while the circle row below keeps its own
    // type.
    QTest::newRow("diagram with picture is image") << "type='diagram' picture='AAAA'" << int(RptName::image);
    QTest::newRow("line with picture is image") << "type='line' picture='AAAA'" << int(RptName::image);
    QTest::newRow("circle keeps type with picture") << "type='circle' picture='AAAA'" << int(RptName::circle);
    // The literal value "text" in the picture attribute counts as no picture, so the line stays a
    // line.
    QTest::newRow("picture text is no picture") << "type='line' picture='text'" << int(RptName::line);
}

void TstTemplate::typeDetection()
{
    QFETCH(QString, attrs);
    QFETCH(int, type);
    RptEngine engine;
    RptFieldObject *f = loadField(engine, attrs);
    QCOMPARE(int(f->type), type);
    // The chart and cross tab objects exist just for their own types and are null otherwise. A
    // diagram turned into an image by its picture therefore has no chart, and code must test the
    // pointers first.
    QCOMPARE(f->chart != nullptr, type == RptName::diagram);
    QCOMPARE(f->crossTab != nullptr, type == RptName::crossTab);
}

// The reverse mapping has to give the same spelling that type detection reads, for each of the 14
// values.
void TstTemplate::fieldTypeNames()
{
    const QStringList names = {"label",   "labelImage", "textRich", "image",   "diagram", "reactangle", "roundedReactangle",
                               "circle",  "triangle",   "rhombus",  "line",    "barcode", "DatabaseImage", "crossTab"};
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(RptEngine::getFieldTypeName(RptName::FieldType(i)), names.at(i));
    // 14 is one past the last type and -1 one before the first. Both ends are checked because the
    // name must not be read from outside the table.
    QCOMPARE(RptEngine::getFieldTypeName(RptName::FieldType(14)), QStringLiteral("label"));
    QCOMPARE(RptEngine::getFieldTypeName(RptName::FieldType(-1)), QStringLiteral("label"));
}

void TstTemplate::alignment_data()
{
    QTest::addColumn<QString>("attrs");
    QTest::addColumn<int>("flags");
    QTest::newRow("none") << "" << 0;
    QTest::newRow("hLeft vTop") << "aligmentH='hLeft' aligmentV='vTop'" << int(Qt::AlignLeft | Qt::AlignTop);
    QTest::newRow("hCenter vBottom") << "aligmentH='hCenter' aligmentV='vBottom'" << int(Qt::AlignHCenter | Qt::AlignBottom);
    // An axis without an attribute adds no flag, so the result holds the horizontal part alone.
    QTest::newRow("hJustify") << "aligmentH='hJustify'" << int(Qt::AlignJustify);
    QTest::newRow("vCenter only") << "aligmentV='vCenter'" << int(Qt::AlignVCenter);
    // Unrecognised names add nothing, and there is no fallback to left or top.
    QTest::newRow("unknown names") << "aligmentH='right' aligmentV='middle'" << 0;
}

void TstTemplate::alignment()
{
    QFETCH(QString, attrs);
    QFETCH(int, flags);
    RptEngine engine;
    // The flags are compared as int because the data column holds plain numbers.
    QCOMPARE(int(loadField(engine, attrs)->alignment), flags);
    // A field made in code starts left and vertically centred.
    QCOMPARE(int(RptFieldObject().alignment), 0x81);
}

void TstTemplate::penStyle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("style");
    QTest::newRow("dashed") << "dashed" << int(Qt::DashLine);
    QTest::newRow("dotted") << "dotted" << int(Qt::DotLine);
    QTest::newRow("dot-dash") << "dot-dash" << int(Qt::DashDotLine);
    QTest::newRow("dot-dot-dash") << "dot-dot-dash" << int(Qt::DashDotDotLine);
    QTest::newRow("solid") << "solid" << int(Qt::SolidLine);
    // Style names are case-sensitive, and text that matches none gives a solid line.
    QTest::newRow("other") << "Dashed" << int(Qt::SolidLine);
}

void TstTemplate::penStyle()
{
    QFETCH(QString, text);
    QFETCH(int, style);
    QCOMPARE(int(RptEngine::getPenStyle(text)), style);
}

// Shows which of the arguments kind, band number and group level count for which kind of band. The
// fixture lists higher levels and numbers first, so a lookup that ignores an argument returns a
// different band from one that uses it.
void TstTemplate::bandLookup()
{
    RptEngine engine;
    engine.loadReport(parse(
        "<Reports><Report>"
        "<ReportBand name='gh1' type='DataGroupHeader' bandNo='1' groupLevel='1'/>"
        "<ReportBand name='gh0' type='DataGroupHeader' bandNo='1' groupLevel='0'/>"
        "<ReportBand name='gf1' type='DataGroupFooter' bandNo='1' groupLevel='1'/>"
        "<ReportBand name='gf0' type='DataGroupFooter' bandNo='1' groupLevel='0'/>"
        "<ReportBand name='pf2' type='PageFooter' bandNo='2'/>"
        "<ReportBand name='pf1' type='PageFooter' bandNo='1'/>"
        "<ReportBand name='md3' type='MasterData' bandNo='3'/>"
        "<ReportBand name='md1' type='MasterData' bandNo='1'/>"
        "<ReportBand name='mdneg' type='MasterData' bandNo='-4'/>"
        "</Report></Reports>"));
    RptPageObject *p = engine.getPage(0);
    // Turns a missing band into the text "none", so each check compares names and a failure prints
    // which band was found.
    auto nameOf = [](RptBandObject *b) { return b ? b->name : QStringLiteral("none"); };
    // Level 0 is requested but the level 1 header comes back: headers are matched by band number,
    // and the first in template order wins.
    QCOMPARE(nameOf(p->findBand(RptName::DataGroupHeader, 1, 0)), QStringLiteral("gh1"));
    // Footers also match the group level, so gf1 is passed over although it comes first, and level
    // 2 finds nothing.
    QCOMPARE(nameOf(p->findBand(RptName::DataGroupFooter, 1, 0)), QStringLiteral("gf0"));
    QCOMPARE(nameOf(p->findBand(RptName::DataGroupFooter, 1, 2)), QStringLiteral("none"));
    // For a page footer the band number is ignored, so the first one is returned although it has
    // number 2.
    QCOMPARE(nameOf(p->findBand(RptName::PageFooter, 1, 0)), QStringLiteral("pf2"));
    // Data bands match the number exactly and ignore the level. Number 2 finds nothing instead of
    // falling back to a neighbour.
    QCOMPARE(nameOf(p->findBand(RptName::MasterData, 1, 5)), QStringLiteral("md1"));
    QCOMPARE(nameOf(p->findBand(RptName::MasterData, 2, 0)), QStringLiteral("none"));
    QCOMPARE(nameOf(p->findBand(RptName::ReportTitle, 1, 0)), QStringLiteral("none"));
    // Of 3, 1 and -4 the highest is 3. A kind with no bands gives 0.
    QCOMPARE(p->maxBandNo(RptName::MasterData), 3);
    QCOMPARE(p->maxBandNo(RptName::MasterHeader), 0);

    // The engine's element lookup finds the first band element of a kind.
    const QDomElement report = engine.xmlDoc().documentElement().firstChildElement("Report");
    QCOMPARE(RptEngine::getBand(RptName::PageFooter, report).attribute("name"), QStringLiteral("pf2"));
    // No match gives a null element, not a null pointer, so callers test it with isNull.
    QVERIFY(RptEngine::getBand(RptName::ReportSummary, report).isNull());
}

// Names need not be unique. Both lookups are case-sensitive or exact as shown here, and the first
// match in template order wins, across bands as well.
void TstTemplate::nameLookups()
{
    RptEngine engine;
    engine.loadReport(parse("<Reports><Report>"
                            "<ReportBand name='a' type='PageHeader'><F name='same' value='1'/></ReportBand>"
                            "<ReportBand name='b' type='PageFooter'><F name='same' value='2'/><F name='other'/></ReportBand>"
                            "<ReportBand name='a' type='ReportTitle'/>"
                            "</Report></Reports>"));
    RptPageObject *p = engine.getPage(0);
    QCOMPARE(p->getBand("a"), p->bandList.at(0));
    QCOMPARE(p->getBand("A"), nullptr);
    QCOMPARE(p->findFieldObjectByName("same")->value, QStringLiteral("1"));
    QCOMPARE(p->findFieldObjectByName("missing"), nullptr);
    // Writing the name property leaves the object name, which the lookup uses.
    RptFieldObject *other = p->findFieldObjectByName("other");
    // QObject::setProperty returns true just for a declared property. For an undeclared name it
    // would add a dynamic one and return false, so this also proves that "name" is declared.
    QVERIFY(other->setProperty("name", "renamed"));
    QCOMPARE(other->name, QStringLiteral("renamed"));
    QCOMPARE(p->findFieldObjectByName("other"), other);
    QCOMPARE(p->findFieldObjectByName("renamed"), nullptr);
}

// The left and top setters move one edge and keep the opposite one, while the size setters move
// the right or bottom edge. Setting the position after the size therefore changes the size.
void TstTemplate::geometry()
{
    RptFieldObject f;
    QCOMPARE(f.geometry, QRect());
    f.setLeft(10);
    f.setWidth(100);
    // An empty QRect has its right edge at -1. setLeft(10) leaves that edge alone, and
    // setWidth(100) then moves it to 10 + 100 - 1 = 109.
    QCOMPARE(f.geometry.right(), 109);
    QCOMPARE(f.getWidth(), 100);
    f.setLeft(20);
    // The right edge stays at 109, so the width shrinks to 109 - 20 + 1 = 90.
    QCOMPARE(f.getWidth(), 90);
    f.setTop(5);
    f.setHeight(10);
    QCOMPARE(f.geometry.bottom(), 14);
    f.setTop(7);
    // The bottom edge stays at 14, so the height becomes 14 - 7 + 1 = 8.
    QCOMPARE(f.getHeight(), 8);
    // Scripts use the same methods through the properties.
    QVERIFY(f.setProperty("width", 50));
    // With left at 20 the new right edge is 20 + 50 - 1 = 69.
    QCOMPARE(f.geometry.right(), 69);
    QCOMPARE(f.property("left").toInt(), 20);
    // Sizes at the ends of the int range stay in range instead of overflowing.
    f.setWidth(std::numeric_limits<int>::max());
    // 20 + 2147483647 - 1 does not fit in an int, so the edge stops at the maximum.
    QCOMPARE(f.geometry.right(), std::numeric_limits<int>::max());
    f.setLeft(std::numeric_limits<int>::min());
    // From the lowest to the highest int there are 2^32 columns, so the reported width is capped
    // as well.
    QCOMPARE(f.getWidth(), std::numeric_limits<int>::max());
    RptEngine engine;
    RptFieldObject *huge = loadField(engine, "left='10' width='2147483647' top='-5' height='-2147483647'");
    QCOMPARE(huge->geometry.right(), std::numeric_limits<int>::max());
    // The loader needs the same limits as the setters: -5 - 2147483647 - 1 lies below the lowest
    // int, so the bottom edge stops there.
    QCOMPARE(huge->geometry.bottom(), std::numeric_limits<int>::min());
}

// The name of the root element does not matter, and an element that is neither a script nor a page
// is skipped.
void TstTemplate::scriptElements()
{
    RptEngine engine;
    engine.loadReport(parse("<Template><Script><![CDATA[var a = 1;]]></Script>"
                            "<Script><![CDATA[var b = 2;]]></Script><Script>var c = 3;</Script>"
                            "<Report/><Junk/></Template>"));
    // The second CDATA script replaces the first and is not appended to it. The third holds plain
    // text instead of CDATA and is ignored.
    QCOMPARE(engine.globalScript, QStringLiteral("var b = 2;"));
    QCOMPARE(engine.pageList.size(), 1);
    // A template without a script keeps the one before; one without pages has none.
    engine.loadReport(parse("<Reports><Other/></Reports>"));
    QCOMPARE(engine.globalScript, QStringLiteral("var b = 2;"));
    QVERIFY(engine.pageList.isEmpty());
}

// Deleting a field, band or page directly takes it out of the list of its parent, so the lists
// keep no dangling pointers. Code that deletes while looping over such a list changes the list
// under the loop.
void TstTemplate::deletedObjectsLeaveTheLists()
{
    RptEngine engine;
    engine.loadReport(parse(oneBand("<F name='a'/><F name='b'/>")));
    RptBandObject *band = engine.getPage(0)->bandList.first();
    delete band->fields.first();
    QCOMPARE(band->fields.size(), 1);
    QCOMPARE(band->fields.first()->objectName(), QStringLiteral("b"));
    delete band;
    QVERIFY(engine.getPage(0)->bandList.isEmpty());
    delete engine.getPage(0);
    QVERIFY(engine.pageList.isEmpty());
}

// Checks the defaults of a cross tab first, then the given attributes and columns, and last the
// reset through the page.
void TstTemplate::crossTabParameters()
{
    RptEngine engine;
    RptFieldObject *f = loadField(engine, "type='crossTab' top='0' height='100' width='300'");
    RptCrossTabObject *ct = f->crossTab;
    QVERIFY(ct);
    QCOMPARE(ct->owner, f);
    QCOMPARE(ct->geometry, f->geometry);
    QCOMPARE(ct->rowHeight(), 20);
    QCOMPARE(ct->colCount(), 3);
    QCOMPARE(ct->rowCount(), 3);
    QVERIFY(ct->isTotalByRowVisible());
    QVERIFY(ct->isTotalByColumnVisible());
    QVERIFY(!ct->isSubTotalVisible());
    QVERIFY(!ct->isHeaderVisible());
    QCOMPARE(ct->totalBackgroundColor, QColor(Qt::white));
    // A height of 100 with rows of 20 gives five visible rows.
    QCOMPARE(ct->visibleRowCount(), 5);
    QCOMPARE(ct->parts(), 1);

    engine.loadReport(parse(oneBand(
        "<F type='crossTab' height='40' rowHeight='10' colCount='2' totalByColVisible='0' totalByRowVisible='0' "
        "subtotalIsVisible='1' headerIsVisible='1' headerBackgroundColor='rgba(1,2,3,4)' dataSourceName='ds'>"
        "<Column caption='A' value='[a]' width='50'/><Column caption='B'/></F>")));
    // The second load replaced the field, so the cross tab is fetched again.
    ct = firstField(engine)->crossTab;
    QCOMPARE(ct->rowHeight(), 10);
    QCOMPARE(ct->colCount(), 2);
    QVERIFY(!ct->isTotalByRowVisible() && !ct->isTotalByColumnVisible());
    QVERIFY(ct->isSubTotalVisible() && ct->isHeaderVisible());
    QCOMPARE(ct->headerBackgroundColor, QColor(1, 2, 3, 4));
    QCOMPARE(ct->dataSourceName, QStringLiteral("ds"));
    QCOMPARE(ct->columns.size(), 2);
    QCOMPARE(ct->columns.at(0).value, QStringLiteral("[a]"));
    QCOMPARE(ct->columns.at(0).width, 50);
    // A column without a width gets 0, not a share of the field's width.
    QCOMPARE(ct->columns.at(1).width, 0);

    RptPageObject *page = engine.getPage(0);
    QCOMPARE(page->crossTabFields().size(), 1);
    // Any count other than 0 would do here; it makes the effect of the reset on the page visible.
    ct->setProcessedCount(7);
    page->resetCrossTabs();
    QCOMPARE(ct->processedCount(), 0);
    QCOMPARE(page->crossTabParts(), 1);
}

// Runs through a line chart without series, one read from the template, and the replacement of its
// data at run time.
void TstTemplate::lineDiagram()
{
    RptEngine engine;
    RptFieldObject *f = loadField(engine, "type='diagram' caption='Speed' chartType='SeriesTypeLineChart' "
                                          "showLegend='0' staticChart='0' legendAligment='2' colorTitle='rgba(9,9,9,255)'");
    QVERIFY(f->chart);
    QCOMPARE(f->chart->title(), QStringLiteral("Speed"));
    QVERIFY(!f->chart->legend()->isVisible());
    // The number is the format's own code, not a Qt flag: 2 means left here, whereas
    // Qt::AlignRight has the value 2.
    QCOMPARE(int(f->chart->legend()->alignment()), int(Qt::AlignLeft));
    QCOMPARE(f->chart->titleBrush().color(), QColor(9, 9, 9));
    QVERIFY(f->chart->series().isEmpty());
    QVERIFY(f->chartData().isEmpty());

    engine.loadReport(parse(oneBand(
        "<F type='diagram' chartType='SeriesTypeLineChart' staticChart='0'>"
        "<S caption='one' color='rgba(255,0,0,255)' graphDS='ds1'><P x='1' y='2'/><P x='3' y='4'/></S>"
        "text between<S caption='two' graphDS='ds2'><!--c--></S></F>")));
    f = firstField(engine);
    // The loose text between the two series elements makes no series, although a comment inside a
    // series does make a point.
    QCOMPARE(f->chart->series().size(), 2);
    GraphDataList data = f->chartData();
    QCOMPARE(data.size(), 2);
    QCOMPARE(data.at(0).caption, QStringLiteral("one"));
    QCOMPARE(data.at(0).graphDS, QStringLiteral("ds1"));
    QCOMPARE(data.at(0).color, QColor(255, 0, 0));
    QCOMPARE(data.at(0).values.size(), 2);
    QCOMPARE(data.at(0).values.at(1).y, 4.0);
    // A grandchild that is not an element still adds the point (0, 0).
    QCOMPARE(data.at(1).values.size(), 1);
    QCOMPARE(data.at(1).values.at(0).x, 0.0);

    // New data reaches series by their original order; extra entries are ignored.
    data[0].values = {GraphValue{QString(), 10, 11}};
    // The numbers of values are swapped against the template, from two and one to one and two, so
    // data left unchanged would fail the size checks.
    data[1].values = {GraphValue{QString(), 20, 21}, GraphValue{QString(), 22, 23}};
    data.append(GraphData());
    f->setChartData(data);
    const GraphDataList after = f->chartData();
    QCOMPARE(after.size(), 2);
    // Sizes are collected by caption because the test does not rely on the order in which the
    // series come back.
    QHash<QString, int> sizes;
    for (const GraphData &d : after)
        sizes.insert(d.caption, d.values.size());
    QCOMPARE(sizes.value("one"), 1);
    QCOMPARE(sizes.value("two"), 2);
}

// A chart is static unless the template says staticChart='0', and a static chart ignores
// setChartData. The list from chartData is a copy, so the appended point doesn't reach the chart
// either.
void TstTemplate::staticDiagramKeepsData()
{
    RptEngine engine;
    engine.loadReport(parse(oneBand("<F type='diagram' chartType='SeriesTypeLine'><S caption='s'><P x='1' y='1'/></S></F>")));
    RptFieldObject *f = firstField(engine);
    QCOMPARE(f->chart->property("staticChart").toInt(), 1);
    GraphDataList data = f->chartData();
    data[0].values.append(GraphValue{QString(), 5, 5});
    f->setChartData(data);
    QCOMPARE(f->chartData().first().values.size(), 1);
}

// In a pie each child element is a slice, so the whole chart is a single data entry, and its data
// source name comes from the field element instead of the children.
void TstTemplate::pieTakesLastEntry()
{
    RptEngine engine;
    engine.loadReport(parse(oneBand(
        "<F type='diagram' chartType='SeriesTypePie' staticChart='0' caption='Pie' holeSize='0.25' graphDS='pds'>"
        "<S caption='a' value='1' sliceExploaded='1' labelVisible='1' color='rgba(0,0,255,255)'/>"
        "<S caption='b' value='2'/></F>")));
    RptFieldObject *f = firstField(engine);
    auto *pie = qobject_cast<QPieSeries *>(f->chart->series().first());
    // The cast gives null if the chart type produced another kind of series, so it is checked
    // before the pie is used.
    QVERIFY(pie);
    QCOMPARE(pie->holeSize(), 0.25);
    QCOMPARE(pie->slices().size(), 2);
    QVERIFY(pie->slices().first()->isExploded());
    QVERIFY(!pie->slices().last()->isLabelVisible());
    GraphDataList data = f->chartData();
    QCOMPARE(data.size(), 1);
    QCOMPARE(data.first().graphDS, QStringLiteral("pds"));
    // Slices have their own colours, and the entry for the whole pie reports none.
    QVERIFY(!data.first().color.isValid());
    QCOMPARE(data.first().values.at(1).caption, QStringLiteral("b"));

    GraphDataList three;
    for (int i = 0; i < 3; ++i) {
        GraphData d;
        // Entry i gets i + 1 values, so the three entries have different sizes and the source of
        // the slices can be told apart.
        for (int k = 0; k <= i; ++k)
            d.values.append(GraphValue{QStringLiteral("e%1s%2").arg(i).arg(k), 0, double(k + 1)});
        three.append(d);
    }
    f->setChartData(three);
    const GraphDataList after = f->chartData();
    // Three slices mean that the last entry replaced the old slices. The first entry would give 1,
    // and all of them together 1 + 2 + 3 = 6.
    QCOMPARE(after.first().values.size(), 3);
    QCOMPARE(after.first().values.at(2).caption, QStringLiteral("e2s2"));
}

// A bar chart builds its sets anew from the data it is given, so their number may change. A line
// chart instead keeps its series and ignores surplus entries.
void TstTemplate::barDiagramIsRebuilt()
{
    RptEngine engine;
    engine.loadReport(parse(oneBand(
        "<F type='diagram' chartType='SeriesTypeBar' staticChart='0'>"
        "<S caption='set1' graphDS='g'><V val='1'/><V val='2'/></S></F>")));
    RptFieldObject *f = firstField(engine);
    GraphDataList data = f->chartData();
    QCOMPARE(data.size(), 1);
    QCOMPARE(data.first().values.size(), 2);
    // The val attribute of a bar arrives in y.
    QCOMPARE(data.first().values.at(1).y, 2.0);
    GraphData a;
    a.caption = QStringLiteral("A");
    a.color = Qt::green;
    a.values = {GraphValue{QString(), 0, 7}};
    GraphData b = a;
    b.caption = QStringLiteral("B");
    f->setChartData({a, b});
    const GraphDataList after = f->chartData();
    QCOMPARE(after.size(), 2);
    QCOMPARE(after.at(1).caption, QStringLiteral("B"));
    // Caption and colour come from the new entries, not from the set in the template.
    QCOMPARE(after.at(0).color, QColor(Qt::green));
}

void TstTemplate::diagramEdgeCases()
{
    RptEngine engine;
    // A bar type written in the wrong case makes no series.
    RptFieldObject *f = loadField(engine, "type='diagram' chartType='seriesTypeBar' legendAligment='7'");
    // The chart object depends on the field type alone, so it exists even when the chart type is
    // not recognised and the legend code is 7.
    QVERIFY(f->chart);
    QVERIFY(f->chart->series().isEmpty());
    // Passing data to a chart without series must neither fail nor create one.
    f->setChartData({GraphData()});
    QVERIFY(f->chart->series().isEmpty());
}

// Compares the whole style text, so the order of the properties and the spacing are part of the
// contract. A border side without a colour is still written, as transparent.
void TstTemplate::labelHtml()
{
    RptEngine engine;
    engine.loadReport(parse(oneBand(
        "<F type='label' left='10' top='2' width='100' height='20' fontSize='10' fontBold='1' fontItalic='1' "
        "aligmentH='hRight' aligmentV='vCenter' fontColor='rgba(255,0,0,255)' backgroundColor='rgba(0,255,0,255)' "
        "borderTop='rgba(0,0,0,255)'/><F autoHeight='1' height='5' aligmentH='hCenter'/>",
        "type='MasterData' height='40'")));
    RptFieldObject *f = firstField(engine);
    // The page position replaces the field's own top: the output has 300, not 2 or 302.
    f->setPageTop(300);
    const QString html = f->toHTML();
    // A label gives just the style attribute and no tag around it. The font size of 10 becomes
    // 15px, a factor of 1.5, and the vertical alignment does not appear.
    QCOMPARE(html, QStringLiteral("style='color:#ff0000;background:#00ff00;border-left: solid thin transparent;"
                                  "border-right: solid thin transparent;border-top: solid thin #000000;"
                                  "border-bottom: solid thin transparent;text-align:right;font-size:15px;"
                                  "position: absolute; left: 10;top: 300;width: 100;height: 20;"
                                  "font-weight: bold;font-style: italic;'"));
    RptFieldObject *grow = engine.getPage(0)->bandList.first()->fields.at(1);
    QVERIFY(grow->toHTML().contains(QStringLiteral("text-align:center;")));
    // With autoHeight the field takes the height of its band, 40, instead of its own 5.
    QVERIFY(grow->toHTML().contains(QStringLiteral("height: 40;")));
    // The field itself now reports 40 too, so the height from the template is no longer available
    // from it.
    QCOMPARE(grow->getHeight(), 40);
}

// Unlike a label, an image gives a complete div that ends in a line break, with the picture text
// placed unchanged in a data URL.
void TstTemplate::imageHtml()
{
    RptEngine engine;
    RptFieldObject *f = loadField(engine, "type='image' picture='AAEC' left='4' width='30' height='10' aligmentH='hLeft'");
    f->setPageTop(8);
    QCOMPARE(f->toHTML(), QStringLiteral("<div style='position: absolute; left: 4;top: 8;width: 30;height: 10;"
                                         "text-align:left;'><img width=30 height=10 src=\"data:image/png;base64,AAEC\" />"
                                         "</div>\n"));
    f->setHeight(0);
    // With no height the image width is written as 0 too, although the field is still 30 wide.
    QVERIFY(f->toHTML().contains(QStringLiteral("<img width=0 height=0 ")));
    RptFieldObject *shape = loadField(engine, "type='circle'");
    // A shape such as a circle has no HTML form and gives an empty string, so callers must expect
    // empty fragments.
    QVERIFY(shape->toHTML().isEmpty());
}

} // namespace tst_template
using tst_template::TstTemplate;

// The macro generates main for this class. Q_OBJECT is used in a .cpp file here, so the moc output
// has to be included below, after the class is complete.
QTEST_MAIN(TstTemplate)
#include "tst_template.moc"
