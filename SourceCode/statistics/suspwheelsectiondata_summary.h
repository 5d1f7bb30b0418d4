/*
 * Holds the figures of one suspension as Qt properties over plain members. One field list is
 * expanded into getters, setters and members, while the property and signal blocks are generated
 * text, so the two have to name the same fields. Figures reach a reader by two routes: a property
 * write raises that property's signal, but a bulk write by the summary or clear() raises none
 * here. A reader that must follow both has to listen to the owning record as well and then read
 * the getters again.
 */
#pragma once

#include "statistics/axisdata.h"

#include <QObject>

// Figures of one suspension in the run summary (section i for suspension i + 1), with the
// brake, pressure and external IMU figures of sensor i + 1 in sections 0 and 1. The summary
// writes the members directly and announces them with the record's suspWheelSectionChanged;
// a write through a property emits its own change signal when the value differs.
class SuspWheelSectionData_Summary : public QObject
{
    Q_OBJECT
    // BEGIN GENERATED properties (tools/gen_state_tables/gen_state_tables.py)
    Q_PROPERTY(double suspPercAvg READ suspPercAvg WRITE setSuspPercAvg NOTIFY suspPercAvgChanged)
    Q_PROPERTY(double suspPercMax READ suspPercMax WRITE setSuspPercMax NOTIFY suspPercMaxChanged)
    Q_PROPERTY(double suspMmAvg READ suspMmAvg WRITE setSuspMmAvg NOTIFY suspMmAvgChanged)
    Q_PROPERTY(double suspMmMax READ suspMmMax WRITE setSuspMmMax NOTIFY suspMmMaxChanged)
    Q_PROPERTY(double wheelPercAvg READ wheelPercAvg WRITE setWheelPercAvg NOTIFY wheelPercAvgChanged)
    Q_PROPERTY(double wheelPercMax READ wheelPercMax WRITE setWheelPercMax NOTIFY wheelPercMaxChanged)
    Q_PROPERTY(double wheelMmAvg READ wheelMmAvg WRITE setWheelMmAvg NOTIFY wheelMmAvgChanged)
    Q_PROPERTY(double wheelMmMax READ wheelMmMax WRITE setWheelMmMax NOTIFY wheelMmMaxChanged)
    Q_PROPERTY(double suspBottomOuts READ suspBottomOuts WRITE setSuspBottomOuts NOTIFY suspBottomOutsChanged)
    Q_PROPERTY(double suspTotalStrokeMm READ suspTotalStrokeMm WRITE setSuspTotalStrokeMm NOTIFY suspTotalStrokeMmChanged)
    Q_PROPERTY(double suspCompressionAvg READ suspCompressionAvg WRITE setSuspCompressionAvg NOTIFY suspCompressionAvgChanged)
    Q_PROPERTY(double suspCompressionMax READ suspCompressionMax WRITE setSuspCompressionMax NOTIFY suspCompressionMaxChanged)
    Q_PROPERTY(double suspReboundAvg READ suspReboundAvg WRITE setSuspReboundAvg NOTIFY suspReboundAvgChanged)
    Q_PROPERTY(double suspReboundMax READ suspReboundMax WRITE setSuspReboundMax NOTIFY suspReboundMaxChanged)
    Q_PROPERTY(double suspCompressionStrokeCounter READ suspCompressionStrokeCounter WRITE setSuspCompressionStrokeCounter NOTIFY suspCompressionStrokeCounterChanged)
    Q_PROPERTY(double suspReboundStrokeCounter READ suspReboundStrokeCounter WRITE setSuspReboundStrokeCounter NOTIFY suspReboundStrokeCounterChanged)
    Q_PROPERTY(double suspCompressionAvg_Wheel READ suspCompressionAvg_Wheel WRITE setSuspCompressionAvg_Wheel NOTIFY suspCompressionAvg_WheelChanged)
    Q_PROPERTY(double suspCompressionMax_Wheel READ suspCompressionMax_Wheel WRITE setSuspCompressionMax_Wheel NOTIFY suspCompressionMax_WheelChanged)
    Q_PROPERTY(double suspReboundAvg_Wheel READ suspReboundAvg_Wheel WRITE setSuspReboundAvg_Wheel NOTIFY suspReboundAvg_WheelChanged)
    Q_PROPERTY(double suspReboundMax_Wheel READ suspReboundMax_Wheel WRITE setSuspReboundMax_Wheel NOTIFY suspReboundMax_WheelChanged)
    Q_PROPERTY(double wheelTotalStrokeMm READ wheelTotalStrokeMm WRITE setWheelTotalStrokeMm NOTIFY wheelTotalStrokeMmChanged)
    Q_PROPERTY(double suspPerc_95thPercentile READ suspPerc_95thPercentile WRITE setSuspPerc_95thPercentile NOTIFY suspPerc_95thPercentileChanged)
    Q_PROPERTY(double suspMm_95thPercentile READ suspMm_95thPercentile WRITE setSuspMm_95thPercentile NOTIFY suspMm_95thPercentileChanged)
    Q_PROPERTY(double wheelPerc_95thPercentile READ wheelPerc_95thPercentile WRITE setWheelPerc_95thPercentile NOTIFY wheelPerc_95thPercentileChanged)
    Q_PROPERTY(double wheelMm_95thPercentile READ wheelMm_95thPercentile WRITE setWheelMm_95thPercentile NOTIFY wheelMm_95thPercentileChanged)
    Q_PROPERTY(double suspCompressionVelocity_95thPercentile READ suspCompressionVelocity_95thPercentile WRITE setSuspCompressionVelocity_95thPercentile NOTIFY suspCompressionVelocity_95thPercentileChanged)
    Q_PROPERTY(double suspReboundVelocity_95thPercentile READ suspReboundVelocity_95thPercentile WRITE setSuspReboundVelocity_95thPercentile NOTIFY suspReboundVelocity_95thPercentileChanged)
    Q_PROPERTY(double wheelCompressionVelocity_95thPercentile READ wheelCompressionVelocity_95thPercentile WRITE setWheelCompressionVelocity_95thPercentile NOTIFY wheelCompressionVelocity_95thPercentileChanged)
    Q_PROPERTY(double wheelReboundVelocity_95thPercentile READ wheelReboundVelocity_95thPercentile WRITE setWheelReboundVelocity_95thPercentile NOTIFY wheelReboundVelocity_95thPercentileChanged)
    Q_PROPERTY(double brakeTotalTime READ brakeTotalTime WRITE setBrakeTotalTime NOTIFY brakeTotalTimeChanged)
    Q_PROPERTY(double brakeLongestTime READ brakeLongestTime WRITE setBrakeLongestTime NOTIFY brakeLongestTimeChanged)
    Q_PROPERTY(double externalAccMaxTot READ externalAccMaxTot WRITE setExternalAccMaxTot NOTIFY externalAccMaxTotChanged)
    Q_PROPERTY(double externalAccRmsTot READ externalAccRmsTot WRITE setExternalAccRmsTot NOTIFY externalAccRmsTotChanged)
    Q_PROPERTY(AxisData *externalAccMin READ externalAccMin WRITE setExternalAccMin NOTIFY externalAccMinChanged)
    Q_PROPERTY(AxisData *externalAccMax READ externalAccMax WRITE setExternalAccMax NOTIFY externalAccMaxChanged)
    Q_PROPERTY(AxisData *externalAccRms READ externalAccRms WRITE setExternalAccRms NOTIFY externalAccRmsChanged)
    Q_PROPERTY(double externalPressureMax READ externalPressureMax WRITE setExternalPressureMax NOTIFY externalPressureMaxChanged)
    Q_PROPERTY(double externalPressureAvg READ externalPressureAvg WRITE setExternalPressureAvg NOTIFY externalPressureAvgChanged)
    // END GENERATED properties

public:
    // The record passes itself as parent, so Qt deletes the section together with it. With the
    // default null parent the creator has to delete the object.
    explicit SuspWheelSectionData_Summary(QObject *parent = nullptr);

// Declares a getter and setter pair for each listed field; the setter bodies come from expanding
// the same list in the source file, so a field cannot be declared without one. An AxisData getter
// hands out the held pointer, not a copy: a write made through it changes this section's figure
// without passing the setter, and so without the property's signal.
#define JOL_SUMMARY_SECTION_FIELD(Type, name, Name)                                              \
    Type name() const { return m_##name; }                                                       \
    void set##Name(Type value);
#include "statistics/summarysectionfields.def"
#undef JOL_SUMMARY_SECTION_FIELD

    // Every member back to its construction value, written directly.
    void clear();

Q_SIGNALS:
    // BEGIN GENERATED signals (tools/gen_state_tables/gen_state_tables.py)
    void suspPercAvgChanged();
    // Like the other signals here it carries no value, so a receiver has to call the getter to
    // learn the new figure.
    void suspPercMaxChanged();
    void suspMmAvgChanged();
    void suspMmMaxChanged();
    void wheelPercAvgChanged();
    void wheelPercMaxChanged();
    void wheelMmAvgChanged();
    void wheelMmMaxChanged();
    // The number of bottom-outs is held as a double, so a view that wants a whole number has to
    // format it itself.
    void suspBottomOutsChanged();
    void suspTotalStrokeMmChanged();
    void suspCompressionAvgChanged();
    void suspCompressionMaxChanged();
    void suspReboundAvgChanged();
    void suspReboundMaxChanged();
    // Compression and rebound strokes are counted in separate fields; a view showing their sum
    // needs this signal and the rebound one.
    void suspCompressionStrokeCounterChanged();
    void suspReboundStrokeCounterChanged();
    // The suffix _Wheel stays in front of Changed, because a signal is named by the whole field
    // name plus Changed and has to match the NOTIFY entry of its property exactly.
    void suspCompressionAvg_WheelChanged();
    void suspCompressionMax_WheelChanged();
    void suspReboundAvg_WheelChanged();
    void suspReboundMax_WheelChanged();
    void wheelTotalStrokeMmChanged();
    // Setting the percentile does not announce the average or maximum of the same quantity. A view
    // that shows all three needs three connections.
    void suspPerc_95thPercentileChanged();
    void suspMm_95thPercentileChanged();
    void wheelPerc_95thPercentileChanged();
    void wheelMm_95thPercentileChanged();
    // Velocity percentiles come as four independent fields, compression and rebound for the
    // suspension and again for the wheel, each with its own signal.
    void suspCompressionVelocity_95thPercentileChanged();
    void suspReboundVelocity_95thPercentileChanged();
    void wheelCompressionVelocity_95thPercentileChanged();
    void wheelReboundVelocity_95thPercentileChanged();
    // Which sensor this concerns follows from the section's place in the record: in section 1 it
    // is sensor 2, while sections 2 and 3 have no brake sensor assigned.
    void brakeTotalTimeChanged();
    void brakeLongestTimeChanged();
    void externalAccMaxTotChanged();
    void externalAccRmsTotChanged();
    // The property's value is a pointer, so this reports that another AxisData was set, not that
    // an axis figure inside the same object changed. The same holds for the other two AxisData
    // signals below.
    void externalAccMinChanged();
    void externalAccMaxChanged();
    void externalAccRmsChanged();
    void externalPressureMaxChanged();
    void externalPressureAvgChanged();
    // END GENERATED signals

private:
    // The summary writes the members directly.
    friend class Summary;

// The members have no initialiser, so a number is indeterminate until the constructor body has run
// over the same list. A field added to the list gains its member, accessors, construction and
// clearing at once, but its property and signal appear only when the generated blocks are renewed.
#define JOL_SUMMARY_SECTION_FIELD(Type, name, Name) Type m_##name;
#include "statistics/summarysectionfields.def"
#undef JOL_SUMMARY_SECTION_FIELD
};
