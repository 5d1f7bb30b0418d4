// The engine's outputs read back: PDF pages, sizes, texts, images and colours through the
// poppler tools; the HTML file; the printer and preview paths with answered dialogs; diagrams
// on a worker thread; a cross-tab over two pages; the guarded edge cases of painting.
#include "barcode.h"
#include "rptcrosstabobject.h"
#include "rptfixture.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QThread>
#include <QUrl>
#include <QtTest>

#include <algorithm>

// File-local names stay in a namespace of this file: test files are also compiled
// together in one translation unit (support/testbatch.h).
namespace tst_outputs {

using namespace RptFixture;

namespace {

// The PNG is encoded in memory and returned as base64 text, the form a template's picture and
// watermarkPixmap attributes take here. With the default size the picture is 8 by 8 pixels of one
// colour.
QString pngBase64(const QColor &color, int size = 8)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer has to be open for writing before save(), which otherwise has no device to write
    // to and leaves the byte array empty.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Base64 uses ASCII characters only, so Latin-1 converts it without loss.
    return QString::fromLatin1(bytes.toBase64());
}

// Pixel of a page rendered at dpi, at a point given in millimetres from the paper's corner.
QRgb pixelAt(const QImage &page, double xMm, double yMm, int dpi)
{
    // The casts cut off the fraction: 2 mm at 72 dpi is 5.67 and reads pixel 5. The point must lie
    // on the page, as QImage::pixel() gives no usable colour for coordinates outside the image.
    return page.pixel(int(xMm * dpi / 25.4), int(yMm * dpi / 25.4));
}

// Compares channel by channel and leaves alpha out. The tolerance absorbs small shifts from
// rendering: for an expected 255 a channel of 216 still matches, 215 does not. Colours used as
// opposites in one test must therefore differ by 40 or more in some channel.
bool near(QRgb actual, const QColor &expected)
{
    return qAbs(qRed(actual) - expected.red()) < 40 && qAbs(qGreen(actual) - expected.green()) < 40
           && qAbs(qBlue(actual) - expected.blue()) < 40;
}

// A file that cannot be opened gives the same empty array as an empty file, so a caller that needs
// the file to exist has to check that separately.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A shape field of the given type filled with a colour.
QString shape(const QString &type, const QString &color, int left, int top, int width, int height,
              const QList<QPair<QString, QString>> &extra = {})
{
    // The border colour is fixed to black while the fill varies, so a pixel check inside the shape
    // sees the fill and not the outline.
    QList<QPair<QString, QString>> list{{"type", type},
                                        {"left", QString::number(left)},
                                        {"top", QString::number(top)},
                                        {"width", QString::number(width)},
                                        {"height", QString::number(height)},
                                        {"backgroundColor", color},
                                        {"borderColor", "rgba(0,0,0,255)"}};
    // Extra attributes go to the end of the list, after the fixed ones.
    list += extra;
    return field(list);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name. Each test builds its own engine, so the folder
// and the list of opened files below are the only state carried from one test to the next.
class TstOutputs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pageSize_data();
    void pageSize();
    void pageNumbersOverReportPages();
    void framesAndPaperFollowEachSheet();
    void images_data();
    void images();
    void shapeColours();
    void textKinds();
    void sides();
    void pdfFailures();
    void htmlGolden();
    void htmlOpensOnlyWhenAsked();
    void htmlLeavesEarlierPdf();
    void directPrintFallsBackToDefaultPrinter();
    void previewWithExportActions();
    void previewNeedsGuiThread();
    void diagramOnWorkerThread_data();
    void diagramOnWorkerThread();
    void crossTabOverTwoPages_data();
    void crossTabOverTwoPages();
    void guardedEdgeCases();
    void barcodeWidget();
    void textHelpers();
    void wrappedLabelsBreakAtSpaces_data();
    void wrappedLabelsBreakAtSpaces();
    void wordWiderThanTheLineIsShrunk();
    void endlessExpressionStopsThePrint_data();
    void endlessExpressionStopsThePrint();

private:
    // One folder serves all tests, so each test and each data row needs file names of its own. The
    // folder is deleted together with the test object.
    QTemporaryDir m_dir;
    // Local paths of the files an engine asked to open. Several tests compare the whole list with
    // an empty one, so a test that causes an opening must clear the list before it ends.
    QStringList m_opened;
    void quiet(RptEngine &engine)
    {
        // The opener records the path and reports success, so no viewer is started on the machine
        // running the tests. It captures this object, which outlives the engines because they are
        // local to the test functions.
        engine.setUrlOpener([this](const QUrl &url) {
            m_opened << url.toLocalFile();
            return true;
        });
    }
    // Installs the recording opener before anything is printed, then loads and prints through the
    // fixture. The result is the path of the PDF; callers take an empty string as failure and
    // check it before they read the file.
    QString render(RptEngine &engine, const QString &xml, const QString &name)
    {
        quiet(engine);
        return renderPdf(engine, m_dir, xml, name);
    }
};

void TstOutputs::initTestCase()
{
    // When initTestCase fails Qt Test runs none of the other tests, which spares a row of
    // misleading failures from files that could not be written.
    QVERIFY(m_dir.isValid());
}

void TstOutputs::pageSize_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("points");
    // A4 in points: 210 mm * 72 / 25.4 = 595.3 and 297 mm * 72 / 25.4 = 841.9, rounded to 595 by
    // 842. Landscape swaps the two.
    QTest::newRow("portrait") << 0 << QSize(595, 842);
    QTest::newRow("landscape") << 1 << QSize(842, 595);
}

void TstOutputs::pageSize()
{
    QFETCH(int, orientation);
    const QString xml = document(page(band("ReportTitle", 100, label("t", "Fork setup", 0, 0, 400, 40)),
                                      {{"orientation", QString::number(orientation)}}));
    RptEngine engine;
    // The orientation is part of the name, giving size0 and size1, so the second row does not read
    // the first row's file.
    const QString pdf = render(engine, xml, QStringLiteral("size%1").arg(orientation));
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(pdfPages(pdf), 1);
    // QTEST compares with the column "points" of the current row and names the row on failure.
    QTEST(pdfPageSize(pdf), "points");
    QVERIFY(pdfText(pdf).contains("Fork setup"));
    QCOMPARE(m_opened, QStringList());
}

void TstOutputs::pageNumbersOverReportPages()
{
    // The same footer goes on both report pages, so its numbers show whether counting continues
    // from one report page to the next.
    const QString footer = band("PageFooter", 60, label("f", "Page <Page> / <TotalPages>", 0, 0, 400, 40));
    const QString first = page(band("ReportTitle", 100, label("t", "Summary", 0, 0, 400, 40)) + footer);
    // A band of 700 units is 175 mm high. A4 less two 10 mm margins leaves 277 mm, or 1108 units,
    // so two such bands do not fit together and each record gets a sheet of its own.
    const QString second = page(band("MasterData", 700, label("d", "Lap [Lap]", 0, 0, 400, 40)) + footer);
    RptEngine engine;
    Host host(engine);
    host.counts["1"] = 2;
    // Record numbers start at 0, hence the + 1: the first record prints "Lap 1".
    host.values = [](const QString &, int recNo, int) { return QVariant(recNo + 1); };
    const QString pdf = render(engine, document(first + second), "pagenumbers");
    QVERIFY(!pdf.isEmpty());
    // One sheet from the first report page and two from the second. The next two checks split this
    // total by page object.
    QCOMPARE(pdfPages(pdf), 3);
    QCOMPARE(engine.getPage(0)->pageCount(), 1);
    QCOMPARE(engine.getPage(1)->pageCount(), 2);
    // The total of 3 already stands on the first sheet, so the sheets of all report pages have to
    // be counted before the first footer is drawn.
    QCOMPARE(pdfText(pdf, 1), QStringLiteral("Summary Page 1 / 3"));
    QCOMPARE(pdfText(pdf, 2), QStringLiteral("Lap 1 Page 2 / 3"));
    QCOMPARE(pdfText(pdf, 3), QStringLiteral("Lap 2 Page 3 / 3"));
}

// Portrait then landscape, each framed in its own colour; the portrait page runs onto a
// second sheet; the landscape page has a rich-text field after a bold label.
void TstOutputs::framesAndPaperFollowEachSheet()
{
    // Builds the frame attributes of a page; only the colour differs between the two pages, so a
    // pixel tells which page's frame was drawn.
    auto frame = [](const QString &color) {
        return QList<QPair<QString, QString>>{
            {"border", "1"}, {"borderWidth", "20"}, {"borderColor", color}, {"borderStyle", "solid"}};
    };
    // The title's 100 units and one data band of 700 fit the 1108 units of a portrait sheet; a
    // second band of 700 does not. Sheet 1 therefore holds the title and Lap 1, sheet 2 holds Lap
    // 2.
    const QString first =
        page(band("ReportTitle", 100, label("t", "Portrait title", 0, 0, 400, 40))
                 + band("MasterData", 700, label("d", "Lap [Lap]", 0, 0, 400, 40)),
             frame("rgba(255,0,0,255)"));
    // The rich-text field names no font at all and follows a bold label in the same band, so a
    // font left over from that label would show up in it.
    const QString rich = field({{"type", "textRich"},
                                {"name", "r"},
                                {"value", "<p>Rider notes</p>"},
                                {"left", "0"},
                                {"top", "60"},
                                {"width", "600"},
                                {"height", "100"}});
    QList<QPair<QString, QString>> landscape = frame("rgba(0,0,255,255)");
    landscape.append(qMakePair(QStringLiteral("orientation"), QStringLiteral("1")));
    const QString second = page(
        band("ReportTitle", 200, label("b", "Bold heading", 0, 0, 400, 40, {{"fontBold", "1"}}) + rich), landscape);

    RptEngine engine;
    Host host(engine);
    host.counts["1"] = 2;
    host.values = [](const QString &, int recNo, int) { return QVariant(recNo + 1); };
    const QString pdf = render(engine, document(first + second), "sheets");
    QVERIFY(!pdf.isEmpty());

    QCOMPARE(pdfPages(pdf), 3);
    // Sheets 1 and 2 come from the same portrait page and sheet 3 from the landscape one. The
    // paper has to change between two sheets of a single PDF.
    QCOMPARE(pdfPageSize(pdf, 1), QSize(595, 842));
    QCOMPARE(pdfPageSize(pdf, 2), QSize(595, 842));
    QCOMPARE(pdfPageSize(pdf, 3), QSize(842, 595));
    QCOMPARE(pdfText(pdf, 1), QStringLiteral("Portrait title Lap 1"));
    QCOMPARE(pdfText(pdf, 2), QStringLiteral("Lap 2"));
    QVERIFY(pdfText(pdf, 3).contains(QLatin1String("Bold heading")));
    QVERIFY(pdfText(pdf, 3).contains(QLatin1String("Rider notes")));

    // The frame lies 2 mm inside every edge of its own sheet, in its own page's colour.
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    const QColor white(255, 255, 255);
    const int dpi = 72;
    // Expected frame colour by sheet; the portrait page runs over two sheets and so appears twice.
    const QList<QColor> colours{red, red, blue};
    for (int sheet = 1; sheet <= 3; ++sheet) {
        const QImage image = pdfPageImage(pdf, sheet, dpi, m_dir.filePath(QStringLiteral("sheet%1").arg(sheet)));
        QVERIFY(!image.isNull());
        // The size is taken back from the rendered image instead of from a constant, so the same
        // sample points work for portrait and landscape: 595 pixels at 72 dpi give 209.9 mm.
        const double widthMm = image.width() * 25.4 / dpi;
        const double heightMm = image.height() * 25.4 / dpi;
        const QColor expected = colours.at(sheet - 1);
        // The middle of the left, right, top and bottom edge, each 2 mm in from the paper's
        // border. Checking all four catches a frame drawn with the width and height of the other
        // orientation.
        const QList<QPointF> edges{{2, heightMm / 2}, {widthMm - 2, heightMm / 2}, {widthMm / 2, 2},
                                   {widthMm / 2, heightMm - 2}};
        for (const QPointF &at : edges) {
            const QRgb pixel = pixelAt(image, at.x(), at.y(), dpi);
            QVERIFY2(near(pixel, expected), qPrintable(QStringLiteral("sheet %1 at %2,%3 mm: %4")
                                                           .arg(sheet)
                                                           .arg(at.x())
                                                           .arg(at.y())
                                                           .arg(QColor(pixel).name())));
        }
        // No other sheet's frame: inside the frame the paper is blank where no text is.
        const QRgb inside = pixelAt(image, widthMm / 2, heightMm - 8, dpi);
        QVERIFY2(near(inside, white), qPrintable(QStringLiteral("sheet %1").arg(sheet)));
    }
    // The portrait sheet does not carry the landscape frame's long edge.
    const QImage firstSheet = pdfPageImage(pdf, 1, dpi, m_dir.filePath(QStringLiteral("sheet1again")));
    // A landscape sheet is 210 mm high, so its lower frame line runs at 208 mm. On the portrait
    // sheet that height is in the middle of the paper and must be blank at x = 105 mm, the centre.
    QVERIFY(near(pixelAt(firstSheet, 105, 210 - 2, dpi), white));

    // The rich text is set in the painter's font, not in the bold label's before it.
    const QStringList fonts = run("pdffonts", {"-f", "3", "-l", "3", pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
    // mid(2) has dropped the two heading lines of pdffonts, so each remaining line is a font. Two
    // are needed: the bold one of the label and another for the rich text.
    QVERIFY2(fonts.size() >= 2, qPrintable(fonts.join('\n')));
    QVERIFY2(std::any_of(fonts.begin(), fonts.end(), [](const QString &l) { return !l.contains("Bold"); }),
             qPrintable(fonts.join('\n')));
}

void TstOutputs::images_data()
{
    QTest::addColumn<bool>("hostImage");
    QTest::addColumn<int>("count");
    // The stored picture, the host's picture and the watermark make three images in the PDF. When
    // the host leaves its image null, two remain.
    QTest::newRow("host answers") << true << 3;
    QTest::newRow("host leaves null") << false << 2;
}

void TstOutputs::images()
{
    QFETCH(bool, hostImage);
    // A stored picture, a host image and the page's watermark.
    const QString fields = field({{"type", "image"},
                                  {"left", "0"},
                                  {"top", "0"},
                                  {"width", "100"},
                                  {"height", "100"},
                                  {"picture", pngBase64(Qt::red)}})
                           + field({{"type", "labelImage"},
                                    {"value", "[Track]"},
                                    {"left", "200"},
                                    {"top", "0"},
                                    {"width", "100"},
                                    {"height", "100"},
                                    {"backgroundColor", "rgba(0,0,255,255)"}});
    const QString xml =
        document(page(band("ReportTitle", 200, fields), {{"watermark", "1"}, {"watermarkPixmap", pngBase64(Qt::gray)}}));
    RptEngine engine;
    QStringList asked;
    // The image arrives by reference and the handler answers by assigning to it. In the second row
    // it is left as it came, which stands for a host without a picture.
    connect(&engine, &RptEngine::setValueImage, [&](int, QString name, QImage &image, int) {
        asked << name;
        if (hostImage) {
            image = QImage(16, 16, QImage::Format_RGB32);
            image.fill(Qt::green);
        }
    });
    const QString pdf = render(engine, xml, hostImage ? "images1" : "images0");
    QVERIFY(!pdf.isEmpty());
    // The host is asked once, with the field name freed of its brackets. This check stands before
    // the HTML output because the handler stays connected and would add to the list if it were
    // asked again.
    QCOMPARE(asked, QStringList{"Track"});
    QTEST(pdfImageCount(pdf), "count");
    // The HTML output carries the pictures inline (the watermark is not part of it).
    QVERIFY(engine.printHTML(m_dir.filePath(hostImage ? "images1.html" : "images0.html"), false));
    // One inline picture is the stored one; the second appears only when the host supplied an
    // image.
    QCOMPARE(engine.htmlText.count("data:image/png;base64,"), hostImage ? 2 : 1);
    // Without an image the field still has its background.
    const QImage sheet = pdfPageImage(pdf, 1, 30, m_dir.filePath(hostImage ? "img1" : "img0"));
    // The sampled point is the centre of the host's field: 10 mm margin + 200 units / 4 = 50 mm +
    // half of its 25 mm width gives x = 72.5 mm, and likewise y = 22.5 mm. The field's blue
    // background shows there only when no picture covers it.
    QVERIFY(near(pixelAt(sheet, 10 + 50 + 12.5, 10 + 12.5, 30), hostImage ? Qt::green : Qt::blue));
}

void TstOutputs::shapeColours()
{
    const QString fields = shape("reactangle", "rgba(255,0,0,255)", 40, 40, 200, 200)
                           + shape("circle", "rgba(0,0,255,255)", 400, 40, 200, 200)
                           + shape("rhombus", "rgba(255,255,0,255)", 40, 500, 200, 200)
                           + label("l", "", 40, 300, 200, 100, {{"backgroundColor", "rgba(0,160,0,255)"}})
                           // A barcode field's area stays empty whatever its colours.
                           + shape("barcode", "rgba(255,0,0,255)", 400, 300, 200, 100)
                           + label("w", "next to it", 400, 420, 300, 40);
    RptEngine engine;
    const QString pdf = render(engine, document(page(band("ReportTitle", 800, fields))), "shapes");
    QVERIFY(!pdf.isEmpty());
    // At 20 dpi one pixel covers 1.27 mm, about five template units. That is enough for the middle
    // of a shape, but sample points must keep some distance from edges.
    const int dpi = 20;
    const QImage sheet = pdfPageImage(pdf, 1, dpi, m_dir.filePath("shapes"));
    QVERIFY(!sheet.isNull());
    // Template units are quarter millimetres from the 10 mm margins.
    auto at = [&](int left, int top) { return pixelAt(sheet, 10 + left / 4.0, 10 + top / 4.0, dpi); };
    // The point is the centre of the square from 40 to 240 units: 10 + 140 / 4 = 45 mm both ways,
    // which is pixel 35. The next checks use the centres of the other fields in the same way.
    QVERIFY(near(at(140, 140), Qt::red));
    QVERIFY(near(at(500, 140), Qt::blue));
    QVERIFY(near(at(140, 600), Qt::yellow));
    QVERIFY(near(at(140, 350), QColor(0, 160, 0)));
    // The barcode field was given a red background, yet its centre has to stay white.
    QVERIFY(near(at(500, 350), Qt::white));
    // A label without a background colour is not filled (right of its text).
    QVERIFY(near(at(680, 440), Qt::white));
    // The circle leaves its box's corners white; the rhombus too.
    QVERIFY(near(at(410, 50), Qt::white));
    QVERIFY(near(at(50, 510), Qt::white));
    // The label after the barcode field must still be printed, so the empty field does not end the
    // drawing of the band.
    QVERIFY(pdfText(pdf).contains("next to it"));
}

void TstOutputs::sides()
{
    // Sides are drawn in the border colour; transparent white and absent sides are not.
    const QString box = label("box", "", 100, 100, 400, 200,
                              {{"borderWidth", "20"},
                               {"borderColor", "rgba(255,0,0,255)"},
                               {"borderTop", "rgba(0,0,0,255)"},
                               {"borderBottom", "rgba(255,255,255,0)"},
                               {"borderRight", "rgba(0,0,255,255)"}});
    // The box starts 100 units from the margins, so it covers 35 to 135 mm across and 35 to 85 mm
    // down. The points below are the middles of its sides and its centre.
    RptEngine engine;
    const QString pdf = render(engine, document(page(band("ReportTitle", 400, box))), "sides");
    QVERIFY(!pdf.isEmpty());
    // A pixel is about 0.5 mm at this resolution, fine enough to hit a side line; the 20 dpi used
    // for filled shapes would be too coarse.
    const int dpi = 50;
    const QImage sheet = pdfPageImage(pdf, 1, dpi, m_dir.filePath("sides"));
    auto at = [&](double xMm, double yMm) { return pixelAt(sheet, xMm, yMm, dpi); };
    // The template gives this side black and the check expects red: the side's own value only
    // decides whether the side is drawn, the colour comes from borderColor.
    QVERIFY(near(at(85, 35), Qt::red));      // top
    QVERIFY(near(at(85, 85), Qt::white));    // bottom: transparent white
    QVERIFY(near(at(35, 60), Qt::white));    // left: absent
    QVERIFY(near(at(134.75, 60), Qt::red));  // right, in the border colour
    QVERIFY(near(at(85, 60), Qt::white));    // no background
}

void TstOutputs::textKinds()
{
    // Each field takes a different way to its text: rich text with a host value, a label rendered
    // as HTML, a turned label, a formatted number, and two labels that the script below acts on.
    const QString fields =
        field({{"type", "textRich"},
               {"value", "<p>Rider <b>[Name]</b></p>"},
               {"left", "0"},
               {"top", "0"},
               {"width", "600"},
               {"height", "60"}})
        + label("html", "<b>Heavy</b> and <i>slanted</i>", 0, 80, 600, 60, {{"renderingMode", "1"}})
        + label("turned", "Turned", 0, 160, 60, 300, {{"rotate", "1"}})
        + label("number", "[Speed]", 100, 160, 400, 40, {{"format", "N#,###.##2"}})
        + label("hooked", "plain", 100, 220, 400, 40) + label("hidden", "Invisible", 100, 280, 400, 40);
    // The script's functions are tied to fields by name: hookedAfterData receives the text of the
    // field "hooked" and returns the text to print, and hiddenBeforeData runs early enough to keep
    // the field "hidden" from being drawn.
    const QString script = QStringLiteral("var pass = '[Pass]'; function hookedAfterData(t) { return t + ' hooked'; }"
                                          "function hiddenBeforeData() { hidden.setVisible(false); }");
    RptEngine engine;
    Host host(engine);
    // Any name other than Name is answered with the number 1234.5, so [Speed] tests the format:
    // thousands separator and two decimals give 1,234.50.
    host.values = [](const QString &name, int, int) {
        return name == QLatin1String("Name") ? QVariant("Ann") : QVariant(1234.5);
    };
    const QString pdf = render(engine, document(page(band("ReportTitle", 600, fields)), script), "texts");
    QVERIFY(!pdf.isEmpty());
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains("Rider Ann"), qPrintable(text));
    QVERIFY2(text.contains("Heavy and slanted"), qPrintable(text));
    // Tags have to be interpreted as formatting; seeing them in the text would mean the label was
    // printed as plain characters.
    QVERIFY2(!text.contains("<b>"), qPrintable(text));
    QVERIFY2(text.contains("1,234.50"), qPrintable(text));
    QVERIFY2(text.contains("plain hooked"), qPrintable(text));
    QVERIFY2(!text.contains("Invisible"), qPrintable(text));
    // The turned label is looked up in raw order, where pdftotext follows the order of the page's
    // content and does not rebuild lines from positions.
    QVERIFY2(run("pdftotext", {"-raw", pdf, "-"}).contains("Turned"), qPrintable(text));
}

void TstOutputs::pdfFailures()
{
    const QString pdf = m_dir.filePath("never.pdf");
    {
        // A fresh engine holds no template: nothing is written and nothing opened.
        RptEngine engine;
        quiet(engine);
        int emitted = 0;
        // Counts the requests to the host. With no template loaded the engine has to refuse before
        // it asks for values or record counts.
        connect(&engine, &RptEngine::setValue, [&] { ++emitted; });
        connect(&engine, &RptEngine::setDSInfo, [&] { ++emitted; });
        // ignoreMessage does more than silence the warning: the test fails if the message never
        // arrives, so the warning itself is checked.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No report to print"));
        // The second argument asks for the file to be opened afterwards. With false, the check
        // that nothing was opened would prove nothing.
        QVERIFY(!engine.printPDF(pdf, true));
        QCOMPARE(emitted, 0);
    }
    {
        RptEngine engine;
        quiet(engine);
        // The XML breaks off in the middle of an element. Loading fails, and the engine then has
        // to behave exactly like one that was never given a report.
        QVERIFY(!engine.loadReport(write(m_dir, "broken.xml", "<Reports><Report>")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No report to print"));
        QVERIFY(!engine.printPDF(pdf, true));
    }
    {
        // A folder that does not exist.
        RptEngine engine;
        quiet(engine);
        // Here the template is valid, so the failure that follows can only come from the target
        // path.
        QVERIFY(engine.loadReport(write(m_dir, "ok.xml", document(page(band("ReportTitle", 50, label("t", "x", 0, 0, 100, 40)))))));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot write the report file"));
        QVERIFY(!engine.printPDF(m_dir.filePath("missing/folder/r.pdf"), true));
        QVERIFY(!QFile::exists(m_dir.filePath("missing/folder/r.pdf")));
    }
    // Both engines without a report were given this path, so one check after the blocks covers the
    // two of them.
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(m_opened, QStringList());
    // Nothing partial is left next to the target either.
    QCOMPARE(QDir(m_dir.path()).entryList({"*.part"}, QDir::Files), QStringList());
}

void TstOutputs::htmlGolden()
{
    // Vertical positions in the HTML follow from the band heights. The page header adds nothing,
    // so the title label lies at its own top of 5, the first data row at 50 and the second at 50 +
    // 30 = 80.
    const QString xml = document(page(
        band("PageHeader", 40, label("h", "Not in HTML", 0, 0, 300, 30))
        + band("ReportTitle", 50,
               label("t", "Title & <b>[Name]</b>", 10, 5, 200, 40,
                     {{"fontColor", "rgba(255,0,0,255)"},
                      {"backgroundColor", "rgba(0,255,0,255)"},
                      {"fontBold", "1"},
                      {"aligmentH", "hCenter"}}))
        + band("MasterData", 30, label("d", "[Rider]", 0, 0, 300, 30))
        + band("PageFooter", 40, label("f", "Not in HTML either", 0, 0, 300, 30))));
    RptEngine engine;
    quiet(engine);
    Host host(engine);
    host.counts["1"] = 2;
    // The values carry markup on purpose. The script tag from the host has to come out escaped,
    // while simple formatting tags such as b and u pass through.
    host.values = [](const QString &name, int recNo, int) {
        return name == QLatin1String("Name") ? QVariant("A<script>") : QVariant(QStringLiteral("R%1 <u>u</u>").arg(recNo));
    };
    QVERIFY(engine.loadReport(write(m_dir, "golden.xml", xml)));
    const QString html = m_dir.filePath("golden.html");
    QVERIFY(engine.printHTML(html, false));
    // None of the labels sets a border side, so each div begins with the same four transparent
    // borders.
    const QString none = QStringLiteral("border-left: solid thin transparent;border-right: solid thin transparent;"
                                        "border-top: solid thin transparent;border-bottom: solid thin transparent;");
    // The data labels have no horizontal alignment and no background in the template, which gives
    // an empty text-align value and the word transparent.
    const QString expected =
        QStringLiteral("<HTML><HEAD><meta charset=\"UTF-8\"></HEAD><BODY>")
        + QStringLiteral("<div style='color:#ff0000;background:#00ff00;") + none
        + QStringLiteral("text-align:center;font-size:15px;position: absolute; left: 10;top: 5;width: 200;height: 40;"
                         "font-weight: bold;'>Title &amp; <b>A&lt;script&gt;</b></div>\n")
        + QStringLiteral("<div style='color:#000000;background:transparent;") + none
        + QStringLiteral("text-align:;font-size:15px;position: absolute; left: 0;top: 50;width: 300;height: 30;'>"
                         "R0 <u>u</u></div>\n")
        + QStringLiteral("<div style='color:#000000;background:transparent;") + none
        + QStringLiteral("text-align:;font-size:15px;position: absolute; left: 0;top: 80;width: 300;height: 30;'>"
                         "R1 <u>u</u></div>\n")
        + QStringLiteral("</BODY></HTML>");
    // Comparing lists of lines instead of one long string makes a failure name the first line that
    // differs.
    QCOMPARE(QString::fromUtf8(readAll(html)).split('\n'), expected.split('\n'));
    // The mode stays readable after the output has ended: 2 for HTML, while
    // directPrintFallsBackToDefaultPrinter finds 0 after printing.
    QCOMPARE(engine.outputMode, 2);
}

void TstOutputs::htmlOpensOnlyWhenAsked()
{
    RptEngine engine;
    quiet(engine);
    QVERIFY(engine.loadReport(write(m_dir, "h.xml", document(page(band("ReportTitle", 50, label("t", "x", 0, 0, 100, 40)))))));
    // The list is shared by the whole test object, so it is emptied before its exact contents are
    // compared.
    m_opened.clear();
    QVERIFY(engine.printHTML(m_dir.filePath("quiet.html"), false));
    QVERIFY(QFile::exists(m_dir.filePath("quiet.html")));
    QCOMPARE(m_opened, QStringList());
    QVERIFY(engine.printHTML(m_dir.filePath("shown.html"), true));
    // Comparing the whole list shows two things at once: the second file was opened once, and the
    // first was not opened late.
    QCOMPARE(m_opened, QStringList{m_dir.filePath("shown.html")});
    // A file that cannot be created: no output, nothing opened.
    QVERIFY(!engine.printHTML(m_dir.filePath("missing/x.html"), true));
    // The one entry is still that of shown.html; the failed output with opening switched on has
    // added none.
    QCOMPARE(m_opened.size(), 1);
    // Later tests expect to find the list empty.
    m_opened.clear();
}

void TstOutputs::htmlLeavesEarlierPdf()
{
    // The engine keeps its printer between outputs; the HTML output must not paint over the
    // PDF the printer wrote before.
    RptEngine engine;
    const QString pdf = render(engine, document(page(band("ReportTitle", 50, label("t", "kept", 0, 0, 100, 40)))), "kept");
    QVERIFY(!pdf.isEmpty());
    // The bytes are taken before the HTML output. Comparing them afterwards catches a PDF that was
    // written again, even if it looks the same when rendered.
    const QByteArray before = readAll(pdf);
    QVERIFY(engine.printHTML(m_dir.filePath("kept.html"), false));
    QCOMPARE(readAll(pdf), before);
    // A second PDF on the same engine reuses the printer and rebuilds the pages.
    RptPageObject *old = engine.getPage(0);
    // The spy must be attached before the second print, because that print destroys the page
    // object. After it the pointer is no longer valid and must not be used; the spy keeps its
    // count without it.
    QSignalSpy gone(old, &QObject::destroyed);
    QVERIFY(engine.printPDF(m_dir.filePath("kept2.pdf"), false));
    // The old page is destroyed exactly once: zero would mean that pages from the first output
    // stay behind on the engine.
    QCOMPARE(gone.count(), 1);
    QVERIFY(pdfText(m_dir.filePath("kept2.pdf")).contains("kept"));
}

void TstOutputs::directPrintFallsBackToDefaultPrinter()
{
    RptEngine engine;
    quiet(engine);
    QVERIFY(engine.loadReport(write(m_dir, "direct.xml", document(page(band("ReportTitle", 50, label("t", "Direct", 0, 0, 300, 40)))))));
    // The host's printer writes a file; a printer name no installed printer has falls back
    // to the default, which here is the file printer.
    auto *printer = new QPrinter(QPrinter::HighResolution);
    // With the PDF format QPrinter writes to a file and needs no installed printer, so the test
    // also runs on a machine that has none.
    printer->setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = m_dir.filePath("direct.pdf");
    printer->setOutputFileName(pdf);
    // The printer is handed over before printing, since this is the one the engine must fall back
    // to when the name finds no match.
    QVERIFY(engine.setPrinter(printer));
    // The second argument asks for printing at once. The preview test passes false there and gets
    // the dialog.
    engine.printExec(false, true, QStringLiteral("No Such Printer Anywhere"));
    QCOMPARE(engine.outputMode, 0);
    // The page can only have reached this file through the host's printer, which proves that the
    // unknown name did not stop the print.
    QCOMPARE(pdfPages(pdf), 1);
    QVERIFY(pdfText(pdf).contains("Direct"));
}

void TstOutputs::previewWithExportActions()
{
    // The header's 50 units and one band of 600 fit a sheet of 1108 units, but two bands do not.
    // Two records therefore give two sheets, each with its own header.
    const QString xml = document(page(band("PageHeader", 50, label("h", "Sheet <Page>", 0, 0, 300, 40))
                                      + band("MasterData", 600, label("d", "[Rider]", 0, 0, 300, 40))));
    RptEngine engine;
    quiet(engine);
    Host host(engine);
    host.counts["1"] = 2;
    host.values = [](const QString &, int recNo, int) { return QVariant(QStringLiteral("R%1").arg(recNo)); };
    QVERIFY(engine.loadReport(write(m_dir, "preview.xml", xml)));
    const QString pdf = m_dir.filePath("preview.pdf");
    const QString html = m_dir.filePath("preview.html");
    QStringList dialogs;
    // Captured by reference in the dialog function, so the runner decides what the next save
    // dialog returns by setting this string just before it triggers an action.
    QString answer;
    // Stands in for the save dialog: it keeps title and filter for the later comparison and
    // returns the prepared answer. An empty answer means the user cancelled.
    engine.setSaveFileDialog([&](QWidget *, const QString &title, const QString &filter) {
        dialogs << title + QLatin1Char('|') + filter;
        return answer;
    });
    QSignalSpy destroyed(&engine, &RptEngine::previewDestroyed);
    // Starts at -1, a value no page count can have, so a runner that ended before reading the
    // count is told apart from an empty preview.
    int pages = -1;
    bool ran = false;
    // The runner takes the place of the dialog's modal loop, which would wait for a user. A failed
    // QVERIFY inside it leaves only the lambda, not the test, so the results are collected in
    // outer variables and checked after printExec.
    engine.setPreviewRunner([&](QPrintPreviewDialog *dialog) {
        ran = true;
        auto *preview = dialog->findChild<QPrintPreviewWidget *>();
        QVERIFY(preview);
        QCOMPARE(engine.previewWidget, preview);
        QVERIFY(!engine.previewActions.isEmpty());
        // The preview paints its pages in response to being shown, so the dialog is shown and the
        // pending events are handled before the pages are counted.
        dialog->show();
        QApplication::processEvents();
        pages = preview->pageCount();
        auto *toPdf = dialog->findChild<QAction *>("actExpToPdf");
        auto *toHtml = dialog->findChild<QAction *>("actExpToHtml");
        QVERIFY(toPdf && toHtml);
        QCOMPARE(toPdf->text(), QStringLiteral("Save as PDF"));
        // The icons are checked for null because a missing resource would leave the buttons blank
        // without any error.
        QVERIFY(!toPdf->icon().isNull());
        QVERIFY(!toHtml->icon().isNull());
        answer.clear(); // a cancelled dialog does nothing
        toPdf->trigger();
        answer = pdf;
        toPdf->trigger();
        answer = html;
        toHtml->trigger();
        // The preview goes on painting with page headers on its own printer.
        preview->updatePreview();
        QApplication::processEvents();
        // The exports ran in the middle of the preview with other output targets. The unchanged
        // count shows that the preview got its own printer and pages back.
        QCOMPARE(preview->pageCount(), 2);
        dialog->close();
    });
    engine.printExec(true, false, QString());
    QVERIFY(ran);
    QCOMPARE(pages, 2);
    // Three dialogs for three triggers; the first is the cancelled one, which still has to ask.
    QCOMPARE(dialogs, (QStringList{"Save File|PDF Files (*.pdf)", "Save File|PDF Files (*.pdf)",
                                   "Save File|HTML Files (*.html)"}));
    QCOMPARE(pdfPages(pdf), 2);
    // The second sheet shows record 1, the second one, under a header with the page number 2. The
    // exported PDF thus has the same division into sheets as the preview.
    QCOMPARE(pdfText(pdf, 2), QStringLiteral("Sheet 2 R1"));
    QVERIFY(readAll(html).contains("R1"));
    // "Save as PDF" does not open its file, "Save as HTML" does.
    QCOMPARE(m_opened, QStringList{html});
    // Emptied again so that the HTML file does not show up in the checks of later tests.
    m_opened.clear();
    QCOMPARE(destroyed.count(), 1);
    // The engine outlives the preview dialog, so its pointers to printer, painter and preview
    // widget have to be null once the preview is over; otherwise a later output could use objects
    // that no longer exist.
    QVERIFY(!engine.printer);
    QVERIFY(!engine.painter);
    QVERIFY(!engine.previewWidget);
}

void TstOutputs::previewNeedsGuiThread()
{
    bool ran = false;
    // The engine is created, used and destroyed inside the worker, so all of its objects belong to
    // that thread.
    QThread *worker = QThread::create([&] {
        RptEngine engine;
        engine.loadReport(QDomDocument());
        engine.setPreviewRunner([&](QPrintPreviewDialog *) { ran = true; });
        QTest::ignoreMessage(QtWarningMsg, "The print preview needs the GUI thread");
        engine.printExec(false, false, QString());
    });
    worker->start();
    // The wait is limited so that a hanging worker fails the test instead of blocking the run.
    // Once it returns the worker has finished, and reading the flag it shares is free of a race.
    QVERIFY(worker->wait(60000));
    delete worker;
    QVERIFY(!ran);
}

void TstOutputs::diagramOnWorkerThread_data()
{
    QTest::addColumn<QString>("chartType");
    QTest::addColumn<QString>("children");
    QTest::addColumn<bool>("hostData");
    QTest::addColumn<QColor>("shown");
    QTest::addColumn<QColor>("hidden");
    // A red series with the values 1 and 2. The first two rows share it, so they differ in where
    // the data comes from and not in the template's data.
    const QString set = QStringLiteral("<Set caption='a' color='rgba(255,0,0,255)'><V val='1'/><V val='2'/></Set>");
    // The host's data replaces the template's: the blue of the handler has to appear and the
    // template's red must be gone. The next row turns this around with a static chart.
    QTest::newRow("bar, host data") << "SeriesTypeBar" << set << true << QColor(Qt::blue) << QColor(Qt::red);
    QTest::newRow("stacked bar, template data")
        << "SeriesTypeStackedBar" << set << false << QColor(Qt::red) << QColor(Qt::blue);
    // The values 3 and 1 make the green slice three quarters of the pie, so green is the colour to
    // look for.
    QTest::newRow("pie") << "SeriesTypePie"
                         << "<S caption='x' value='3' color='rgba(0,160,0,255)'/>"
                            "<S caption='y' value='1' color='rgba(255,0,0,255)'/>"
                         << false << QColor(0, 160, 0) << QColor(Qt::blue);
    QTest::newRow("line") << "SeriesTypeLine"
                          << "<L caption='l' color='rgba(255,0,0,255)'><P x='0' y='0'/><P x='1' y='5'/>"
                             "<P x='2' y='1'/></L>"
                          << false << QColor(Qt::red) << QColor(Qt::blue);
}

void TstOutputs::diagramOnWorkerThread()
{
    QFETCH(QString, chartType);
    QFETCH(QString, children);
    QFETCH(bool, hostData);
    QFETCH(QColor, shown);
    QFETCH(QColor, hidden);
    const QString diagram = field({{"type", "diagram"},
                                   {"left", "0"},
                                   {"top", "0"},
                                   {"width", "600"},
                                   {"height", "400"},
                                   {"chartType", chartType},
                                   {"staticChart", hostData ? "0" : "1"},
                                   {"showLegend", "0"},
                                   {"caption", "Travel"},
                                   {"colorBackground", "rgba(255,255,255,255)"}},
                                  children);
    // The chart type is different in every row, which keeps the template, PDF and image files of
    // the rows apart.
    const QString name = QStringLiteral("diagram-") + chartType;
    const QString path = write(m_dir, name + ".xml", document(page(band("ReportTitle", 500, diagram))));
    const QString pdf = m_dir.filePath(name + ".pdf");
    bool ok = false;
    bool chartAsked = false;
    bool onWorker = false;
    // The whole report, its chart included, lives and renders on a thread without widgets.
    QThread *worker = QThread::create([&] {
        RptEngine engine;
        engine.setUrlOpener([](const QUrl &) { return true; });
        // Connected without a receiver object, so the handler runs directly in the thread that
        // emits the signal. That is what makes the thread comparison inside it meaningful.
        QObject::connect(&engine, &RptEngine::setChart, [&](RptFieldObject &, QtCharts::QChart &chart) {
            chartAsked = true;
            onWorker = chart.thread() == QThread::currentThread() && QThread::currentThread() != qApp->thread();
        });
        // The handler is connected in every row, also where the chart is static. If the engine
        // took its data there, blue would appear and the hidden colour would be counted.
        QObject::connect(&engine, &RptEngine::setValueDiagram, [](GraphDataList &data) {
            GraphData set;
            set.caption = "b";
            set.color = QColor(0, 0, 255);
            set.values = {GraphValue{QString(), 0, 5}, GraphValue{QString(), 0, 7}};
            data = {set};
        });
        // Loading and printing are joined, so a template that fails to load is not printed and the
        // flag stays false.
        ok = engine.loadReport(path) && engine.printPDF(pdf, false);
    });
    worker->start();
    // Everything the worker writes through references is read only after this wait has confirmed
    // that the thread ended.
    QVERIFY(worker->wait(120000));
    delete worker;
    QVERIFY(ok);
    QVERIFY(chartAsked);
    QVERIFY(onWorker);
    QCOMPARE(pdfPages(pdf), 1);
    // A line is drawn device-thin: at a low resolution only its tint remains.
    const bool line = chartType == QLatin1String("SeriesTypeLine");
    // Filled charts are compared by colour. For the line it is enough that one channel leads the
    // other two by more than 15: a pale pixel (255, 230, 230) leads by 25 and counts as red,
    // although near() would reject it.
    auto looksLike = [line](QRgb p, const QColor &c) {
        if (!line)
            return near(p, c);
        return qRed(p) - qMax(qGreen(p), qBlue(p)) > 15 ? c == Qt::red
               : qBlue(p) - qMax(qRed(p), qGreen(p)) > 15 ? c == Qt::blue
                                                          : false;
    };
    // The thin line is rendered at 150 dpi to leave enough tinted pixels; the filled charts need
    // only 30, which keeps the pixel loop short.
    const QImage sheet = pdfPageImage(pdf, 1, line ? 150 : 30, m_dir.filePath(name));
    int shownPixels = 0, hiddenPixels = 0;
    // Only the upper half is scanned. The chart is 400 units, or 100 mm, high and starts at the 10
    // mm margin, so it ends at 110 mm, above the middle of the sheet at 148.5 mm.
    for (int y = 0; y < sheet.height() / 2; ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            const QRgb p = sheet.pixel(x, y);
            shownPixels += looksLike(p, shown);
            // A pixel that passes for both colours is credited to the shown one, so a blend of the
            // two does not count as a trace of the hidden colour.
            hiddenPixels += looksLike(p, hidden) && !looksLike(p, shown);
        }
    }
    QVERIFY2(shownPixels > 5, qPrintable(QString::number(shownPixels)));
    if (chartType != QLatin1String("SeriesTypePie"))
        QCOMPARE(hiddenPixels, 0);
    QVERIFY(pdfText(pdf).contains("Travel"));
}

void TstOutputs::crossTabOverTwoPages_data()
{
    QTest::addColumn<QString>("bandType");
    // The two rows put the same field into a band that repeats with data and into one that does
    // not; both have to continue the cross-tab on a second sheet.
    QTest::newRow("data band") << QStringLiteral("MasterData");
    QTest::newRow("report title") << QStringLiteral("ReportTitle");
}

void TstOutputs::crossTabOverTwoPages()
{
    QFETCH(QString, bandType);
    // Five rows of 20 fit the field; eight data rows and the total row make two parts.
    const QString xml = document(page(
        band(bandType, 200,
             field({{"type", "crossTab"},
                    {"name", "matrix"},
                    {"left", "0"},
                    {"top", "0"},
                    {"width", "600"},
                    {"height", "100"},
                    {"rowHeight", "20"},
                    {"colCount", "3"}},
                   "<Column caption='front'/><Column caption='rear'/>"))
        + band("PageFooter", 50, label("f", "Page <Page> / <TotalPages>", 0, 0, 300, 40))));
    RptEngine engine;
    Host host(engine);
    host.counts["1"] = 1;
    // The number of rows is set while the report is running, when the cross-tab field itself is
    // announced. Each cell is announced too and is recognised by its matrixOwner.
    connect(&engine, &RptEngine::setField, [](RptFieldObject &f) {
        if (f.type == RptName::crossTab && f.crossTab)
            f.crossTab->setRowCount(8);
        // The cell's value encodes its place: row 0, column 1 gives (0 + 1) * 10 + 1 = 11. A cell
        // printed in the wrong place or on the wrong sheet thus shows up in the text.
        if (RptCrossTabObject *ct = f.matrixOwner)
            f.value = QString::number((ct->fieldRow(&f, false) + 1) * 10 + ct->fieldCol(&f));
    });
    // Printed on the host's own printer: the second part starts a sheet there.
    QVERIFY(engine.loadReport(write(m_dir, bandType + ".xml", xml)));
    const QString pdf = m_dir.filePath(bandType + ".pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // Called directly with a printer of the test's own, the way a preview would call it, without a
    // dialog in between.
    engine.printPreview(&printer);
    QCOMPARE(engine.totalPages, 2);
    QCOMPARE(pdfPages(pdf), 2);
    // The third number of each row is its total, as in 10 + 11 = 21. The field's height of 100
    // holds five rows of 20, so the first sheet ends with row 5 and its total of 101.
    QCOMPARE(pdfText(pdf, 1), QStringLiteral("10 11 21 20 21 41 30 31 61 40 41 81 50 51 101 Page 1 / 2"));
    // Row numbers carry on from the first part. The last three numbers are the column totals over
    // both sheets: 10 + 20 + ... + 80 = 360, the second column with eight more is 368, and
    // together they are 728.
    QCOMPARE(pdfText(pdf, 2), QStringLiteral("60 61 121 70 71 141 80 81 161 360 368 728 Page 2 / 2"));
}

void TstOutputs::guardedEdgeCases()
{
    // A page without size, lines of zero length with arrow heads, a cross-tab whose rows have
    // no height and a rotated label: the page prints on A4, nothing hangs or turns NaN.
    const QString line = field({{"type", "line"},
                                {"lineStartX", "100"},
                                {"lineStartY", "100"},
                                {"lineEndX", "100"},
                                {"lineEndY", "100"},
                                {"arrowStart", "1"},
                                {"arrowEnd", "1"},
                                {"borderColor", "rgba(0,0,0,255)"}});
    // A horizontal red line from 100 to 500 units with a head only at its end. Unlike the
    // zero-length line it has a direction, so the place of its head can be checked.
    const QString arrow = field({{"type", "line"},
                                 {"lineStartX", "100"},
                                 {"lineStartY", "300"},
                                 {"lineEndX", "500"},
                                 {"lineEndY", "300"},
                                 {"arrowEnd", "1"},
                                 {"borderWidth", "2"},
                                 {"borderColor", "rgba(255,0,0,255)"}});
    // The number of rows that fit follows from the field's height and the row height, and a row
    // height of 0 leaves no usable quotient.
    const QString crossTab = field({{"type", "crossTab"},
                                    {"left", "0"},
                                    {"top", "400"},
                                    {"width", "400"},
                                    {"height", "100"},
                                    {"rowHeight", "0"}});
    // The XML is put together by hand because the Report element must carry no size attributes at
    // all.
    const QString xml = QStringLiteral("<Reports><Report><ReportBand type='ReportTitle' height='600'>%1%2%3%4"
                                       "</ReportBand></Report></Reports>")
                            .arg(line, arrow, crossTab, label("t", "Sizeless", 0, 0, 300, 40));
    RptEngine engine;
    const QString pdf = render(engine, xml, "guards");
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(pdfPages(pdf), 1);
    QCOMPARE(pdfPageSize(pdf), QSize(595, 842));
    // The exact comparison shows that the cross-tab without row height prints no stray text and
    // that the label after it is still drawn.
    QCOMPARE(pdfText(pdf), QStringLiteral("Sizeless"));
    // The scales relate the printer's page to the template's page; without a size in the template
    // they could become infinite or NaN and spoil every coordinate.
    QVERIFY(std::isfinite(engine.scaleX) && std::isfinite(engine.scaleY));
    // The arrow's head is red at its end, left of the tip.
    const QImage sheet = pdfPageImage(pdf, 1, 100, m_dir.filePath("guards"));
    // The tip is at 10 + 500 / 4 = 135 mm and the line at 10 + 300 / 4 = 85 mm. The sample is
    // taken 1 mm before the tip, inside the head.
    QVERIFY(near(pixelAt(sheet, 10 + 500 / 4.0 - 1.0, 10 + 300 / 4.0, 100), Qt::red));
}

void TstOutputs::barcodeWidget()
{
    // The enums are read through the meta-object, by name, so they have to stay registered with
    // Qt's meta-object system and not just exist in C++.
    const QMetaObject &mo = BarCode::staticMetaObject;
    QCOMPARE(QString(mo.enumerator(mo.indexOfEnumerator("BarcodeTypes")).name()), QStringLiteral("BarcodeTypes"));
    // The order of the two enums is fixed as well, for code that reaches them by index instead of
    // by name.
    QVERIFY(mo.indexOfEnumerator("BarcodeTypes") < mo.indexOfEnumerator("FrameTypes"));
    const QMetaEnum types = mo.enumerator(mo.indexOfEnumerator("BarcodeTypes"));
    QCOMPARE(types.keyCount(), 71);
    // The keys carry fixed numbers and not their position in the list: with 71 keys the value 139
    // can only come from a numbering with gaps.
    QCOMPARE(types.keyToValue("EANX"), 13);
    QCOMPARE(types.keyToValue("RSS_EXPSTACK_CC"), 139);
    QCOMPARE(mo.enumerator(mo.indexOfEnumerator("FrameTypes")).keyToValue("BOX"), 4);
    BarCode code;
    QCOMPARE(code.value(), QStringLiteral("RptEngine"));
    QCOMPARE(code.barcodeType(), int(BarCode::CODE128));
    QCOMPARE(code.barcodeHeight(), 50);
    // Goes through the property system. If value were not a declared property, setProperty would
    // only add a dynamic one and value() would still return the default.
    code.setProperty("value", "12345");
    QCOMPARE(code.value(), QStringLiteral("12345"));
}

void TstOutputs::textHelpers()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(10);
    // The bold weight is what puts the b element around the paragraph in the expected cell; it
    // does not appear in the span's style.
    font.setWeight(QFont::Bold);
    // Turned a quarter: width and height of the cell are exchanged; the text tags survive and
    // spaces are kept as no-break spaces.
    QCOMPARE(textToHtmlCell("a<b>x</b> & y", QRect(0, 0, 100, 40), Qt::AlignHCenter | Qt::AlignVCenter, font,
                            QColor(255, 0, 0), 1),
             QStringLiteral("<table cellpadding='0' width='40' height='100'><tr><td valign='middle'><span "
                            "style='font-size:10pt;font-family:DejaVu Sans;color:#ff0000;'><b><p "
                            "align='center'>a<b>x</b>\u00A0&amp;\u00A0y</p></b></span></td></tr></table>"));
    // The border pen is five times wider on a printer than on the screen.
    RptEngine engine;
    RptFieldObject field;
    field.borderWidth = 2;
    field.borderStyle = QStringLiteral("dotted");
    // A new engine works at printer resolution, so a border width of 2 becomes 2 * 5 = 10. After
    // setResolution switches to the screen, the same field gives 2.
    QCOMPARE(engine.getPen(&field).width(), 10);
    QCOMPARE(engine.getPen(&field).style(), Qt::DotLine);
    engine.setResolution(QPrinter::ScreenResolution);
    QCOMPARE(engine.getPen(&field).width(), 2);
    QCOMPARE(RptEngine::getDrawingFields().size(), 5);
}

// A wrapped label breaks its lines at spaces only: an address or a hyphenated name stays whole
// on one line of the PDF's text.
void TstOutputs::wrappedLabelsBreakAtSpaces_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("width");         // wide enough for the longest piece, too narrow for two
    QTest::addColumn<QStringList>("lines"); // the lines pdftotext reads, in order
    // The width of 230 units is 57.5 mm. The address contains a hyphen, dots and an at sign, all
    // of them places where ordinary line breaking might split it.
    QTest::newRow("address after a label") << QStringLiteral("Contact : reports@jol-telemetry.example") << 230
                                           << QStringList{QStringLiteral("Contact :"),
                                                          QStringLiteral("reports@jol-telemetry.example")};
    // Three pieces in 100 units, or 25 mm: each needs a line of its own, and a break after any of
    // the hyphens would produce more than three lines.
    QTest::newRow("hyphenated words") << QStringLiteral("front-fork rear-shock set-up") << 100
                                      << QStringList{QStringLiteral("front-fork"), QStringLiteral("rear-shock"),
                                                     QStringLiteral("set-up")};
}

void TstOutputs::wrappedLabelsBreakAtSpaces()
{
    QFETCH(QString, value);
    QFETCH(int, width);
    QFETCH(QStringList, lines);
    const QString xml = document(page(band(
        "ReportTitle", 300,
        label("wrapped", value, 0, 0, width, 200, {{"textWrap", "1"}, {"aligmentV", "vTop"}, {"fontSize", "10"}}))));
    RptEngine engine;
    // The file name is made from the row's tag, with underscores for its spaces, so each row keeps
    // its own files.
    const QString pdf = render(engine, xml, QStringLiteral("wrap%1").arg(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(!pdf.isEmpty());
    QStringList read;
    // The layout mode keeps the lines as they stand on the page, which is what the test is about;
    // joined text would hide where the breaks are.
    const QStringList raw = run("pdftotext", {"-layout", pdf, "-"}).split('\n');
    for (const QString &line : raw) {
        // Blank lines come from the empty space on the page. trimmed() also removes the form feed
        // that ends a page, so that line is skipped too.
        if (!line.trimmed().isEmpty())
            read.append(line.simplified());
    }
    QCOMPARE(read, lines);
}

// A word wider than the line is drawn smaller, whole inside the field's box: nothing is cut
// off or runs past the box.
void TstOutputs::wordWiderThanTheLineIsShrunk()
{
    // Paints onto an image directly, without engine or PDF, so that the extent of the ink can be
    // measured pixel by pixel.
    QImage image(400, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the text the same whatever resolution the image reports.
    font.setPixelSize(20);
    painter.setFont(font);
    const QRect box(50, 10, 120, 80);
    const QString word = QStringLiteral("reports@jol-telemetry.example");
    // The precondition of the test: at full size the word must be wider than the box's 120 pixels,
    // or there would be nothing to shrink.
    QVERIFY(QFontMetrics(font).horizontalAdvance(word) > box.width());
    drawFieldText(&painter, QStringLiteral("Contact : ") + word, font, Qt::black, box,
                  int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextDontClip), 0, 0);
    // The painter has to let go of the image before its pixels are read.
    painter.end();
    // The limits start the wrong way round, left at 400 and right at -1, so the first dark pixel
    // sets both. If right is still -1 afterwards, nothing was drawn.
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Only clearly dark pixels count as ink; the pale fringe of smoothed glyphs would
            // otherwise widen the measured extent.
            if (qGray(image.pixel(x, y)) < 160) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
    }
    QVERIFY(right >= 0);
    // Inside the box, and the word's line fills most of its width.
    QVERIFY2(left >= box.left() - 1 && right <= box.right() + 1,
             qPrintable(QStringLiteral("ink from %1 to %2").arg(left).arg(right)));
    // The ink has to span more than 120 * 3 / 4 = 90 pixels, so the word is made only as small as
    // needed; a much smaller size would also stay in the box but fail here.
    QVERIFY2(right - left > box.width() * 3 / 4, qPrintable(QStringLiteral("ink from %1 to %2").arg(left).arg(right)));
}

// A field whose expression runs past the script time-out stops the print: no file, and the
// engine says which field it was, instead of printing the script's error; an engine stopped
// by its host prints nothing either, without a reason of the template's.
void TstOutputs::endlessExpressionStopsThePrint_data()
{
    QTest::addColumn<bool>("stoppedFromOutside");
    QTest::newRow("past the time-out") << false;
    QTest::newRow("stopped by the host") << true;
}

void TstOutputs::endlessExpressionStopsThePrint()
{
    QFETCH(bool, stoppedFromOutside);
    // The part in angle brackets is a script expression between two plain letters. It never
    // finishes by itself, so only the time-out or a stop can end the print.
    const QString xml = document(page(band("ReportTitle", 100, label("EndlessField", "a<while(true){}>b", 0, 0, 300, 40))));
    RptEngine engine;
    quiet(engine);
    // For the row stopped by the host the limit is set very high, so that a print that ends at
    // once owes it to the stop and not to the time-out.
    engine.setScriptTimeout(stoppedFromOutside ? 600000 : 200);
    // Loading succeeds in both rows, because the expression is evaluated only when the report is
    // printed.
    QVERIFY(engine.loadReport(write(m_dir, QStringLiteral("endless%1.xml").arg(stoppedFromOutside), xml)));
    const QString pdf = m_dir.filePath(QStringLiteral("endless%1.pdf").arg(stoppedFromOutside));
    // The stop comes before printPDF, so the request has to last into the print that follows and
    // must not be reset when that print begins.
    if (stoppedFromOutside)
        engine.stop();
    QVERIFY(!engine.printPDF(pdf, false));
    QVERIFY(!QFile::exists(pdf));
    // An output that was broken off must not leave its partial file beside the target either.
    QVERIFY(QDir(m_dir.path()).entryList({QStringLiteral("endless*.part")}, QDir::Files).isEmpty());
    if (stoppedFromOutside) {
        // The template did nothing wrong when the host stopped the engine, so no failure is
        // reported; a caller can tell the two cases apart by this text being empty.
        QVERIFY(engine.failure().isEmpty());
    } else {
        // The field's name is looked for in quotes, so the message has to name the field itself
        // and not just repeat a piece of script.
        QVERIFY2(engine.failure().contains(QStringLiteral("\"EndlessField\"")), qPrintable(engine.failure()));
    }
    QVERIFY(m_opened.isEmpty());
}

} // namespace tst_outputs
using tst_outputs::TstOutputs;

// Creates the QApplication that the preview dialog and the widgets need and then runs the test
// class. The moc file is included after it because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(TstOutputs)
#include "tst_outputs.moc"
