#pragma once

#include <QObject>

class RunData;

// Stand-in until its own processing is built.
class PressureDistribution : public QObject
{
    Q_OBJECT

public:
    explicit PressureDistribution(RunData *parent);
};
