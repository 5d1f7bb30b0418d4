/*
 * Turns the records of mountain-bike and motocross runs into store channels, calibrations and
 * sensor facts. decode applies the preset of the run mode, then picks a decoder by firmware
 * generation. V2 records have one fixed field layout, V3 runs choose a wiring table by names in
 * the header and share loadV3, and V3-PRO runs build their routing from the sensor types the
 * header lists. Each path builds its routes, reads the records through them, hands over the notes
 * and then sets the product name and IMU chip. The customer loaders, their lookup and their
 * wirings expand from one list, which keeps them in step.
 */
#include "runfile/runmode_bike.h"

#include "runfile/readfacts.h"
#include "core/userprompts.h"
#include "core/functions.h"
#include "runfile/fileheaders.h"
#include "runfile/headerdatamanager.h"
#include "runfile/recordtext.h"
#include "runfile/readhost.h"
#include "runfile/runread.h"
#include "runfile/runinformations.h"

#include <QDebug>
#include <QtEndian>
#include <array>
#include <cstring>
#include <vector>

namespace {


// Header calibration of input CH1 to CH8.
uint calibrationOf(const HeaderValues &values, int ch)
{
    // Member pointers let a channel number choose the header field. CH1 sits at index 0, so ch
    // must be 1 to 8; a 0 from a wiring table would index before the array, which is why loadV3
    // tests for it first.
    const uint HeaderValues::*const fields[8] = {
        &HeaderValues::calibrationCh1, &HeaderValues::calibrationCh2, &HeaderValues::calibrationCh3,
        &HeaderValues::calibrationCh4, &HeaderValues::calibrationCh5, &HeaderValues::calibrationCh6,
        &HeaderValues::calibrationCh7, &HeaderValues::calibrationCh8};
    return values.*fields[ch - 1];
}

// Store channels an input can be wired to; 0 means the input feeds only its raw channel.
enum : int {
    // The tables below write this as plain 0, and loadV3 tests for it before asking the store for
    // a channel, so a store channel numbered 0 could not be wired to an input.
    NotWired = 0,
    // Later members of a family are reached by adding to its first, so ReadHost must number them
    // in a row.
    S1 = ReadHost::Suspension1,
    S2 = ReadHost::Suspension1 + 1,
    B1 = ReadHost::Brake1,
    B2 = ReadHost::Brake1 + 1,
    Sp1 = ReadHost::Speed1,
    Sp2 = ReadHost::Speed1 + 1,
    A1 = ReadHost::ExtAcc100g1,
    A2 = ReadHost::ExtAcc100g1 + 1,
    A3 = ReadHost::ExtAcc100g1 + 2,
    St1 = ReadHost::Steering1,
};
} // namespace

// What distinguishes one V3 wiring variant from the next.
struct RunMode_Bike::V3Wiring {
    const char *logText;
    const char *customRunType; // null: a plain unit model, customRunType is not set
    const char *productName;
    const char *imuChip;
    // Selects the preset loadV3 applies after the decode. Customer passes customRunType on to its
    // preset, so such a wiring needs that field set.
    enum Preset { NoPreset, TwoConn, Lite, Customer } preset;
    std::array<int, 8> inputs;         // store channel of CH1 to CH8
    std::array<int, 2> suspCalibration; // header calibration channel (1-8) for elements 0, 1; 0: not written
    std::array<int, 2> brakeCalibration;
    std::vector<RunSensors::Sensor> sensors;
};

namespace {
using W = RunMode_Bike::V3Wiring;
using S = RunSensors;
// Expands to a bare comma list, so it fits only inside braces, ahead of the further sensors.
#define BASE_SENSORS S::InternalImu, S::Gps, S::Suspension1, S::Suspension2

// Only CH7 and CH8 feed store channels, the two suspensions. Both calibration pairs are 0, so
// loadV3 copies no calibration from the header.
const W TwoConnWiring{"Telemetry V3-2CONN loading", nullptr, "KORVEN-V3-2CONN", "LSM6DSO", W::TwoConn,
                      {0, 0, 0, 0, 0, 0, S1, S2}, {0, 0}, {0, 0}, {BASE_SENSORS, S::WheelSpeed1}};
// The brakes sit on CH4 and CH5, so their calibrations come from those inputs too (taking
// CH3's, the wheel-speed input, would zero the brakes against the wrong sensor).
const W OldWiring{"Telemetry V3 OLD loading", nullptr, "KORVEN-V3", "LSM6DSO", W::NoPreset,
                  {S1, S2, Sp1, B1, B2, 0, 0, 0}, {1, 2}, {4, 5},
                  {BASE_SENSORS, S::WheelSpeed1, S::Brake1, S::Brake2}};
const W LiteWiring{"Telemetry V3-LITE loading", nullptr, "KORVEN-V3-LITE", "LSM6DSO", W::Lite,
                   {S1, S2, Sp1, 0, 0, 0, 0, 0}, {1, 2}, {0, 0}, {BASE_SENSORS, S::WheelSpeed1}};
// Compared with OldWiring the two pairs trade places: CH1 and CH2 feed the brakes, CH4 and CH5 the
// suspensions. The suspension calibrations therefore come from CH4 and CH5, and none is copied for
// the brakes.
const W HaltriveWiring{"Telemetry V3 loading with Haltrive sensors on channel 1 and 2", nullptr, "KORVEN-V3",
                       "LSM6DSO", W::NoPreset, {B1, B2, Sp1, S1, S2, 0, 0, 0}, {4, 5}, {0, 0},
                       {BASE_SENSORS, S::WheelSpeed1, S::Brake1, S::Brake2}};
// One wiring per customer build, in the table's order.
enum CustomerRow {
#define JOL_CUSTOMER(id, loader, ...) Row##loader,
#include "core/customerbuilds.def"
#undef JOL_CUSTOMER
};

// CustomerRow expands from the same list as the array below, so a row's number is its index. The
// array is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const W &customerWiring(CustomerRow row)
{
    // Short names of the sensors the table lists.
    enum : int {
        Brake1 = S::Brake1, Brake2 = S::Brake2, Speed1 = S::WheelSpeed1, Speed2 = S::WheelSpeed2,
        Steering1 = S::Steering1, ExtAcc100g1 = S::ExtAcc100g1, ExtAcc100g2 = S::ExtAcc100g1 + 1,
        ExtAcc100g3 = S::ExtAcc100g1 + 2,
    };
    // Puts the four base sensors before those an entry lists. The short names above belong to an
    // unnamed enum of their own, so they travel as integers and are converted back here.
    const auto sensors = [](std::initializer_list<int> listed) {
        std::vector<S::Sensor> all{BASE_SENSORS};
        for (int sensor : listed)
            all.push_back(S::Sensor(sensor));
        return all;
    };
    // JOL_LIST turns a parenthesised list into a braced one; the parentheses keep its commas from
    // splitting the macro arguments. The last three arguments of an entry are not used here.
    static const W wirings[] = {
#define JOL_LIST(...) {__VA_ARGS__}
#define JOL_CUSTOMER(id, loader, log, chip, inputs, susp, brake, chartFlags, present, cleared, counts)               \
    W{log, id, "KORVEN-V3", chip, W::Customer, inputs, susp, brake, sensors(chartFlags)},
#include "core/customerbuilds.def"
#undef JOL_CUSTOMER
#undef JOL_LIST
    };
    return wirings[row];
}
} // namespace

RunMode_Bike::RunMode_Bike(RunStream *stream, ReadHost *controller)
    : QObject(nullptr)
    , RunModeBase(stream, controller)
{
    // The setter writes the "Fork"/"Shock" labels only when the count changes.
    setSuspCount(2);
}

// The mode preset goes first because later steps may replace parts of it: loadV3 applies its
// wiring's own preset, and decodeV3XPro clears the channel presence and sets the suspension count
// to 0. A generation without a case here decodes nothing.
void RunMode_Bike::decode()
{
    const RunMode mode = runMode();
    if (mode == RunMode::Mtb)
        read->presetMtb();
    if (mode == RunMode::Mx)
        read->presetMx();

    switch (fwVersion()) {
    case RunInformations_NS::V2_0:
        decodeV2_0();
        break;
    case RunInformations_NS::V2_X:
        decodeV2X();
        break;
    case RunInformations_NS::V3_X:
        decodeV3X();
        break;
    case RunInformations_NS::V3_X_PRO:
        decodeV3XPro();
        break;
    default:
        break;
    }
}

void RunMode_Bike::decodeV2_0()
{
    qDebug() << "Telemetry V2 loading (firmware 2.0 only)";
    decodeV2(true);
}

void RunMode_Bike::decodeV2X()
{
    qDebug() << "Telemetry V2 loading (firmware > 2.1)";
    decodeV2(false);
}

// Maps byte offsets within one record to store channels; bytes 26 and 27 go nowhere. The routes
// hold pointers into the store, so it must outlive their use.
void RunMode_Bike::addV2Routes(RunStore *c, RecordField::Routes &routes, bool floatPosition)
{
    using C = ReadHost;
    using K = RecordField::Kind;
    routes.push_back({0, K::Millis, &c->decodeChannel(C::Time)});
    routes.push_back({4, K::UInt16, &c->decodeChannel(C::Suspension1)});
    routes.push_back({6, K::UInt16, &c->decodeChannel(C::Suspension1 + 1)});
    // Six 16-bit values in a row: axis 5 is read at 8 + 2 * 5 = 18. The store channels from AccX
    // on must follow the same order.
    for (int axis = 0; axis < 6; ++axis)
        routes.push_back({8 + 2 * axis, K::Int16, &c->decodeChannel(C::AccX + axis)});
    routes.push_back({20, K::UInt16, &c->decodeChannel(C::Brake1)});
    routes.push_back({22, K::UInt16, &c->decodeChannel(C::Brake1 + 1)});
    routes.push_back({24, K::UInt16, &c->decodeChannel(C::Speed1)});
    // Both kinds take four bytes, so the offsets after the position are the same for either
    // firmware.
    const K position = floatPosition ? K::Float32 : K::Int32;
    routes.push_back({28, position, &c->decodeChannel(C::Latitude)});
    routes.push_back({32, position, &c->decodeChannel(C::Longitude)});
    routes.push_back({36, K::Float32, &c->decodeChannel(C::Altitude)});
    routes.push_back({40, K::Float32, &c->decodeChannel(C::GpsSpeed)});
}

// Shared by both V2 generations. floatPosition selects floating-point or integer latitude and
// longitude, and only the integer variant also reports a lean angle.
void RunMode_Bike::decodeV2(bool floatPosition)
{
    RecordField::Routes routes;
    addV2Routes(read, routes, floatPosition);
    decodeRecords(RecordSizeV2, routes);
    handOverNotes(NotesSizeV2, true);
    readFacts->setProductName(QStringLiteral("KORVEN-V2"));
    read->setImuChip(QStringLiteral("MPU6050"));
    haveSensors({BASE_SENSORS, S::Brake1, S::Brake2, S::WheelSpeed1});
    if (!floatPosition)
        haveSensors({S::LeanAngle});
}

// Runs the first loader that matches: by customer name, then sampling mode, then product model.
// The order matters because a model alone may not tell the wiring: a unit that would get
// OldWiring, with CH1 on a suspension, gets HaltriveWiring, with CH1 on a brake, when its sampling
// mode says so.
void RunMode_Bike::decodeV3X()
{
    const HeaderValues &values = headerValues();
    for (int ch = 1; ch <= 8; ++ch) {
        // One non-zero value among the eight inputs is enough, whether or not the wiring uses that
        // input.
        if (calibrationOf(values, ch) != 0) {
            read->setCalibrated();
            break;
        }
    }

    using Loader = void (RunMode_Bike::*)();
    static const std::pair<const char *, Loader> customers[] = {
#define JOL_CUSTOMER(id, loader, ...) {id, &RunMode_Bike::loadV3##loader},
#include "core/customerbuilds.def"
#undef JOL_CUSTOMER
    };
    const QString customer = values.secondaryProductName;
    for (const auto &entry : customers) {
        if (customer == QLatin1String(entry.first)) {
            (this->*entry.second)();
            return;
        }
    }
    if (values.samplingMode == QLatin1String("HALTRIVE")) {
        loadV3Haltrive();
        return;
    }
    const QString model = values.primaryProductName;
    if (model == QLatin1String("KORVEN-V3-LITE")) {
        loadV3Lite();
    } else if (model == QLatin1String("KORVEN-V3")) {
        loadV3Old();
    } else if (model == QLatin1String("KORVEN-V3-2CONN")) {
        loadV3TwoConn();
    } else {
        // Set before the message, so the flag already holds while the message is shown. The text
        // names the model and the customer, or the sampling mode when the customer name is empty.
        controller->setStopFlag(true);
        UserPrompts::current().tell(
            ReadHost::readErrorText(
                "ERR_002", read->url.isLocalFile() ? read->url.toLocalFile() : read->url.toString(),
                ReadHost::tr("its unit \"%1\" (%2) is not one whose data this program reads")
                    .arg(model, customer.isEmpty() ? values.samplingMode : customer)),
            UserPrompts::Icon::Critical);
    }
}

void RunMode_Bike::decodeV3XPro()
{
    qDebug() << "Telemetry V3-PRO loading";
    // The header is the wiring: each input names its sensor type.
    const FileHeader_v3_Pro header = RunFileRecords::fromVariant<FileHeader_v3_Pro>(read->rawHeader);
    const QString model = RecordText::read(header.deviceModel);
    // Inputs past this count keep type 0 and a null target. The arrays hold eight entries, so the
    // count must not exceed 8.
    const int inputs = Functions::proChannelCount(model);
    std::array<quint16, 8> types{};
    // Inputs whose samples go to the store: when several inputs name sensors that share one
    // store channel, only the first feeds it, so a channel never interleaves two sensors.
    std::array<bool, 8> routed{};
    for (int ch = 0; ch < inputs; ++ch) {
        const quint16 type = header.sensorType[ch];
        types[size_t(ch)] = type;
        routed[size_t(ch)] = true;
        // Null for a type without a store channel: the search is then skipped and the input gets
        // no route later. If CH1 and CH3 share a slot, CH3 (ch = 2) meets CH1 at first = 0 and is
        // dropped, while CH1 goes on feeding it.
        const SeriesVector *slot = storeSlot(type);
        for (int first = 0; slot && first < ch; ++first) {
            if (routed[size_t(first)] && storeSlot(types[size_t(first)]) == slot) {
                qWarning().noquote() << QStringLiteral("Sensor type %1 of CH%2 feeds the same channel as CH%3: "
                                                       "its samples are ignored")
                                            .arg(type)
                                            .arg(ch + 1)
                                            .arg(first + 1);
                routed[size_t(ch)] = false;
                break;
            }
        }
    }

    RunRead *c = read;
    readFacts->startSensors(false);
    // The header names the sensors, so what the mode preset assumed about channels and suspensions
    // is dropped before configureChannel runs.
    c->clearChannelPresence();
    c->setCount(ReadHost::SuspensionCount, 0);
    bool suspension = false;
    for (int ch = 0; ch < inputs; ++ch) {
        if (routed[size_t(ch)])
            configureChannel(types[size_t(ch)]);
        suspension = suspension || (types[size_t(ch)] >= ProSensorType::Suspension1 && types[size_t(ch)] <= 4);
    }
    // A family never counts more sensors than it has.
    c->boundCounts();

    InputTargets targets{};
    for (int ch = 0; ch < inputs; ++ch)
        targets[size_t(ch)] = routed[size_t(ch)] ? storeSlot(types[size_t(ch)]) : nullptr;
    // Tells which inputs write straight to their target. One with a target but no feed gets no
    // route below; shareRawInputs receives the same two arrays once the records are decoded.
    const std::array<bool, 8> feeds = inputsToFeed(targets);
    using K = RecordField::Kind;
    RecordField::Routes routes;
    addV3Routes(c, routes);
    // The inputs are 16-bit words from offset 4 on: CH3 has ch = 2 and is read at 4 + 2 * 2 = 8.
    for (int ch = 0; ch < inputs; ++ch) {
        if (targets[size_t(ch)] && feeds[size_t(ch)])
            routes.push_back({4 + 2 * ch, K::UInt16, targets[size_t(ch)]});
    }
    routes.push_back({48, K::Int8, &c->decodeChannel(ReadHost::ExternalTrigger)});
    // Heart rate, power and cadence are routed in any case; the header fields tested at the end
    // decide whether their sensors are marked.
    routes.push_back({49, K::UInt8, &c->decodeChannel(ReadHost::HeartRate)});
    routes.push_back({50, K::UInt16, &c->decodeChannel(ReadHost::CyclingPower)});
    routes.push_back({52, K::UInt16, &c->decodeChannel(ReadHost::Cadence)});
    decodeRecords(RecordSizePro, routes);
    shareRawInputs(targets, feeds);
    // The notes check asks only about the suspensions the unit has: count them first.
    if (suspension) {
        setSuspCount(c->count(ReadHost::SuspensionCount));
    } else {
        // Without a suspension sensor the views still need one series: a flat one.
        c->decodeChannel(ReadHost::Suspension1).fill(1.0, c->decodeChannel(ReadHost::RawCh1).size());
        // Matches the one flat series, which takes its length from RawCh1 and so has to be filled
        // after the decode.
        setSuspCount(1);
        qInfo() << "No suspension sensor found";
    }

    handOverNotes(NotesSizeV3, true);

    readFacts->setProductName(model);
    c->setImuChip(QStringLiteral("LSM6DSO"));
    const QString customer = headerValues().secondaryProductName;
    // These two customer names replace the chip set just above, and only they set a custom run
    // type here.
    for (const char *mpuCustomer : {"TORVANESK-0", "QUILMARET-0"}) {
        if (customer == QLatin1String(mpuCustomer)) {
            readFacts->setCustomRunType(customer);
            c->setImuChip(QStringLiteral("MPU6050"));
        }
    }

    readFacts->markSensor(RunSensors::InternalImu);
    readFacts->markSensor(RunSensors::Gps);
    if (headerValues().heartRateSensor != 0)
        readFacts->markSensor(RunSensors::HeartRate);
    // One header field stands for both the power and the cadence sensor.
    if (headerValues().powerSensor != 0) {
        readFacts->markSensor(RunSensors::Cadence);
        readFacts->markSensor(RunSensors::CyclingPower);
    }
}

// Shared by the V3 loaders, which differ only in the wiring they pass. The wiring's preset runs
// after the decode and after the calibrations are copied, so a value that it also sets wins.
void RunMode_Bike::loadV3(const V3Wiring &wiring)
{
    qDebug() << wiring.logText;
    RunRead *c = read;
    InputTargets targets{};
    for (size_t ch = 0; ch < targets.size(); ++ch)
        targets[ch] = wiring.inputs[ch] != NotWired ? &c->decodeChannel(wiring.inputs[ch]) : nullptr;
    const std::array<bool, 8> feeds = inputsToFeed(targets);
    RecordField::Routes routes;
    addV3Routes(c, routes);
    for (int ch = 0; ch < 8; ++ch) {
        if (targets[size_t(ch)] && feeds[size_t(ch)])
            routes.push_back({4 + 2 * ch, RecordField::Kind::UInt16, targets[size_t(ch)]});
    }
    decodeRecords(RecordSizeV3, routes);
    shareRawInputs(targets, feeds);
    handOverNotes(NotesSizeV3, true);

    const HeaderValues &values = headerValues();
    // Element i takes the calibration of the channel the wiring names: with {4, 5} for the brakes
    // in OldWiring, element 0 gets calibrationCh4 and element 1 calibrationCh5.
    for (int i = 0; i < 2; ++i) {
        if (wiring.suspCalibration[size_t(i)] != 0)
            c->suspensionCalibration()[i] = double(calibrationOf(values, wiring.suspCalibration[size_t(i)]));
        if (wiring.brakeCalibration[size_t(i)] != 0)
            c->brakeCalibration()[i] = double(calibrationOf(values, wiring.brakeCalibration[size_t(i)]));
    }
    // Without this test a plain model would overwrite the custom run type with an empty text.
    if (wiring.customRunType)
        readFacts->setCustomRunType(QString::fromLatin1(wiring.customRunType));
    readFacts->setProductName(QString::fromLatin1(wiring.productName));
    c->setImuChip(QString::fromLatin1(wiring.imuChip));
    switch (wiring.preset) {
    case V3Wiring::TwoConn:
        c->presetV3TwoConn();
        break;
    case V3Wiring::Lite:
        c->presetV3Lite();
        break;
    case V3Wiring::Customer:
        c->presetCustomer(QString::fromLatin1(wiring.customRunType));
        break;
    case V3Wiring::NoPreset:
        break;
    }
    haveSensors(wiring.sensors);
}

void RunMode_Bike::loadV3TwoConn() { loadV3(TwoConnWiring); }
void RunMode_Bike::loadV3Old() { loadV3(OldWiring); }
void RunMode_Bike::loadV3Lite() { loadV3(LiteWiring); }
void RunMode_Bike::loadV3Haltrive() { loadV3(HaltriveWiring); }
// Defines the members that the table in decodeV3X points to. The loader name of an entry ties
// together its member, its Row enumerator and its wiring.
#define JOL_CUSTOMER(id, loader, ...) \
    void RunMode_Bike::loadV3##loader() { loadV3(customerWiring(Row##loader)); }
#include "core/customerbuilds.def"
#undef JOL_CUSTOMER
