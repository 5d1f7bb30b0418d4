// jol-gen: writes run files for tests, demos and benchmarks.

#include "jolgen.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

#include <cmath>

namespace {

// Command-line front end that turns arguments into a jolgen::RunSpec and has the library write it
// to disk. main picks the command, starts from a preset and lets parseOptions overwrite single
// fields; writeOne then completes the file name, writes through a QSaveFile and reports the
// result. The demo command hands only a folder to the library, and all repeats the preset, options
// and write steps for each kind. Exit codes are 0 for success, 1 for a failed write and 2 for a
// bad command line. Normal output and errors go through two shared text streams.
QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

// One stream for the whole process, created on first use. QTextStream buffers its text, and the
// destructor of the static object flushes it at exit, so a message written just before main
// returns still appears.
QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

// The kinds come from the library's table and stay in step with it. The option and damage texts
// are written by hand, so a new option or damage name needs its line added here.
QString helpText()
{
    QString h;
    QTextStream t(&h);
    t << "Usage:\n"
         "  jol-gen demo [--out DIR]\n"
         "      Writes the demo set into DIR (default: \"JOL Demo Runs\" in the documents folder):\n"
         "      bike-run-1.jol and bike-run-2.jol (3-minute rides of the same loop), car-run.jol\n"
         "      (3 minutes) and timing-laps.chr (5 minutes on a short loop, trigger laps).\n"
         "  jol-gen bike --out FILE [--minutes M | --seconds S | --samples N] [--rate HZ]\n"
         "      A KORVEN-V3 mountain-bike ride, streamed to FILE (jol-gen bike --minutes 60\n"
         "      --rate 1000 --out run.jol writes the one-hour benchmark run).\n"
         "  jol-gen KIND --out FILE [options]\n"
         "      One file of a named kind (list below). FILE without a suffix gets the kind's.\n"
         "  jol-gen all --out DIR [options]\n"
         "      Every kind, named KIND + suffix, into DIR.\n"
         "  jol-gen list\n"
         "      The kinds, one per line.\n"
         "\n"
         "Options:\n"
         "  --out PATH            file or folder to write\n"
         "  --samples N           number of records (default 1000)\n"
         "  --seconds S           duration instead of --samples\n"
         "  --minutes M           duration instead of --samples\n"
         "  --rate HZ             sampling rate, 1000 or 500 (default 1000); the header text follows\n"
         "  --signal NAME         ramp, constant, sine, steps, pulses or ride (default ramp; bike,\n"
         "                        demo: ride). Field k of a record (1-based, after the time) holds:\n"
         "                          ramp      1000*k + i (i the record index): a counting\n"
         "                                    pattern for decoding tests, not a ride; after\n"
         "                                    some 3000 records the analog sensors pass their\n"
         "                                    full scale (4095), so travels read far beyond it\n"
         "                          constant  --value, or 1000*k without it\n"
         "                          sine      1000*k + 500*sin(2*pi*t/period)\n"
         "                          steps     1000*k, + 500 in the second half of each period\n"
         "                          pulses    1000*k, + 500 for --pulse-ms at each period start\n"
         "                          ride      a ride on a GPS loop: bumps, jumps, braking, wheel\n"
         "                                    pulses, IMU, altitude, heart rate, power, trigger laps\n"
         "                        Values are stored truncated to their field's type.\n"
         "  --value V             constant value\n"
         "  --period S            period of sine, steps and pulses in seconds (default 1)\n"
         "  --pulse-ms MS         pulse width (default 10)\n"
         "  --damage NAME         damage to apply (list below)\n"
         "  --model TEXT          unit model identifier (V3, Z3 ADO, timing device)\n"
         "  --bike-model TEXT     bike model written in the run's notes\n"
         "  --rider TEXT          rider written in the run's notes\n"
         "  --location TEXT       location written in the run's notes\n"
         "  --fork-travel MM      fork travel written in the run's notes\n"
         "  --serial N            serial number of the unit (V3, Z3 ADO, timing device)\n"
         "  --customer TEXT       customer identifier of the header\n"
         "  --mode TEXT           run mode (MTB, MX, CAR, QUAD, OPEN)\n"
         "  --sampling-mode TEXT  sampling mode (DIGITAL, ANALOG, PRESSURE, HALTRIVE)\n"
         "  --firmware TEXT       firmware: V2 text (\"2.0\"), else a number\n"
         "  --hardware X          hardware version (timing device 1.0 has the MPU6050 IMU)\n"
         "  --sensor-types LIST   Z3 ADO sensor types of CH1..CH8, comma separated\n"
         "  --no-heart-rate       header says no heart-rate sensor\n"
         "  --no-power            header says no power sensor\n"
         "  --track-seed N        ride: the loop, its bumps and jumps (same seed, same track)\n"
         "  --run-seed N          ride: the rider's variation on the loop\n"
         "  --pace X              ride: speed factor (default 1)\n"
         "  --track-length M      ride: loop length in metres\n"
         "  --over-travel X       ride: wheels travel past the notes' travel by this share\n"
         "                        (0.12: bottom-outs read 112 %)\n"
         "  --brakes-applied X    every brake applied during this share of every second\n"
         "                        (1 held throughout, 0 never, 0.3 300 ms of every 1000)\n"
         "  --climb PERCENT       GPS: a straight track climbing at this grade (0 flat),\n"
         "                        exact, at every sample\n"
         "  --climb-kmh V         speed on that track (default 10)\n"
         "  --start-ms N          time field of the first record (default 12000)\n"
         "  --quiet               print nothing but errors\n"
         "  --help                this text\n"
         "\n"
         "Kinds:\n";
    // Padding to 26 columns lines the descriptions up with those typed into the damage list; a
    // longer name is not cut.
    for (const jolgen::KindInfo &k : jolgen::kinds())
        t << "  " << k.name.leftJustified(26) << k.description << '\n';
    t << "\nDamage (--damage):\n";
    // Each entry ends at its comma. Adjacent literals without one are joined, which is how an
    // entry spans several lines.
    const QStringList explain = {
        "none",
        "truncated-header          the file ends in the middle of the header",
        "truncated-record          the last record is cut in half; nothing follows",
        "no-end-marker             records, then the end of the file (no end marker, no notes)",
        "stray-words               foreign words between records (4-byte words in .chr files,\n"
        "                          and between customer packets)",
        "suffix-case               suffix in capitals (.JOL)",
        "suffix-unknown            suffix .jolx",
        "no-suffix                 file name without a dot",
        "unknown-model             model no list holds (V3, Z3 ADO, timing device)",
        "model-case                model in lower case",
        "unknown-run-mode          run mode ENDURO",
        "run-mode-case             run mode in lower case",
        "zero-travels              notes with every suspension and wheel travel 0",
        "front-wheel-travel-zero   V3 notes without the front wheel travel",
        "few-samples               3 records",
        "sensors-without-data      Z3 ADO: sensor types 1 45 60 and types beyond the model's inputs,\n"
        "                          heart rate and power flagged without data; timing device:\n"
        "                          speed, heart rate and power flagged without data; customer:\n"
        "                          header ids that match no packet",
    };
    for (const QString &d : explain)
        t << "  " << d << '\n';
    return h;
}

struct Options
{
    QString command;
    QString outPath;
    bool quiet = false;
    // Negative means the option was not given, so an explicit 0 still counts as a request for an
    // empty run.
    double seconds = -1;
    qint64 samples = -1;
};

// Moves i onto the value, so the caller's loop steps past it next. The value is taken as it stands
// even when it starts with a dash, which lets "--value -5" work. When the option is the last
// argument, i stays put and the error names the option.
bool takeValue(const QStringList &args, int &i, QString *value)
{
    if (i + 1 >= args.size()) {
        err() << "jol-gen: " << args[i] << " needs a value\n";
        return false;
    }
    *value = args[++i];
    return true;
}

bool parseNumber(const QString &opt, const QString &text, double *v)
{
    bool ok = false;
    *v = text.toDouble(&ok);
    if (!ok || !std::isfinite(*v)) {
        err() << "jol-gen: " << opt << ": not a number: " << text << '\n';
        return false;
    }
    return true;
}

// Applies the options to spec; false on a bad option.
bool parseOptions(const QStringList &args, int from, Options &o, jolgen::RunSpec &spec, bool *signalSet)
{
    // Options apply from left to right, so the last of two equal ones wins. Those without a value
    // are handled first; anything else that starts with two dashes takes a value before its name
    // is looked up, so an unknown option at the very end is reported as needing a value.
    for (int i = from; i < args.size(); ++i) {
        const QString a = args[i];
        QString v;
        double x = 0;
        if (a == QLatin1String("--quiet")) {
            o.quiet = true;
        } else if (a == QLatin1String("--no-heart-rate")) {
            spec.heartRateSensor = false;
        } else if (a == QLatin1String("--no-power")) {
            spec.powerSensor = false;
        } else if (!a.startsWith(QLatin1String("--"))) {
            err() << "jol-gen: unexpected argument " << a << '\n';
            return false;
        } else {
            if (!takeValue(args, i, &v))
                return false;
            if (a == QLatin1String("--out")) {
                o.outPath = v;
            } else if (a == QLatin1String("--samples")) {
                if (!parseNumber(a, v, &x) || x < 0)
                    return false;
                // A fraction is cut off: 1000.7 gives 1000 records.
                o.samples = static_cast<qint64>(x);
            } else if (a == QLatin1String("--seconds") || a == QLatin1String("--minutes")) {
                if (!parseNumber(a, v, &x) || x < 0)
                    return false;
                // Both options share one field in seconds, so the later one on the command line
                // counts. The conversion to records waits until the loop is over.
                o.seconds = a == QLatin1String("--minutes") ? x * 60 : x;
            } else if (a == QLatin1String("--rate")) {
                // The lower bound of 1 also keeps the truncation below from producing a rate of 0.
                if (!parseNumber(a, v, &x) || x < 1 || x > 100000)
                    return false;
                spec.rateHz = static_cast<int>(x);
            } else if (a == QLatin1String("--signal")) {
                if (!jolgen::parseSignal(v, &spec.signal)) {
                    err() << "jol-gen: unknown signal " << v << '\n';
                    return false;
                }
                *signalSet = true;
            } else if (a == QLatin1String("--value")) {
                if (!parseNumber(a, v, &spec.constantValue))
                    return false;
            } else if (a == QLatin1String("--period")) {
                // Periodic signals divide the time by this value, so zero has to be refused here.
                if (!parseNumber(a, v, &spec.periodS) || spec.periodS <= 0)
                    return false;
            } else if (a == QLatin1String("--pulse-ms")) {
                if (!parseNumber(a, v, &spec.pulseMs))
                    return false;
            } else if (a == QLatin1String("--damage")) {
                if (!jolgen::parseDamage(v, &spec.damage)) {
                    err() << "jol-gen: unknown damage " << v << '\n';
                    return false;
                }
            } else if (a == QLatin1String("--model")) {
                spec.model = v;
            } else if (a == QLatin1String("--bike-model")) {
                spec.notes.model = v;
            } else if (a == QLatin1String("--rider")) {
                spec.notes.riderName = v;
            } else if (a == QLatin1String("--location")) {
                spec.notes.location = v;
            } else if (a == QLatin1String("--fork-travel")) {
                if (!parseNumber(a, v, &spec.notes.suspTravel[0]))
                    return false;
            } else if (a == QLatin1String("--serial")) {
                // The limit is the largest 32-bit unsigned value. It is tested on the double
                // because converting an out-of-range double to an integer is undefined.
                if (!parseNumber(a, v, &x) || x < 0 || x > 4294967295.0)
                    return false;
                spec.serial = static_cast<std::uint32_t>(x);
            } else if (a == QLatin1String("--customer")) {
                spec.customer = v;
            } else if (a == QLatin1String("--mode")) {
                spec.runMode = v;
            } else if (a == QLatin1String("--sampling-mode")) {
                spec.samplingMode = v;
            } else if (a == QLatin1String("--firmware")) {
                // Keeps both forms, as the V2 header writes the text and the other unit headers
                // write the number. Text that is not a number, such as "2.0b", changes only the
                // text and leaves the preset's number in place.
                spec.firmwareText = v;
                bool ok = false;
                const double fw = v.toDouble(&ok);
                if (ok)
                    spec.firmware = fw;
            } else if (a == QLatin1String("--hardware")) {
                if (!parseNumber(a, v, &spec.hardware))
                    return false;
            } else if (a == QLatin1String("--sensor-types")) {
                const QStringList parts = v.split(QLatin1Char(','));
                if (parts.size() > 8) {
                    err() << "jol-gen: at most 8 sensor types\n";
                    return false;
                }
                // Clears the preset's types first, so a short list does not leave old ones behind:
                // "1,45,60" sets CH1 to CH3 and leaves CH4 to CH8 at 0.
                spec.sensorTypes.fill(0);
                for (int k = 0; k < parts.size(); ++k) {
                    bool ok = false;
                    const uint t = parts[k].trimmed().toUInt(&ok);
                    // The header stores a type in 16 bits, so larger numbers are refused rather
                    // than cut. An empty entry, as in "1,,60", fails here too.
                    if (!ok || t > 0xFFFF) {
                        err() << "jol-gen: bad sensor type " << parts[k] << '\n';
                        return false;
                    }
                    spec.sensorTypes[static_cast<size_t>(k)] = static_cast<std::uint16_t>(t);
                }
            } else if (a == QLatin1String("--track-seed") || a == QLatin1String("--run-seed")) {
                // Both seeds share the parsing; the conditional expression below selects which
                // field receives the result.
                if (!parseNumber(a, v, &x) || x < 0)
                    return false;
                (a == QLatin1String("--track-seed") ? spec.trackSeed : spec.runSeed) = static_cast<std::uint32_t>(x);
            } else if (a == QLatin1String("--pace")) {
                if (!parseNumber(a, v, &spec.paceFactor) || spec.paceFactor <= 0)
                    return false;
            } else if (a == QLatin1String("--track-length")) {
                if (!parseNumber(a, v, &spec.trackLengthM))
                    return false;
            } else if (a == QLatin1String("--over-travel")) {
                if (!parseNumber(a, v, &spec.overTravel) || spec.overTravel < 0)
                    return false;
            } else if (a == QLatin1String("--brakes-applied")) {
                // A share of each second, so both ends are allowed: 0 never applies the brakes and
                // 1 holds them throughout.
                if (!parseNumber(a, v, &spec.brakesApplied) || spec.brakesApplied < 0 || spec.brakesApplied > 1)
                    return false;
            } else if (a == QLatin1String("--climb")) {
                // Any finite grade is accepted, including a negative one for a descent.
                if (!parseNumber(a, v, &spec.climbPercent))
                    return false;
            } else if (a == QLatin1String("--climb-kmh")) {
                if (!parseNumber(a, v, &spec.climbKmh) || spec.climbKmh < 0)
                    return false;
            } else if (a == QLatin1String("--start-ms")) {
                if (!parseNumber(a, v, &x))
                    return false;
                spec.startMs = static_cast<std::int32_t>(x);
            } else {
                err() << "jol-gen: unknown option " << a << '\n';
                return false;
            }
        }
    }
    // Applied after the loop so that the order of options does not matter: "--seconds 2.5 --rate
    // 500" and the reverse both give 1250 records. If neither length is given, the preset's count
    // stays.
    if (o.samples >= 0)
        spec.samples = o.samples;
    // Comes second, so a duration overrides --samples when both are given. The product is rounded,
    // not cut: 1.2346 seconds at 1000 Hz gives 1235 records.
    if (o.seconds >= 0)
        spec.samples = std::llround(o.seconds * spec.rateHz);
    return true;
}

// Falls back to the home folder when the platform reports no documents location. This only builds
// the path; nothing is created here.
QString documentsDemoDir()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(docs.isEmpty() ? QDir::homePath() : docs).filePath(QStringLiteral("JOL Demo Runs"));
}

// Returns the process exit code for one file: 0 when it is in place, 1 after any error, which has
// then been printed. The quiet flag silences only the summary.
int writeOne(const jolgen::RunSpec &spec, const QString &path, bool quiet)
{
    QString target = path;
    const QFileInfo info(path);
    // "run" becomes "run.jol" for a standard kind, while "run.bin" stays as typed. The no-suffix
    // damage needs a name without a dot, so it is left out. A path ending in a slash has no file
    // name to extend.
    if (info.suffix().isEmpty() && !info.fileName().isEmpty() && spec.damage != jolgen::Damage::NoSuffix)
        target = path + jolgen::suffixFor(spec);
    // Built again from target, since info still describes the name without the added suffix.
    const QFileInfo ti(target);
    QElapsedTimer timer;
    timer.start();
    jolgen::WriteResult r;
    QString error;
    // The result is not tested here: if the folder can't be made, opening the file below fails and
    // reports it.
    QDir().mkpath(ti.absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed run
    // leaves an existing file of that name as it was.
    QSaveFile file(ti.absoluteFilePath());
    if (!file.open(QIODevice::WriteOnly)) {
        err() << "jol-gen: cannot write " << target << ": " << file.errorString() << '\n';
        return 1;
    }
    if (!jolgen::writeRun(spec, file, &r, &error)) {
        // Marks the write as cancelled, so the temporary file is discarded and the partial run
        // never takes the target's name.
        file.cancelWriting();
        err() << "jol-gen: " << error << '\n';
        return 1;
    }
    // Write errors held back by buffering, such as a full disk, can surface only at this point, so
    // the run is not reported as written before commit succeeds.
    if (!file.commit()) {
        err() << "jol-gen: cannot write " << target << ": " << file.errorString() << '\n';
        return 1;
    }
    if (!quiet) {
        out() << ti.absoluteFilePath() << ": " << r.bytes << " bytes, " << r.records << " records";
        // A negative offset stands for a block the run does not have, so its part of the summary
        // is left out.
        if (r.notesOffset >= 0)
            out() << ", notes at " << r.notesOffset;
        if (r.customerHeaderOffset >= 0)
            out() << ", customer header at " << r.customerHeaderOffset << ", " << r.pressurePackets
                  << " pressure and " << r.imuPackets << " IMU packets";
        out() << " (" << timer.elapsed() << " ms)\n";
        // Shows each line as soon as its file is done, which matters for the all command, where
        // later files may take a while.
        out().flush();
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("jol-gen"));
    const QStringList args = app.arguments();
    // Help wins wherever it appears among the arguments and before anything is written. Starting
    // without arguments prints the same text but returns 2, so a script notices the missing
    // command.
    if (args.size() < 2 || args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))
        || args[1] == QLatin1String("help")) {
        out() << helpText();
        return args.size() < 2 ? 2 : 0;
    }
    const QString command = args[1];
    if (command == QLatin1String("list")) {
        // Prints bare names, one per line, so a script can pass each of them back as a command.
        for (const jolgen::KindInfo &k : jolgen::kinds())
            out() << k.name << '\n';
        return 0;
    }

    Options o;
    bool signalSet = false;
    jolgen::RunSpec spec;
    if (command == QLatin1String("demo")) {
        // Only the output folder and the quiet flag are used from here on. The other options are
        // still checked, but spec is not handed to writeDemoSet.
        if (!parseOptions(args, 2, o, spec, &signalSet))
            return 2;
        const QString dir = o.outPath.isEmpty() ? documentsDemoDir() : o.outPath;
        QStringList written;
        QString error;
        if (!jolgen::writeDemoSet(dir, &written, &error)) {
            err() << "jol-gen: " << error << '\n';
            return 1;
        }
        if (!o.quiet)
            for (const QString &p : written)
                out() << p << '\n';
        return 0;
    }
    if (command == QLatin1String("bike")) {
        // The preset must be in place before parseOptions runs, because options overwrite single
        // fields of it; assigning it later would undo them.
        spec = jolgen::bikeRide(1, 1000);
    } else if (command != QLatin1String("all")) {
        bool ok = false;
        // Any other word is looked up as a kind, so new kinds in the library work as commands
        // without a change here.
        spec = jolgen::preset(command, &ok);
        if (!ok) {
            err() << "jol-gen: unknown command or kind " << command << " (jol-gen --help)\n";
            return 2;
        }
    }
    // For a single file this fills the spec that gets written. For all it works on a default spec
    // and serves to read the folder and reject bad options before the first file is created.
    if (!parseOptions(args, 2, o, spec, &signalSet))
        return 2;
    if (o.outPath.isEmpty()) {
        err() << "jol-gen: --out is required\n";
        return 2;
    }
    if (command == QLatin1String("all")) {
        for (const jolgen::KindInfo &k : jolgen::kinds()) {
            // Each kind starts from its own fresh preset and gets the same options applied again,
            // so no setting leaks from one kind to the next. The copy of the options keeps o
            // unchanged between rounds.
            jolgen::RunSpec one = jolgen::preset(k.name);
            Options ko = o;
            bool dummy = false;
            if (!parseOptions(args, 2, ko, one, &dummy))
                return 2;
            // The suffix is asked for after the options are applied, because a damage such as
            // suffix-case changes it.
            const QString path = QDir(o.outPath).filePath(k.name + jolgen::suffixFor(one));
            // Stops at the first failure; files already written stay in the folder.
            if (writeOne(one, path, o.quiet) != 0)
                return 1;
        }
        return 0;
    }
    return writeOne(spec, o.outPath, o.quiet);
}
