#pragma once

#include "device/suspwheeldata_bikerider.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

class Device;
class QUrlQuery;

// Mirror of the rider profile and vehicle setup kept by the acquisition unit: the saved
// profile names, the rider, ride and vehicle fields and four suspension-and-wheel sections.
// Filled from the "bikeConfig" object of the unit's bike document and written back as the
// query of the bike apply command. The keys depend on the unit's firmware generation, read
// from the owning Device each time. Every value is text. GUI thread only.
class BikeRiderData : public QObject
{
    Q_OBJECT
    // BEGIN GENERATED properties (tools/gen_state_tables/gen_state_tables.py)
    Q_PROPERTY(QString currentRiderProfile READ currentRiderProfile WRITE setCurrentRiderProfile NOTIFY currentRiderProfileChanged)
    Q_PROPERTY(QString riderName READ riderName WRITE setRiderName NOTIFY riderNameChanged)
    Q_PROPERTY(QString riderWeight READ riderWeight WRITE setRiderWeight NOTIFY riderWeightChanged)
    Q_PROPERTY(QString location READ location WRITE setLocation NOTIFY locationChanged)
    Q_PROPERTY(QString trailName READ trailName WRITE setTrailName NOTIFY trailNameChanged)
    Q_PROPERTY(QString terrainType READ terrainType WRITE setTerrainType NOTIFY terrainTypeChanged)
    Q_PROPERTY(QString weather READ weather WRITE setWeather NOTIFY weatherChanged)
    Q_PROPERTY(QString runScore READ runScore WRITE setRunScore NOTIFY runScoreChanged)
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(QString wheelMagnets READ wheelMagnets WRITE setWheelMagnets NOTIFY wheelMagnetsChanged)
    Q_PROPERTY(QString stemLength READ stemLength WRITE setStemLength NOTIFY stemLengthChanged)
    Q_PROPERTY(QString stemSpacers READ stemSpacers WRITE setStemSpacers NOTIFY stemSpacersChanged)
    Q_PROPERTY(QString handlebarLength READ handlebarLength WRITE setHandlebarLength NOTIFY handlebarLengthChanged)
    Q_PROPERTY(QString handlebarRise READ handlebarRise WRITE setHandlebarRise NOTIFY handlebarRiseChanged)
    Q_PROPERTY(QString brakesModel READ brakesModel WRITE setBrakesModel NOTIFY brakesModelChanged)
    Q_PROPERTY(QString brakesPads READ brakesPads WRITE setBrakesPads NOTIFY brakesPadsChanged)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY notesChanged)
    // END GENERATED properties
    Q_PROPERTY(QStringList riderProfiles READ riderProfiles WRITE setRiderProfiles NOTIFY riderProfilesChanged)
    Q_PROPERTY(int currRiderProfileIdx READ currRiderProfileIdx NOTIFY currRiderProfileIdxChanged)
    Q_PROPERTY(QVector<SuspWheelData_BikeRider *> suspWheelSection READ suspWheelSection WRITE setSuspWheelSection NOTIFY suspWheelSectionChanged)
    Q_PROPERTY(int suspCounter READ suspCounter WRITE setSuspCounter NOTIFY suspCounterChanged)

public:
    // The text fields, in property order.
    enum Text {
#define JOL_BIKE_TEXT_FIELD(name, Name) Name,
#include "device/biketextfields.def"
#undef JOL_BIKE_TEXT_FIELD
        TextCount
    };

    explicit BikeRiderData(Device *device);

#define JOL_BIKE_TEXT_FIELD(name, Name)                                                           \
    QString name() const { return m_texts[Name]; }                                                \
    void set##Name(const QString &value) { setText(Name, value); }
#include "device/biketextfields.def"
#undef JOL_BIKE_TEXT_FIELD
    QString text(Text field) const { return m_texts[field]; }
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
    // The query of the bike apply command, beginning with '?'.
    QString toBikeQuery() const;

    void readBikeConfigV2(const QJsonObject &bikeConfig);
    void readBikeConfigV3(const QJsonObject &bikeConfig);
    void addBikeQueryV2(QUrlQuery &query) const;
    void addBikeQueryV3(QUrlQuery &query) const;

Q_SIGNALS:
    // BEGIN GENERATED signals (tools/gen_state_tables/gen_state_tables.py)
    void currentRiderProfileChanged();
    void riderNameChanged();
    void riderWeightChanged();
    void locationChanged();
    void trailNameChanged();
    void terrainTypeChanged();
    void weatherChanged();
    void runScoreChanged();
    void modelChanged();
    void sizeChanged();
    void wheelMagnetsChanged();
    void stemLengthChanged();
    void stemSpacersChanged();
    void handlebarLengthChanged();
    void handlebarRiseChanged();
    void brakesModelChanged();
    void brakesPadsChanged();
    void notesChanged();
    // END GENERATED signals
    void riderProfilesChanged();
    void suspWheelSectionChanged();
    void suspCounterChanged();
    void currRiderProfileIdxChanged();

private:
    Device *m_device;
    QString m_texts[TextCount];
    QStringList m_riderProfiles;
    QVector<SuspWheelData_BikeRider *> m_sections;
    int m_suspCounter = 2;
    bool m_reloadAfterApply = false;
};
