/*
 * Holds the fixed colours and one mutable colour per role, and publishes them to QML as Qt
 * properties. The entries are listed once, in charts/colorpalette.def, which the class body
 * includes three times under different macro definitions: for the Role enum, for the accessors and
 * for the fixed-colour members. A write through a property setter or setColor() changes the role's
 * slot in m_current and m_twin and leaves through two NOTIFY signals. The property, reset and
 * signal lists are generated text rather than macro expansions, so they have to name the same
 * entries as the .def. Code that should see the same colours has to share the object from
 * instance().
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QSettings>

// Every colour the interface and the charts draw with: fixed colours, and one adjustable
// colour per chart series (a role), each with a comp_ twin for the comparison run (except
// altitude, steepness and leaningAngle) and a read-only translucent _t twin (alpha 150).
// Roles persist as a JSON object under "General/ColorPalette"; which optional channels are
// saved and reset follows the ChartsVisibMgr flags. GUI thread only.
class ColorPalette : public QObject
{
    Q_OBJECT
    // BEGIN GENERATED properties (tools/gen_state_tables/gen_state_tables.py)
    Q_PROPERTY(QColor background READ background CONSTANT)
    Q_PROPERTY(QColor secondBackground READ secondBackground CONSTANT)
    Q_PROPERTY(QColor contentBackground READ contentBackground CONSTANT)
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor grey READ grey CONSTANT)
    Q_PROPERTY(QColor foreground READ foreground CONSTANT)
    Q_PROPERTY(QColor none READ none CONSTANT)
    Q_PROPERTY(QColor mediumWarning READ mediumWarning CONSTANT)
    Q_PROPERTY(QColor warning READ warning CONSTANT)
    Q_PROPERTY(QColor mapItemBorder READ mapItemBorder CONSTANT)
    Q_PROPERTY(QColor lapStart READ lapStart CONSTANT)
    Q_PROPERTY(QColor lapSplits READ lapSplits CONSTANT)
    Q_PROPERTY(QColor lapEnd READ lapEnd CONSTANT)
    Q_PROPERTY(QColor mainGPSroute READ mainGPSroute CONSTANT)
    Q_PROPERTY(QColor altitude READ altitude WRITE setAltitude NOTIFY altitudeChanged)
    Q_PROPERTY(QColor altitude_t READ altitude_t NOTIFY altitude_tChanged)
    Q_PROPERTY(QColor steepness READ steepness WRITE setSteepness NOTIFY steepnessChanged)
    Q_PROPERTY(QColor steepness_t READ steepness_t NOTIFY steepness_tChanged)
    Q_PROPERTY(QColor leaningAngle READ leaningAngle WRITE setLeaningAngle NOTIFY leaningAngleChanged)
    Q_PROPERTY(QColor leaningAngle_t READ leaningAngle_t NOTIFY leaningAngle_tChanged)
    Q_PROPERTY(QColor susp1 READ susp1 WRITE setSusp1 NOTIFY susp1Changed)
    Q_PROPERTY(QColor susp1_t READ susp1_t NOTIFY susp1_tChanged)
    Q_PROPERTY(QColor comp_susp1 READ comp_susp1 WRITE setComp_susp1 NOTIFY comp_susp1Changed)
    Q_PROPERTY(QColor comp_susp1_t READ comp_susp1_t NOTIFY comp_susp1_tChanged)
    Q_PROPERTY(QColor susp2 READ susp2 WRITE setSusp2 NOTIFY susp2Changed)
    Q_PROPERTY(QColor susp2_t READ susp2_t NOTIFY susp2_tChanged)
    Q_PROPERTY(QColor comp_susp2 READ comp_susp2 WRITE setComp_susp2 NOTIFY comp_susp2Changed)
    Q_PROPERTY(QColor comp_susp2_t READ comp_susp2_t NOTIFY comp_susp2_tChanged)
    Q_PROPERTY(QColor susp3 READ susp3 WRITE setSusp3 NOTIFY susp3Changed)
    Q_PROPERTY(QColor susp3_t READ susp3_t NOTIFY susp3_tChanged)
    Q_PROPERTY(QColor comp_susp3 READ comp_susp3 WRITE setComp_susp3 NOTIFY comp_susp3Changed)
    Q_PROPERTY(QColor comp_susp3_t READ comp_susp3_t NOTIFY comp_susp3_tChanged)
    Q_PROPERTY(QColor susp4 READ susp4 WRITE setSusp4 NOTIFY susp4Changed)
    Q_PROPERTY(QColor susp4_t READ susp4_t NOTIFY susp4_tChanged)
    Q_PROPERTY(QColor comp_susp4 READ comp_susp4 WRITE setComp_susp4 NOTIFY comp_susp4Changed)
    Q_PROPERTY(QColor comp_susp4_t READ comp_susp4_t NOTIFY comp_susp4_tChanged)
    Q_PROPERTY(QColor brake1 READ brake1 WRITE setBrake1 NOTIFY brake1Changed)
    Q_PROPERTY(QColor brake1_t READ brake1_t NOTIFY brake1_tChanged)
    Q_PROPERTY(QColor comp_brake1 READ comp_brake1 WRITE setComp_brake1 NOTIFY comp_brake1Changed)
    Q_PROPERTY(QColor comp_brake1_t READ comp_brake1_t NOTIFY comp_brake1_tChanged)
    Q_PROPERTY(QColor brake2 READ brake2 WRITE setBrake2 NOTIFY brake2Changed)
    Q_PROPERTY(QColor brake2_t READ brake2_t NOTIFY brake2_tChanged)
    Q_PROPERTY(QColor comp_brake2 READ comp_brake2 WRITE setComp_brake2 NOTIFY comp_brake2Changed)
    Q_PROPERTY(QColor comp_brake2_t READ comp_brake2_t NOTIFY comp_brake2_tChanged)
    Q_PROPERTY(QColor gpsSpeed READ gpsSpeed WRITE setGpsSpeed NOTIFY gpsSpeedChanged)
    Q_PROPERTY(QColor gpsSpeed_t READ gpsSpeed_t NOTIFY gpsSpeed_tChanged)
    Q_PROPERTY(QColor comp_gpsSpeed READ comp_gpsSpeed WRITE setComp_gpsSpeed NOTIFY comp_gpsSpeedChanged)
    Q_PROPERTY(QColor comp_gpsSpeed_t READ comp_gpsSpeed_t NOTIFY comp_gpsSpeed_tChanged)
    Q_PROPERTY(QColor speedSensor1 READ speedSensor1 WRITE setSpeedSensor1 NOTIFY speedSensor1Changed)
    Q_PROPERTY(QColor speedSensor1_t READ speedSensor1_t NOTIFY speedSensor1_tChanged)
    Q_PROPERTY(QColor comp_speedSensor1 READ comp_speedSensor1 WRITE setComp_speedSensor1 NOTIFY comp_speedSensor1Changed)
    Q_PROPERTY(QColor comp_speedSensor1_t READ comp_speedSensor1_t NOTIFY comp_speedSensor1_tChanged)
    Q_PROPERTY(QColor speedSensor2 READ speedSensor2 WRITE setSpeedSensor2 NOTIFY speedSensor2Changed)
    Q_PROPERTY(QColor speedSensor2_t READ speedSensor2_t NOTIFY speedSensor2_tChanged)
    Q_PROPERTY(QColor comp_speedSensor2 READ comp_speedSensor2 WRITE setComp_speedSensor2 NOTIFY comp_speedSensor2Changed)
    Q_PROPERTY(QColor comp_speedSensor2_t READ comp_speedSensor2_t NOTIFY comp_speedSensor2_tChanged)
    Q_PROPERTY(QColor internalAccTotal READ internalAccTotal WRITE setInternalAccTotal NOTIFY internalAccTotalChanged)
    Q_PROPERTY(QColor internalAccTotal_t READ internalAccTotal_t NOTIFY internalAccTotal_tChanged)
    Q_PROPERTY(QColor comp_internalAccTotal READ comp_internalAccTotal WRITE setComp_internalAccTotal NOTIFY comp_internalAccTotalChanged)
    Q_PROPERTY(QColor comp_internalAccTotal_t READ comp_internalAccTotal_t NOTIFY comp_internalAccTotal_tChanged)
    Q_PROPERTY(QColor internalAccX READ internalAccX WRITE setInternalAccX NOTIFY internalAccXChanged)
    Q_PROPERTY(QColor internalAccX_t READ internalAccX_t NOTIFY internalAccX_tChanged)
    Q_PROPERTY(QColor comp_internalAccX READ comp_internalAccX WRITE setComp_internalAccX NOTIFY comp_internalAccXChanged)
    Q_PROPERTY(QColor comp_internalAccX_t READ comp_internalAccX_t NOTIFY comp_internalAccX_tChanged)
    Q_PROPERTY(QColor internalAccY READ internalAccY WRITE setInternalAccY NOTIFY internalAccYChanged)
    Q_PROPERTY(QColor internalAccY_t READ internalAccY_t NOTIFY internalAccY_tChanged)
    Q_PROPERTY(QColor comp_internalAccY READ comp_internalAccY WRITE setComp_internalAccY NOTIFY comp_internalAccYChanged)
    Q_PROPERTY(QColor comp_internalAccY_t READ comp_internalAccY_t NOTIFY comp_internalAccY_tChanged)
    Q_PROPERTY(QColor internalAccZ READ internalAccZ WRITE setInternalAccZ NOTIFY internalAccZChanged)
    Q_PROPERTY(QColor internalAccZ_t READ internalAccZ_t NOTIFY internalAccZ_tChanged)
    Q_PROPERTY(QColor comp_internalAccZ READ comp_internalAccZ WRITE setComp_internalAccZ NOTIFY comp_internalAccZChanged)
    Q_PROPERTY(QColor comp_internalAccZ_t READ comp_internalAccZ_t NOTIFY comp_internalAccZ_tChanged)
    Q_PROPERTY(QColor internalGyroX READ internalGyroX WRITE setInternalGyroX NOTIFY internalGyroXChanged)
    Q_PROPERTY(QColor internalGyroX_t READ internalGyroX_t NOTIFY internalGyroX_tChanged)
    Q_PROPERTY(QColor comp_internalGyroX READ comp_internalGyroX WRITE setComp_internalGyroX NOTIFY comp_internalGyroXChanged)
    Q_PROPERTY(QColor comp_internalGyroX_t READ comp_internalGyroX_t NOTIFY comp_internalGyroX_tChanged)
    Q_PROPERTY(QColor internalGyroY READ internalGyroY WRITE setInternalGyroY NOTIFY internalGyroYChanged)
    Q_PROPERTY(QColor internalGyroY_t READ internalGyroY_t NOTIFY internalGyroY_tChanged)
    Q_PROPERTY(QColor comp_internalGyroY READ comp_internalGyroY WRITE setComp_internalGyroY NOTIFY comp_internalGyroYChanged)
    Q_PROPERTY(QColor comp_internalGyroY_t READ comp_internalGyroY_t NOTIFY comp_internalGyroY_tChanged)
    Q_PROPERTY(QColor internalGyroZ READ internalGyroZ WRITE setInternalGyroZ NOTIFY internalGyroZChanged)
    Q_PROPERTY(QColor internalGyroZ_t READ internalGyroZ_t NOTIFY internalGyroZ_tChanged)
    Q_PROPERTY(QColor comp_internalGyroZ READ comp_internalGyroZ WRITE setComp_internalGyroZ NOTIFY comp_internalGyroZChanged)
    Q_PROPERTY(QColor comp_internalGyroZ_t READ comp_internalGyroZ_t NOTIFY comp_internalGyroZ_tChanged)
    Q_PROPERTY(QColor external1AccTotal READ external1AccTotal WRITE setExternal1AccTotal NOTIFY external1AccTotalChanged)
    Q_PROPERTY(QColor external1AccTotal_t READ external1AccTotal_t NOTIFY external1AccTotal_tChanged)
    Q_PROPERTY(QColor comp_external1AccTotal READ comp_external1AccTotal WRITE setComp_external1AccTotal NOTIFY comp_external1AccTotalChanged)
    Q_PROPERTY(QColor comp_external1AccTotal_t READ comp_external1AccTotal_t NOTIFY comp_external1AccTotal_tChanged)
    Q_PROPERTY(QColor external1AccX READ external1AccX WRITE setExternal1AccX NOTIFY external1AccXChanged)
    Q_PROPERTY(QColor external1AccX_t READ external1AccX_t NOTIFY external1AccX_tChanged)
    Q_PROPERTY(QColor comp_external1AccX READ comp_external1AccX WRITE setComp_external1AccX NOTIFY comp_external1AccXChanged)
    Q_PROPERTY(QColor comp_external1AccX_t READ comp_external1AccX_t NOTIFY comp_external1AccX_tChanged)
    Q_PROPERTY(QColor external1AccY READ external1AccY WRITE setExternal1AccY NOTIFY external1AccYChanged)
    Q_PROPERTY(QColor external1AccY_t READ external1AccY_t NOTIFY external1AccY_tChanged)
    Q_PROPERTY(QColor comp_external1AccY READ comp_external1AccY WRITE setComp_external1AccY NOTIFY comp_external1AccYChanged)
    Q_PROPERTY(QColor comp_external1AccY_t READ comp_external1AccY_t NOTIFY comp_external1AccY_tChanged)
    Q_PROPERTY(QColor external1AccZ READ external1AccZ WRITE setExternal1AccZ NOTIFY external1AccZChanged)
    Q_PROPERTY(QColor external1AccZ_t READ external1AccZ_t NOTIFY external1AccZ_tChanged)
    Q_PROPERTY(QColor comp_external1AccZ READ comp_external1AccZ WRITE setComp_external1AccZ NOTIFY comp_external1AccZChanged)
    Q_PROPERTY(QColor comp_external1AccZ_t READ comp_external1AccZ_t NOTIFY comp_external1AccZ_tChanged)
    Q_PROPERTY(QColor external1GyroX READ external1GyroX WRITE setExternal1GyroX NOTIFY external1GyroXChanged)
    Q_PROPERTY(QColor external1GyroX_t READ external1GyroX_t NOTIFY external1GyroX_tChanged)
    Q_PROPERTY(QColor comp_external1GyroX READ comp_external1GyroX WRITE setComp_external1GyroX NOTIFY comp_external1GyroXChanged)
    Q_PROPERTY(QColor comp_external1GyroX_t READ comp_external1GyroX_t NOTIFY comp_external1GyroX_tChanged)
    Q_PROPERTY(QColor external1GyroY READ external1GyroY WRITE setExternal1GyroY NOTIFY external1GyroYChanged)
    Q_PROPERTY(QColor external1GyroY_t READ external1GyroY_t NOTIFY external1GyroY_tChanged)
    Q_PROPERTY(QColor comp_external1GyroY READ comp_external1GyroY WRITE setComp_external1GyroY NOTIFY comp_external1GyroYChanged)
    Q_PROPERTY(QColor comp_external1GyroY_t READ comp_external1GyroY_t NOTIFY comp_external1GyroY_tChanged)
    Q_PROPERTY(QColor external1GyroZ READ external1GyroZ WRITE setExternal1GyroZ NOTIFY external1GyroZChanged)
    Q_PROPERTY(QColor external1GyroZ_t READ external1GyroZ_t NOTIFY external1GyroZ_tChanged)
    Q_PROPERTY(QColor comp_external1GyroZ READ comp_external1GyroZ WRITE setComp_external1GyroZ NOTIFY comp_external1GyroZChanged)
    Q_PROPERTY(QColor comp_external1GyroZ_t READ comp_external1GyroZ_t NOTIFY comp_external1GyroZ_tChanged)
    Q_PROPERTY(QColor external2AccTotal READ external2AccTotal WRITE setExternal2AccTotal NOTIFY external2AccTotalChanged)
    Q_PROPERTY(QColor external2AccTotal_t READ external2AccTotal_t NOTIFY external2AccTotal_tChanged)
    Q_PROPERTY(QColor comp_external2AccTotal READ comp_external2AccTotal WRITE setComp_external2AccTotal NOTIFY comp_external2AccTotalChanged)
    Q_PROPERTY(QColor comp_external2AccTotal_t READ comp_external2AccTotal_t NOTIFY comp_external2AccTotal_tChanged)
    Q_PROPERTY(QColor external2AccX READ external2AccX WRITE setExternal2AccX NOTIFY external2AccXChanged)
    Q_PROPERTY(QColor external2AccX_t READ external2AccX_t NOTIFY external2AccX_tChanged)
    Q_PROPERTY(QColor comp_external2AccX READ comp_external2AccX WRITE setComp_external2AccX NOTIFY comp_external2AccXChanged)
    Q_PROPERTY(QColor comp_external2AccX_t READ comp_external2AccX_t NOTIFY comp_external2AccX_tChanged)
    Q_PROPERTY(QColor external2AccY READ external2AccY WRITE setExternal2AccY NOTIFY external2AccYChanged)
    Q_PROPERTY(QColor external2AccY_t READ external2AccY_t NOTIFY external2AccY_tChanged)
    Q_PROPERTY(QColor comp_external2AccY READ comp_external2AccY WRITE setComp_external2AccY NOTIFY comp_external2AccYChanged)
    Q_PROPERTY(QColor comp_external2AccY_t READ comp_external2AccY_t NOTIFY comp_external2AccY_tChanged)
    Q_PROPERTY(QColor external2AccZ READ external2AccZ WRITE setExternal2AccZ NOTIFY external2AccZChanged)
    Q_PROPERTY(QColor external2AccZ_t READ external2AccZ_t NOTIFY external2AccZ_tChanged)
    Q_PROPERTY(QColor comp_external2AccZ READ comp_external2AccZ WRITE setComp_external2AccZ NOTIFY comp_external2AccZChanged)
    Q_PROPERTY(QColor comp_external2AccZ_t READ comp_external2AccZ_t NOTIFY comp_external2AccZ_tChanged)
    Q_PROPERTY(QColor external2GyroX READ external2GyroX WRITE setExternal2GyroX NOTIFY external2GyroXChanged)
    Q_PROPERTY(QColor external2GyroX_t READ external2GyroX_t NOTIFY external2GyroX_tChanged)
    Q_PROPERTY(QColor comp_external2GyroX READ comp_external2GyroX WRITE setComp_external2GyroX NOTIFY comp_external2GyroXChanged)
    Q_PROPERTY(QColor comp_external2GyroX_t READ comp_external2GyroX_t NOTIFY comp_external2GyroX_tChanged)
    Q_PROPERTY(QColor external2GyroY READ external2GyroY WRITE setExternal2GyroY NOTIFY external2GyroYChanged)
    Q_PROPERTY(QColor external2GyroY_t READ external2GyroY_t NOTIFY external2GyroY_tChanged)
    Q_PROPERTY(QColor comp_external2GyroY READ comp_external2GyroY WRITE setComp_external2GyroY NOTIFY comp_external2GyroYChanged)
    Q_PROPERTY(QColor comp_external2GyroY_t READ comp_external2GyroY_t NOTIFY comp_external2GyroY_tChanged)
    Q_PROPERTY(QColor external2GyroZ READ external2GyroZ WRITE setExternal2GyroZ NOTIFY external2GyroZChanged)
    Q_PROPERTY(QColor external2GyroZ_t READ external2GyroZ_t NOTIFY external2GyroZ_tChanged)
    Q_PROPERTY(QColor comp_external2GyroZ READ comp_external2GyroZ WRITE setComp_external2GyroZ NOTIFY comp_external2GyroZChanged)
    Q_PROPERTY(QColor comp_external2GyroZ_t READ comp_external2GyroZ_t NOTIFY comp_external2GyroZ_tChanged)
    Q_PROPERTY(QColor externalAcc1_100g READ externalAcc1_100g WRITE setExternalAcc1_100g NOTIFY externalAcc1_100gChanged)
    Q_PROPERTY(QColor externalAcc1_100g_t READ externalAcc1_100g_t NOTIFY externalAcc1_100g_tChanged)
    Q_PROPERTY(QColor comp_externalAcc1_100g READ comp_externalAcc1_100g WRITE setComp_externalAcc1_100g NOTIFY comp_externalAcc1_100gChanged)
    Q_PROPERTY(QColor comp_externalAcc1_100g_t READ comp_externalAcc1_100g_t NOTIFY comp_externalAcc1_100g_tChanged)
    Q_PROPERTY(QColor externalAcc2_100g READ externalAcc2_100g WRITE setExternalAcc2_100g NOTIFY externalAcc2_100gChanged)
    Q_PROPERTY(QColor externalAcc2_100g_t READ externalAcc2_100g_t NOTIFY externalAcc2_100g_tChanged)
    Q_PROPERTY(QColor comp_externalAcc2_100g READ comp_externalAcc2_100g WRITE setComp_externalAcc2_100g NOTIFY comp_externalAcc2_100gChanged)
    Q_PROPERTY(QColor comp_externalAcc2_100g_t READ comp_externalAcc2_100g_t NOTIFY comp_externalAcc2_100g_tChanged)
    Q_PROPERTY(QColor externalAcc3_100g READ externalAcc3_100g WRITE setExternalAcc3_100g NOTIFY externalAcc3_100gChanged)
    Q_PROPERTY(QColor externalAcc3_100g_t READ externalAcc3_100g_t NOTIFY externalAcc3_100g_tChanged)
    Q_PROPERTY(QColor comp_externalAcc3_100g READ comp_externalAcc3_100g WRITE setComp_externalAcc3_100g NOTIFY comp_externalAcc3_100gChanged)
    Q_PROPERTY(QColor comp_externalAcc3_100g_t READ comp_externalAcc3_100g_t NOTIFY comp_externalAcc3_100g_tChanged)
    Q_PROPERTY(QColor externalAcc4_100g READ externalAcc4_100g WRITE setExternalAcc4_100g NOTIFY externalAcc4_100gChanged)
    Q_PROPERTY(QColor externalAcc4_100g_t READ externalAcc4_100g_t NOTIFY externalAcc4_100g_tChanged)
    Q_PROPERTY(QColor comp_externalAcc4_100g READ comp_externalAcc4_100g WRITE setComp_externalAcc4_100g NOTIFY comp_externalAcc4_100gChanged)
    Q_PROPERTY(QColor comp_externalAcc4_100g_t READ comp_externalAcc4_100g_t NOTIFY comp_externalAcc4_100g_tChanged)
    Q_PROPERTY(QColor externalAcc5_100g READ externalAcc5_100g WRITE setExternalAcc5_100g NOTIFY externalAcc5_100gChanged)
    Q_PROPERTY(QColor externalAcc5_100g_t READ externalAcc5_100g_t NOTIFY externalAcc5_100g_tChanged)
    Q_PROPERTY(QColor comp_externalAcc5_100g READ comp_externalAcc5_100g WRITE setComp_externalAcc5_100g NOTIFY comp_externalAcc5_100gChanged)
    Q_PROPERTY(QColor comp_externalAcc5_100g_t READ comp_externalAcc5_100g_t NOTIFY comp_externalAcc5_100g_tChanged)
    Q_PROPERTY(QColor externalAcc6_100g READ externalAcc6_100g WRITE setExternalAcc6_100g NOTIFY externalAcc6_100gChanged)
    Q_PROPERTY(QColor externalAcc6_100g_t READ externalAcc6_100g_t NOTIFY externalAcc6_100g_tChanged)
    Q_PROPERTY(QColor comp_externalAcc6_100g READ comp_externalAcc6_100g WRITE setComp_externalAcc6_100g NOTIFY comp_externalAcc6_100gChanged)
    Q_PROPERTY(QColor comp_externalAcc6_100g_t READ comp_externalAcc6_100g_t NOTIFY comp_externalAcc6_100g_tChanged)
    Q_PROPERTY(QColor externalAcc7_100g READ externalAcc7_100g WRITE setExternalAcc7_100g NOTIFY externalAcc7_100gChanged)
    Q_PROPERTY(QColor externalAcc7_100g_t READ externalAcc7_100g_t NOTIFY externalAcc7_100g_tChanged)
    Q_PROPERTY(QColor comp_externalAcc7_100g READ comp_externalAcc7_100g WRITE setComp_externalAcc7_100g NOTIFY comp_externalAcc7_100gChanged)
    Q_PROPERTY(QColor comp_externalAcc7_100g_t READ comp_externalAcc7_100g_t NOTIFY comp_externalAcc7_100g_tChanged)
    Q_PROPERTY(QColor externalAcc8_100g READ externalAcc8_100g WRITE setExternalAcc8_100g NOTIFY externalAcc8_100gChanged)
    Q_PROPERTY(QColor externalAcc8_100g_t READ externalAcc8_100g_t NOTIFY externalAcc8_100g_tChanged)
    Q_PROPERTY(QColor comp_externalAcc8_100g READ comp_externalAcc8_100g WRITE setComp_externalAcc8_100g NOTIFY comp_externalAcc8_100gChanged)
    Q_PROPERTY(QColor comp_externalAcc8_100g_t READ comp_externalAcc8_100g_t NOTIFY comp_externalAcc8_100g_tChanged)
    Q_PROPERTY(QColor externalAcc1_200g READ externalAcc1_200g WRITE setExternalAcc1_200g NOTIFY externalAcc1_200gChanged)
    Q_PROPERTY(QColor externalAcc1_200g_t READ externalAcc1_200g_t NOTIFY externalAcc1_200g_tChanged)
    Q_PROPERTY(QColor comp_externalAcc1_200g READ comp_externalAcc1_200g WRITE setComp_externalAcc1_200g NOTIFY comp_externalAcc1_200gChanged)
    Q_PROPERTY(QColor comp_externalAcc1_200g_t READ comp_externalAcc1_200g_t NOTIFY comp_externalAcc1_200g_tChanged)
    Q_PROPERTY(QColor externalAcc2_200g READ externalAcc2_200g WRITE setExternalAcc2_200g NOTIFY externalAcc2_200gChanged)
    Q_PROPERTY(QColor externalAcc2_200g_t READ externalAcc2_200g_t NOTIFY externalAcc2_200g_tChanged)
    Q_PROPERTY(QColor comp_externalAcc2_200g READ comp_externalAcc2_200g WRITE setComp_externalAcc2_200g NOTIFY comp_externalAcc2_200gChanged)
    Q_PROPERTY(QColor comp_externalAcc2_200g_t READ comp_externalAcc2_200g_t NOTIFY comp_externalAcc2_200g_tChanged)
    Q_PROPERTY(QColor externalAcc3_200g READ externalAcc3_200g WRITE setExternalAcc3_200g NOTIFY externalAcc3_200gChanged)
    Q_PROPERTY(QColor externalAcc3_200g_t READ externalAcc3_200g_t NOTIFY externalAcc3_200g_tChanged)
    Q_PROPERTY(QColor comp_externalAcc3_200g READ comp_externalAcc3_200g WRITE setComp_externalAcc3_200g NOTIFY comp_externalAcc3_200gChanged)
    Q_PROPERTY(QColor comp_externalAcc3_200g_t READ comp_externalAcc3_200g_t NOTIFY comp_externalAcc3_200g_tChanged)
    Q_PROPERTY(QColor externalAcc4_200g READ externalAcc4_200g WRITE setExternalAcc4_200g NOTIFY externalAcc4_200gChanged)
    Q_PROPERTY(QColor externalAcc4_200g_t READ externalAcc4_200g_t NOTIFY externalAcc4_200g_tChanged)
    Q_PROPERTY(QColor comp_externalAcc4_200g READ comp_externalAcc4_200g WRITE setComp_externalAcc4_200g NOTIFY comp_externalAcc4_200gChanged)
    Q_PROPERTY(QColor comp_externalAcc4_200g_t READ comp_externalAcc4_200g_t NOTIFY comp_externalAcc4_200g_tChanged)
    Q_PROPERTY(QColor externalAcc5_200g READ externalAcc5_200g WRITE setExternalAcc5_200g NOTIFY externalAcc5_200gChanged)
    Q_PROPERTY(QColor externalAcc5_200g_t READ externalAcc5_200g_t NOTIFY externalAcc5_200g_tChanged)
    Q_PROPERTY(QColor comp_externalAcc5_200g READ comp_externalAcc5_200g WRITE setComp_externalAcc5_200g NOTIFY comp_externalAcc5_200gChanged)
    Q_PROPERTY(QColor comp_externalAcc5_200g_t READ comp_externalAcc5_200g_t NOTIFY comp_externalAcc5_200g_tChanged)
    Q_PROPERTY(QColor externalAcc6_200g READ externalAcc6_200g WRITE setExternalAcc6_200g NOTIFY externalAcc6_200gChanged)
    Q_PROPERTY(QColor externalAcc6_200g_t READ externalAcc6_200g_t NOTIFY externalAcc6_200g_tChanged)
    Q_PROPERTY(QColor comp_externalAcc6_200g READ comp_externalAcc6_200g WRITE setComp_externalAcc6_200g NOTIFY comp_externalAcc6_200gChanged)
    Q_PROPERTY(QColor comp_externalAcc6_200g_t READ comp_externalAcc6_200g_t NOTIFY comp_externalAcc6_200g_tChanged)
    Q_PROPERTY(QColor externalAcc7_200g READ externalAcc7_200g WRITE setExternalAcc7_200g NOTIFY externalAcc7_200gChanged)
    Q_PROPERTY(QColor externalAcc7_200g_t READ externalAcc7_200g_t NOTIFY externalAcc7_200g_tChanged)
    Q_PROPERTY(QColor comp_externalAcc7_200g READ comp_externalAcc7_200g WRITE setComp_externalAcc7_200g NOTIFY comp_externalAcc7_200gChanged)
    Q_PROPERTY(QColor comp_externalAcc7_200g_t READ comp_externalAcc7_200g_t NOTIFY comp_externalAcc7_200g_tChanged)
    Q_PROPERTY(QColor externalAcc8_200g READ externalAcc8_200g WRITE setExternalAcc8_200g NOTIFY externalAcc8_200gChanged)
    Q_PROPERTY(QColor externalAcc8_200g_t READ externalAcc8_200g_t NOTIFY externalAcc8_200g_tChanged)
    Q_PROPERTY(QColor comp_externalAcc8_200g READ comp_externalAcc8_200g WRITE setComp_externalAcc8_200g NOTIFY comp_externalAcc8_200gChanged)
    Q_PROPERTY(QColor comp_externalAcc8_200g_t READ comp_externalAcc8_200g_t NOTIFY comp_externalAcc8_200g_tChanged)
    Q_PROPERTY(QColor steeringPos1 READ steeringPos1 WRITE setSteeringPos1 NOTIFY steeringPos1Changed)
    Q_PROPERTY(QColor steeringPos1_t READ steeringPos1_t NOTIFY steeringPos1_tChanged)
    Q_PROPERTY(QColor comp_steeringPos1 READ comp_steeringPos1 WRITE setComp_steeringPos1 NOTIFY comp_steeringPos1Changed)
    Q_PROPERTY(QColor comp_steeringPos1_t READ comp_steeringPos1_t NOTIFY comp_steeringPos1_tChanged)
    Q_PROPERTY(QColor steeringVelo1 READ steeringVelo1 WRITE setSteeringVelo1 NOTIFY steeringVelo1Changed)
    Q_PROPERTY(QColor steeringVelo1_t READ steeringVelo1_t NOTIFY steeringVelo1_tChanged)
    Q_PROPERTY(QColor comp_steeringVelo1 READ comp_steeringVelo1 WRITE setComp_steeringVelo1 NOTIFY comp_steeringVelo1Changed)
    Q_PROPERTY(QColor comp_steeringVelo1_t READ comp_steeringVelo1_t NOTIFY comp_steeringVelo1_tChanged)
    Q_PROPERTY(QColor pressure1 READ pressure1 WRITE setPressure1 NOTIFY pressure1Changed)
    Q_PROPERTY(QColor pressure1_t READ pressure1_t NOTIFY pressure1_tChanged)
    Q_PROPERTY(QColor comp_pressure1 READ comp_pressure1 WRITE setComp_pressure1 NOTIFY comp_pressure1Changed)
    Q_PROPERTY(QColor comp_pressure1_t READ comp_pressure1_t NOTIFY comp_pressure1_tChanged)
    Q_PROPERTY(QColor pressure2 READ pressure2 WRITE setPressure2 NOTIFY pressure2Changed)
    Q_PROPERTY(QColor pressure2_t READ pressure2_t NOTIFY pressure2_tChanged)
    Q_PROPERTY(QColor comp_pressure2 READ comp_pressure2 WRITE setComp_pressure2 NOTIFY comp_pressure2Changed)
    Q_PROPERTY(QColor comp_pressure2_t READ comp_pressure2_t NOTIFY comp_pressure2_tChanged)
    Q_PROPERTY(QColor heartRate READ heartRate WRITE setHeartRate NOTIFY heartRateChanged)
    Q_PROPERTY(QColor heartRate_t READ heartRate_t NOTIFY heartRate_tChanged)
    Q_PROPERTY(QColor comp_heartRate READ comp_heartRate WRITE setComp_heartRate NOTIFY comp_heartRateChanged)
    Q_PROPERTY(QColor comp_heartRate_t READ comp_heartRate_t NOTIFY comp_heartRate_tChanged)
    Q_PROPERTY(QColor cyclingPower READ cyclingPower WRITE setCyclingPower NOTIFY cyclingPowerChanged)
    Q_PROPERTY(QColor cyclingPower_t READ cyclingPower_t NOTIFY cyclingPower_tChanged)
    Q_PROPERTY(QColor comp_cyclingPower READ comp_cyclingPower WRITE setComp_cyclingPower NOTIFY comp_cyclingPowerChanged)
    Q_PROPERTY(QColor comp_cyclingPower_t READ comp_cyclingPower_t NOTIFY comp_cyclingPower_tChanged)
    Q_PROPERTY(QColor cyclingCadence READ cyclingCadence WRITE setCyclingCadence NOTIFY cyclingCadenceChanged)
    Q_PROPERTY(QColor cyclingCadence_t READ cyclingCadence_t NOTIFY cyclingCadence_tChanged)
    Q_PROPERTY(QColor comp_cyclingCadence READ comp_cyclingCadence WRITE setComp_cyclingCadence NOTIFY comp_cyclingCadenceChanged)
    Q_PROPERTY(QColor comp_cyclingCadence_t READ comp_cyclingCadence_t NOTIFY comp_cyclingCadence_tChanged)
    Q_PROPERTY(QColor scattered READ scattered CONSTANT)
    Q_PROPERTY(QColor compScattered READ compScattered CONSTANT)
    Q_PROPERTY(QColor origin READ origin CONSTANT)
    Q_PROPERTY(QColor redOrigin READ redOrigin CONSTANT)
    Q_PROPERTY(QColor bestFitLine READ bestFitLine CONSTANT)
    Q_PROPERTY(QColor bestFitLine2 READ bestFitLine2 CONSTANT)
    Q_PROPERTY(QColor selecMain READ selecMain CONSTANT)
    Q_PROPERTY(QColor selecFork READ selecFork CONSTANT)
    Q_PROPERTY(QColor selecShock READ selecShock CONSTANT)
    Q_PROPERTY(QColor selecFBrake READ selecFBrake CONSTANT)
    Q_PROPERTY(QColor selecRBrake READ selecRBrake CONSTANT)
    Q_PROPERTY(QColor interIndicator READ interIndicator CONSTANT)
    Q_PROPERTY(QColor interSelection READ interSelection CONSTANT)
    Q_PROPERTY(QColor interPreviewSelection READ interPreviewSelection CONSTANT)
    Q_PROPERTY(QColor compSelection READ compSelection CONSTANT)
    Q_PROPERTY(QColor splitIndicator READ splitIndicator CONSTANT)
    Q_PROPERTY(QColor lapIndicator READ lapIndicator CONSTANT)
    Q_PROPERTY(QColor run1 READ run1 CONSTANT)
    Q_PROPERTY(QColor run1_t READ run1_t CONSTANT)
    Q_PROPERTY(QColor run2 READ run2 CONSTANT)
    Q_PROPERTY(QColor run2_t READ run2_t CONSTANT)
    Q_PROPERTY(QColor compDeltaPos READ compDeltaPos CONSTANT)
    Q_PROPERTY(QColor compDeltaNeg READ compDeltaNeg CONSTANT)
    Q_PROPERTY(QColor compDragTime READ compDragTime CONSTANT)
    Q_PROPERTY(QColor tuneOk READ tuneOk CONSTANT)
    Q_PROPERTY(QColor tuneMedium READ tuneMedium CONSTANT)
    Q_PROPERTY(QColor tuneHigh READ tuneHigh CONSTANT)
    Q_PROPERTY(bool paletteUnsaved READ paletteUnsaved CONSTANT)
    // END GENERATED properties

public:
    // Enumerators get the values 0, 1, 2 and so on in the order of the .def entries, which is what
    // lets a Role index m_current and m_twin directly. The numbers are therefore positions, not
    // stable identifiers: an entry inserted ahead of five others raises each of those five by one.
    // Anything kept beyond a build should use the name of a role, not its number.
    enum Role {
// Fixed colours expand to nothing in this pass, so they take no enumerator and leave no gap in the
// role numbers. The macro still has to exist: a .def entry whose macro is undefined would stay in
// the enum as plain text and stop the build.
#define JOL_PALETTE_LEADING(name, value)
// Empty for the same reason as the leading kind. In the three passes of this header the two kinds
// are treated alike, so moving a fixed entry from one to the other changes nothing here except the
// position of its member.
#define JOL_PALETTE_TRAILING(name, value)
// The Role_ prefix is needed because an unscoped enum puts its names into the class scope, where
// the accessor for the same entry already uses the bare name: susp1 as an enumerator would clash
// with susp1(). The trailing comma lets the entries follow each other and leaves room for
// RoleCount at the end. The .def must not carry an include guard, since the later passes read it
// again and would otherwise expand to nothing.
#define JOL_PALETTE_ROLE(name, Name, initial, group, flag) Role_##name,
#include "charts/colorpalette.def"
#undef JOL_PALETTE_ROLE
#undef JOL_PALETTE_TRAILING
#undef JOL_PALETTE_LEADING
        // Has to stay last, because its value is the number of roles only while the enumerators
        // before it count up from zero. It sizes Roles, m_current and m_twin, so a new .def entry
        // enlarges them without further edits. It is not a role itself, although it has type Role
        // and so compiles as an argument: as an index it lies one past the end of those arrays.
        RoleCount
    };

    // How a role takes part in saving and resetting the whole palette.
    enum RoleGroup {
        // No flag takes part for this group, so the flag argument of such a .def entry has no say
        // in saving or resetting.
        Base,        // stored and reset always
        // The only group where saving and resetting can part ways. With the flag clear, a
        // whole-palette reset still brings the role back to its default, while a save leaves the
        // role out.
        ExtAcc,      // stored while its flag is set, reset always
        // With the flag clear, a customised colour survives a whole-palette reset unchanged and is
        // not written by a save. Its own _clrReset method is then the way to bring it back to the
        // default.
        Optional,    // stored and reset only while its flag is set
        // A colour chosen for such a role lasts as long as the palette object, since neither a
        // save nor a whole-palette reset takes it into account.
        Unpersisted, // only property writes and its own reset method change it
    };

    // Created on the first call (loading the stored colours), never deleted.
    static ColorPalette *instance();

    // Public, so nothing stops a second palette from being built, but the colours, twins and
    // unsaved flag are per-object members: a change made in one object neither shows nor signals
    // in another. Code that wants the shared colours goes through instance(). The explicit keyword
    // keeps a QObject pointer from turning silently into a new palette.
    explicit ColorPalette(QObject *parent = nullptr);

    // Access by enum value, for code that picks the role at run time and so cannot name an
    // accessor such as susp1(). The colour comes back by value: a copy kept by the caller does not
    // follow later changes, so long-lived users need the role's signal and a fresh read.
    QColor color(Role role) const;
    // The twin is kept in m_twin beside the main colour instead of being worked out at each read,
    // so it is only right if whatever changes the main colour refreshes it too. An alpha of 150
    // out of 255 makes it about 59 percent opaque. There is no setter for it; it changes by
    // changing the role.
    QColor translucent(Role role) const;
    // The colour a reset goes back to, which is separate from color(): after setColor() on a role,
    // color() gives the new value and this still gives the default. Comparing the two tells
    // whether a role has been customised.
    QColor defaultColor(Role role) const;
    // The setter rule of every role: ignore an unchanged or invalid colour, otherwise store
    // it, refresh the twin, signal both and mark the palette unsaved.
    void setColor(Role role, const QColor &candidate);
    // Static, so a role can be turned into text without an object. Calling instance() just for a
    // name would create the palette and load the stored colours if that had not happened yet.
    static QString roleName(Role role);
    bool paletteUnsaved() const;

// An entry for background becomes QColor background() const, returning m_fixed.background. The
// value argument is ignored here because the FixedColors pass uses it to initialise the member.
// m_fixed is declared further down, which is fine because bodies of member functions are compiled
// as if the whole class had been seen. No setter is made, which matches the CONSTANT properties.
#define JOL_PALETTE_LEADING(name, value)                                                        \
    QColor name() const { return m_fixed.name; }
// Forwards to the leading macro, and the forwarding is resolved when an entry is expanded, not at
// this definition. JOL_PALETTE_LEADING must therefore stay defined until the .def has been read.
// The undefs after the include are needed too, since the next pass gives the same names other
// bodies. Fixed entries get no _t accessor from these macros, so a translucent fixed colour such
// as run1_t needs an entry of its own.
#define JOL_PALETTE_TRAILING(name, value) JOL_PALETTE_LEADING(name, value)
// One entry makes three functions: susp1 with Susp1 gives susp1(), susp1_t() and setSusp1(). The
// capitalised form is a separate argument because the preprocessor cannot change the case of a
// letter; for comp_susp1 it is Comp_susp1, giving setComp_susp1() as the property expects. The
// getters use the role's own constant as index, so they stay in range. The setter goes through
// setColor(), so an assignment from QML follows the same rules as a call from C++: an invalid
// colour leaves the role as it was and sends no signal.
#define JOL_PALETTE_ROLE(name, Name, initial, group, flag)                                 \
    QColor name() const { return m_current[Role_##name]; }                                     \
    QColor name##_t() const { return m_twin[Role_##name]; }                                     \
    void set##Name(const QColor &value) { setColor(Role_##name, value); }
#include "charts/colorpalette.def"
#undef JOL_PALETTE_ROLE
#undef JOL_PALETTE_TRAILING
#undef JOL_PALETTE_LEADING

    // Per-role resets to the default colour, for the palette page.
    // BEGIN GENERATED reset methods
    Q_INVOKABLE void altitude_clrReset();
    // Q_INVOKABLE puts these into the meta-object, so QML can call them by name without knowing
    // the Role enum. They act whatever group the role belongs to, which makes them the reset that
    // still reaches an Unpersisted role, or an Optional one whose flag is clear. Each declaration
    // needs a definition, because the code moc generates refers to it and the link fails without
    // it.
    Q_INVOKABLE void steepness_clrReset();
    Q_INVOKABLE void leaningAngle_clrReset();
    Q_INVOKABLE void susp1_clrReset();
    // The comparison colour is a role in its own right, with its own enumerator, slot, default and
    // reset. Resetting susp1 therefore leaves comp_susp1 alone, and a page that offers one button
    // for both has to call both methods.
    Q_INVOKABLE void comp_susp1_clrReset();
    Q_INVOKABLE void susp2_clrReset();
    Q_INVOKABLE void comp_susp2_clrReset();
    Q_INVOKABLE void susp3_clrReset();
    Q_INVOKABLE void comp_susp3_clrReset();
    Q_INVOKABLE void susp4_clrReset();
    Q_INVOKABLE void comp_susp4_clrReset();
    Q_INVOKABLE void brake1_clrReset();
    Q_INVOKABLE void comp_brake1_clrReset();
    Q_INVOKABLE void brake2_clrReset();
    Q_INVOKABLE void comp_brake2_clrReset();
    Q_INVOKABLE void gpsSpeed_clrReset();
    Q_INVOKABLE void comp_gpsSpeed_clrReset();
    Q_INVOKABLE void speedSensor1_clrReset();
    Q_INVOKABLE void comp_speedSensor1_clrReset();
    Q_INVOKABLE void speedSensor2_clrReset();
    Q_INVOKABLE void comp_speedSensor2_clrReset();
    // The internal channels make seven pairs, AccTotal, AccX, AccY, AccZ, GyroX, GyroY and GyroZ,
    // hence fourteen methods. The external1 and external2 blocks below repeat the same seven, so a
    // channel added to one of them is not added to the others by itself.
    Q_INVOKABLE void internalAccTotal_clrReset();
    Q_INVOKABLE void comp_internalAccTotal_clrReset();
    Q_INVOKABLE void internalAccX_clrReset();
    Q_INVOKABLE void comp_internalAccX_clrReset();
    Q_INVOKABLE void internalAccY_clrReset();
    Q_INVOKABLE void comp_internalAccY_clrReset();
    Q_INVOKABLE void internalAccZ_clrReset();
    Q_INVOKABLE void comp_internalAccZ_clrReset();
    Q_INVOKABLE void internalGyroX_clrReset();
    Q_INVOKABLE void comp_internalGyroX_clrReset();
    Q_INVOKABLE void internalGyroY_clrReset();
    Q_INVOKABLE void comp_internalGyroY_clrReset();
    Q_INVOKABLE void internalGyroZ_clrReset();
    Q_INVOKABLE void comp_internalGyroZ_clrReset();
    Q_INVOKABLE void external1AccTotal_clrReset();
    Q_INVOKABLE void comp_external1AccTotal_clrReset();
    Q_INVOKABLE void external1AccX_clrReset();
    Q_INVOKABLE void comp_external1AccX_clrReset();
    Q_INVOKABLE void external1AccY_clrReset();
    Q_INVOKABLE void comp_external1AccY_clrReset();
    Q_INVOKABLE void external1AccZ_clrReset();
    Q_INVOKABLE void comp_external1AccZ_clrReset();
    Q_INVOKABLE void external1GyroX_clrReset();
    Q_INVOKABLE void comp_external1GyroX_clrReset();
    Q_INVOKABLE void external1GyroY_clrReset();
    Q_INVOKABLE void comp_external1GyroY_clrReset();
    Q_INVOKABLE void external1GyroZ_clrReset();
    Q_INVOKABLE void comp_external1GyroZ_clrReset();
    Q_INVOKABLE void external2AccTotal_clrReset();
    Q_INVOKABLE void comp_external2AccTotal_clrReset();
    Q_INVOKABLE void external2AccX_clrReset();
    Q_INVOKABLE void comp_external2AccX_clrReset();
    Q_INVOKABLE void external2AccY_clrReset();
    Q_INVOKABLE void comp_external2AccY_clrReset();
    Q_INVOKABLE void external2AccZ_clrReset();
    Q_INVOKABLE void comp_external2AccZ_clrReset();
    Q_INVOKABLE void external2GyroX_clrReset();
    Q_INVOKABLE void comp_external2GyroX_clrReset();
    Q_INVOKABLE void external2GyroY_clrReset();
    Q_INVOKABLE void comp_external2GyroY_clrReset();
    Q_INVOKABLE void external2GyroZ_clrReset();
    Q_INVOKABLE void comp_external2GyroZ_clrReset();
    // Eight numbered channels with a comparison twin make sixteen methods for the 100g set, and
    // the 200g set below has sixteen more. The number alone does not identify a colour:
    // externalAcc1_100g and externalAcc1_200g are different roles, and resetting one does not
    // touch the other.
    Q_INVOKABLE void externalAcc1_100g_clrReset();
    Q_INVOKABLE void comp_externalAcc1_100g_clrReset();
    Q_INVOKABLE void externalAcc2_100g_clrReset();
    Q_INVOKABLE void comp_externalAcc2_100g_clrReset();
    Q_INVOKABLE void externalAcc3_100g_clrReset();
    Q_INVOKABLE void comp_externalAcc3_100g_clrReset();
    Q_INVOKABLE void externalAcc4_100g_clrReset();
    Q_INVOKABLE void comp_externalAcc4_100g_clrReset();
    Q_INVOKABLE void externalAcc5_100g_clrReset();
    Q_INVOKABLE void comp_externalAcc5_100g_clrReset();
    Q_INVOKABLE void externalAcc6_100g_clrReset();
    Q_INVOKABLE void comp_externalAcc6_100g_clrReset();
    Q_INVOKABLE void externalAcc7_100g_clrReset();
    Q_INVOKABLE void comp_externalAcc7_100g_clrReset();
    Q_INVOKABLE void externalAcc8_100g_clrReset();
    Q_INVOKABLE void comp_externalAcc8_100g_clrReset();
    Q_INVOKABLE void externalAcc1_200g_clrReset();
    Q_INVOKABLE void comp_externalAcc1_200g_clrReset();
    Q_INVOKABLE void externalAcc2_200g_clrReset();
    Q_INVOKABLE void comp_externalAcc2_200g_clrReset();
    Q_INVOKABLE void externalAcc3_200g_clrReset();
    Q_INVOKABLE void comp_externalAcc3_200g_clrReset();
    Q_INVOKABLE void externalAcc4_200g_clrReset();
    Q_INVOKABLE void comp_externalAcc4_200g_clrReset();
    Q_INVOKABLE void externalAcc5_200g_clrReset();
    Q_INVOKABLE void comp_externalAcc5_200g_clrReset();
    Q_INVOKABLE void externalAcc6_200g_clrReset();
    Q_INVOKABLE void comp_externalAcc6_200g_clrReset();
    Q_INVOKABLE void externalAcc7_200g_clrReset();
    Q_INVOKABLE void comp_externalAcc7_200g_clrReset();
    Q_INVOKABLE void externalAcc8_200g_clrReset();
    Q_INVOKABLE void comp_externalAcc8_200g_clrReset();
    // These names are built from the role name plus _clrReset, with the case of the role name
    // kept: steeringPos1 gives steeringPos1_clrReset. QML finds the method by that text at run
    // time, so renaming a role breaks callers there without a compile error in C++.
    Q_INVOKABLE void steeringPos1_clrReset();
    Q_INVOKABLE void comp_steeringPos1_clrReset();
    Q_INVOKABLE void steeringVelo1_clrReset();
    Q_INVOKABLE void comp_steeringVelo1_clrReset();
    Q_INVOKABLE void pressure1_clrReset();
    Q_INVOKABLE void comp_pressure1_clrReset();
    Q_INVOKABLE void pressure2_clrReset();
    Q_INVOKABLE void comp_pressure2_clrReset();
    Q_INVOKABLE void heartRate_clrReset();
    Q_INVOKABLE void comp_heartRate_clrReset();
    Q_INVOKABLE void cyclingPower_clrReset();
    Q_INVOKABLE void comp_cyclingPower_clrReset();
    Q_INVOKABLE void cyclingCadence_clrReset();
    // End of the list: 109 methods, one for each adjustable property above. Three are for roles
    // without a comparison twin and 106 for the 53 roles that have one. A role added to the .def
    // alone gets an enumerator and accessors, but no property, reset or signals until the
    // generated blocks are renewed as well.
    Q_INVOKABLE void comp_cyclingCadence_clrReset();
    // END GENERATED reset methods

public Q_SLOTS:
    // The first call of instance() already loads, so an explicit call is for reading the stored
    // colours again. As a public slot it can be connected to a signal or called from QML, like the
    // two below.
    void loadPalette();
    // The group and flag of a role decide whether it is written, so what a save covers depends on
    // the flags at that moment. With an ExtAcc flag clear, for instance, the role is left out even
    // if its colour was just changed.
    void saveCurrentPalette();
    // Covers a different set of roles from a save: ExtAcc roles are included even while their flag
    // is clear. Optional roles with a clear flag and Unpersisted roles keep their present colour,
    // so afterwards the palette is not necessarily at its defaults throughout.
    void resetPalette();

Q_SIGNALS:
    // BEGIN GENERATED signals
    void altitudeChanged();
    // The twin needs its own signal because a QML binding is evaluated again only when the NOTIFY
    // signal of the property it reads is emitted. A binding on altitude_t does not react to
    // altitudeChanged, so a change that sent only the first signal would leave translucent areas
    // in the old colour.
    void altitude_tChanged();
    // The signals carry no colour, so a receiver has to call the getter. That is why the new value
    // and its twin must both be stored before either signal goes out: a direct connection runs at
    // once, and a steepnessChanged handler that reads steepness_t() would otherwise get the old
    // twin.
    void steepnessChanged();
    void steepness_tChanged();
    void leaningAngleChanged();
    void leaningAngle_tChanged();
    void susp1Changed();
    void susp1_tChanged();
    // From susp1 on, a series has four signals: two for the role and two for its comparison role.
    // Setting susp1 sends the first two only, so an item that draws both runs has to listen to
    // both pairs.
    void comp_susp1Changed();
    void comp_susp1_tChanged();
    void susp2Changed();
    void susp2_tChanged();
    void comp_susp2Changed();
    void comp_susp2_tChanged();
    void susp3Changed();
    void susp3_tChanged();
    void comp_susp3Changed();
    void comp_susp3_tChanged();
    void susp4Changed();
    void susp4_tChanged();
    void comp_susp4Changed();
    void comp_susp4_tChanged();
    // Signal names are the property name plus Changed, and the twin's property name already ends
    // in _t, which gives brake1_tChanged. The NOTIFY part of the property must match this spelling
    // exactly, or the code moc generates does not compile.
    void brake1Changed();
    void brake1_tChanged();
    void comp_brake1Changed();
    void comp_brake1_tChanged();
    void brake2Changed();
    void brake2_tChanged();
    void comp_brake2Changed();
    void comp_brake2_tChanged();
    void gpsSpeedChanged();
    void gpsSpeed_tChanged();
    void comp_gpsSpeedChanged();
    void comp_gpsSpeed_tChanged();
    void speedSensor1Changed();
    void speedSensor1_tChanged();
    void comp_speedSensor1Changed();
    void comp_speedSensor1_tChanged();
    void speedSensor2Changed();
    void speedSensor2_tChanged();
    void comp_speedSensor2Changed();
    void comp_speedSensor2_tChanged();
    // Separate signals keep a change local. If the properties shared one signal, changing a single
    // colour would make the bindings on all the other roles run again, and charts that did not
    // change could be repainted.
    void internalAccTotalChanged();
    void internalAccTotal_tChanged();
    void comp_internalAccTotalChanged();
    void comp_internalAccTotal_tChanged();
    void internalAccXChanged();
    void internalAccX_tChanged();
    void comp_internalAccXChanged();
    void comp_internalAccX_tChanged();
    void internalAccYChanged();
    void internalAccY_tChanged();
    void comp_internalAccYChanged();
    void comp_internalAccY_tChanged();
    void internalAccZChanged();
    void internalAccZ_tChanged();
    void comp_internalAccZChanged();
    void comp_internalAccZ_tChanged();
    void internalGyroXChanged();
    void internalGyroX_tChanged();
    void comp_internalGyroXChanged();
    void comp_internalGyroX_tChanged();
    void internalGyroYChanged();
    void internalGyroY_tChanged();
    void comp_internalGyroYChanged();
    void comp_internalGyroY_tChanged();
    void internalGyroZChanged();
    void internalGyroZ_tChanged();
    void comp_internalGyroZChanged();
    void comp_internalGyroZ_tChanged();
    // The external1 block has seven channels with four signals each, 28 in all, and external2
    // follows with the same 28. The two blocks differ only in the digit, which is easy to mistake
    // when connecting by hand: a wrong digit compiles and then listens to another role.
    void external1AccTotalChanged();
    void external1AccTotal_tChanged();
    void comp_external1AccTotalChanged();
    void comp_external1AccTotal_tChanged();
    void external1AccXChanged();
    void external1AccX_tChanged();
    void comp_external1AccXChanged();
    void comp_external1AccX_tChanged();
    void external1AccYChanged();
    void external1AccY_tChanged();
    void comp_external1AccYChanged();
    void comp_external1AccY_tChanged();
    void external1AccZChanged();
    void external1AccZ_tChanged();
    void comp_external1AccZChanged();
    void comp_external1AccZ_tChanged();
    void external1GyroXChanged();
    void external1GyroX_tChanged();
    void comp_external1GyroXChanged();
    void comp_external1GyroX_tChanged();
    void external1GyroYChanged();
    void external1GyroY_tChanged();
    void comp_external1GyroYChanged();
    void comp_external1GyroY_tChanged();
    void external1GyroZChanged();
    void external1GyroZ_tChanged();
    void comp_external1GyroZChanged();
    void comp_external1GyroZ_tChanged();
    void external2AccTotalChanged();
    void external2AccTotal_tChanged();
    void comp_external2AccTotalChanged();
    void comp_external2AccTotal_tChanged();
    void external2AccXChanged();
    void external2AccX_tChanged();
    void comp_external2AccXChanged();
    void comp_external2AccX_tChanged();
    void external2AccYChanged();
    void external2AccY_tChanged();
    void comp_external2AccYChanged();
    void comp_external2AccY_tChanged();
    void external2AccZChanged();
    void external2AccZ_tChanged();
    void comp_external2AccZChanged();
    void comp_external2AccZ_tChanged();
    void external2GyroXChanged();
    void external2GyroX_tChanged();
    void comp_external2GyroXChanged();
    void comp_external2GyroX_tChanged();
    void external2GyroYChanged();
    void external2GyroY_tChanged();
    void comp_external2GyroYChanged();
    void comp_external2GyroY_tChanged();
    void external2GyroZChanged();
    void external2GyroZ_tChanged();
    void comp_external2GyroZChanged();
    void comp_external2GyroZ_tChanged();
    // Eight channels with four signals each make 32 for the 100g set and 32 more for the 200g set.
    // They are declared whatever the visibility flags say. The flags bear on saving and resetting,
    // while the setter rule holds for every role, so changing the colour of a hidden channel still
    // signals.
    void externalAcc1_100gChanged();
    void externalAcc1_100g_tChanged();
    void comp_externalAcc1_100gChanged();
    void comp_externalAcc1_100g_tChanged();
    void externalAcc2_100gChanged();
    void externalAcc2_100g_tChanged();
    void comp_externalAcc2_100gChanged();
    void comp_externalAcc2_100g_tChanged();
    void externalAcc3_100gChanged();
    void externalAcc3_100g_tChanged();
    void comp_externalAcc3_100gChanged();
    void comp_externalAcc3_100g_tChanged();
    void externalAcc4_100gChanged();
    void externalAcc4_100g_tChanged();
    void comp_externalAcc4_100gChanged();
    void comp_externalAcc4_100g_tChanged();
    void externalAcc5_100gChanged();
    void externalAcc5_100g_tChanged();
    void comp_externalAcc5_100gChanged();
    void comp_externalAcc5_100g_tChanged();
    void externalAcc6_100gChanged();
    void externalAcc6_100g_tChanged();
    void comp_externalAcc6_100gChanged();
    void comp_externalAcc6_100g_tChanged();
    void externalAcc7_100gChanged();
    void externalAcc7_100g_tChanged();
    void comp_externalAcc7_100gChanged();
    void comp_externalAcc7_100g_tChanged();
    void externalAcc8_100gChanged();
    void externalAcc8_100g_tChanged();
    void comp_externalAcc8_100gChanged();
    void comp_externalAcc8_100g_tChanged();
    void externalAcc1_200gChanged();
    void externalAcc1_200g_tChanged();
    void comp_externalAcc1_200gChanged();
    void comp_externalAcc1_200g_tChanged();
    void externalAcc2_200gChanged();
    void externalAcc2_200g_tChanged();
    void comp_externalAcc2_200gChanged();
    void comp_externalAcc2_200g_tChanged();
    void externalAcc3_200gChanged();
    void externalAcc3_200g_tChanged();
    void comp_externalAcc3_200gChanged();
    void comp_externalAcc3_200g_tChanged();
    void externalAcc4_200gChanged();
    void externalAcc4_200g_tChanged();
    void comp_externalAcc4_200gChanged();
    void comp_externalAcc4_200g_tChanged();
    void externalAcc5_200gChanged();
    void externalAcc5_200g_tChanged();
    void comp_externalAcc5_200gChanged();
    void comp_externalAcc5_200g_tChanged();
    void externalAcc6_200gChanged();
    void externalAcc6_200g_tChanged();
    void comp_externalAcc6_200gChanged();
    void comp_externalAcc6_200g_tChanged();
    void externalAcc7_200gChanged();
    void externalAcc7_200g_tChanged();
    void comp_externalAcc7_200gChanged();
    void comp_externalAcc7_200g_tChanged();
    void externalAcc8_200gChanged();
    void externalAcc8_200g_tChanged();
    void comp_externalAcc8_200gChanged();
    void comp_externalAcc8_200g_tChanged();
    // moc writes the bodies of these functions, so they are only declared here; a hand-written
    // definition would be a duplicate at link time.
    void steeringPos1Changed();
    void steeringPos1_tChanged();
    void comp_steeringPos1Changed();
    void comp_steeringPos1_tChanged();
    void steeringVelo1Changed();
    void steeringVelo1_tChanged();
    void comp_steeringVelo1Changed();
    void comp_steeringVelo1_tChanged();
    void pressure1Changed();
    void pressure1_tChanged();
    void comp_pressure1Changed();
    void comp_pressure1_tChanged();
    void pressure2Changed();
    void pressure2_tChanged();
    void comp_pressure2Changed();
    void comp_pressure2_tChanged();
    void heartRateChanged();
    void heartRate_tChanged();
    void comp_heartRateChanged();
    void comp_heartRate_tChanged();
    void cyclingPowerChanged();
    void cyclingPower_tChanged();
    void comp_cyclingPowerChanged();
    void comp_cyclingPower_tChanged();
    void cyclingCadenceChanged();
    void cyclingCadence_tChanged();
    void comp_cyclingCadenceChanged();
    // Last of 218 signals: two for each of the 109 adjustable properties, that is 3 roles with 2
    // signals and 53 series with 4. The fixed colours have none, as a CONSTANT property promises
    // that its value does not change during the life of the object.
    void comp_cyclingCadence_tChanged();
    // END GENERATED signals
    void customUpdate();

private:
    // Only declared here, so its layout can change without recompiling the users of this header.
    // Code that reads a row needs the full definition, and so does the definition of Roles.
    struct RoleInfo;
    // A static member array may be declared with an incomplete element type, but RoleInfo must be
    // complete where the array is defined. The bound allows one row per role, and rows must stand
    // in the order of the Role enum for a Role to work as index. Too many rows fail to compile,
    // whereas too few do not: the remaining ones would be filled with empty values without an
    // error.
    static const RoleInfo Roles[RoleCount];

    // A struct of its own gives the members a separate scope. Placed directly in the class, a
    // member called background would clash with the accessor background().
    struct FixedColors
    {
// Here the value argument is used, as the default initialiser of the member. The braces reject
// narrowing conversions. A value that contains commas must keep them inside parentheses, as in
// QColor(1, 2, 3), because the preprocessor would otherwise split it into further macro arguments.
#define JOL_PALETTE_LEADING(name, value) QColor name{value};
#define JOL_PALETTE_TRAILING(name, value) JOL_PALETTE_LEADING(name, value)
// Roles are left out because their colours change at run time and live in the arrays below. Their
// initial value therefore has no effect in this struct.
#define JOL_PALETTE_ROLE(name, Name, initial, group, flag)
#include "charts/colorpalette.def"
#undef JOL_PALETTE_ROLE
#undef JOL_PALETTE_TRAILING
#undef JOL_PALETTE_LEADING
    };

    // Answers for the present moment, since the outcome for ExtAcc and Optional roles depends on a
    // flag. It is kept apart from isReset() because one answer cannot serve both: for an ExtAcc
    // role with its flag clear, this is false and isReset() is true.
    bool isSaved(Role role) const;
    // Agrees with isSaved() for Base, Optional and Unpersisted roles and differs only for ExtAcc
    // with its flag clear. Merging the two would either skip such roles in a reset or write them
    // in a save.
    bool isReset(Role role) const;

    // Being const backs the CONSTANT properties: QML does not expect a signal from them, so a
    // later change would go unnoticed. The default initialisers fill it before the constructor
    // body runs.
    const FixedColors m_fixed;
    // Indexed by Role. A default-built QColor is invalid, so each slot needs a real colour before
    // a getter is used. Write through setColor() where possible: a direct assignment skips the
    // twin, the signals and the unsaved mark.
    QColor m_current[RoleCount];
    // Parallel to m_current: the same index belongs to the same role, with equal red, green and
    // blue. If a role is (10, 20, 30), its slot here is (10, 20, 30) with alpha 150.
    QColor m_twin[RoleCount];
    // One flag for the whole palette, so it cannot tell which role was changed or how many were.
    bool m_paletteUnsaved = false;
    // A member, so the settings store is chosen once, when the palette is built. A
    // default-constructed QSettings takes the organisation and application names from
    // QCoreApplication, which must then be set before the first call of instance(). QSettings
    // delays its writes and flushes them from the event loop, in sync() or in its destructor; for
    // a palette that is not deleted, the destructor does not help.
    QSettings m_settings;
};
