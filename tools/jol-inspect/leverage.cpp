/*
 * Drives the current leverage table through load, plot and fit, then reports the rows, the
 * coefficients and one suspension's wheel series from before and after. The earlier series has to
 * be taken before the fit, and the later one read only once the fit's results have reached the
 * run.
 */
#include "leverage.h"

#include "channels/suspensiondata.h"
#include "computed.h"
#include "app/jol.h"
#include "run/run.h"
#include "run/rundata.h"
#include "analysis/interpolationmodel.h"
#include "analysis/leverage.h"
#include "analysis/leveragedatamodel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThreadPool>
#include <QJsonArray>

namespace inspect {

QJsonObject leverage(RunData &data, const QString &file)
{
    LeverageDataModel *table = Jol::instance()->run()->leverage()->currentModel();
    SuspensionData *susp = data.suspensionData();
    table->updateState();
    // A negative assignment means none: -1 gives index 1, while 0 stays 0.
    const int index = table->assignToSuspIdx() >= 0 ? table->assignToSuspIdx() : 1;
    const QVector<double> before = susp->wheelMm[size_t(index)].toVector();

    QJsonObject out;
    out.insert("file", file);
    const bool loaded = table->loadValues(QFileInfo(file).absoluteFilePath());
    out.insert("loaded", loaded);
    bool fitted = false;
    if (loaded) {
        table->plot();
        table->setIsSet(true);
        table->setInterpolated(true);
        fitted = table->invokeUpdateInterpolation();
        // The run takes the fit's wheel series over when its task returns.
        QThreadPool::globalInstance()->waitForDone();
        // waitForDone() blocks this thread, so events the tasks posted to it are still pending;
        // they must run before the wheel series are read below.
        QCoreApplication::processEvents();
    }
    QVector<double> shock;
    QVector<double> wheel;
    table->validRows(shock, wheel);
    QJsonArray rows;
    for (int r = 0; r < shock.size(); ++r)
        rows.append(QJsonArray{figure(shock[r]), figure(wheel[r])});
    out.insert("rows", rows);
    QJsonArray coefficients;
    for (double c : table->interpolationModel()->coefficients())
        coefficients.append(figure(c));
    out.insert("coefficients", coefficients);
    out.insert("fitted", fitted);
    out.insert("assignToRunIdx", table->assignToRunIdx());
    out.insert("assignToSuspIdx", table->assignToSuspIdx());
    // The index resolved before the load, so it can be 1 while assignToSuspIdx is negative.
    out.insert("suspension", index);
    out.insert("wheelMmBefore", seriesSummary(before));
    out.insert("wheelMm", seriesSummary(susp->wheelMm[size_t(index)].toVector()));
    out.insert("wheelPercent", seriesSummary(susp->wheelPercent[size_t(index)].toVector()));
    out.insert("wheelVelocity", seriesSummary(susp->wheelVelocity[size_t(index)]));
    return out;
}

} // namespace inspect
