#include "charts/chartcolumnsource.h"
#include "core/datafields.h"
#include "charts/rundatamodelcolumns.h"
#include "charts/rundatamodel.h"
#include "app/jol.h"
#include "jolgen/jolgen.h"
#include "pipeline/run.h"
#include "run/runcontroller.h"
#include "pipeline/rundata.h"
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
};

} // namespace tst_columnforms

using tst_columnforms::TestColumnForms;
QTEST_MAIN(TestColumnForms)
#include "tst_columnforms.moc"
