.pragma library
.import JolTest 1.0 as JolTest
.import QtQuick 2.15 as Quick

// Helpers of the tests that load the real main window.

// Visits root and every object below it (items, popups' content and windows included, and
// contentChildren if asked), breadth first, each once, until visit() returns true; returns that
// object or null. The objects are listed by the test runner (TestSupport.objectsBelow): the
// window of an open run holds tens of thousands, and tests walk it on every poll of a
// tryVerify; read list by list in script, one walk of it took a second.
function walk(root, visit, withContentChildren) {
    if (!root)
        return null
    var objects = JolTest.TestSupport.objectsBelow(root, withContentChildren === true)
    for (var i = 0; i < objects.length; ++i) {
        var obj = objects[i]
        try {
            if (visit(obj))
                return obj
        } catch (e) {
        }
    }
    return null
}

// The first item below root (items, popups' content and windows included) for which test()
// holds, searching children and the data of every object.
function find(root, test) {
    return walk(root, test, true)
}

// The first object below root, in the order of find(), named name (looked for by the test runner).
function byName(root, name) {
    return JolTest.TestSupport.objectNamed(root, name)
}

// An asynchronous loader below root still making its item, or null. A page with one reads
// short until it is done (the summary's run data), and its positioners place the item one
// frame later.
function stillLoading(root) {
    var loaders = JolTest.TestSupport.objectsBelow(root, true, "asynchronous")
    for (var i = 0; i < loaders.length; ++i) {
        if (loaders[i].status === Quick.Loader.Loading)
            return loaders[i]
    }
    return null
}

// Menu entry of the window's library menu bar, by its text.
function menuEntry(menuBar, text) {
    for (var m = 0; m < menuBar.count; ++m) {
        var menu = menuBar.menuAt(m)
        for (var i = 0; i < menu.count; ++i) {
            var entry = menu.itemAt(i)
            if (entry && entry.text === text)
                return entry
        }
    }
    return null
}

function menuByTitle(menuBar, title) {
    for (var m = 0; m < menuBar.count; ++m) {
        if (menuBar.menuAt(m).title === title)
            return menuBar.menuAt(m)
    }
    return null
}

// Replaces the text of textField, in window, by typing text key by key; what the field kept of
// it is for the caller to check. The old text must be gone first: a lost Delete would leave it behind and a
// validator would then refuse the typed digits.
function typeInto(testCase, window, textField, text) {
    window.requestActivate()
    testCase.tryVerify(function () { return window.active })
    textField.forceActiveFocus()
    testCase.tryVerify(function () { return textField.activeFocus })
    testCase.tryVerify(function () {
        textField.selectAll()
        testCase.keyClick(Qt.Key_Delete)
        return textField.text === ""
    })
    for (var i = 0; i < text.length; ++i)
        testCase.keyClick(text.charAt(i))
}
