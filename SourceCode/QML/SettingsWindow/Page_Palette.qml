import QtQuick 2.15
import JolTypes 1.0
import "../CustomControls/Containers"

// Colours of the chart series, for the main and the comparison run. Only the channels that
// the run read last carries are offered.
ColumnFlickable {
    id: page

    // At most one colour dialog of the page is open at a time; the pickers consult this.
    property bool colorPickerInstanceIsOpen: false

    PaletteSection {
        width: page.columnWidth
        title: qsTr("Suspensions")
        when: []
        showHeaderHint: true
        rows: [
            { label: qsTr("Suspension") + " 1", role: "susp1", when: ["susp1"] },
            { label: qsTr("Suspension") + " 2", role: "susp2", when: ["susp2"] },
            { label: qsTr("Suspension") + " 3", role: "susp3", when: ["susp3"] },
            { label: qsTr("Suspension") + " 4", role: "susp4", when: ["susp4"] }
        ]
    }

    PaletteSection {
        width: page.columnWidth
        title: qsTr("Brakes")
        when: ["brake1"]
        showHeaderHint: true
        rows: [
            { label: qsTr("Brake") + " 1", role: "brake1", when: ["brake1", "brake2"] },
            { label: qsTr("Brake") + " 2", role: "brake2", when: ["brake1"] }
        ]
    }

    PaletteSection {
        width: page.columnWidth
        title: qsTr("Speed")
        when: []
        showHeaderHint: true
        rows: [
            { label: qsTr("GPS speed"), role: "gpsSpeed", when: [] },
            { label: qsTr("Speed sensor") + " 1", role: "speedSensor1", when: ["speed1"] },
            { label: qsTr("Speed sensor") + " 2", role: "speedSensor2", when: ["speed2"] }
        ]
    }

    PaletteSection {
        width: page.columnWidth
        title: qsTr("Internal IMU")
        when: []
        showHeaderHint: true
        rows: [
            { label: qsTr("Internal accelerometer total"), role: "internalAccTotal", when: ["internalImu"] },
            { label: qsTr("Internal accelerometer") + " X", role: "internalAccX", when: ["internalImu"] },
            { label: qsTr("Internal accelerometer") + " Y", role: "internalAccY", when: ["internalImu"] },
            { label: qsTr("Internal accelerometer") + " Z", role: "internalAccZ", when: ["internalImu"] },
            { label: qsTr("Internal gyroscope") + " X", role: "internalGyroX", when: ["internalImu"] },
            { label: qsTr("Internal gyroscope") + " Y", role: "internalGyroY", when: ["internalImu"] },
            { label: qsTr("Internal gyroscope") + " Z", role: "internalGyroZ", when: ["internalImu"] }
        ]
    }

    PaletteSection {
        width: page.columnWidth
        title: qsTr("External IMU") + " 1"
        when: ["extImu1"]
        showHeaderHint: true
        rows: [
            { label: qsTr("External accelerometer total"), role: "external1AccTotal", when: [] },
            { label: qsTr("External accelerometer") + " X", role: "external1AccX", when: [] },
            { label: qsTr("External accelerometer") + " Y", role: "external1AccY", when: [] },
            { label: qsTr("External accelerometer") + " Z", role: "external1AccZ", when: [] },
            { label: qsTr("External gyroscope") + " X", role: "external1GyroX", when: [] },
            { label: qsTr("External gyroscope") + " Y", role: "external1GyroY", when: [] },
            { label: qsTr("External gyroscope") + " Z", role: "external1GyroZ", when: [] }
        ]
    }

    PaletteSection {
        width: page.columnWidth
        title: qsTr("External IMU") + " 2"
        when: ["extImu2"]
        showHeaderHint: true
        rows: [
            { label: qsTr("External accelerometer total"), role: "external2AccTotal", when: [] },
            { label: qsTr("External accelerometer") + " X", role: "external2AccX", when: [] },
            { label: qsTr("External accelerometer") + " Y", role: "external2AccY", when: [] },
            { label: qsTr("External accelerometer") + " Z", role: "external2AccZ", when: [] },
            { label: qsTr("External gyroscope") + " X", role: "external2GyroX", when: [] },
            { label: qsTr("External gyroscope") + " Y", role: "external2GyroY", when: [] },
            { label: qsTr("External gyroscope") + " Z", role: "external2GyroZ", when: [] }
        ]
    }

    PaletteSection {
        width: page.columnWidth
        title: qsTr("External 100g accelerometers")
        when: ["extAcc100g1", "extAcc100g2", "extAcc100g3", "extAcc100g4", "extAcc100g5", "extAcc100g6", "extAcc100g7", "extAcc100g8"]
        showHeaderHint: true
        rows: [
            { label: qsTr("External 100g accelerometer") + " 1", role: "externalAcc1_100g", when: ["extAcc100g1"] },
            { label: qsTr("External 100g accelerometer") + " 2", role: "externalAcc2_100g", when: ["extAcc100g2"] },
            { label: qsTr("External 100g accelerometer") + " 3", role: "externalAcc3_100g", when: ["extAcc100g3"] },
            { label: qsTr("External 100g accelerometer") + " 4", role: "externalAcc4_100g", when: ["extAcc100g4"] },
            { label: qsTr("External 100g accelerometer") + " 5", role: "externalAcc5_100g", when: ["extAcc100g5"] },
            { label: qsTr("External 100g accelerometer") + " 6", role: "externalAcc6_100g", when: ["extAcc100g6"] },
            { label: qsTr("External 100g accelerometer") + " 7", role: "externalAcc7_100g", when: ["extAcc100g7"] },
            { label: qsTr("External 100g accelerometer") + " 8", role: "externalAcc8_100g", when: ["extAcc100g8"] }
        ]
    }

    PaletteSection {
        width: page.columnWidth
        title: qsTr("External 200g accelerometers")
        when: ["extAcc200g1", "extAcc200g2", "extAcc200g3", "extAcc200g4", "extAcc200g5", "extAcc200g6", "extAcc200g7", "extAcc200g8"]
        showHeaderHint: true
        rows: [
            { label: qsTr("External 200g accelerometer") + " 1", role: "externalAcc1_200g", when: ["extAcc200g1"] },
            { label: qsTr("External 200g accelerometer") + " 2", role: "externalAcc2_200g", when: ["extAcc200g2"] },
            { label: qsTr("External 200g accelerometer") + " 3", role: "externalAcc3_200g", when: ["extAcc200g3"] },
            { label: qsTr("External 200g accelerometer") + " 4", role: "externalAcc4_200g", when: ["extAcc200g4"] },
            { label: qsTr("External 200g accelerometer") + " 5", role: "externalAcc5_200g", when: ["extAcc200g5"] },
            { label: qsTr("External 200g accelerometer") + " 6", role: "externalAcc6_200g", when: ["extAcc200g6"] },
            { label: qsTr("External 200g accelerometer") + " 7", role: "externalAcc7_200g", when: ["extAcc200g7"] },
            { label: qsTr("External 200g accelerometer") + " 8", role: "externalAcc8_200g", when: ["extAcc200g8"] }
        ]
    }

    PaletteSection {
        width: page.columnWidth
        title: qsTr("Steering")
        when: ["steering1"]
        showHeaderHint: true
        rows: [
            { label: qsTr("Steering position"), role: "steeringPos1", when: [] },
            { label: qsTr("Steering velocity"), role: "steeringVelo1", when: [] }
        ]
    }

    PaletteSection {
        width: page.columnWidth
        title: qsTr("Pressure")
        when: ["pressure1"]
        showHeaderHint: true
        rows: [
            { label: qsTr("Pressure") + " 1", role: "pressure1", when: ["pressure1"] },
            { label: qsTr("Pressure") + " 2", role: "pressure2", when: ["pressure2"] }
        ]
    }

    PaletteSection {
        width: page.columnWidth
        title: qsTr("Altitude and steepness")
        when: []
        showHeaderHint: false
        rows: [
            { label: qsTr("Altitude"), role: "altitude", when: [], single: true },
            { label: qsTr("Steepness"), role: "steepness", when: [], single: true },
            { label: qsTr("Leaning angle"), role: "leaningAngle", when: ["leaningAngle"], single: true }
        ]
    }
}
