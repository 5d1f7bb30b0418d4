import QtQuick 2.15
import JolTypes 1.0
import "../Containers"

// The frame of a chart's row of tool buttons; none on a report page's picture.
C_MaskedContainer {
    readonly property bool inReportPicture: typeof reportPicture !== "undefined" && reportPicture === true

    visible: !inReportPicture
    color: Palette.background
    width: childrenRect.width
    height: childrenRect.height
}
