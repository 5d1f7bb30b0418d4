#pragma once

#include "runfile/runfacts.h"

#include <QMutex>
#include <QObject>
#include <QVariant>

class HeaderDataManager;
class RunRecord;
struct HeaderValues;
struct RunRead;
struct FileHeader_v2;
struct FileHeader_v3;
struct FileHeader_v3_Pro;
struct FileHeader_ZUROZA;

// What the shared UI logic mirrors of a run's header: implemented above the reader
// (run/runmirror.h), called on the thread that sets the value, as it is set.
class HeaderMirror
{
public:
    virtual void mirrorRunType(const QString &runType) = 0;
    virtual void mirrorSuspCount(int count) = 0;
    virtual void mirrorBrakesType(const QString &type) = 0;

protected:
    ~HeaderMirror() = default;
};

// Header of the run read last, as QML sees it (`headerData`). The run-file reader hands it
// the header record once per read; it copies the fields of that record kind into the
// header values, which start each read from their values at construction, so no run shows
// what an earlier run's record held.
class RunHeader : public QObject
{
    Q_OBJECT
    Q_PROPERTY(HeaderDataManager *headerData READ headerData WRITE setHeaderData NOTIFY headerDataChanged)

public:
    // run: the owning run, whose reader tells the firmware generation of the record.
    explicit RunHeader(QObject *parent = nullptr, RunRecord *run = nullptr);

    HeaderDataManager *headerData() const;
    void setHeaderData(HeaderDataManager *headerData);

    // Copies a header record by the firmware generation of the owning run's reader.
    void setHeader(const QVariant &record);
    // Copies a header record read as the given generation (RunInformations_NS::FwVersion);
    // another value copies nothing. Then emits headerDataChanged and hands the run mode to
    // the mirror.
    void setHeader(const QVariant &record, int fwVersion);
    // setHeader without handing the run mode to the mirror (mirrorIntoUiLogic does).
    void loadHeader(const QVariant &record, int fwVersion);
    // The header values a record of that generation gives, from the values at construction.
    static HeaderValues valuesOf(const QVariant &record, int fwVersion);
    // On the GUI thread, as it takes a loaded read over: the read's header values and
    // suspension count become this run's (the mirror learns them with mirrorIntoUiLogic).
    void takeOverRead(const RunRead &read);

    // The facts of this run (see runfile/runfacts.h). Read from any thread. The mode and the
    // sampling rate are the header's; the suspension count comes with a loaded read, the
    // brakes type from the brakes calculation. The main run's header
    // hands the brakes type and a count set by setSuspCount to the mirror at once, a read's
    // mode and count when the GUI thread takes the read over; a comparison run's hands nothing.
    RunFacts facts() const;
    RunMode runMode() const;
    int suspCount() const;
    void setSuspCount(int count);
    // setSuspCount without handing the count to the mirror (mirrorIntoUiLogic does).
    void loadSuspCount(int count);
    void setBrakesType(const QString &type);
    // Where the header's mirrored values go; set once, on the GUI thread, before any read.
    void setMirror(HeaderMirror *mirror) { m_mirror = mirror; }
    // Whether the shared UI logic mirrors this header (the main run's does): only then does
    // the mirror get its values.
    void setMirrorsUiLogic(bool mirrors) { m_mirrorsUiLogic = mirrors; }
    bool mirrorsUiLogic() const { return m_mirrorsUiLogic; }
    // On the GUI thread, as it takes a read over: the run mode and the suspension count of the
    // main run go to the mirror.
    void mirrorIntoUiLogic();

    // The copy of each record kind into header values.
    static void fromHeaderV2(const FileHeader_v2 &record, HeaderValues &values);
    static void fromHeaderV3(const FileHeader_v3 &record, HeaderValues &values);
    static void fromHeaderV3Pro(const FileHeader_v3_Pro &record, HeaderValues &values);
    static void fromHeaderZuroza(const FileHeader_ZUROZA &record, HeaderValues &values);

Q_SIGNALS:
    void headerDataChanged();

private:
    RunRecord *m_runData = nullptr;
    HeaderDataManager *m_headerData = nullptr;
    HeaderMirror *m_mirror = nullptr;
    mutable QMutex m_factsLock;
    int m_suspCount = RunFacts().suspCount;
    QString m_brakesType;
    bool m_mirrorsUiLogic = true;
};
