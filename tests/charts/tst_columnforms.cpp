#include "charts/chartcolumnsource.h"
#include "core/datafields.h"
#include "charts/rundatamodelcolumns.h"
#include "charts/rundatamodel.h"
#include "app/jol.h"
#include "jolgen/jolgen.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "support/appfixture.h"
#include "support/mainrun.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>
#include <vector>

namespace tst_columnforms {

using Vec = QVector<double>;

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof(double)) == 0;
}

// The columns of a run whose series are held in narrow or derived forms read exactly the
// doubles of the same run with every series held as computed: through data(), the model's
// reader, the chart spans (per cell and through their reader) and the column series.
class TestColumnForms : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The generated run the block test has open, and its columns' source.
    QString m_openKind;
    std::unique_ptr<ChartColumnSource> m_adapter;

    RunDataModel *model() const { return Jol::instance()->run()->mainData()->model(); }

    // Every column's samples as doubles.
    std::vector<Vec> columns() const
    {
        std::vector<Vec> out;
        for (int c = 0; c < DataFields::LastField; ++c)
            out.push_back(model()->columnSeries(c).toVector());
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestApp::initApp();
        QVERIFY(m_dir.isValid());
    }
    void cleanupTestCase()
    {
        RunController::setNarrowChannels(true);
        TestApp::releaseApp();
    }

    void everyColumnReadsTheComputedDoubles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("samplingMode");
        QTest::addColumn<bool>("derived"); // travel in mm read from percent
        QTest::newRow("MTB, digital brakes") << "v3-mtb" << "DIGITAL" << true;
        QTest::newRow("MTB, analog brakes") << "v3-mtb" << "ANALOG" << true;
        QTest::newRow("MTB, pressure brakes") << "v3-mtb" << "PRESSURE" << true;
        QTest::newRow("car") << "v3-car" << "DIGITAL" << true;
        QTest::newRow("quad") << "v3-quad" << "DIGITAL" << true;
        QTest::newRow("pro8") << "pro8" << "" << true;
    }
    void everyColumnReadsTheComputedDoubles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, samplingMode);
        QFETCH(bool, derived);
        jolgen::RunSpec spec = jolgen::preset(kind);
        spec.samples = 3000;
        spec.signal = jolgen::Signal::Ride;
        if (!samplingMode.isEmpty())
            spec.samplingMode = samplingMode;
        const QString path = jolgen::writeFixture(m_dir.path(), QTest::currentDataTag(), spec);
        m_openKind.clear();

        RunController::setNarrowChannels(false);
        QVERIFY(TestRun::openMain(path));
        const std::vector<Vec> computed = columns();
        for (int c = 0; c < DataFields::LastField; ++c) {
            const SeriesRef s = model()->columnSeries(c);
            QVERIFY2(s.vector() || s.series() || s.stored()->form() == StoredSeries::Form::Doubles, RunColumns::keyName(c));
        }
        RunController::setNarrowChannels(true);
        QVERIFY(TestRun::openMain(path));

        const std::unique_ptr<ChartColumnSource> adapter = ChartColumnSource::adapterFor(model());
        QVERIFY(adapter);
        const int rows = model()->rowCount();
        int derivedColumns = 0;
        for (int c = 0; c < DataFields::LastField; ++c) {
            // Spectra are computed in the background on their own schedule, from these columns.
            if (RunColumns::column(c)->owner == RunColumns::Owner::Spectra)
                continue;
            const char *name = RunColumns::keyName(c);
            const Vec &expected = computed[size_t(c)];
            const SeriesRef series = model()->columnSeries(c);
            QVERIFY2(series.size() == expected.size(), name);
            if (series.stored() && series.stored()->form() == StoredSeries::Form::Scaled)
                ++derivedColumns;
            const Vec held = series.toVector();
            QVERIFY2(std::memcmp(held.constData(), expected.constData(), size_t(held.size()) * sizeof(double)) == 0,
                     name);
            const RunDataModel::ColumnReader reader = model()->reader(c);
            ColumnSpan span;
            QVERIFY(adapter->columnSpan(c, &span));
            const bool spanReads = span.read([&](auto r) {
                for (int row = span.lo; row < span.hi; ++row) {
                    if (!sameBits(r[row], expected[row]))
                        return false;
                }
                return true;
            });
            QVERIFY2(spanReads, name);
            for (int row = 0; row < std::max(rows, expected.size()) + 2; ++row) {
                const QVariant cell = model()->data(model()->index(row, c));
                const bool answered = row < rows && row < expected.size();
                QVERIFY2(cell.isValid() == answered, name);
                const double value = answered ? expected[row] : 0.0;
                // The row's name is written only for a check that fails: formatting it for each of
                // the hundreds of thousands of cells took most of the test's time.
                if ((answered && !sameBits(cell.toDouble(), value)) || !sameBits(reader(row), value)
                    || !sameBits(span.at(row), value)) {
                    const QByteArray where = QStringLiteral("%1 row %2").arg(name).arg(row).toLocal8Bit();
                    if (answered)
                        QVERIFY2(sameBits(cell.toDouble(), value), where.constData());
                    QVERIFY2(sameBits(reader(row), value), where.constData());
                    QVERIFY2(sameBits(span.at(row), value), where.constData());
                }
            }
        }
        // The run exercised the derived form: travel in mm read from the percentages.
        QCOMPARE(derivedColumns > 0, derived);
    }

    // A block of rows read at once (the scatter's count reads its columns so) holds, bit for
    // bit, what the span answers row by row: for every column of generated runs of every kind
    // (narrow, derived and plain forms; columns longer and shorter than the model's rows, whose
    // rows past them read 0) and for spans that start past row 0, over odd lengths, blocks
    // that cross the span's edges and the scatter's 512-row blocks, and empty blocks.
    void spanBlocksReadAsEachRow_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("rows"); // -1: the model's row count
        QTest::addColumn<bool>("fromEnd"); // from counts from the model's row count
        const struct
        {
            const char *name;
            int from;
            int rows;
            bool fromEnd;
        } blocks[] = {
            {"every row", 0, -1, false},          {"one scatter block", 0, 512, false},
            {"across a block edge", 509, 7, false}, {"odd block", 37, 1001, false},
            {"empty block", 700, 0, false},       {"one row", 1023, 1, false},
            {"before row 0", -17, 33, false},     {"past the last row", -5, 900, true},
        };
        for (const char *source : {"v3-mtb DIGITAL", "v3-mtb PRESSURE", "v3-car", "v3-quad", "pro8",
                                   "narrow span inside", "empty span"}) {
            for (const auto &b : blocks)
                QTest::addRow("%s, %s", source, b.name)
                    << QString::fromLatin1(source) << b.from << b.rows << b.fromEnd;
        }
    }
    void spanBlocksReadAsEachRow()
    {
        QFETCH(QString, source);
        QFETCH(int, from);
        QFETCH(int, rows);
        QFETCH(bool, fromEnd);
        std::vector<ColumnSpan> spans;
        std::vector<QByteArray> names;
        int modelRows = 0;
        if (source == QLatin1String("narrow span inside") || source == QLatin1String("empty span")) {
            // 16-bit counts, read through the series' reader and from plain doubles.
            static const QVector<double> counts = [] {
                QVector<double> v(2049);
                for (int i = 0; i < v.size(); ++i)
                    v[i] = double((i * 37) % 4001 - 2000);
                return v;
            }();
            static const StoredSeries narrow = StoredSeries::narrowed(counts);
            QCOMPARE(narrow.form(), StoredSeries::Form::Int16);
            const bool inside = source.startsWith(QLatin1String("narrow"));
            ColumnSpan span;
            span.series = narrow;
            span.lo = inside ? 3 : 900;
            span.hi = inside ? 1531 : 900;
            spans.push_back(span);
            names.push_back(source.toLatin1());
            span.series = SeriesRef();
            span.base = counts.constData();
            spans.push_back(span);
            names.push_back(source.toLatin1() + " (plain)");
            modelRows = counts.size();
        } else {
            // Kept from one row of the table to the next: each run is opened once.
            if (source != m_openKind) {
                const QStringList words = source.split(QLatin1Char(' '));
                jolgen::RunSpec spec = jolgen::preset(words.first());
                spec.samples = 2777; // odd, past five blocks
                spec.signal = jolgen::Signal::Ride;
                if (words.size() > 1)
                    spec.samplingMode = words.at(1);
                const QString path = jolgen::writeFixture(m_dir.path(), QStringLiteral("blocks"), spec);
                RunController::setNarrowChannels(true);
                QVERIFY(TestRun::openMain(path));
                m_openKind = source;
            }
            m_adapter = ChartColumnSource::adapterFor(model());
            QVERIFY(m_adapter);
            modelRows = model()->rowCount();
            for (int c = 0; c < DataFields::LastField; ++c) {
                if (RunColumns::column(c)->owner == RunColumns::Owner::Spectra)
                    continue;
                ColumnSpan span;
                QVERIFY(m_adapter->columnSpan(c, &span));
                spans.push_back(span);
                names.push_back(RunColumns::keyName(c));
            }
        }
        const int first = fromEnd ? modelRows + from : from;
        const int n = rows < 0 ? modelRows : rows;
        int narrowForms = 0;
        for (size_t k = 0; k < spans.size(); ++k) {
            const ColumnSpan &span = spans[k];
            if (!span.base && span.hi > span.lo)
                ++narrowForms;
            // Marked beyond the block: a read past its end shows.
            std::vector<double> block(size_t(n) + 1, 42.0);
            span.copyTo(first, n, block.data());
            for (int i = 0; i < n; ++i) {
                if (!sameBits(block[size_t(i)], span.at(first + i))) {
                    const QByteArray where = names[k] + " row " + QByteArray::number(first + i);
                    QFAIL(where.constData());
                }
            }
            QVERIFY2(block[size_t(n)] == 42.0, names[k].constData());
        }
        // The runs hold columns in forms other than plain doubles, which the blocks read
        // through the span's reader.
        if (source != QLatin1String("empty span"))
            QVERIFY(narrowForms > 0);
    }
};

} // namespace tst_columnforms

using tst_columnforms::TestColumnForms;
QTEST_MAIN(TestColumnForms)
#include "tst_columnforms.moc"
