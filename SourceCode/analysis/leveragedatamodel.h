#pragma once

#include <QAbstractListModel>
#include <QMutex>
#include <QHash>
#include <QString>

#include <array>

#include "analysis/interpolationmodel.h"
#include "analysis/leveragefile.h"

class RunData;
class RunDataModel;

// One leverage table: fifteen rows of shock travel against wheel travel (mm), -1 marking an
// empty cell, row 0 the origin. It can be fitted with a polynomial, assigned to one
// suspension of the main or the comparison run, and saved to or loaded from a small text
// file ("shock,wheel" per line).
class LeverageDataModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(InterpolationModel *interpolationModel READ interpolationModel WRITE setInterpolationModel NOTIFY interpolationModelChanged)
    Q_PROPERTY(double minSuspT READ minSuspT WRITE setMinSuspT NOTIFY minSuspTChanged)
    Q_PROPERTY(double maxSuspT READ maxSuspT WRITE setMaxSuspT NOTIFY maxSuspTChanged)
    Q_PROPERTY(int assignToRunIdx READ assignToRunIdx WRITE setAssignToRunIdx NOTIFY assignToRunIdxChanged)
    Q_PROPERTY(int assignToSuspIdx READ assignToSuspIdx WRITE setAssignToSuspIdx NOTIFY assignToSuspIdxChanged)
    Q_PROPERTY(double minWheelT READ minWheelT WRITE setMinWheelT NOTIFY minWheelTChanged)
    Q_PROPERTY(double maxWheelT READ maxWheelT WRITE setMaxWheelT NOTIFY maxWheelTChanged)
    Q_PROPERTY(bool plotted READ plotted WRITE setPlotted NOTIFY plottedChanged)
    Q_PROPERTY(bool interpolated READ interpolated WRITE setInterpolated NOTIFY interpolatedChanged)
    Q_PROPERTY(bool isSet READ isSet WRITE setIsSet NOTIFY isSetChanged)

public:
    static constexpr int Rows = leveragefile::Rows;
    static constexpr double Empty = leveragefile::Empty;

    explicit LeverageDataModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QHash<int, QByteArray> roleNames() const override;

    InterpolationModel *interpolationModel() const { return m_interpolationModel; }
    void setInterpolationModel(InterpolationModel *model);
    double minSuspT() const { return m_minSuspT; }
    void setMinSuspT(double value);
    double maxSuspT() const { return m_maxSuspT; }
    void setMaxSuspT(double value);
    int assignToRunIdx() const { return m_assignToRunIdx; }
    void setAssignToRunIdx(int value);
    int assignToSuspIdx() const { return m_assignToSuspIdx; }
    void setAssignToSuspIdx(int value);
    double minWheelT() const { return m_minWheelT; }
    void setMinWheelT(double value);
    double maxWheelT() const { return m_maxWheelT; }
    void setMaxWheelT(double value);
    bool plotted() const { return m_plotted; }
    void setPlotted(bool value);
    bool interpolated() const { return m_interpolated; }
    void setInterpolated(bool value);
    // Read by the wheel calculation on pool threads while QML may write it.
    bool isSet() const;
    void setIsSet(bool value);

    RunDataModel *runModel() const { return m_runModel; }
    double suspT(int row) const { return m_table.suspT[size_t(row)]; }
    double wheelT(int row) const { return m_table.wheelT[size_t(row)]; }

    // The rows from row 0 up to the first row with an empty cell.
    void validRows(QVector<double> &suspT, QVector<double> &wheelT) const;
    // Rows 1 to 14 all empty in both columns (row 0 is not looked at).
    bool isTableEmpty() const;
    // The text a value is written as in a leverage file: six significant digits.
    static QString fileNumber(double value);
    // The leverage files of a bike model, in the order they are looked for.
    static QStringList candidateFiles(const QString &folder, const QString &bikeModel);

public Q_SLOTS:
    void updateState();
    void assignToRun(int runIndex);
    void assignToSusp(int suspIndex);
    void plot();
    void clearTable();
    // Fits the table and returns at once; the assigned run takes the new curve over when its
    // task returns. False when the table was empty or the fit refused.
    bool invokeUpdateInterpolation();
    // An empty name asks for the file. False when nothing was loaded; a file that is too
    // large or has a line that is not two numbers is refused with a message, the table left
    // as it was.
    bool loadValues(const QString &fileName);
    bool loadValues();
    bool saveValues();
    void loadDataIfFound();

Q_SIGNALS:
    void interpolationModelChanged();
    void minSuspTChanged();
    void maxSuspTChanged();
    void assignToRunIdxChanged();
    void assignToSuspIdxChanged();
    void minWheelTChanged();
    void maxWheelTChanged();
    void plottedChanged();
    void interpolatedChanged();
    void isSetChanged();
    void plotAndInterpolateChart();
    // A fit reached a run and asked for its model's figures, as tasks of the run: the views
    // render them once they are in.
    void figuresAskedFor(QObject *model);

private:
    // The fit and the start of the run's task; false when the fit was refused (why in
    // `refused`).
    bool updateInterpolation(InterpolationModel::Fit *refused);
    // On the GUI thread, once the run has the fit's wheel series: the run's figures follow.
    void applyToRun(RunData *runData);
    // Whether the table's rows reach the largest travel of the suspension it is applied to;
    // tells the user when they do not.
    bool reachesAssignedTravel();
    // Tells the user what a loaded file's table leaves out: lines past the rows, and the
    // shock travels below its first row. shown: the file as the user reads its name.
    void tellCoverage(const QString &shown, int lines) const;
    RunData *runDataOf(int runIndex) const;
    RunData *assignedRun() const;
    QString assignedBikeModel() const;
    static QString leverageFolder();

    InterpolationModel *m_interpolationModel = nullptr;
    double m_minSuspT = 0.0;
    double m_maxSuspT = 100.0;
    int m_assignToRunIdx = -1;
    int m_assignToSuspIdx = -1;
    double m_minWheelT = 0.0;
    double m_maxWheelT = 100.0;
    bool m_plotted = false;
    bool m_interpolated = false;
    mutable QMutex m_isSetMutex; // guards m_isSet
    bool m_isSet = false;
    leveragefile::Table m_table;
    RunDataModel *m_runModel = nullptr;
    // The number of the last fit started; an earlier one's task is dropped when it returns.
    quint64 m_fitNumber = 0;
};
