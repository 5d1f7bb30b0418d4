import QtQuick 2.15
import QtQml 2.15

// Keeps what the user types in an input until its focus leaves, then hands it over. While the
// input has no focus it shows the stored value; it may show that value again as the focus leaves,
// before the edit is stored, so the typed text is kept apart from the input's own text.
QtObject {
    id: keeper

    // The TextField or TextArea edited.
    property Item input
    // The stored value as the input shows it while it is not being edited.
    property string shown
    // The text being typed.
    property string pending
    // Also hand the text over as the focus arrives (the stored text comes back unchanged).
    property bool commitOnFocusIn: false

    signal committed(string text)

    readonly property Connections inputWatch: Connections {
        target: keeper.input
        function onTextChanged() {
            if (keeper.input.activeFocus)
                keeper.pending = keeper.input.text
        }
        function onActiveFocusChanged() {
            const focused = keeper.input.activeFocus
            if (focused)
                keeper.pending = keeper.input.text
            if (!focused || keeper.commitOnFocusIn)
                keeper.committed(keeper.pending)
        }
    }

    readonly property Binding shownText: Binding {
        target: keeper.input
        property: "text"
        value: keeper.shown
        when: keeper.input !== null && !keeper.input.activeFocus
        restoreMode: Binding.RestoreNone
    }
}
