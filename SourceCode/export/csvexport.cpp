// The text exports of the main run: raw channels and video-overlay data as CSV, one row per
// sample, and the summary as label and value rows.

#include "export/csvtext.h"
#include "export/exportrun.h"
#include "export/recordsink.h"

#include "channels/accelerometerdata.h"
#include "channels/brakesdata.h"
#include "channels/cyclingcadencedata.h"
#include "channels/cyclingpowerdata.h"
#include "channels/gpsdata.h"
#include "channels/heartratedata.h"
#include "channels/speeddata.h"
#include "channels/steeringdata.h"
#include "channels/suspensiondata.h"
#include "core/chartsvisibmgr.h"
#include "core/cppuilogic.h"
#include "core/globalconstants.h"
#include "runfile/headerdatamanager.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "runfile/runheader.h"
#include "statistics/summary.h"
#include "statistics/summarydatamanager.h"

#include <QCoreApplication>
#include <QMetaProperty>
#include <QQmlListReference>

#include <cmath>
#include <utility>

namespace {
using CsvText::LineWriter;

// Full scale of the suspension sensor counts.
constexpr double SuspensionFullScale = 4095.0;

// One column of a row writer: a series read at the row's index, empty past its end.
struct CsvColumn
{
    // The series comes in by value and is moved into the member, so a caller's temporary ends up
    // in the column without a further copy. The two pointer constructors below both delegate here.
    CsvColumn(StoredSeries s, double d, bool c)
        : series(std::move(s))
        , divisor(d)
        , coordinate(c)
    {
    }
    // Not explicit, so a braced entry such as {&series, 1.0, true} turns into a column inside a
    // list. The pointer is dereferenced at once and not kept, so it must not be null, but it need
    // not outlive the call.
    CsvColumn(const StoredSeries *s, double d = 1.0, bool c = false)
        : CsvColumn(*s, d, c)
    {
    }
    // Wraps a plain vector in a StoredSeries, so writeCell has a single type to read whichever
    // kind of series a getter returns.
    CsvColumn(const SeriesVector *s, double d = 1.0, bool c = false)
        : CsvColumn(StoredSeries(*s), d, c)
    {
    }
    StoredSeries series; // shares the series' buffer
    double divisor = 1.0; // exactly the division the suspension object applies
    // Selects line.coordinate over line.number in writeCell; set for latitude and longitude.
    bool coordinate = false;
};

// Writes exactly one cell per call, whatever the column holds; that keeps later cells of the row
// under their own headings.
void writeCell(LineWriter &line, const CsvColumn &column, int i)
{
    const StoredSeries &series = column.series;
    // Series may be shorter than the one the row range was counted on. An empty cell fills the
    // gap, where skipping it would shift the rest of the row to the left.
    if (i >= series.size()) {
        line.empty();
        return;
    }
    // A divisor of 1.0 means the stored value goes out as it is. With 4095.0 a suspension count of
    // 4095 becomes 1 and 2047.5 becomes 0.5.
    const double value = column.divisor == 1.0 ? series.at(i) : series.at(i) / column.divisor;
    if (column.coordinate)
        line.coordinate(value);
    else
        line.number(value);
}

// [int(n x from) + 2, ceil(n x to)), clipped to the n samples there are.
ExportRun::Range csvRangeOver(int n, double from, double to)
{
    // With n = 1000, from = 0.25 and to = 0.5, start is 250 + 2 = 252 and end is 500, so samples
    // 252 to 499 are written. The range can come out reversed: from = to = 0.5 gives [502, 500),
    // which callers must treat as empty.
    ExportRun::Range range;
    // The offset of 2 holds for a full range too: from = 0 starts at sample 2, so samples 0 and 1
    // are left out.
    const double start = std::trunc(double(n) * from) + 2.0;
    // The end is exclusive and rounded up: n = 1000 and to = 0.3335 give 333.5, then 334, so
    // sample 333 is the last one.
    const double end = std::ceil(double(n) * to);
    // The clipping is done in double, before the cast, so a large product cannot overflow the int.
    // With n = 1 the start of 2 is cut to 1, which equals the end and yields no rows; a NaN fails
    // the comparison and becomes 0.
    range.start = start > 0 ? int(std::min(start, double(n))) : 0;
    range.end = end > 0 ? int(std::min(end, double(n))) : 0;
    return range;
}

// Row i takes sample i of every column; no time stamps are compared, so the series have to line up
// by index. The columns must stand in the order of the heading line written before.
void writeRows(LineWriter &line, const QVector<CsvColumn> &columns, ExportRun::Range range)
{
    // A start at or beyond the end, as a very narrow selection gives, writes nothing.
    for (int i = range.start; i < range.end; ++i) {
        for (const CsvColumn &column : columns)
            writeCell(line, column, i);
        line.endLine();
    }
}

// A failure the test hook asked for: the output is dropped as a failed write would leave it.
bool failedByHook(QString *error)
{
    // The caller may pass no error string. Returning false lets an export method return this
    // result directly, without reaching commit.
    if (error)
        *error = QStringLiteral("write failure requested by a test");
    return false;
}
} // namespace

// The type decides two things: which series supplies the sample count, and whether the whole run
// or the axis selection is taken.
ExportRun::Range ExportRun::csvRange(int type) const
{
    if (!m_mainData)
        return {};
    const CppUiLogic *ui = CppUiLogic::instance();
    // The overlay rows are led by suspTime[0], so its length counts here and not that of the
    // controller's Time channel. The end never exceeds that length, so the overlay's time cells
    // are never empty.
    if (type == ExportRun_NS::VideoOverlayData) {
        const int n = m_mainData->suspensionData()->suspTime[0].size();
        // The selection bounds are used as fractions of the sample count, where 0 is the beginning
        // and 1 the end.
        return csvRangeOver(n, ui->selectionFromAxis(), ui->selectionToAxis());
    }
    const int n = m_mainData->controller()->channel(RunController::Time).size();
    // The plain CSV ignores the selection. For 1000 samples it covers [2, 1000), which is 998
    // rows.
    if (type == ExportRun_NS::AsCSV)
        return csvRangeOver(n, 0.0, 1.0);
    return csvRangeOver(n, ui->selectionFromAxis(), ui->selectionToAxis());
}

// Writes a timestamp line, then a heading line while the column list is being collected, then the
// rows, and commits last. The heading has to be complete before writeRows runs, because both go
// through the same line writer.
bool ExportRun::writeDataCsv(const QString &path, int type, QString *error)
{
    RecordSink out(path);
    if (!startExport(out, error))
        return false;
    // The run is dereferenced from here on, so m_mainData must be set by this point.
    const RunData &data = *m_mainData;
    const RunController &store = *data.controller();
    const ChartsVisibMgr &flags = *ChartsVisibMgr::instance();
    const AccelerometerData &imu = *data.accelerometerData();
    const GpsData &gps = *data.gpsData();

    LineWriter line(out);
    const HeaderDataManager *header = data.header()->headerData();
    line.raw("Acquisition timestamp;");
    // text() ends its cell with ";" and cell() does not, so date and time become two cells, the
    // second with a leading space, and nothing follows the time.
    line.text(header->fullDate());
    line.raw(" ");
    line.cell(header->fullTime());
    line.endLine();

    // Time is the one column entered by hand: its series here and its heading on the next line. It
    // has no visibility flag and must stay first in both.
    QVector<CsvColumn> columns{{&store.channel(RunController::Time)}};
    line.raw("Time;");
    // Adds the series and writes its heading in one step, so headings and cells cannot get out of
    // order. The arguments are evaluated before the flag is tested, so each getter below is
    // called, and must return a usable series, even for a hidden channel.
    const auto add = [&](bool enabled, const char *name, const StoredSeries &series, double divisor = 1.0,
                         bool coordinate = false) {
        if (!enabled)
            return;
        // The column holds its own StoredSeries sharing the buffer, so it stays valid after the
        // reference passed in is gone.
        columns.append({&series, divisor, coordinate});
        line.raw(name);
    };
    using F = ChartsVisibMgr;
    // Headings go out raw, so each carries its own ";" separator.
    static const char *const susp[] = {"Susp1;", "Susp2;", "Susp3;", "Susp4;"};
    static const char *const brake[] = {"Brake1;", "Brake2;", "Brake3;", "Brake4;"};
    static const char *const speed[] = {"Speed1;", "Speed2;", "Speed3;", "Speed4;"};
    static const char *const extAcc[] = {"ExtAcc100g_1;", "ExtAcc100g_2;", "ExtAcc100g_3;", "ExtAcc100g_4;"};
    static const char *const steering[] = {"Steering1;", "Steering2;", "Steering3;", "Steering4;"};
    // The index arithmetic needs Susp1 and Suspension1 each to be followed by their three siblings
    // in the enums. Reordering either would put data under the wrong heading or tie it to the
    // wrong flag. These are the only columns with a divisor: a count of 2048 is written as about
    // 0.500122.
    for (int k = 0; k < 4; ++k)
        add(flags.flag(F::Flag(F::Susp1 + k)), susp[k], store.channel(RunController::Suspension1 + k), SuspensionFullScale);
    for (int k = 0; k < 4; ++k)
        add(flags.flag(F::Flag(F::Brake1 + k)), brake[k], data.brakesData()->brakeRaw(k));
    for (int k = 0; k < 4; ++k)
        add(flags.flag(F::Flag(F::Speed1 + k)), speed[k], data.speedData()->getRawSpeed(k));
    // A single flag shows or hides all six internal axes together.
    const bool internalImu = flags.internalImu();
    add(internalImu, "AccX;", imu.scaledAccX());
    add(internalImu, "AccY;", imu.scaledAccY());
    add(internalImu, "AccZ;", imu.scaledAccZ());
    add(internalImu, "GyroX;", imu.scaledGyroX());
    add(internalImu, "GyroY;", imu.scaledGyroY());
    add(internalImu, "GyroZ;", imu.scaledGyroZ());
    // The four GPS columns are present whatever the flags say; where a run has fewer GPS samples,
    // their cells are empty.
    add(true, "Latitude;", gps.getFullLatitude(), 1.0, true);
    add(true, "Longitude;", gps.getFullLongitude(), 1.0, true);
    add(true, "Altitude;", gps.getFullAltitude());
    add(true, "gpsSpeed;", gps.getFullSpeed());
    for (int k = 0; k < 4; ++k)
        add(flags.flag(F::Flag(F::ExtAcc100g1 + k)), extAcc[k], imu.externalAcc100g()[size_t(k)]);
    static const char *const extImu[2][6] = {
        {"ExtImu1_AccX;", "ExtImu1_AccY;", "ExtImu1_AccZ;", "ExtImu1_GyroX;", "ExtImu1_GyroY;", "ExtImu1_GyroZ;"},
        {"ExtImu2_AccX;", "ExtImu2_AccY;", "ExtImu2_AccZ;", "ExtImu2_GyroX;", "ExtImu2_GyroY;", "ExtImu2_GyroZ;"}};
    for (int u = 0; u < 2; ++u) {
        // The two unit flags are picked by name, so they need not be neighbours in the enum.
        const bool enabled = flags.flag(u == 0 ? F::ExtImu1 : F::ExtImu2);
        const size_t s = size_t(u);
        // The getters return one container per axis, indexed by unit, while the headings are
        // indexed by unit first and axis second.
        add(enabled, extImu[u][0], imu.externalAccX()[s]);
        add(enabled, extImu[u][1], imu.externalAccY()[s]);
        add(enabled, extImu[u][2], imu.externalAccZ()[s]);
        add(enabled, extImu[u][3], imu.externalGyroX()[s]);
        add(enabled, extImu[u][4], imu.externalGyroY()[s]);
        add(enabled, extImu[u][5], imu.externalGyroZ()[s]);
    }
    for (int k = 0; k < 4; ++k)
        add(flags.flag(F::Flag(F::Steering1 + k)), steering[k], data.steeringData()->getRawSteering(k));
    add(flags.heartRate(), "HeartRate;", data.heartRateData()->series());
    add(flags.cyclingPower(), "Power;", data.cyclingPowerData()->series());
    add(flags.cyclingCadence(), "Cadence;", data.cyclingCadenceData()->series());
    // Closes the heading line. A column added after this would put its name into the first data
    // row.
    line.endLine();

    writeRows(line, columns, csvRange(type));
    // Tested after the rows are written and before the commit, so a requested failure still goes
    // through the whole writing path.
    if (writersMustFail())
        return failedByHook(error);
    return out.commit(error);
}

// Unlike writeDataCsv this has a fixed set of sixteen columns, with no visibility flags and no
// timestamp line, and it reads travelPercent, brakeConv and getSpeed in place of the raw series.
bool ExportRun::writeVideoOverlayCsv(const QString &path, QString *error)
{
    RecordSink out(path);
    if (!startExport(out, error))
        return false;
    const RunData &data = *m_mainData;
    const SuspensionData &suspension = *data.suspensionData();
    const AccelerometerData &imu = *data.accelerometerData();
    const BrakesData &brakes = *data.brakesData();
    const GpsData &gps = *data.gpsData();

    LineWriter line(out);
    // These sixteen names and the sixteen columns below are matched by position alone; a change to
    // one list needs the same change in the other.
    line.raw("TIME;FORK;SHOCK;FBRAKE;RBRAKE;SPEED;ACCX;ACCY;ACCZ;GYROX;GYROY;GYROZ;LAT;LON;ALTITUDE;GPSSPEED;");
    line.endLine();
    const QVector<CsvColumn> columns{
        {&suspension.suspTime[0]},   {&suspension.travelPercent[0]}, {&suspension.travelPercent[1]},
        {&brakes.brakeConv(0)},      {&brakes.brakeConv(1)},         {&data.speedData()->getSpeed(0)},
        {&imu.scaledAccX()},         {&imu.scaledAccY()},            {&imu.scaledAccZ()},
        {&imu.scaledGyroX()},        {&imu.scaledGyroY()},           {&imu.scaledGyroZ()},
        {&gps.getFullLatitude(), 1.0, true}, {&gps.getFullLongitude(), 1.0, true},
        {&gps.getFullAltitude()},    {&gps.getFullSpeed()}};
    writeRows(line, columns, csvRange(ExportRun_NS::VideoOverlayData));
    if (writersMustFail())
        return failedByHook(error);
    return out.commit(error);
}

// ---------------------------------------------------------------------------------------
// Summary

namespace {
// A null object gives 0, and so does a property that does not exist, because an invalid QVariant
// converts to 0. A misspelt name therefore shows up as a zero in the summary, not as an error.
double numberOf(const QObject *object, const char *name)
{
    return object ? object->property(name).toDouble() : 0.0;
}

// An axis record held as an object or as a value type.
ExportRun::AxisValues axisOf(const QObject *object, const char *name)
{
    // Three forms are tried in turn: a map, a QObject, and a gadget read through its meta-object.
    // If none fits, the default AxisValues is returned.
    ExportRun::AxisValues out;
    if (!object)
        return out;
    const QVariant value = object->property(name);
    // The exact type test is what limits this branch to real maps; other types that merely convert
    // to a map go on to the branches below. A missing key reads as 0.
    if (value.canConvert<QVariantMap>() && value.userType() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        out = {map.value(QStringLiteral("x")).toDouble(), map.value(QStringLiteral("y")).toDouble(),
               map.value(QStringLiteral("z")).toDouble()};
    } else if (const QObject *axis = value.value<QObject *>()) {
        out = {numberOf(axis, "x"), numberOf(axis, "y"), numberOf(axis, "z")};
    } else if (const QMetaObject *meta = QMetaType::metaObjectForType(value.userType())) {
        // Points into the storage of value, so value has to stay alive and unchanged while the
        // fields are read.
        const void *gadget = value.constData();
        const auto field = [&](const char *field) {
            // indexOfProperty returns -1 for an unknown name, which is turned into 0 before the
            // property is touched.
            const int index = meta->indexOfProperty(field);
            return index < 0 ? 0.0 : meta->property(index).readOnGadget(gadget).toDouble();
        };
        out = {field("x"), field("y"), field("z")};
    }
    return out;
}

// The property may hold a variant list, an object list or a QML list, and each form is tried only
// if those before it gave no entries. The order of the entries matters: summaryValues uses the
// position as the section number.
QList<const QObject *> sectionObjects(const QObject *summaryData)
{
    QList<const QObject *> out;
    if (!summaryData)
        return out;
    const QVariant value = summaryData->property("suspWheelSection");
    if (value.canConvert<QVariantList>()) {
        // An item that is not a QObject is appended as null and not skipped, so the sections after
        // it keep their positions; sectionOf turns the null into a default section.
        for (const QVariant &item : value.value<QVariantList>())
            out.append(item.value<QObject *>());
    }
    if (out.isEmpty() && value.canConvert<QObjectList>()) {
        for (QObject *item : value.value<QObjectList>())
            out.append(item);
    }
    // The cast is needed because QQmlListReference takes a non-const object; the list is only read
    // here.
    if (out.isEmpty()) {
        // A list property declared for QML.
        QQmlListReference list(const_cast<QObject *>(summaryData), "suspWheelSection");
        // If the property is not a QML list the reference is invalid, and the loop ends before
        // count() is asked.
        for (int i = 0; list.isValid() && i < list.count(); ++i)
            out.append(list.at(i));
    }
    return out;
}

using Section = ExportRun::SummarySection;

// The rows of a suspension block: label, property of the summary section, its place here.
struct SectionRow
{
    // Null in BrakeFields, whose rows only sectionOf walks; in the other two tables it is the text
    // written in front of the value.
    const char *label;
    // Looked up at run time through numberOf, so the compiler does not check the spelling.
    const char *property;
    // A pointer to member lets the same row store the value in sectionOf and fetch it again in
    // writeSummaryCsv.
    double Section::*field;
};

// The order here is the order of the rows in the file. A row added here is both read and written
// with no other change, provided SummarySection has the field.
constexpr SectionRow SuspensionRows[] = {
    {"Position [AVG] (Susp, mm)", "suspMmAvg", &Section::suspMmAvg},
    {"Position [AVG] (Susp, %)", "suspPercAvg", &Section::suspPercAvg},
    {"Position [AVG] (Wheel, mm)", "wheelMmAvg", &Section::wheelMmAvg},
    {"Position [AVG] (Wheel, %)", "wheelPercAvg", &Section::wheelPercAvg},
    {"Position [MAX] (Susp, mm)", "suspMmMax", &Section::suspMmMax},
    {"Position [MAX] (Susp, %)", "suspPercMax", &Section::suspPercMax},
    {"Position [MAX] (Wheel, mm)", "wheelMmMax", &Section::wheelMmMax},
    {"Position [MAX] (Wheel, %)", "wheelPercMax", &Section::wheelPercMax},
    {"Bottom-out (> 97%)", "suspBottomOuts", &Section::suspBottomOuts},
    {"Position [95th] (Susp, mm)", "suspMm_95thPercentile", &Section::suspMm_95thPercentile},
    {"Position [95th] (Susp, %)", "suspPerc_95thPercentile", &Section::suspPerc_95thPercentile},
    {"Position [95th] (Wheel, mm)", "wheelMm_95thPercentile", &Section::wheelMm_95thPercentile},
    {"Position [95th] (Wheel, %)", "wheelPerc_95thPercentile", &Section::wheelPerc_95thPercentile},
    {"Compression speed [AVG] (Susp, mm/s)", "suspCompressionAvg", &Section::suspCompressionAvg},
    {"Compression speed [AVG] (Wheel, mm/s)", "suspCompressionAvg_Wheel", &Section::suspCompressionAvg_Wheel},
    {"Compression speed [MAX] (Susp, mm/s)", "suspCompressionMax", &Section::suspCompressionMax},
    {"Compression speed [MAX] (Wheel, mm/s)", "suspCompressionMax_Wheel", &Section::suspCompressionMax_Wheel},
    {"Compression speed [95th] (Susp, mm/s)", "suspCompressionVelocity_95thPercentile",
     &Section::suspCompressionVelocity_95thPercentile},
    {"Compression speed [95th] (Wheel, mm/s)", "wheelCompressionVelocity_95thPercentile",
     &Section::wheelCompressionVelocity_95thPercentile},
    {"Compression counter (times)", "suspCompressionStrokeCounter", &Section::suspCompressionStrokeCounter},
    {"Rebound speed [AVG] (Susp, mm/s)", "suspReboundAvg", &Section::suspReboundAvg},
    {"Rebound speed [AVG] (Wheel, mm/s)", "suspReboundAvg_Wheel", &Section::suspReboundAvg_Wheel},
    {"Rebound speed [MAX] (Susp, mm/s)", "suspReboundMax", &Section::suspReboundMax},
    {"Rebound speed [MAX] (Wheel, mm/s)", "suspReboundMax_Wheel", &Section::suspReboundMax_Wheel},
    {"Rebound speed [95th] (Susp, mm/s)", "suspReboundVelocity_95thPercentile",
     &Section::suspReboundVelocity_95thPercentile},
    {"Rebound speed [95th] (Wheel, mm/s)", "wheelReboundVelocity_95thPercentile",
     &Section::wheelReboundVelocity_95thPercentile},
    {"Rebound counter (times)", "suspReboundStrokeCounter", &Section::suspReboundStrokeCounter},
    {"Stroke [TOTAL] (m)", "suspTotalStrokeMm", &Section::suspTotalStrokeMm},
};

// The customer mode's rows after them; its axis rows follow.
constexpr SectionRow CustomerRows[] = {
    {"Pressure [AVG] (bar)", "externalPressureAvg", &Section::externalPressureAvg},
    {"Pressure [MAX] (bar)", "externalPressureMax", &Section::externalPressureMax},
    {"Acc Tot [RMS] (g)", "externalAccRmsTot", &Section::externalAccRmsTot},
    {"Acc Tot [MAX] (g)", "externalAccMaxTot", &Section::externalAccMaxTot},
};

// Read by name only: the brake values are written in the brakes block.
constexpr SectionRow BrakeFields[] = {
    {nullptr, "brakeTotalTime", &Section::brakeTotalTime},
    {nullptr, "brakeLongestTime", &Section::brakeLongestTime},
};

// Copies everything the export needs out of the object, so the writing code works on plain values.
// A null object gives a default section.
Section sectionOf(const QObject *s)
{
    Section v;
    if (!s)
        return v;
    // The member access binds tighter than the pointer-to-member operator, so this reads as
    // v.*(row.field).
    for (const SectionRow &row : SuspensionRows)
        v.*row.field = numberOf(s, row.property);
    for (const SectionRow &row : CustomerRows)
        v.*row.field = numberOf(s, row.property);
    for (const SectionRow &row : BrakeFields)
        v.*row.field = numberOf(s, row.property);
    // The axis records are read apart from the tables, whose field pointers can only name double
    // members.
    v.externalAccRms = axisOf(s, "externalAccRms");
    v.externalAccMin = axisOf(s, "externalAccMin");
    v.externalAccMax = axisOf(s, "externalAccMax");
    return v;
}

// Rows of label and value, each cell followed by ";".
class SummaryRows
{
public:
    // Keeps a reference only, so the line writer must outlive this object.
    explicit SummaryRows(LineWriter &line) : m_line(line) {}
    // Titles and labels are written raw, without the quoting textCell does, so they must not
    // contain ";" or quotes. The commas in some labels are harmless because the separator is ";".
    void title(const char *text)
    {
        m_line.raw(text);
        m_line.raw(";");
        m_line.endLine();
    }
    void blank()
    {
        m_line.empty();
        m_line.endLine();
    }
    // Only the label needs its ";" written here; the line writer's number, integer and text calls
    // end their own cells.
    void value(const char *label, double v)
    {
        m_line.raw(label);
        m_line.raw(";");
        m_line.number(v);
        m_line.endLine();
    }
    void integer(const char *label, qint64 v)
    {
        m_line.raw(label);
        m_line.raw(";");
        m_line.integer(v);
        m_line.endLine();
    }
    // The value goes through textCell, as free text needs: A;B is put in quotes, =1+2 gets a
    // leading apostrophe, and -3 stays as it is.
    void text(const char *label, const QString &v)
    {
        m_line.raw(label);
        m_line.raw(";");
        m_line.text(v);
        m_line.endLine();
    }

private:
    LineWriter &m_line;
};

// With two suspensions the names are Fork and Shock; with three, Front Left, Front Right and Rear;
// with four, the two front and two rear names. The caller keeps i below the count, so "Rear" is
// reached only for a count of three.
const char *suspensionLabel(int i, int suspCount)
{
    switch (i) {
    case 0: return suspCount == 2 ? "Fork" : "Front Left";
    case 1: return suspCount == 2 ? "Shock" : "Front Right";
    case 2: return suspCount == 3 ? "Rear" : "Rear Left";
    default: return "Rear Right";
    }
}
} // namespace

// Takes a snapshot by property name. With a null object the run figures keep their defaults, while
// suspCount and calderun are still filled in from the user interface state.
ExportRun::SummaryValues ExportRun::summaryValues(const QObject *d)
{
    SummaryValues v;
    if (d) {
        v.runName = d->property("runName").toString();
        v.totalRunTime = numberOf(d, "totalRunTime");
        v.gpsTotalMovingTime = d->property("gpsTotalMovingTime").toInt();
        v.suspJumpCounter = d->property("suspJumpCounter").toInt();
        v.gpsAvgSpeed = d->property("gpsAvgSpeed").toFloat();
        v.gpsMaxSpeed = d->property("gpsMaxSpeed").toFloat();
        v.gpsTotalDistance = d->property("gpsTotalDistance").toInt();
        v.sensorAvgSpeed = d->property("sensorAvgSpeed").toFloat();
        v.sensorMaxSpeed = d->property("sensorMaxSpeed").toFloat();
        v.sensorTotalDistance = d->property("sensorTotalDistance").toInt();
        v.internalAccRmsTot = numberOf(d, "internalAccRmsTot");
        v.internalAccMaxTot = numberOf(d, "internalAccMaxTot");
        v.internalAccRms = axisOf(d, "internalAccRms");
        v.internalAccMin = axisOf(d, "internalAccMin");
        v.internalAccMax = axisOf(d, "internalAccMax");
        const QList<const QObject *> sections = sectionObjects(d);
        // Bounded by both lists: surplus objects are ignored, and sections without an object keep
        // their defaults.
        for (int i = 0; i < sections.size() && i < v.sections.size(); ++i)
            v.sections[i] = sectionOf(sections.at(i));
    }
    const CppUiLogic *ui = CppUiLogic::instance();
    // Stored unclipped; writeSummaryCsv limits it to the sections that exist.
    v.suspCount = ui->suspCount();
    v.calderun = ui->customRunType() == QLatin1String("CALDERUN");
    return v;
}

bool ExportRun::writeSummaryCsv(const QString &path, QString *error)
{
    // Tested before summary() is reached through the pointer; the overload below does the writing
    // and does not need an open run.
    if (!m_mainData) {
        if (error)
            *error = QCoreApplication::translate("ExportRun", "No run is open.");
        return false;
    }
    return writeSummaryCsv(path, summaryValues(m_mainData->summary()->summaryData()), error);
}

// Takes its figures from v alone, which is why it opens the sink directly and does not go through
// startExport.
bool ExportRun::writeSummaryCsv(const QString &path, const SummaryValues &v, QString *error)
{
    RecordSink out(path);
    if (!out.open(error))
        return false;
    LineWriter line(out);
    SummaryRows rows(line);
    rows.title("Run informations");
    rows.text("Run name", v.runName);
    rows.value("Total run time (s)", v.totalRunTime);
    rows.integer("Total moving time (s)", v.gpsTotalMovingTime);
    rows.integer("Number of jumps", v.suspJumpCounter);
    rows.value("GPS speed [AVG] (Km/h)", double(v.gpsAvgSpeed));
    rows.value("GPS speed [MAX] (Km/h)", double(v.gpsMaxSpeed));
    rows.integer("GPS distance (m)", v.gpsTotalDistance);
    rows.value("Sensor speed [AVG] (Km/h)", double(v.sensorAvgSpeed));
    rows.value("Sensor speed [MAX] (Km/h)", double(v.sensorMaxSpeed));
    rows.integer("Sensor distance (m)", v.sensorTotalDistance);
    rows.blank();
    rows.title("IMU");
    rows.value("Acc total [RMS] (g)", v.internalAccRmsTot);
    rows.value("Acc total [MAX] (g)", v.internalAccMaxTot);
    rows.value("Acc X [RMS] (g)", v.internalAccRms.x);
    rows.value("Acc Y [RMS] (g)", v.internalAccRms.y);
    rows.value("Acc Z [RMS] (g)", v.internalAccRms.z);
    rows.value("Acc X [MIN] (g)", v.internalAccMin.x);
    rows.value("Acc Y [MIN] (g)", v.internalAccMin.y);
    rows.value("Acc Z [MIN] (g)", v.internalAccMin.z);
    rows.value("Acc X [MAX] (g)", v.internalAccMax.x);
    rows.value("Acc Y [MAX] (g)", v.internalAccMax.y);
    rows.value("Acc Z [MAX] (g)", v.internalAccMax.z);
    rows.blank();
    // Stands in for a missing front or rear section. It is a named local because the two
    // references below may refer to it until the brakes block is written.
    const SummarySection none;
    // The brakes block takes section 0 as front and section 1 as rear, whatever suspCount is, even
    // where suspensionLabel names section 1 "Front Right".
    const SummarySection &front = v.sections.size() > 0 ? v.sections.at(0) : none;
    const SummarySection &rear = v.sections.size() > 1 ? v.sections.at(1) : none;
    rows.title("Brakes");
    rows.value("Total time front brake (s)", front.brakeTotalTime);
    rows.value("Longest front brake (s)", front.brakeLongestTime);
    rows.value("Total time rear brake (s)", rear.brakeTotalTime);
    rows.value("Longest rear brake (s)", rear.brakeLongestTime);

    // At most the four sections the summary holds.
    const int suspCount = std::min(v.suspCount, int(v.sections.size()));
    // A count of 0 or less writes no suspension block; a count of 6 with four sections writes
    // four.
    for (int i = 0; i < suspCount; ++i) {
        const SummarySection &s = v.sections.at(i);
        rows.blank();
        // Gets the unclipped count, since the names depend on the layout of the vehicle and not on
        // how many blocks are written.
        rows.title(suspensionLabel(i, v.suspCount));
        for (const SectionRow &row : SuspensionRows)
            rows.value(row.label, s.*row.field);
        // Outside the customer mode the block ends here, and the pressure and external
        // acceleration rows are left out.
        if (!v.calderun)
            continue;
        for (const SectionRow &row : CustomerRows)
            rows.value(row.label, s.*row.field);
        const std::pair<const char *, double AxisValues::*> axes[] = {
            {"X", &AxisValues::x}, {"Y", &AxisValues::y}, {"Z", &AxisValues::z}};
        // Grouped by axis, so RMS, MIN and MAX of X come before those of Y; the IMU block above is
        // grouped by statistic instead.
        for (const auto &axis : axes) {
            const QByteArray name = QByteArray("Acc ") + axis.first;
            // The joined label is a temporary that lives until the end of the statement, which is
            // enough because SummaryRows does not keep the pointer.
            rows.value((name + " [RMS] (g)").constData(), s.externalAccRms.*axis.second);
            rows.value((name + " [MIN] (g)").constData(), s.externalAccMin.*axis.second);
            rows.value((name + " [MAX] (g)").constData(), s.externalAccMax.*axis.second);
        }
    }
    if (writersMustFail())
        return failedByHook(error);
    return out.commit(error);
}
