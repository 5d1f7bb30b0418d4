#pragma once

#include <QObject>

class RunData;

// Stand-in until its own processing is built.
class BrakesDistribution : public QObject
{
    Q_OBJECT

public:
    explicit BrakesDistribution(RunData *parent);
};
