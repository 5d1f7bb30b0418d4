#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

// Stand-in for the acquisition unit: a real HTTP server on 127.0.0.1 that serves the unit's
// JSON documents, takes its commands, keeps its state (configuration, rider profiles, runs
// stored in a folder) and records every request it receives, for golden tests.
//
// Handlers run on the server's own threads; every public function may be called from any
// thread.
namespace UnitSim {

enum class UnitKind {
    V2,      // first generation, firmware 2.x
    V3,      // old V3 with five analog channels ("KORVEN-V3")
    Lite,    // three analog channels ("KORVEN-V3-LITE")
    TwoConn, // two-connector V3 ("KORVEN-V3-2CONN")
    Pro3,    // Z3 ADO with 3, 5 or 8 connectors
    Pro5,
    Pro8,
};

// "v2", "v3", "lite", "2conn", "pro3", "pro5", "pro8"; false when the text names no kind.
bool kindFromName(const QString &name, UnitKind *kind);
QString kindName(UnitKind kind);
QStringList kindNames();
// The model identifier a unit of that kind reports (empty for V2, which sends none).
QString productName(UnitKind kind);
// Run modes the unit offers; the first one is its factory setting.
QStringList runModes(UnitKind kind);
QString defaultFirmware(UnitKind kind);

struct Options {
    UnitKind kind = UnitKind::Pro5;
    QString firmware;       // as the unit reports it, e.g. "3.4"; empty: the kind's default
    bool firmwareAsNumber = false; // send "fwVersion" as a JSON number instead of text
    QString runMode;        // empty: the kind's factory mode
    int battery = 80;       // percent
    QString runsDir;        // folder whose regular files are the runs on the memory card
    QString deviceName = QStringLiteral("SIM");
    int scanDelayMs = 0;    // how long a sensor scan takes before answering
    bool listSizes = true;  // false: the run list gives no sizes
};

// One request as it reached the unit.
struct RecordedRequest {
    QString method;
    QString path;                                // decoded path, e.g. "/config"
    QByteArray rawQuery;                         // text after '?', exactly as sent
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Items of the query, or of the body of a form POST, decoded as the unit decodes them:
    // "%XX" sequences and '+' as a space. A leading '?' of a form body is ignored.
    QList<QPair<QString, QString>> params;
    // What the unit took the request for: "read configuration", "calibrate sensors",
    // "download a.jol", ... ("unknown" when it understood nothing).
    QString command;

    // "GET /config?calibrateSensors=calibrateSensors (0 bytes) -> calibrate sensors"
    QString logLine() const;
    QByteArray header(const QByteArray &name) const; // case-insensitive; empty if absent
    QString param(const QString &key) const;         // first item of that key
    QStringList paramKeys() const;
};

// Misbehaviour switched on for one route (the path without its leading '/', "" for "/",
// or "*" for every route).
struct Fault {
    enum class Body {
        Normal,
        MalformedJson, // a truncated JSON text
        MissingRoot,   // a JSON object without the document's root member
        Empty,         // status 200, no body
        Array,         // a JSON array where the document is an object
        EmptyRoot,     // the document's root member as an empty object: {"config":{}}
        HalfRoot,      // the document's root member with every other member left out
    };
    int status = 0;        // not 0: answer this status with `text` as a text/plain body
    QByteArray text;
    int delayMs = 0;       // wait this long before answering (longer than a client time-out)
    Body body = Body::Normal;
    int chunkBytes = 0;    // downloads and documents: send the body in chunks of this size...
    int chunkDelayMs = 0;  // ...with this pause between them
    bool dropMidBody = false; // downloads and documents: close the connection after the first chunk (with
                              // closeDelimited, a body that looks whole)
    bool noLength = false;    // downloads and padded documents: chunked transfer encoding, no Content-Length
    bool closeDelimited = false; // downloads: no Content-Length, no chunks: the body ends as the connection closes
    qint64 padTo = 0;         // documents: padded with spaces to this many bytes (a valid, oversized JSON text)
    bool closeAfterActing = false; // act on the request, then close the connection without a word of answer
};

class Simulator
{
public:
    explicit Simulator(const Options &options = Options());
    ~Simulator();
    Simulator(const Simulator &) = delete;
    Simulator &operator=(const Simulator &) = delete;

    // Binds 127.0.0.1 on the given port (0: a free one) and serves on a thread of its own.
    // Returns false when the port cannot be bound.
    bool start(int port = 0);
    // Stops serving and waits for the server thread; pending delays are cut short.
    void stop();
    bool isRunning() const;
    int port() const;
    QString baseUrl() const; // "http://127.0.0.1:PORT/"

    // Request log.
    QList<RecordedRequest> requests() const;
    RecordedRequest lastRequest() const; // an empty record when none arrived
    void clearRequests();

    // Faults.
    void setFault(const QString &route, const Fault &fault);
    void clearFaults();

    // Unit state, as the next document would show it.
    QJsonObject config() const;          // the "config" member
    void setConfigValue(const QString &key, const QJsonValue &value);
    void removeConfigValue(const QString &key);
    QJsonObject bikeConfig() const;      // the "bikeConfig" member
    QJsonObject profile(const QString &name) const;
    QStringList profileNames() const;
    QString currentProfile() const;
    void addProfile(const QString &name, const QJsonObject &fields);
    void setBikeValue(const QString &key, const QJsonValue &value); // in the current profile
    void setLiveValue(const QString &key, const QJsonValue &value);

    // Runs: the files of the runs folder, less those deleted through the unit, plus runs
    // added here (held in memory; `listedSize` < 0 lists the content's own size, NotListed
    // lists the run without a size). Names are served as given, so a test may list odd or
    // hostile names.
    static constexpr qint64 NotListed = -2;
    QStringList runNames() const;
    void addRun(const QString &name, const QByteArray &content, qint64 listedSize = -1);
    // Lists the runs of oddRunNames(), each with a small content, the last one as 3 GiB.
    void addOddRuns();
    QByteArray firmwareReceived() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Run names a unit must never be trusted with: paths, dot names, control characters,
// characters the query and form encodings treat specially, and an empty name.
QStringList oddRunNames();

// Splits a query or form text into decoded items: '+' and "%20" are spaces, "%XX" a byte,
// the bytes UTF-8. A leading '?' is ignored; an item without '=' has an empty value.
QList<QPair<QString, QString>> decodeForm(const QByteArray &text);

} // namespace UnitSim
