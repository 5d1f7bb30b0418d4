#pragma once

#include <QObject>
#include <QQuickItem>
#include <QRectF>

class BusyPool;
class ScriptedPrompts;
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <memory>

namespace UnitSim {
class Simulator;
}

// Test-side helpers reachable from the QML tests as the singleton TestSupport (module
// "JolTest" 1.0): the warnings logged so far, the folder for artifacts, the clipboard.
class TestSupport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString artifactDir READ artifactDir CONSTANT)

public:
    explicit TestSupport(QObject *parent = nullptr);
    ~TestSupport() override;

    // The loopback address the program's unit address (JOL_UNIT_URL) points at for the whole
    // process; a unit started by the tests listens there, nothing listens while it is stopped.
    static void reserveUnitAddress();

    Q_INVOKABLE QStringList warnings() const;
    Q_INVOKABLE int warningCount() const;
    Q_INVOKABLE void clearWarnings();
    // Debug lines logged since clearWarnings().
    Q_INVOKABLE QStringList debugLines() const;
    // Log lines of any level since clearWarnings(), in all and those holding a text.
    Q_INVOKABLE int logLineCount() const;
    Q_INVOKABLE int logLinesContaining(const QString &text) const;
    Q_INVOKABLE QString clipboardText() const;
    // Every QML document below a resource folder, as paths relative to it without ".qml".
    Q_INVOKABLE QStringList documentsIn(const QString &resourceFolder) const;
    // A shared singleton as the program reaches it through its instance function.
    Q_INVOKABLE QObject *programSingleton(const QString &qmlName) const;
    // What keeps a report page from being pictured as the export pictures it (see
    // ExportReport::viewPending with its charts); empty once it is complete.
    Q_INVOKABLE QString reportViewPending(QQuickItem *page) const;
    // Number of distinct colours of a saved picture, or of its part `area` when given; 0 when
    // it cannot be read.
    Q_INVOKABLE int colourCount(const QString &imagePath, const QRectF &area = QRectF()) const;
    // Colours of a saved picture at points (rounded to the pixel); an invalid colour for a
    // point outside it, all invalid when it cannot be read.
    Q_INVOKABLE QVariantList pixelColours(const QString &imagePath, const QVariantList &points) const;
    // Writes a generated run of a named generator kind (see jol-gen list) into dir, with the
    // given number of records and, when named, the generator's signal ("ride": a ridden
    // track); returns its path, empty on failure.
    Q_INVOKABLE QString writeRun(const QString &dir, const QString &baseName, const QString &kind,
                                 int samples = 2000, const QString &signal = QString()) const;
    // As writeRun, with notes values of the generator replaced: "riderName", "forkTravel" (the
    // travel of the first suspension slot), "shockSensorLength" (the sensor of the second), "notes",
    // and any of "suspTravel", "wheelTravel", "wheelSize" and "sensorLength" followed by the slot
    // 0 to 3.
    Q_INVOKABLE QString writeRunWithNotes(const QString &dir, const QString &baseName, const QString &kind,
                                          int samples, const QVariantMap &notes) const;
    // Writes a generated bike ride (MTB, GPS loop) into dir; options: "seconds" (default 20),
    // "rate" (1000 or 500), "trackSeed", "runSeed", "pace", "trackLength" (m), "gps" (false: no
    // fix), "wheelSensor" (false: no wheel pulses), "overTravel" (how far past the notes' travel
    // the wheels go, a share), "kind" (another generator kind on the same
    // ride, such as "v3-car"); of the header "serial", "firmware", "hardware", "deviceName",
    // "userName", "runMode", "start" (ISO date and time, UTC); "notes", a map of the notes'
    // texts by their member name ("riderName", "location", "model", ...), "stemLength",
    // "stemSpacers", "handlebarLength", "handlebarRise", "forkTravel", "shockTravel",
    // "rearWheelTravel", "forkSensorLength", "shockSensorLength" and "sectionText" (a prefix
    // of every suspension panel text). Returns its path, empty on failure.
    Q_INVOKABLE QString writeRide(const QString &dir, const QString &baseName, const QVariantMap &options) const;
    // A run of the kind with the generator's settings of options changed: "samples", "rate",
    // "signal" (its name), "constant" (the Constant signal's value), "period" (s), "pulse" (ms),
    // "forkTravel" (the notes' travel of the first suspension slot, mm), "overTravel" (ride:
    // how far past the notes' travel the wheels go, a share), "brakesApplied" (the share of
    // every second every brake is applied), "climb" (percent), "climbKmh" (a straight
    // climbing GPS track), "samplingMode" (the header's) and "sensorTypes" (a Z3 ADO unit's
    // types of CH1 to CH8).
    Q_INVOKABLE QString writeRunSpec(const QString &dir, const QString &baseName, const QString &kind,
                                     const QVariantMap &options) const;
    // Rows [from, to) of a column of a run's table model (RunDataModel, read through the charts'
    // column reader), as numbers; rows past the column read 0.
    Q_INVOKABLE QVariantList columnValues(QObject *model, int column, int from, int to) const;
    // SHA-256 of the bytes of a file of any size, as hexadecimal text; empty when unreadable.
    Q_INVOKABLE QString fileDigest(const QString &path) const;
    // SHA-256 of the pixels of an area of a picture of a whole window (as grabWindow takes it,
    // read as 32-bit ARGB), so that two areas are alike pixel for pixel when their digests are;
    // empty when no picture came or the area lies outside it. The picture is digested as it
    // is taken, without a round trip through a file; with savePath it is written there too.
    Q_INVOKABLE QString windowAreaDigest(QObject *window, const QRectF &area, const QString &savePath = QString()) const;
    // A new empty folder below the test's temporary root, whose name may hold any character.
    Q_INVOKABLE QString makeFolder(const QString &relativePath) const;
    // The bytes of a file, as hexadecimal text (small files only).
    Q_INVOKABLE QString fileHex(const QString &path) const;
    Q_INVOKABLE qint64 fileSize(const QString &path) const;
    // Writes a small text file (UTF-8); false when it cannot be written.
    Q_INVOKABLE bool writeText(const QString &path, const QString &text) const;
    // Renames a file or folder (another user's file manager would); false when it cannot.
    Q_INVOKABLE bool renamePath(const QString &from, const QString &to) const;
    // Byte offset of the notes block of a run of a generator kind written with that many
    // records, -1 when it has none.
    Q_INVOKABLE qint64 notesOffset(const QString &kind, int samples = 2000) const;
    Q_INVOKABLE QUrl fileUrl(const QString &path) const;
    // Text of a file or resource (":/..." or "qrc:/...").
    Q_INVOKABLE QString readText(const QString &path) const;
    // Writes a picture of a whole window (its overlay and pop-ups included) to a PNG file.
    Q_INVOKABLE bool grabWindow(QObject *window, const QString &path) const;
    // The window that has the keyboard (QWindow::isActive also holds for a window whose
    // transient parent has it).
    Q_INVOKABLE QObject *focusWindow() const;
    // Asks the window of an item (or a window itself) for a frame and waits for it to be drawn:
    // true once a frame drawn after every change made so far is on screen, false when none came
    // within timeout ms. Waiting alone (TestCase's waitForRendering) lasts its whole timeout when
    // nothing changed since the last frame, as no frame comes then.
    Q_INVOKABLE bool rendered(QObject *target, int timeout = 5000) const;
    // root and every object below it, as the fixture's walk visits them: breadth first, each
    // once, an object's content item first, then its children, its data and, when asked, its
    // content children. With a property named, only the objects that have that property are
    // listed; the walk still goes through the others. A walk in script read each list through
    // the engine, object by object: a whole window took a second.
    Q_INVOKABLE QList<QObject *> objectsBelow(QObject *root, bool withContentChildren,
                                              const QString &property = QString()) const;
    // The first object of that walk (content children included) named name, or null; the walk
    // stops there. The fixture's byName, asked on every poll of many a tryVerify: listing a
    // window's objects to the script and comparing their names there took a tenth of a second.
    Q_INVOKABLE QObject *objectNamed(QObject *root, const QString &name) const;
    // The incremental sums a run (RunData) holds, 4 suspensions then 6 IMU axes: a digest of
    // each sum's doubles, or "" where the run holds none.
    Q_INVOKABLE QStringList heldIncrements(QObject *run) const;
    // The same of the sums as a drawing reads them: made where they are not held.
    Q_INVOKABLE QStringList madeIncrements(QObject *run) const;
    // How many incremental sums a run (RunData) has made so far (-1 without a run).
    Q_INVOKABLE double incrementsMade(QObject *run) const;
    // The length from which the run's incremental sums are made on the pool for a view
    // (IncrementalCharts::setBackgroundLength): a short run's too when set low.
    Q_INVOKABLE void setIncrementsBackgroundLength(QObject *run, double length) const;
    // How many series of a chart (JolChart) keep geometry that holds their columns' series.
    Q_INVOKABLE int seriesHoldingGeometry(QObject *chart) const;
    // Runs scripts/run.sh with the given arguments against this build, with the demo runs in
    // demoDir and the settings store this process uses; returns its exit code (-1: no start).
    Q_INVOKABLE int runScript(const QStringList &arguments, const QString &demoDir) const;
    // Removes a key from this process's settings store, on disk at once.
    Q_INVOKABLE void removeStoredSetting(const QString &key) const;
    QString artifactDir() const;

    // The simulated unit (see tools/unit-sim), always on the reserved loopback port.
    // Starts a unit of a kind ("v2", "v3", "lite", "2conn", "pro3", "pro5", "pro8") with a
    // firmware text (empty: the kind's own), replacing a running one; false when it cannot
    // listen.
    Q_INVOKABLE bool startUnit(const QString &kind, const QString &firmware = QString());
    Q_INVOKABLE void stopUnit();
    Q_INVOKABLE bool unitRunning() const;
    Q_INVOKABLE QString unitUrl() const;
    // Requests the unit received, as "GET /jsonFileList".
    Q_INVOKABLE QStringList unitRequests() const;
    // The unit's log as unit-sim prints it: method, path, query, body size and the command.
    Q_INVOKABLE QStringList unitLog() const;
    Q_INVOKABLE void clearUnitRequests();
    // The query or form items of the last request to that path ("/bike"), decoded as the unit
    // reads them, as a map of key to value; an empty map when none arrived.
    Q_INVOKABLE QVariantMap lastUnitParams(const QString &path) const;
    // A value of the unit's current rider profile, as the next bike document shows it.
    Q_INVOKABLE void setUnitBikeValue(const QString &key, const QVariant &value);
    Q_INVOKABLE QStringList unitProfileNames() const;
    // A fault on one route ("*": all): keys status, text, delayMs, chunkBytes, chunkDelayMs,
    // closeAfterActing and body ("malformed", "noroot", "empty", "array").
    Q_INVOKABLE void setUnitFault(const QString &route, const QVariantMap &fault);
    Q_INVOKABLE void clearUnitFaults();
    // Caps the connection manager's time-outs (0: the unit's own), so a held request ends soon.
    Q_INVOKABLE void setLinkTimeoutCap(int ms);
    Q_INVOKABLE void setUnitConfigValue(const QString &key, const QVariant &value);
    Q_INVOKABLE void setUnitLiveValue(const QString &key, const QVariant &value);
    // A run on the unit's card with `bytes` bytes of content.
    Q_INVOKABLE void addUnitRun(const QString &name, int bytes);
    // Runs named as no unit should name them (paths, control characters, ...).
    Q_INVOKABLE void addUnitOddRuns();
    Q_INVOKABLE QStringList unitRunNames() const;
    Q_INVOKABLE QStringList oddRunNames() const;

    // The connection manager's questions: answered with `answer` from now on and recorded.
    // Until a test sets an answer, any question is unexpected and logged as a warning.
    Q_INVOKABLE void answerQuestions(bool answer);
    Q_INVOKABLE QStringList questions() const;
    // What the connection manager told the user.
    Q_INVOKABLE QStringList messages() const;
    // The window the last message was told above (null: the main window's message box).
    Q_INVOKABLE QObject *lastMessageWindow() const;
    // The answer to the next file dialog (empty: cancel).
    Q_INVOKABLE void expectOpenPath(const QString &path);
    Q_INVOKABLE void expectSavePath(const QString &path);
    // Whether every expected prompt has been asked.
    Q_INVOKABLE bool promptsAnswered() const;
    // The answer to the next save, discard or cancel question: "save", "discard" or "cancel".
    Q_INVOKABLE void expectChoice(const QString &answer);
    // The save, discard or cancel questions asked so far.
    Q_INVOKABLE int choiceCount() const;
    // Forgets both, and expects no question until the next answerQuestions().
    Q_INVOKABLE void clearQuestionsAndMessages();
    // Whether the live-data poll runs.
    Q_INVOKABLE bool livePolling() const;

    // Holds every thread of the global pool until releasePool(): work started meanwhile stays
    // queued, so what the GUI thread still shows was not computed by it.
    Q_INVOKABLE void holdPool();
    Q_INVOKABLE void releasePool();

    // Installs the test's prompts: questions answered as answerQuestions() says, messages
    // recorded and shown by the main window as in the program.
    void attachPrompts();

private:
    std::unique_ptr<UnitSim::Simulator> m_unit;
    ScriptedPrompts *m_prompts = nullptr;
    std::unique_ptr<BusyPool> m_heldPool;
};
