/*
 * Keeps one table of shock travel against wheel travel, fits a curve to it and passes the curve on
 * to the open runs. Rows come from edits through the list model or from a leverage file, with the
 * Empty marker in cells not filled. A fit goes through invokeUpdateInterpolation, which tries the
 * rows and checks their reach before updateInterpolation installs the curve and starts a task on
 * each run concerned. Results are taken over only while the fit number they started with is still
 * the current one. The run and suspension indices use -1 for no choice, and updateState must fill
 * in the defaults before they are relied on.
 */
#include "analysis/leveragedatamodel.h"

#include "channels/suspensiondata.h"
#include "charts/rundatamodel.h"
#include "core/cppuilogic.h"
#include "core/filenames.h"
#include "core/propertyassign.h"
#include "core/userprompts.h"
#include "runfile/notes.h"
#include "runfile/runheader.h"
#include "runfile/notesdatamanager.h"
#include "run/run.h"
#include "run/rundata.h"
#include "analysis/boundedfile.h"
#include "analysis/interpolationmodel.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <QPointer>

#include <algorithm>
#include <cmath>

// The callback gives the interpolation model the rows as they stand at the time of the call, so
// later edits need no copying into it.
LeverageDataModel::LeverageDataModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_interpolationModel(new InterpolationModel(this, [this](QVector<double> &x, QVector<double> &y) { validRows(x, y); }))
{
    // Row 0 starts as the origin (0, 0) and the other rows as unfilled. A new table thus holds one
    // point but still counts as empty, because isTableEmpty starts at row 1.
    m_table.suspT.fill(Empty);
    m_table.wheelT.fill(Empty);
    m_table.suspT[0] = 0.0;
    m_table.wheelT[0] = 0.0;
}

int LeverageDataModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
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
    // Serves two kinds of view. By role, 0 gives the shock travel and 1 the wheel travel of column
    // 0; by column, column 1 gives the wheel travel whatever the role. Whatever is not column 0
    // with role 0 falls through to the wheel travel.
    if (index.column() == 0 && role == 0)
        return m_table.suspT[row];
    return m_table.wheelT[row];
}

bool LeverageDataModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() < 0 || index.row() >= Rows)
        return false;
    const size_t row = size_t(index.row());
    // Here the role alone picks the value to write; the column is not looked at, unlike in data().
    // Text that is not a number is stored as 0, which is a filled cell and not Empty.
    if (role == 0)
        m_table.suspT[row] = value.toDouble();
    else if (role == 1)
        m_table.wheelT[row] = value.toDouble();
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
    // Locked because Leverage::wheelCurve asks for this on pool threads while the flag can be
    // changed elsewhere.
    return readProperty(m_isSetMutex, m_isSet);
}

void LeverageDataModel::setIsSet(bool value)
{
    assignProperty(m_isSetMutex, this, m_isSet, value, &LeverageDataModel::isSetChanged);
}

void LeverageDataModel::validRows(QVector<double> &suspT, QVector<double> &wheelT) const
{
    // The trial fit, the reach check and the coverage message all take their rows from here, so
    // they judge the same set of points.
    leveragefile::validRows(m_table, suspT, wheelT);
}

bool LeverageDataModel::isTableEmpty() const
{
    // Row 0 is skipped, as it holds the origin from the start. One filled cell in a later row is
    // enough to make the table count as filled, even if the other half of that row is missing.
    for (size_t r = 1; r < size_t(Rows); ++r)
        if (m_table.suspT[r] != Empty || m_table.wheelT[r] != Empty)
            return false;
    return true;
}

QString LeverageDataModel::fileNumber(double value)
{
    // Six significant digits without trailing zeros: 123.4567 becomes "123.457" and 50.0 becomes
    // "50".
    return QString::number(value, 'g', 6);
}

QStringList LeverageDataModel::candidateFiles(const QString &folder, const QString &bikeModel)
{
    const QDir dir(folder);
    // The order is a preference: loadDataIfFound stops at the first name that exists, so a
    // .jolLeverage file wins over a .txt file of the same bike model.
    return {dir.filePath(bikeModel + QLatin1String(".jolLeverage")), dir.filePath(bikeModel + QLatin1String(".txt"))};
}

// ---------------------------------------------------------------------------------------
// Assignment

RunData *LeverageDataModel::runDataOf(int runIndex) const
{
    // The run is looked for two levels up, as the parent of the object that owns the tables. If
    // that is not a Run the result is null, and callers treat it as no run to act on.
    const Run *run = parent() ? qobject_cast<const Run *>(parent()->parent()) : nullptr;
    if (!run)
        return nullptr;
    return runIndex == 0 ? run->mainData() : run->comparData();
}

RunData *LeverageDataModel::assignedRun() const
{
    // Only the run's model is stored; the run data is found again as the parent of that model.
    return m_runModel ? qobject_cast<RunData *>(m_runModel->parent()) : nullptr;
}

void LeverageDataModel::assignToRun(int runIndex)
{
    // An index other than 0 or 1 withdraws the choice. The next updateState then puts the table on
    // the main run, if that is open.
    if (runIndex != 0 && runIndex != 1) {
        setAssignToRunIdx(-1);
        return;
    }
    RunData *runData = runDataOf(runIndex);
    // A run that is missing or closed leaves the earlier assignment as it was, index and model
    // alike.
    if (!runData || !runData->isOpen())
        return;
    m_runModel = runData->model();
    setAssignToRunIdx(runIndex);
}

void LeverageDataModel::assignToSusp(int suspIndex)
{
    // Stored before the refit, because updateInterpolation reads the index when it builds its
    // task. A table not yet interpolated only remembers the choice.
    setAssignToSuspIdx(suspIndex);
    if (m_interpolated)
        invokeUpdateInterpolation();
}

void LeverageDataModel::updateState()
{
    const RunData *main = runDataOf(0);
    const bool mainOpen = main && main->isOpen();
    // Fills in only what is not chosen yet. With no run chosen and no main run open there is
    // nothing to take a default from, so the suspension index is left alone too.
    if (m_assignToRunIdx == -1) {
        if (!mainOpen)
            return;
        assignToRun(0);
    }
    // A suspension the run on screen does not have (a car's rear left, then a bike) is none:
    // the table would act on nothing the pop-up can name.
    const int count = CppUiLogic::instance()->suspCount();
    // Comes before the default below, so that an index dropped here can be replaced at once: index
    // 2 with two suspensions gives 2 >= 2, becomes -1, and then 1.
    if (mainOpen && m_assignToRunIdx == 0 && m_assignToSuspIdx >= count)
        setAssignToSuspIdx(-1);
    // Bikes: the shock. Quads and cars wait for the user's choice.
    if (m_assignToSuspIdx == -1 && mainOpen && count == 2)
        setAssignToSuspIdx(1);
}

// ---------------------------------------------------------------------------------------
// Chart ranges and fit

void LeverageDataModel::plot()
{
    // At least one point besides the origin.
    if (m_table.suspT[1] == Empty || m_table.wheelT[1] == Empty)
        return;
    // If the smallest value found is the Empty marker itself, the axis starts at 0 instead. The
    // largest value is used as it is, since the guard above has made sure of a filled row.
    const auto [suspMin, suspMax] = std::minmax_element(m_table.suspT.begin(), m_table.suspT.end());
    const auto [wheelMin, wheelMax] = std::minmax_element(m_table.wheelT.begin(), m_table.wheelT.end());
    setMinSuspT(*suspMin == Empty ? 0.0 : *suspMin);
    setMaxSuspT(*suspMax);
    setMinWheelT(*wheelMin == Empty ? 0.0 : *wheelMin);
    setMaxWheelT(*wheelMax);
    setPlotted(true);
}

void LeverageDataModel::clearTable()
{
    // Row 0 keeps its values. Filling the rest with Empty makes isTableEmpty true again, which
    // lets loadDataIfFound fill the table.
    beginResetModel();
    std::fill(m_table.suspT.begin() + 1, m_table.suspT.end(), Empty);
    std::fill(m_table.wheelT.begin() + 1, m_table.wheelT.end(), Empty);
    endResetModel();
}

// Returns false only when the run travels further than the table reaches, after telling the user.
// If there is no run, suspension or travel to compare with, there is nothing to object to and the
// answer is true.
bool LeverageDataModel::reachesAssignedTravel()
{
    // The run and suspension the fit task will apply the table to (updateState's defaults).
    RunData *runData = assignedRun();
    // The defaults are worked out in local variables and not set, so a table refused here leaves
    // the user's assignment unchanged.
    int susp = m_assignToSuspIdx;
    const RunData *main = runDataOf(0);
    const bool mainOpen = main && main->isOpen();
    if (m_assignToRunIdx == -1 && mainOpen)
        runData = runDataOf(0);
    if (susp == -1 && mainOpen && CppUiLogic::instance()->suspCount() == 2)
        susp = 1;
    // The range 0 to 3 protects the index into travelMm below.
    if (!runData || !runData->isOpen() || susp < 0 || susp > 3 || !runData->suspensionData())
        return true;
    const StoredSeries &travelMm = runData->suspensionData()->travelMm[size_t(susp)];
    if (travelMm.isEmpty())
        return true;
    QVector<double> shock;
    QVector<double> wheel;
    validRows(shock, wheel);
    if (shock.isEmpty())
        return true;
    // The largest value is searched for, so the rows need not be in ascending order. A reach of 60
    // mm passes a travel of 60 mm but refuses 62.5 mm.
    const double reach = *std::max_element(shock.cbegin(), shock.cend());
    const double travel = *std::max_element(travelMm.cbegin(), travelMm.cend());
    // NaN compares false either way: the fit itself refuses such a table.
    if (!(travel > reach))
        return true;
    UserPrompts::current().tell(
        tr("The leverage table reaches a shock travel of %1 mm, short of the %2 mm that suspension %3 travels in "
           "this run: the table is not applied to the run, which keeps its previous curve.")
            .arg(QString::number(reach, 'f', 1), QString::number(travel, 'f', 1))
            .arg(susp + 1),
        UserPrompts::Icon::Warning);
    return false;
}

// Returns true once a new curve is in force. An empty table returns false without a message; the
// other refusals tell the user why, and the previous curve stays.
bool LeverageDataModel::invokeUpdateInterpolation()
{
    if (isTableEmpty())
        return false;
    // A table that cannot be fitted is said to be so first (a few points: tried here at once).
    QVector<double> shock;
    QVector<double> wheel;
    validRows(shock, wheel);
    // This trial works on copies of the rows and installs nothing, so the reach check can still
    // turn the table down without touching the curve in use.
    InterpolationModel::Fit refused = InterpolationModel::fit(shock, wheel);
    if (refused.ok) {
        // Past its last row the polynomial is extrapolated and can give any wheel travel.
        if (!reachesAssignedTravel())
            return false;
        // The same Fit object is passed on, so that a refusal at this second step can be reported
        // by the messages below.
        if (updateInterpolation(&refused))
            return true;
    }
    // The row is checked against the table's bounds because the message reads that row's values
    // from m_table.
    if (refused.refusal == InterpolationModel::Refusal::NotFinite && refused.row >= 0 && refused.row < Rows) {
        const size_t row = size_t(refused.row);
        UserPrompts::current().tell(
            tr("The leverage table cannot be fitted because of row %1 (%2, %3): its values are not finite numbers "
               "or too large to fit. The previous curve is kept.")
                .arg(refused.row + 1)
                .arg(QString::number(m_table.suspT[row], 'g', 6), QString::number(m_table.wheelT[row], 'g', 6)),
            UserPrompts::Icon::Warning);
    } else {
        UserPrompts::current().tell(tr("The leverage table cannot be fitted: two of its rows have the same shock travel. "
                                       "The previous curve is kept."),
                                    UserPrompts::Icon::Warning);
    }
    return false;
}

bool LeverageDataModel::updateInterpolation(InterpolationModel::Fit *refused)
{
    // The table's few rows are fitted at once; the run's wheel series through the new curve
    // are a task of the assigned run, taken over when it returns unless a newer fit of this
    // table (or a newer load of the run) has replaced it.
    if (!m_interpolationModel->fitPolynomial(refused))
        return false;
    // Must come before the run and suspension are read below: it may assign the main run and, with
    // two suspensions, pick index 1.
    updateState();
    RunData *runData = assignedRun();
    if (!runData)
        return true;
    // Marks the tasks started below as belonging to this fit. If fit 4 is still running when fit 5
    // starts, its take-over step finds 4 != 5 and drops its results.
    const quint64 fit = ++m_fitNumber;
    // Copied now, so that a choice changed while the task runs does not alter what it computes.
    const int susp = m_assignToSuspIdx;
    // The table may be deleted before a task returns. The pointer then reads null, and the
    // take-over step does nothing.
    const QPointer<LeverageDataModel> self(this);
    runData->runCalculation([self, runData, susp, fit]() -> RunData::TakeOverStep {
        // With no suspension chosen the step stays empty, yet the take-over still reaches
        // applyToRun and refreshes the run's figures.
        const SuspensionData::TakeOver wheels =
            susp != -1 ? runData->suspensionData()->leveragePass(susp) : SuspensionData::TakeOver();
        return [self, runData, wheels, fit] {
            if (!self || fit != self->m_fitNumber)
                return;
            if (wheels)
                wheels();
            self->applyToRun(runData);
        };
    });
    // The other open run turned its travel into wheel travel through the table in force when
    // it was read: it follows the new one too, or the two runs would be compared through two
    // linkages. Every suspension the curve acts on in that run is computed again.
    RunData *other = runDataOf(runData == runDataOf(0) ? 1 : 0);
    if (other && other != runData && other->isOpen()) {
        // The count comes from the run's header, so it is held to the four suspensions this class
        // works with; a negative count gives no passes.
        const int count = std::clamp(other->header()->suspCount(), 0, 4);
        other->runCalculation([self, other, count, fit]() -> RunData::TakeOverStep {
            SuspensionData *suspension = other->suspensionData();
            std::vector<SuspensionData::TakeOver> wheels;
            for (int i = 0; i < count; ++i)
                wheels.push_back(suspension->leveragePass(i));
            // The results of all passes are gathered first and taken over together, so one fit
            // number check covers every suspension of the run.
            return [self, other, wheels, fit] {
                if (!self || fit != self->m_fitNumber)
                    return;
                for (const SuspensionData::TakeOver &step : wheels) {
                    if (step)
                        step();
                }
                self->applyToRun(other);
            };
        });
    }
    // True means the curve is installed; the tasks started above may still be running.
    return true;
}

void LeverageDataModel::applyToRun(RunData *runData)
{
    RunDataModel *model = runData->model();
    // Refreshed whether or not the table is interpolated; the distributions and statistics below
    // need both an open run and an interpolated table. The run is asked again because it may have
    // been closed while its task ran.
    model->updateSusp2VelocityMax();
    if (runData->isOpen() && m_interpolated) {
        // Tasks of the run, taken over on this thread when they return: the whole-run
        // distributions before the selection's figures, which a later request would make stale.
        model->updatePositionDistribution(2, 2, 2, 2, 2, 2, 2);
        model->startRangeStatistics();
        Q_EMIT figuresAskedFor(model);
    }
}

// ---------------------------------------------------------------------------------------
// Files

QString LeverageDataModel::leverageFolder()
{
    // Gives an empty string if no folder has been set, which loadDataIfFound checks for.
    return CppUiLogic::instance()->leverageDirPath().toLocalFile();
}

QString LeverageDataModel::assignedBikeModel() const
{
    const RunData *runData = assignedRun();
    // A run without notes simply has no model name, and loadDataIfFound then looks for no file.
    if (!runData || !runData->notes() || !runData->notes()->notesData())
        return {};
    return runData->notes()->notesData()->model();
}

bool LeverageDataModel::loadValues()
{
    return loadValues(QString());
}

// Returns true only if the table was replaced. An empty file name asks the user for one, and
// cancelling that leaves the table alone without a message.
bool LeverageDataModel::loadValues(const QString &fileName)
{
    QString path = fileName;
    if (path.isEmpty()) {
        path = UserPrompts::current().askOpenPath(
            {tr("Open Leverage data table"), leverageFolder(), QStringLiteral("Leverage File (*.jolLeverage *.txt)")});
        if (path.isEmpty())
            return false;
    }
    QByteArray bytes;
    // The read is bounded by FileCap, so a huge file picked by mistake is not taken into memory
    // whole.
    const boundedfile::Status status = boundedfile::read(path, leveragefile::FileCap, &bytes);
    if (status == boundedfile::Status::CannotOpen)
        return false;
    const QString shown = QDir::toNativeSeparators(path);
    if (status == boundedfile::Status::NotRegular) {
        UserPrompts::current().tell(tr("The leverage file %1 is not loaded: it is not a regular file.").arg(shown),
                                    UserPrompts::Icon::Warning);
        return false;
    }
    if (status == boundedfile::Status::TooLarge) {
        UserPrompts::current().tell(tr("The leverage file %1 is not loaded: it is larger than %2 KB, which no leverage "
                                       "table of %3 rows needs.")
                                        .arg(shown)
                                        .arg(leveragefile::FileCap / 1024)
                                        .arg(Rows),
                                    UserPrompts::Icon::Warning);
        return false;
    }

    // The whole file is checked before the table changes: a refused file leaves it as it was.
    const leveragefile::Parsed parsed = leveragefile::parse(bytes);
    if (parsed.result == leveragefile::Parsed::Result::NoRow) {
        UserPrompts::current().tell(tr("The leverage file %1 is not loaded: it holds no row.").arg(shown),
                                    UserPrompts::Icon::Warning);
        return false;
    }
    if (parsed.result == leveragefile::Parsed::Result::BadLine) {
        UserPrompts::current().tell(tr("The leverage file %1 is not loaded: line %2 is not a shock travel and a "
                                       "wheel travel separated by a comma: \"%3\".")
                                        .arg(shown)
                                        .arg(parsed.line)
                                        .arg(boundedfile::excerpt(parsed.text)),
                                    UserPrompts::Icon::Warning);
        return false;
    }

    // The whole table is replaced, row 0 included, so the views are told to read everything again.
    beginResetModel();
    m_table = parsed.table;
    endResetModel();
    // Called after the swap, because it reads the covered range from m_table and not from the
    // parsed result.
    tellCoverage(shown, parsed.lines);
    return true;
}

void LeverageDataModel::tellCoverage(const QString &shown, int lines) const
{
    // What the table does not hold is said, not guessed at: the lines it had no row for, and
    // the shock travels below its first row, where the fit is an extrapolation.
    QStringList told;
    // Lines count from 1, so the first one left out is Rows + 1; with Rows + 2 lines in the file,
    // the last two are named.
    if (lines > Rows) {
        told << tr("Lines %1 to %2 of the leverage file %3 were not read: a leverage table holds %4 rows.")
                    .arg(Rows + 1)
                    .arg(lines)
                    .arg(shown)
                    .arg(Rows);
    }
    QVector<double> shock;
    QVector<double> wheel;
    validRows(shock, wheel);
    if (!shock.isEmpty()) {
        // Searched for rather than taken from the first and last rows, as the file may list its
        // rows in any order. With 5 and 60 the text says 5 to 60 mm, and names 5 again as the
        // start of the extrapolation.
        const auto [lowest, highest] = std::minmax_element(shock.cbegin(), shock.cend());
        if (*lowest > 0.0) {
            told << tr("The leverage table covers shock travels from %1 to %2 mm: it has no row at 0 mm, so below "
                       "%1 mm its wheel travel is an extrapolation of the fit.")
                        .arg(QString::number(*lowest, 'g', 6), QString::number(*highest, 'g', 6));
        }
    }
    // Both remarks go into one message, so a load raises at most one prompt about coverage.
    if (!told.isEmpty())
        UserPrompts::current().tell(told.join(QLatin1Char('\n')), UserPrompts::Icon::Warning);
}

bool LeverageDataModel::saveValues()
{
    // The bike model of the assigned run is proposed only if it can stand as a file name by
    // itself. Otherwise the seconds since the epoch make a name that differs from one save to the
    // next.
    QString name = m_runModel ? assignedBikeModel() : QString();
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
        const QString shock = fileNumber(m_table.suspT[r]);
        const QString wheel = fileNumber(m_table.wheelT[r]);
        // The values are compared after the trip through text, as a reader of the file will see
        // them, because rounding to six digits could turn a value into Empty. Saving ends at the
        // first row with a missing half, so rows after a gap are not written.
        if (shock.toDouble() == Empty || wheel.toDouble() == Empty)
            break;
        text += QStringLiteral("%1,%2\n").arg(shock, wheel);
    }

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        qDebug().noquote() << "Could not open file" << path;
        UserPrompts::current().tell(tr("The leverage table could not be saved to %1: %2").arg(path, file.errorString()),
                                    UserPrompts::Icon::Critical);
        return false;
    }
    // A cut table is never committed.
    const QByteArray bytes = text.toUtf8();
    if (!FileNames::writeWhole(&file, bytes.constData(), bytes.size()) || !file.commit()) {
        // Taken before cancelWriting, which sets an error text of its own and would hide the real
        // reason.
        const QString reason = file.errorString();
        file.cancelWriting();
        qDebug().noquote() << "Could not write file" << path;
        UserPrompts::current().tell(tr("The leverage table could not be saved to %1: %2").arg(path, reason),
                                    UserPrompts::Icon::Critical);
        return false;
    }
    UserPrompts::current().tell(tr("The leverage table was saved to %1.").arg(QDir::toNativeSeparators(path)),
                                UserPrompts::Icon::Information);
    return true;
}

void LeverageDataModel::loadDataIfFound()
{
    // Comes first because it may assign the main run, without which there is no bike model to look
    // for.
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
        // The table was empty on entry, so rows found here must come from this load. A refused
        // file, or one with nothing past the first row, leaves the flags alone.
        if (!isTableEmpty()) {
            // Both flags are set before the signal, so that whoever answers it already finds the
            // table interpolated and set.
            setInterpolated(true);
            setIsSet(true);
            Q_EMIT plotAndInterpolateChart();
        }
        // The first file that exists settles the search even if it was refused: the .txt file is
        // not tried after a .jolLeverage file that could not be loaded.
        return;
    }
}
