pragma Singleton
import QtQuick 2.15

// State that belongs to the interface only: what each view shows, a few global UI events,
// input validators and the constants the views compare with. Nothing here is saved; state
// shared with the object model lives in CppUiLogic.
QtObject {
    id: uiLogic

    property bool mapAltPanelVisible: true
    property bool isComparison: false
    property int runLoadCount: 0
    property bool spacebarPressed: false
    property int currentView: 0
    // Ratio of the chart width where the last right click on a chart happened.
    property double relativeVal: -1
    property var vDistCutoff: [0, 0, 0, 0]

    signal vDistCutoffUpdated
    // A selection made with the space bar held, as ratios of the whole run.
    signal triggerSelecPreview(double start, double end)
    signal savingNotes

    readonly property string _MTB: "MTB"
    readonly property string _MX: "MX"
    readonly property string _QUAD: "QUAD"
    readonly property string _CAR: "CAR"
    readonly property string _DIGITAL: "DIGITAL"
    readonly property string _ANALOG: "ANALOG"
    readonly property string _PRESSURE: "PRESSURE"
    readonly property string _HALTRIVE: "HALTRIVE"

    // Up to three integer digits and up to two decimals.
    readonly property RegularExpressionValidator doubleValidator_3Digits: RegularExpressionValidator {
        regularExpression: /[0-9]{1,3}(\.[0-9]{1,2})?/
    }
    // Optional minus, digits, up to five decimals.
    readonly property RegularExpressionValidator doubleValidator: RegularExpressionValidator {
        regularExpression: /-?[0-9]+(\.[0-9]{1,5})?/
    }
    // Exactly three digits.
    readonly property RegularExpressionValidator intValidator: RegularExpressionValidator {
        regularExpression: /^\d{3}/
    }

    // Names of the channel sensor types, indexed by the code a PRO unit stores per channel.
    readonly property var sensorChannelFields: [
        qsTr("Not assigned"),
        qsTr("Suspension 1"),
        qsTr("Suspension 2"),
        qsTr("Suspension 3"),
        qsTr("Suspension 4"),
        qsTr("Brake digital 1"),
        qsTr("Brake digital 2"),
        qsTr("Brake digital 3"),
        qsTr("Brake digital 4"),
        qsTr("Brake analog 1"),
        qsTr("Brake analog 2"),
        qsTr("Brake analog 3"),
        qsTr("Brake analog 4"),
        qsTr("Brake pressure 1"),
        qsTr("Brake pressure 2"),
        qsTr("Brake pressure 3"),
        qsTr("Brake pressure 4"),
        qsTr("Haltrive 1"),
        qsTr("Haltrive 2"),
        qsTr("Haltrive 3"),
        qsTr("Haltrive 4"),
        qsTr("Speed sensor 1"),
        qsTr("Speed sensor 2"),
        qsTr("Speed sensor 3"),
        qsTr("Speed sensor 4"),
        qsTr("Acc 1 axis 100g - 1"),
        qsTr("Acc 1 axis 100g - 2"),
        qsTr("Acc 1 axis 100g - 3"),
        qsTr("Acc 1 axis 100g - 4"),
        qsTr("Acc 1 axis 100g - 5"),
        qsTr("Acc 1 axis 100g - 6"),
        qsTr("Acc 1 axis 100g - 7"),
        qsTr("Acc 1 axis 100g - 8"),
        qsTr("Acc 1 axis 200g - 1"),
        qsTr("Acc 1 axis 200g - 2"),
        qsTr("Acc 1 axis 200g - 3"),
        qsTr("Acc 1 axis 200g - 4"),
        qsTr("Acc 1 axis 200g - 5"),
        qsTr("Acc 1 axis 200g - 6"),
        qsTr("Acc 1 axis 200g - 7"),
        qsTr("Acc 1 axis 200g - 8"),
        qsTr("Temp 150°C - 1"),
        qsTr("Temp 150°C - 2"),
        qsTr("Temp 150°C - 3"),
        qsTr("Temp 150°C - 4"),
        qsTr("Temp 150°C - 5"),
        qsTr("Temp 150°C - 6"),
        qsTr("Temp 150°C - 7"),
        qsTr("Temp 150°C - 8"),
        qsTr("Steering 1"),
        qsTr("Steering 2"),
        qsTr("Steering 3"),
        qsTr("Steering 4"),
        qsTr("Wired trigger 1")
    ]

    // What each view shows. "Selec" members add the series of the selected range; chart
    // types: 0 line series, 2 scattered points, 3 area series.
    // Stack view: suspensions
    property bool stSusp1Checked: true
    property bool stSusp2Checked: true
    property bool stSusp3Checked: false
    property bool stSusp4Checked: false
    property bool svSusp1Checked: false
    property bool svSusp2Checked: false
    property bool svSusp3Checked: false
    property bool svSusp4Checked: false
    property bool saSusp1Checked: false
    property bool saSusp2Checked: false
    property bool saSusp3Checked: false
    property bool saSusp4Checked: false

    // Stack view: speed
    property bool sSpeedSensor1Checked: false
    property bool sSpeedSensor2Checked: false
    property bool sSpeedGpsChecked: false

    // Stack view: internal IMU
    property bool sImuAccTotChecked: false
    property bool sImuAccXChecked: false
    property bool sImuAccYChecked: false
    property bool sImuAccZChecked: false
    property bool sImuGyroXChecked: false
    property bool sImuGyroYChecked: false
    property bool sImuGyroZChecked: false

    // Stack view: external IMU 1 and 2
    property bool sImuExt1AccTotChecked: false
    property bool sImuExt1AccXChecked: false
    property bool sImuExt1AccYChecked: false
    property bool sImuExt1AccZChecked: false
    property bool sImuExt1GyroXChecked: false
    property bool sImuExt1GyroYChecked: false
    property bool sImuExt1GyroZChecked: false
    property bool sImuExt2AccTotChecked: false
    property bool sImuExt2AccXChecked: false
    property bool sImuExt2AccYChecked: false
    property bool sImuExt2AccZChecked: false
    property bool sImuExt2GyroXChecked: false
    property bool sImuExt2GyroYChecked: false
    property bool sImuExt2GyroZChecked: false

    // Stack view: external accelerometers
    property bool sExternalAcc100g1Checked: false
    property bool sExternalAcc100g2Checked: false
    property bool sExternalAcc100g3Checked: false
    property bool sExternalAcc100g4Checked: false
    property bool sExternalAcc100g5Checked: false
    property bool sExternalAcc100g6Checked: false
    property bool sExternalAcc100g7Checked: false
    property bool sExternalAcc100g8Checked: false
    property bool sExternalAcc200g1Checked: false
    property bool sExternalAcc200g2Checked: false
    property bool sExternalAcc200g3Checked: false
    property bool sExternalAcc200g4Checked: false
    property bool sExternalAcc200g5Checked: false
    property bool sExternalAcc200g6Checked: false
    property bool sExternalAcc200g7Checked: false
    property bool sExternalAcc200g8Checked: false

    // Stack view: brakes, pressure, steering, leaning
    property bool sFBrakeChecked: false
    property bool sRBrakeChecked: false
    property bool sPressure1Checked: false
    property bool sPressure2Checked: false
    property bool steering1Checked: false
    property bool steeringVelocity1Checked: false
    property bool leaningAngleChecked: false

    // Position distribution
    property bool pDistSusp1Checked: true
    property bool pDistSusp2Checked: true
    property bool pDistSusp3Checked: false
    property bool pDistSusp4Checked: false
    property bool pDistSusp1SelecChecked: false
    property bool pDistSusp2SelecChecked: false
    property bool pDistSusp3SelecChecked: false
    property bool pDistSusp4SelecChecked: false
    property bool pDistFBrakeChecked: false
    property bool pDistRBrakeChecked: false
    property bool pDistHideZeros: false
    property bool pDistSyncSelec: false
    property int pDistChartType: 3
    property bool pDistMoreGrids: false

    // Velocity distribution
    property bool vDistSusp1Checked: true
    property bool vDistSusp2Checked: true
    property bool vDistSusp3Checked: false
    property bool vDistSusp4Checked: false
    property bool vDistSusp1SelecChecked: false
    property bool vDistSusp2SelecChecked: false
    property bool vDistSusp3SelecChecked: false
    property bool vDistSusp4SelecChecked: false
    property bool vDistFBrakeChecked: false
    property bool vDistRBrakeChecked: false
    property bool vDistHideZeros: false
    property bool vDistSyncSelec: false
    property int vDistChartType: 3
    property bool vDistMoreGrids: false

    // Dynamic balance
    property bool dynamicBalanceSusp1Checked: true
    property bool dynamicBalanceSusp2Checked: true
    property bool dynamicBalanceSusp3Checked: false
    property bool dynamicBalanceSusp4Checked: false
    property bool dynamicBalanceSusp1SelecChecked: false
    property bool dynamicBalanceSusp2SelecChecked: false
    property bool dynamicBalanceSusp3SelecChecked: false
    property bool dynamicBalanceSusp4SelecChecked: false
    property bool dynBalanceSyncSelec: false
    property bool dynPositionSyncSelec: false
    property int dynamicBalanceChartType: 2

    // Stroke length
    property bool strokeLengthDistSusp1Checked: true
    property bool strokeLengthDistSusp2Checked: true
    property bool strokeLengthDistSusp3Checked: false
    property bool strokeLengthDistSusp4Checked: false
    property bool strokeLengthDistSusp1SelecChecked: false
    property bool strokeLengthDistSusp2SelecChecked: false
    property bool strokeLengthDistSusp3SelecChecked: false
    property bool strokeLengthDistSusp4SelecChecked: false
    property bool strokeLengthMoreGrids: false
    property bool strokeLengthDistHideZeros: false
    property bool strokeLengthSyncSelec: false
    property int strokeLengthChartType: 3

    // IMU distribution
    property bool distAccXChecked: true
    property bool distAccYChecked: true
    property bool distAccZChecked: true
    property bool distSelecAccXChecked: false
    property bool distSelecAccYChecked: false
    property bool distSelecAccZChecked: false
    property bool distAccHideZeros: false
    property int accDistChartType: 3
    property bool accDistMoreGrids: false
    property bool distGyroXChecked: true
    property bool distGyroYChecked: true
    property bool distGyroZChecked: true
    property bool distSelecGyroXChecked: false
    property bool distSelecGyroYChecked: false
    property bool distSelecGyroZChecked: false
    property bool distGyroHideZeros: false
    property int gyroDistChartType: 3
    property bool gyroDistMoreGrids: false

    // Accelerometer distribution
    property bool extDistAcc100g1Checked: true
    property bool extDistAcc100g2Checked: true
    property bool extDistAcc100g3Checked: true
    property bool extDistAcc100g4Checked: true
    property bool extDistAcc100g5Checked: true
    property bool extDistAcc100g6Checked: true
    property bool extDistAcc100g7Checked: true
    property bool extDistAcc100g8Checked: true
    property bool extDistSelecAcc100g1Checked: false
    property bool extDistSelecAcc100g2Checked: false
    property bool extDistSelecAcc100g3Checked: false
    property bool extDistSelecAcc100g4Checked: false
    property bool extDistSelecAcc100g5Checked: false
    property bool extDistSelecAcc100g6Checked: false
    property bool extDistSelecAcc100g7Checked: false
    property bool extDistSelecAcc100g8Checked: false
    property bool extDistAcc200g1Checked: true
    property bool extDistAcc200g2Checked: true
    property bool extDistAcc200g3Checked: true
    property bool extDistAcc200g4Checked: true
    property bool extDistAcc200g5Checked: true
    property bool extDistAcc200g6Checked: true
    property bool extDistAcc200g7Checked: true
    property bool extDistAcc200g8Checked: true
    property bool extDistSelecAcc200g1Checked: false
    property bool extDistSelecAcc200g2Checked: false
    property bool extDistSelecAcc200g3Checked: false
    property bool extDistSelecAcc200g4Checked: false
    property bool extDistSelecAcc200g5Checked: false
    property bool extDistSelecAcc200g6Checked: false
    property bool extDistSelecAcc200g7Checked: false
    property bool extDistSelecAcc200g8Checked: false
    property int extAccDistChartType: 3
    property bool extAccDistMoreGrids: false
    property bool extAccDistHideZeros: false

    // Brakes and speed distribution
    property bool distFBrakeChecked: true
    property bool distRBrakeChecked: true
    property bool distSelecFBrakeChecked: false
    property bool distSelecRBrakeChecked: false
    property int brakeDistChartType: 3
    property bool brakeDistMoreGrids: false
    property bool sDistSensor1Checked: true
    property bool sDistSensor2Checked: true
    property bool sDistGpsChecked: true
    property int speedDistChartType: 3
    property bool speedDistMoreGrids: false
    property bool distBrakeHideZeros: false

    // Pressure distribution
    property bool pressureDist1Checked: true
    property bool pressureDist2Checked: true
    property bool pressureDist1SelecChecked: false
    property bool pressureDist2SelecChecked: false
    property int pressureDistChartType: 3

    // Position vs velocity
    property bool posVeloSusp1Checked: true
    property bool posVeloSusp2Checked: true
    property bool posVeloSusp3Checked: true
    property bool posVeloSusp4Checked: true
    property bool posVeloSyncSelec: false
    property bool posVeloShiftChart: false
    property int posVeloChartType: 0

    // Incremental charts
    property bool incForkChecked: true
    property bool incShockChecked: true
    property bool incSuspSyncSelec: false
    property bool incAccXChecked: true
    property bool incAccYChecked: true
    property bool incAccZChecked: true
    property bool incGyroXChecked: false
    property bool incGyroYChecked: false
    property bool incGyroZChecked: false
    property bool incImuSyncSelec: false

    // IMU charts, position
    property bool pImuSusp1Checked: true
    property bool pImuSusp2Checked: true
    property bool pImuAccXChecked: false
    property bool pImuAccYChecked: true
    property bool pImuAccZChecked: false
    property bool pImuGyroXChecked: false
    property bool pImuGyroYChecked: false
    property bool pImuGyroZChecked: false
    property bool pExternalAcc1Checked: false
    property bool pExternalAcc2Checked: false
    property bool pExternalAcc3Checked: false
    property bool vExternalAcc1Checked: false
    property bool vExternalAcc2Checked: false
    property bool vExternalAcc3Checked: false
    property bool pImuSyncSelec: false
    property int pImuChartType: 2

    // IMU charts, velocity
    property bool vImuSusp1Checked: true
    property bool vImuSusp2Checked: true
    property bool vImuAccXChecked: false
    property bool vImuAccYChecked: true
    property bool vImuAccZChecked: false
    property bool vImuGyroXChecked: false
    property bool vImuGyroYChecked: false
    property bool vImuGyroZChecked: false
    property bool vImuSyncSelec: false
    property int vImuChartType: 2

    // Frequency analysis
    property bool freqAnalysisSusp1Checked: true
    property bool freqAnalysisSusp2Checked: true
    property bool freqAnalysisSusp3Checked: true
    property bool freqAnalysisSusp4Checked: true
    property bool freqAnalysisSuspVelocity1Checked: false
    property bool freqAnalysisSuspVelocity2Checked: false
    property bool freqAnalysisSuspVelocity3Checked: false
    property bool freqAnalysisSuspVelocity4Checked: false
    property bool freqAnalysisSuspAcceleration1Checked: false
    property bool freqAnalysisSuspAcceleration2Checked: false
    property bool freqAnalysisSuspAcceleration3Checked: false
    property bool freqAnalysisSuspAcceleration4Checked: false
    property bool freqAnalysisSyncSelec: false
    property int freqAnalysisChartType: 0

    // Comparison: interaction
    property bool compDragRunChecked: false
    property int compInteracType: 1
    property bool compUseSpeedSensor: false

    // Comparison: run 1 and run 2 series
    property bool compR1ForkChecked: true
    property bool compR1ShockChecked: true
    property bool compR2ForkChecked: false
    property bool compR2ShockChecked: false
    property bool compR1VForkChecked: false
    property bool compR1VShockChecked: false
    property bool compR2VForkChecked: false
    property bool compR2VShockChecked: false
    property bool compR1SpeedSensorChecked: false
    property bool compR1SpeedSensor2Checked: false
    property bool compR1SpeedGpsChecked: false
    property bool compR2SpeedSensorChecked: false
    property bool compR2SpeedSensor2Checked: false
    property bool compR2SpeedGpsChecked: false
    property bool compR1Brake0Checked: false
    property bool compR1Brake1Checked: false
    property bool compR2Brake0Checked: false
    property bool compR2Brake1Checked: false
    property bool compR1IntAccTotChecked: false
    property bool compR1IntAccXChecked: false
    property bool compR1IntAccYChecked: false
    property bool compR1IntAccZChecked: false
    property bool compR2IntAccTotChecked: false
    property bool compR2IntAccXChecked: false
    property bool compR2IntAccYChecked: false
    property bool compR2IntAccZChecked: false
    property bool compR1IntGyroXChecked: false
    property bool compR1IntGyroYChecked: false
    property bool compR1IntGyroZChecked: false
    property bool compR2IntGyroXChecked: false
    property bool compR2IntGyroYChecked: false
    property bool compR2IntGyroZChecked: false

    // Comparison: dynamic balance
    property bool compR1DynamicBalanceSusp1Checked: true
    property bool compR1DynamicBalanceSusp2Checked: true
    property bool compR1DynamicBalanceSusp3Checked: false
    property bool compR1DynamicBalanceSusp4Checked: false
    property bool compR2DynamicBalanceSusp1Checked: false
    property bool compR2DynamicBalanceSusp2Checked: false
    property bool compR2DynamicBalanceSusp3Checked: false
    property bool compR2DynamicBalanceSusp4Checked: false

    // Comparison: stroke length
    property bool r1StrokeLengthDistSusp1Checked: true
    property bool r1StrokeLengthDistSusp2Checked: true
    property bool r1StrokeLengthDistSusp3Checked: false
    property bool r1StrokeLengthDistSusp4Checked: false
    property bool r2StrokeLengthDistSusp1Checked: false
    property bool r2StrokeLengthDistSusp2Checked: false
    property bool r2StrokeLengthDistSusp3Checked: false
    property bool r2StrokeLengthDistSusp4Checked: false
    property bool r1StrokeLengthDistSusp1SelecChecked: false
    property bool r1StrokeLengthDistSusp2SelecChecked: false
    property bool r1StrokeLengthDistSusp3SelecChecked: false
    property bool r1StrokeLengthDistSusp4SelecChecked: false
    property bool r2StrokeLengthDistSusp1SelecChecked: false
    property bool r2StrokeLengthDistSusp2SelecChecked: false
    property bool r2StrokeLengthDistSusp3SelecChecked: false
    property bool r2StrokeLengthDistSusp4SelecChecked: false
    property bool compStrokeLengthMoreGrids: false
    property bool compStrokeLengthDistHideZeros: false
    property int compStrokeLengthChartType: 3

    // Comparison: position and velocity distribution
    property bool r1PDistForkChecked: true
    property bool r1PDistShockChecked: true
    property bool r2PDistForkChecked: false
    property bool r2PDistShockChecked: false
    property bool r1PDistFBrakeChecked: false
    property bool r1PDistRBrakeChecked: false
    property bool r2PDistFBrakeChecked: false
    property bool r2PDistRBrakeChecked: false
    property bool r1VDistForkChecked: true
    property bool r1VDistShockChecked: true
    property bool r2VDistForkChecked: false
    property bool r2VDistShockChecked: false
    property bool r1VDistFBrakeChecked: false
    property bool r1VDistRBrakeChecked: false
    property bool r2VDistFBrakeChecked: false
    property bool r2VDistRBrakeChecked: false

    // Comparison: speed and brakes distribution
    property bool r1SDistSensorSpeedChecked: true
    property bool r1SDistGpsSpeedChecked: true
    property bool r2SDistSensorSpeedChecked: false
    property bool r2SDistGpsSpeedChecked: false
    property bool r1Brake1DistChecked: true
    property bool r1Brake2DistChecked: true
    property bool r2Brake1DistChecked: false
    property bool r2Brake2DistChecked: false

    // Comparison: IMU distribution
    property bool r1DistAccXChecked: true
    property bool r1DistAccYChecked: true
    property bool r1DistAccZChecked: true
    property bool r2DistAccXChecked: false
    property bool r2DistAccYChecked: false
    property bool r2DistAccZChecked: false
    property bool r1DistGyroXChecked: true
    property bool r1DistGyroYChecked: true
    property bool r1DistGyroZChecked: true
    property bool r2DistGyroXChecked: false
    property bool r2DistGyroYChecked: false
    property bool r2DistGyroZChecked: false

    // Comparison: external accelerometers
    property bool compR1ExtDistAcc1Checked: true
    property bool compR1ExtDistAcc2Checked: true
    property bool compR1ExtDistAcc3Checked: true
    property bool compR1ExtDistSelecAcc1Checked: false
    property bool compR1ExtDistSelecAcc2Checked: false
    property bool compR1ExtDistSelecAcc3Checked: false
    property bool compR2ExtDistAcc1Checked: false
    property bool compR2ExtDistAcc2Checked: false
    property bool compR2ExtDistAcc3Checked: false
    property bool compR2ExtDistSelecAcc1Checked: false
    property bool compR2ExtDistSelecAcc2Checked: false
    property bool compR2ExtDistSelecAcc3Checked: false
    property int compExtAccDistChartType: 3
    property bool compExtAccDistMoreGrids: false
    property bool compExtAccDistHideZeros: false
    property bool r1ExternalAcc1Checked: false
    property bool r1ExternalAcc2Checked: false
    property bool r1ExternalAcc3Checked: false
    property bool r2ExternalAcc1Checked: false
    property bool r2ExternalAcc2Checked: false
    property bool r2ExternalAcc3Checked: false

    // Comparison: position vs velocity, steering
    property bool r1PosVeloSusp1Checked: true
    property bool r1PosVeloSusp2Checked: true
    property bool r2PosVeloSusp1Checked: false
    property bool r2PosVeloSusp2Checked: false
    property bool r1Steering1Checked: false
    property bool r2Steering1Checked: false
}
