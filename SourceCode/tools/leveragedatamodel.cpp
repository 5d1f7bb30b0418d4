/*
 * Keeps one table of shock travel against wheel travel and turns it into a fitted curve for a
 * run's wheel values. Rows come in through setData() or from a file; invokeUpdateInterpolation()
 * then fits the curve on a pool thread and has the assigned run renew what depends on it. That run
 * is the main or the compared one, and updateState() picks a default while none is chosen.
 * Unfilled cells hold the marker Empty, which code that reads the table has to test for.
 */
#include "tools/leveragedatamodel.h"

#include "channels/suspensiondata.h"
#include "charts/rundatamodel.h"
#include "core/cppuilogic.h"
#include "core/filenames.h"
#include "core/propertyassign.h"
#include "core/userprompts.h"
#include "run/notes.h"
#include "run/notesdatamanager.h"
#include "run/run.h"
#include "run/rundata.h"
#include "tools/interpolationmodel.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>

LeverageDataModel::LeverageDataModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_interpolationModel(new InterpolationModel(this))
{
    // Each cell starts unfilled, then the first row becomes the origin: no shock travel, no wheel
    // travel. clearTable() and isTableEmpty() leave that row out.
    m_suspT.fill(Empty);
    m_wheelT.fill(Empty);
    m_suspT[0] = 0.0;
    m_wheelT[0] = 0.0;
}

int LeverageDataModel::rowCount(const QModelIndex &parent) const
{
    // The number of rows is fixed, filled or not; a valid parent has none because list entries
    // have no children.
    return parent.isValid() ? 0 : Rows;
}

int LeverageDataModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant LeverageDataModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= Rows)
        return {};
    const size_t row = size_t(index.row());
    // Only column 0 with role 0 reads shock travel. Role 1 in column 0 and role 0 in column 1 both
    // reach the wheel cell, so delegates can go by role name or by column.
    if (index.column() == 0 && role == 0)
        return m_suspT[row];
    return m_wheelT[row];
}

bool LeverageDataModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() < 0 || index.row() >= Rows)
        return false;
    const size_t row = size_t(index.row());
    // The role alone picks the cell to write. Text that is not a number is stored as 0, which is a
    // real value and not an unfilled cell.
    if (role == 0)
        m_suspT[row] = value.toDouble();
    else if (role == 1)
        m_wheelT[row] = value.toDouble();
    return true;
}

QHash<int, QByteArray> LeverageDataModel::roleNames() const
{
    static const QHash<int, QByteArray> names{{0, "suspT"}, {1, "wheelT"}};
    return names;
}

void LeverageDataModel::setInterpolationModel(InterpolationModel *model)
{
    assignProperty(this, m_interpolationModel, model, &LeverageDataModel::interpolationModelChanged);
}

void LeverageDataModel::setMinSuspT(double value)
{
    assignProperty(this, m_minSuspT, value, &LeverageDataModel::minSuspTChanged);
}

void LeverageDataModel::setMaxSuspT(double value)
{
    assignProperty(this, m_maxSuspT, value, &LeverageDataModel::maxSuspTChanged);
}

void LeverageDataModel::setAssignToRunIdx(int value)
{
    assignProperty(this, m_assignToRunIdx, value, &LeverageDataModel::assignToRunIdxChanged);
}

void LeverageDataModel::setAssignToSuspIdx(int value)
{
    assignProperty(this, m_assignToSuspIdx, value, &LeverageDataModel::assignToSuspIdxChanged);
}

void LeverageDataModel::setMinWheelT(double value)
{
    assignProperty(this, m_minWheelT, value, &LeverageDataModel::minWheelTChanged);
}

void LeverageDataModel::setMaxWheelT(double value)
{
    assignProperty(this, m_maxWheelT, value, &LeverageDataModel::maxWheelTChanged);
}

void LeverageDataModel::setPlotted(bool value)
{
    assignProperty(this, m_plotted, value, &LeverageDataModel::plottedChanged);
}

void LeverageDataModel::setInterpolated(bool value)
{
    assignProperty(this, m_interpolated, value, &LeverageDataModel::interpolatedChanged);
}

bool LeverageDataModel::isSet() const
{
    // Takes the same mutex as setIsSet(), so a reader on another thread does not meet a write in
    // progress.
    return readProperty(m_isSetMutex, m_isSet);
}

void LeverageDataModel::setIsSet(bool value)
{
    assignProperty(m_isSetMutex, this, m_isSet, value, &LeverageDataModel::isSetChanged);
}

// Copies the leading complete rows only. With rows 0 to 4 filled, row 5 blank and row 6 filled,
// five points come out and row 6 is left behind.
void LeverageDataModel::validRows(QVector<double> &suspT, QVector<double> &wheelT) const
{
    suspT.clear();
    wheelT.clear();
    for (size_t r = 0; r < size_t(Rows); ++r) {
        if (m_suspT[r] == Empty || m_wheelT[r] == Empty)
            break;
        suspT.append(m_suspT[r]);
        wheelT.append(m_wheelT[r]);
    }
}

bool LeverageDataModel::isTableEmpty() const
{
    // Starts at row 1 because row 0 holds the origin even in a blank table. One filled cell is
    // enough to count as filled, even without its partner.
    for (size_t r = 1; r < size_t(Rows); ++r)
        if (m_suspT[r] != Empty || m_wheelT[r] != Empty)
            return false;
    return true;
}

QString LeverageDataModel::fileNumber(double value)
{
    // Six significant digits: 12.3456789 becomes 12.3457. QString::number() writes a decimal point
    // whatever the locale, which keeps the comma free as the field separator.
    return QString::number(value, 'g', 6);
}

QStringList LeverageDataModel::candidateFiles(const QString &folder, const QString &bikeModel)
{
    const QDir dir(folder);
    // The order is the preference: loadDataIfFound() takes the first of these that exists.
    return {dir.filePath(bikeModel + QLatin1String(".jolLeverage")), dir.filePath(bikeModel + QLatin1String(".txt"))};
}

// ---------------------------------------------------------------------------------------
// Assignment

RunData *LeverageDataModel::runDataOf(int runIndex) const
{
    // Leverage creates this model as its child and is itself a child of the Run, so the run sits
    // two parents up. Under another parent the cast gives null.
    const Run *run = parent() ? qobject_cast<const Run *>(parent()->parent()) : nullptr;
    if (!run)
        return nullptr;
    return runIndex == 0 ? run->mainData() : run->comparData();
}

RunData *LeverageDataModel::assignedRun() const
{
    // The run data is not stored separately; it is the QObject parent of the run model, and null
    // until a run has been assigned.
    return m_runModel ? qobject_cast<RunData *>(m_runModel->parent()) : nullptr;
}

void LeverageDataModel::assignToRun(int runIndex)
{
    if (runIndex != 0 && runIndex != 1) {
        setAssignToRunIdx(-1);
        return;
    }
    // A run that is absent or not open changes neither the model nor the index, so the earlier
    // assignment stays in force.
    RunData *runData = runDataOf(runIndex);
    if (!runData || !runData->isOpen())
        return;
    // Set before the index, so that a handler of assignToRunIdxChanged already finds the new run.
    m_runModel = runData->model();
    setAssignToRunIdx(runIndex);
}

void LeverageDataModel::assignToSusp(int suspIndex)
{
    setAssignToSuspIdx(suspIndex);
    // With interpolation on, the newly chosen suspension needs its wheel values from the curve at
    // once; otherwise they wait for the next fit.
    if (m_interpolated)
        invokeUpdateInterpolation();
}

// Fills in only what is still -1, so an existing choice stays. With nothing chosen, an open main
// run and two suspensions, it ends at run 0 and suspension 1. The suspension goes through the
// plain setter because assignToSusp() could start another fit, and updateInterpolation() calls
// this in the middle of one.
void LeverageDataModel::updateState()
{
    const RunData *main = runDataOf(0);
    const bool mainOpen = main && main->isOpen();
    if (m_assignToRunIdx == -1) {
        if (!mainOpen)
            return;
        assignToRun(0);
    }
    // Bikes: the shock. Quads and cars wait for the user's choice.
    if (m_assignToSuspIdx == -1 && mainOpen && CppUiLogic::instance()->suspCount() == 2)
        setAssignToSuspIdx(1);
}

// ---------------------------------------------------------------------------------------
// Chart ranges and fit

void LeverageDataModel::plot()
{
    // At least one point besides the origin.
    if (m_suspT[1] == Empty || m_wheelT[1] == Empty)
        return;
    const auto [suspMin, suspMax] = std::minmax_element(m_suspT.begin(), m_suspT.end());
    const auto [wheelMin, wheelMax] = std::minmax_element(m_wheelT.begin(), m_wheelT.end());
    // The scan above includes unfilled cells, so the minimum may be the marker itself; the axis
    // then starts at 0. If Empty lies below the entries, a column of 0, 10, 20 and blanks gives 0
    // to 20.
    setMinSuspT(*suspMin == Empty ? 0.0 : *suspMin);
    setMaxSuspT(*suspMax);
    setMinWheelT(*wheelMin == Empty ? 0.0 : *wheelMin);
    setMaxWheelT(*wheelMax);
    // Raised last, so that whoever reacts to plottedChanged finds all four limits in place.
    setPlotted(true);
}

void LeverageDataModel::clearTable()
{
    beginResetModel();
    // Starts one past the beginning to keep the first row as the curve's anchor.
    std::fill(m_suspT.begin() + 1, m_suspT.end(), Empty);
    std::fill(m_wheelT.begin() + 1, m_wheelT.end(), Empty);
    endResetModel();
}

// Blocks in result() until the pool task ends, so nothing updateInterpolation() calls may wait for
// the calling thread, or both would hang. A blank table returns false silently; a failed fit also
// returns false, but with a warning, shown here rather than in the task because dialogs belong to
// the GUI thread.
bool LeverageDataModel::invokeUpdateInterpolation()
{
    if (isTableEmpty())
        return false;
    // The GUI thread waits: the table, the curve and the assigned run are not touched by both.
    const bool fitted = QtConcurrent::run(QThreadPool::globalInstance(), [this] { return updateInterpolation(); }).result();
    if (!fitted)
        UserPrompts::current().tell(tr("The leverage table cannot be fitted: two of its rows have the same shock travel. "
                                       "The previous curve is kept."),
                                    UserPrompts::Icon::Warning);
    return fitted;
}

bool LeverageDataModel::updateInterpolation()
{
    // Fitting comes first: when it fails, the run and its figures are left untouched.
    if (!m_interpolationModel->fitPolynomial())
        return false;
    // May assign a run, so it has to precede the lookup below. Having no run is still a success,
    // since the curve itself was fitted.
    updateState();
    RunData *runData = assignedRun();
    if (!runData)
        return true;
    // The wheel values are renewed before the run model's updates, so that those can work from the
    // new curve.
    if (m_assignToSuspIdx != -1)
        runData->suspensionData()->updateWheelValuesUsingLeverage(m_assignToSuspIdx);
    m_runModel->updateSusp2VelocityMax();
    if (runData->isOpen() && m_interpolated) {
        m_runModel->updateSuspensionsInfo();
        m_runModel->updatePositionDistribution(2, 2, 2, 2, 2, 2, 2);
        m_runModel->updatePositionDistributionRange(2, 2, 2, 2, 2, 2);
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Files

QString LeverageDataModel::leverageFolder()
{
    // A URL that does not name a local file gives an empty string here, which loadDataIfFound()
    // takes as no folder.
    return CppUiLogic::instance()->leverageDirPath().toLocalFile();
}

QString LeverageDataModel::assignedBikeModel() const
{
    const RunData *runData = assignedRun();
    if (!runData || !runData->notes() || !runData->notes()->notesData())
        return {};
    return runData->notes()->notesData()->model();
}

bool LeverageDataModel::loadValues()
{
    return loadValues(QString());
}

// An empty name asks the user for a file. False means that no file was opened and the table is
// unchanged; true says only that one was read, even if it filled no row.
bool LeverageDataModel::loadValues(const QString &fileName)
{
    QString path = fileName;
    if (path.isEmpty()) {
        path = UserPrompts::current().askOpenPath(
            {tr("Open Leverage data table"), leverageFolder(), QStringLiteral("Leverage File (*.jolLeverage *.txt)")});
        if (path.isEmpty())
            return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;

    // Begun only once the file is open, so a cancelled or failed open does not disturb attached
    // views.
    beginResetModel();
    QTextStream in(&file);
    int row = 0;
    // Lines past the fifteenth have no row; a line without two fields leaves its row empty.
    while (row < Rows && !in.atEnd()) {
        const QStringList fields = in.readLine().split(QLatin1Char(','));
        const size_t r = size_t(row);
        if (fields.size() >= 2) {
            m_suspT[r] = fields[0].trimmed().toDouble();
            m_wheelT[r] = fields[1].trimmed().toDouble();
        } else {
            m_suspT[r] = Empty;
            m_wheelT[r] = Empty;
        }
        ++row;
    }
    // A short file blanks the rows it does not reach, so nothing of the previous table remains:
    // four lines fill rows 0 to 3.
    for (size_t r = size_t(row); r < size_t(Rows); ++r) {
        m_suspT[r] = Empty;
        m_wheelT[r] = Empty;
    }
    endResetModel();
    return true;
}

bool LeverageDataModel::saveValues()
{
    QString name = m_runModel ? assignedBikeModel() : QString();
    // The name becomes part of the proposed path, so a bike model that is not a bare file name
    // gives way to one built from the current time in seconds.
    if (!FileNames::isBareFileName(name)) {
        if (m_runModel)
            qInfo().noquote() << "Bike model is not a file name; proposing a leverage file name of its own:" << name;
        name = QStringLiteral("Leverage_%1").arg(QDateTime::currentSecsSinceEpoch());
    }
    const QString path = UserPrompts::current().askSaveFile(
        {tr("Save Leverage data table"), QStringLiteral("%1/%2").arg(leverageFolder(), name),
         QStringLiteral("Leverage File (*.jolLeverage)")});
    if (path.isEmpty())
        return false;

    QString text;
    for (size_t r = 0; r < size_t(Rows); ++r) {
        const QString shock = fileNumber(m_suspT[r]);
        const QString wheel = fileNumber(m_wheelT[r]);
        // Tests the rounded text, not the stored number: a value that rounds to Empty would be
        // read back as an unfilled cell. As in validRows(), the first incomplete row ends the
        // output.
        if (shock.toDouble() == Empty || wheel.toDouble() == Empty)
            break;
        text += QStringLiteral("%1,%2\n").arg(shock, wheel);
    }

    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // save leaves an earlier table intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug().noquote() << "Could not open file" << path;
        UserPrompts::current().tell(tr("The leverage table could not be saved to %1: %2").arg(path, file.errorString()),
                                    UserPrompts::Icon::Critical);
        return false;
    }
    file.write(text.toUtf8());
    // Also reports a failed write() above, because QSaveFile remembers the error and then refuses
    // to commit.
    if (!file.commit()) {
        qDebug().noquote() << "Could not write file" << path;
        UserPrompts::current().tell(tr("The leverage table could not be saved to %1: %2").arg(path, file.errorString()),
                                    UserPrompts::Icon::Critical);
        return false;
    }
    return true;
}

void LeverageDataModel::loadDataIfFound()
{
    // Comes first because it may assign the main run, whose notes supply the name to look for.
    updateState();
    // A table the user has filled is never replaced.
    if (!m_runModel || !isTableEmpty())
        return;
    const QString name = assignedBikeModel();
    if (name.isEmpty())
        return;
    if (!FileNames::isBareFileName(name)) {
        qInfo().noquote() << "Bike model is not a file name; no leverage file looked for:" << name;
        return;
    }
    const QString folder = leverageFolder();
    if (folder.isEmpty())
        return;
    for (const QString &candidate : candidateFiles(folder, name)) {
        if (!QFileInfo::exists(candidate))
            continue;
        loadValues(candidate);
        // The table is checked rather than the return value, which is true even for a file without
        // usable rows.
        if (!isTableEmpty()) {
            setInterpolated(true);
            setIsSet(true);
            Q_EMIT plotAndInterpolateChart();
        }
        // The first existing file ends the search whatever it held, so a blank .jolLeverage file
        // hides a .txt file beside it.
        return;
    }
}
