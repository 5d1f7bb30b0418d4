#pragma once

#include <QAtomicInt>
#include <QObject>

#include "tools/interpolationmodel.h"

// Stand-in until leverage tables are built: one table of the leverage tool, with the flag
// that applies its fitted curve to the wheel values and the fitted polynomial.
class LeverageDataModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isSet READ isSet WRITE setIsSet NOTIFY isSetChanged)
    Q_PROPERTY(InterpolationModel *interpolationModel READ interpolationModel CONSTANT)

public:
    explicit LeverageDataModel(QObject *parent = nullptr);

    // Read by the wheel calculation on pool threads while QML may write it.
    bool isSet() const;
    void setIsSet(bool set);
    InterpolationModel *interpolationModel() const;

public Q_SLOTS:
    void loadDataIfFound();

Q_SIGNALS:
    void isSetChanged();

private:
    QAtomicInt m_isSet = 0;
    InterpolationModel *m_interpolationModel = nullptr;
};
