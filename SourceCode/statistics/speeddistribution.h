#pragma once

#include <QObject>

class RunData;

// Stand-in until its own processing is built.
class SpeedDistribution : public QObject
{
    Q_OBJECT

public:
    explicit SpeedDistribution(RunData *parent);
};
