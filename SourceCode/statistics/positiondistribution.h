#pragma once

#include <QObject>

class RunData;

// Stand-in until its own processing is built.
class PositionDistribution : public QObject
{
    Q_OBJECT

public:
    explicit PositionDistribution(RunData *parent);
};
