#pragma once

#include <QObject>

class RunData;

// Stand-in until its own processing is built.
class AccelerationDistribution : public QObject
{
    Q_OBJECT

public:
    explicit AccelerationDistribution(RunData *parent);
};
