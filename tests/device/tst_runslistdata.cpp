/*
 * Checks how RunsListData turns a JSON file list into sorted rows with formatted sizes, and how
 * ticks, progress, removal and clearing change those rows. Most tests build a model of their own,
 * feed it literal JSON through array() and read it back through names() or data(). One test
 * instead takes the list from a running simulator and loads it into the model that a Device holds.
 * No model is shared between tests, so they can run in any order. Where only the signals of a
 * later step count, the spy is created after the first load.
 */
#include "device/device.h"
#include "device/runslistdata.h"
#include "device/unitclient.h"
#include "unit-sim/unitsimulator.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

using namespace UnitSim;

namespace {
// Text that does not parse, or whose top level is an object, gives an empty array without an
// error, so a slip in a literal shows up only as missing rows.
QJsonArray array(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).array();
}

// Reads the names in row order through data(), so one comparison checks the sorting and the number
// of rows together.
QStringList names(const RunsListData &model)
{
    QStringList n;
    for (int r = 0; r < model.rowCount(); ++r)
        n << model.data(model.index(r), RunsListData::RunName).toString();
    return n;
}
} // namespace

// The list model of the runs stored on the unit.
class TestRunsListData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roles();
    // Qt Test calls the slot with the _data suffix first and then runs formatSize() once for each
    // row it added.
    void formatSize_data();
    void formatSize();
    void fillsFromTheUnitsFileList();
    void sortsWithoutRegardToCase();
    void oddEntries();
    void passesTheModelChecker();
    void ticksAndProgress();
    void setDataOutsideTheRoles();
    void indexSelectionRemoval();
};

// The roles are written as plain numbers, so reordering the enum fails here. QML delegates reach
// the values by these names, and a renamed role would break them without a compile error.
void TestRunsListData::roles()
{
    RunsListData model(nullptr);
    const QHash<int, QByteArray> roles = model.roleNames();
    QCOMPARE(roles.size(), 4);
    QCOMPARE(roles.value(0), QByteArray("runSelected"));
    QCOMPARE(roles.value(1), QByteArray("runName"));
    QCOMPARE(roles.value(2), QByteArray("runSize"));
    QCOMPARE(roles.value(3), QByteArray("downloadProgress"));
}

void TestRunsListData::formatSize_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("negative") << qint64(-5) << "-";
    QTest::newRow("-100") << qint64(-100) << "-";
    QTest::newRow("zero") << qint64(0) << "0.00 B";
    QTest::newRow("1023") << qint64(1023) << "1023.00 B";
    QTest::newRow("1024") << qint64(1024) << "1.00 KB";
    QTest::newRow("1536") << qint64(1536) << "1.50 KB";
    // 1048575 / 1024 is 1023.999, which rounds to 1024.00. The unit follows from the byte count
    // before rounding, so the text stays in KB.
    QTest::newRow("1048575") << qint64(1048575) << "1024.00 KB";
    QTest::newRow("1048576") << qint64(1048576) << "1.00 MB";
    QTest::newRow("2147483647") << qint64(2147483647) << "2.00 GB";
    // The cast comes before the multiplication because 3 * 1073741824 does not fit in a 32-bit
    // int.
    QTest::newRow("3 GiB") << qint64(3) * 1073741824 << "3.00 GB";
    // GB is the largest unit, so from 2^40 on the number grows instead of the unit: 5 * 1024 gives
    // 5120.00 GB.
    QTest::newRow("2^40") << qint64(1099511627776) << "1024.00 GB";
    QTest::newRow("5 TiB") << qint64(5) * 1099511627776 << "5120.00 GB";
}

void TestRunsListData::formatSize()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(RunsListData::formatSize(bytes), text);
}

void TestRunsListData::fillsFromTheUnitsFileList()
{
    Simulator sim;
    sim.addRun(QStringLiteral("b.jol"), QByteArray(1536, 'b'));
    sim.addRun(QStringLiteral("A.jol"), QByteArray(10, 'a'));
    // The third argument is the size the unit reports, separate from the one byte of content, so a
    // 3 GiB run needs no 3 GiB of memory.
    sim.addRun(QStringLiteral("huge.jol"), QByteArray("x"), qint64(3) * 1073741824);
    QVERIFY(sim.start());
    UnitClient::UnitUrl url(sim);
    Device device(nullptr);
    RunsListData *model = device.runsListData();
    // A body that is no JSON object, or that lacks fileList, ends up as an empty array, so such a
    // failure appears at the comparison of the names below.
    const QJsonArray list = QJsonDocument::fromJson(UnitClient::get(QStringLiteral("jsonFileList")).body)
                                .object().value(QStringLiteral("fileList")).toArray();
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    model->fromJson(list);
    // Three rows arrive with a single reset, so attached views rebuild once per load.
    QCOMPARE(reset.count(), 1);
    QCOMPARE(names(*model), QStringList({"A.jol", "b.jol", "huge.jol"}));
    QCOMPARE(model->data(model->index(0), RunsListData::RunSize).toString(), QStringLiteral("10.00 B"));
    QCOMPARE(model->data(model->index(1), RunsListData::RunSize).toString(), QStringLiteral("1.50 KB"));
    // A run of 3 GiB shows its size.
    QCOMPARE(model->data(model->index(2), RunsListData::RunSize).toString(), QStringLiteral("3.00 GB"));
}

void TestRunsListData::sortsWithoutRegardToCase()
{
    RunsListData model(nullptr);
    // A sort by character code would give A, Run_10, a2, b, run_02. Without case, run_02 comes
    // before Run_10 because 0 sorts before 1.
    model.fromJson(array(R"([{"name":"b"},{"name":"A"},{"name":"a2"},{"name":"Run_10"},{"name":"run_02"}])"));
    QCOMPARE(names(model), QStringList({"A", "a2", "b", "run_02", "Run_10"}));
    // A load replaces the rows instead of adding to them, so an empty array empties the model.
    model.fromJson(QJsonArray());
    QCOMPARE(model.rowCount(), 0);
}

void TestRunsListData::oddEntries()
{
    RunsListData model(nullptr);
    model.fromJson(array(R"([{"size":12},"text",{"name":"x","size":"12"},{"name":"y","size":1.5},{"name":"z","size":1e30},
        {"name":7,"size":2048},{"name":"n","size":-100},{"name":"m"},{"name":"o","size":0},{"name":"t","size":1099511627776}])"));
    // Ten elements give ten rows: even the bare string and the entries without a usable name keep
    // a row.
    QCOMPARE(model.rowCount(), 10);
    // The three nameless rows tie in the sort and are expected in input order: size 12, the bare
    // string, then the entry whose name is the number 7.
    QStringList sizes;
    for (int r = 0; r < model.rowCount(); ++r)
        sizes << model.data(model.index(r), RunsListData::RunName).toString() + QLatin1Char(':')
                     + model.data(model.index(r), RunsListData::RunSize).toString();
    // Missing names sort first; a size that is no count of bytes (missing, text, fractional,
    // out of range, negative) shows "-"; 0 and 2^40 are real sizes.
    QCOMPARE(sizes, QStringList({":12.00 B", ":-", ":2.00 KB", "m:-", "n:-", "o:0.00 B", "t:1024.00 GB", "x:-",
                                 "y:-", "z:-"}));
}

void TestRunsListData::passesTheModelChecker()
{
    RunsListData model(nullptr);
    // Attached before the first change, the tester follows the model's signals and fails the test
    // when indexes, row counts or begin and end signals disagree.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.fromJson(array(R"([{"name":"b","size":1},{"name":"A","size":2},{"name":"c","size":3}])"));
    // An item of a flat list has no children, so a valid parent must give 0 rows.
    QCOMPARE(model.rowCount(model.index(0)), 0);
    model.setData(model.index(1), true, RunsListData::RunSelected);
    model.setData(model.index(2), 42.5, RunsListData::DownloadProgress);
    // The sorted rows are A, b, c, so this removes the ticked middle row. The unknown name after
    // it must leave the model consistent too.
    model.removeRun(QStringLiteral("b"));
    model.removeRun(QStringLiteral("missing"));
    model.fromJson(array(R"([{"name":"d","size":4}])"));
    model.clearRuns();
    QCOMPARE(model.rowCount(), 0);
}

void TestRunsListData::ticksAndProgress()
{
    RunsListData model(nullptr);
    const QJsonArray list = array(R"([{"name":"r1","size":1},{"name":"r2","size":2}])");
    model.fromJson(list);
    QVERIFY(model.setData(model.index(1), true, RunsListData::RunSelected));
    QVERIFY(model.setData(model.index(1), 37.5, RunsListData::DownloadProgress));
    QCOMPARE(model.data(model.index(1), RunsListData::RunSelected).toBool(), true);
    QCOMPARE(model.data(model.index(1), RunsListData::DownloadProgress).toDouble(), 37.5);
    QCOMPARE(model.selectedRunNames(), QStringList({"r2"}));
    // A new list starts every row unticked at 0 %.
    model.fromJson(list);
    QVERIFY(model.selectedRunNames().isEmpty());
    QCOMPARE(model.data(model.index(1), RunsListData::DownloadProgress).toDouble(), 0.0);
    // Only rows 0 and 1 exist. Writing to a missing row or to a default index returns false, and
    // reading a missing row gives an invalid QVariant.
    QVERIFY(!model.setData(model.index(2), true, RunsListData::RunSelected));
    QVERIFY(!model.setData(QModelIndex(), true, RunsListData::RunSelected));
    QVERIFY(!model.data(model.index(5), RunsListData::RunName).isValid());
}

// Role 7 lies outside the four roles 0 to 3. setData() still returns true and emits dataChanged
// for the row, but nothing is stored: the name stays and role 7 reads back as invalid.
void TestRunsListData::setDataOutsideTheRoles()
{
    RunsListData model(nullptr);
    model.fromJson(array(R"([{"name":"r1","size":1}])"));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.setData(model.index(0), QStringLiteral("x"), 7));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(0));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(0));
    // In Qt an empty role list means that any role of the row may have changed.
    QVERIFY(changed.at(0).at(2).value<QVector<int>>().isEmpty());
    QCOMPARE(model.data(model.index(0), RunsListData::RunName).toString(), QStringLiteral("r1"));
    QVERIFY(!model.data(model.index(0), 7).isValid());
}

void TestRunsListData::indexSelectionRemoval()
{
    RunsListData model(nullptr);
    model.fromJson(array(R"([{"name":"Run_01"},{"name":"Run_02"},{"name":"Run_03"}])"));
    QCOMPARE(model.indexOfRun(QStringLiteral("Run_02")), 1);
    // The lookup is case-sensitive, unlike the sort, and gives -1 when no row matches.
    QCOMPARE(model.indexOfRun(QStringLiteral("run_01")), -1);
    QVERIFY(model.selectedRunNames().isEmpty());
    // Row 2 is ticked before row 0, yet the names come back in row order and not in the order of
    // ticking.
    model.setData(model.index(2), true, RunsListData::RunSelected);
    model.setData(model.index(0), true, RunsListData::RunSelected);
    QCOMPARE(model.selectedRunNames(), QStringList({"Run_01", "Run_03"}));
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.removeRun(QStringLiteral("Run_02"));
    QCOMPARE(removed.count(), 1);
    // Argument 1 of rowsRemoved is the first removed row, and Run_02 stood at row 1.
    QCOMPARE(removed.at(0).at(1).toInt(), 1);
    // The name is gone by now, so a second removal must emit nothing and the count stays at 1.
    model.removeRun(QStringLiteral("Run_02"));
    QCOMPARE(removed.count(), 1);
    QCOMPARE(names(model), QStringList({"Run_01", "Run_03"}));
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.clearRuns();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 0);
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after it
// for the test to link.
QTEST_MAIN(TestRunsListData)
#include "tst_runslistdata.moc"
