// Generator throughput: the one-hour 1000 Hz bike run written to a device that keeps nothing.

#include "jolgen/jolgen.h"

#include <QIODevice>

#include <benchmark/benchmark.h>

namespace {

// Times jolgen::writeRun for rides of one minute and one hour, writing to a device that discards
// the data, so storage costs stay out of the throughput.
class NullDevice : public QIODevice
{
protected:
    qint64 readData(char *, qint64) override { return -1; }
    // Reports the full length as written, so the writer sees success.
    qint64 writeData(const char *, qint64 len) override { return len; }
};

void writeRide(benchmark::State &state, double minutes)
{
    const jolgen::RunSpec spec = jolgen::bikeRide(minutes, 1000);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        NullDevice dev;
        dev.open(QIODevice::WriteOnly);
        jolgen::WriteResult r;
        jolgen::writeRun(spec, dev, &r);
        benchmark::DoNotOptimize(r.bytes);
        // Summed over the iterations, because SetBytesProcessed expects the total of the whole
        // loop.
        bytes += r.bytes;
    }
    state.SetBytesProcessed(bytes);
    state.counters["records"] = static_cast<double>(spec.samples);
}

void BM_BikeRideOneMinute(benchmark::State &state) { writeRide(state, 1); }
void BM_BikeRideOneHour(benchmark::State &state) { writeRide(state, 60); }

} // namespace

BENCHMARK(BM_BikeRideOneMinute)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BikeRideOneHour)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
