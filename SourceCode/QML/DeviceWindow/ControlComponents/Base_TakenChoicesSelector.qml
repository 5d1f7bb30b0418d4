import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0
import "../../CustomControls/Animations"
import "../../CustomControls/Basics"
import "../../CustomControls/LabeledControls"

// A labelled choice among options that other selectors of the page may already hold. The
// model is a list of {indexData, selected}: "indexData" picks the entry's text from `names`,
// and an entry "selected" elsewhere is greyed and cannot be chosen. The current entry
// follows `finalIndex` (the value the page stored), also when the page replaces the model.
Base_LabeledItem {
    id: selector

    property alias comboBox: combo
    property int finalIndex: 0
    // Entry texts, by "indexData".
    property var names: []

    function entryText(i) {
        return i >= 0 && names && i < names.length ? names[i] : ""
    }

    onFinalIndexChanged: combo.currentIndex = finalIndex
    Component.onCompleted: combo.currentIndex = finalIndex

    C_ComboBox {
        id: combo
        width: selector.fullWidth ? selector.width / 2 : selector.width / 2 - UiSettings.spacing
        height: selector.height
        fontSize: 13
        displayText: selector.entryText(currentIndex)

        // Replacing the model resets the current entry; put back the stored choice.
        onModelChanged: currentIndex = selector.finalIndex

        delegate: ItemDelegate {
            id: entry

            readonly property bool taken: modelData.selected === true

            width: combo.popup.width
            implicitHeight: entryText.paintedHeight + 10
            hoverEnabled: true
            highlighted: combo.currentIndex === index
            enabled: !taken || highlighted
            opacity: taken && !highlighted ? 0.4 : 1

            contentItem: C_Text {
                id: entryText
                text: selector.entryText(modelData.indexData)
                fontSize: combo.fontSize
                color: entry.highlighted ? Palette.background : Palette.foreground
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }

            background: Rectangle {
                color: entry.highlighted ? Palette.accent
                     : entry.hovered ? Palette.background : Palette.secondBackground

                HoverColorAnimationBehavior on color {}
            }
        }
    }
}
