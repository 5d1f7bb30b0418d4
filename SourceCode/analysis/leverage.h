#pragma once

#include "channels/leveragecurve.h"

#include <QMutex>
#include <QObject>
#include <array>

class LeverageDataModel;

// The four leverage tables and the current one, whose fitted curve the wheel calculation
// uses. Prepares the folder of the leverage files under the runs root folder.
class Leverage : public QObject, public LeverageCurve
{
    Q_OBJECT
    Q_PROPERTY(LeverageDataModel *currentModel READ currentModel WRITE setCurrentModel NOTIFY currentModelChanged)

public:
    static constexpr int TableCount = 4;

    explicit Leverage(QObject *parent = nullptr);

    // Read by the wheel calculation on pool threads.
    LeverageDataModel *currentModel() const;
    void setCurrentModel(LeverageDataModel *model);
    LeverageDataModel *model(int index) const;
    // The fitted curve of the current table, once it is set and has one.
    Curve wheelCurve() const override;

public Q_SLOTS:
    void setUpLeverageDir();
    void switchLeverageTo(int index);

Q_SIGNALS:
    void currentModelChanged();

private:
    mutable QMutex m_mutex; // guards m_currentModel
    LeverageDataModel *m_currentModel = nullptr;
    std::array<LeverageDataModel *, TableCount> m_models{};
};
