import QtQuick 2.15
import JolTypes 1.0

// A fitted line y = a x + b drawn from x0 to x1. A fit that is not a finite line (fewer than
// two points) hides the line instead of placing it at NaN; the table stays empty until the
// first fit.
DistTableLine {
    id: fit

    property double a: 1
    property double b: 0
    property bool fitted: false
    readonly property bool valid: fitted && isFinite(a) && isFinite(b)
    property bool wanted: true

    // Takes a fit (the model's point: x the slope, y the intercept) and draws it over x0..x1.
    function place(point, x0, x1) {
        a = point.x
        b = point.y
        fitted = true
        if (valid)
            setRows([{ "x": x0, "y": x0 * a + b }, { "x": x1, "y": x1 * a + b }])
    }

    chartColor: Palette.susp1
    penWidth: 2
    visible: wanted && valid
}
