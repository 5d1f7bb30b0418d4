// Reading one hour at 1000 Hz (3.6 million records) through the real reader in each run mode
// other than the bike's: car (V3), Z3 ADO bike, timing device, customer file with its packets,
// and the open mode's CSV conversion of a Z3 ADO file; the V3 bike's own read beside them is the
// reference the others are held to. The conversion's figure holds the disk writes of its CSV
// file (the commit syncs the file), so it follows the disk's load as well.

#include "app/jol.h"
#include "app/qmlregistration.h"
#include "core/userprompts.h"
#include "app/startup.h"
#include "jolgen/jolgen.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace {

QTemporaryDir *workDir()
{
    static QTemporaryDir dir;
    return &dir;
}

QString fixture(const QString &kind)
{
    static QHash<QString, QString> paths;
    if (!paths.contains(kind)) {
        jolgen::RunSpec spec = jolgen::preset(kind);
        spec.rateHz = 1000;
        spec.samples = 3600000;
        spec.signal = jolgen::Signal::Sine;
        paths.insert(kind, jolgen::writeFixture(workDir()->path(), kind, spec));
    }
    return paths.value(kind);
}

// The open mode asks where its CSV conversion goes: always one file of the work folder.
class FixedPaths : public UserPrompts
{
public:
    QString askSavePath(const FileRequest &) override { return workDir()->filePath(QStringLiteral("out.csv")); }
    QString askOpenPath(const FileRequest &) override { return QString(); }
    bool ask(const Message &) override { return false; }
    void tell(const Message &) override {}
};

void readKind(benchmark::State &state, const char *kind)
{
    const QUrl url = QUrl::fromLocalFile(fixture(QString::fromLatin1(kind)));
    RunData *run = Jol::instance()->run()->comparData();
    RunController *controller = run->controller();
    for (auto _ : state) {
        // The read is the run's next one: it begins a load, and the calculations the previous
        // read started end first, outside the measurement.
        state.PauseTiming();
        QEventLoop idle;
        bool ready = false;
        run->readWhenIdle([&] {
            ready = true;
            idle.quit();
        });
        if (!ready)
            idle.exec();
        // A conversion writes a new file: replacing the previous iteration's would add the
        // release of its blocks to the commit.
        QFile::remove(workDir()->filePath(QStringLiteral("out.csv")));
        state.ResumeTiming();
        controller->readRunFile(url);
        benchmark::DoNotOptimize(controller->channel(RunController::Time).size());
    }
    state.SetItemsProcessed(state.iterations() * 3600000);
}

void BM_ReadBikeV3(benchmark::State &state) { readKind(state, "v3-mtb"); }
void BM_ReadCarV3(benchmark::State &state) { readKind(state, "v3-car"); }
void BM_ReadZ3AdoBike(benchmark::State &state) { readKind(state, "pro8"); }
void BM_ReadTimingDevice(benchmark::State &state) { readKind(state, "chr-v11"); }
void BM_ReadCustomer(benchmark::State &state) { readKind(state, "calderun"); }
void BM_OpenModeCsvZ3Ado(benchmark::State &state) { readKind(state, "open-pro"); }

BENCHMARK(BM_ReadBikeV3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadCarV3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadZ3AdoBike)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadTimingDevice)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadCustomer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenModeCsvZ3Ado)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // As the program starts.
    tuneMemoryAllocator();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("JOL-Tech"));
    QCoreApplication::setApplicationName(QStringLiteral("JOL-Telemetry"));
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            fprintf(stderr, "%s\n", qPrintable(message));
    });
    App::qmlEngine = QSharedPointer<QQmlApplicationEngine>(new QQmlApplicationEngine);
    registerQmlTypes();
    FixedPaths paths;
    UserPrompts *previous = UserPrompts::install(&paths);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    UserPrompts::install(previous);
    releaseQmlEngine();
    return 0;
}
