#pragma once

#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <functional>

class ReadHost;
class RunHeader;
class Notes;
struct RunRead;

// What the reading side of one run (reader, header, notes, run modes) needs of the run it
// belongs to. The run data of the pipeline implements it, so the reading code never sees the
// channels and statistics built above it.
class RunRecord
{
public:
    // The reader of this run as its header, notes and decoders see it (the run data hands out
    // the RunController itself).
    virtual ReadHost *controller() const = 0;
    virtual RunHeader *header() const = 0;
    virtual Notes *notes() const = 0;

    virtual QUrl runPath() const = 0;
    virtual void setRunPath(const QUrl &path) = 0;
    // runPath as a local file path, empty when it is not a local file address.
    virtual QString localRunPath() const = 0;

    // Number of the current load; every open or read makes a new one.
    virtual quint64 loadEpoch() const = 0;
    // Makes read the next read of this run, on the GUI thread, which never waits for it: the
    // completions of the previous file become stale and a read still running stops at once;
    // read runs on this thread once no task of the run is left (at once when none is), as a new
    // load begins, so that it never clears a series a task is reading. A later call or open
    // before it ran replaces it.
    virtual void readWhenIdle(std::function<void()> read) = 0;
    // Starts a read of url on the thread pool and returns at once; the read replaces any read
    // of this run still running. asksQuestions: whether it may ask the user for missing notes.
    virtual void openRunAsync(const QUrl &url, bool asksQuestions = true) = 0;
    // Empties the results of the optional sensors before every read.
    virtual void clearOptionalSensors() = 0;
    // The run mode tells which sensor a brake input (1 or 2) carries.
    virtual void setBrakeSensorKind(int brake, const QString &kind) = 0;
    // The new file is read whole and the run read before is let go next, on the reading
    // thread: what that run frees may serve the new run's series.
    virtual void closedRunGoes() {}
    // Before a read that would show its file, on the GUI thread: the computed series of the run
    // on screen go, so that they are never held beside the file being decoded.
    virtual void releaseBeforeRead(const QUrl &url) { Q_UNUSED(url); }
    // The read ended without showing a file (stopped, refused or converted) and the store
    // holds the run on screen again, on the reading thread: its series are computed anew
    // when releaseBeforeRead let them go; the load is over then, or at once.
    virtual void closedRunReturns() {}
    // Whether a run of this record is open on screen (announced, not closed since). GUI thread.
    virtual bool runOnScreen() const { return false; }
    // Whether releaseBeforeRead let the series of the run on screen go and they are not
    // computed again yet. GUI thread.
    virtual bool closedRunLetGo() const { return false; }

    // The read under way waits, once decoded, for admitsRead on the GUI thread before it
    // replaces the run on screen (its fileLoaded follows the take-over there); meanwhile the
    // run on screen keeps its series. Read on the reading thread.
    virtual bool readIsGated() const { return false; }
    // On the GUI thread, before a gated read is taken over: false leaves the run on screen as
    // it is and ends the load without the read (stoppedLoading).
    virtual bool admitsRead(const RunRead &read)
    {
        Q_UNUSED(read);
        return true;
    }

protected:
    ~RunRecord() = default;
};
