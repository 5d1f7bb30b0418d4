import QtQuick 2.15
import JolTypes 1.0
import "../CustomControls/Containers"
import "../CustomControls/Settings"

// Fixed axis scales of four chart families.
ColumnFlickable {
    id: page

    readonly property var scales: [
        { title: qsTr("Suspension velocity"), lowest: -10000, highest: 10000,
          enabled: "custom_suspVelo_enabled", min: "suspVelo_min", max: "suspVelo_max" },
        { title: qsTr("Internal IMU"), lowest: -100, highest: 100,
          enabled: "custom_internalImu_enabled", min: "internalImu_min", max: "internalImu_max" },
        { title: qsTr("External acc. 1 axis 100g"), lowest: -100, highest: 100,
          enabled: "custom_externalAcc1Axis_100g_enabled", min: "externalAcc1Axis_100g_min", max: "externalAcc1Axis_100g_max" },
        { title: qsTr("External acc. 1 axis 200g"), lowest: -200, highest: 200,
          enabled: "custom_externalAcc1Axis_200g_enabled", min: "externalAcc1Axis_200g_min", max: "externalAcc1Axis_200g_max" }
    ]

    Repeater {
        model: page.scales

        TitledPanel_Settings {
            width: page.columnWidth
            title: modelData.title
            contentItem: FixedAxisScaleItem {
                objectName: "axisScale_" + modelData.enabled
                lowestMin: modelData.lowest
                highestMax: modelData.highest
                enabledProperty: modelData.enabled
                minProperty: modelData.min
                maxProperty: modelData.max
            }
        }
    }
}
