#pragma once

#include <QObject>

class RunData;

// Stand-in until its own processing is built.
class GyroDistribution : public QObject
{
    Q_OBJECT

public:
    explicit GyroDistribution(RunData *parent);
};
