/*
 * Runs an HTTP server on the loopback address that answers like a data-logging unit of a chosen
 * kind, for driving a client against. Requests pass from start()'s catch-all routes into
 * Private::handle(), which decodes the parameters, logs the request, applies the fault set for its
 * route and then calls the handler that reads or changes the unit's state. Handlers run on server
 * threads while the owner calls the Simulator accessors, so both sides share config, profiles,
 * runs and log under one non-recursive mutex. Waits and file reads happen outside that mutex, and
 * stop() wakes waiting handlers before joining the listening thread.
 */
#include "unit-sim/unitsimulator.h"

#include <httplib.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QtMath>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace UnitSim {

namespace {

// One row of fixed facts for a kind of unit. The strings are literals, so rows can be handed out
// by reference and read from server threads without a lock.
struct KindInfo {
    UnitKind kind;
    const char *name;
    const char *product;
    const char *firmware;
    const char *modes; // comma-separated, factory mode first
    // Also the mark by which isPro() tells a PRO kind, so a nonzero count here switches on the PRO
    // members in factoryReset().
    int connectors;    // PRO connectors, 0 otherwise
};

// The order matters twice: kindNames() lists the kinds in it, and info() falls back to the first
// row. V2 has an empty product because factoryReset() leaves primaryProductName out for that kind.
const KindInfo kKinds[] = {
    {UnitKind::V2, "v2", "", "2.5", "MTB,MX", 0},
    {UnitKind::V3, "v3", "KORVEN-V3", "3.2", "MTB,MX,HALTRIVE", 0},
    {UnitKind::Lite, "lite", "KORVEN-V3-LITE", "3.2", "MTB,MX", 0},
    {UnitKind::TwoConn, "2conn", "KORVEN-V3-2CONN", "3.3", "MTB,MX", 0},
    {UnitKind::Pro3, "pro3", "KORVEN-V3-PRO-3CONN", "3.4", "MTB,MX,QUAD,CAR,OPEN", 3},
    {UnitKind::Pro5, "pro5", "KORVEN-V3-PRO-5CONN", "3.4", "MTB,MX,QUAD,CAR,OPEN", 5},
    {UnitKind::Pro8, "pro8", "KORVEN-V3-PRO-8CONN", "3.4", "MTB,MX,QUAD,CAR,OPEN", 8},
};

// A kind without a row gets the first one, V2, so callers can use the reference without a check. A
// new kind therefore needs its row in kKinds, or it will quietly behave as a V2.
const KindInfo &info(UnitKind kind)
{
    for (const KindInfo &k : kKinds) {
        if (k.kind == kind)
            return k;
    }
    return kKinds[0];
}

bool isV2(UnitKind kind)
{
    return kind == UnitKind::V2;
}

bool isPro(UnitKind kind)
{
    return info(kind).connectors > 0;
}

// Written configuration keys and where the unit keeps them.
enum class ValueType { Text, Int };
// Ties a parameter name to the member it changes. Int values go through toInt(), so text that is
// not a number is stored as 0; Text values are stored as they came.
struct ConfigKey {
    const char *written;
    const char *stored;
    ValueType type;
};
// The whitelist for configAPP: handleConfig() ignores a parameter that has no row, so
// serialNumber, for one, cannot be changed that way. The sensor channels are written under one
// name and read back under another: sensorSelectCh3=0x0002 shows up as sensorCh3.
const ConfigKey kConfigKeys[] = {
    {"Device_Name", "Device_Name", ValueType::Text},
    {"JOL_Mode", "JOL_Mode", ValueType::Text},
    {"Sampling_Rate", "Sampling_Rate", ValueType::Text},
    {"Sampling_Mode", "Sampling_Mode", ValueType::Text},
    {"AP_password", "AP_password", ValueType::Text},
    {"autoPause", "autoPause", ValueType::Int},
    {"secondaryProductName", "secondaryProductName", ValueType::Text},
    {"lapType", "lapType", ValueType::Int},
    {"externalTrigger", "externalTrigger", ValueType::Int},
    {"externalTriggerID", "externalTriggerID", ValueType::Text},
    {"externalTriggerPassword", "externalTriggerPassword", ValueType::Text},
    {"hrSensor", "hrSensor", ValueType::Int},
    {"powerSensor", "powerSensor", ValueType::Int},
    {"imuOrientationFront", "imuOrientationFront", ValueType::Text},
    {"imuOrientationTop", "imuOrientationTop", ValueType::Text},
    {"imuOrientationRight", "imuOrientationRight", ValueType::Text},
    {"sensorSelectCh1", "sensorCh1", ValueType::Text},
    {"sensorSelectCh2", "sensorCh2", ValueType::Text},
    {"sensorSelectCh3", "sensorCh3", ValueType::Text},
    {"sensorSelectCh4", "sensorCh4", ValueType::Text},
    {"sensorSelectCh5", "sensorCh5", ValueType::Text},
    {"sensorSelectCh6", "sensorCh6", ValueType::Text},
    {"sensorSelectCh7", "sensorCh7", ValueType::Text},
    {"sensorSelectCh8", "sensorCh8", ValueType::Text},
};

// Returns -1 for a character that is no hex digit, which decodeComponent() uses to tell a real
// escape from a stray percent sign.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Undoes form encoding: "Run+01%2B" becomes "Run 01+". The bytes are gathered first and read as
// UTF-8 at the end, because one character may span several escapes: %C3%A9 is a single é, and
// decoding each escape alone would break it.
QString decodeComponent(const QByteArray &in)
{
    QByteArray out;
    out.reserve(in.size());
    for (int i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        if (c == '+') {
            // Only a literal plus means a space. One written as %2B is produced by the escape
            // branch and is not looked at again.
            out.append(' ');
        } else if (c == '%' && i + 2 < in.size() && hexDigit(in.at(i + 1)) >= 0
                   && hexDigit(in.at(i + 2)) >= 0) {
            // For %41 this is 4 * 16 + 1 = 65, the letter A. An incomplete or invalid escape such
            // as "%4" at the end or "%zz" does not get here and is copied unchanged.
            out.append(char(hexDigit(in.at(i + 1)) * 16 + hexDigit(in.at(i + 2))));
            // Skips the two digits just used, so that they are not copied as text as well.
            i += 2;
        } else {
            out.append(c);
        }
    }
    return QString::fromUtf8(out);
}

// Passes the length explicitly, since request bodies may hold zero bytes that would end a C string
// early. toStd() does the same on the way back.
QByteArray toBytes(const std::string &s)
{
    return QByteArray(s.data(), int(s.size()));
}

std::string toStd(const QByteArray &b)
{
    return std::string(b.constData(), size_t(b.size()));
}

// Handlers and faults are keyed by the path without its leading slash: "/config" gives "config",
// and "/" gives the empty route of the connection check. Just one slash is removed.
QString routeOf(const QString &path)
{
    return path.startsWith(QLatin1Char('/')) ? path.mid(1) : path;
}

// A run name the folder can serve: a bare file name, nothing that walks out of the folder.
bool isBareFileName(const QString &name)
{
    // The two dot names contain no separator, so the character loop below would let them through
    // although they name directories.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // Separators of both styles and control characters are refused, so "sub/dir.jol" and
    // "new\nline.jol" fail here. Spaces, percent signs and accented letters pass.
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

// The header under which start() parks a multipart Content-Type. record() turns it back into
// Content-Type for the log, and handleUpload() reads the part boundary from it, so the three
// places must agree on this name.
const char kOriginalContentType[] = "X-UnitSim-Original-Content-Type";

// The server's end of the connection a request came on, found among the process's sockets by
// its two ports (the library does not hand its sockets to the handlers); -1 when none is.
int serverSocketOf(int serverPort, int clientPort)
{
    QList<int> fds;
    for (const QString &entry : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System))
        fds << entry.toInt();
    // Without a /proc listing, the first 4096 descriptor numbers are probed instead. Numbers that
    // are not open sockets fail getsockname() and are passed over.
    if (fds.isEmpty()) {
        for (int fd = 0; fd < 4096; ++fd)
            fds << fd;
    }
    for (const int fd : fds) {
        sockaddr_in local {};
        socklen_t size = sizeof local;
        // The port fields are in network byte order, hence ntohs(). Checking the local port first
        // matters when the client lives in the same process: with server port 8080 and client port
        // 50000, the client's own socket has 50000 as its local port and is rejected here.
        if (getsockname(fd, reinterpret_cast<sockaddr *>(&local), &size) != 0 || local.sin_family != AF_INET
            || ntohs(local.sin_port) != serverPort)
            continue;
        sockaddr_in peer {};
        size = sizeof peer;
        // The listening socket has the right local port too, but no peer, so getpeername() fails
        // on it. The client's port then picks one connection out of several open at once.
        if (getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &size) != 0 || ntohs(peer.sin_port) != clientPort)
            continue;
        return fd;
    }
    return -1;
}

} // namespace

// Matches without regard to case, so "PRO5" finds Pro5. An unknown name returns false and leaves
// *kind as it was; kind may be null when the caller just wants to test a name.
bool kindFromName(const QString &name, UnitKind *kind)
{
    for (const KindInfo &k : kKinds) {
        if (name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0) {
            if (kind)
                *kind = k.kind;
            return true;
        }
    }
    return false;
}

QString kindName(UnitKind kind)
{
    return QLatin1String(info(kind).name);
}

QStringList kindNames()
{
    QStringList names;
    for (const KindInfo &k : kKinds)
        names << QLatin1String(k.name);
    return names;
}

// Empty for V2, which reports no product name.
QString productName(UnitKind kind)
{
    return QLatin1String(info(kind).product);
}

// The first entry is the factory mode that factoryReset() picks when the options name none.
QStringList runModes(UnitKind kind)
{
    return QString::fromLatin1(info(kind).modes).split(QLatin1Char(','));
}

QString defaultFirmware(UnitKind kind)
{
    return QLatin1String(info(kind).firmware);
}

// Run names that strain a client: paths that leave a folder, separators, dot names, an empty name,
// a control character and text that needs URL encoding. "%41" is in there because a name decoded
// twice would turn it into "A". Keep huge.jol last, since addOddRuns() gives the last entry its
// oversized listing.
QStringList oddRunNames()
{
    return {QStringLiteral("../escape.jol"),
            QStringLiteral("/etc/absolute.jol"),
            QStringLiteral("sub/dir.jol"),
            QStringLiteral("back\\slash.jol"),
            QStringLiteral(".."),
            QStringLiteral("."),
            QString(),
            QStringLiteral("new\nline.jol"),
            QStringLiteral("Run 01 + b&c=d#e%41.jol"),
            QString::fromUtf8("Descente \xc3\xa9t\xc3\xa9.jol"),
            QStringLiteral("huge.jol")};
}

// Splits a query string or form body into decoded pairs, in the order sent and with duplicates
// kept. "?a=1&&flag&b=x=y" gives a with "1", flag with an empty value, and b with "x=y". Splitting
// comes before decoding, so an escaped & or = stays part of its value.
QList<QPair<QString, QString>> decodeForm(const QByteArray &text)
{
    QList<QPair<QString, QString>> items;
    QByteArray t = text;
    if (t.startsWith('?'))
        t.remove(0, 1);
    if (t.isEmpty())
        return items;
    for (const QByteArray &pair : t.split('&')) {
        if (pair.isEmpty())
            continue;
        const int eq = pair.indexOf('=');
        // A bare word is kept as a key, because commands such as hrScan are recognised by their
        // presence and not by their value.
        if (eq < 0)
            items.append({decodeComponent(pair), QString()});
        else
            items.append({decodeComponent(pair.left(eq)), decodeComponent(pair.mid(eq + 1))});
    }
    return items;
}

// Gives a line such as "GET /download?download=a.jol (0 bytes) -> download a.jol". The query is
// shown as it was sent, still encoded.
QString RecordedRequest::logLine() const
{
    QString line = method + QLatin1Char(' ') + path;
    if (!rawQuery.isEmpty())
        line += QLatin1Char('?') + QString::fromUtf8(rawQuery);
    // arg() applies to the literal alone, so a "%1" inside the path, query or command is not
    // mistaken for a placeholder.
    return line + QStringLiteral(" (%1 bytes) -> ").arg(body.size()) + command;
}

namespace {
// The value of a request's parameter, or null when the request has none of that name.
const QString *paramOf(const QList<QPair<QString, QString>> &params, const char *key)
{
    // The first match wins when a name is repeated. The pointer leads into the caller's list and
    // lasts no longer than that list; being a pointer, it also tells an absent parameter from an
    // empty one.
    for (const auto &p : params) {
        if (p.first == QLatin1String(key))
            return &p.second;
    }
    return nullptr;
}

// The command a request carries, named as the unit's handlers below understand it.
QString commandOf(const QString &method, const QString &route, const QList<QPair<QString, QString>> &params,
                  bool isForm)
{
    // These tests must follow the same order as handle(), handleConfig() and handleBike(). If a
    // request carries two commands, the log would otherwise name one while the unit carries out
    // the other.
    auto has = [&](const char *key) { return paramOf(params, key) != nullptr; };
    auto value = [&](const char *key) {
        const QString *found = paramOf(params, key);
        return found ? *found : QString();
    };
    const bool get = method == QLatin1String("GET");
    if (get && route.isEmpty())
        return QStringLiteral("connection check");
    if (get && route == QLatin1String("jsonConfig"))
        return QStringLiteral("read configuration");
    if (get && route == QLatin1String("jsonBikeConfig"))
        return QStringLiteral("read bike configuration");
    if (get && route == QLatin1String("jsonFileList"))
        return QStringLiteral("read run list");
    if (get && route == QLatin1String("sensorLiveData"))
        return QStringLiteral("live data");
    if (route == QLatin1String("config") && (get || isForm)) {
        if (has("hrScan"))
            return QStringLiteral("scan heart-rate sensor");
        if (has("powerMeterScan"))
            return QStringLiteral("scan power meter");
        if (has("configAPP"))
            return isForm ? QStringLiteral("apply configuration (form)") : QStringLiteral("apply configuration");
        if (has("applyAutoPause"))
            return QStringLiteral("set auto pause ") + value("autoPause");
        if (has("calibrateSensors"))
            return QStringLiteral("calibrate sensors");
        if (has("resetSensorsCalibration"))
            return QStringLiteral("reset calibration");
        if (has("format_SD"))
            return QStringLiteral("format card");
        if (has("factory_reset"))
            return QStringLiteral("factory reset");
        return QStringLiteral("configuration page");
    }
    if (get && route == QLatin1String("bike")) {
        if (has("configBike"))
            return QStringLiteral("apply bike configuration");
        if (has("newProfile"))
            return QStringLiteral("create profile");
        if (has("loadProfile"))
            return QStringLiteral("load profile ") + value("riderProfiles");
        if (has("deleteConfigBike"))
            return QStringLiteral("delete profile");
        return QStringLiteral("bike page");
    }
    if (get && route == QLatin1String("download"))
        return QStringLiteral("download ") + value("download");
    if (get && route == QLatin1String("delete"))
        return QStringLiteral("delete ") + value("delete");
    if (method == QLatin1String("POST") && route == QLatin1String("fupload"))
        return QStringLiteral("firmware upload");
    return QStringLiteral("unknown");
}
} // namespace

// Header names compare without regard to case, as HTTP has them. The first match is returned, and
// a missing header looks the same as an empty one.
QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return QByteArray();
}

// The first value of that name, or an empty string when there is none. Use paramKeys() to tell a
// missing parameter from an empty one.
QString RecordedRequest::param(const QString &key) const
{
    for (const auto &p : params) {
        if (p.first == key)
            return p.second;
    }
    return QString();
}

// Keys in the order sent, with repeats, so a caller can check the exact shape of a request.
QStringList RecordedRequest::paramKeys() const
{
    QStringList keys;
    for (const auto &p : params)
        keys << p.first;
    return keys;
}

// The unit's state together with the server that exposes it. The mutex is not recursive, so a
// method that locks it must not be called by one that already holds it.
struct Simulator::Private {
    struct AddedRun {
        QString name;
        QByteArray content;
        // The size shown in the run list, which may differ from the content: a zero or positive
        // value is reported as it stands.
        qint64 listedSize;
    };

    Options options;

    mutable std::mutex mutex; // guards everything below
    QJsonObject config;
    QList<QPair<QString, QJsonObject>> profiles;
    // Becomes empty when the last profile is deleted. The next configBike, newProfile or
    // addProfile() then sets it again.
    QString currentProfile;
    QJsonObject liveOverrides;
    // Counts live-data reads and serves as the clock of liveDocument(), so the values depend on
    // the number of reads and not on real time.
    quint64 liveCounter = 0;
    // Survives a factory reset and a restart of the server, so a folder file deleted once stays
    // out of sight for the life of the simulator.
    QSet<QString> hiddenFiles; // folder files deleted through the unit
    QList<AddedRun> addedRuns;
    QByteArray firmware;
    QList<RecordedRequest> log;
    // Keyed by route without the leading slash; "*" stands for routes that have no entry of their
    // own.
    QHash<QString, Fault> faults;

    // From here on come the members for running the server, not the unit's state. start() and
    // stop() create and destroy the server and its thread, and are meant to be called from the
    // owner's side, since stop() joins that thread.
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    // Atomic because body providers poll it between writes without taking a lock.
    std::atomic<bool> stopping {false};
    // Kept apart from the state mutex, so a handler can sleep in waitFor() while other requests
    // and the accessors go on.
    std::mutex waitMutex;
    std::condition_variable waitCv;

    void factoryReset();
    QJsonObject defaultProfile() const;

    bool waitFor(int ms); // false when the server is stopping
    Fault faultFor(const QString &route) const;
    void record(const httplib::Request &req, const QList<QPair<QString, QString>> &params, const QString &command);

    void handle(const httplib::Request &req, httplib::Response &res);
    void answerJson(httplib::Response &res, const QString &root, const QJsonValue &value,
                    const Fault &fault);
    void handleConfig(const QList<QPair<QString, QString>> &params, httplib::Response &res);
    void handleBike(const QList<QPair<QString, QString>> &params, httplib::Response &res);
    void handleDownload(const QString &name, const Fault &fault, httplib::Response &res);
    void sendBody(httplib::Response &res, const QByteArray &content, const char *type, const Fault &fault);
    void handleDelete(const QString &name, httplib::Response &res);
    void handleUpload(const httplib::Request &req, httplib::Response &res);

    QJsonObject bikeDocument() const; // caller holds the mutex
    QJsonArray fileList() const;      // caller holds the mutex
    QJsonObject liveDocument();       // caller holds the mutex
    // The caller holds the mutex here too. On success either content or path is filled, depending
    // on whether the run is held in memory or lies in the folder.
    bool findRun(const QString &name, QByteArray *content, QString *path) const;
};

// Builds the configuration from the options and the kind's row, then replaces the old one whole,
// so members added by setConfigValue() vanish. Runs, faults, live overrides and the log are left
// alone. It takes no lock itself: the constructor calls it before a server exists, and
// handleConfig() calls it with the mutex held.
void Simulator::Private::factoryReset()
{
    const KindInfo &k = info(options.kind);
    const QString fw = options.firmware.isEmpty() ? QString::fromLatin1(k.firmware) : options.firmware;
    QJsonObject c;
    c.insert(QStringLiteral("serialNumber"), 210457);
    // As a number the version loses its trailing zeros: "3.10" is sent as 3.1. Text that is no
    // number becomes 0.
    if (options.firmwareAsNumber)
        c.insert(QStringLiteral("fwVersion"), fw.toDouble());
    else
        c.insert(QStringLiteral("fwVersion"), fw);
    c.insert(QStringLiteral("Device_Name"), options.deviceName);
    if (!isV2(options.kind))
        c.insert(QStringLiteral("primaryProductName"), QString::fromLatin1(k.product));
    const QStringList modes = runModes(options.kind);
    c.insert(QStringLiteral("JOL_Mode"), options.runMode.isEmpty() ? modes.first() : options.runMode);
    c.insert(QStringLiteral("Sampling_Rate"), QStringLiteral("1000"));
    c.insert(QStringLiteral("Sampling_Mode"), QStringLiteral("DIGITAL"));
    c.insert(QStringLiteral("AP_password"), QStringLiteral("sim-password"));
    c.insert(QStringLiteral("connect_W"), QStringLiteral("0"));
    c.insert(QStringLiteral("W_SSID"), QString());
    c.insert(QStringLiteral("W_password"), QString());
    c.insert(QStringLiteral("Battery_voltage"), options.battery);
    if (!isV2(options.kind)) {
        for (int ch = 1; ch <= 8; ++ch)
            c.insert(QStringLiteral("calibrationCh%1").arg(ch), 0);
        c.insert(QStringLiteral("autoPause"), 0);
    }
    if (isPro(options.kind)) {
        c.insert(QStringLiteral("secondaryProductName"), QStringLiteral("NULL"));
        c.insert(QStringLiteral("lapType"), 0);
        // The first two connectors get their own number and the rest zero, as four hex digits: a
        // pro3 reports 0x0001, 0x0002 and 0x0000.
        for (int ch = 1; ch <= k.connectors; ++ch)
            c.insert(QStringLiteral("sensorCh%1").arg(ch),
                     QStringLiteral("0x%1").arg(ch <= 2 ? ch : 0, 4, 16, QLatin1Char('0')));
        const char *imu[] = {"imuCalibrationAccX", "imuCalibrationAccY", "imuCalibrationAccZ",
                             "imuCalibrationGyroX", "imuCalibrationGyroY", "imuCalibrationGyroZ"};
        // Consecutive values, 12 to 17, so that a client mixing up two axes shows a wrong number.
        int v = 12;
        for (const char *key : imu)
            c.insert(QLatin1String(key), v++);
        c.insert(QStringLiteral("imuOrientationFront"), QStringLiteral("X"));
        c.insert(QStringLiteral("imuOrientationTop"), QStringLiteral("Z"));
        c.insert(QStringLiteral("imuOrientationRight"), QStringLiteral("-Y"));
        c.insert(QStringLiteral("predefinedOrientation"), 0);
        c.insert(QStringLiteral("hrSensor"), 0);
        c.insert(QStringLiteral("hrSensorID"), QString());
        c.insert(QStringLiteral("powerSensor"), 0);
        c.insert(QStringLiteral("powerSensorID"), QString());
        c.insert(QStringLiteral("externalTrigger"), 0);
        c.insert(QStringLiteral("externalTriggerID"), QString());
        c.insert(QStringLiteral("externalTriggerPassword"), QString());
    }
    config = c;
    profiles = {{QStringLiteral("Default"), defaultProfile()}};
    currentProfile = QStringLiteral("Default");
}

// V2 names its fields differently from the later kinds, which number the suspension and wheel
// fields. The names must match those in bikeKeys(), or bikeDocument() would add the expected
// member empty beside this one. Values are text, like those that handleBike() stores from a query.
QJsonObject Simulator::Private::defaultProfile() const
{
    QJsonObject p;
    p.insert(QStringLiteral("riderName"), QStringLiteral("Rider"));
    p.insert(QStringLiteral("riderWeight"), QStringLiteral("75"));
    if (isV2(options.kind)) {
        p.insert(QStringLiteral("bikeModel"), QStringLiteral("Enduro 29"));
        p.insert(QStringLiteral("bikeSize"), QStringLiteral("L"));
        p.insert(QStringLiteral("forkTravel"), QStringLiteral("160"));
        p.insert(QStringLiteral("shockTravel"), QStringLiteral("65"));
        p.insert(QStringLiteral("bikeRearTravel"), QStringLiteral("150"));
        p.insert(QStringLiteral("wheelSize"), QStringLiteral("29"));
    } else {
        p.insert(QStringLiteral("model"), QStringLiteral("Enduro 29"));
        p.insert(QStringLiteral("size"), QStringLiteral("L"));
        p.insert(QStringLiteral("wheelMagnets"), QStringLiteral("1"));
        p.insert(QStringLiteral("suspTravel1"), QStringLiteral("160"));
        p.insert(QStringLiteral("suspTravel2"), QStringLiteral("65"));
        p.insert(QStringLiteral("wheelTravel2"), QStringLiteral("150"));
        p.insert(QStringLiteral("wheelSize1"), QStringLiteral("29"));
        p.insert(QStringLiteral("wheelSize2"), QStringLiteral("29"));
    }
    return p;
}

// A sleep that stop() can cut short. With no time to wait it still reports whether the server is
// stopping, so callers can use it as a plain check.
bool Simulator::Private::waitFor(int ms)
{
    if (ms <= 0)
        return !stopping;
    std::unique_lock<std::mutex> lock(waitMutex);
    // The predicate covers both a spurious wake-up and a stop that came before the wait began; in
    // the second case it returns at once.
    waitCv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping.load(); });
    return !stopping;
}

// The route's own fault replaces the "*" fault completely; the two are not merged. With neither
// set, a default Fault is returned. It takes the mutex, so the caller must not hold it.
Fault Simulator::Private::faultFor(const QString &route) const
{
    std::lock_guard<std::mutex> lock(mutex);
    auto it = faults.constFind(route);
    if (it != faults.constEnd())
        return it.value();
    it = faults.constFind(QStringLiteral("*"));
    return it != faults.constEnd() ? it.value() : Fault();
}

void Simulator::Private::record(const httplib::Request &req,
                                const QList<QPair<QString, QString>> &params, const QString &command)
{
    RecordedRequest r;
    r.method = QString::fromStdString(req.method);
    r.path = QString::fromStdString(req.path);
    // The query is cut from the raw target because it is kept here undecoded, as the client wrote
    // it.
    const QByteArray target = toBytes(req.target);
    const int q = target.indexOf('?');
    if (q >= 0)
        r.rawQuery = target.mid(q + 1);
    for (const auto &h : req.headers) {
        QByteArray name = toBytes(h.first);
        // Undoes the renaming made in start(), so the log shows the header the client sent.
        if (name == kOriginalContentType)
            name = QByteArrayLiteral("Content-Type");
        r.headers.append({name, toBytes(h.second)});
    }
    r.body = toBytes(req.body);
    r.params = params;
    r.command = command;
    // The record is built before locking, so copying a large upload body does not hold up other
    // requests.
    std::lock_guard<std::mutex> lock(mutex);
    log.append(r);
}

// Wraps the value under root and sends it, or a damaged form of it as the fault asks. The damaged
// forms return early, so padding, chunking and dropping apply to a Normal body alone.
void Simulator::Private::answerJson(httplib::Response &res, const QString &root,
                                    const QJsonValue &value, const Fault &fault)
{
    res.status = 200;
    switch (fault.body) {
    case Fault::Body::MalformedJson: {
        QJsonObject doc;
        doc.insert(root, value);
        // Half of the compact text cannot be a complete document: {"config":{}} has 13 characters
        // and is cut to the 6 of {"conf.
        const QByteArray json = QJsonDocument(doc).toJson(QJsonDocument::Compact);
        res.set_content(toStd(json.left(json.size() / 2)), "application/json");
        return;
    }
    case Fault::Body::MissingRoot: {
        QJsonObject doc;
        doc.insert(QStringLiteral("status"), QStringLiteral("ok"));
        res.set_content(toStd(QJsonDocument(doc).toJson(QJsonDocument::Compact)), "application/json");
        return;
    }
    case Fault::Body::Empty:
        res.set_content(std::string(), "application/json");
        return;
    case Fault::Body::Array:
        res.set_content("[1,2,3]", "application/json");
        return;
    case Fault::Body::EmptyRoot:
    case Fault::Body::HalfRoot: {
        QJsonObject member;
        if (fault.body == Fault::Body::HalfRoot) {
            // Keeps the first, third, fifth member and so on in the object's key order. A value
            // that is not an object, such as the run list, gives an empty object here, the same as
            // EmptyRoot.
            const QJsonObject whole = value.toObject();
            int n = 0;
            for (auto it = whole.begin(); it != whole.end(); ++it) {
                if (n++ % 2 == 0)
                    member.insert(it.key(), it.value());
            }
        }
        QJsonObject doc;
        doc.insert(root, member);
        res.set_content(toStd(QJsonDocument(doc).toJson(QJsonDocument::Compact)), "application/json");
        return;
    }
    case Fault::Body::Normal:
        break;
    }
    QJsonObject doc;
    // An empty root means that the value is the document itself, which is how handle() sends live
    // data.
    if (root.isEmpty() && value.isObject())
        doc = value.toObject();
    else
        doc.insert(root, value);
    const QByteArray json = QJsonDocument(doc).toJson(QJsonDocument::Compact);
    // Spaces after the closing brace keep the document valid JSON, so a client is tested on size
    // alone. A padTo no larger than the document changes nothing.
    if (fault.padTo > json.size()) {
        // The padding streams from one small block: a huge document costs the unit nothing.
        auto shared = std::make_shared<QByteArray>(json);
        const size_t total = size_t(fault.padTo);
        if (fault.noLength) {
            // Chunked: the client learns the size only by reading it.
            res.set_chunked_content_provider(
                "application/json", [this, shared, total](size_t offset, httplib::DataSink &sink) {
                    static const QByteArray spaces(64 * 1024, ' ');
                    // The library calls this again and again until the body is complete. Giving up
                    // here ends the transfer, so that stop() need not wait for a huge body to
                    // finish.
                    if (stopping)
                        return false;
                    if (offset >= total) {
                        sink.done();
                        return true;
                    }
                    // The document goes out first, then blocks of spaces. For a 20-byte document
                    // padded to 100000 the writes are 20, 65536 and 34444 bytes.
                    if (offset < size_t(shared->size()))
                        return sink.write(shared->constData() + offset, size_t(shared->size()) - offset);
                    return sink.write(spaces.constData(), std::min(total - offset, size_t(spaces.size())));
                });
            return;
        }
        // The same stream with its length announced. Here the library keeps count and passes the
        // bytes still due as length, so no end marker is needed.
        res.set_content_provider(total, "application/json",
                                 [this, shared](size_t offset, size_t length, httplib::DataSink &sink) {
                                     static const QByteArray spaces(64 * 1024, ' ');
                                     if (stopping)
                                         return false;
                                     if (offset < size_t(shared->size()))
                                         return sink.write(shared->constData() + offset, size_t(shared->size()) - offset);
                                     return sink.write(spaces.constData(), std::min(length, size_t(spaces.size())));
                                 });
        return;
    }
    sendBody(res, json, "application/json", fault);
}

// Every member a unit of the kind puts into its bike document, whatever the profile holds.
static QStringList bikeKeys(UnitKind kind)
{
    // These names are shared by the kinds; what follows adds the kind's own. bikeDocument() fills
    // in the ones a profile lacks, so a name missing here appears only if the profile holds it.
    QStringList keys {"riderName", "riderWeight", "location", "trailName", "terrainType", "weather", "runScore",
                      "stemLength", "stemSpacers", "handlebarLength", "handlebarRise", "brakesModel", "brakesPads",
                      "notes"};
    const QStringList damper {"Model", "TuningVersion", "AirPressurePositive", "AirPressureNegative",
                              "AirPressureRampUp", "Spring", "Preload", "Token", "SAG", "HSC", "LSC", "HSR", "LSR",
                              "CompressionHSLSthreshold", "ReboundHSLSthreshold"};
    const QStringList tyre {"Tyre", "TyrePressure", "TyreInsert", "SpokesTension"};
    if (isV2(kind)) {
        keys << "bikeModel" << "bikeSize" << "forkTravel" << "wheelSize" << "shockTravel" << "bikeRearTravel";
        // Prefix and field join into names such as forkSpring and shockSAG; the wheel loop below
        // gives frontTyre and rearTyrePressure.
        for (const char *damperName : {"fork", "shock"}) {
            for (const QString &f : damper)
                keys << QLatin1String(damperName) + f;
        }
        for (const char *wheel : {"front", "rear"}) {
            for (const QString &f : tyre)
                keys << QLatin1String(wheel) + f;
        }
        return keys;
    }
    keys << "model" << "size" << "wheelMagnets";
    // Four numbered sets whatever the number of connectors, giving names such as suspSpring1 and
    // wheelTyrePressure2.
    for (int s = 1; s <= 4; ++s) {
        QStringList fields {"suspTravel", "wheelTravel", "suspSensorLength"};
        for (const QString &f : damper)
            fields << QStringLiteral("susp") + f;
        for (const QString &f : tyre)
            fields << QStringLiteral("wheel") + f;
        fields << "wheelSize";
        for (const QString &f : fields)
            keys << f + QString::number(s);
    }
    return keys;
}

// Starts from the current profile's fields, adds the missing ones empty and then the list of
// profiles. With no current profile the bike fields are all empty.
QJsonObject Simulator::Private::bikeDocument() const
{
    QJsonObject doc;
    for (const auto &p : profiles) {
        if (p.first == currentProfile)
            doc = p.second;
    }
    // A field the profile never set is sent empty, as the unit sends it.
    for (const QString &key : bikeKeys(options.kind)) {
        if (!doc.contains(key))
            doc.insert(key, QString());
    }
    // Inserted after the profile's fields on purpose: configBike stores whatever parameters it
    // gets, and one called riderProfiles must not displace the real list.
    doc.insert(QStringLiteral("currentRiderProfile"), currentProfile);
    QJsonArray names;
    for (const auto &p : profiles)
        names.append(QJsonObject {{QStringLiteral("name"), p.first}});
    doc.insert(QStringLiteral("riderProfiles"), names);
    return doc;
}

// Folder files come first, sorted by name, then the added runs in the order they were added. The
// folder is read afresh on each call, so files put there later show up. Symbolic links are left
// out, in line with findRun().
QJsonArray Simulator::Private::fileList() const
{
    QJsonArray list;
    if (!options.runsDir.isEmpty()) {
        const QFileInfoList files = QDir(options.runsDir).entryInfoList(
            QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &fi : files) {
            if (hiddenFiles.contains(fi.fileName()))
                continue;
            if (options.listSizes)
                list.append(QJsonObject {{QStringLiteral("name"), fi.fileName()},
                                         {QStringLiteral("size"), double(fi.size())}});
            else
                list.append(QJsonObject {{QStringLiteral("name"), fi.fileName()}});
        }
    }
    for (const AddedRun &r : addedRuns) {
        if (r.listedSize == Simulator::NotListed || !options.listSizes) {
            list.append(QJsonObject {{QStringLiteral("name"), r.name}});
            continue;
        }
        const qint64 size = r.listedSize >= 0 ? r.listedSize : r.content.size();
        list.append(QJsonObject {{QStringLiteral("name"), r.name},
                                 {QStringLiteral("size"), double(size)}});
    }
    return list;
}

// Not const, because a read moves the clock on by 0.15. Two clients polling at once therefore
// share one sequence of values.
QJsonObject Simulator::Private::liveDocument()
{
    const double t = double(liveCounter++) * 0.15;
    QJsonObject doc;
    // Kinds without PRO connectors have a count of 0 and get two channels.
    const int channels = qMax(info(options.kind).connectors, 2);
    // A sine between 0.45 and 2.85, shifted by one radian per channel so that they differ. On the
    // first read t is 0, and ch1 is 1.65 + 1.2 * sin(1), about 2.66.
    for (int ch = 1; ch <= channels; ++ch)
        doc.insert(QStringLiteral("ch%1").arg(ch), 1.65 + 1.2 * qSin(t + ch));
    doc.insert(QStringLiteral("Acc X"), 0.05 * qSin(t));
    doc.insert(QStringLiteral("Acc Y"), 0.05 * qCos(t));
    doc.insert(QStringLiteral("Acc Z"), 1.0);
    doc.insert(QStringLiteral("Gyro X"), 2.0 * qSin(t));
    doc.insert(QStringLiteral("Gyro Y"), 2.0 * qCos(t));
    doc.insert(QStringLiteral("Gyro Z"), 0.0);
    doc.insert(QStringLiteral("GPS Fix"), QStringLiteral("3D"));
    doc.insert(QStringLiteral("GPS Satellites"), QStringLiteral("9"));
    doc.insert(QStringLiteral("Latitude"), 45.923411);
    doc.insert(QStringLiteral("Longitude"), 6.869574);
    doc.insert(QStringLiteral("Elevation"), 1035.4);
    doc.insert(QStringLiteral("GPS Speed"), 0.0);
    // Overrides go in last, so they can replace a computed value or add a member of their own.
    for (auto it = liveOverrides.constBegin(); it != liveOverrides.constEnd(); ++it)
        doc.insert(it.key(), it.value());
    return doc;
}

bool Simulator::Private::findRun(const QString &name, QByteArray *content, QString *path) const
{
    // Added runs are looked up before the name is checked, which lets names such as
    // "../escape.jol" be served from memory. They also win over a folder file of the same name and
    // are not affected by hiddenFiles.
    for (const AddedRun &r : addedRuns) {
        if (r.name == name) {
            *content = r.content;
            return true;
        }
    }
    if (options.runsDir.isEmpty() || !isBareFileName(name) || hiddenFiles.contains(name))
        return false;
    const QFileInfo fi(QDir(options.runsDir).filePath(name));
    // isFile() follows links, so the link test is needed to keep out one that points at a file
    // elsewhere.
    if (!fi.isFile() || fi.isSymLink())
        return false;
    *path = fi.absoluteFilePath();
    return true;
}

// Carries out one command, the first found in the order tested, and answers OK unless no command
// is given. Scans are treated apart because they take time.
void Simulator::Private::handleConfig(const QList<QPair<QString, QString>> &params,
                                      httplib::Response &res)
{
    auto has = [&](const char *key) { return paramOf(params, key) != nullptr; };
    auto value = [&](const char *key) {
        const QString *found = paramOf(params, key);
        return found ? *found : QString();
    };
    res.status = 200;
    res.set_content("OK", "text/plain");

    if (has("hrScan") || has("powerMeterScan")) {
        // Waits before taking the mutex, so the unit still answers other requests during a scan.
        // If the server stops meanwhile, no sensor is recorded.
        if (!waitFor(options.scanDelayMs))
            return;
        std::lock_guard<std::mutex> lock(mutex);
        if (has("hrScan")) {
            config.insert(QStringLiteral("hrSensor"), 1);
            config.insert(QStringLiteral("hrSensorID"), QStringLiteral("HRM-4F21"));
        } else {
            config.insert(QStringLiteral("powerSensor"), 1);
            config.insert(QStringLiteral("powerSensorID"), QStringLiteral("PWR-77C0"));
        }
        return;
    }

    std::lock_guard<std::mutex> lock(mutex);
    if (has("configAPP")) {
        // Parameters are applied as they come, so a repeated key ends with its last value, whereas
        // the lookups through value() use the first.
        for (const auto &p : params) {
            for (const ConfigKey &k : kConfigKeys) {
                if (p.first != QLatin1String(k.written))
                    continue;
                if (k.type == ValueType::Int)
                    config.insert(QLatin1String(k.stored), p.second.toInt());
                else
                    config.insert(QLatin1String(k.stored), p.second);
            }
        }
    } else if (has("applyAutoPause")) {
        config.insert(QStringLiteral("autoPause"), value("autoPause").toInt());
    } else if (has("calibrateSensors")) {
        // Gives each channel its own value, from 1860 for channel 1 to 1930 for channel 8, easily
        // told from the zeros of a reset.
        for (int ch = 1; ch <= 8; ++ch)
            config.insert(QStringLiteral("calibrationCh%1").arg(ch), 1850 + 10 * ch);
    } else if (has("resetSensorsCalibration")) {
        for (int ch = 1; ch <= 8; ++ch)
            config.insert(QStringLiteral("calibrationCh%1").arg(ch), 0);
    } else if (has("format_SD")) {
        // Files in the folder are hidden and stay on disk; added runs are dropped from memory.
        // Names put into the folder afterwards are listed again, unless they match a hidden one.
        for (const QJsonValue &v : fileList())
            hiddenFiles.insert(v.toObject().value(QStringLiteral("name")).toString());
        addedRuns.clear();
    } else if (has("factory_reset")) {
        for (const QJsonValue &v : fileList())
            hiddenFiles.insert(v.toObject().value(QStringLiteral("name")).toString());
        addedRuns.clear();
        // Runs under the lock taken above, so clients see either the old configuration or the
        // complete new one.
        factoryReset();
    } else {
        res.set_content("<html><body>JOL unit configuration</body></html>", "text/html");
    }
}

void Simulator::Private::handleBike(const QList<QPair<QString, QString>> &params,
                                    httplib::Response &res)
{
    // Writes *found on each call that passes it, so one flag can be reused for the commands below
    // without being cleared in between.
    auto value = [&](const char *key, bool *found = nullptr) {
        for (const auto &p : params) {
            if (p.first == QLatin1String(key)) {
                if (found)
                    *found = true;
                return p.second;
            }
        }
        if (found)
            *found = false;
        return QString();
    };
    res.status = 200;
    res.set_content("OK", "text/plain");
    std::lock_guard<std::mutex> lock(mutex);
    bool found = false;
    value("configBike", &found);
    if (found) {
        // After the last profile was deleted there is nothing to write into, so a new one is made
        // first; with an empty list it is called "Profile 1".
        if (currentProfile.isEmpty()) {
            currentProfile = QStringLiteral("Profile %1").arg(profiles.size() + 1);
            profiles.append({currentProfile, QJsonObject()});
        }
        for (auto &p : profiles) {
            if (p.first != currentProfile)
                continue;
            for (const auto &item : params) {
                // Any parameter becomes a field, known or not. The command word itself is left
                // out, or it would come back in the bike document.
                if (item.first != QLatin1String("configBike"))
                    p.second.insert(item.first, item.second);
            }
        }
        return;
    }
    value("newProfile", &found);
    if (found) {
        // The new profile starts as a copy of the current one and becomes current itself.
        QJsonObject fields;
        for (const auto &p : profiles) {
            if (p.first == currentProfile)
                fields = p.second;
        }
        int n = profiles.size() + 1;
        auto taken = [this](const QString &name) {
            for (const auto &p : profiles) {
                if (p.first == name)
                    return true;
            }
            return false;
        };
        // The count alone may name an existing profile: with "Default" and "Profile 3" the first
        // try is "Profile 3", which is taken, so the result is "Profile 4". Names must stay unique
        // because profiles are found by name.
        while (taken(QStringLiteral("Profile %1").arg(n)))
            ++n;
        currentProfile = QStringLiteral("Profile %1").arg(n);
        profiles.append({currentProfile, fields});
        return;
    }
    value("loadProfile", &found);
    if (found) {
        const QString name = value("riderProfiles");
        // An unknown name leaves the current profile as it was, and the answer is still OK.
        for (const auto &p : profiles) {
            if (p.first == name)
                currentProfile = name;
        }
        return;
    }
    value("deleteConfigBike", &found);
    if (found) {
        for (int i = 0; i < profiles.size(); ++i) {
            if (profiles.at(i).first == currentProfile) {
                profiles.removeAt(i);
                break;
            }
        }
        // Deleting moves on to the first profile left, or to none.
        currentProfile = profiles.isEmpty() ? QString() : profiles.first().first;
        return;
    }
    res.set_content("<html><body>JOL bike configuration</body></html>", "text/html");
}

// Finds the run under the lock and sends it in the way the fault asks. closeDelimited is
// considered first, then noLength, and sendBody() deals with the rest.
void Simulator::Private::handleDownload(const QString &name, const Fault &fault,
                                        httplib::Response &res)
{
    QByteArray content;
    QString path;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!findRun(name, &content, &path)) {
            res.status = 404;
            res.set_content("File not found", "text/plain");
            return;
        }
    }
    // An empty path means that the content came from memory. Folder files are read here, after the
    // lock is released, so a large run does not block other requests.
    if (!path.isEmpty()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            res.status = 500;
            res.set_content("Cannot read the file", "text/plain");
            return;
        }
        content = file.readAll();
    }
    res.status = 200;
    if (fault.closeDelimited) {
        // Sent as an old server would: no length and no chunks, the close of the connection
        // (one request per connection here) ends the body.
        auto shared = std::make_shared<QByteArray>(content);
        const size_t chunk = size_t(fault.chunkBytes > 0 ? fault.chunkBytes : 16 * 1024);
        const bool drop = fault.dropMidBody;
        res.set_content_provider("application/octet-stream", [shared, chunk, drop](size_t offset, httplib::DataSink &sink) {
            // Closed early, the run ends as if it were whole: nothing tells the client otherwise.
            if (offset >= size_t(shared->size()) || (drop && offset > 0)) {
                sink.done();
                return true;
            }
            // With the default chunk a 40000-byte run goes out as 16384, 16384 and 7232 bytes.
            const size_t n = std::min(chunk, size_t(shared->size()) - offset);
            return sink.write(shared->constData() + offset, n);
        });
        return;
    }
    if (fault.noLength) {
        auto shared = std::make_shared<QByteArray>(content);
        const size_t chunk = size_t(fault.chunkBytes > 0 ? fault.chunkBytes : 16 * 1024);
        const int pause = fault.chunkDelayMs;
        res.set_chunked_content_provider(
            "application/octet-stream", [this, shared, chunk, pause](size_t offset, httplib::DataSink &sink) {
                // The pause comes before each call but the first, so the start of the body arrives
                // at once. A stop during the pause breaks the transfer off.
                if (offset > 0 && !waitFor(pause))
                    return false;
                if (offset >= size_t(shared->size())) {
                    sink.done();
                    return true;
                }
                const size_t n = std::min(chunk, size_t(shared->size()) - offset);
                return sink.write(shared->constData() + offset, n);
            });
        return;
    }
    sendBody(res, content, "application/octet-stream", fault);
}

// The whole body at once, or in chunks with pauses, or cut after the first chunk.
void Simulator::Private::sendBody(httplib::Response &res, const QByteArray &content, const char *type,
                                  const Fault &fault)
{
    if (fault.chunkBytes <= 0 && !fault.dropMidBody) {
        res.set_content(toStd(content), type);
        return;
    }
    // A drop without a chunk size cuts in the middle: 50 bytes of a 100-byte body. qMax keeps the
    // chunk above zero for very short bodies, since a provider that writes nothing makes no
    // progress.
    const size_t chunk = size_t(fault.chunkBytes > 0 ? fault.chunkBytes : qMax(1, content.size() / 2));
    const int pause = fault.chunkDelayMs;
    const bool drop = fault.dropMidBody;
    auto shared = std::make_shared<QByteArray>(content);
    // The full size is announced even when the body will be cut, so the client can tell that bytes
    // are missing. A body that fits into the first chunk arrives whole, because the provider is
    // not called a second time.
    res.set_content_provider(size_t(content.size()), type,
                             [this, shared, chunk, pause, drop](size_t offset, size_t, httplib::DataSink &sink) {
                                 if (offset > 0) {
                                     if (drop || !waitFor(pause))
                                         return false;
                                 }
                                 const size_t n = std::min(chunk, size_t(shared->size()) - offset);
                                 return sink.write(shared->constData() + offset, n);
                             });
}

// Removes the first added run of that name, or else hides the folder file. If both exist, the
// first delete uncovers the folder file and a second one hides it.
void Simulator::Private::handleDelete(const QString &name, httplib::Response &res)
{
    std::lock_guard<std::mutex> lock(mutex);
    for (int i = 0; i < addedRuns.size(); ++i) {
        if (addedRuns.at(i).name == name) {
            addedRuns.removeAt(i);
            res.status = 200;
            res.set_content("File deleted", "text/plain");
            return;
        }
    }
    QByteArray content;
    QString path;
    if (!findRun(name, &content, &path)) {
        res.status = 404;
        res.set_content("File not found", "text/plain");
        return;
    }
    // The folder may hold someone's real runs: deleting through the unit only hides them.
    hiddenFiles.insert(name);
    res.status = 200;
    res.set_content("File deleted", "text/plain");
}

// Takes the multipart body apart by hand, since start() keeps the library from parsing it.
void Simulator::Private::handleUpload(const httplib::Request &req, httplib::Response &res)
{
    // Keep the first part's content: the firmware image.
    const QByteArray body = toBytes(req.body);
    QByteArray contentType;
    for (const auto &h : req.headers) {
        if (h.first == kOriginalContentType)
            contentType = toBytes(h.second);
    }
    const int b = contentType.indexOf("boundary=");
    QByteArray image;
    if (b >= 0) {
        // Skips the 9 characters of "boundary=" and takes the rest of the header. The boundary may
        // be quoted, but the quotes are not part of the delimiter in the body.
        QByteArray boundary = contentType.mid(b + 9);
        if (boundary.startsWith('"') && boundary.endsWith('"') && boundary.size() >= 2)
            boundary = boundary.mid(1, boundary.size() - 2);
        const QByteArray delimiter = "--" + boundary;
        const int start = body.indexOf(delimiter);
        const int headersEnd = start < 0 ? -1 : body.indexOf("\r\n\r\n", start);
        // The line break before the delimiter belongs to the delimiter, so it is searched for
        // along with it and does not end up in the image.
        const int end = headersEnd < 0 ? -1 : body.indexOf("\r\n" + delimiter, headersEnd);
        if (headersEnd >= 0 && end >= 0)
            image = body.mid(headersEnd + 4, end - headersEnd - 4);
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Stored even when empty, so firmwareReceived() reflects the latest upload and not an
        // earlier good one.
        firmware = image;
    }
    if (image.isEmpty()) {
        res.status = 400;
        res.set_content("No firmware image", "text/plain");
        return;
    }
    res.status = 200;
    res.set_content("Update Success! Rebooting...", "text/plain");
}

// The steps are in a fixed order: log, delay, error status, action, lost answer. A request is thus
// logged even if a fault stops it, and an error status leaves the unit unchanged.
void Simulator::Private::handle(const httplib::Request &req, httplib::Response &res)
{
    const QString path = QString::fromStdString(req.path);
    const QString route = routeOf(path);
    const QByteArray target = toBytes(req.target);
    const int q = target.indexOf('?');
    // A multipart upload does not count as a form: its Content-Type was renamed before this point,
    // so the value read here is empty.
    const bool isForm = req.method == "POST"
                        && QByteArray::fromStdString(req.get_header_value("Content-Type"))
                               .startsWith("application/x-www-form-urlencoded");
    const QList<QPair<QString, QString>> params =
        isForm ? decodeForm(toBytes(req.body)) : decodeForm(q >= 0 ? target.mid(q + 1) : QByteArray());
    record(req, params, commandOf(QString::fromStdString(req.method), route, params, isForm));

    const Fault fault = faultFor(route);
    // No lock is held during the delay, so other requests proceed. A stop in the meantime gives
    // 503 without acting.
    if (!waitFor(fault.delayMs)) {
        res.status = 503;
        return;
    }
    if (fault.status != 0) {
        res.status = fault.status;
        res.set_content(toStd(fault.text), "text/plain");
        return;
    }
    auto param = [&](const char *key) {
        for (const auto &p : params) {
            if (p.first == QLatin1String(key))
                return p.second;
        }
        return QString();
    };

    const bool get = req.method == "GET";
    if (get && route.isEmpty()) {
        res.status = 200;
        res.set_content("<html><body>JOL unit</body></html>", "text/html");
    } else if (get && route == QLatin1String("jsonConfig")) {
        // Copied under the lock and turned into text afterwards, so building and damaging the
        // answer does not hold up the accessors.
        QJsonObject c;
        {
            std::lock_guard<std::mutex> lock(mutex);
            c = config;
        }
        answerJson(res, QStringLiteral("config"), c, fault);
    } else if (get && route == QLatin1String("jsonBikeConfig")) {
        QJsonObject b;
        {
            std::lock_guard<std::mutex> lock(mutex);
            b = bikeDocument();
        }
        answerJson(res, QStringLiteral("bikeConfig"), b, fault);
    } else if (get && route == QLatin1String("jsonFileList")) {
        QJsonArray list;
        {
            std::lock_guard<std::mutex> lock(mutex);
            list = fileList();
        }
        answerJson(res, QStringLiteral("fileList"), list, fault);
    } else if (get && route == QLatin1String("sensorLiveData")) {
        QJsonObject live;
        {
            std::lock_guard<std::mutex> lock(mutex);
            live = liveDocument();
        }
        answerJson(res, QString(), live, fault);
    } else if (route == QLatin1String("config") && (get || isForm)) {
        handleConfig(params, res);
    } else if (get && route == QLatin1String("bike")) {
        handleBike(params, res);
    } else if (get && route == QLatin1String("download")) {
        handleDownload(param("download"), fault, res);
    } else if (get && route == QLatin1String("delete")) {
        handleDelete(param("delete"), res);
    } else if (req.method == "POST" && route == QLatin1String("fupload")) {
        handleUpload(req, res);
    } else {
        res.status = 404;
        res.set_content("Not found", "text/plain");
    }
    if (fault.closeAfterActing) {
        // The unit has done what was asked; its answer is lost with the connection. Nothing of
        // the answer leaves: the library's write of it fails on the closed socket.
        const int fd = serverSocketOf(port, req.remote_port);
        // The socket is shut down and not closed, because the library still owns the descriptor.
        // Closing it here would let its number be reused before the library closes it again.
        if (fd >= 0)
            ::shutdown(fd, SHUT_RDWR);
        else
            res.status = 599; // should never be seen: the test would count an answer
    }
}

// The unit is in its factory state from here on, so values, runs and faults can be set before
// start().
Simulator::Simulator(const Options &options)
    : d(new Private)
{
    d->options = options;
    d->factoryReset();
}

// Handlers use the private state through this, so the server thread must have ended before that
// state goes away.
Simulator::~Simulator()
{
    stop();
}

// Binds the given port, or a free one when port is 0 or less, and returns false if that fails. A
// running server is stopped first. The unit's configuration, runs, faults and log carry over from
// one start to the next.
bool Simulator::start(int port)
{
    stop();
    // stop() left this set; it must be cleared before the new server takes requests, or waitFor()
    // would end them at once.
    d->stopping = false;
    d->server.reset(new httplib::Server);
    httplib::Server &svr = *d->server;
    // One request per connection ("Connection: close"): an idle kept-alive connection would
    // hold a server thread, and stop(), for the library's keep-alive time-out.
    svr.set_keep_alive_max_count(1);
    // Multipart bodies are recorded raw: hide their type from the library's own parser.
    svr.set_pre_routing_handler([](const httplib::Request &creq, httplib::Response &) {
        auto &req = const_cast<httplib::Request &>(creq);
        auto it = req.headers.find("Content-Type");
        if (it != req.headers.end() && it->second.rfind("multipart/", 0) == 0) {
            // Copied before the erase, which destroys the string the iterator refers to.
            const std::string value = it->second;
            req.headers.erase(it);
            req.headers.emplace(kOriginalContentType, value);
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    auto handler = [this](const httplib::Request &req, httplib::Response &res) { d->handle(req, res); };
    svr.Get(".*", handler);
    svr.Post(".*", handler);
    svr.Put(".*", handler);
    svr.Delete(".*", handler);

    const char *host = "127.0.0.1";
    const int bound = port > 0 ? (svr.bind_to_port(host, port) ? port : -1) : svr.bind_to_any_port(host);
    if (bound <= 0) {
        d->server.reset();
        return false;
    }
    d->port = bound;
    // The reference stays valid because stop() joins this thread before it destroys the server.
    d->thread = std::thread([&svr] { svr.listen_after_bind(); });
    // The socket listens from the bind on; wait for the accept loop so isRunning() holds.
    for (int i = 0; i < 200 && !svr.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return true;
}

// Does nothing when no server exists, so it can be called repeatedly. The order is needed: wake
// the sleeping handlers, stop the listener, join the thread, and only then destroy the server.
void Simulator::stop()
{
    if (!d->server)
        return;
    {
        // Setting the flag under waitMutex closes the gap between a handler's check and its sleep;
        // without the lock the notification could fall into that gap and be missed.
        std::lock_guard<std::mutex> lock(d->waitMutex);
        d->stopping = true;
    }
    d->waitCv.notify_all();
    d->server->stop();
    if (d->thread.joinable())
        d->thread.join();
    d->server.reset();
}

bool Simulator::isRunning() const
{
    return d->server && d->server->is_running();
}

int Simulator::port() const
{
    // 0 before the first successful start; after stop() it still holds the last port, and so does
    // baseUrl().
    return d->port;
}

QString Simulator::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(d->port);
}

// A copy, so the caller can go through it while new requests are being logged.
QList<RecordedRequest> Simulator::requests() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->log;
}

// A request appears here before its delay and action, so its presence does not mean that the unit
// has finished with it. An empty log gives a default record.
RecordedRequest Simulator::lastRequest() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->log.isEmpty() ? RecordedRequest() : d->log.last();
}

void Simulator::clearRequests()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->log.clear();
}

// Replaces an earlier fault for the route, given without its leading slash. handle() copies the
// fault when a request comes in, so a change does not affect one already under way.
void Simulator::setFault(const QString &route, const Fault &fault)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->faults.insert(route, fault);
}

void Simulator::clearFaults()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->faults.clear();
}

QJsonObject Simulator::config() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->config;
}

// Stores the value with its own JSON type and under any name, without the whitelist and conversion
// that configAPP goes through.
void Simulator::setConfigValue(const QString &key, const QJsonValue &value)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->config.insert(key, value);
}

void Simulator::removeConfigValue(const QString &key)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->config.remove(key);
}

QJsonObject Simulator::bikeConfig() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->bikeDocument();
}

// The stored fields alone, without the empty ones that bikeConfig() fills in. An unknown name
// gives an empty object.
QJsonObject Simulator::profile(const QString &name) const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    for (const auto &p : d->profiles) {
        if (p.first == name)
            return p.second;
    }
    return QJsonObject();
}

QStringList Simulator::profileNames() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    QStringList names;
    for (const auto &p : d->profiles)
        names << p.first;
    return names;
}

QString Simulator::currentProfile() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->currentProfile;
}

// Replaces the fields of an existing profile of that name, which keeps names unique. The current
// profile changes only if there was none.
void Simulator::addProfile(const QString &name, const QJsonObject &fields)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    for (auto &p : d->profiles) {
        if (p.first == name) {
            p.second = fields;
            return;
        }
    }
    d->profiles.append({name, fields});
    if (d->currentProfile.isEmpty())
        d->currentProfile = name;
}

// Has no effect while there is no current profile.
void Simulator::setBikeValue(const QString &key, const QJsonValue &value)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    for (auto &p : d->profiles) {
        if (p.first == d->currentProfile)
            p.second.insert(key, value);
    }
}

void Simulator::setLiveValue(const QString &key, const QJsonValue &value)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->liveOverrides.insert(key, value);
}

// The same list that a client gets, so hidden files are missing here as well.
QStringList Simulator::runNames() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    QStringList names;
    for (const QJsonValue &v : d->fileList())
        names << v.toObject().value(QStringLiteral("name")).toString();
    return names;
}

// Does not look for an existing run of that name: both are listed, and the earlier one is the one
// downloaded.
void Simulator::addRun(const QString &name, const QByteArray &content, qint64 listedSize)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->addedRuns.append({name, content, listedSize});
}

void Simulator::addOddRuns()
{
    const QStringList names = oddRunNames();
    for (int i = 0; i < names.size(); ++i) {
        const QByteArray content = "odd run " + QByteArray::number(i);
        // The last name is listed as 3 GiB, 3221225472 bytes, more than a signed 32-bit number can
        // hold, while its content is a few bytes long. The LL suffix keeps the product itself from
        // overflowing.
        addRun(names.at(i), content, i == names.size() - 1 ? 3LL * 1024 * 1024 * 1024 : -1);
    }
}

// Empty before the first upload, and again after an upload in which no image was found.
QByteArray Simulator::firmwareReceived() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->firmware;
}

} // namespace UnitSim
