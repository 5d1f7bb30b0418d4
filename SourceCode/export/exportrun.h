#pragma once

#include <QObject>
#include <QString>

class RecordSink;
class Run;
class RunData;

// Run exports and the start of the linkage-design program. The writers run on a pool thread;
// each writes its whole file or nothing and returns false with the reason, for the front end
// to tell the user.
class ExportRun : public QObject
{
    Q_OBJECT

public:
    ExportRun(RunData *mainData, Run *parent);

    Q_INVOKABLE void invokeExport(int type);
    Q_INVOKABLE void openLinkageSoftware(const QString &filePath = QString());

    // The selection of the main run as a run file in the layout of its generation: every
    // sample, or only those taken at 6 km/h or more (by GPS).
    bool writeRunSelection(const QString &path, QString *error = nullptr);
    bool writeRunWithoutStops(const QString &path, QString *error = nullptr);
    // The selection as a ".jolLinkage" file; the linkage program is started on it once it
    // is written whole.
    bool writeLinkageFile(const QString &path, QString *error = nullptr);

    // Sample range of the selection over the main run's time channel: [start, end).
    int selectionStartIndex() const;
    int selectionEndIndex() const;

    // State of one run-file export; each export has its own.
    struct RunFileState
    {
        qint64 counter = 1; // time field of the unit records: step added before each record
        int step = 1;
        quint16 marker = 0xFFFF; // written twice in front of every unit record
        int start = 0;
        int end = 0;
    };

    // Header, records of the range and trailer of one generation.
    void writeRunBodyV20(RecordSink &out, RunFileState &state) const;
    void writeRunBodyV2X(RecordSink &out, RunFileState &state) const;
    void writeRunBodyV3(RecordSink &out, RunFileState &state) const;
    void writeRunBodyV3Pro(RecordSink &out, RunFileState &state) const;
    void writeRunBodyZuroza(RecordSink &out, RunFileState &state) const;

private:
    RunFileState newRunFileState() const;
    // Opens the export's file; false with the reason when there is no run or no file.
    bool startExport(RecordSink &out, QString *error) const;

    RunData *m_mainData = nullptr;
};
