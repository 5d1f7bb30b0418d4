#pragma once

#include <QObject>
#include <array>

class Run;
class LeverageDataModel;

// Stand-in until leverage tables are built: four tables, the first one current.
class Leverage : public QObject
{
    Q_OBJECT
    Q_PROPERTY(LeverageDataModel *currentModel READ currentModel NOTIFY currentModelChanged)

public:
    explicit Leverage(Run *parent);

    LeverageDataModel *currentModel() const;

Q_SIGNALS:
    void currentModelChanged();

private:
    std::array<LeverageDataModel *, 4> m_models{};
    int m_current = 0;
};
