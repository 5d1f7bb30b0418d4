#pragma once

#include "run/runfacts.h"

#include <QMutex>
#include <QObject>
#include <QVariant>

class CppUiLogic;
class HeaderDataManager;
class RunRecord;
struct HeaderValues;
struct RunRead;
struct FileHeader_v2;
struct FileHeader_v3;
struct FileHeader_v3_Pro;
struct FileHeader_ZUROZA;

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
    // another value copies nothing. Then publishes the run mode to the UI logic and emits
    // headerDataChanged.
    void setHeader(const QVariant &record, int fwVersion);
    // setHeader without telling the UI logic the run mode (mirrorIntoUiLogic does).
    void loadHeader(const QVariant &record, int fwVersion);
    // The header values a record of that generation gives, from the values at construction.
    static HeaderValues valuesOf(const QVariant &record, int fwVersion);
    // On the GUI thread, as it takes a loaded read over: the read's header values and
    // suspension count become this run's (the UI logic learns them with mirrorIntoUiLogic).
    void takeOverRead(const RunRead &read);

    // The facts of this run (see run/runfacts.h). Read from any thread. The mode and the
    // sampling rate are the header's; the suspension count comes with a loaded read, the
    // brakes type from the brakes calculation. The main run's header
    // mirrors the brakes type and a count set by setSuspCount into the UI logic at once, a read's
    // mode and count when the GUI thread takes the read over; a comparison run's mirrors nothing.
    RunFacts facts() const;
    RunMode runMode() const;
    int suspCount() const;
    void setSuspCount(int count);
    // setSuspCount without telling the UI logic (mirrorIntoUiLogic does).
    void loadSuspCount(int count);
    void setBrakesType(const QString &type);
    void setMirrorsUiLogic(bool mirrors) { m_mirrorsUiLogic = mirrors; }
    // On the GUI thread, as it takes a read over: the run mode and the suspension count of the
    // main run reach the UI logic.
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
    CppUiLogic *m_uiLogic = nullptr;
    mutable QMutex m_factsLock;
    int m_suspCount = RunFacts().suspCount;
    QString m_brakesType;
    bool m_mirrorsUiLogic = true;
};
