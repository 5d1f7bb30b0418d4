import QtQuick 2.15
import "../../../../CustomControls/Basics"

// Placeholder of the button that loads the comparison run.
C_Button {
    text: "Load comparison run"
    enabled: false
}
