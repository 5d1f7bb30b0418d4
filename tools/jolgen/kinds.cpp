// Named kinds, damage, and how each unit model wires its inputs.

#include "internal.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <functional>

namespace jolgen {

namespace {

// Name table searched linearly in both directions, by signalName and parseSignal. A signal without
// a row gets a null name and cannot be parsed, so a new enumerator needs a row here.
struct SignalEntry { Signal s; const char *name; };
const SignalEntry kSignals[] = {
    {Signal::Ramp, "ramp"},   {Signal::Constant, "constant"}, {Signal::Sine, "sine"},
    {Signal::Steps, "steps"}, {Signal::Pulses, "pulses"},     {Signal::Ride, "ride"},
};

// Rows pair a damage with its text form, and their order is the order damageNames returns. The
// names are matched exactly, so changing one changes what parseDamage accepts.
struct DamageEntry { Damage d; const char *name; };
const DamageEntry kDamages[] = {
    {Damage::None, "none"},
    {Damage::TruncatedHeader, "truncated-header"},
    {Damage::TruncatedLastRecord, "truncated-record"},
    {Damage::MissingEndMarker, "no-end-marker"},
    {Damage::StrayWords, "stray-words"},
    {Damage::SuffixUpperCase, "suffix-case"},
    {Damage::SuffixUnknown, "suffix-unknown"},
    {Damage::NoSuffix, "no-suffix"},
    {Damage::UnknownModel, "unknown-model"},
    {Damage::ModelLowerCase, "model-case"},
    {Damage::UnknownRunMode, "unknown-run-mode"},
    {Damage::RunModeLowerCase, "run-mode-case"},
    {Damage::ZeroTravels, "zero-travels"},
    {Damage::FrontWheelTravelZero, "front-wheel-travel-zero"},
    {Damage::FewSamples, "few-samples"},
    {Damage::SensorsWithoutData, "sensors-without-data"},
};

using Maker = std::function<void(RunSpec &)>;
// The maker fills in a RunSpec that preset has just default-constructed, so it sets just the
// fields in which its kind differs from the defaults. It stays internal: kinds hands out the other
// three members.
struct Kind { QString name; QString description; bool hostile; Maker make; };

// Clears the model because V2 headers carry no model identifier, which is also why damageApplies
// refuses the model damages for this generation.
void v2(RunSpec &s, const char *mode, const char *fw = "2.1")
{
    s.generation = Generation::V2;
    s.runMode = QString::fromLatin1(mode);
    s.firmwareText = QString::fromLatin1(fw);
    s.model.clear();
}

// The default customer "NULL" is ordinary text that matches no id in isCustomerWired, so
// inputWiring goes on to the sampling mode and then the model.
void v3(RunSpec &s, const char *model, const char *customer = "NULL", const char *mode = "MTB")
{
    s.generation = Generation::V3;
    s.model = QString::fromLatin1(model);
    s.customer = QString::fromLatin1(customer);
    s.runMode = QString::fromLatin1(mode);
}

// The sensor types, one per input, decide the wiring of these units: inputWiring reads them before
// it looks at run mode or customer. For example {1, 2, 21, 0, ...} gives S1, S2, W1 and zeros on
// the remaining inputs.
void pro(RunSpec &s, const char *model, std::array<std::uint16_t, 8> types, const char *mode = "MTB")
{
    s.generation = Generation::V3Pro;
    s.model = QString::fromLatin1(model);
    s.runMode = QString::fromLatin1(mode);
    s.sensorTypes = types;
    s.firmware = 4.1;
    s.hardware = 4.0;
}

void timing(RunSpec &s, double fw, double hw)
{
    s.generation = Generation::Timing;
    s.model = QStringLiteral("PELDRIN-0");
    s.runMode = QStringLiteral("MTB");
    s.firmware = fw;
    s.hardware = hw;
}

// Builds on a V2 bike run and changes just the container. The signature matches Maker, so the
// function can be passed to damaged directly.
void customer(RunSpec &s)
{
    v2(s, "MTB");
    s.container = Container::Customer;
}

// Wraps a maker so that the base preset is applied first and the damage is set on top. It just
// marks the spec; effectiveSpec and suffixFor turn some of the damages into changed fields or
// names. Base and damage are captured by value because the returned maker outlives this call.
Maker damaged(Maker base, Damage d)
{
    return [base, d](RunSpec &s) {
        base(s);
        s.damage = d;
    };
}

// Returns a reference to the one table shared by kinds and preset. Names have to stay unique,
// since preset stops at the first match and a later duplicate could never be reached.
const QList<Kind> &kindTable()
{
    // Built once, on first use, by a lambda that is called immediately. Later calls return the
    // same list, so the makers in it must not depend on anything that changes between calls.
    static const QList<Kind> table = [] {
        QList<Kind> k;
        k.append({"v2-mtb-fw20", "V2 unit, firmware 2.0, MTB: GPS as float degrees", false, [](RunSpec &s) { v2(s, "MTB", "2.0"); }});
        k.append({"v2-mtb", "V2 unit, firmware 2.1, MTB", false, [](RunSpec &s) { v2(s, "MTB"); }});
        k.append({"v2-mx", "V2 unit, firmware 2.1, MX", false, [](RunSpec &s) { v2(s, "MX"); }});
        k.append({"v2-car", "V2 unit, CAR: four suspensions", false, [](RunSpec &s) { v2(s, "CAR"); }});
        k.append({"v2-quad", "V2 unit, QUAD: three suspensions, two brakes", false, [](RunSpec &s) { v2(s, "QUAD"); }});
        k.append({"v3-mtb", "KORVEN-V3, MTB (CH1 s1, CH2 s2, CH3 speed, CH4 b1, CH5 b2)", false, [](RunSpec &s) { v3(s, "KORVEN-V3"); }});
        k.append({"v3-mx", "KORVEN-V3, MX", false, [](RunSpec &s) { v3(s, "KORVEN-V3", "NULL", "MX"); }});
        k.append({"v3-lite", "KORVEN-V3-LITE (CH1 s1, CH2 s2, CH3 speed)", false, [](RunSpec &s) { v3(s, "KORVEN-V3-LITE"); }});
        k.append({"v3-2conn", "KORVEN-V3-2CONN (CH7 s1, CH8 s2)", false, [](RunSpec &s) { v3(s, "KORVEN-V3-2CONN"); }});
        k.append({"v3-haltrive", "KORVEN-V3, sampling mode HALTRIVE (CH1, CH2 brakes, CH4, CH5 suspensions)", false,
                  [](RunSpec &s) { v3(s, "KORVEN-V3"); s.samplingMode = QStringLiteral("HALTRIVE"); }});
        // Each id here also needs an entry in isCustomerWired and in the customers table of
        // inputWiring. Without the first, the kind silently gets the wiring of a plain KORVEN-V3.
        const char *customers[15][2] = {
            {"v3-torvanesk", "TORVANESK-0"}, {"v3-quilmaret", "QUILMARET-0"}, {"v3-fenna", "FENNA-0"},
            {"v3-orlu", "ORLU-0"}, {"v3-dravo", "DRAVO-0"}, {"v3-vune", "VUNE-0"},
            {"v3-melstar", "MELSTAR-0"}, {"v3-holvirent", "HOLVIRENT-0"}, {"v3-prante", "PRANTE-0"},
            {"v3-qav", "QAV-0"}, {"v3-glov", "GLOV-0"}, {"v3-zindercap", "ZINDERCAP-0"},
            {"v3-nolte", "NOLTE-0"}, {"v3-wexor", "WEXOR-0"}, {"v3-tarnovik", "TARNOVIK-0"}};
        for (const auto &c : customers) {
            // The lambda keeps its own copy of the id, and constData stays valid while v3 converts
            // it to a QString.
            const QByteArray id = c[1];
            k.append({QString::fromLatin1(c[0]),
                      QStringLiteral("KORVEN-V3 with the customer loader ") + QString::fromLatin1(id), false,
                      [id](RunSpec &s) { v3(s, "KORVEN-V3", id.constData()); }});
        }
        k.append({"v3-car", "KORVEN-V3, CAR", false, [](RunSpec &s) { v3(s, "KORVEN-V3", "NULL", "CAR"); }});
        k.append({"v3-quad", "KORVEN-V3, QUAD", false, [](RunSpec &s) { v3(s, "KORVEN-V3", "NULL", "QUAD"); }});
        k.append({"pro3", "KORVEN-V3-PRO-3CONN, sensor types 1 2 21", false,
                  [](RunSpec &s) { pro(s, "KORVEN-V3-PRO-3CONN", {{1, 2, 21, 0, 0, 0, 0, 0}}); }});
        k.append({"pro3-no-suspension", "KORVEN-V3-PRO-3CONN, sensor types 5 14 21 (no suspension)", false,
                  [](RunSpec &s) { pro(s, "KORVEN-V3-PRO-3CONN", {{5, 14, 21, 0, 0, 0, 0, 0}}); }});
        k.append({"pro5", "KORVEN-V3-PRO-5CONN, sensor types 1 2 5 21 0", false,
                  [](RunSpec &s) { pro(s, "KORVEN-V3-PRO-5CONN", {{1, 2, 5, 21, 0, 0, 0, 0}}); }});
        k.append({"pro8", "KORVEN-V3-PRO-8CONN, sensor types 1 2 5 10 21 25 33 49", false,
                  [](RunSpec &s) { pro(s, "KORVEN-V3-PRO-8CONN", {{1, 2, 5, 10, 21, 25, 33, 49}}); }});
        // Types 9 and 17 both lead to B1 but differ in brake mode, ANALOG and HALTRIVE. Types 21
        // and 22 cover both wheel sources, and 26 and 34 give A2 and A1.
        k.append({"pro8-mx", "KORVEN-V3-PRO-8CONN, MX, heart rate only", false, [](RunSpec &s) {
                      pro(s, "KORVEN-V3-PRO-8CONN", {{1, 2, 9, 17, 21, 22, 26, 34}}, "MX");
                      s.powerSensor = false;
                  }});
        k.append({"pro5-torvanesk", "KORVEN-V3-PRO-5CONN for the customer TORVANESK-0", false, [](RunSpec &s) {
                      pro(s, "KORVEN-V3-PRO-5CONN", {{1, 2, 13, 21, 25, 0, 0, 0}});
                      s.customer = QStringLiteral("TORVANESK-0");
                  }});
        k.append({"pro-car", "KORVEN-V3-PRO-8CONN, CAR", false,
                  [](RunSpec &s) { pro(s, "KORVEN-V3-PRO-8CONN", {{1, 2, 3, 4, 0, 0, 0, 0}}, "CAR"); }});
        k.append({"pro-quad", "KORVEN-V3-PRO-5CONN, QUAD", false,
                  [](RunSpec &s) { pro(s, "KORVEN-V3-PRO-5CONN", {{1, 2, 3, 5, 6, 0, 0, 0}}, "QUAD"); }});
        k.append({"chr-v10", "timing device PELDRIN-0, firmware 1.0, hardware 1.0 (.chr)", false,
                  [](RunSpec &s) { timing(s, 1.0, 1.0); }});
        k.append({"chr-v11", "timing device PELDRIN-0, firmware 1.1, hardware 2.0 (.chr)", false,
                  [](RunSpec &s) { timing(s, 1.1, 2.0); }});
        k.append({"calderun", "customer file (.jolV): V2 run, notes, customer header, pressure and IMU packets", false,
                  [](RunSpec &s) { customer(s); }});
        k.append({"open-v2", "open mode (.jolOpen), V2 unit: 52-byte records, CH1..CH10", false,
                  [](RunSpec &s) { v2(s, "OPEN"); s.container = Container::Open; }});
        k.append({"open-v3", "open mode (.jolOpen), KORVEN-V3: 48-byte records", false,
                  [](RunSpec &s) { v3(s, "KORVEN-V3", "NULL", "OPEN"); s.container = Container::Open; }});
        k.append({"open-pro", "open mode (.jolOpen), KORVEN-V3-PRO-5CONN: 60-byte records", false, [](RunSpec &s) {
                      pro(s, "KORVEN-V3-PRO-5CONN", {{1, 2, 5, 21, 0, 0, 0, 0}}, "OPEN");
                      s.container = Container::Open;
                  }});

        // Hostile and damaged files.
        const Maker mtb = [](RunSpec &s) { v3(s, "KORVEN-V3"); };
        k.append({"bad-truncated-header", "v3-mtb cut in the middle of its header", true, damaged(mtb, Damage::TruncatedHeader)});
        k.append({"bad-truncated-record", "v3-mtb whose last record is cut in half", true, damaged(mtb, Damage::TruncatedLastRecord)});
        k.append({"bad-no-end-marker", "v3-mtb without end marker and notes", true, damaged(mtb, Damage::MissingEndMarker)});
        k.append({"bad-stray-words", "v3-mtb with foreign words between records", true, damaged(mtb, Damage::StrayWords)});
        k.append({"bad-v2-stray-words", "v2-mtb with foreign words between records", true,
                  damaged([](RunSpec &s) { v2(s, "MTB"); }, Damage::StrayWords)});
        k.append({"bad-chr-stray-words", "chr-v11 with foreign 4-byte words between records", true,
                  damaged([](RunSpec &s) { timing(s, 1.1, 2.0); }, Damage::StrayWords)});
        k.append({"bad-chr-truncated-record", "chr-v11 whose last record is cut in half", true,
                  damaged([](RunSpec &s) { timing(s, 1.1, 2.0); }, Damage::TruncatedLastRecord)});
        k.append({"bad-calderun-stray-words", "calderun with foreign words between records and packets", true,
                  damaged(customer, Damage::StrayWords)});
        k.append({"bad-suffix-case", "v3-mtb named .JOL", true, damaged(mtb, Damage::SuffixUpperCase)});
        k.append({"bad-suffix", "v3-mtb named .jolx", true, damaged(mtb, Damage::SuffixUnknown)});
        k.append({"bad-no-suffix", "v3-mtb named without a suffix", true, damaged(mtb, Damage::NoSuffix)});
        // Uses the explicit suffix instead of a damage value. suffixFor returns a non-empty suffix
        // before it looks at the damage, so the contents remain an ordinary V3 run.
        k.append({"bad-v3-named-chr", "v3-mtb written with the timing-device suffix .chr", true,
                  [](RunSpec &s) { v3(s, "KORVEN-V3"); s.suffix = QStringLiteral(".chr"); }});
        k.append({"bad-unknown-model", "V3 header with the model KORVEN-V9", true, damaged(mtb, Damage::UnknownModel)});
        k.append({"bad-model-case", "V3 header with the model korven-v3", true, damaged(mtb, Damage::ModelLowerCase)});
        k.append({"bad-run-mode", "v3-mtb with the run mode ENDURO", true, damaged(mtb, Damage::UnknownRunMode)});
        k.append({"bad-run-mode-case", "v3-mtb with the run mode mtb", true, damaged(mtb, Damage::RunModeLowerCase)});
        k.append({"bad-zero-travels", "v3-mtb whose notes have every travel 0", true, damaged(mtb, Damage::ZeroTravels)});
        k.append({"bad-v2-zero-travels", "v2-mtb whose notes have every travel 0", true,
                  damaged([](RunSpec &s) { v2(s, "MTB"); }, Damage::ZeroTravels)});
        k.append({"bad-front-wheel-travel", "v3-mtb whose notes lack only the front wheel travel", true,
                  damaged(mtb, Damage::FrontWheelTravelZero)});
        k.append({"bad-few-samples", "v3-mtb with 3 records", true, damaged(mtb, Damage::FewSamples)});
        k.append({"bad-pro-sensors", "Z3 ADO 3CONN: sensor types 1 45 60, types beyond CH3, heart rate and power flagged without data", true,
                  damaged([](RunSpec &s) { pro(s, "KORVEN-V3-PRO-3CONN", {{1, 2, 21, 0, 0, 0, 0, 0}}); },
                          Damage::SensorsWithoutData)});
        k.append({"bad-calderun-ids", "calderun whose customer header ids match no packet", true,
                  damaged(customer, Damage::SensorsWithoutData)});
        k.append({"bad-chr-sensors", "chr-v11 flagging speed, heart rate and power sensors without data", true,
                  damaged([](RunSpec &s) { timing(s, 1.1, 2.0); }, Damage::SensorsWithoutData)});
        return k;
    }();
    return table;
}

// Guards the lookup in inputWiring. The ids must be the same set as the keys there: an id listed
// here but absent there would yield an empty wiring, because QHash::value returns a
// default-constructed vector.
bool isCustomerWired(const QString &c)
{
    static const QStringList ids = {"TORVANESK-0", "QUILMARET-0", "FENNA-0", "ORLU-0", "DRAVO-0",
                                    "VUNE-0", "MELSTAR-0", "HOLVIRENT-0", "PRANTE-0", "QAV-0",
                                    "GLOV-0", "ZINDERCAP-0", "NOLTE-0", "WEXOR-0", "TARNOVIK-0"};
    return ids.contains(c);
}

} // namespace

// Copies the descriptive part of each table row, in table order, without running any maker.
QList<KindInfo> kinds()
{
    QList<KindInfo> out;
    for (const Kind &k : kindTable())
        out.append({k.name, k.description, k.hostile});
    return out;
}

// The name must match exactly, including case. An unknown name still returns a usable default
// RunSpec, so a caller that needs to tell the two apart must pass ok; a null ok is allowed.
RunSpec preset(const QString &name, bool *ok)
{
    RunSpec s;
    for (const Kind &k : kindTable()) {
        if (name == k.name) {
            k.make(s);
            if (ok)
                *ok = true;
            return s;
        }
    }
    if (ok)
        *ok = false;
    return s;
}

QString signalName(Signal s)
{
    for (const auto &e : kSignals)
        if (e.s == s)
            return QString::fromLatin1(e.name);
    return {};
}

// Writes the result only on a match, so on failure the caller's value stays as it was. The pointer
// must not be null.
bool parseSignal(const QString &text, Signal *out)
{
    for (const auto &e : kSignals)
        if (text == QLatin1String(e.name)) {
            *out = e.s;
            return true;
        }
    return false;
}

QString damageName(Damage d)
{
    for (const auto &e : kDamages)
        if (e.d == d)
            return QString::fromLatin1(e.name);
    return {};
}

// Follows the same contract as parseSignal: exact text, non-null out, and no write when false is
// returned.
bool parseDamage(const QString &text, Damage *out)
{
    for (const auto &e : kDamages)
        if (text == QLatin1String(e.name)) {
            *out = e.d;
            return true;
        }
    return false;
}

// Includes "none", the name of the undamaged state, so a caller listing real damages has to filter
// it out.
QStringList damageNames()
{
    QStringList out;
    for (const auto &e : kDamages)
        out.append(QString::fromLatin1(e.name));
    return out;
}

// Checks whether the requested damage has anything to act on in this kind of file. On refusal it
// returns false and explains itself through why, which may be null; on success why is left
// untouched, so its old text must not be read as a reason.
bool damageApplies(const RunSpec &s, QString *why)
{
    auto no = [why](const QString &text) {
        if (why)
            *why = text;
        return false;
    };
    // Every generation except V2 is treated as having a model in its header.
    const bool unitModel = s.generation != Generation::V2;
    switch (s.damage) {
    case Damage::UnknownModel:
    case Damage::ModelLowerCase:
        if (!unitModel)
            return no(QStringLiteral("V2 headers carry no model identifier"));
        break;
    case Damage::UnknownRunMode:
    case Damage::RunModeLowerCase:
        if (s.generation == Generation::Timing)
            return no(QStringLiteral("timing-device headers carry no run mode"));
        break;
    // Both damages work by zeroing travels in the notes, so they would change nothing in a file
    // whose notes block has size 0.
    case Damage::ZeroTravels:
    case Damage::FrontWheelTravelZero:
        if (notesSize(s) == 0)
            return no(QStringLiteral("this kind has no notes block"));
        // V2 notes can still take ZeroTravels, because that also clears the suspension travels.
        if (s.damage == Damage::FrontWheelTravelZero && s.generation == Generation::V2)
            return no(QStringLiteral("V2 notes hold no front wheel travel"));
        break;
    // The container is tested as well as the generation: calderun is a V2 run, yet its customer
    // header describes sensors, so it qualifies.
    case Damage::SensorsWithoutData:
        if (s.generation != Generation::V3Pro && s.generation != Generation::Timing
            && s.container != Container::Customer)
            return no(QStringLiteral("only Z3 ADO, timing-device and customer files describe their sensors"));
        break;
    default:
        break;
    }
    return true;
}

// Translates the damages that amount to different field values into an altered copy; the input is
// not touched. Truncation, stray words, the missing end marker and the suffix damages pass through
// unchanged, and the damage field is kept so that later steps can still act on it.
RunSpec effectiveSpec(const RunSpec &in)
{
    RunSpec s = in;
    switch (s.damage) {
    // The replacement keeps the form of the generation's own names, so the model is the only part
    // of the header that is wrong.
    case Damage::UnknownModel:
        if (s.generation == Generation::Timing)
            s.model = QStringLiteral("PELDRIN-9");
        else if (s.generation == Generation::V3Pro)
            s.model = QStringLiteral("KORVEN-V3-PRO-9CONN");
        else
            s.model = QStringLiteral("KORVEN-V9");
        break;
    // Model and run mode are compared case-sensitively in inputWiring. Passing it this altered
    // spec can therefore select another wiring than the original spec: a lowered "KORVEN-V3-LITE"
    // no longer matches and falls through to the default bike wiring.
    case Damage::ModelLowerCase:
        s.model = s.model.toLower();
        break;
    case Damage::UnknownRunMode:
        s.runMode = QStringLiteral("ENDURO");
        break;
    case Damage::RunModeLowerCase:
        s.runMode = s.runMode.toLower();
        break;
    // Zero means "not given" to rideConfig, which substitutes 150 for a missing suspension travel.
    // The simulated ride therefore still moves when the notes say 0.
    case Damage::ZeroTravels:
        s.notes.suspTravel.fill(0);
        s.notes.wheelTravel.fill(0);
        break;
    case Damage::FrontWheelTravelZero:
        s.notes.wheelTravel[0] = 0;
        break;
    case Damage::FewSamples:
        s.samples = 3;
        break;
    case Damage::SensorsWithoutData:
        // The customer container has no branch here, so its spec leaves this function unchanged
        // and only the damage value marks it.
        if (s.generation == Generation::V3Pro) {
            // Types with no target, beyond the id space, and on inputs the model does not have.
            s.sensorTypes = {{1, 45, 60, 2, 5, 21, 25, 49}};
            s.heartRateSensor = true;
            s.powerSensor = true;
        } else if (s.generation == Generation::Timing) {
            s.speedSensor = true;
            s.heartRateSensor = true;
            s.powerSensor = true;
        }
        break;
    default:
        break;
    }
    return s;
}

// An explicit suffix wins over everything, including a suffix damage. Otherwise the damage
// decides, and the remaining kinds get defaultSuffix. An empty result is a valid answer and means
// a name without a suffix.
QString suffixFor(const RunSpec &in)
{
    if (!in.suffix.isEmpty())
        return in.suffix;
    switch (in.damage) {
    case Damage::SuffixUpperCase: return defaultSuffix(in).toUpper();
    case Damage::SuffixUnknown: return QStringLiteral(".jolx");
    case Damage::NoSuffix: return QString();
    default: return defaultSuffix(in);
    }
}

// Tells which source feeds each input, with index 0 standing for CH1. The checks run from most to
// least specific and the first match returns, so their order is part of the rule: open container,
// V3Pro sensor types, car or quad, customer, sampling mode, model. Open V2 runs give ten entries,
// the other cases eight.
QVector<Src> inputWiring(const RunSpec &s)
{
    using S = Src;
    const S Z = S::Zero;
    // Tested first because open files have a fixed channel layout that ignores the model, the
    // customer and even the sensor types of a V3Pro unit.
    if (s.container == Container::Open) {
        if (s.generation == Generation::V2)
            return {S::S1, S::S2, S::B1, S::B2, S::W1, S::A1, S::A2, S::A3, S::St1, Z};
        return {S::S1, S::S2, S::B1, S::B2, S::W1, S::A1, S::A2, S::St1};
    }
    if (s.generation == Generation::V3Pro) {
        QVector<S> w;
        // Maps one type to one source, so positions are kept and unknown types still take up a
        // slot as Zero. The arithmetic needs S1 to S4, B1 to B4 and A1 to A3 to be consecutive
        // enumerators. Type 10 gives (10 - 5) % 4 = 1, hence B2; type 33 gives (33 - 25) % 3 = 2,
        // hence A3. Types 41 to 48 and those above 52 fall through to Zero.
        for (std::uint16_t t : s.sensorTypes) {
            if (t >= 1 && t <= 4)
                w.append(static_cast<S>(static_cast<int>(S::S1) + t - 1));
            else if (t >= 5 && t <= 20)
                w.append(static_cast<S>(static_cast<int>(S::B1) + (t - 5) % 4));
            else if (t >= 21 && t <= 24)
                w.append((t - 21) % 2 == 0 ? S::W1 : S::W2);
            else if (t >= 25 && t <= 40)
                w.append(static_cast<S>(static_cast<int>(S::A1) + (t - 25) % 3));
            else if (t >= 49 && t <= 52)
                w.append(S::St1);
            else
                w.append(Z);
        }
        return w;
    }
    // Car and quad come before the customer lookup, so a customer id has no influence on their
    // wiring.
    if (s.runMode == QLatin1String("CAR"))
        return {S::S1, S::S2, S::S3, S::S4, Z, Z, Z, Z};
    if (s.runMode == QLatin1String("QUAD"))
        return {S::S1, S::S2, S::S3, S::B1, S::B2, Z, Z, Z};
    // Bike: the customer build first, then the sampling mode, then the unit model.
    static const QHash<QString, QVector<S>> customers = {
        {"TORVANESK-0", {S::S1, S::S2, S::B1, S::B2, S::W1, S::W2, S::A1, S::A2}},
        {"QUILMARET-0", {S::S1, S::S2, S::St1, S::B1, S::W1, Z, Z, Z}},
        {"FENNA-0", {Z, Z, Z, S::W1, S::B2, S::B1, S::S2, S::S1}},
        {"DRAVO-0", {S::S1, S::S2, S::B1, S::B2, S::W1, Z, Z, Z}},
        {"ORLU-0", {S::S1, S::S2, S::A1, S::A2, S::A3, Z, Z, Z}},
        {"QAV-0", {S::S1, S::S2, S::A1, S::A2, S::A3, Z, Z, Z}},
        {"GLOV-0", {S::S1, S::S2, S::A1, S::A2, S::A3, Z, Z, Z}},
        {"ZINDERCAP-0", {S::S1, S::S2, S::A1, S::A2, S::A3, Z, Z, Z}},
        {"NOLTE-0", {S::S1, S::S2, S::A1, S::A2, S::A3, Z, Z, Z}},
        {"VUNE-0", {S::S1, S::S2, S::W1, S::A1, S::A2, Z, Z, Z}},
        {"MELSTAR-0", {S::S1, S::S2, S::W1, S::A1, S::A2, Z, Z, Z}},
        {"WEXOR-0", {S::S1, S::S2, S::W1, S::A1, S::A2, Z, Z, Z}},
        {"PRANTE-0", {S::S1, S::S2, S::W1, S::A1, S::A2, Z, Z, Z}},
        {"HOLVIRENT-0", {S::S1, S::S2, S::B1, S::B2, S::W1, S::A1, S::A2, S::A3}},
        {"TARNOVIK-0", {S::S1, S::S2, S::B1, S::B2, S::W1, S::A1, S::A2, S::A3}},
    };
    // A customer build overrides both the sampling mode and the unit model below.
    if (isCustomerWired(s.customer))
        return customers.value(s.customer);
    // Here the brakes take the first two inputs and the suspensions move to CH4 and CH5, while
    // speed stays on CH3 as in the default wiring.
    if (s.samplingMode == QLatin1String("HALTRIVE"))
        return {S::B1, S::B2, S::W1, S::S1, S::S2, Z, Z, Z};
    if (s.model == QLatin1String("KORVEN-V3-LITE"))
        return {S::S1, S::S2, S::W1, Z, Z, Z, Z, Z};
    // This model uses the last two inputs, so code that assumes suspension on CH1 and CH2 reads
    // zeros from it.
    if (s.model == QLatin1String("KORVEN-V3-2CONN"))
        return {Z, Z, Z, Z, Z, Z, S::S1, S::S2};
    return {S::S1, S::S2, S::W1, S::B1, S::B2, Z, Z, Z};
}

// Names the brake mode for one zero-based input. Standard V3Pro files choose it per input by
// sensor type; everything else has one sampling mode for the whole unit. An empty result means the
// input is no brake.
QString brakeModeOfInput(const RunSpec &s, int input)
{
    if (s.generation == Generation::V3Pro && s.container == Container::Standard) {
        static const char *const kinds[] = {"DIGITAL", "ANALOG", "PRESSURE", "HALTRIVE"};
        // An input outside 0 to 7 is read as type 0, which avoids indexing past the array and
        // yields an empty mode.
        const int t = input >= 0 && input < 8 ? s.sensorTypes[static_cast<size_t>(input)] : 0;
        // Types 5 to 20 form four groups of four: the group gives the mode, the position within it
        // the brake. Type 14 gives (14 - 5) / 4 = 2, PRESSURE, while inputWiring takes the
        // remainder 1 and picks B2.
        return t >= 5 && t <= 20 ? QString::fromLatin1(kinds[(t - 5) / 4]) : QString();
    }
    return s.samplingMode;
}

// The level of an unpulled lever, for a zero-based brake: 3801 for the first, 3802 for the second.
// brakeCounts and headerCalibrations both use it, so a lever at rest reads exactly its calibration
// value.
int analogBrakeRest(int brake)
{
    return 3801 + brake;
}

// Converts a brake pull to raw counts for the given mode. The counts argument is the reading used
// as it stands when the mode is none of the three handled here, such as HALTRIVE.
double brakeCounts(const QString &mode, double pull, double counts, int brake)
{
    // A switch has two levels and no range between: a pull of exactly 0.25 still counts as
    // released and reads 3900.
    if (mode == QLatin1String("DIGITAL"))
        return pull > 0.25 ? 200 : 3900;
    // Readings fall as the lever is pulled: brake 0 at pull 0.5 gives 3801 - 1600 = 2201.
    if (mode == QLatin1String("ANALOG"))
        return std::lround(analogBrakeRest(brake) - pull * 3200.0);
    // Pressure rises with the pull from 0 at rest, so 0.5 gives 750.
    if (mode == QLatin1String("PRESSURE"))
        return std::lround(pull * 1500.0);
    return counts;
}

// Chooses the calibration words in three steps: values given in the spec, then a numbered pattern
// for test signals, then the rest levels of the simulated ride.
std::array<std::uint16_t, 8> headerCalibrations(const RunSpec &s)
{
    // A single non-zero entry makes the whole array count as given, so its zeros are kept and not
    // filled in.
    std::array<std::uint16_t, 8> cal = s.calibrations;
    for (std::uint16_t c : cal)
        if (c != 0)
            return cal;
    // Test signals have no physical rest level, so the inputs get 10, 20 and so on up to 80.
    if (s.signal != Signal::Ride) {
        // Distinct values show which input a calibration is taken from.
        for (int i = 0; i < 8; ++i)
            cal[static_cast<size_t>(i)] = static_cast<std::uint16_t>(10 * (i + 1));
        return cal;
    }
    const RideConfig rc = rideConfig(s);
    const QVector<Src> wiring = inputWiring(s);
    // Both limits are needed: an open V2 wiring has ten entries, but there are only eight
    // calibration words. Inputs wired to neither a suspension nor a brake keep 0.
    for (int i = 0; i < 8 && i < wiring.size(); ++i) {
        const int src = static_cast<int>(wiring[i]);
        // Relies on S1 to S4 being consecutive, so the difference from S1 is the index into
        // suspZero. The calibration follows the sensor to its input: on KORVEN-V3-2CONN, the first
        // suspension's zero lands in the seventh word.
        if (src >= static_cast<int>(Src::S1) && src <= static_cast<int>(Src::S4))
            cal[static_cast<size_t>(i)] = static_cast<std::uint16_t>(rc.suspZero[src - static_cast<int>(Src::S1)]);
        else if (src >= static_cast<int>(Src::B1) && src <= static_cast<int>(Src::B4)) {
            const int b = src - static_cast<int>(Src::B1);
            // A lever sensor's calibration is its rest level, which its readings fall from.
            const bool lever = brakeModeOfInput(s, i) == QLatin1String("ANALOG");
            cal[static_cast<size_t>(i)] = static_cast<std::uint16_t>(lever ? analogBrakeRest(b) : rc.brakeRest[b]);
        }
    }
    return cal;
}

// Open and customer containers and timing devices count as bikes whatever their run mode says. The
// comparison is exact, so a lowercase "car" is a bike too.
VehicleKind vehicleOf(const RunSpec &s)
{
    if (s.container == Container::Standard && s.generation != Generation::Timing) {
        if (s.runMode == QLatin1String("CAR"))
            return VehicleKind::Car;
        if (s.runMode == QLatin1String("QUAD"))
            return VehicleKind::Quad;
    }
    return VehicleKind::Bike;
}

namespace {
// Returns metres for a nominal wheel size. Known sizes map to fixed diameters; a value above 100
// is taken as millimetres, so 680 gives 0.68, and anything else falls back to 0.74.
double wheelDiameter(double size)
{
    if (size == 29) return 0.74;
    if (size == 27.5) return 0.70;
    if (size == 26) return 0.67;
    if (size == 21 || size == 19) return 0.69;
    return size > 100 ? size / 1000.0 : 0.74;
}

// The IMU chip the unit carries: its counts per g and per degree per second.
bool usesLsm6dso(const RunSpec &s)
{
    switch (s.generation) {
    case Generation::V2: return false;
    // The exact comparison works because 1.0 is assigned as a literal and has an exact
    // floating-point form; every other hardware number selects the LSM6DSO.
    case Generation::Timing: return s.hardware != 1.0;
    // For V3 the customer matters only on a standard bike run. Car, quad and open runs use the
    // LSM6DSO even with one of the two excepted customers, whereas V3Pro applies the exception in
    // every run mode.
    case Generation::V3:
        if (vehicleOf(s) == VehicleKind::Bike && s.container == Container::Standard)
            return s.customer != QLatin1String("TORVANESK-0") && s.customer != QLatin1String("QUILMARET-0");
        return true;
    case Generation::V3Pro:
        return s.customer != QLatin1String("TORVANESK-0") && s.customer != QLatin1String("QUILMARET-0");
    }
    return false;
}
} // namespace

// Derives the ride simulation's settings from the spec. Missing notes values are replaced by
// plausible ones, so damaged or empty notes still give a moving vehicle.
RideConfig rideConfig(const RunSpec &s)
{
    RideConfig c;
    c.vehicle = vehicleOf(s);
    c.rateHz = s.rateHz;
    // The cast keeps the fraction: 3 samples at 100 Hz last 0.03 s. The rate must not be zero.
    c.durationS = static_cast<double>(s.samples) / s.rateHz;
    c.trackSeed = s.trackSeed;
    c.runSeed = s.runSeed;
    c.trackLengthM = s.trackLengthM;
    c.paceFactor = s.paceFactor;
    // Only the front wheel size is used, and 29 stands in when it is missing.
    c.wheelDiameterM = wheelDiameter(s.notes.wheelSize[0] > 0 ? s.notes.wheelSize[0] : 29);
    for (int i = 0; i < 4; ++i) {
        const size_t k = static_cast<size_t>(i);
        // A quad's and a car's notes give one travel per axle, section 0 the front and section
        // 1 the rear, and the reader scales every corner of an axle by it: the ride keeps each
        // corner within that travel, or a rear corner would read beyond 100 %.
        const bool perAxle = s.runMode == QLatin1String("CAR") || s.runMode == QLatin1String("QUAD");
        // Corners 0 and 1 read section 0, corners 2 and 3 section 1. On a bike each index reads
        // its own section.
        const size_t section = perAxle ? (i < 2 ? 0 : 1) : k;
        const double travel = s.notes.suspTravel[section] > 0 ? s.notes.suspTravel[section] : 150;
        // Without a wheel travel the suspension travel is used, which makes the leverage 1.
        const double wheel = s.notes.wheelTravel[section] > 0 ? s.notes.wheelTravel[section] : travel;
        // Past the notes' travel: the wheel reaches further, the sensor reads more than 100 %.
        c.wheelTravelM[i] = wheel / 1000.0 * (1.0 + std::max(0.0, s.overTravel));
        // Taken from the travels in the notes, without overTravel. With wheel 180 and suspension
        // 150 the ratio is 1.2; an overTravel of 0.1 lengthens the wheel path to 0.198 m but
        // leaves the ratio alone.
        c.leverage[i] = wheel / travel;
        // The sensor has to be longer than the travel it measures. A missing or too short length
        // becomes 1.2 times the travel, so 150 gives 180 mm. The length is read per corner even
        // where travel is per axle.
        c.sensorLengthMm[i] = s.notes.sensorLength[k] > travel ? s.notes.sensorLength[k] : travel * 1.2;
    }
    // Other units keep the scales RideConfig starts with. The divisors are milli-units per count:
    // 0.488 mg gives about 2049 counts per g, and 8.75 mdps about 114 counts per degree per
    // second.
    if (usesLsm6dso(s)) {
        c.accLsbPerG = 1000.0 / 0.488;
        c.gyroLsbPerDps = 1000.0 / 8.75;
    }
    return c;
}

} // namespace jolgen
