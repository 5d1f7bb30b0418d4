#pragma once

#include <QObject>

// Stand-in until the spring-rate calculator is built: all inputs and outputs 0.
class SpringCalculator : public QObject
{
    Q_OBJECT

public:
    explicit SpringCalculator(QObject *parent);
};
