import QtQuick 2.15
import QtQuick.Dialogs 1.3
import JolTypes 1.0
import "../CustomControls/Basics"
import "../CustomControls/Containers"
import "../CustomControls/LabeledControls"
import "../CustomControls/Settings"

// Interface language (when enabled), the default runs folder, the device's default
// access-point password and the map service's token and style.
ColumnFlickable {
    id: page

    property var window: null
    property bool languageChanged: false
    property alias folderDialog: folderDialog

    Connections {
        target: page.window
        function onVisibilityChanged() { page.languageChanged = false }
    }

    TitledPanel_Settings {
        width: page.columnWidth
        visible: CppUiLogic.enable_multilanguage
        title: qsTr("General settings")
        contentItem: Column {
            spacing: UiSettings.spacing

            LabeledComboBox {
                id: languageBox
                labelTxt: qsTr("Software language")
                comboBox.model: ["English", "Italiano", "Français"]
                comboBox.currentIndex: JolSettings.currentLanguage

                Connections {
                    target: languageBox.comboBox
                    function onActivated(index) {
                        JolSettings.currentLanguage = index
                        page.languageChanged = true
                    }
                }
            }
            C_Text {
                visible: page.languageChanged
                width: parent.width
                wrapMode: Text.WordWrap
                font.italic: true
                text: qsTr("The langues changes will take effect after relaunching the application.")
            }
        }
    }

    TitledPanel_Settings {
        width: page.columnWidth
        title: qsTr("Default runs root path")
        contentItem: Row {
            spacing: UiSettings.spacing
            height: Math.max(0.7 * UiSettings.unitHeight, 25)

            C_TextField {
                objectName: "defaultRunsRootPathField"
                width: 0.8 * parent.width - parent.spacing
                height: parent.height
                readOnly: true
                text: JolSettings.defaultRunsRootPath
            }
            C_Button {
                width: 0.2 * parent.width
                height: parent.height
                text: qsTr("Select folder")
                onClicked: folderDialog.open()
            }
        }
    }

    TitledPanel_Settings {
        width: page.columnWidth
        title: qsTr("Device access point")
        contentItem: LabeledTextField {
            id: apPasswordField
            objectName: "defaultApPasswordField"
            labelTxt: qsTr("Default AP password")
            tfTooltip: qsTr("Given to the device when its AP password field is left empty")
            textField.echoMode: TextInput.Password
            textField.text: JolSettings.defaultApPassword
            textField.onEditingFinished: JolSettings.defaultApPassword = textField.text
        }
    }

    TitledPanel_Settings {
        width: page.columnWidth
        title: qsTr("Map")
        contentItem: Column {
            spacing: UiSettings.spacing

            LabeledTextField {
                objectName: "mapAccessTokenField"
                width: parent.width
                labelTxt: qsTr("Map access token")
                tfTooltip: qsTr("Without a token the map shows the track on a plain background")
                textField.echoMode: TextInput.Password
                textField.text: JolSettings.mapAccessToken
                textField.onEditingFinished: JolSettings.mapAccessToken = textField.text.trim()
            }
            LabeledTextField {
                objectName: "mapStyleIdField"
                width: parent.width
                labelTxt: qsTr("Map style")
                tfTooltip: qsTr("The satellite imagery style of the map service")
                textField.text: JolSettings.mapStyleId
                textField.onEditingFinished: JolSettings.mapStyleId = textField.text.trim()
            }
        }
    }

    FileDialog {
        id: folderDialog
        title: qsTr("Default runs root path")
        selectFolder: true
        folder: UiSettings.runsBrowserPath
        onAccepted: JolSettings.defaultRunsRootPath = folderDialog.fileUrl.toString()
    }
}
