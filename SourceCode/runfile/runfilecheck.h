#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Tells whether the bytes of a run file, given in order as they arrive, hold its records whole
// to the end, as the run-mode decoder of the file's suffix would walk them: the header record,
// the data section up to its end marker with every record whole, the notes block, and for a
// customer file its header and every packet of a sensor it names. A file that ends early in
// any of them is cut short. What no decoder reads (bytes after the notes of a unit file) is
// not judged, and neither is a file whose suffix names no run file.
class RunFileCheck
{
public:
    enum class Verdict {
        Whole,
        HeaderCut,  // the file ends inside its header record
        RecordsCut, // a record is cut short, or the data section never reaches its end marker
        NotesCut,   // the notes block is cut short
        PacketsCut, // the customer header or a customer packet is cut short
    };

    // suffix: the file name's suffix with its dot (".jol", ".jolV", ".jolOpen", ".chr").
    explicit RunFileCheck(const QString &suffix);

    void add(const char *data, qint64 size);
    void add(const QByteArray &bytes) { add(bytes.constData(), bytes.size()); }
    // The verdict once every byte has been added.
    Verdict finish() const;

private:
    enum class Stage {
        Model,          // the model identifier that opens the header record
        HeaderRest,     // the rest of the header record
        Word,           // a word of the data section: record marker, end marker or filler
        Record,         // the word after a record marker, then the record
        Notes,          // the notes block behind the end marker
        CustomerHeader, // separator byte and customer header of a customer file
        PacketHead,     // the 4 bytes scanned for a customer packet's head
        PacketBody,
        Tag,            // a timing device's 32-bit record tag
        TimingRecord,
        Done,           // nothing further is read
    };

    void begin(Stage stage, qint64 bytes, bool keep);
    void complete(const QByteArray &item);
    void takeModel(const QByteArray &item);
    bool namesSensor(const uchar *bytes) const;

    enum class Kind { Unit, Customer, Open, Timing, Unknown };
    Kind m_kind;
    Stage m_stage = Stage::Model;
    qint64 m_need = 0;   // bytes still missing for the current item
    bool m_keep = false; // the item's bytes are needed, not only counted
    QByteArray m_item;
    int m_recordSize = 0;
    int m_notesSize = 0;
    quint8 m_pressureIds[2] = {0, 0};
    quint8 m_imuIds[2] = {0, 0};
};
