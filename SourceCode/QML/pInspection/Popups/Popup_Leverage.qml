import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import "../../CustomControls"
import "../../CustomControls/Basics"
import "../../CustomControls/Containers"

// The four leverage tables: edit the current one, assign it to a run and a suspension, plot
// its points, fit and apply it, save and load it, and take it out of use. Every value shown
// is a property of the current table; the pop-up keeps only the selected tab.
C_Popup {
    id: leveragePopup

    readonly property QtObject leverage: Jol.run.leverage
    readonly property QtObject table: leverage.currentModel

    objectName: "leveragePopup"
    title: qsTr("Leverage")
    height: Math.max(0.8 * UiSettings.screenHeight, 700)

    onVisibleChanged: if (visible && table) table.updateState()

    content: Component {
        Item {
            id: body

            readonly property QtObject table: leveragePopup.table
            readonly property real columnSpacing: UiSettings.spacing
            readonly property real controlHeight: 1.5 * UiSettings.spacing + 22 * UiSettings.fontSizeRatio

            C_TabBar {
                id: tabBar
                objectName: "leverageTabs"
                width: parent.width
                // The first tab shows the table that is current at start-up; the bar's own
                // move to it, while its tabs are made, is no switch.
                property int shownTab: 0
                onCurrentIndexChanged: {
                    if (currentIndex < 0 || currentIndex === shownTab)
                        return
                    shownTab = currentIndex
                    leveragePopup.leverage.switchLeverageTo(currentIndex)
                    chartLeverage.updateLeverage()
                }
                Repeater {
                    model: 4
                    C_TabButton {
                        objectName: "leverageTab" + index
                        text: qsTr("Leverage") + " " + (index + 1)
                    }
                }
            }

            Row {
                anchors.top: tabBar.bottom
                anchors.topMargin: UiSettings.spacing
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                spacing: body.columnSpacing

                // Assignment and the table.
                Column {
                    id: leftColumn
                    width: body.width / 5
                    height: parent.height
                    spacing: UiSettings.spacing

                    C_ComboBox {
                        id: runBox
                        objectName: "leverageRunBox"
                        width: parent.width
                        height: body.controlHeight
                        model: [Jol.run.mainData.isOpen ? Jol.run.name : qsTr("Main run"),
                                Jol.run.comparData.isOpen ? Jol.run.comparData.summary.summaryData.runName
                                                          : qsTr("Comparison run")]
                        enabled: Jol.run.mainData.isOpen
                        currentIndex: body.table ? body.table.assignToRunIdx : -1
                        displayText: currentIndex === -1 ? qsTr("Assign to") + " (" + qsTr("Run") + ")"
                                                         : qsTr("Leverage of") + " (" + currentText + ")"
                        // A refused assignment (a run that is not open) shows the previous state.
                        onActivated: {
                            body.table.assignToRun(index)
                            currentIndex = Qt.binding(function () { return body.table ? body.table.assignToRunIdx : -1 })
                        }
                    }

                    C_ComboBox {
                        id: suspBox
                        objectName: "leverageSuspBox"
                        width: parent.width
                        height: body.controlHeight
                        model: CppUiLogic.suspCount === 3 ? [qsTr("Front left"), qsTr("Front right"), qsTr("Rear")]
                             : CppUiLogic.suspCount === 4 ? [qsTr("Front left"), qsTr("Front right"),
                                                             qsTr("Rear left"), qsTr("Rear right")]
                             : [qsTr("Fork"), qsTr("Shock")]
                        enabled: body.table !== null && body.table.assignToRunIdx !== -1 && CppUiLogic.suspCount !== 0
                        currentIndex: body.table ? body.table.assignToSuspIdx : -1
                        displayText: qsTr("Assign to") + " ("
                                     + (currentIndex === -1 ? qsTr("Suspension") : currentText) + ")"
                        // A new list of suspensions (a car read after a bike) puts the box on its
                        // first entry: it shows the suspension the table acts on again.
                        onModelChanged: currentIndex = Qt.binding(function () {
                            return body.table ? body.table.assignToSuspIdx : -1
                        })
                        onActivated: {
                            body.table.assignToSusp(index)
                            currentIndex = Qt.binding(function () { return body.table ? body.table.assignToSuspIdx : -1 })
                        }
                    }

                    // Header and fifteen rows; what is left of the column's height is shared out.
                    Column {
                        id: tableColumn
                        objectName: "leverageTable"
                        width: parent.width
                        readonly property real rowHeight: Math.min(
                            body.controlHeight,
                            (leftColumn.height - 3 * body.controlHeight - 4 * leftColumn.spacing) / 16)
                        readonly property real numberWidth: 0.16 * width
                        readonly property real fieldWidth: (width - numberWidth) / 2 - UiSettings.spacing

                        Row {
                            height: tableColumn.rowHeight
                            spacing: UiSettings.spacing
                            Item { width: tableColumn.numberWidth; height: 1 }
                            C_Text {
                                width: tableColumn.fieldWidth
                                height: parent.height
                                text: qsTr("Shock T")
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                elide: Text.ElideRight
                            }
                            C_Text {
                                width: tableColumn.fieldWidth
                                height: parent.height
                                text: qsTr("Wheel T")
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                elide: Text.ElideRight
                            }
                        }

                        Repeater {
                            id: rows
                            model: body.table
                            delegate: Row {
                                id: tableRow
                                objectName: "leverageRow" + index
                                readonly property alias shockField: shockField
                                readonly property alias wheelField: wheelField
                                height: tableColumn.rowHeight
                                spacing: UiSettings.spacing

                                function shown(value) {
                                    return value === -1 ? "" : String(value)
                                }
                                function stored(text) {
                                    return text === "" ? -1 : parseFloat(text)
                                }

                                C_Text {
                                    width: tableColumn.numberWidth
                                    height: parent.height
                                    text: index + 1
                                    horizontalAlignment: Text.AlignRight
                                    verticalAlignment: Text.AlignVCenter
                                }
                                C_TextField {
                                    id: shockField
                                    objectName: "shockField"
                                    width: tableColumn.fieldWidth
                                    height: parent.height - 2
                                    fontSize: 13
                                    text: tableRow.shown(model.suspT)
                                    // The origin of the linkage.
                                    readOnly: index === 0
                                    validator: leverageValidator
                                    onEditingFinished: model.suspT = tableRow.stored(text)
                                }
                                C_TextField {
                                    id: wheelField
                                    objectName: "wheelField"
                                    width: tableColumn.fieldWidth
                                    height: parent.height - 2
                                    fontSize: 13
                                    text: tableRow.shown(model.wheelT)
                                    readOnly: index === 0
                                    validator: leverageValidator
                                    onEditingFinished: model.wheelT = tableRow.stored(text)
                                }
                            }
                        }
                    }

                    C_Button {
                        objectName: "leverageClearButton"
                        width: parent.width
                        height: body.controlHeight
                        text: qsTr("Clear table")
                        onClicked: body.table.clearTable()
                    }
                }

                // The chart and its buttons.
                Column {
                    width: parent.width - leftColumn.width - parent.spacing
                    height: parent.height
                    spacing: UiSettings.spacing

                    Chart_Leverage {
                        id: chartLeverage
                        objectName: "chartLeverage"
                        width: parent.width
                        height: parent.height - buttons.height - parent.spacing
                        table: body.table
                    }

                    Row {
                        id: buttons
                        width: parent.width
                        height: body.controlHeight
                        spacing: UiSettings.spacing
                        readonly property real buttonWidth: (width - 4 * spacing) / 5

                        C_Button {
                            objectName: "leveragePlotButton"
                            width: buttons.buttonWidth
                            height: parent.height
                            text: qsTr("Plot")
                            onClicked: {
                                body.table.plot()
                                chartLeverage.redraw(true)
                            }
                        }
                        C_CheckableButton {
                            objectName: "leverageInterpolateButton"
                            width: buttons.buttonWidth
                            height: parent.height
                            text: qsTr("Interpolate")
                            toggles: false
                            checked: body.table !== null && body.table.isSet
                            enabled: body.table !== null && body.table.plotted
                            onClicked: {
                                body.table.isSet = true
                                body.table.interpolated = true
                                chartLeverage.updateLeverage()
                            }
                        }
                        C_Button {
                            objectName: "leverageSaveButton"
                            width: buttons.buttonWidth
                            height: parent.height
                            text: qsTr("Save")
                            onClicked: body.table.saveValues()
                        }
                        C_Button {
                            objectName: "leverageLoadButton"
                            width: buttons.buttonWidth
                            height: parent.height
                            text: qsTr("Load")
                            onClicked: body.table.loadValues()
                        }
                        C_Button {
                            objectName: "leverageUnsetButton"
                            width: buttons.buttonWidth
                            height: parent.height
                            text: qsTr("Unset leverage")
                            enabled: body.table !== null && body.table.interpolated
                            onClicked: {
                                if (!body.table.interpolated)
                                    return
                                body.table.plotted = false
                                body.table.interpolated = false
                                body.table.isSet = false
                                chartLeverage.updateLeverage()
                            }
                        }
                    }
                }
            }

            // Optional sign, digits, optional decimal point; empty clears the cell.
            RegularExpressionValidator {
                id: leverageValidator
                regularExpression: /([+-]?\d*\.?\d+)?/
            }
        }
    }
}
