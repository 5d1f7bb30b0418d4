#pragma once

#include <QObject>

// Average and highest value of one channel over the range the selection preview shows.
// A write through a property stores the value and emits its change signal when it differs
// (exact comparison, so a NaN always counts as a change).
class PreviewData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double avg READ avg WRITE setAvg NOTIFY avgChanged)
    Q_PROPERTY(double max READ max WRITE setMax NOTIFY maxChanged)

public:
    explicit PreviewData(QObject *parent = nullptr);

    double avg() const { return m_avg; }
    double max() const { return m_max; }
    void setAvg(double value);
    void setMax(double value);

Q_SIGNALS:
    void avgChanged();
    void maxChanged();

private:
    double m_avg = 0.0;
    double m_max = 0.0;
};

// One axis of an inertial sensor over the preview range: lowest and highest value and the
// averages of the negative and of the positive samples.
class ImuPreviewData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double min READ min WRITE setMin NOTIFY minChanged)
    Q_PROPERTY(double avgNeg READ avgNeg WRITE setAvgNeg NOTIFY avgNegChanged)
    Q_PROPERTY(double avgPos READ avgPos WRITE setAvgPos NOTIFY avgPosChanged)
    Q_PROPERTY(double max READ max WRITE setMax NOTIFY maxChanged)

public:
    explicit ImuPreviewData(QObject *parent = nullptr);

    double min() const { return m_min; }
    double avgNeg() const { return m_avgNeg; }
    double avgPos() const { return m_avgPos; }
    double max() const { return m_max; }
    void setMin(double value);
    void setAvgNeg(double value);
    void setAvgPos(double value);
    void setMax(double value);

Q_SIGNALS:
    void minChanged();
    void avgNegChanged();
    void avgPosChanged();
    void maxChanged();

private:
    double m_min = 0.0;
    double m_avgNeg = 0.0;
    double m_avgPos = 0.0;
    double m_max = 0.0;
};
