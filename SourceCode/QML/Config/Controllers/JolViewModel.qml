import QtQml 2.15

// The state machine's handle on one view: the view listens to these signals, and
// updateCount tells whether it missed a global repaint while it was off screen.
QtObject {
    property int updateCount: 0

    signal updateCharts(string name)
    signal configureCharts(string name)
    signal applySelection(string name)
}
