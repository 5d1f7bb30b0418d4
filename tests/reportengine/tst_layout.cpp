// Laying the bands out over printed pages: record counts, page breaks, room for the page
// footer, grouping with sorting and numbering, page ranges and growing bands. Checked through
// the host calls of the drawing pass (with the printed page each came on) and the PDF's text.
#include "rptfixture.h"

#include <QPrinter>
#include <QtTest>

// File-local names stay in a namespace of this file: test files are also compiled
// together in one translation unit (support/testbatch.h).
namespace tst_layout {

using namespace RptFixture;

namespace {

// The drawing-pass requests of the given names, consecutive repeats (measuring, then
// painting) folded into one.
QStringList calls(const QStringList &drawn, const QStringList &names)
{
    // Names are filtered before repeats are folded, so two equal requests fold even when requests
    // of other names stood between them. The page is part of an entry: Rider:3@1 and Rider:3@2
    // stay apart, which is how the tests see a record that was measured on one page and drawn on
    // the next.
    QStringList result;
    for (const QString &entry : drawn) {
        // The name is the part before the first colon, so Rider:0@1 is matched as Rider.
        if (!names.contains(entry.section(':', 0, 0)))
            continue;
        if (result.isEmpty() || result.last() != entry)
            result.append(entry);
    }
    return result;
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data is not a test
// of its own but fills the rows for the slot it is named after. Each test builds its own engine
// and host, so the directory is the only state they share.
class TstLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recordsBreakPages();
    void footersKeepClearOfPageFooter();
    void emptyDataBandKeepsHeaderAndFooter();
    void grouping_data();
    void grouping();
    void groupingWithoutValuesDrawsNoGroup();
    void pageRange();
    void allowPage_data();
    void allowPage();
    void autoHeightGrowsBand_data();
    void autoHeightGrowsBand();
    void bandTallerThanPage();
    void dataSetInfoPerPage();
    void hostileSizes_data();
    void hostileSizes();

private:
    // Removed with its contents when the test object is destroyed. The output files of all tests
    // land here, so each test and data row uses a different file name.
    QTemporaryDir m_dir;
    QString render(RptEngine &engine, const QString &xml, const QString &name);
};

void TstLayout::initTestCase()
{
    // When initTestCase fails, Qt Test runs none of the test functions, so they can count on a
    // usable directory.
    QVERIFY(m_dir.isValid());
}

QString TstLayout::render(RptEngine &engine, const QString &xml, const QString &name)
{
    // The replacement opener only reports success, so a URL the engine passes to it starts no
    // viewer on the machine running the tests. It has to be in place before renderPdf runs.
    engine.setUrlOpener([](const QUrl &) { return true; });
    return renderPdf(engine, m_dir, xml, name);
}

void TstLayout::recordsBreakPages()
{
    // Records of 280 fit three to a page below headers of 150 and above a footer of 100.
    const QString xml = document(page(band("PageHeader", 100, label("h", "Head <Page>", 0, 0, 400, 40))
                                      + band("MasterHeader", 50, label("mh", "Columns", 0, 0, 400, 40))
                                      + band("MasterData", 280, label("d", "[Rider]", 0, 0, 400, 40))
                                      + band("PageFooter", 100, label("f", "Foot <Page>/<TotalPages>", 0, 0, 400, 40))));
    RptEngine engine;
    Host host(engine);
    // The key is the number of the data band, used here because the band names no data source.
    // Record numbers passed to the value callback start at 0, so the five records print as Rider0
    // to Rider4.
    host.counts["1"] = 5;
    host.values = [](const QString &name, int recNo, int) { return QVariant(name + QString::number(recNo)); };
    const QString pdf = render(engine, xml, "records");
    QVERIFY(!pdf.isEmpty());
    // Between headers and footer 1108 - 150 - 100 = 858 units are free. Three records take 840 and
    // a fourth would need 1120, so the five records split into 3 and 2.
    QCOMPARE(engine.totalPages, 2);
    QCOMPARE(pdfPages(pdf), 2);
    // Only the change to page 2 is reported; the first page gives no entry.
    QCOMPARE(host.newPages, QList<int>{2});
    // A record is measured where it would go, then drawn on the page it moved to.
    QCOMPARE(calls(host.drawn, {"Rider"}),
             (QStringList{"Rider:0@1", "Rider:1@1", "Rider:2@1", "Rider:3@1", "Rider:3@2", "Rider:4@2"}));
    // The master header repeats on the new page; header and footer carry the page numbers.
    QCOMPARE(pdfText(pdf, 1), QStringLiteral("Head 1 Columns Rider0 Rider1 Rider2 Foot 1/2"));
    QCOMPARE(pdfText(pdf, 2), QStringLiteral("Head 2 Columns Rider3 Rider4 Foot 2/2"));
}

void TstLayout::footersKeepClearOfPageFooter()
{
    // Five records of 200 end at 1000; the page footer starts at 1108 - 100 = 1008. A master
    // footer of 100 would overlap it, so it goes onto the next page, and the summary after it.
    const QString xml = document(page(band("MasterData", 200, label("d", "[Rider]", 0, 0, 400, 40))
                                      + band("MasterFooter", 100, label("mf", "[Closing]", 0, 0, 400, 40))
                                      + band("ReportSummary", 950, label("s", "[Summary]", 0, 0, 400, 40))
                                      + band("PageFooter", 100, label("f", "[Bottom]", 0, 0, 400, 40))));
    RptEngine engine;
    Host host(engine);
    host.counts["1"] = 5;
    host.values = [](const QString &name, int, int) { return QVariant(name); };
    const QString pdf = render(engine, xml, "footers");
    QVERIFY(!pdf.isEmpty());
    // The page footer is asked for when a page opens, before the band that caused the break, so
    // Bottom comes ahead of Closing and Summary. The summary of 950 fits above 1008 on a page of
    // its own, but not below the master footer, where it would end at 100 + 950 = 1050; hence page
    // 3.
    QCOMPARE(calls(host.drawn, {"Closing", "Summary", "Bottom"}),
             (QStringList{"Bottom:0@1", "Bottom:4@2", "Closing:4@2", "Bottom:0@3", "Summary:0@3"}));
    QCOMPARE(pdfPages(pdf), 3);
    QCOMPARE(pdfText(pdf, 2), QStringLiteral("Closing Bottom"));
    QCOMPARE(pdfText(pdf, 3), QStringLiteral("Summary Bottom"));
}

void TstLayout::emptyDataBandKeepsHeaderAndFooter()
{
    const QString xml = document(page(band("MasterHeader", 50, label("mh", "Before", 0, 0, 400, 40))
                                      + band("MasterData", 50, label("d", "[Rider]", 0, 0, 400, 40))
                                      + band("MasterFooter", 50, label("mf", "After", 0, 0, 400, 40))));
    RptEngine engine;
    Host host(engine);
    // With no records the data band must not even ask for its value, while the bands around it
    // still print once.
    host.counts["1"] = 0;
    const QString pdf = render(engine, xml, "empty");
    QVERIFY(!pdf.isEmpty());
    QVERIFY(calls(host.drawn, {"Rider"}).isEmpty());
    QCOMPARE(pdfText(pdf), QStringLiteral("Before After"));
}

void TstLayout::grouping_data()
{
    QTest::addColumn<bool>("newNumeration");
    QTest::addColumn<QString>("text");
    // Both rows expect the same groups and sums and differ only in the line numbers: Team B starts
    // at 3 when the numbers run on and at 1 when each group counts anew.
    QTest::newRow("running numbers")
        << false << QStringLiteral("Team A 1 R1 2 R3 Sum A 2 Team B 3 R0 4 R2 Sum B 2 Team C 5 R4 Sum C 1");
    QTest::newRow("numbers per group")
        << true << QStringLiteral("Team A 1 R1 2 R3 Sum A 2 Team B 1 R0 2 R2 Sum B 2 Team C 1 R4 Sum C 1");
}

void TstLayout::grouping()
{
    QFETCH(bool, newNumeration);
    // Records 0..4 with teams B, A, B, A, C: sorted into the groups A (1, 3), B (0, 2), C (4).
    const QString xml = document(page(
        band("DataGroupHeader", 50, label("gh", "Team [Team]", 0, 0, 400, 40))
        + band("MasterData", 50, label("n", "<LineNo>", 0, 0, 100, 40) + label("d", "[Rider]", 120, 0, 300, 40),
               {{"groupingField", "[Team]"}, {"startNewNumeration", newNumeration ? "1" : "0"}})
        + band("DataGroupFooter", 50, label("gf", "Sum [Team] <count([Rider])>", 0, 0, 600, 40),
               {{"groupLevel", "0"}, {"showInGroup", "1"}})));
    RptEngine engine;
    Host host(engine);
    host.counts["1"] = 5;
    const QStringList teams{"B", "A", "B", "A", "C"};
    // Values are looked up by the original record number, so sorting has to carry that number
    // along: records 1 and 3 print under Team A. The list is captured by reference, so rendering
    // must finish within this function.
    host.values = [&](const QString &name, int recNo, int) {
        if (name == QLatin1String("Team"))
            return QVariant(teams.value(recNo));
        return QVariant(QStringLiteral("R%1").arg(recNo));
    };
    const QString pdf = render(engine, xml, newNumeration ? "groups2" : "groups1");
    QVERIFY(!pdf.isEmpty());
    QTEST(pdfText(pdf), "text");
    // The group header is asked for with the last record of its group, the footer likewise.
    const QStringList drawn = calls(host.drawn, {"Rider"});
    // Anything requested before the last five entries is ignored, as only the final order matters
    // here. Groups follow the team name, and records inside a group keep their own order, 1 before
    // 3 and 0 before 2.
    QCOMPARE(drawn.mid(drawn.size() - 5), (QStringList{"Rider:1@1", "Rider:3@1", "Rider:0@1", "Rider:2@1", "Rider:4@1"}));
}

void TstLayout::groupingWithoutValuesDrawsNoGroup()
{
    const QString xml = document(page(band("MasterHeader", 50, label("mh", "Top", 0, 0, 400, 40))
                                      + band("DataGroupHeader", 50, label("gh", "Team [Team]", 0, 0, 400, 40))
                                      + band("MasterData", 50, label("d", "[Rider]", 0, 0, 400, 40),
                                             {{"groupingField", "[Team]"}})
                                      + band("MasterFooter", 50, label("mf", "End", 0, 0, 400, 40))));
    RptEngine engine;
    Host host(engine);
    // No record means no group value, so the sort list stays empty and the group header is left
    // out, although the master header and footer still print.
    host.counts["1"] = 0;
    const QString pdf = render(engine, xml, "nogroups");
    QVERIFY(!pdf.isEmpty());
    QVERIFY(engine.groupSortList.isEmpty());
    QCOMPARE(pdfText(pdf), QStringLiteral("Top End"));
}

void TstLayout::pageRange()
{
    // One record per page: six pages, of which pages 3 and 4 are printed.
    const QString xml = document(page(band("PageHeader", 50, label("h", "Sheet <Page>", 0, 0, 400, 40))
                                      + band("MasterData", 600, label("d", "[Rider]", 0, 0, 400, 40))));
    RptEngine engine;
    Host host(engine);
    host.counts["1"] = 6;
    host.values = [](const QString &, int recNo, int) { return QVariant(QStringLiteral("R%1").arg(recNo)); };
    // The steps of render() are not used here because the test needs its own printer: the page
    // range has to be set on it before printPreview starts.
    QVERIFY(engine.loadReport(write(m_dir, "range.xml", xml)));
    const QString pdf = m_dir.filePath("range.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setFromTo(3, 4);
    engine.printPreview(&printer);
    // The range limits what reaches the printer, not the layout: all six pages are still counted,
    // and the changes to pages 2 to 6 are all reported.
    QCOMPARE(engine.totalPages, 6);
    QCOMPARE(host.newPages, (QList<int>{2, 3, 4, 5, 6}));
    QCOMPARE(pdfPages(pdf), 2);
    // The first PDF page is report page 3. Records count from 0, so the third page shows R2.
    QCOMPARE(pdfText(pdf, 1), QStringLiteral("Sheet 3 R2"));
    QCOMPARE(pdfText(pdf, 2), QStringLiteral("Sheet 4 R3"));
}

void TstLayout::allowPage_data()
{
    // A 0 in from or to leaves that end of the range open. The column current is the page the
    // engine stands on, page the one it asks about.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("print");
    QTest::addColumn<bool>("newPage");
    QTest::newRow("no range") << 0 << 0 << 1 << 7 << true << true;
    QTest::newRow("before range") << 3 << 4 << 1 << 2 << false << false;
    // Page 3 is printed but needs no page break: nothing was printed before it, so it goes onto
    // the first page the printer already has. The next row, from 3 to 4, does need one.
    QTest::newRow("into range") << 3 << 4 << 2 << 3 << true << false;
    QTest::newRow("inside range") << 3 << 4 << 3 << 4 << true << true;
    QTest::newRow("after range") << 3 << 4 << 4 << 5 << false << false;
    QTest::newRow("open end") << 3 << 0 << 9 << 10 << true << true;
}

void TstLayout::allowPage()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, current);
    QFETCH(int, page);
    RptEngine engine;
    engine.fromPage = from;
    engine.toPage = to;
    engine.curPage = current;
    QTEST(engine.allowPrintPage(true, page), "print");
    QTEST(engine.allowNewPage(true, page), "newPage");
    // A false first argument overrides the range, even in rows where the page itself would be
    // allowed.
    QVERIFY(!engine.allowPrintPage(false, page));
    QVERIFY(!engine.allowNewPage(false, page));
}

void TstLayout::autoHeightGrowsBand_data()
{
    QTest::addColumn<bool>("autoHeight");
    QTest::newRow("grows") << true;
    QTest::newRow("fixed") << false;
}

void TstLayout::autoHeightGrowsBand()
{
    QFETCH(bool, autoHeight);
    // A wrapped text of several lines in a field one line high.
    QString text;
    for (int i = 0; i < 4; ++i)
        text += QStringLiteral("one two three four five six seven eight nine ten eleven ");
    text += QStringLiteral("twelve");
    const QString xml = document(page(band(
        "MasterData", 40,
        label("d", text, 0, 0, 160, 40, {{"textWrap", "1"}, {"autoHeight", autoHeight ? "1" : "0"}}))));
    RptEngine engine;
    Host host(engine);
    host.counts["1"] = 2;
    const QString pdf = render(engine, xml, autoHeight ? "grow" : "fixed");
    QVERIFY(!pdf.isEmpty());
    RptBandObject *data = engine.getPage(0)->findBand(RptName::MasterData, 1, 0);
    RptFieldObject *f = data->fields.first();
    if (autoHeight) {
        // A lower bound instead of an exact height, since the number of wrapped lines depends on
        // the font metrics of the machine.
        QVERIFY2(data->realHeight >= 3 * 40, qPrintable(QString::number(data->realHeight)));
        QVERIFY(engine.totalPages == 1);
        // The second record starts below the grown band.
        QCOMPARE(f->pageTop, data->realHeight);
    } else {
        QCOMPARE(data->realHeight, 40);
        // After the run pageTop holds the place of the last record drawn, here the second, which
        // starts where the first ends.
        QCOMPARE(f->pageTop, 40);
    }
    // The word occurs once, at the very end, so finding it shows that the text reached the PDF to
    // its last word, in the fixed row as well.
    QVERIFY(pdfText(pdf).contains("twelve"));
}

void TstLayout::bandTallerThanPage()
{
    const QString xml = document(page(band("MasterData", 1500, label("d", "[Rider]", 0, 0, 400, 40))));
    RptEngine engine;
    Host host(engine);
    host.counts["1"] = 2;
    host.values = [](const QString &, int recNo, int) { return QVariant(QStringLiteral("R%1").arg(recNo)); };
    const QString pdf = render(engine, xml, "tall");
    QVERIFY(!pdf.isEmpty());
    // Each record goes onto a fresh page and overflows it.
    QCOMPARE(pdfPages(pdf), 3);
    // A band of 1500 can't fit into 1108 units even on an empty page, so a record may move on only
    // once and must then be drawn. Record 0 leaves page 1 empty and goes to page 2, record 1 to
    // page 3: three pages for two records.
    QCOMPARE(calls(host.drawn, {"Rider"}), (QStringList{"Rider:0@1", "Rider:0@2", "Rider:1@2", "Rider:1@3"}));
}

void TstLayout::dataSetInfoPerPage()
{
    const QString first = page(band("MasterData", 50, label("a", "[A]", 0, 0, 100, 40), {{"bandNo", "2"}})
                               + band("MasterData", 50, label("b", "[B]", 0, 0, 100, 40),
                                      {{"bandNo", "1"}, {"dataSourceName", "laps"}}));
    const QString second = page(band("MasterData", 50, label("c", "[C]", 0, 0, 100, 40), {{"bandNo", "3"}}));
    RptEngine engine;
    Host host(engine);
    // A band with a data source is counted under the source's name, the others under their band
    // number.
    host.counts["laps"] = 1;
    host.counts["2"] = 2;
    host.counts["3"] = 3;
    const QString pdf = render(engine, document(first + second), "dsinfo");
    QVERIFY(!pdf.isEmpty());
    // Each entry reads source, page index and band number. Band 1 is asked for before band 2
    // although it comes second in the XML, and each band is asked for just once.
    QCOMPARE(host.dsRequests, (QStringList{"laps/0/1", "/0/2", "/1/3"}));
    QCOMPARE(engine.getRecCount(0, QStringLiteral("laps")), 1);
    QCOMPARE(engine.getRecCount(1, 3), 3);
    QCOMPARE(pdfPages(pdf), 2);
}

void TstLayout::hostileSizes_data()
{
    QTest::addColumn<QString>("pageAttributes");
    QTest::addColumn<QString>("height");
    // The heights lie at both ends of the int range, so adding one to a position can overflow. The
    // last row has a valid paper size, but its margins add up to 2000 on a page of 1188.
    QTest::newRow("no size") << QString() << "2147483647";
    QTest::newRow("huge paper") << "pageWidth='2000000000' pageHeight='2000000000'"
                                << "-2147483647";
    QTest::newRow("margins eat the page")
        << "pageWidth='840' pageHeight='1188' marginsTop='1000' marginsBottom='1000'" << "2000000000";
}

void TstLayout::hostileSizes()
{
    QFETCH(QString, pageAttributes);
    QFETCH(QString, height);
    // Sizes no paper has print on A4; heights near the int range neither wrap nor hang.
    const QString bands = QStringLiteral("<ReportBand type='MasterData' height='%1'>%2</ReportBand>"
                                         "<ReportBand type='MasterFooter' height='%1'/>"
                                         "<ReportBand type='PageFooter' height='%1'/>")
                              .arg(height, label("d", "[Rider]", 0, 0, 400, 40));
    // The attributes are inserted as plain text so that a row can leave the paper size out
    // altogether.
    const QString xml = QStringLiteral("<Reports><Report %1>%2</Report></Reports>").arg(pageAttributes, bands);
    RptEngine engine;
    Host host(engine);
    host.counts["1"] = 3;
    host.values = [](const QString &, int recNo, int) { return QVariant(QStringLiteral("R%1").arg(recNo)); };
    // The row's tag goes into the file name without its blanks, for example hostilehugepaper.
    const QString pdf = render(engine, xml, QStringLiteral("hostile%1").arg(QTest::currentDataTag()).remove(' '));
    QVERIFY(!pdf.isEmpty());
    // A4 in quarter millimetres: 210 x 297 mm gives 840 x 1188.
    QCOMPARE(engine.pageWidth, 840);
    QCOMPARE(engine.pageHeight, 1188);
    QVERIFY(pdfPages(pdf) >= 1);
    QVERIFY(engine.printHTML(m_dir.filePath("hostile.html"), false));
    // Three records with one label each give three elements; the two footer bands hold no fields.
    // A record lost or repeated because of its height would change the count.
    QCOMPARE(engine.htmlText.count("<div "), 3);
}

} // namespace tst_layout
using tst_layout::TstLayout;

// Printing needs fonts and a paint device, hence the main function with a GUI application. The moc
// file is included because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TstLayout)
#include "tst_layout.moc"
