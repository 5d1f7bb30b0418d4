import QtQuick 2.15
import JolTypes 1.0
import "../Containers"

// The frame of a chart's row of tool buttons.
C_MaskedContainer {
    color: Palette.background
    width: childrenRect.width
    height: childrenRect.height
}
