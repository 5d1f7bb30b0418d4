#pragma once

#include <QObject>

class RunData;

// Stand-in until its own processing is built.
class VelocityDistribution : public QObject
{
    Q_OBJECT

public:
    explicit VelocityDistribution(RunData *parent);
};
