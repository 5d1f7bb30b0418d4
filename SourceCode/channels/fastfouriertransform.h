#pragma once

#include <QObject>

class RunData;

// Stand-in until its own processing is built.
class FastFourierTransform : public QObject
{
    Q_OBJECT

public:
    explicit FastFourierTransform(RunData *parent);

    void updateFastFourierTransform();
};
