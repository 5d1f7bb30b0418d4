/*
 * Sets the selection, has the run's model update its figures, then reads them back through Qt's
 * property system into a JSON object, so the updates must come before the reads.
 */
#include "modelstats.h"

#include "computed.h"

#include "charts/rundatamodel.h"
#include "core/cppuilogic.h"
#include "run/rundata.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QMetaProperty>
#include <QPointF>

namespace inspect {

QJsonObject modelStatistics(RunData &data)
{
    // Handlers still queued behind the end of the calculations run first.
    QCoreApplication::processEvents();
    CppUiLogic *ui = CppUiLogic::instance();
    // Both ends are set ahead of the four updates, which are to cover the whole run, from 0.0 to
    // 1.0.
    ui->setSelectionFromAxis(0.0);
    ui->setSelectionToAxis(1.0);
    RunDataModel *model = data.model();
    model->updateSuspensionsInfo();
    model->updateBrakesUsage();
    model->updateIMUAverages();
    model->updatePositionDistributionRangeNow();

    QJsonObject out;
    const QMetaObject &meta = RunModelStatistics::staticMetaObject;
    // Starting at propertyOffset() leaves out inherited properties; one newly declared in
    // RunModelStatistics is picked up without a change here.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty p = meta.property(i);
        const QVariant value = p.read(model);
        if (p.userType() == QMetaType::QPointF) {
            const QPointF pair = value.toPointF();
            out.insert(QString::fromLatin1(p.name()), QJsonArray{figure(pair.x()), figure(pair.y())});
        } else {
            out.insert(QString::fromLatin1(p.name()), figure(value.toDouble()));
        }
    }
    return out;
}

} // namespace inspect
