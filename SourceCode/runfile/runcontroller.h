#pragma once

#include "runfile/readfacts.h"
#include "runfile/readhost.h"
#include "runfile/runstore.h"

#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVector>
#include <array>
#include <memory>

class QIODevice;
class RunModeBase;
class RunRecord;
class RunStream;
struct RunRead;

// Run-file reader and the raw channel store of the run on screen (RunStore). A read runs as a
// task on the global thread pool: it checks the suffix, recognises the header record and lets
// the run-mode decoder fill a value of its own (RunRead), never the run on screen. A loaded
// read is taken over whole on the GUI thread; the outcome is announced with startLoadingFile
// and then fileLoaded or stoppedLoading. It makes the decoders of its reads (decoderFor) and is
// what they, the header and the notes see of it (ReadHost).
class RunController : public ReadHost, public RunStore
{
    Q_OBJECT
    Q_PROPERTY(int fwVersion_E READ fwVersion_E WRITE setFwVersion_E NOTIFY fwVersion_EChanged)

public:
    static_assert(ChannelCount == Channels && PresenceFlagCount == PresenceFlags && CountCount == Counts,
                  "the store holds every channel, presence flag and count");

    // run: the run this controller reads (its parent, too).
    RunController(RunRecord *run, QObject *parent);
    ~RunController() override;

    RunRecord *runData() const override { return m_runData; }

    int fwVersion_E() const override;
    void setFwVersion_E(int version);
    // Device type of the file read last (0 telemetry unit, 1 timing device).
    int deviceType() const;

    // The read task; runs on a pool thread. True when a decoder ran.
    bool readRunFile(const QUrl &url);
    // The read's two steps between opening a file and decoding its data section (the fuzz
    // target of the decoders takes them too): takeHeaderRecord reads the header record at the
    // file's start into the read (header, firmware generation, device type); decoderFor gives
    // the decoder that suffix and the header's run mode select for the data section that
    // follows, or null when a ".jol" header names no run mode the program decodes.
    void takeHeaderRecord(QIODevice &file);
    std::unique_ptr<RunModeBase> decoderFor(const QString &suffix, RunStream *stream);
    // Starts the read of a comparison run on the pool and returns at once; the read asks no
    // question and announces its end as every read does (fileLoaded or stoppedLoading).
    Q_INVOKABLE void invokeRead(const QUrl &fileUrl);
    RunRead &reading() override { return *m_reading; }
    ReadFacts &readFacts() override;
    const RunStore &store() const override { return *this; }
    // On the GUI thread: takes the read that loaded last over in one step (store, header,
    // notes) and hands its facts on (readTakenOver), unless a newer load has replaced it. A
    // read queues this itself.
    void takeOverRead();

    QString jolMode() const;
    QString samplingMode() const;
    static QString fileSuffix(const QUrl &url);
    // Accepted run-file suffixes; the position in the list selects the decoder.
    static const QStringList &runFileSuffixes();
    // True when a read of url would replace the run on screen: an accepted suffix that is not
    // the open mode's (an open-mode file is converted, not shown).
    static bool readReplacesRun(const QUrl &url);
    QString suffix() const { return m_suffix; }

    void clearChannels();

    // Whether reads narrow the store and the calculations hold their series in narrow or
    // derived forms (on; off holds every channel as decoded and every series as computed, for
    // tests that compare the two).
    static bool narrowChannels();
    static void setNarrowChannels(bool on);
    bool stopFlag() const override { return m_stopFlag; }
    // The load the read running (or run last) belongs to; set on the GUI thread before the
    // read starts.
    quint64 readEpoch() const { return m_readEpoch.loadAcquire(); }
    void setReadEpoch(quint64 epoch) { m_readEpoch.storeRelease(epoch); }
    bool readAbandoned() const override;
    // Asks the running read to stop (a newer open replaces it) and wakes it when it waits for
    // the missing-notes answer. The replacing open has already made the read stale.
    void requestStop();
    // Set on the GUI thread before the read starts.
    bool asksQuestions() const override { return m_asksQuestions.loadAcquire() != 0; }
    void setAsksQuestions(bool asks) { m_asksQuestions.storeRelease(asks ? 1 : 0); }
    void setStopFlag(bool stop) override { m_stopFlag = stop; }

    QVariant rawHeader() const { return m_rawHeader; }

Q_SIGNALS:
    void fwVersion_EChanged();
    void fileLoaded();
    void allCalculationsFinished();
    // On the GUI thread, as a read is taken over (before a gated read's fileLoaded): what the
    // read learnt of the run, for the owner of the shared singletons to mirror. showsRun:
    // false for a converted file, whose run on screen keeps its data.
    void readTakenOver(const ReadFacts &facts, bool showsRun);

public:
    void announceStop() override;

private:
    // Leaves the read for the GUI thread to take over; showsRun: the read replaces the run on
    // screen (a converted file keeps the store, header, chart flags and features of the run on
    // screen).
    void handOverRead(bool showsRun);
    // Ends a read that has no file to show: the run on screen is as it was.
    void stopRead();
    // A new read of url, holding what a loader does not set as the run on screen has it.
    RunRead &beginRead(const QUrl &url);
    // Takes over the decoded run file at localPath, or refuses it with why; false when refused.
    bool takeDecodedRead(const QString &localPath);

    RunRecord *m_runData = nullptr;
    bool m_stopFlag = false;
    // The address of the run on screen when the current read began (reading thread only).
    QUrl m_shownPath;
    QAtomicInt m_asksQuestions = 1;
    QAtomicInteger<quint64> m_readEpoch = 1;
    QAtomicInt m_fwVersion = 0;
    QAtomicInt m_deviceType = 0;
    QVariant m_rawHeader;
    QString m_suffix;
    std::unique_ptr<RunRead> m_reading;
    // The read a reading thread handed over, until the GUI thread takes it.
    struct HandedRead
    {
        bool showsRun = false;
        quint64 epoch = 0;
        std::unique_ptr<RunRead> read;
        // The address of the run on screen when the read began.
        QUrl shownPath;
    };
    QMutex m_handedLock;
    HandedRead m_handed;
};
