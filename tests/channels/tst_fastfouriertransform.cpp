#include "support/onethreadpool.h"
#include "support/seriestest.h"
#include "runfile/runfacts.h"
#include "channels/fastfouriertransform.h"
#include "channels/suspensiondata.h"
#include "core/datafields.h"
#include "core/cppuilogic.h"
#include "core/globalconstants.h"
#include "app/jol.h"
#include "core/relativerange.h"
#include "jolgen/jolgen.h"
#include "run/run.h"
#include "run/rundata.h"
#include "runfile/runheader.h"
#include "support/appfixture.h"
#include "support/heldinflight.h"
#include "support/keptblocks.h"
#include "support/mainrun.h"
#include "support/samebits.h"

#include <QTemporaryDir>
#include <QSemaphore>
#include <QThreadPool>
#include <QtTest>

#include <cmath>
#include <complex>
#include <cstring>
#include <fftw3.h>
#include <memory>
#include <random>

using Series = SeriesVector;

namespace {
// The amplitude spectrum written out: Hann window, a plain DFT, |X[k]| / sum(w).
Series referenceSpectrum(const Series &x)
{
    const int n = x.size();
    Series w(n);
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        w[i] = 0.5 * (1.0 - std::cos(2.0 * M_PI * i / (n - 1)));
        sum += w[i];
    }
    Series out;
    for (int k = 0; k <= n / 2; ++k) {
        std::complex<double> acc = 0.0;
        for (int i = 0; i < n; ++i)
            acc += w[i] * x[i] * std::polar(1.0, -2.0 * M_PI * double(k) * double(i) / double(n));
        out.append(std::abs(acc) / sum);
    }
    return out;
}

// The amplitude spectrum as the application first computed it, kept as the figures the faster
// path must give bit for bit: a plan of its own per transform, the window computed per sample
// as it is applied.
Series plainPlanSpectrum(const double *samples, int n)
{
    if (n < 4)
        return {};
    const int bins = n / 2 + 1;
    double *in = fftw_alloc_real(size_t(n));
    fftw_complex *out = fftw_alloc_complex(size_t(bins));
    const fftw_plan plan = fftw_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE);
    const double last = double(n - 1);
    double windowSum = 0.0;
    for (int i = 0; i < n; ++i) {
        const double w = 0.5 * (1.0 - std::cos(6.283185307179586 * double(i) / last));
        in[i] = w * samples[i];
        windowSum += w;
    }
    fftw_execute(plan);
    Series spectrum(bins);
    for (int k = 0; k < bins; ++k) {
        const double re = out[k][0];
        const double im = out[k][1];
        spectrum[k] = std::sqrt(re * re + im * im) / windowSum;
    }
    fftw_destroy_plan(plan);
    fftw_free(in);
    fftw_free(out);
    return spectrum;
}

Series randomSeries(int n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-50.0, 80.0);
    Series s(n);
    for (double &v : s)
        v = dist(gen);
    return s;
}

Series sine(int n, double amplitude, int bin, double offset = 0.0)
{
    Series s(n);
    for (int i = 0; i < n; ++i)
        s[i] = offset + amplitude * std::sin(2.0 * M_PI * bin * i / n);
    return s;
}

FastFourierTransform::Inputs inputsFor(const Series *travel, const Series *velocity, const Series *acceleration,
                                       int suspCount = 1)
{
    FastFourierTransform::Inputs in;
    in.suspCount = suspCount;
    for (int i = 0; i < 4; ++i) {
        in.travel[i] = travel;
        in.velocity[i] = velocity;
        in.acceleration[i] = acceleration;
    }
    return in;
}

// Every spectrum and axis of suspensions 1 to count, bit for bit; the first that differs.
QString firstDifference(const FastFourierTransform &a, const FastFourierTransform &b, int count)
{
    using Get = const std::array<Series, 4> &(FastFourierTransform::*)() const;
    const std::pair<const char *, Get> families[] = {
        {"travel", &FastFourierTransform::travelSpectrum},
        {"travel axis", &FastFourierTransform::travelAxis},
        {"velocity", &FastFourierTransform::velocitySpectrum},
        {"velocity axis", &FastFourierTransform::velocityAxis},
        {"acceleration", &FastFourierTransform::accelerationSpectrum},
        {"acceleration axis", &FastFourierTransform::accelerationAxis},
    };
    for (const auto &family : families) {
        for (int i = 0; i < count; ++i) {
            const Series &x = (a.*family.second)()[size_t(i)];
            if (x.isEmpty() || !sameBits(x, (b.*family.second)()[size_t(i)]))
                return QStringLiteral("%1 %2").arg(QLatin1String(family.first)).arg(i + 1);
        }
    }
    return {};
}

// Writes a generated ride of that kind into folder and opens it as the main run; false when
// the kind is unknown or the run did not open.
bool openSpectrumRide(const QString &folder, const QString &kind, int samples)
{
    bool known = false;
    jolgen::RunSpec spec = jolgen::preset(kind, &known);
    spec.signal = jolgen::Signal::Ride;
    spec.samples = samples;
    const QString path = known ? jolgen::writeFixture(folder, QStringLiteral("run"), spec) : QString();
    return !path.isEmpty() && TestRun::openMain(path);
}

} // namespace

// Amplitude spectra and frequency axes of the suspension series.
class TestFastFourierTransform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestApp::initApp(); }
    // Plans made ahead on the pool end before the next test.
    void cleanup() { QThreadPool::globalInstance()->waitForDone(); }
    void cleanupTestCase() { TestApp::releaseApp(); }

    void matchesPlainDft_data()
    {
        QTest::addColumn<int>("n");
        for (int n : {4, 5, 7, 8, 13, 16, 64, 101})
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void matchesPlainDft()
    {
        QFETCH(int, n);
        const Series x = randomSeries(n, unsigned(n));
        const Series got = FastFourierTransform::amplitudeSpectrum(x.constData(), n);
        const Series want = referenceSpectrum(x);
        QCOMPARE(got.size(), n / 2 + 1);
        for (int k = 0; k < want.size(); ++k) {
            if (std::abs(got[k] - want[k]) > 1e-9 * (1.0 + std::abs(want[k])))
                QFAIL(qPrintable(QStringLiteral("bin %1: %2, expected %3").arg(k).arg(got[k], 0, 'g', 17).arg(want[k], 0, 'g', 17)));
        }
    }

    // Lengths around the windowing stretch, primes and odd ones: the shared plan and window
    // give exactly the figures of a transform planned and windowed on its own.
    void sameFiguresAsOwnPlan_data()
    {
        QTest::addColumn<int>("n");
        for (int n : {4, 5, 7, 97, 1000, 65535, 65536, 65537, 131073, 200003})
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void sameFiguresAsOwnPlan()
    {
        QFETCH(int, n);
        const Series x = randomSeries(n, unsigned(n) * 7u);
        const Series want = plainPlanSpectrum(x.constData(), n);
        QVERIFY(sameBits(FastFourierTransform::amplitudeSpectrum(x.constData(), n), want));

        // Through a batch: twelve transforms, most of one length, one shorter and one a bit
        // longer, computed at once on the pool, the background ones two or more at a time.
        const Series shorter = x.mid(0, n - 1);
        Series longer = x;
        longer.append(0.25);
        auto in = inputsFor(&x, &x, &x, 4);
        in.velocity[1] = &shorter;
        in.acceleration[3] = &longer;
        FastFourierTransform eager(nullptr);
        eager.update(in);
        FastFourierTransform background(nullptr);
        QSignalSpy arrived(&background, &FastFourierTransform::spectraChanged);
        background.updateInBackground(in);
        QVERIFY(arrived.wait(60000));
        for (const FastFourierTransform *fft : {&eager, &background}) {
            for (size_t i = 0; i < 4; ++i) {
                Series travel = want;
                for (int b = 0; b < 3 && b < travel.size(); ++b)
                    travel[b] = 0.0;
                QVERIFY2(sameBits(fft->travelSpectrum()[i], travel), qPrintable(QString::number(i)));
                QVERIFY(sameBits(fft->velocitySpectrum()[i],
                                 i == 1 ? plainPlanSpectrum(shorter.constData(), n - 1) : want));
                QVERIFY(sameBits(fft->accelerationSpectrum()[i],
                                 i == 3 ? plainPlanSpectrum(longer.constData(), n + 1) : want));
            }
        }
    }

    // The window and the transform's two buffers are blocks of the series allocator, given back
    // to it when the spectrum is done (long ones kept, as while a read replaces a run); the
    // spectrum is the same.
    void workBuffersAreTheAllocatorsBlocks_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("large");
        QTest::newRow("small blocks") << 1000 << false;
        QTest::newRow("odd length, small blocks") << 65537 << false;
        QTest::newRow("long: large blocks") << 200003 << true;
    }
    void workBuffersAreTheAllocatorsBlocks()
    {
        QFETCH(int, n);
        QFETCH(bool, large);
        const Series x = randomSeries(n, unsigned(n) * 3u);
        Series spectrum;
        SeriesAllocator::Counts before, after;
        {
            KeptBlocks keep;
            before = SeriesAllocator::counts();
            spectrum = FastFourierTransform::amplitudeSpectrum(x.constData(), n);
            after = SeriesAllocator::counts();
        }
        // The window, the input, the output and the spectrum (the plan's scratch, when it is
        // made now, besides).
        QVERIFY2(after.handedOut - before.handedOut >= 4, qPrintable(QString::number(after.handedOut - before.handedOut)));
        if (large)
            QVERIFY2(after.keptBlocks - before.keptBlocks >= 3, qPrintable(QString::number(after.keptBlocks)));
        else
            QCOMPARE(after.keptBlocks, before.keptBlocks);
        QVERIFY(sameBits(spectrum, plainPlanSpectrum(x.constData(), n)));
    }

    void constantInput_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("c");
        QTest::addColumn<double>("bin1Ratio");
        QTest::newRow("8 samples") << 8 << 3.0 << 0.594292;
        QTest::newRow("200 samples, negative") << 200 << -2.5 << 0.503751;
    }
    void constantInput()
    {
        QFETCH(int, n);
        QFETCH(double, c);
        QFETCH(double, bin1Ratio);
        const Series x(n, c);
        const Series s = FastFourierTransform::amplitudeSpectrum(x.constData(), n);
        QVERIFY(std::abs(s[0] - std::abs(c)) < 1e-12);
        QVERIFY(std::abs(s[1] / std::abs(c) - bin1Ratio) < 5e-7);
        // The window's own spectrum falls off past bin 1.
        for (int k = 2; k < s.size(); ++k) {
            QVERIFY(s[k] < 0.11 * std::abs(c));
            QVERIFY(s[k] <= s[k - 1]);
        }
    }

    void sineOnABin()
    {
        const double a = 4.0;
        const Series x = sine(200, a, 10);
        const Series s = FastFourierTransform::amplitudeSpectrum(x.constData(), x.size());
        QCOMPARE(s.size(), 101);
        QVERIFY(std::abs(s[10] - 0.5 * a) < 1e-3 * a);
        QVERIFY(std::abs(s[9] - 0.2519 * a) < 1e-4 * a);
        QVERIFY(std::abs(s[11] - 0.2519 * a) < 1e-4 * a);
        QVERIFY(s[20] < 1e-3 * a);
    }

    void frequencyAxis_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("bins");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("last");
        QTest::newRow("1000 samples at 1 kHz") << 1000 << 1000.0 << 501 << 1.0 << 500.0;
        QTest::newRow("8 samples") << 8 << 1000.0 << 5 << 125.0 << 500.0;
        QTest::newRow("500 Hz run") << 1000 << 500.0 << 501 << 0.5 << 250.0;
        QTest::newRow("odd length") << 9 << 1000.0 << 5 << 1000.0 / 9 << 4000.0 / 9;
        QTest::newRow("odd length, several stretches")
            << 262147 << 1000.0 << 131074 << 1000.0 / 262147 << 131073000.0 / 262147;
        QTest::newRow("200 Hz run, even") << 262144 << 200.0 << 131073 << 200.0 / 262144 << 100.0;
    }
    void frequencyAxis()
    {
        QFETCH(int, n);
        QFETCH(double, rate);
        QFETCH(int, bins);
        QFETCH(double, step);
        QFETCH(double, last);
        const Series axis = FastFourierTransform::frequencyAxis(n, rate);
        QCOMPARE(axis.size(), bins);
        QCOMPARE(axis[0], 0.0);
        QCOMPARE(axis[1], step);
        QCOMPARE(axis.last(), last);
        // Every bin as first written, and the axis a spectrum gets through an update, made
        // beside its transform.
        Series written;
        for (int k = 0; k < bins; ++k)
            written.append((double(k) * rate) / double(n));
        QVERIFY(sameBits(axis, written));
        const Series x = randomSeries(n, unsigned(n));
        FastFourierTransform::Inputs in = inputsFor(&x, &x, &x);
        in.samplingRate = rate;
        FastFourierTransform fft(nullptr);
        fft.update(in);
        QVERIFY(sameBits(fft.travelAxis()[0], written));
        FastFourierTransform background(nullptr);
        QSignalSpy arrived(&background, &FastFourierTransform::spectraChanged);
        background.updateInBackground(in);
        QVERIFY(arrived.wait(60000));
        QVERIFY(sameBits(background.accelerationAxis()[0], written));
    }

    void fewerThanFourSamplesAreEmpty_data()
    {
        QTest::addColumn<int>("n");
        for (int n : {0, 1, 2, 3})
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void fewerThanFourSamplesAreEmpty()
    {
        QFETCH(int, n);
        const Series x(n, 1.0);
        QVERIFY(FastFourierTransform::amplitudeSpectrum(x.constData(), n).isEmpty());
        QVERIFY(FastFourierTransform::frequencyAxis(n, 1000.0).isEmpty());

        // Through an update, with the selection narrowed to a few samples too.
        RunData run(nullptr);
        FastFourierTransform *fft = run.fastFourierTransform();
        const Series wide = sine(1000, 1.0, 7);
        auto in = inputsFor(&x, &wide, &wide);
        in.syncSelection = true;
        in.from = 0.5;
        in.to = 0.5 + n / 1000.0;
        fft->update(in);
        QVERIFY(fft->travelSpectrum()[0].isEmpty());
        QVERIFY(fft->travelAxis()[0].isEmpty());
        QCOMPARE(fft->velocitySpectrum()[0].size(), n < 4 ? 0 : n / 2 + 1);
        QCOMPARE(fft->velocityAxis()[0].size(), fft->velocitySpectrum()[0].size());
    }

    void travelLosesLowestBins()
    {
        RunData run(nullptr);
        FastFourierTransform *fft = run.fastFourierTransform();
        const Series x = sine(200, 2.0, 10, 40.0);
        fft->update(inputsFor(&x, &x, &x, 2));
        for (int i = 0; i < 2; ++i) {
            const Series &travel = fft->travelSpectrum()[i];
            QCOMPARE(travel.size(), 101);
            QCOMPARE(travel[0], 0.0);
            QCOMPARE(travel[1], 0.0);
            QCOMPARE(travel[2], 0.0);
            QVERIFY(travel[3] > 0.0);
            QCOMPARE(travel.mid(3), fft->velocitySpectrum()[i].mid(3));
            QVERIFY(std::abs(fft->velocitySpectrum()[i][0] - 40.0) < 1e-4);
            QCOMPARE(fft->accelerationSpectrum()[i], fft->velocitySpectrum()[i]);
            QCOMPARE(fft->travelAxis()[i], FastFourierTransform::frequencyAxis(200, 1000.0));
        }
        QVERIFY(fft->travelSpectrum()[2].isEmpty());
    }

    // Spectra of one length at one rate have one axis between them, held once.
    void equalAxesAreHeldOnce()
    {
        RunData run(nullptr);
        FastFourierTransform *fft = run.fastFourierTransform();
        const Series x = randomSeries(200, 4);
        const Series shorter = randomSeries(120, 5);
        fft->update(inputsFor(&x, &x, &shorter, 2));
        const Series &axis = fft->travelAxis()[0];
        QCOMPARE(axis, FastFourierTransform::frequencyAxis(200, 1000.0));
        for (int i = 0; i < 2; ++i) {
            QVERIFY(fft->travelAxis()[i].isSharedWith(axis));
            QVERIFY(fft->velocityAxis()[i].isSharedWith(axis));
            QCOMPARE(fft->accelerationAxis()[i], FastFourierTransform::frequencyAxis(120, 1000.0));
        }
        QVERIFY(fft->accelerationAxis()[1].isSharedWith(fft->accelerationAxis()[0]));

        // Another rate for the same lengths is another axis.
        auto in = inputsFor(&x, &x, &shorter, 2);
        in.samplingRate = 500.0;
        fft->update(in);
        QCOMPARE(fft->velocityAxis()[1], FastFourierTransform::frequencyAxis(200, 500.0));
        QCOMPARE(fft->accelerationAxis()[0], FastFourierTransform::frequencyAxis(120, 500.0));
    }

    void selectionRange()
    {
        RunData run(nullptr);
        FastFourierTransform *fft = run.fastFourierTransform();
        const Series x = randomSeries(1000, 3);
        auto in = inputsFor(&x, &x, &x);
        in.syncSelection = true;
        in.from = 0.25;
        in.to = 0.75;
        fft->update(in);
        QCOMPARE(fft->velocitySpectrum()[0].size(), 251);
        QCOMPARE(fft->velocityAxis()[0][1], 2.0);
        QCOMPARE(fft->velocitySpectrum()[0], FastFourierTransform::amplitudeSpectrum(x.constData() + 250, 500));

        // Sync off: the whole series whatever the selection.
        in.syncSelection = false;
        fft->update(in);
        QCOMPARE(fft->velocitySpectrum()[0].size(), 501);
    }

    void countAndHigherSuspensions()
    {
        RunData run(nullptr);
        FastFourierTransform *fft = run.fastFourierTransform();
        const Series x = randomSeries(64, 1);
        fft->update(inputsFor(&x, &x, &x, 4));
        const Series fourth = fft->velocitySpectrum()[3];
        QCOMPARE(fourth.size(), 33);

        // A count of 0 changes nothing; a smaller count keeps the higher suspensions.
        const Series other = randomSeries(128, 2);
        fft->update(inputsFor(&other, &other, &other, 0));
        QCOMPARE(fft->velocitySpectrum()[0].size(), 33);
        fft->update(inputsFor(&other, &other, &other, 2));
        QCOMPARE(fft->velocitySpectrum()[0].size(), 65);
        QCOMPARE(fft->velocitySpectrum()[1].size(), 65);
        QCOMPARE(fft->velocitySpectrum()[3], fourth);

        // Missing inputs give empty spectra.
        fft->update(inputsFor(nullptr, nullptr, nullptr, 1));
        QVERIFY(fft->travelSpectrum()[0].isEmpty());
        QVERIFY(fft->accelerationAxis()[0].isEmpty());
    }

    // A spectrum is kept while its input, range and rate stay; any change recomputes it.
    void keptUntilInputsChange()
    {
        RunData run(nullptr);
        FastFourierTransform *fft = run.fastFourierTransform();
        Series x = randomSeries(512, 9);
        auto in = inputsFor(&x, &x, &x);
        fft->update(in);
        const Series first = fft->velocitySpectrum()[0];
        QVERIFY(first.isSharedWith(fft->velocitySpectrum()[0]));

        fft->update(in);
        QVERIFY2(first.isSharedWith(fft->velocitySpectrum()[0]), "same input recomputed");

        const Series copy = x; // equal values in another vector are still the same input
        Series detached;
        detached.append(copy.constData(), copy.size());
        in.velocity[0] = &detached;
        fft->update(in);
        QVERIFY(first.isSharedWith(fft->velocitySpectrum()[0]));

        detached[100] += 1.0; // one value changed
        fft->update(in);
        QVERIFY(!first.isSharedWith(fft->velocitySpectrum()[0]));
        QCOMPARE(fft->velocitySpectrum()[0], FastFourierTransform::amplitudeSpectrum(detached.constData(), 512));

        const Series second = fft->velocitySpectrum()[0];
        in.samplingRate = 500.0;
        fft->update(in);
        QVERIFY(!second.isSharedWith(fft->velocitySpectrum()[0]));
        QCOMPARE(fft->velocityAxis()[0].last(), 250.0);

        const Series third = fft->velocitySpectrum()[0];
        in.syncSelection = true;
        in.from = 0.0;
        in.to = 0.5;
        fft->update(in);
        QVERIFY(!third.isSharedWith(fft->velocitySpectrum()[0]));
        QCOMPARE(fft->velocitySpectrum()[0].size(), 129);

        // In-place change of the source that the kept copy shares.
        const Series fourth = fft->travelSpectrum()[0];
        x[3] = -x[3];
        fft->update(in);
        QVERIFY(!fourth.isSharedWith(fft->travelSpectrum()[0]));
        QCOMPARE(fft->travelSpectrum()[0].mid(3), FastFourierTransform::amplitudeSpectrum(x.constData(), 256).mid(3));
    }

    // The revision a chart compares before it takes its figures again: it changes with every
    // spectrum emptied, filled or let go, and stays through updates that change nothing.
    void revisionFollowsTheSpectra()
    {
        RunData run(nullptr);
        FastFourierTransform *fft = run.fastFourierTransform();
        Series x = randomSeries(1001, 4);
        auto in = inputsFor(&x, &x, &x, 2);
        int revision = fft->spectraRevision();
        const auto changed = [&] {
            const bool moved = fft->spectraRevision() != revision;
            revision = fft->spectraRevision();
            return moved;
        };
        fft->update(in);
        QVERIFY(changed());
        fft->update(in);
        QVERIFY2(!changed(), "an update with the same inputs");
        in.syncSelection = true;
        in.from = 0.25;
        in.to = 0.75;
        fft->update(in);
        QVERIFY2(changed(), "a window the spectra follow");
        fft->update(in);
        QVERIFY(!changed());
        in.from = in.to = 0.5; // an empty window empties the spectra
        fft->update(in);
        QVERIFY(changed());
        QVERIFY(fft->travelSpectrum()[0].isEmpty());
        x[7] += 1.0;
        in.syncSelection = false;
        fft->update(in);
        QVERIFY2(changed(), "a changed sample");

        // Nobody shows them: a refresh lets go of the spectra whose input changed.
        x[8] += 1.0;
        fft->refresh(in);
        QVERIFY(changed());
        QVERIFY(fft->travelSpectrum()[0].isEmpty());
        fft->refresh(in);
        QVERIFY(!changed());

        // Emptied when the transforms start, filled when they arrive.
        QSignalSpy arrived(fft, &FastFourierTransform::spectraChanged);
        fft->updateInBackground(in);
        QVERIFY(changed());
        QVERIFY(arrived.wait(60000));
        QVERIFY(changed());
        FastFourierTransform eager(nullptr);
        eager.update(in);
        const QString difference = firstDifference(*fft, eager, 2);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        fft->releaseInputs();
        QVERIFY(changed());
    }

    // Transforms computed off the GUI thread leave the global pool's threads to the figures a
    // user waits for: a task started there while a transform is held runs at once, even with
    // a single thread in that pool.
    void backgroundLeavesTheGlobalPool()
    {
        const OneThreadPool oneThread;
        FastFourierTransform fft(nullptr);
        const Series x = randomSeries(1 << 15, 12);
        bool ranMeanwhile = false;
        {
            HeldInFlight held;
            fft.updateInBackground(inputsFor(&x, &x, &x, 2));
            QVERIFY(held.entered());
            auto ran = std::make_shared<QSemaphore>();
            QThreadPool::globalInstance()->start([ran] { ran->release(); });
            ranMeanwhile = ran->tryAcquire(1, 20000);
            fft.releaseInputs();
        }
        QVERIFY2(ranMeanwhile, "a task of the global pool waited for the transforms");
    }

    // Off the GUI thread: the call returns with the changed spectra empty, they arrive with
    // spectraChanged as update() computes them, and the result of an update whose input
    // changed again before it arrived is dropped.
    void computedInTheBackground()
    {
        RunData run(nullptr);
        FastFourierTransform *fft = run.fastFourierTransform();
        QSignalSpy arrived(fft, &FastFourierTransform::spectraChanged);
        const Series x = randomSeries(4096, 5);
        const Series y = randomSeries(2048, 6);
        fft->updateInBackground(inputsFor(&x, &x, &x, 2));
        QVERIFY(fft->computing());
        QVERIFY(fft->travelSpectrum()[0].isEmpty());
        QVERIFY(arrived.wait(60000));
        QVERIFY(!fft->computing());
        FastFourierTransform reference(nullptr);
        reference.update(inputsFor(&x, &x, &x, 2));
        for (size_t i = 0; i < 2; ++i) {
            QCOMPARE(fft->travelSpectrum()[i], reference.travelSpectrum()[i]);
            QCOMPARE(fft->velocitySpectrum()[i], reference.velocitySpectrum()[i]);
            QCOMPARE(fft->accelerationAxis()[i], reference.accelerationAxis()[i]);
        }

        // A newer input replaces the one still being transformed.
        fft->updateInBackground(inputsFor(&y, &y, &y, 1));
        fft->update(inputsFor(&x, &x, &x, 1));
        QVERIFY(arrived.wait(60000));
        QCOMPARE(fft->velocitySpectrum()[0], reference.velocitySpectrum()[0]);
        QCOMPARE(fft->velocityAxis()[0], reference.velocityAxis()[0]);
    }

    // Without a viewer an update computes nothing and holds no input; with one it computes off
    // the GUI thread exactly what update() computes. When the last viewer goes the spectra
    // stay while their inputs do.
    void computedOnlyWhileWanted()
    {
        FastFourierTransform fft(nullptr);
        QSignalSpy arrived(&fft, &FastFourierTransform::spectraChanged);
        const Series x = randomSeries(4096, 7);
        const Series y = randomSeries(2048, 8);
        const auto in = inputsFor(&x, &y, &x, 2);
        fft.refresh(in);
        QVERIFY(!fft.computing());
        QVERIFY(fft.travelSpectrum()[0].isEmpty());
        QVERIFY(fft.velocityAxis()[1].isEmpty());
        QVERIFY2(x.isDetached() && y.isDetached(), "an input is held with nobody showing the spectra");

        QObject viewer;
        QObject second;
        fft.setWanted(&viewer, true);
        fft.setWanted(&second, true);
        QVERIFY(fft.wanted());
        fft.refresh(in);
        QVERIFY(fft.computing());
        QVERIFY(fft.travelSpectrum()[0].isEmpty());
        QVERIFY(arrived.wait(60000));
        QVERIFY(!fft.computing());
        {
            FastFourierTransform eager(nullptr);
            eager.update(in);
            const QString difference = firstDifference(fft, eager, 2);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        }

        // One viewer of two goes: still wanted.
        fft.setWanted(&second, false);
        QVERIFY(fft.wanted());
        fft.setWanted(&viewer, false);
        QVERIFY(!fft.wanted());
        const Series travel = fft.travelSpectrum()[0];
        const Series velocity = fft.velocitySpectrum()[1];
        fft.refresh(in);
        QVERIFY(travel.isSharedWith(fft.travelSpectrum()[0]));
        QVERIFY(velocity.isSharedWith(fft.velocitySpectrum()[1]));

        // A changed input lets its spectra go, and the input with them; the others stay.
        const Series z = randomSeries(2048, 9);
        auto changed = in;
        changed.velocity = {&z, &z, &z, &z};
        fft.refresh(changed);
        QVERIFY(!fft.computing());
        QVERIFY(fft.velocitySpectrum()[0].isEmpty());
        QVERIFY(fft.velocitySpectrum()[1].isEmpty());
        QVERIFY(fft.velocityAxis()[1].isEmpty());
        QVERIFY(y.isDetached() && z.isDetached());
        QVERIFY(travel.isSharedWith(fft.travelSpectrum()[0]));

        // Wanted again: only what went is computed.
        fft.setWanted(&viewer, true);
        fft.refresh(changed);
        QVERIFY(arrived.wait(60000));
        QVERIFY(travel.isSharedWith(fft.travelSpectrum()[0]));
        FastFourierTransform eager(nullptr);
        eager.update(changed);
        const QString difference = firstDifference(fft, eager, 2);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        // A viewer that is destroyed wants nothing any more.
        {
            QObject shortLived;
            fft.setWanted(&viewer, false);
            fft.setWanted(&shortLived, true);
            QVERIFY(fft.wanted());
        }
        QVERIFY(!fft.wanted());
    }

    // A viewer that shows some of the spectra has those computed alone, and with any of a kind
    // that kind's first suspension, whose axis is the kind's frequency column; each computed
    // one is what update() computes. Spectra a second viewer shows come with it, the others
    // stay as they are.
    void computedOnlyWhenShown_data()
    {
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("computed");
        QTest::addColumn<int>("added");
        QTest::newRow("travel") << 0x003 << 0x003 << 0x010;
        QTest::newRow("velocity 2 alone") << 0x020 << 0x030 << 0x200;
        QTest::newRow("acceleration 1, travel 2") << 0x102 << 0x103 << 0x001;
        QTest::newRow("every spectrum") << FastFourierTransform::AllSpectra << 0x333 << 0x020;
        QTest::newRow("none") << 0 << 0 << 0x001;
    }
    void computedOnlyWhenShown()
    {
        QFETCH(int, shown);
        QFETCH(int, computed);
        QFETCH(int, added);
        FastFourierTransform fft(nullptr);
        QSignalSpy arrived(&fft, &FastFourierTransform::spectraChanged);
        const Series x = randomSeries(4096, 21);
        const Series y = randomSeries(4095, 22);
        const Series z = randomSeries(4097, 23);
        const auto in = inputsFor(&x, &y, &z, 2);
        FastFourierTransform eager(nullptr);
        eager.update(in);
        using Get = const std::array<Series, 4> &(FastFourierTransform::*)() const;
        const Get spectra[] = {&FastFourierTransform::travelSpectrum, &FastFourierTransform::velocitySpectrum,
                               &FastFourierTransform::accelerationSpectrum};
        const Get axes[] = {&FastFourierTransform::travelAxis, &FastFourierTransform::velocityAxis,
                            &FastFourierTransform::accelerationAxis};
        const auto check = [&](int expected) {
            for (int bit = 0; bit < 12; ++bit) {
                const int kind = bit / 4;
                const size_t i = size_t(bit % 4);
                const QByteArray what = QByteArray::number(kind) + " " + QByteArray::number(int(i) + 1);
                const Series &spectrum = (fft.*spectra[kind])()[i];
                const Series &axis = (fft.*axes[kind])()[i];
                if (expected & (1 << bit)) {
                    if (!sameBits(spectrum, (eager.*spectra[kind])()[i]) || !sameBits(axis, (eager.*axes[kind])()[i]))
                        return QByteArray("differs from update(): ") + what;
                } else if (!spectrum.isEmpty() || !axis.isEmpty()) {
                    return QByteArray("computed though not shown: ") + what;
                }
            }
            return QByteArray();
        };

        // Without a run the viewers' own update finds no input: the test hands the inputs over.
        QObject viewer;
        fft.refresh(in);
        fft.setWanted(&viewer, true, shown);
        fft.refresh(in);
        QCOMPARE(fft.wanted(), shown != 0);
        QCOMPARE(fft.computing(), computed != 0);
        if (computed != 0)
            QVERIFY(arrived.wait(60000));
        QVERIFY(!fft.computing());
        QByteArray difference = check(computed);
        QVERIFY2(difference.isEmpty(), difference.constData());
        const Series first = fft.travelSpectrum()[0];

        // Another viewer shows one more: it alone is computed.
        QObject second;
        fft.setWanted(&second, true, added);
        fft.refresh(in);
        // With the first suspension's of its kind.
        const int more = computed | added | (added & 0x222 ? added >> 1 : 0);
        QCOMPARE(fft.computing(), more != computed);
        if (more != computed)
            QVERIFY(arrived.wait(60000));
        difference = check(more);
        QVERIFY2(difference.isEmpty(), difference.constData());
        if (computed & 1)
            QVERIFY(first.isSharedWith(fft.travelSpectrum()[0]));

        // An update with the same inputs computes nothing.
        fft.refresh(in);
        QVERIFY(!fft.computing());
    }

    // Nobody showing the spectra, the whole run's transforms are planned ahead (a plan of a long
    // transform costs several times the transform), holding no input and computing no
    // spectrum; a selection's length, which every drag changes, is not.
    void plannedAheadOverTheWholeRun_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("syncSelection");
        QTest::addColumn<bool>("planned");
        QTest::newRow("whole run, even") << 36006 << false << true;
        QTest::newRow("whole run, odd") << 36011 << false << true;
        QTest::newRow("selection") << 36014 << true << false;
        QTest::newRow("too short") << 3 << false << false;
    }
    void plannedAheadOverTheWholeRun()
    {
        QFETCH(int, n);
        QFETCH(bool, syncSelection);
        QFETCH(bool, planned);
        QThreadPool::globalInstance()->waitForDone();
        const Series x = randomSeries(n, unsigned(n));
        auto in = inputsFor(&x, &x, &x, 2);
        in.syncSelection = syncSelection;
        in.from = 0.25;
        in.to = 0.75;
        const RelativeRange range = syncSelection ? RelativeRange::of(n, in.from, in.to) : RelativeRange{0, n};
        const int length = int(range.end - range.start);
        QVERIFY(!FastFourierTransform::planKept(length));
        FastFourierTransform fft(nullptr);
        fft.refresh(in);
        QVERIFY(!fft.computing());
        QVERIFY(fft.travelSpectrum()[0].isEmpty());
        QVERIFY2(x.isDetached(), "an input is held with nobody showing the spectra");
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(FastFourierTransform::planKept(length), planned);
        QCOMPARE(FastFourierTransform::planKept(n), planned);
        QVERIFY(!fft.computing());

        // Shown then, the spectra are those of a plan of their own.
        QObject viewer;
        QSignalSpy arrived(&fft, &FastFourierTransform::spectraChanged);
        fft.setWanted(&viewer, true);
        fft.refresh(in);
        if (length >= 4)
            QVERIFY(arrived.count() > 0 || arrived.wait(60000));
        const Series want = plainPlanSpectrum(x.constData() + range.start, length);
        QVERIFY(sameBits(fft.velocitySpectrum()[1], want));
    }

    // Plans are kept for a few lengths: a batch of more lengths than that, some odd and some
    // empty, lets plans go while its transforms still use them, and each spectrum is still
    // that of a plan of its own.
    void spectraOfManyLengths_data()
    {
        QTest::addColumn<QVector<int>>("lengths");
        QTest::newRow("six lengths") << QVector<int>{4096, 97, 1001, 65537, 1000, 2048};
        QTest::newRow("empty and short") << QVector<int>{0, 3, 4, 5, 2049, 0};
        QTest::newRow("twelve lengths") << QVector<int>{7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
        QTest::newRow("one length") << QVector<int>{4097};
    }
    void spectraOfManyLengths()
    {
        QFETCH(QVector<int>, lengths);
        std::vector<Series> series;
        for (int k = 0; k < 12; ++k) {
            const int n = lengths[k % lengths.size()];
            series.push_back(randomSeries(n, unsigned(k + 11)));
        }
        FastFourierTransform::Inputs in;
        in.suspCount = 4;
        for (size_t i = 0; i < 4; ++i) {
            in.travel[i] = &series[i];
            in.velocity[i] = &series[4 + i];
            in.acceleration[i] = &series[8 + i];
        }
        FastFourierTransform eager(nullptr);
        eager.update(in);
        FastFourierTransform background(nullptr);
        QSignalSpy arrived(&background, &FastFourierTransform::spectraChanged);
        background.updateInBackground(in);
        if (background.computing())
            QVERIFY(arrived.wait(60000));
        for (const FastFourierTransform *fft : {&eager, &background}) {
            for (size_t i = 0; i < 4; ++i) {
                Series travel = plainPlanSpectrum(series[i].constData(), series[i].size());
                for (int b = 0; b < 3 && b < travel.size(); ++b)
                    travel[b] = 0.0;
                const QByteArray which = QByteArray::number(int(i + 1));
                QVERIFY2(sameBits(fft->travelSpectrum()[i], travel), which.constData());
                QVERIFY2(sameBits(fft->velocitySpectrum()[i],
                                  plainPlanSpectrum(series[4 + i].constData(), series[4 + i].size())),
                         which.constData());
                QVERIFY2(sameBits(fft->accelerationSpectrum()[i],
                                  plainPlanSpectrum(series[8 + i].constData(), series[8 + i].size())),
                         which.constData());
            }
        }
    }

    // A release stops the transforms in flight: it returns once none of them holds its input,
    // and their results never arrive.
    void releaseStopsTransformsInFlight()
    {
        FastFourierTransform fft(nullptr);
        QSignalSpy arrived(&fft, &FastFourierTransform::spectraChanged);
        const Series x = randomSeries(1 << 16, 10);
        {
            HeldInFlight held;
            fft.updateInBackground(inputsFor(&x, &x, &x, 2));
            QVERIFY(held.entered());
            QVERIFY(fft.computing());
            fft.releaseInputs();
            QVERIFY2(x.isDetached(), "a transform in flight still holds its input");
            QVERIFY(!fft.computing());
        }
        // What the pool still posts is dropped.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(arrived.count(), 0);
        for (int i = 0; i < 2; ++i) {
            QVERIFY(fft.travelSpectrum()[size_t(i)].isEmpty());
            QVERIFY(fft.velocitySpectrum()[size_t(i)].isEmpty());
            QVERIFY(fft.accelerationAxis()[size_t(i)].isEmpty());
        }

        // The next update computes afresh, the same figures.
        fft.updateInBackground(inputsFor(&x, &x, &x, 2));
        QVERIFY(arrived.wait(60000));
        FastFourierTransform eager(nullptr);
        eager.update(inputsFor(&x, &x, &x, 2));
        const QString difference = firstDifference(fft, eager, 2);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Generated runs of every kind with suspensions (and one without), whole and selected,
    // odd lengths and empty selections included, every travel type and unit: each spectrum the
    // run shows is the one its input series gives on its own plan.
    void runSpectraSameAsOwnPlan_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("samples");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<int>("travelType");
        QTest::addColumn<int>("travelUnit");
        // Some spectrum at all: none without suspensions or below four samples.
        QTest::addColumn<bool>("spectra");
        using namespace SuspensionTravel_NS;
        QTest::newRow("v3-mtb whole, mm") << "v3-mtb" << 20001 << 0.0 << 1.0 << int(Suspension) << int(Millim) << true;
        QTest::newRow("v3-mtb whole, wheel %") << "v3-mtb" << 20001 << 0.0 << 1.0 << int(Wheel) << int(Percent) << true;
        QTest::newRow("v3-mtb odd selection, wheel mm")
            << "v3-mtb" << 20001 << 0.1 << 0.70003 << int(Wheel) << int(Millim) << true;
        QTest::newRow("v3-mtb empty selection") << "v3-mtb" << 20001 << 0.4 << 0.4 << int(Suspension) << int(Percent) << false;
        QTest::newRow("v3-mtb three-sample selection")
            << "v3-mtb" << 20000 << 0.5 << 0.50015 << int(Suspension) << int(Percent) << false;
        QTest::newRow("v2-car four suspensions") << "v2-car" << 12345 << 0.0 << 1.0 << int(Wheel) << int(Millim) << true;
        QTest::newRow("v3-quad selection") << "v3-quad" << 9999 << 0.2 << 0.9 << int(Suspension) << int(Millim) << true;
        QTest::newRow("pro8") << "pro8" << 10001 << 0.0 << 1.0 << int(Suspension) << int(Millim) << true;
        QTest::newRow("pro-car") << "pro-car" << 8191 << 0.0 << 1.0 << int(Wheel) << int(Percent) << true;
        QTest::newRow("customer file") << "calderun" << 7777 << 0.0 << 1.0 << int(Suspension) << int(Millim) << true;
        QTest::newRow("v2-quad three suspensions") << "v2-quad" << 6001 << 0.0 << 1.0 << int(Wheel) << int(Percent) << true;
        QTest::newRow("timing device") << "chr-v11" << 5001 << 0.0 << 1.0 << int(Suspension) << int(Millim) << false;
    }
    void runSpectraSameAsOwnPlan()
    {
        QFETCH(QString, kind);
        QFETCH(int, samples);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(int, travelType);
        QFETCH(int, travelUnit);
        QFETCH(bool, spectra);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(openSpectrumRide(dir.path(), kind, samples));
        CppUiLogic *ui = CppUiLogic::instance();
        ui->setSuspTravelType(travelType);
        ui->setSuspTravelUnit(travelUnit);
        ui->setFreqAnalysisSyncSelec(true);
        TestRun::select(from, to);

        FastFourierTransform *fft = Jol::instance()->run()->mainData()->fastFourierTransform();
        const FastFourierTransform::Inputs in = fft->runInputs(Jol::instance()->run()->mainData()->choices());
        fft->update(in);
        const int count = std::min(in.suspCount, 4);
        int computed = 0;
        for (int i = 0; i < count; ++i) {
            const std::array<const Series *, 3> inputs = {in.travel[size_t(i)], in.velocity[size_t(i)],
                                                          in.acceleration[size_t(i)]};
            const std::array<const Series *, 3> spectra = {&fft->travelSpectrum()[size_t(i)],
                                                           &fft->velocitySpectrum()[size_t(i)],
                                                           &fft->accelerationSpectrum()[size_t(i)]};
            for (size_t f = 0; f < 3; ++f) {
                const Series input = inputs[f] ? *inputs[f] : Series();
                const RelativeRange range = RelativeRange::of(input.size(), from, to);
                Series want = plainPlanSpectrum(input.constData() + range.start, int(range.end - range.start));
                if (f == 0) {
                    for (int b = 0; b < 3 && b < want.size(); ++b)
                        want[b] = 0.0;
                }
                QVERIFY2(sameBits(*spectra[f], want),
                         qPrintable(QStringLiteral("suspension %1, family %2: %3 values, expected %4")
                                        .arg(i + 1)
                                        .arg(f)
                                        .arg(spectra[f]->size())
                                        .arg(want.size())));
                computed += want.isEmpty() ? 0 : 1;
            }
        }
        QCOMPARE(computed > 0, spectra);
        fft->releaseInputs();
    }

    void inputsAreTheTableColumns_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("travelType");
        QTest::addColumn<int>("travelUnit");
        using namespace SuspensionTravel_NS;
        QTest::newRow("v3-mtb sensor %") << "v3-mtb" << int(Suspension) << int(Percent);
        QTest::newRow("v3-mtb sensor mm") << "v3-mtb" << int(Suspension) << int(Millim);
        QTest::newRow("v2-car wheel %") << "v2-car" << int(Wheel) << int(Percent);
        QTest::newRow("v2-car wheel mm") << "v2-car" << int(Wheel) << int(Millim);
    }
    // The suspension channel's series the spectra read are the very series the chart table
    // shows in the input columns, so the spectra describe what the charts draw.
    void inputsAreTheTableColumns()
    {
        QFETCH(QString, kind);
        QFETCH(int, travelType);
        QFETCH(int, travelUnit);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(openSpectrumRide(dir.path(), kind, 4001));
        RunData *run = Jol::instance()->run()->mainData();
        const std::array<int, 3> columns = FastFourierTransform::inputColumns(travelType, travelUnit);
        int compared = 0;
        for (int i = 0; i < run->header()->suspCount() && i < 4; ++i) {
            const std::array<SeriesRef, 3> series =
                FastFourierTransform::inputSeries(*run->suspensionData(), travelType, travelUnit, i);
            for (size_t k = 0; k < 3; ++k) {
                const SeriesRef column = run->tableColumn(columns[k] + i);
                QVERIFY(!column.isNull());
                QCOMPARE(series[k].vector(), column.vector());
                QCOMPARE(series[k].stored(), column.stored());
                QVERIFY(sameBits(series[k].toVector(), column.toVector()));
                compared += column.isEmpty() ? 0 : 1;
            }
        }
        QVERIFY(compared >= 6);
        Jol::instance()->run()->mainData()->fastFourierTransform()->releaseInputs();
    }

    void inputColumns_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("travel");
        QTest::addColumn<int>("velocity");
        QTest::addColumn<int>("acceleration");
        using namespace SuspensionTravel_NS;
        QTest::newRow("sensor, per cent") << int(Suspension) << int(Percent) << int(DataFields::Suspension1)
                                          << int(DataFields::SuspensionVelocity1) << int(DataFields::SuspensionAcceleration1);
        QTest::newRow("sensor, mm") << int(Suspension) << int(Millim) << int(DataFields::Suspension1_mm)
                                    << int(DataFields::SuspensionVelocity1) << int(DataFields::SuspensionAcceleration1);
        QTest::newRow("wheel, per cent") << int(Wheel) << int(Percent) << int(DataFields::Suspension1_Wheel)
                                         << int(DataFields::SuspensionVelocity1_Wheel)
                                         << int(DataFields::SuspensionAcceleration1_Wheel);
        QTest::newRow("wheel, mm") << int(Wheel) << int(Millim) << int(DataFields::Suspension1_Wheel_mm)
                                   << int(DataFields::SuspensionVelocity1_Wheel)
                                   << int(DataFields::SuspensionAcceleration1_Wheel);
        QTest::newRow("none counts as wheel") << 0 << int(Millim) << int(DataFields::Suspension1_Wheel_mm)
                                              << int(DataFields::SuspensionVelocity1_Wheel)
                                              << int(DataFields::SuspensionAcceleration1_Wheel);
    }
    void inputColumns()
    {
        QFETCH(int, type);
        QFETCH(int, unit);
        QFETCH(int, travel);
        QFETCH(int, velocity);
        QFETCH(int, acceleration);
        const std::array<int, 3> columns = FastFourierTransform::inputColumns(type, unit);
        QCOMPARE(columns[0], travel);
        QCOMPARE(columns[1], velocity);
        QCOMPARE(columns[2], acceleration);
        // Suspension 2 of the wheel in mm is one column on.
        if (type == SuspensionTravel_NS::Wheel && unit == SuspensionTravel_NS::Millim)
            QCOMPARE(columns[0] + 1, int(DataFields::Suspension2_Wheel_mm));
    }

    void samplingRate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("rate");
        QTest::newRow("1000") << "1000" << 1000.0;
        QTest::newRow("500") << "500" << 500.0;
        QTest::newRow("padded") << " 500 " << 500.0;
        QTest::newRow("empty") << "" << 1000.0;
        QTest::newRow("text") << "fast" << 1000.0;
        QTest::newRow("zero") << "0" << 1000.0;
        QTest::newRow("negative") << "-500" << 1000.0;
        QTest::newRow("infinite") << "inf" << 1000.0;
    }
    void samplingRate()
    {
        QFETCH(QString, text);
        QFETCH(double, rate);
        QCOMPARE(samplingRateFromText(text), rate);
    }
};

QTEST_MAIN(TestFastFourierTransform)
#include "tst_fastfouriertransform.moc"
