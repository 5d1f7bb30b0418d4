#pragma once

#include <QObject>

class RunData;

// Stand-in until its own processing is built.
class IncrementalCharts : public QObject
{
    Q_OBJECT

public:
    explicit IncrementalCharts(RunData *parent);
};
