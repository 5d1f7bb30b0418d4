// Per-sample conversions of the brake, wheel-speed, steering and pressure series over the
// reference workload: one hour at 1000 Hz (3.6 million samples).
#include "channels/brakesdata.h"
#include "channels/externaltrigger.h"
#include "channels/pressuredata.h"
#include "channels/speeddata.h"
#include "channels/steeringdata.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {
constexpr int HourSamples = 3600 * 1000;

SeriesVector hourTime()
{
    SeriesVector t(HourSamples);
    // Each time is computed from its index rather than by adding steps, so rounding errors do not
    // build up; the last one is about 3599.999 s.
    for (int i = 0; i < HourSamples; ++i)
        t[i] = i * 0.001;
    return t;
}

// A sine between base - amplitude and base + amplitude. The phase step of 0.0031 rad gives a
// period of about 2027 samples, roughly two seconds at this rate.
SeriesVector hourWave(double base, double amplitude)
{
    SeriesVector v(HourSamples);
    for (int i = 0; i < HourSamples; ++i)
        v[i] = base + amplitude * std::sin(i * 0.0031);
    return v;
}

void BM_BrakeAnalog(benchmark::State &state)
{
    const SeriesVector x = hourWave(2000.0, 900.0);
    for (auto _ : state) {
        double rest = 0.0;
        double zero = 0.0;
        // Fills rest and zero, which convertAnalog needs, so the measured time covers both steps.
        BrakesData::analogLevels(x, -1, false, 0.0, &rest, &zero);
        benchmark::DoNotOptimize(BrakesData::convertAnalog(x, rest, zero));
    }
}
BENCHMARK(BM_BrakeAnalog)->Unit(benchmark::kMillisecond);

void BM_BrakeUsage(benchmark::State &state)
{
    // Swings between -0.4 and 0.6, so the series changes sign in every period.
    const SeriesVector values = hourWave(0.1, 0.5);
    const SeriesVector time = hourTime();
    for (auto _ : state) {
        double total = 0.0;
        double longest = 0.0;
        BrakesData::usage(values, time, 0, HourSamples, &total, &longest);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_BrakeUsage)->Unit(benchmark::kMillisecond);

void BM_WheelPulseScan(benchmark::State &state)
{
    SeriesVector pulses(HourSamples, 0.0);
    // One pulse every 250 samples is four a second, 14,400 over the hour.
    for (int i = 0; i < HourSamples; i += 250)
        pulses[i] = 1.0;
    const SeriesVector time = hourTime();
    for (auto _ : state)
        benchmark::DoNotOptimize(SpeedData::pulseScan(pulses, time, 0.74));
}
BENCHMARK(BM_WheelPulseScan)->Unit(benchmark::kMillisecond);

void BM_SteeringAngles(benchmark::State &state)
{
    const SeriesVector x = hourWave(2000.0, 900.0);
    const SeriesVector time = hourTime();
    // The angles are computed inside the loop, so their cost counts along with the velocity's.
    for (auto _ : state)
        benchmark::DoNotOptimize(SteeringData::velocity(SteeringData::angles(x), time));
}
BENCHMARK(BM_SteeringAngles)->Unit(benchmark::kMillisecond);

void BM_PressureResample(benchmark::State &state)
{
    // 3600 packet times one second apart, from 0 to 3599.
    SeriesVector packets;
    for (int k = 0; k < 3600; ++k)
        packets.append(k * 1.0);
    for (auto _ : state) {
        // resample gets pointers to both series, so each iteration builds them anew and starts
        // from the same input; building them is part of the measured time.
        SeriesVector time = PressureData::sampleTimes(packets);
        SeriesVector values(time.size(), 1.5);
        PressureData::resample(&time, &values, HourSamples);
        PressureData::replaceSpikes(values);
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(BM_PressureResample)->Unit(benchmark::kMillisecond);

void BM_TriggerEvents(benchmark::State &state)
{
    // The level rests at -128 and rises to 0 for single samples at 5 s, 65 s and so on, giving 60
    // events a minute apart.
    SeriesVector trigger(HourSamples, -128.0);
    for (int i = 5000; i < HourSamples; i += 60000)
        trigger[i] = 0.0;
    const SeriesVector time = hourTime();
    for (auto _ : state)
        benchmark::DoNotOptimize(ExternalTrigger::lapTimes(ExternalTrigger::findEvents(trigger, time)));
}
BENCHMARK(BM_TriggerEvents)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
