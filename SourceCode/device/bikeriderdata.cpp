/*
 * Holds the rider, cockpit and bike settings of a unit, fills them from its JSON document and
 * turns them back into the query that applies them. Rider and cockpit texts travel under their own
 * names, while bike keys depend on the firmware generation and come from binding tables that tie
 * each key to a vehicle text or a section's field. Reading, writing and the check for missing
 * members share those tables, so a key is described in one place for V3 and in a read list and a
 * write list for V2.
 */
#include "device/bikeriderdata.h"

#include "device/unitlink.h"
#include "core/propertyassign.h"
#include "device/unitvalues.h"
#include "runfile/runinformations.h"

#include <QJsonArray>
#include <QUrl>
#include <QUrlQuery>

using namespace RunInformations_NS;
using Section = SuspWheelSection;

namespace {

// Indexed by Text, so the macro list must keep the order of the enum. The current profile comes
// first and is added by hand, as it is not part of the profile fields; the signal table below is
// built the same way.
const char *const kTextNames[BikeRiderData::TextCount] = {
#define JOL_PROFILE_NAME(name, Name) #name,
    JOL_PROFILE_NAME(currentRiderProfile, CurrentRiderProfile)
    JOL_RIDER_PROFILE_FIELDS(JOL_PROFILE_NAME, JOL_PROFILE_NAME)
#undef JOL_PROFILE_NAME
};
// The member of each profile field, from RiderName on.
QString BikeRiderData::Values::*const kProfileMember[BikeRiderData::TextCount - 1] = {
#define JOL_PROFILE_MEMBER(name, Name) &BikeRiderData::Values::name,
    JOL_RIDER_PROFILE_FIELDS(JOL_PROFILE_MEMBER, JOL_PROFILE_MEMBER)
#undef JOL_PROFILE_MEMBER
};
// The change signal of each field, in field order.
void (BikeRiderData::*const kTextChanged[BikeRiderData::TextCount])() = {
#define JOL_PROFILE_SIGNAL(name, Name) &BikeRiderData::name##Changed,
    JOL_PROFILE_SIGNAL(currentRiderProfile, CurrentRiderProfile)
    JOL_RIDER_PROFILE_FIELDS(JOL_PROFILE_SIGNAL, JOL_PROFILE_SIGNAL)
#undef JOL_PROFILE_SIGNAL
};

// Rider and ride fields, then cockpit fields: read and written under their own names.
const BikeRiderData::Text kRiderTexts[] = {BikeRiderData::RiderName, BikeRiderData::RiderWeight,
                                           BikeRiderData::Location, BikeRiderData::TrailName,
                                           BikeRiderData::TerrainType, BikeRiderData::Weather,
                                           BikeRiderData::RunScore};
// Notes and CurrentRiderProfile are in neither list: fromJson reads each on its own, and
// toBikeQuery adds the notes itself and leaves the current profile out.
const BikeRiderData::Text kCockpitTexts[] = {BikeRiderData::StemLength, BikeRiderData::StemSpacers,
                                             BikeRiderData::HandlebarLength, BikeRiderData::HandlebarRise,
                                             BikeRiderData::BrakesModel, BikeRiderData::BrakesPads};
// The constructor creates this many sections and the V3 keys number them, so the two must agree.
constexpr int kSectionCount = 4;

QString textName(BikeRiderData::Text field)
{
    return QLatin1String(kTextNames[field]);
}

// One key of the unit's bike document and apply query: a vehicle-level text (section -1) or
// a field of one section, with the text stored when the document's value is empty.
struct KeyBinding {
    QString key;
    int section;
    // A BikeRiderData::Text when section is negative, otherwise a Section::Field; the section must
    // be tested before the cast.
    int field;
    // Used on reading only; writing sends the stored value as it is.
    QString fallback;
};
using Bindings = QVector<KeyBinding>;

KeyBinding vehicle(const char *key, BikeRiderData::Text field, const char *fallback = "")
{
    return {QLatin1String(key), -1, field, QLatin1String(fallback)};
}

KeyBinding sectionKey(const QString &key, int section, Section::Field field, const char *fallback = "")
{
    return {key, section, field, QLatin1String(fallback)};
}

// "suspModel" -> "Model", "wheelTyre" -> "Tyre": the name after its lower-case prefix.
QString fieldStem(Section::Field field)
{
    // For "suspModel" the loop stops at i = 4, on the "M", and mid(4) gives "Model"; v2DamperKeys
    // puts "fork" before it to get "forkModel". A name without an upper-case letter would leave
    // nothing.
    const QString name = Section::fieldName(field);
    int i = 0;
    while (i < name.size() && name.at(i).isLower())
        ++i;
    return name.mid(i);
}

// V2 units name the fork's and shock's keys: "forkModel" ... "frontTyre" ...
Bindings v2DamperKeys(const QString &damper, int section)
{
    Bindings keys;
    // Counts from 0, so the damper fields must stay the first ones in Section::Field.
    for (int f = 0; f < Section::DamperFieldCount; ++f)
        keys.append(sectionKey(damper + fieldStem(Section::Field(f)), section, Section::Field(f)));
    return keys;
}

Bindings v2TyreKeys(const QString &wheel, int section)
{
    Bindings keys;
    for (Section::Field f : Section::TyreFields)
        keys.append(sectionKey(wheel + fieldStem(f), section, f));
    return keys;
}

// Order in which a V2 document is read.
const Bindings &v2ReadKeys()
{
    // Built once, on the first call, and shared by later ones. Section 0 takes the fork and front
    // keys, section 1 the shock and rear keys. A V2 document has one wheelSize key, bound to
    // section 0 alone.
    static const Bindings keys = [] {
        Bindings k {sectionKey(QStringLiteral("forkTravel"), 0, Section::SuspTravel, "200"),
                    sectionKey(QStringLiteral("shockTravel"), 1, Section::SuspTravel, "75"),
                    sectionKey(QStringLiteral("bikeRearTravel"), 1, Section::WheelTravel, "200"),
                    vehicle("bikeModel", BikeRiderData::Model), vehicle("bikeSize", BikeRiderData::Size)};
        k += v2DamperKeys(QStringLiteral("fork"), 0);
        k += v2TyreKeys(QStringLiteral("front"), 0);
        k.append(sectionKey(QStringLiteral("wheelSize"), 0, Section::WheelSize));
        k += v2DamperKeys(QStringLiteral("shock"), 1);
        k += v2TyreKeys(QStringLiteral("rear"), 1);
        return k;
    }();
    return keys;
}

// Order in which a V2 apply query is written.
const Bindings &v2WriteKeys()
{
    // Holds the same keys as v2ReadKeys in another order and without fallbacks. A key added to one
    // list belongs in the other too, or it would be read and never sent, or sent and never read;
    // missingMembers checks this list.
    static const Bindings keys = [] {
        Bindings k {vehicle("bikeModel", BikeRiderData::Model), vehicle("bikeSize", BikeRiderData::Size),
                    sectionKey(QStringLiteral("forkTravel"), 0, Section::SuspTravel),
                    sectionKey(QStringLiteral("wheelSize"), 0, Section::WheelSize),
                    sectionKey(QStringLiteral("shockTravel"), 1, Section::SuspTravel),
                    sectionKey(QStringLiteral("bikeRearTravel"), 1, Section::WheelTravel)};
        k += v2DamperKeys(QStringLiteral("fork"), 0);
        k += v2TyreKeys(QStringLiteral("front"), 0);
        k += v2DamperKeys(QStringLiteral("shock"), 1);
        k += v2TyreKeys(QStringLiteral("rear"), 1);
        return k;
    }();
    return keys;
}

// V3 units number the sections: "suspModel1" ... "wheelSize4"; read and written in one order.
const Bindings &v3Keys()
{
    static const Bindings keys = [] {
        Bindings k {vehicle("model", BikeRiderData::Model), vehicle("size", BikeRiderData::Size),
                    vehicle("wheelMagnets", BikeRiderData::WheelMagnets, "0")};
        for (int s = 0; s < kSectionCount; ++s) {
            auto numbered = [s](Section::Field f, const char *fallback = "") {
                // Sections count from 0 and keys from 1, so s = 3 with the wheel size gives
                // "wheelSize4".
                return sectionKey(Section::fieldName(f) + QString::number(s + 1), s, f, fallback);
            };
            k.append(numbered(Section::SuspTravel, "0"));
            k.append(numbered(Section::WheelTravel, "0"));
            k.append(numbered(Section::SuspSensorLength, "0"));
            for (int f = 0; f < Section::DamperFieldCount; ++f)
                k.append(numbered(Section::Field(f)));
            for (Section::Field f : Section::TyreFields)
                k.append(numbered(f));
            k.append(numbered(Section::WheelSize));
        }
        return k;
    }();
    return keys;
}

// The reverse of the store step in readBindings: both pick the vehicle text or the section field
// by the sign of b.section.
QString boundValue(const BikeRiderData &bike, const KeyBinding &b)
{
    if (b.section < 0)
        return bike.text(BikeRiderData::Text(b.field));
    return bike.suspWheelSection().at(b.section)->field(Section::Field(b.field));
}

void readBindings(BikeRiderData &bike, const QJsonObject &doc, const Bindings &bindings)
{
    // Each binding is stored, even when its value is empty, so no bound field keeps the value of
    // an earlier document. An empty "shockTravel" in a V2 document puts "75" into section 1.
    // Sections that no binding names, such as 2 and 3 for V2, stay as they were.
    for (const KeyBinding &b : bindings) {
        QString value = UnitValues::text(doc, b.key);
        if (value.isEmpty())
            value = b.fallback;
        if (b.section < 0)
            bike.setText(BikeRiderData::Text(b.field), value);
        else
            bike.suspWheelSection().at(b.section)->setField(Section::Field(b.field), value);
    }
}

void addItem(QUrlQuery &query, const QString &key, const QString &value)
{
    query.addQueryItem(key, UnitValues::queryValue(value));
}

void addBindings(const BikeRiderData &bike, QUrlQuery &query, const Bindings &bindings)
{
    for (const KeyBinding &b : bindings)
        addItem(query, b.key, boundValue(bike, b));
}

} // namespace

BikeRiderData::BikeRiderData(UnitLink *device, QObject *parent)
    : QObject(parent)
    , m_device(device)
{
    // The bindings index this list directly, so the sections must exist before a document is read
    // or a query built.
    for (int s = 0; s < kSectionCount; ++s)
        m_sections.append(new SuspWheelData_BikeRider(this));
}

QString BikeRiderData::text(Text field) const
{
    // The current profile lives outside m_values, which shifts the member table by one: field 1 is
    // kProfileMember[0]. setText resolves its member the same way.
    return field == CurrentRiderProfile ? m_currentRiderProfile : m_values.*kProfileMember[field - 1];
}

void BikeRiderData::setText(Text field, const QString &value)
{
    QString &member = field == CurrentRiderProfile ? m_currentRiderProfile : m_values.*kProfileMember[field - 1];
    // The signal table includes the current profile, so it is indexed by field without the shift.
    assignProperty(this, member, value, kTextChanged[field]);
}

void BikeRiderData::setRiderProfiles(const QStringList &profiles)
{
    assignProperty(this, m_riderProfiles, profiles, &BikeRiderData::riderProfilesChanged);
}

int BikeRiderData::currRiderProfileIdx() const
{
    // The first match when names repeat, and -1 when the current profile is not in the list.
    return m_riderProfiles.indexOf(m_currentRiderProfile);
}

// A new list needs a valid section at each index the bindings use: 0 and 1 for V2, 0 to 3 for V3.
void BikeRiderData::setSuspWheelSection(const QVector<SuspWheelData_BikeRider *> &sections)
{
    assignProperty(this, m_sections, sections, &BikeRiderData::suspWheelSectionChanged);
}

void BikeRiderData::setSuspCounter(int count)
{
    assignProperty(this, m_suspCounter, count, &BikeRiderData::suspCounterChanged);
}

void BikeRiderData::fromJson(const QJsonObject &bikeConfig)
{
    setCurrentRiderProfile(UnitValues::text(bikeConfig, textName(CurrentRiderProfile)));

    m_riderProfiles.clear();
    const QJsonArray profiles = bikeConfig.value(QStringLiteral("riderProfiles")).toArray();
    for (const QJsonValue &p : profiles)
        m_riderProfiles.append(UnitValues::text(p.toObject(), QStringLiteral("name")));
    // Sent on each read, whether or not the list differs. The index depends on both the current
    // name and the list, so its signal waits until both are in place.
    Q_EMIT riderProfilesChanged();
    Q_EMIT currRiderProfileIdxChanged();
    // A missing or non-array "riderProfiles" also ends up here, as toArray() then gives an empty
    // array. A list with entries leaves the flag as it was.
    if (m_riderProfiles.isEmpty())
        m_reloadAfterApply = true;

    for (Text t : kRiderTexts)
        setText(t, UnitValues::text(bikeConfig, textName(t)));

    // With any other generation no bike key is read, and the model, size and section fields keep
    // their values.
    const int generation = m_device->fwVersion_E();
    if (generation == V2_X)
        readBikeConfigV2(bikeConfig);
    else if (generation == V3_X || generation == V3_X_PRO)
        readBikeConfigV3(bikeConfig);

    for (Text t : kCockpitTexts)
        setText(t, UnitValues::text(bikeConfig, textName(t)));
    setNotes(UnitValues::text(bikeConfig, textName(Notes)));
}

// Checks the names toBikeQuery would send for this generation, apart from the fixed "configBike"
// item. The current profile and the profile list are not checked.
QStringList BikeRiderData::missingMembers(const QJsonObject &bikeConfig) const
{
    QStringList keys;
    for (Text t : kRiderTexts)
        keys << textName(t);
    for (Text t : kCockpitTexts)
        keys << textName(t);
    keys << textName(Notes);
    const int generation = m_device->fwVersion_E();
    const Bindings *bindings = generation == V2_X                            ? &v2WriteKeys()
                               : generation == V3_X || generation == V3_X_PRO ? &v3Keys()
                                                                              : nullptr;
    // Null for other generations, which leaves the rider, cockpit and notes names to check.
    if (bindings) {
        for (const KeyBinding &b : *bindings)
            keys << b.key;
    }
    QStringList missing;
    for (const QString &key : qAsConst(keys)) {
        const QJsonValue value = bikeConfig.value(key);
        // Only an absent key or a JSON null counts as missing; an empty string or a 0 is present.
        if (value.isUndefined() || value.isNull())
            missing << key;
    }
    return missing;
}

void BikeRiderData::readBikeConfigV2(const QJsonObject &bikeConfig)
{
    readBindings(*this, bikeConfig, v2ReadKeys());
}

void BikeRiderData::readBikeConfigV3(const QJsonObject &bikeConfig)
{
    readBindings(*this, bikeConfig, v3Keys());
}

void BikeRiderData::addBikeQueryV2(QUrlQuery &query) const
{
    addBindings(*this, query, v2WriteKeys());
}

void BikeRiderData::addBikeQueryV3(QUrlQuery &query) const
{
    addBindings(*this, query, v3Keys());
}

QString BikeRiderData::toBikeQuery() const
{
    QUrlQuery query;
    for (Text t : kRiderTexts)
        addItem(query, textName(t), text(t));
    for (Text t : kCockpitTexts)
        addItem(query, textName(t), text(t));

    // Another generation gets a query without bike keys, still closed by the notes and the apply
    // item.
    const int generation = m_device->fwVersion_E();
    if (generation == V2_X)
        addBikeQueryV2(query);
    else if (generation == V3_X || generation == V3_X_PRO)
        addBikeQueryV3(query);

    addItem(query, textName(Notes), m_values.notes);
    query.addQueryItem(QStringLiteral("configBike"), QStringLiteral("Apply"));
    // The URL has a query and nothing else, so the result starts with "?" and has no scheme, host
    // or path.
    QUrl url;
    url.setQuery(query);
    return url.toString();
}
