/*
 * Runs the QML test files in one process and gives their scripts a C++ helper for what script
 * cannot do, or does slowly: writing generated run files, digesting files and window pictures,
 * walking object trees, starting a shell script. Setup's slots drive the order: the application is
 * initialised first, then each engine that comes up gets a fresh TestSupport registered as a
 * singleton, and the application is released at the end. The log queries share lists filled by a
 * message handler, which runs only once clearWarnings() has installed it. Helpers mostly report
 * failure as an empty string, an empty list, null, false or -1, so a test has to check the result.
 */
#include "support/appfixture.h"
#include "support/busypool.h"
#include "core/chartsvisibmgr.h"
#include "charts/chartcolumnsource.h"
#include "charts/colorpalette.h"
#include "charts/jolaxis.h"
#include "charts/jolchart.h"
#include "charts/jolchartitem.h"
#include "core/cppuilogic.h"
#include "core/featuresmanager.h"
#include "app/jol.h"
#include "run/rundata.h"
#include "export/exportreport.h"
#include "statistics/incrementalcharts.h"
#include "core/settings.h"
#include "testsupport.h"
#include "jolgen/jolgen.h"
#include "jol-shots/windowgrab.h"

#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QImage>
#include <QSet>
#include <QDirIterator>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QGuiApplication>
#include <QtQuickTest>

#include <png.h>

#include <functional>
#include <vector>

namespace {
// Guards the three lists below. Messages can come from any thread, so the accessors return copies
// or counts taken under the lock, never references into the lists.
QMutex s_logMutex;
QStringList s_warnings;
QStringList s_debugLines;
QStringList s_logLines;
QtMessageHandler s_previousHandler = nullptr;

// Sorts each message by type: all go to s_logLines, warnings and criticals also to s_warnings,
// debug messages also to s_debugLines. One qWarning, one qDebug and one qInfo thus give three log
// lines, one warning and one debug line.
void recordingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        // The inner block ends the lock before the message is handed on, so slow output in the
        // previous handler does not hold up other threads that log or read the lists.
        QMutexLocker lock(&s_logMutex);
        s_logLines.append(message);
        if (type == QtWarningMsg || type == QtCriticalMsg)
            s_warnings.append(message);
        else if (type == QtDebugMsg)
            s_debugLines.append(message);
    }
    if (s_previousHandler)
        s_previousHandler(type, context, message);
}
} // namespace

QStringList TestSupport::warnings() const
{
    QMutexLocker lock(&s_logMutex);
    return s_warnings;
}

// Counts lines, not occurrences: a line that holds the text twice adds 1, since contains() yields
// a bool. The match is case-sensitive, and an empty text matches every line.
int TestSupport::logLinesContaining(const QString &text) const
{
    QMutexLocker lock(&s_logMutex);
    int count = 0;
    for (const QString &line : qAsConst(s_logLines))
        count += line.contains(text);
    return count;
}

int TestSupport::logLineCount() const
{
    QMutexLocker lock(&s_logMutex);
    return s_logLines.size();
}

int TestSupport::warningCount() const
{
    QMutexLocker lock(&s_logMutex);
    return s_warnings.size();
}

// Starts the recording as well as emptying it: before the first call the lists stay empty whatever
// is logged. Calling it again is harmless and puts the handler back on top if another was
// installed meanwhile.
void TestSupport::clearWarnings()
{
    // The test library installs its own handler when the tests start; ours goes on top of it
    // and hands every message on.
    const QtMessageHandler previous = qInstallMessageHandler(recordingHandler);
    QMutexLocker lock(&s_logMutex);
    // From the second call on, the handler returned is usually recordingHandler itself. Storing
    // that as the previous one would make it call itself without end.
    if (previous != recordingHandler)
        s_previousHandler = previous;
    s_warnings.clear();
    s_debugLines.clear();
    s_logLines.clear();
}

QStringList TestSupport::debugLines() const
{
    QMutexLocker lock(&s_logMutex);
    return s_debugLines;
}

// Starts from the preset of the given kind and replaces its sample count and, if one is named, its
// signal. An unknown kind or signal name gives an empty string and writes nothing; an empty signal
// keeps the preset's.
QString TestSupport::writeRun(const QString &dir, const QString &baseName, const QString &kind, int samples,
                              const QString &signal) const
{
    bool ok = false;
    jolgen::RunSpec spec = jolgen::preset(kind, &ok);
    if (!ok || (!signal.isEmpty() && !jolgen::parseSignal(signal, &spec.signal)))
        return QString();
    spec.samples = samples;
    return jolgen::writeFixture(dir, baseName, spec);
}

// Only keys present in the map replace the preset's notes; the rest stay as the preset has them,
// so a misspelt key goes unnoticed.
QString TestSupport::writeRunWithNotes(const QString &dir, const QString &baseName, const QString &kind, int samples,
                                       const QVariantMap &notes) const
{
    bool ok = false;
    jolgen::RunSpec spec = jolgen::preset(kind, &ok);
    if (!ok)
        return QString();
    spec.samples = samples;
    if (notes.contains("riderName"))
        spec.notes.riderName = notes.value("riderName").toString();
    if (notes.contains("forkTravel"))
        spec.notes.suspTravel[0] = notes.value("forkTravel").toDouble();
    if (notes.contains("shockSensorLength"))
        spec.notes.sensorLength[1] = notes.value("shockSensorLength").toDouble();
    if (notes.contains("notes"))
        spec.notes.notes = notes.value("notes").toString();
    // Any travel, wheel size or sensor length by family and slot: "wheelSize0" is the front's.
    const std::pair<const char *, std::array<double, 4> *> families[] = {
        {"suspTravel", &spec.notes.suspTravel}, {"wheelTravel", &spec.notes.wheelTravel},
        {"wheelSize", &spec.notes.wheelSize}, {"sensorLength", &spec.notes.sensorLength}};
    // Builds each key from family and slot, so "sensorLength1" sets sensorLength[1], the same
    // place as "shockSensorLength" above. This loop runs later, so the numbered key wins when both
    // are given.
    for (const auto &family : families) {
        for (int slot = 0; slot < 4; ++slot) {
            const QString key = QLatin1String(family.first) + QString::number(slot);
            if (notes.contains(key))
                (*family.second)[size_t(slot)] = notes.value(key).toDouble();
        }
    }
    return jolgen::writeFixture(dir, baseName, spec);
}

// Reads the rows from "from" up to but not including "to" through the column source the charts
// use, not through the model's data(). An object that is no item model, or has no column source,
// gives an empty list. The row range is not checked against the model here.
QVariantList TestSupport::columnValues(QObject *model, int column, int from, int to) const
{
    QVariantList values;
    const auto *table = qobject_cast<const QAbstractItemModel *>(model);
    if (!table)
        return values;
    // A separate adapter is preferred; without one, the model's own implementation serves. The
    // adapter is owned here and has to outlive the reader, which works on the raw pointer.
    const std::unique_ptr<ChartColumnSource> adapter = ChartColumnSource::adapterFor(table);
    const ChartColumnSource *source = adapter ? adapter.get() : ChartColumnSource::implementedBy(table);
    if (!source)
        return values;
    const ColumnReader reader(table, source);
    // With "to" below "from" the difference is negative; qMax turns it into 0, and the loop then
    // adds nothing.
    values.reserve(qMax(0, to - from));
    for (int row = from; row < to; ++row)
        values.append(reader.value(row, column));
    return values;
}

// Like writeRun, but with the generator's settings taken from a map. Each option falls back to the
// preset's value when its key is missing.
QString TestSupport::writeRunSpec(const QString &dir, const QString &baseName, const QString &kind,
                                  const QVariantMap &options) const
{
    bool ok = false;
    jolgen::RunSpec spec = jolgen::preset(kind, &ok);
    if (!ok)
        return QString();
    const QString signal = options.value("signal").toString();
    if (!signal.isEmpty() && !jolgen::parseSignal(signal, &spec.signal))
        return QString();
    // The fallback applies to a missing key only: a value that is present but cannot be converted
    // becomes 0, not the preset's number.
    spec.samples = options.value("samples", qint64(spec.samples)).toLongLong();
    spec.rateHz = options.value("rate", spec.rateHz).toInt();
    spec.constantValue = options.value("constant", spec.constantValue).toDouble();
    spec.periodS = options.value("period", spec.periodS).toDouble();
    spec.pulseMs = options.value("pulse", spec.pulseMs).toDouble();
    spec.notes.suspTravel[0] = options.value("forkTravel", spec.notes.suspTravel[0]).toDouble();
    spec.overTravel = options.value("overTravel", spec.overTravel).toDouble();
    spec.brakesApplied = options.value("brakesApplied", spec.brakesApplied).toDouble();
    spec.climbPercent = options.value("climb", spec.climbPercent).toDouble();
    spec.climbKmh = options.value("climbKmh", spec.climbKmh).toDouble();
    spec.samplingMode = options.value("samplingMode", spec.samplingMode).toString();
    // A Z3 ADO unit's sensor types of CH1 to CH8.
    const QVariantList types = options.value("sensorTypes").toList();
    // Entries past the eighth are ignored, and a shorter list leaves the remaining channels at the
    // preset's types. The cast keeps the low 16 bits, so 65537 would be stored as 1.
    for (int i = 0; i < types.size() && i < 8; ++i)
        spec.sensorTypes[size_t(i)] = std::uint16_t(types.at(i).toUInt());
    // A file cut short: "missingEndMarker" ends it after its records, before its notes.
    if (options.value("damage").toString() == QLatin1String("missingEndMarker"))
        spec.damage = jolgen::Damage::MissingEndMarker;
    return jolgen::writeFixture(dir, baseName, spec);
}

// Writes a ride whose track, pace, header and notes can each be set. The base spec is chosen first
// and the options are laid over it, so they work the same for the bike and for another vehicle
// kind.
QString TestSupport::writeRide(const QString &dir, const QString &baseName, const QVariantMap &options) const
{
    const int rate = options.value("rate", 1000).toInt();
    // The generator takes minutes, the option is in seconds: the default 20 becomes a third of a
    // minute, about 20000 records at 1000 Hz.
    jolgen::RunSpec spec = jolgen::bikeRide(options.value("seconds", 20).toDouble() / 60.0, rate);
    // Another vehicle on the same kind of ride: the named generator kind ("v3-car").
    if (options.contains("kind")) {
        bool ok = false;
        jolgen::RunSpec kind = jolgen::preset(options.value("kind").toString(), &ok);
        if (!ok)
            return QString();
        // Only the signal, the rate and the length carry over from the bike ride; everything else
        // comes from the named preset. This has to precede the options below, because the
        // assignment replaces the whole spec.
        kind.signal = jolgen::Signal::Ride;
        kind.rateHz = spec.rateHz;
        kind.samples = spec.samples;
        spec = kind;
    }
    spec.trackSeed = options.value("trackSeed", spec.trackSeed).toUInt();
    spec.runSeed = options.value("runSeed", spec.runSeed).toUInt();
    spec.paceFactor = options.value("pace", spec.paceFactor).toDouble();
    spec.trackLengthM = options.value("trackLength", spec.trackLengthM).toDouble();
    spec.gpsFix = options.value("gps", true).toBool();
    spec.wheelPulses = options.value("wheelSensor", true).toBool();
    spec.overTravel = options.value("overTravel", spec.overTravel).toDouble();
    // The header and the notes, for runs that must differ in every value a view shows.
    spec.serial = options.value("serial", spec.serial).toUInt();
    spec.firmware = options.value("firmware", spec.firmware).toDouble();
    spec.hardware = options.value("hardware", spec.hardware).toDouble();
    spec.deviceName = options.value("deviceName", spec.deviceName).toString();
    spec.userName = options.value("userName", spec.userName).toString();
    spec.runMode = options.value("runMode", spec.runMode).toString();
    if (options.contains("start"))
        spec.start = QDateTime::fromString(options.value("start").toString(), Qt::ISODateWithMs);
    const QVariantMap notes = options.value("notes").toMap();
    jolgen::NotesSpec &n = spec.notes;
    // Tests for the key rather than for a non-empty value, so a test can blank a field by passing
    // an empty string.
    const auto text = [&notes](const char *key, QString *field) {
        if (notes.contains(QLatin1String(key)))
            *field = notes.value(QLatin1String(key)).toString();
    };
    text("riderName", &n.riderName);
    text("riderWeight", &n.riderWeight);
    text("location", &n.location);
    text("trailName", &n.trailName);
    text("terrainType", &n.terrainType);
    text("weather", &n.weather);
    text("runScore", &n.runScore);
    text("model", &n.model);
    text("size", &n.size);
    text("brakesModel", &n.brakesModel);
    text("brakesPads", &n.brakesPads);
    text("notes", &n.notes);
    n.stemLength = notes.value("stemLength", n.stemLength).toInt();
    n.stemSpacers = notes.value("stemSpacers", n.stemSpacers).toInt();
    n.handlebarLength = notes.value("handlebarLength", n.handlebarLength).toInt();
    n.handlebarRise = notes.value("handlebarRise", n.handlebarRise).toInt();
    n.suspTravel[0] = notes.value("forkTravel", n.suspTravel[0]).toDouble();
    n.suspTravel[1] = notes.value("shockTravel", n.suspTravel[1]).toDouble();
    n.wheelTravel[1] = notes.value("rearWheelTravel", n.wheelTravel[1]).toDouble();
    n.sensorLength[0] = notes.value("forkSensorLength", n.sensorLength[0]).toDouble();
    n.sensorLength[1] = notes.value("shockSensorLength", n.sensorLength[1]).toDouble();
    if (notes.contains("sectionText")) {
        // Every text of the suspension panels, numbered so that each differs.
        const QString prefix = notes.value("sectionText").toString();
        // Sections and texts are numbered from 1: with the prefix "T", the third text of the first
        // section becomes "T 1.3".
        for (int k = 0; k < 4; ++k) {
            for (size_t t = 0; t < n.sections[size_t(k)].texts.size(); ++t)
                n.sections[size_t(k)].texts[t] = QStringLiteral("%1 %2.%3").arg(prefix).arg(k + 1).arg(t + 1);
        }
    }
    return jolgen::writeFixture(dir, baseName, spec);
}

// SHA-256 of the whole file as hex, read through the device rather than loaded at once by this
// code. An unreadable file gives an empty string, whereas an existing empty file gives the 64
// digits of the hash of no data.
QString TestSupport::fileDigest(const QString &path) const
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

namespace {
// A window picture as PNG, the rows unfiltered and zlib at its fastest level: the same pixels
// as QImage's writer gives, which tries every row filter and compresses hard, in a fifth of its
// time and about its size. Without an alpha channel when the window's colour is opaque.
bool savePicture(const QImage &picture, const QQuickWindow *window, const QString &path)
{
    // The window's colour decides, not the pixels: with an opaque window the alpha channel is
    // dropped even if the picture has one.
    const bool opaque = window->color().alpha() == 255;
    // Both formats keep their channels in memory as R, G, B (and A) bytes on any platform, and the
    // alpha is not premultiplied. That is PNG's own layout, so rows can be passed on unchanged.
    const QImage image = picture.convertToFormat(opaque ? QImage::Format_RGB888 : QImage::Format_RGBA8888);
    QFile file(path);
    if (image.isNull() || !file.open(QIODevice::WriteOnly))
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Covers a failure of either creation call; destroying accepts a png that is still null.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports errors by jumping back here, including the png_error() of the write callback
    // below. The image and the file were made before this point, so the return destroys them
    // normally. Objects with destructors must not be created between here and the end of the
    // writing, since the jump would pass over them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    // Sends the output to the QFile. A short write counts as an error, and the flush callback is
    // empty because the file writes out its buffer when it is closed.
    png_set_write_fn(
        png, &file,
        [](png_structp p, png_bytep data, png_size_t size) {
            auto *out = static_cast<QFile *>(png_get_io_ptr(p));
            if (out->write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
                png_error(p, "write failed");
        },
        [](png_structp) {});
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    // Goes row by row because QImage pads its lines to 4 bytes: five RGB pixels take 15 bytes in a
    // line of 16, and the padding must not reach the file.
    for (int y = 0; y < image.height(); ++y)
        png_write_row(png, const_cast<png_bytep>(image.constScanLine(y)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}
} // namespace

// Hashes the pixels of one area of the window, so two states can be compared without keeping
// pictures. The area is in pixels of the grabbed picture. The result is empty if the object is no
// Quick window, the grab failed, or the area is empty or reaches outside the picture. The optional
// file holds the whole window, and failing to write it only logs a warning.
QString TestSupport::windowAreaDigest(QObject *window, const QRectF &area, const QString &savePath) const
{
    auto *quickWindow = qobject_cast<QQuickWindow *>(window);
    if (!quickWindow)
        return QString();
    const QImage picture = JolShots::grabWindow(quickWindow);
    if (!savePath.isEmpty() && !savePicture(picture, quickWindow, savePath))
        qWarning() << "windowAreaDigest: picture not written to" << savePath;
    // A fixed format of 4 bytes per pixel makes the digest independent of the grab's format, and
    // the byte offsets below rely on it.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    // Rounds outwards to whole pixels: a left edge of 10.5 with a width of 4 covers the columns 10
    // to 14, five in all.
    const QRect rect = area.toAlignedRect();
    if (image.isNull() || rect.isEmpty() || !image.rect().contains(rect))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // QRect::bottom() is the last row inside, hence "<=": top 10 and height 5 give the rows 10 to
    // 14. Only the area's own bytes of each line are hashed.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        hash.addData(reinterpret_cast<const char *>(image.constScanLine(y)) + rect.left() * 4, rect.width() * 4);
    return QString::fromLatin1(hash.result().toHex());
}

// All folders lie below one temporary folder, made at the first call and removed when the process
// ends. The same name asked for twice gives the same folder with whatever it already holds, so
// tests that need an empty one must use different names.
QString TestSupport::makeFolder(const QString &relativePath) const
{
    static QTemporaryDir root;
    const QString path = QDir(root.path()).filePath(relativePath);
    return QDir().mkpath(path) ? path : QString();
}

// An unreadable file and an empty one both give an empty string; fileDigest tells them apart.
QString TestSupport::fileHex(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll().toHex());
}

// A file that does not exist has size 0 here, the same as an empty one.
qint64 TestSupport::fileSize(const QString &path) const
{
    return QFileInfo(path).size();
}

// Replaces what the file held. The check compares bytes, not characters: "é" is one character but
// two bytes in UTF-8.
bool TestSupport::writeText(const QString &path, const QString &text) const
{
    QFile file(path);
    const QByteArray bytes = text.toUtf8();
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Works for files and folders. Relative paths count from the current directory, and an existing
// target is generally not replaced.
bool TestSupport::renamePath(const QString &from, const QString &to) const
{
    return QDir().rename(from, to);
}

// Generates the whole run in memory and keeps only the position of its notes, so a test can find
// or change bytes there in a file of the same kind and length. No file is written; an unknown kind
// gives -1.
qint64 TestSupport::notesOffset(const QString &kind, int samples) const
{
    bool ok = false;
    jolgen::RunSpec spec = jolgen::preset(kind, &ok);
    if (!ok)
        return -1;
    spec.samples = samples;
    jolgen::WriteResult result;
    jolgen::generate(spec, &result);
    return result.notesOffset;
}

QUrl TestSupport::fileUrl(const QString &path) const
{
    return QUrl::fromLocalFile(path);
}

QString TestSupport::readText(const QString &path) const
{
    QString local = path;
    // Turns the URL form into the path QFile understands by cutting three characters: "qrc:/a.qml"
    // becomes ":/a.qml", whose leading colon marks a resource.
    if (local.startsWith(QLatin1String("qrc:")))
        local = local.mid(3);
    QFile file(local);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Gives one entry per point, in the order asked. A point outside the picture, or any point of a
// picture that did not load, gives an invalid colour, so the indexes still match.
QVariantList TestSupport::pixelColours(const QString &imagePath, const QVariantList &points) const
{
    const QImage image(imagePath);
    QVariantList colours;
    for (const QVariant &point : points) {
        // Rounds to the nearest pixel: (3.6, 2.2) reads the pixel (4, 2).
        const QPoint at = point.toPointF().toPoint();
        colours.append(image.valid(at) ? QColor::fromRgba(image.pixel(at)) : QColor());
    }
    return colours;
}

// Calls every getter only to have its series made, discards the results, and then returns the
// digests from heldIncrements. Comparing this with an earlier heldIncrements shows what had not
// been made yet.
QStringList TestSupport::madeIncrements(QObject *run) const
{
    QStringList out;
    const auto *data = qobject_cast<RunData *>(run);
    if (!data)
        return out;
    const IncrementalCharts *sums = data->incrementalCharts();
    for (int c = 0; c < IncrementalCharts::Channels; ++c)
        sums->suspensionIncrements(c);
    // Pointers to the six getters, so that one loop can call them all.
    const SeriesVector &(IncrementalCharts::*axes[])() const = {
        &IncrementalCharts::accXIncrements,  &IncrementalCharts::accYIncrements,  &IncrementalCharts::accZIncrements,
        &IncrementalCharts::gyroXIncrements, &IncrementalCharts::gyroYIncrements, &IncrementalCharts::gyroZIncrements};
    for (const auto axis : axes)
        (sums->*axis)();
    return heldIncrements(run);
}

// Lists the suspension channels first, then the six IMU axes. A series that is empty still takes
// its place, as an empty string, so a position always means the same series. An object that is no
// RunData gives an empty list.
QStringList TestSupport::heldIncrements(QObject *run) const
{
    QStringList out;
    const auto *data = qobject_cast<RunData *>(run);
    if (!data)
        return out;
    const IncrementalCharts *sums = data->incrementalCharts();
    // Hashes the raw bytes of the doubles, so equal digests mean equality to the bit; 0.0 and -0.0
    // differ. fromRawData wraps the values without copying them, which works because the hash is
    // finished before the call returns.
    const auto digest = [&out](const SeriesVector &values) {
        out << (values.isEmpty() ? QString()
                                 : QString::fromLatin1(QCryptographicHash::hash(
                                       QByteArray::fromRawData(reinterpret_cast<const char *>(values.constData()),
                                                               int(sizeof(double)) * values.size()),
                                       QCryptographicHash::Sha256).toHex()));
    };
    for (int c = 0; c < IncrementalCharts::Channels; ++c)
        digest(sums->heldSuspensionIncrements(c));
    for (int axis = 0; axis < 6; ++axis)
        digest(sums->heldImuIncrements(axis));
    return out;
}

// -1 marks an object that is no RunData, as 0 is a valid count. The count is passed as a double,
// script's number type.
double TestSupport::incrementsMade(QObject *run) const
{
    const auto *data = qobject_cast<RunData *>(run);
    return data ? double(data->incrementalCharts()->sumsMade()) : -1.0;
}

void TestSupport::setIncrementsBackgroundLength(QObject *run, double length) const
{
    if (auto *data = qobject_cast<RunData *>(run))
        data->incrementalCharts()->setBackgroundLength(qsizetype(length));
}

// Counts the chart's items, at any depth, that still hold geometry. Kept points count even when
// the geometry is marked invalid, because they still take memory. An object that is no JolChart
// gives 0.
int TestSupport::seriesHoldingGeometry(QObject *chart) const
{
    int holding = 0;
    if (auto *c = qobject_cast<JolChart *>(chart)) {
        for (const JolChartItem *item : c->findChildren<JolChartItem *>()) {
            const KeptGeometry &kept = item->keptGeometry();
            if (kept.valid || !kept.xSeries.isEmpty() || !kept.ySeries.isEmpty())
                ++holding;
        }
    }
    return holding;
}

// A second call while the pool is held changes nothing, so calls do not nest: a single
// releasePool() ends the hold however often this was called.
void TestSupport::holdPool()
{
    if (!m_heldPool)
        m_heldPool = std::make_unique<BusyPool>();
}

void TestSupport::releasePool()
{
    m_heldPool.reset();
}

QObject *TestSupport::focusWindow() const
{
    return QGuiApplication::focusWindow();
}

bool TestSupport::grabWindow(QObject *window, const QString &path) const
{
    auto *quickWindow = qobject_cast<QQuickWindow *>(window);
    if (!quickWindow)
        return false;
    const QImage image = JolShots::grabWindow(quickWindow);
    if (image.isNull())
        qWarning() << "grabWindow: empty picture of" << quickWindow;
    // The order matters: a null picture is never passed on to be saved, so an existing file at the
    // path is left alone.
    return !image.isNull() && savePicture(image, quickWindow, path);
}

// Accepts a window or an item in one, and waits until a further frame has been shown. False means
// no window, or no frame within the timeout in milliseconds.
bool TestSupport::rendered(QObject *target, int timeout) const
{
    auto *window = qobject_cast<QQuickWindow *>(target);
    if (!window) {
        if (auto *item = qobject_cast<QQuickItem *>(target))
            window = item->window();
    }
    if (!window) {
        qWarning() << "rendered: no window for" << target;
        return false;
    }
    // The spy is set up before the update is asked for, so the swap cannot be missed. The request
    // itself is needed because an unchanged scene draws no frame, and the wait would run out.
    QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
    window->update();
    return swapped.wait(timeout);
}

namespace {
// Visits root and every object below it in the order objectsBelow lists them, until visit()
// returns true; returns that object, or null.
QObject *walkBelow(QObject *root, bool withContentChildren, const std::function<bool(QObject *)> &visit)
{
    if (!root)
        return nullptr;
    // Grows only at its end and is never shortened. It therefore serves both as the order of the
    // walk and as the full list from which the table is rebuilt.
    QVector<QObject *> queue;
    // The objects queued so far, in an open-addressing table of 2^bits places, kept at most half
    // full: a window holds tens of thousands of objects, and the node QSet allocates for each
    // cost a good part of the walk in the sanitised build.
    int bits = 10;
    std::vector<QObject *> queued(size_t(1) << bits, nullptr);
    // The place of an object, or of the free place where it would go (Fibonacci hashing).
    const auto placeOf = [&](QObject *object) {
        const size_t mask = queued.size() - 1;
        // Takes the top bits of the product as the index: with 10 bits the shift is 54, which
        // leaves 0 to 1023.
        size_t place = size_t((quint64(quintptr(object)) * 0x9E3779B97F4A7C15ull) >> (64 - bits));
        // Steps on to the next place, wrapping round at the end. The search ends because the table
        // always has free places, which the growth in push() ensures.
        while (queued[place] && queued[place] != object)
            place = (place + 1) & mask;
        return place;
    };
    // Null and already queued objects are dropped. An object listed under both "children" and
    // "data" is thus visited once, at its first position, and objects that refer to each other
    // cannot keep the walk going.
    const auto push = [&](QObject *object) {
        if (!object)
            return;
        const size_t place = placeOf(object);
        if (queued[place])
            return;
        queued[place] = object;
        queue.append(object);
        // The 513th object makes 1026, more than the 1024 places, and the table grows to 2048. An
        // object's place depends on the number of bits, so all of them have to be entered anew.
        if (size_t(queue.size()) * 2 > queued.size()) {
            ++bits;
            queued.assign(size_t(1) << bits, nullptr);
            for (QObject *kept : queue)
                queued[placeOf(kept)] = kept;
        }
    };
    push(root);
    const auto pushList = [&](QObject *object, const char *name) {
        const QQmlListReference list(object, name);
        // An object without this property, or with one that is no list, gives an invalid reference
        // and is passed over, so any QObject can be walked.
        if (!list.isValid() || !list.canCount() || !list.canAt())
            return;
        const int count = list.count();
        for (int i = 0; i < count; ++i)
            push(list.at(i));
    };
    // An index rather than an iterator, because push() appends during the loop and may move the
    // storage.
    for (int head = 0; head < queue.size(); ++head) {
        QObject *object = queue.at(head);
        // Visited before anything below it is queued, so a match ends the walk at once. The queue
        // holds plain pointers: visit() must not delete objects.
        if (visit(object))
            return object;
        // The order in which the walk in script queued them: the content item, then the lists.
        if (object->metaObject()->indexOfProperty("contentItem") >= 0)
            push(object->property("contentItem").value<QObject *>());
        pushList(object, "children");
        pushList(object, "data");
        if (withContentChildren)
            pushList(object, "contentChildren");
    }
    return nullptr;
}

} // namespace

// The visitor always returns false, so the walk covers everything, root included. An empty
// property name takes every object; otherwise only those whose meta-object declares the property,
// which leaves out dynamic ones.
QList<QObject *> TestSupport::objectsBelow(QObject *root, bool withContentChildren, const QString &property) const
{
    QList<QObject *> found;
    const QByteArray wanted = property.toLatin1();
    walkBelow(root, withContentChildren, [&](QObject *object) {
        if (wanted.isEmpty() || object->metaObject()->indexOfProperty(wanted.constData()) >= 0)
            found.append(object);
        return false;
    });
    return found;
}

// Returns the first match in the order of the walk, which may be root itself, or null. With
// several objects of one name, the one nearer to root usually wins.
QObject *TestSupport::objectNamed(QObject *root, const QString &name) const
{
    return walkBelow(root, true, [&](QObject *object) { return object->objectName() == name; });
}

// Returns the script's exit code, or -1 if it did not start, crashed or ran longer than two
// minutes. The call blocks, and the script's output goes to the test's own output instead of being
// returned.
int TestSupport::runScript(const QStringList &arguments, const QString &demoDir) const
{
    QProcess script;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("JOL_BUILD_DIR"), QStringLiteral(JOL_TEST_BUILD_DIR));
    env.insert(QStringLiteral("JOL_DEMO_DIR"), demoDir);
    // The store of this process, which runs in the settings test mode.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"),
               QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    script.setProcessEnvironment(env);
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList command;
    // Arguments are passed as a list, not as a command line, so a path with spaces remains one
    // argument.
    command << QStringLiteral(JOL_TEST_SOURCE_DIR "/scripts/run.sh") << arguments;
    script.start(QStringLiteral("bash"), command);
    // After a timeout the script is still running; the destructor of QProcess kills it on return.
    if (!script.waitForFinished(120000) || script.exitStatus() != QProcess::NormalExit)
        return -1;
    return script.exitCode();
}

// Uses the application's default store, so the application identity has to be set first. Keys
// below the given one are removed too. The sync writes the change out at once instead of at some
// later time.
void TestSupport::removeStoredSetting(const QString &key) const
{
    QSettings store;
    store.remove(key);
    store.sync();
}

QString TestSupport::artifactDir() const
{
    return QStringLiteral(JOL_TEST_ARTIFACT_DIR);
}

QString TestSupport::clipboardText() const
{
    return QGuiApplication::clipboard()->text();
}

// Lists the QML files at any depth as paths relative to the folder and without their ending:
// "panels/Fork.qml" becomes "panels/Fork".
QStringList TestSupport::documentsIn(const QString &resourceFolder) const
{
    QStringList documents;
    const QDir root(resourceFolder);
    QDirIterator it(resourceFolder, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString relative = root.relativeFilePath(it.next());
        // The length of ".qml", which the name filter guarantees.
        relative.chop(4);
        documents.append(relative);
    }
    // The iterator promises no order; sorting keeps the list the same from run to run.
    documents.sort();
    return documents;
}

QString TestSupport::reportViewPending(QQuickItem *page) const
{
    return ExportReport::itemPending(page, true);
}

// Counts distinct colours, alpha included, for example to tell a drawn view from a blank one,
// which gives 1. An area of zero width and height means the whole picture.
int TestSupport::colourCount(const QString &imagePath, const QRectF &area) const
{
    QImage image = QImage(imagePath).convertToFormat(QImage::Format_ARGB32);
    if (!area.isNull())
        image = image.copy(area.toAlignedRect());
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            colours.insert(line[x]);
    }
    return colours.size();
}

// Maps names used in QML to the C++ instances. Some differ from the class: "JolSettings" is
// Settings, "FeatureMgr" is FeaturesManager and "Palette" is ColorPalette. Any other name gives
// null.
QObject *TestSupport::programSingleton(const QString &qmlName) const
{
    if (qmlName == QLatin1String("Jol"))
        return Jol::instance();
    if (qmlName == QLatin1String("JolSettings"))
        return Settings::instance();
    if (qmlName == QLatin1String("CppUiLogic"))
        return CppUiLogic::instance();
    if (qmlName == QLatin1String("ChartsVisibMgr"))
        return ChartsVisibMgr::instance();
    if (qmlName == QLatin1String("FeatureMgr"))
        return FeaturesManager::instance();
    if (qmlName == QLatin1String("Palette"))
        return ColorPalette::instance();
    return nullptr;
}

// Brings each test file's engine to the state the program's entry reaches before it loads the
// main document: the application identity and every registered type.
class Setup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    // The test library calls this once the application object exists and before it makes an
    // engine, so the identity is in place for everything that follows.
    void applicationAvailable()
    {
        TestApp::initApp();
    }

    // Runs for each engine the test library makes. An instance registered this way may be used by
    // one engine only, so each gets its own. The objects are children of Setup and so outlive the
    // engines that use them.
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // The registration belongs to the process and not to an engine, so the argument is not
        // needed.
        Q_UNUSED(engine)
        auto *support = new TestSupport(this);
        support->attachPrompts();
        qmlRegisterSingletonInstance("JolTest", 1, 0, "TestSupport", support);
    }

    // Called after the last test, while the QApplication in main() still exists.
    void cleanupTestCase()
    {
        TestApp::releaseApp();
    }
};

int main(int argc, char **argv)
{
    // Made here because the test library uses an existing application object and would otherwise
    // create a plain QGuiApplication.
    QApplication app(argc, argv);
    // A test closes the main window it made (as the user closes the program's): the tests go on.
    app.setQuitOnLastWindowClosed(false);
    // Before the program's objects exist: the unit's address is read once, when they are made.
    TestSupport::reserveUnitAddress();
    // Declared after the application, so it and the TestSupport objects it owns are destroyed
    // first.
    Setup setup;
    // No source folder is given, so the tests are looked for at the "-input" argument or, without
    // one, in the current directory.
    return quick_test_main_with_setup(argc, argv, "jol_qml", nullptr, &setup);
}

#include "qmltestrunner.moc"
