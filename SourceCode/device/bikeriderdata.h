#pragma once

#include "device/suspwheeldata_bikerider.h"
#include "runfile/riderprofile.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

class UnitLink;
class QUrlQuery;

// Mirror of the rider profile and vehicle setup kept by the acquisition unit: the saved
// profile names, the rider, ride and vehicle fields and four suspension-and-wheel sections.
// Filled from the "bikeConfig" object of the unit's bike document and written back as the
// query of the bike apply command. The keys depend on the unit's firmware generation, read
// from the owning Device each time. Every value is text. GUI thread only.
class BikeRiderData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString currentRiderProfile READ currentRiderProfile WRITE setCurrentRiderProfile NOTIFY currentRiderProfileChanged)
    // Every field of the profile is a text here, the numbers included.
    JOL_RIDER_PROFILE_FIELDS(JOL_TEXT_PROPERTY, JOL_TEXT_PROPERTY)
    Q_PROPERTY(QStringList riderProfiles READ riderProfiles WRITE setRiderProfiles NOTIFY riderProfilesChanged)
    Q_PROPERTY(int currRiderProfileIdx READ currRiderProfileIdx NOTIFY currRiderProfileIdxChanged)
    Q_PROPERTY(QVector<SuspWheelData_BikeRider *> suspWheelSection READ suspWheelSection WRITE setSuspWheelSection NOTIFY suspWheelSectionChanged)
    Q_PROPERTY(int suspCounter READ suspCounter WRITE setSuspCounter NOTIFY suspCounterChanged)

public:
    // The text fields, in property order.
    enum Text {
        CurrentRiderProfile,
#define JOL_PROFILE_FIELD(name, Name) Name,
        JOL_RIDER_PROFILE_FIELDS(JOL_PROFILE_FIELD, JOL_PROFILE_FIELD)
#undef JOL_PROFILE_FIELD
        TextCount
    };

    BikeRiderData(UnitLink *device, QObject *parent);

    // The profile's values, every field a text.
    using Values = RiderProfileValues<QString>;

    QString currentRiderProfile() const { return m_currentRiderProfile; }
    void setCurrentRiderProfile(const QString &value) { setText(CurrentRiderProfile, value); }
#define JOL_PROFILE_ACCESSORS(name, Name)                                                         \
    QString name() const { return m_values.name; }                                                \
    void set##Name(const QString &value) { setText(Name, value); }
    JOL_RIDER_PROFILE_FIELDS(JOL_PROFILE_ACCESSORS, JOL_PROFILE_ACCESSORS)
#undef JOL_PROFILE_ACCESSORS
    QString text(Text field) const;
    void setText(Text field, const QString &value);

    QStringList riderProfiles() const { return m_riderProfiles; }
    void setRiderProfiles(const QStringList &profiles);
    // Position of currentRiderProfile in riderProfiles (exact match), or -1.
    int currRiderProfileIdx() const;
    QVector<SuspWheelData_BikeRider *> suspWheelSection() const { return m_sections; }
    void setSuspWheelSection(const QVector<SuspWheelData_BikeRider *> &sections);
    int suspCounter() const { return m_suspCounter; }
    void setSuspCounter(int count);

    // Set when the last read found no saved profile or a profile was just created: the bike
    // document is read again after the next successful apply.
    bool reloadAfterApply() const { return m_reloadAfterApply; }
    void setReloadAfterApply(bool reload) { m_reloadAfterApply = reload; }

    // Reads the "bikeConfig" object of the unit's bike document.
    void fromJson(const QJsonObject &bikeConfig);
    // Members of `bikeConfig` that the apply query writes back and that the answer lacks
    // (absent or null), for the unit's generation; such an answer is not read.
    QStringList missingMembers(const QJsonObject &bikeConfig) const;
    // The query of the bike apply command, beginning with '?'.
    QString toBikeQuery() const;

    void readBikeConfigV2(const QJsonObject &bikeConfig);
    void readBikeConfigV3(const QJsonObject &bikeConfig);
    void addBikeQueryV2(QUrlQuery &query) const;
    void addBikeQueryV3(QUrlQuery &query) const;

Q_SIGNALS:
    void currentRiderProfileChanged();
    JOL_RIDER_PROFILE_FIELDS(JOL_CHANGE_SIGNAL, JOL_CHANGE_SIGNAL)
    void riderProfilesChanged();
    void suspWheelSectionChanged();
    void suspCounterChanged();
    void currRiderProfileIdxChanged();

private:
    UnitLink *m_device;
    QString m_currentRiderProfile;
    Values m_values;
    QStringList m_riderProfiles;
    QVector<SuspWheelData_BikeRider *> m_sections;
    int m_suspCounter = 2;
    bool m_reloadAfterApply = false;
};
