// unit-sim: serves a simulated acquisition unit on 127.0.0.1 until interrupted.
//   unit-sim --kind pro5 --port 8080 --runs DIR [--fw 3.4] [--mode MX] [--battery 15]
#include "unit-sim/unitsimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <cstdio>

#include <unistd.h>

namespace {
// A type that a signal handler may write; volatile makes the loop in main read it afresh on each
// pass.
volatile std::sig_atomic_t s_quit = 0;
// Does no more than set the flag, because stopping the simulator or writing to a stream is not
// allowed inside a signal handler. The loop in main does that work.
void onSignal(int)
{
    s_quit = 1;
}
} // namespace

// Reads the options, turns them into the simulator's settings and faults, then serves until SIGINT
// or SIGTERM. Returns 0 after such a stop, 1 when the port cannot be opened and 2 for a bad kind,
// fault or body. Qt's event loop is not run here; this thread sleeps and prints the request log.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("unit-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulated acquisition unit on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption kindOpt(QStringLiteral("kind"),
                                     QStringLiteral("Unit kind: %1.").arg(UnitSim::kindNames().join(QStringLiteral(", "))),
                                     QStringLiteral("kind"), QStringLiteral("pro5"));
    // With the default of 0 the chosen port is known only after the start, from the address
    // printed then.
    const QCommandLineOption portOpt(QStringLiteral("port"), QStringLiteral("TCP port (0: a free one)."),
                                     QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption runsOpt(QStringLiteral("runs"), QStringLiteral("Folder of the runs on the memory card."),
                                     QStringLiteral("dir"));
    const QCommandLineOption fwOpt(QStringLiteral("fw"), QStringLiteral("Firmware version text, e.g. 3.3."),
                                   QStringLiteral("version"));
    const QCommandLineOption modeOpt(QStringLiteral("mode"), QStringLiteral("Run mode, e.g. MX."),
                                     QStringLiteral("mode"));
    const QCommandLineOption batteryOpt(QStringLiteral("battery"), QStringLiteral("Battery level in percent."),
                                        QStringLiteral("percent"), QStringLiteral("80"));
    const QCommandLineOption delayOpt(QStringLiteral("slow-ms"), QStringLiteral("Delay every answer by this many ms."),
                                      QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption chunkOpt(QStringLiteral("download-chunk-delay-ms"),
                                      QStringLiteral("Send downloads in 64 KiB chunks with this pause between them."),
                                      QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption scanOpt(QStringLiteral("scan-ms"), QStringLiteral("Duration of a sensor scan."),
                                     QStringLiteral("ms"), QStringLiteral("3000"));
    const QCommandLineOption oddOpt(QStringLiteral("odd-names"),
                                    QStringLiteral("Also list runs with odd and hostile names."));
    const QCommandLineOption faultOpt(QStringLiteral("fault"),
                                      QStringLiteral("Answer a route with a status and a text body, e.g. jsonConfig=404 (repeatable)."),
                                      QStringLiteral("route=status"));
    const QCommandLineOption bodyOpt(QStringLiteral("body"),
                                     QStringLiteral("Spoil a route's JSON: route=malformed, route=noroot, route=empty, route=array, "
                                                    "route=emptyroot or route=halfroot (repeatable)."),
                                     QStringLiteral("route=kind"));
    const QCommandLineOption unlistedOpt(QStringLiteral("no-sizes"), QStringLiteral("List the runs without their sizes."));
    const QCommandLineOption cutOpt(QStringLiteral("download-cut"),
                                    QStringLiteral("Send downloads without a length and close after this many bytes."),
                                    QStringLiteral("bytes"));
    const QCommandLineOption closeOpt(QStringLiteral("close-after-acting"),
                                      QStringLiteral("Act on a route's requests, then close the connection without answering, "
                                                     "e.g. bike (repeatable)."),
                                      QStringLiteral("route"));
    parser.addOptions({kindOpt, portOpt, runsOpt, fwOpt, modeOpt, batteryOpt, delayOpt, chunkOpt, scanOpt,
                       oddOpt, faultOpt, bodyOpt, unlistedOpt, cutOpt, closeOpt});
    // Ends the program by itself for --help or an unknown option, so the code below sees only
    // options declared above.
    parser.process(app);

    QTextStream err(stderr);
    UnitSim::Options options;
    // Writes options.kind on success, so it has to come before the simulator is built from the
    // options.
    if (!UnitSim::kindFromName(parser.value(kindOpt), &options.kind)) {
        err << "unit-sim: unknown kind " << parser.value(kindOpt) << '\n';
        return 2;
    }
    // The folder, firmware and mode have no default; when left out they arrive as empty strings.
    options.runsDir = parser.value(runsOpt);
    options.firmware = parser.value(fwOpt);
    options.runMode = parser.value(modeOpt);
    options.battery = parser.value(batteryOpt).toInt();
    options.scanDelayMs = parser.value(scanOpt).toInt();
    // The switch is negative and the setting positive, so the sizes are listed unless --no-sizes
    // is given.
    options.listSizes = !parser.isSet(unlistedOpt);

    UnitSim::Simulator sim(options);
    // Base for the route faults below. Each starts as a copy of it, so a route with its own fault
    // keeps the delay of --slow-ms.
    UnitSim::Fault fault;
    fault.delayMs = parser.value(delayOpt).toInt();
    const int chunkDelay = parser.value(chunkOpt).toInt();
    if (chunkDelay > 0) {
        UnitSim::Fault slow = fault;
        // 65536 bytes, the size promised in the help text; a download of 1 MiB goes out in 16
        // chunks.
        slow.chunkBytes = 64 * 1024;
        slow.chunkDelayMs = chunkDelay;
        sim.setFault(QStringLiteral("download"), slow);
    }
    // Set only for a real delay, so without --slow-ms no fault is registered for "*".
    if (fault.delayMs > 0)
        sim.setFault(QStringLiteral("*"), fault);
    if (parser.isSet(cutOpt)) {
        // Starts from fault, not from slow, so it carries no pause between chunks.
        UnitSim::Fault cut = fault;
        // Without a length the client knows the end of the body only by the closed connection, so
        // it cannot tell from the header that bytes are missing.
        cut.closeDelimited = true;
        cut.dropMidBody = true;
        // Here the field holds the byte count at which the download is cut.
        cut.chunkBytes = parser.value(cutOpt).toInt();
        sim.setFault(QStringLiteral("download"), cut);
    }
    if (parser.isSet(oddOpt))
        sim.addOddRuns();
    for (const QString &spec : parser.values(faultOpt)) {
        const QStringList parts = spec.split(QLatin1Char('='));
        // Stays false unless there is exactly one '=' and a number after it, so "jsonConfig" and
        // "a=b=404" are both refused.
        bool ok = false;
        UnitSim::Fault f = fault;
        f.status = parts.size() == 2 ? parts.at(1).toInt(&ok) : 0;
        // Limits the status to the three-digit HTTP classes 1xx to 5xx. Past this test parts is
        // known to have two elements, which the at(1) below relies on.
        if (!ok || f.status < 100 || f.status > 599) {
            err << "unit-sim: bad --fault " << spec << '\n';
            return 2;
        }
        f.text = QByteArrayLiteral("Simulated error ") + parts.at(1).toUtf8();
        // "jsonConfig=404" ends here as status 404 with the text "Simulated error 404" for the
        // route jsonConfig.
        sim.setFault(parts.at(0), f);
    }
    for (const QString &spec : parser.values(bodyOpt)) {
        const QStringList parts = spec.split(QLatin1Char('='));
        UnitSim::Fault f = fault;
        // value() gives an empty string when there is no second part, where at() would fail; the
        // number of parts is tested next.
        const QString kind = parts.value(1);
        if (parts.size() != 2)
            f.body = UnitSim::Fault::Body::Normal;
        else if (kind == QLatin1String("malformed"))
            f.body = UnitSim::Fault::Body::MalformedJson;
        else if (kind == QLatin1String("noroot"))
            f.body = UnitSim::Fault::Body::MissingRoot;
        else if (kind == QLatin1String("empty"))
            f.body = UnitSim::Fault::Body::Empty;
        else if (kind == QLatin1String("array"))
            f.body = UnitSim::Fault::Body::Array;
        else if (kind == QLatin1String("emptyroot"))
            f.body = UnitSim::Fault::Body::EmptyRoot;
        else if (kind == QLatin1String("halfroot"))
            f.body = UnitSim::Fault::Body::HalfRoot;
        // Normal serves as the mark of a refused spec, so a new kind needs its own branch above to
        // get past this test.
        if (f.body == UnitSim::Fault::Body::Normal) {
            err << "unit-sim: bad --body " << spec << '\n';
            return 2;
        }
        sim.setFault(parts.at(0), f);
    }

    // The whole value is the route name; there is no '=' part to split off.
    for (const QString &route : parser.values(closeOpt)) {
        UnitSim::Fault f = fault;
        f.closeAfterActing = true;
        sim.setFault(route, f);
    }

    if (!sim.start(parser.value(portOpt).toInt())) {
        err << "unit-sim: cannot listen on 127.0.0.1:" << parser.value(portOpt) << '\n';
        return 1;
    }
    // Installed before the address is announced, so a script that waits for that line can send
    // SIGTERM and get an orderly stop.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    QTextStream out(stdout);
    out << "unit-sim: " << UnitSim::kindName(options.kind) << " listening on " << sim.baseUrl() << '\n';
    // Pushes the line out at once; a program reading through a pipe needs it to learn the address.
    out.flush();

    // Number of log entries already printed. If one pass finds 3 entries and the next finds 5, the
    // second prints those at index 3 and 4.
    int shown = 0;
    while (!s_quit) {
        // A tenth of a second, which bounds how late a request is shown. The flag is tested at the
        // top of the loop, so requests logged before a signal during the sleep are still printed.
        usleep(100 * 1000);
        const QList<UnitSim::RecordedRequest> log = sim.requests();
        for (; shown < log.size(); ++shown)
            out << log.at(shown).logLine() << '\n';
        out.flush();
    }
    sim.stop();
    return 0;
}
