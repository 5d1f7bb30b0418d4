#pragma once

#include <QObject>

class RunData;

// Stand-in until its own processing is built.
class StrokeLength : public QObject
{
    Q_OBJECT

public:
    explicit StrokeLength(RunData *parent);
};
