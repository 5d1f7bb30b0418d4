#pragma once

#include "runfile/headerdatamanager.h"
#include "runfile/notesrecords.h"
#include "runfile/readfacts.h"
#include "runfile/runstore.h"

#include <QDateTime>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

// Where a notes block came from and what the file held there: what a later rewrite in place
// checks against.
struct NotesBlockOrigin
{
    QString path;
    qint64 offset = -1;
    QByteArray bytes; // the block as read, or as last written; its length is its layout
    qint64 fileSize = -1;
    QDateTime modified;
    bool complete = false; // read whole, right behind the data section's end marker
};

// One read of a run file as one value: the store and its facts, the header, the notes block
// and what the read tells the shared singletons. Filled on the reading thread only; nothing
// the interface reads changes until the GUI thread takes a loaded read over whole, so a read
// that fails leaves nothing to put back.
struct RunRead : RunStore
{
    QUrl url;
    QString suffix;
    // The header record as read, its firmware generation and the device that wrote it.
    QVariant rawHeader;
    int fwVersion = 0;
    int deviceType = 0;
    HeaderValues header;
    // A customer run carries the customer recording's header (a Calderun object is made for
    // it on the GUI thread).
    bool calderun = false;
    // The suspension count a decoder found; the run's count until then.
    int suspCount = 0;
    // The sensor each brake input carries, as the decoder found it (empty: none).
    std::array<QString, 4> brakeKinds;

    // The notes block the decoder handed over (invalid: none), its origin, and the answers to
    // the missing-notes question (values by key) when there are any.
    QVariant notesRecord;
    NotesBlockOrigin notesOrigin;
    bool notesMissing = false;
    QVariantMap notesAnswers;

    ReadFacts facts;

    // How far the file goes: its size, its header record's size and how much of it the file
    // holds, and the size of the notes block the decoder looked for (0: none).
    qint64 fileSize = -1;
    qint64 headerSize = 0;
    qint64 headerBytesRead = 0;
    int notesBlockSize = 0;
    // Whether the data section ended at its end marker (a file cut short ends before it).
    bool dataEndSeen = false;
    // A data section without an end marker (the timing device's) ends inside a record.
    bool recordsCut = false;
    // A customer run ends inside its customer header or one of its packets.
    bool customerDataCut = false;

    // The read's own store becomes the store of the run; the rest stays with the read.
    void seal(bool fullRateTrack) { sealDecoded(fullRateTrack); }
    void dropDecoded() { releaseDecoded(); }
};
