/*
 * Stores the figure 42.0 for two short series, makes the one change named by the data row, and
 * looks the figure up again with the same pair. The lookup answers with a pointer, null when
 * nothing matches, so each row only states whether a figure is expected.
 */
#include "support/seriestest.h"
#include "core/wholeseriesfigures.h"

#include <QtTest>

// Figures kept with the series they came from are found again only for those very series,
// unchanged, over the same range.
class TestWholeSeriesFigures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void found_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("found");
        QTest::newRow("nothing") << "nothing" << true;
        QTest::newRow("first series rewritten in place") << "rewriteFirst" << false;
        QTest::newRow("second series rewritten in place") << "rewriteSecond" << false;
        // Holding the same numbers is not enough: a newly assigned vector counts as another
        // series.
        QTest::newRow("replaced by equal values") << "replace" << false;
        // The copy leaves a itself untouched, so the figure must survive it.
        QTest::newRow("a copy taken elsewhere") << "copy" << true;
        QTest::newRow("other range") << "range" << false;
        QTest::newRow("cleared") << "clear" << false;
    }
    void found()
    {
        QFETCH(QString, change);
        QFETCH(bool, found);
        SeriesVector a{1, 2, 3};
        SeriesVector b{4, 5, 6};
        WholeSeriesFigures<double, 2> kept;
        // An empty store must answer null, or the later hits would prove nothing.
        QVERIFY(!kept.find({&a, &b}, 0, 3));
        kept.keep({&a, &b}, 0, 3, 42.0);
        qint64 to = 3;
        SeriesVector elsewhere;
        if (change == QLatin1String("rewriteFirst"))
            a[1] = 7;
        else if (change == QLatin1String("rewriteSecond"))
            b.data()[0] = 8;
        else if (change == QLatin1String("replace"))
            a = SeriesVector{1, 2, 3};
        else if (change == QLatin1String("copy"))
            elsewhere = a;
        else if (change == QLatin1String("range"))
            to = 2;
        else if (change == QLatin1String("clear"))
            kept.clear();
        const double *figure = kept.find({&a, &b}, 0, to);
        QCOMPARE(figure != nullptr, found);
        if (figure)
            QCOMPARE(*figure, 42.0);
    }
};

QTEST_GUILESS_MAIN(TestWholeSeriesFigures)
#include "tst_wholeseriesfigures.moc"
