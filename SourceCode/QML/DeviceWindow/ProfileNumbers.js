.pragma library

// A stored number as a field shows it: empty when the text is no number.
function shown(text) {
    var n = parseFloat(text)
    return isNaN(n) ? "" : "" + n
}

// A number as the profile stores it: an empty or unreadable field stores the empty text.
function stored(n) {
    return isNaN(n) ? "" : "" + n
}
