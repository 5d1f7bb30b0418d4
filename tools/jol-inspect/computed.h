#pragma once

#include "core/storedseries.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVector>

#include <utility>
#include <vector>

class RunData;

namespace inspect {

// A number as JSON. JSON has no NaN or infinity: those become the texts "nan", "inf" and
// "-inf", so that a broken figure shows in the document instead of vanishing.
QJsonValue figure(double value);

// length, first, min, max, mean and nonFinite of a series. The figures are taken over the
// finite samples; nonFinite counts the others (NaN, infinities).
QJsonObject seriesSummary(const QVector<double> &series);
QJsonObject seriesSummary(const StoredSeries &series);

// The summaries of many series, each by its name (or, in an array, in order), computed side
// by side: each is a pass over up to an hour of samples.
using NamedSeries = std::pair<QString, StoredSeries>;
QJsonObject summaries(const std::vector<NamedSeries> &series);
QJsonArray summaries(const std::vector<StoredSeries> &series);

// Starts the spectra the frequency view shows by default (travel in percent at the sensor, its
// velocity and acceleration, over the whole run at the run's sampling rate) on the pool, and
// returns their inputs' figures (suspCount, samplingRate). The figures that only read the run
// can be computed meanwhile, up to waitForSpectra.
// Call on the GUI thread once the run's calculations are finished.
QJsonObject startSpectra(RunData &data);
// Runs this thread's events until the spectra started are handed over.
void waitForSpectra(RunData &data);

// Runs the whole-run figures of every channel class as the statistics views ask for them
// (range statistics over 0..1, brake usage) and returns them, with spectra (startSpectra's
// figures) as "fft". Call on the GUI thread once the run's calculations are finished.
QJsonObject wholeRunStatistics(RunData &data, const QJsonObject &spectra);
// The same with the spectra started and waited for.
QJsonObject wholeRunStatistics(RunData &data);

// Every computed series of the channel classes, "<class>.<series><slot>" -> seriesSummary, or
// only the spectra ("fft.*"), or all but them. Wait for the spectra before reading them.
enum class SeriesPart { All, Spectra, ButSpectra };
QJsonObject computedSeries(const RunData &data, SeriesPart part = SeriesPart::All);
// The series computedSeries summarises, taken as they are now (the copies share the samples):
// their summaries may then be made on another thread while this one goes on.
std::vector<NamedSeries> takeComputedSeries(const RunData &data, SeriesPart part);

// The distribution objects driven as the run model drives them: every whole-run computation,
// then, when selection is true, the selection computations over the ratios from, to of the
// whole run (written into CppUiLogic's selection as the selection manager does). Returns
// "series": every result series of those objects by "<Class>.<series><slot>" ->
// seriesSummary, "columns": the row count of every table column they serve, by its DataFields
// key, and "selection": the ratios used (null without a selection).
// Call on the GUI thread once the run's calculations are finished.
QJsonObject distributions(RunData &data, bool selection, double from, double to);

// Every column of the run's table model by its DataFields key -> its row count, as the model
// answers it now.
QJsonObject columns(const RunData &data);

} // namespace inspect
