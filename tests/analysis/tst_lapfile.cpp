/*
 * Checks how a lap definition is turned into text and back: the indented JSON of .jolLap files and
 * the older one-line comma form of .txt files. The cases go either straight through toJolLap,
 * fromJolLap and fromLegacy, or through real files with writeFile and readFile, where the ending
 * of the name decides whether and how a file is read. A recurring rule is that refused input
 * leaves the caller's Definition as it was, which is why several cases plant a marker value before
 * reading. The cases build their own definitions and temporary folders, so they share no state and
 * can run in any order.
 */
#include "analysis/lapfile.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace lapfile;

class tst_LapFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pins the exact bytes of the JSON: members in alphabetical order, four spaces per level,
    // whole numbers without a decimal point, and a newline after the closing brace. A change in
    // any of these fails here even if the reader would still accept the result.
    void goldenClosedLap()
    {
        Definition d;
        d.isOpenLap = false;
        d.startP1 = QPointF(1.5, 2.5);
        d.startP2 = QPointF(3.5, 4.5);
        d.endP1 = QPointF(9, 9); // not written in closed-lap mode
        d.splitLines = {QLineF(5, 6, 7, 8)};
        const QByteArray golden = "{\n"
                                  "    \"EndPosition\": [\n    ],\n"
                                  "    \"LapMode\": \"CLOSEDLAP\",\n"
                                  "    \"Splits\": [\n        [\n            [\n                5,\n                6\n"
                                  "            ],\n            [\n                7,\n                8\n            ]\n"
                                  "        ]\n    ],\n"
                                  "    \"StartPosition\": [\n        [\n            1.5,\n            2.5\n"
                                  "        ],\n        [\n            3.5,\n            4.5\n        ]\n    ]\n"
                                  "}\n";
        QCOMPARE(toJolLap(d), golden);
        Definition read;
        // A marker: the golden text has an empty "EndPosition", so the reader has nothing to put
        // here and must report that through hasEnd.
        read.endP1 = QPointF(7, 7);
        QVERIFY(fromJolLap(golden, &read));
        QVERIFY(!read.isOpenLap);
        QVERIFY(!read.hasEnd); // the end line stays as it was
        QCOMPARE(read.splitLines, d.splitLines);
    }

    void openLapRoundTripIsExact()
    {
        // The mode is left at its default, which has to be open lap for the isOpenLap check after
        // reading to hold.
        Definition d;
        d.startP1 = QPointF(46.123456789012345, 7.987654321098765);
        // Values whose shortest exact form is long: 0.1 + 0.2 is 0.30000000000000004, so a writer
        // that stops at 15 or 16 digits would give back another double.
        d.startP2 = QPointF(0.1 + 0.2, 1.0 / 3.0);
        d.endP1 = QPointF(-33.000000000000014, 151.2);
        // The first is the smallest normal double, so tiny exponents have to survive the text as
        // well.
        d.endP2 = QPointF(2.2250738585072014e-308, 1e-300);
        d.splitLines = {QLineF(0.1, 0.7, 1e-17, 5.551115123125783e-17)};
        QTemporaryDir dir;
        // The folder name has a dot too, so the ending must come from the file name and not from
        // the first dot in the path.
        const QString path = dir.filePath("a.b/track.jolLap");
        QVERIFY(QDir().mkpath(dir.filePath("a.b")));
        QString error;
        QVERIFY(writeFile(path, d, &error));
        Definition read;
        QVERIFY(readFile(path, &read));
        QVERIFY(read.isOpenLap);
        for (auto [a, b] : {qMakePair(read.startP1, d.startP1), qMakePair(read.startP2, d.startP2),
                            qMakePair(read.endP1, d.endP1), qMakePair(read.endP2, d.endP2),
                            qMakePair(read.splitLines[0].p1(), d.splitLines[0].p1()),
                            qMakePair(read.splitLines[0].p2(), d.splitLines[0].p2())}) {
            // Compares the bits, since QPointF's own == is a fuzzy comparison and would accept a
            // value that is off in the last digits.
            QVERIFY(memcmp(&a, &b, sizeof a) == 0);
        }
    }

    // An empty split list still gets its member, written as a bracket pair over two lines. The
    // save goes to a folder that does not exist and has to return false with a text in error.
    void noSplitsAndFailedSave()
    {
        Definition d;
        QVERIFY(toJolLap(d).contains("\"Splits\": [\n    ]"));
        QString error;
        QVERIFY(!writeFile("/nonexistent-folder/x.jolLap", d, &error));
        QVERIFY(!error.isEmpty());
    }

    void legacy_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<int>("splits");
        // One split in the legacy form: latitude|longitude of the first point, <>, then the same
        // for the second. The long first number shows whether splits keep double precision.
        const QString split = ",1.123456789012|2.5<>3.25|4.125";
        QTest::newRow("closed") << "CLOSEDLAP,1,2,3,4" + split << true << 1;
        QTest::newRow("open") << "OPENLAP,1,2,3,4,5,6,7,8" + split + split << true << 2;
        // Ten splits is the limit: the line holds twelve, loads all the same, and ten are kept.
        QTest::newRow("twelve splits") << "CLOSEDLAP,1,2,3,4" + split.repeated(12) << true << 10;
        QTest::newRow("too few closed") << "CLOSEDLAP,1,2,3" << false << 0;
        // An open lap needs eight numbers before its splits, four for the start line and four for
        // the end line. Seven are refused.
        QTest::newRow("too few open") << "OPENLAP,1,2,3,4,5,6,7" << false << 0;
        // The mode word is matched with its case.
        QTest::newRow("unknown mode") << "openlap,1,2,3,4" << false << 0;
        QTest::newRow("split without <>") << "CLOSEDLAP,1,2,3,4,1|2|3|4" << false << 0;
        QTest::newRow("split without |") << "CLOSEDLAP,1,2,3,4,1 2<>3|4" << false << 0;
        QTest::newRow("split not a number") << "CLOSEDLAP,1,2,3,4,1|x<>3|4" << false << 0;
        QTest::newRow("start not a number") << "CLOSEDLAP,1,y,3,4" << false << 0;
    }
    void legacy()
    {
        QFETCH(QString, line);
        QFETCH(bool, loads);
        QFETCH(int, splits);
        Definition d;
        // Marker for the refused rows. Some of them, such as "split not a number", have a good
        // start line and fail later, so fromLegacy may not store the start before the whole line
        // has been accepted.
        d.startP1 = QPointF(-1, -1);
        QCOMPARE(fromLegacy(line, &d), loads);
        if (!loads) {
            QCOMPARE(d.startP1, QPointF(-1, -1)); // nothing changed
            return;
        }
        QCOMPARE(d.splitLines.size(), splits);
        QCOMPARE(d.splitLines[0].x1(), 1.123456789012); // double precision
    }

    // A coordinate that names no place on the earth refuses the whole file, naming the line
    // and the field (legacy) or the member and point (JSON), as a damaged file is refused.
    void coordinatesThatNameNoPlace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        const QByteArray split = ",1.5|2.5<>3.25|4.125";
        // Every coordinate is bad and the first one is reported. Fields count from 1 and the mode
        // word is field 1, so the first latitude is field 2.
        QTest::newRow("legacy nan everywhere") << "lap.txt" << QByteArray("OPENLAP,nan,nan,nan,nan,inf,inf,inf,inf")
                                               << "field 2 of line 1 is not a latitude from -90 to 90";
        QTest::newRow("legacy infinite end longitude")
            << "lap.txt" << QByteArray("OPENLAP,45,7,45.1,7.1,45,7,45.1,-inf")
            << "field 9 of line 1 is not a longitude from -180 to 180";
        QTest::newRow("legacy latitude past the pole") << "lap.txt" << QByteArray("CLOSEDLAP,91,7,45.1,7.1")
                                                       << "field 2 of line 1 is not a latitude from -90 to 90";
        // A closed lap's splits begin at field 6, and a split counts as one field whatever it
        // holds, so the second split is field 7.
        QTest::newRow("legacy nan split") << "lap.txt" << QByteArray("CLOSEDLAP,45,7,45.1,7.1" + split + ",1|nan<>3|4")
                                          << "field 7 of line 1 holds a longitude that is not a number from -180 to 180";
        QTest::newRow("legacy split past the pole") << "lap.txt" << QByteArray("CLOSEDLAP,45,7,45.1,7.1,1|2<>-95|4")
                                                    << "field 6 of line 1 holds a latitude that is not a number from -90 to 90";
        // The numbers are chosen so that the texts replaced below, 45.1, 8.1 and 45.8, occur once
        // each in the JSON. QByteArray::replace changes every occurrence, and a second hit would
        // move the first error to another line.
        Definition good;
        good.startP1 = QPointF(45, 7);
        good.startP2 = QPointF(45.1, 7.1);
        good.endP1 = QPointF(46, 8);
        good.endP2 = QPointF(46.1, 8.1);
        good.splitLines = {QLineF(45.5, 7.5, 45.6, 7.6), QLineF(45.7, 7.7, 45.8, 7.8)};
        const QByteArray json = toJolLap(good);
        // 1e308 is a valid JSON number and a finite double, so it passes the parser and has to be
        // caught by the range check. The line numbers expected here and below follow from one
        // number or bracket per line in toJolLap's layout.
        QByteArray hugeStart = json;
        hugeStart.replace("45.1", "1e308");
        QTest::newRow("json 1e308 start") << "lap.jolLap" << hugeStart
                                          << "line 41: point 2 of its \"StartPosition\" holds a latitude that is not a "
                                             "number from -90 to 90";
        QByteArray farEnd = json;
        farEnd.replace("8.1", "-181");
        QTest::newRow("json end longitude") << "lap.jolLap" << farEnd
                                            << "line 9: point 2 of its \"EndPosition\" holds a longitude that is not a "
                                               "number from -180 to 180";
        QByteArray farSplit = json;
        farSplit.replace("45.8", "1e308");
        QTest::newRow("json split") << "lap.jolLap" << farSplit
                                    << "line 30: point 2 of split 2 of its \"Splits\" holds a latitude that is not a "
                                       "number from -90 to 90";
    }
    void coordinatesThatNameNoPlace()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        QTemporaryDir dir;
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        Definition d;
        d.startP1 = QPointF(-1, -1);
        QString reason;
        QVERIFY(!readFile(dir.filePath(name), &d, &reason));
        QCOMPARE(reason, error);
        QCOMPARE(d.startP1, QPointF(-1, -1));
    }

    // Start and end points of a legacy line go through float, unlike its splits. Near 46 a float
    // moves in steps of about 0.000004, so 46.123456789 cannot come back unchanged.
    void legacyLineEndsAreSinglePrecision()
    {
        Definition d;
        QVERIFY(fromLegacy("CLOSEDLAP,46.123456789,7.1,0,0", &d));
        QCOMPARE(d.startP1.x(), double(46.123456789f));
        QVERIFY(d.startP1.x() != 46.123456789);
    }

    void endings_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("loads");
        // The ending is matched with its case, and an unknown one is refused although the content
        // is a good legacy line.
        QTest::newRow("txt") << "lap.txt" << true;
        QTest::newRow("TXT") << "lap.TXT" << false;
        QTest::newRow("other") << "lap.json" << false;
        QTest::newRow("dotted folder") << "v1.2/lap.txt" << true;
    }
    void endings()
    {
        QFETCH(QString, name);
        QFETCH(bool, loads);
        QTemporaryDir dir;
        // Creates the v1.2 folder for the last row, since QFile does not create missing folders.
        QDir().mkpath(QFileInfo(dir.filePath(name)).path());
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("CLOSEDLAP,1,2,3,4\nsecond line ignored\n");
        f.close();
        Definition d;
        QCOMPARE(readFile(dir.filePath(name), &d), loads);
    }
};

QTEST_GUILESS_MAIN(tst_LapFile)
#include "tst_lapfile.moc"
