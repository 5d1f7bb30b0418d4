import QtQuick 2.15

Image {
    id: spinner

    property bool loading: false

    source: "qrc:/Resources/SVG/loading_spinner.svg"
    height: width
    sourceSize.width: width > 0 ? width : undefined
    sourceSize.height: height > 0 ? height : undefined

    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 1500
        loops: Animation.Infinite
        running: spinner.loading
    }
}
