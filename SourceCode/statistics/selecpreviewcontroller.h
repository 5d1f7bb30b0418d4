#pragma once

#include <QObject>

class Run;

// Stand-in until the selection preview is built: the range is the whole run.
class SelecPreviewController : public QObject
{
    Q_OBJECT

public:
    explicit SelecPreviewController(Run *parent);

private:
    double m_from = 0.0;
    double m_to = 1.0;
};
