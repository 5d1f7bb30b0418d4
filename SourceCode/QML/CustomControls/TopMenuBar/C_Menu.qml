import QtQuick 2.15
import QtQuick.Controls 2.15
import JolTypes 1.0

Menu {
    id: menu

    // As wide as the widest entry, at least 100 px.
    width: {
        var widest = 100
        for (var i = 0; i < count; ++i) {
            var entry = itemAt(i)
            if (entry)
                widest = Math.max(widest, entry.implicitWidth)
        }
        return widest + leftPadding + rightPadding
    }

    background: Rectangle {
        implicitWidth: 100
        implicitHeight: 30
        color: Palette.contentBackground
        border.color: Palette.background
    }
}
