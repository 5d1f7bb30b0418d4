import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolEnums 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// The notes view and the missing-notes pop-up of the real main window, on generated runs.
TestCase {
    id: testCase
    name: "NotesView"
    when: windowShown

    property var window: null
    property var page: null
    property var sideBar: null
    property string runsFolder: ""

    SignalSpy {
        id: finishedSpy
        target: Jol.run.mainData.controller
        signalName: "allCalculationsFinished"
    }
    SignalSpy {
        id: stoppedSpy
        target: Jol.run.mainData.controller
        signalName: "stoppedLoading"
    }
    SignalSpy {
        id: canceledSpy
        target: Jol.run.mainData.notes
        signalName: "missingNotesCanceled"
    }
    SignalSpy {
        id: filledSpy
        target: Jol.run.mainData.notes
        signalName: "missingNotesFilled"
    }

    function initTestCase() {
        runsFolder = TestSupport.makeFolder("notes runs")
        TestSupport.clearWarnings()
        var component = Qt.createComponent("qrc:/SourceCode/QML/JOL_Telemetry.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null)
        verify(window)
        window.visibility = Window.Windowed
        window.width = 1400
        window.height = 900
        tryVerify(function () { return Fixture.byName(window.contentItem, "inspectionPage") !== null })
        page = Fixture.byName(window.contentItem, "inspectionPage")
        sideBar = Fixture.byName(page, "sideBar")
    }

    function cleanupTestCase() {
        // The offscreen platform's note about native dialogs is not ours.
        compare(TestSupport.warnings().filter(function (w) {
            return w !== "This plugin does not support propagateSizeHints()"
        }), [])
        window.destroy()
    }

    // A question a failed test left open is answered, a box it left open is closed, and the
    // window gets its size back.
    function cleanup() {
        var p = popup()
        if (p && p.opened) {
            stoppedSpy.clear()
            p.cancel()
            stoppedSpy.wait(30000)
        }
        if (page && page.messageDialog.visible)
            page.messageDialog.close()
        window.width = 1400
        window.height = 900
    }

    function popup() {
        return Fixture.find(page, function (o) { return o.title === "Error : missing notes" })
    }

    // A field of the notes document once the document is whole: it is built asynchronously,
    // again after every refill, and a field still being built takes its value when it completes.
    function visibleField(root, name) {
        var loader = Fixture.byName(root, "notesDocumentLoader")
        if (loader && loader.status !== Loader.Ready)
            return null
        return Fixture.find(root, function (o) { return o.objectName === name && o.visible })
    }

    function typeInto(textField, text) {
        Fixture.typeInto(testCase, window, textField, text)
        tryCompare(textField, "text", text)
    }

    function shot(name) {
        var path = TestSupport.artifactDir + "/" + name + ".png"
        wait(200)
        verify(TestSupport.grabWindow(window, path), path)
    }

    function startRun(kind, name) {
        var path = TestSupport.writeRun(runsFolder, name, kind)
        openPath(path)
        return path
    }

    function openPath(path) {
        verify(path !== "")
        finishedSpy.clear()
        stoppedSpy.clear()
        canceledSpy.clear()
        filledSpy.clear()
        sideBar.runsBrowserItem.browser.openJolRun(TestSupport.fileUrl(path))
    }

    function test_1_saveDisabledWithoutRun() {
        mouseClick(sideBar.viewButton(JolViews.NotesView))
        var save = Fixture.byName(page, "notesSaveButton")
        verify(save)
        verify(!Jol.run.mainData.isOpen)
        verify(!save.enabled)
        mouseClick(sideBar.viewButton(JolViews.StackView))
    }

    function test_2_editAndSaveChangesOnlyTheNotesBlock() {
        var path = startRun("v3-mtb", "edited")
        finishedSpy.wait(60000)
        var before = TestSupport.fileHex(path)
        var offset = TestSupport.notesOffset("v3-mtb")
        verify(offset > 0)

        mouseClick(sideBar.viewButton(JolViews.NotesView))
        tryVerify(function () { return visibleField(page, "notes_riderName") !== null }, 10000)
        var rider = visibleField(page, "notes_riderName")
        tryCompare(rider.textField, "text", Jol.run.mainData.notes.notesData.riderName)
        rider.textField.text = "Zoe Marchetti"
        // The view's document and its panels are built without blocking the window.
        tryVerify(function () { return visibleField(page, "notes_0_suspTravel") !== null }, 10000)
        var fork = visibleField(page, "notes_0_suspTravel")
        typeInto(fork.textField, "150.5")
        shot("notes-view-v3")
        mouseClick(Fixture.byName(page, "notesSaveButton"))
        // The window says that the notes were written.
        verify(Fixture.byName(page, "notesSavedMessage").visible)
        shot("notes-view-saved")

        compare(Jol.run.mainData.notes.notesData.riderName, "Zoe Marchetti")
        compare(Jol.run.mainData.notes.notesData.suspWheelSection[0].suspTravel, 150.5)
        var after = TestSupport.fileHex(path)
        compare(after.length, before.length)
        compare(after.substring(0, 2 * offset), before.substring(0, 2 * offset))
        verify(after !== before)
        var riderHex = "5a6f65204d617263686574746900"
        verify(before.indexOf(riderHex) < 0)
        verify(after.indexOf(riderHex) >= 2 * offset)
        mouseClick(sideBar.viewButton(JolViews.StackView))
    }

    function test_3_missingNotesBlockSaveOnZerosThenAnswerTheLoader() {
        startRun("bad-zero-travels", "zeros")
        tryVerify(function () { return popup() && popup().opened }, 30000)
        var p = popup()
        compare(p.suspCount, 2)
        verify(!p.fwVersionIs2_X)
        var save = Fixture.byName(p.contentItem, "missingNotesSave")
        mouseClick(save)
        verify(p.opened)
        verify(save.tooltipEnabled)
        shot("missing-notes-v3")

        var values = { SuspTravel: "160", WheelTravel: "150", SensorLength: "200", WheelSize: "29" }
        for (var digit = 1; digit <= 2; ++digit) {
            for (var family in values) {
                var field = visibleField(p.contentItem, "missing_" + family + digit)
                verify(field, family + digit)
                typeInto(field.textField, values[family])
            }
        }
        // Hidden panels write nothing.
        compare(p.missingData["SuspTravel3"], 0)
        mouseClick(save)
        tryVerify(function () { return !p.opened })
        compare(filledSpy.count, 1)
        compare(canceledSpy.count, 0)
        finishedSpy.wait(60000)
        var section = Jol.run.mainData.notes.notesData.suspWheelSection[1]
        compare(section.suspTravel, 160)
        compare(section.wheelSize, 29)
    }

    function test_4_cancelStopsTheLoad() {
        // The run on screen, if any, stays open under its own address.
        var shown = Jol.run.mainData.runPath.toString()
        startRun("bad-zero-travels", "cancelled")
        tryVerify(function () { return popup() && popup().opened }, 30000)
        mouseClick(Fixture.byName(popup().contentItem, "missingNotesCancel"))
        stoppedSpy.wait(30000)
        compare(canceledSpy.count, 1)
        compare(filledSpy.count, 0)
        verify(!page.loadingPanel.visible)
        compare(Jol.run.mainData.runPath.toString(), shown)
    }

    function test_5_headerCloseCancelsAsWell() {
        startRun("bad-zero-travels", "closed")
        tryVerify(function () { return popup() && popup().opened }, 30000)
        var close = Fixture.find(popup().contentItem, function (o) { return o.btnIcon === "close" })
        verify(close)
        mouseClick(close)
        stoppedSpy.wait(30000)
        compare(canceledSpy.count, 1)
    }

    function test_6_v2PopupNeedsOnlyItsFourValues() {
        startRun("bad-v2-zero-travels", "v2zeros")
        tryVerify(function () { return popup() && popup().opened }, 30000)
        var p = popup()
        verify(p.fwVersionIs2_X)
        compare(Object.keys(p.missingData).sort(), ["SuspTravel1", "SuspTravel2", "WheelSize1", "WheelTravel2"])
        var keys = ["SuspTravel1", "SuspTravel2", "WheelSize1", "WheelTravel2"]
        for (var i = 0; i < keys.length; ++i)
            typeInto(visibleField(p.contentItem, "missing_" + keys[i]).textField, "" + (100 + i))
        shot("missing-notes-v2")
        mouseClick(Fixture.byName(p.contentItem, "missingNotesSave"))
        tryVerify(function () { return !p.opened })
        finishedSpy.wait(60000)
        compare(Jol.run.mainData.notes.notesData.suspWheelSection[1].wheelTravel, 103)
    }

    // The V2 question with one of its four values 0 in the file, at two window sizes: every
    // field it asks for is on screen, within the pop-up, and takes typing; Save writes the
    // typed value and no other byte of the file.
    function test_6b_v2PopupShowsEachFieldItAsks_data() {
        // Field key, the notes value that is 0 (family and slot), its offset in the notes block.
        var fields = [
            { key: "SuspTravel1", notes: "suspTravel0", offset: 300 },
            { key: "WheelSize1", notes: "wheelSize0", offset: 270 },
            { key: "SuspTravel2", notes: "suspTravel1", offset: 330 },
            { key: "WheelTravel2", notes: "wheelTravel1", offset: 360 }
        ]
        var sizes = [[1366, 768], [1920, 1080]]
        var rows = []
        for (var s = 0; s < sizes.length; ++s) {
            for (var f = 0; f < fields.length; ++f) {
                var row = JSON.parse(JSON.stringify(fields[f]))
                row.tag = row.key + " at " + sizes[s][0] + "x" + sizes[s][1]
                row.width = sizes[s][0]
                row.height = sizes[s][1]
                rows.push(row)
            }
        }
        return rows
    }

    function test_6b_v2PopupShowsEachFieldItAsks(data) {
        window.width = data.width
        window.height = data.height
        var notes = {}
        notes[data.notes] = 0
        var name = "v2-" + data.key + "-" + data.width
        var path = TestSupport.writeRunWithNotes(runsFolder, name, "v2-mtb", 3000, notes)
        var before = TestSupport.fileHex(path)
        var offset = TestSupport.notesOffset("v2-mtb", 3000)
        verify(offset > 0)
        openPath(path)
        tryVerify(function () { return popup() && popup().opened }, 30000)
        var p = popup()
        verify(p.fwVersionIs2_X)
        compare(p.missingData[data.key], 0)
        var flick = Fixture.byName(p.contentItem, "missingNotesFields")
        verify(flick)
        var keys = ["SuspTravel1", "WheelSize1", "SuspTravel2", "WheelTravel2"]
        for (var i = 0; i < keys.length; ++i) {
            var field = visibleField(p.contentItem, "missing_" + keys[i])
            verify(field, keys[i])
            var input = field.textField
            // Laid out with room for its label and its input, and inside the pop-up's view.
            verify(field.width > 0 && input.width > 0 && input.height > 0, keys[i] + " has no room")
            var corner = input.mapToItem(flick, 0, 0)
            verify(corner.x >= 0 && corner.y >= 0 && corner.x + input.width <= flick.width
                   && corner.y + input.height <= flick.height, keys[i] + " lies outside the pop-up")
            compare(input.text, keys[i] === data.key ? "0" : String(p.missingData[keys[i]]), keys[i])
            // A click at its middle gives it the keys: nothing covers it.
            mouseClick(input)
            tryVerify(function () { return input.activeFocus }, 5000, keys[i] + " takes no click")
        }
        shot("missing-notes-v2-" + data.key + "-" + data.width)
        typeInto(visibleField(p.contentItem, "missing_" + data.key).textField, "123")
        mouseClick(Fixture.byName(p.contentItem, "missingNotesSave"))
        tryVerify(function () { return !p.opened })
        compare(filledSpy.count, 1)
        finishedSpy.wait(60000)

        var after = TestSupport.fileHex(path)
        compare(after.length, before.length)
        var first = 2 * (offset + data.offset), end = first + 2 * 30
        compare(after.substring(0, first), before.substring(0, first))
        compare(after.substring(end), before.substring(end))
        verify(after.substring(first, end) !== before.substring(first, end))
        // The typed value is what the file holds now.
        verify(after.substring(first, end).indexOf("313233") === 0, after.substring(first, end))
    }

    function test_7_completenessFollowsTheSuspensionCount_data() {
        var full = {}
        var families = ["SuspTravel", "WheelTravel", "SensorLength", "WheelSize"]
        for (var d = 1; d <= 4; ++d)
            for (var f = 0; f < families.length; ++f)
                full[families[f] + d] = 1
        function without(key) {
            var copy = JSON.parse(JSON.stringify(full))
            copy[key] = 0
            return copy
        }
        return [
            { tag: "bike, rear zero", data: without("WheelSize2"), count: 2, complete: false },
            { tag: "bike, third zero", data: without("WheelSize3"), count: 2, complete: true },
            { tag: "quad, third zero", data: without("SensorLength3"), count: 3, complete: false },
            { tag: "quad, fourth zero", data: without("SensorLength4"), count: 3, complete: true },
            { tag: "car, fourth zero", data: without("SuspTravel4"), count: 4, complete: false },
            { tag: "one suspension, second zero", data: without("WheelSize2"), count: 1, complete: true },
            { tag: "one suspension, first zero", data: without("WheelSize1"), count: 1, complete: false },
            { tag: "v2 map", data: { SuspTravel1: 1, SuspTravel2: 1, WheelSize1: 1, WheelTravel2: 1 }, count: 2, complete: true },
            { tag: "v2 map zero", data: { SuspTravel1: 1, SuspTravel2: 0, WheelSize1: 1, WheelTravel2: 1 }, count: 2, complete: false }
        ]
    }

    function test_7_completenessFollowsTheSuspensionCount(data) {
        compare(popup().isComplete(data.data, data.count), data.complete)
    }

    // The fields show, with their text, the notes of the run that is open.
    function shows(name, text) {
        tryVerify(function () {
            var field = visibleField(page, name)
            return field !== null && (field.textField ? field.textField.text : field.text) === text
        }, 120000, name + " shows " + text)
    }

    function test_8_eachRunShowsItsOwnNotesAndAnUneditedSaveChangesNothing() {
        // The view exists before the reads: it must follow them.
        mouseClick(sideBar.viewButton(JolViews.NotesView))
        var runs = [
            { kind: "v3-mtb", samples: 600000, name: "ten minutes", travel: "170",
              notes: { riderName: "Ines Ten", forkTravel: 170, notes: "Ten minutes, wet roots." } },
            { kind: "v2-mtb", samples: 3000, name: "second", travel: "140",
              notes: { riderName: "Jon Second", forkTravel: 140, notes: "Second run, dry." } }
        ]
        for (var i = 0; i < runs.length; ++i) {
            var run = runs[i]
            var path = TestSupport.writeRunWithNotes(runsFolder, run.name, run.kind, run.samples, run.notes)
            openPath(path)
            finishedSpy.wait(180000)
            shows("notes_riderName", run.notes.riderName)
            shows("notes_location", "Val Sarine")
            shows("notes_model", "Enduro 29")
            shows("notes_0_suspTravel", run.travel)
            shows("notes_text", run.notes.notes)
            if (i === 0)
                shot("notes-view-ten-minutes")

            var before = TestSupport.fileDigest(path)
            mouseClick(Fixture.byName(page, "notesSaveButton"))
            compare(TestSupport.fileDigest(path), before, run.name)
            compare(Jol.run.mainData.notes.notesData.riderName, run.notes.riderName)
            compare(Jol.run.mainData.notes.notesData.suspWheelSection[0].suspTravel, run.notes.forkTravel)
        }
        mouseClick(sideBar.viewButton(JolViews.StackView))
    }

    // The notes block's bytes of one field, as the text they hold (up to the first NUL).
    function fieldText(path, kind, at, width) {
        var hex = TestSupport.fileHex(path)
        var start = 2 * (TestSupport.notesOffset(kind) + at)
        var encoded = ""
        for (var i = 0; i < width; ++i) {
            var pair = hex.substr(start + 2 * i, 2)
            if (pair === "00")
                break
            encoded += "%" + pair
        }
        return decodeURIComponent(encoded)
    }

    function repeated(text, count) {
        var result = ""
        for (var i = 0; i < count; ++i)
            result += text
        return result
    }

    function told(part) {
        var messages = TestSupport.messages()
        for (var i = 0; i < messages.length; ++i) {
            if (messages[i].indexOf(part) >= 0)
                return true
        }
        return false
    }

    // A field of the notes view's own document (the report's notes page holds disabled copies
    // under the same names), once the document is whole.
    function notesField(name) {
        var loader = Fixture.byName(page, "notesDocumentLoader")
        if (!loader || loader.status !== Loader.Ready || !loader.item)
            return null
        return Fixture.find(loader.item, function (o) { return o.objectName === name && o.visible })
    }

    function showsInView(name, text) {
        tryVerify(function () {
            var field = notesField(name)
            return field !== null && (field.textField ? field.textField.text : field.text) === text
        }, 20000, name + " shows " + text)
    }

    // A failed row leaves no box over the window for the next one.
    // The main window's box shows a refusal: it is closed once its text was seen.
    function closeMessage(part) {
        tryVerify(function () { return page.messageDialog.visible })
        verify(page.messageDialog.text.indexOf(part) >= 0, page.messageDialog.text)
        page.messageDialog.close()
        tryVerify(function () { return !page.messageDialog.visible })
    }

    property var openKinds: ({})
    property string shownKind: ""

    // A run of the kind open in the notes view, its document whole.
    function showKind(kind) {
        if (shownKind !== kind) {
            // A row that failed may have left edits behind.
            Jol.run.mainData.notes.discardEdits()
            var path = TestSupport.writeRun(runsFolder, "fields " + kind, kind)
            openPath(path)
            finishedSpy.wait(60000)
            openKinds[kind] = path
            shownKind = kind
        }
        mouseClick(sideBar.viewButton(JolViews.NotesView))
        // The Save button is clicked where it stands once the view has come in.
        tryVerify(function () { return !page.viewStack.busy })
        tryVerify(function () { return notesField("notes_riderName") !== null }, 10000)
        tryVerify(function () { return notesField("notes_0_suspTravel") !== null }, 10000)
        return openKinds[kind]
    }

    function test_9_eachFieldTakesWhatItsFieldHolds_data() {
        // Where the fields lie in the two layouts of the notes block.
        var v2 = { stem: 390, fork: 300, forkWidth: 30, notes: 1710 }
        var v3 = { stem: 440, fork: 310, forkWidth: 10, notes: 2900 }
        var kinds = [ { kind: "v3-mtb", at: v3 }, { kind: "v2-mtb", at: v2 }, { kind: "calderun", at: v2 },
                      { kind: "v3-car", at: v3 }, { kind: "v3-quad", at: v3 }, { kind: "pro8", at: v3 } ]
        var cases = ["over-long text", "over-long notes", "non-ASCII at the limit", "letters in a number field",
                     "an emptied required field", "too many decimals"]
        var rows = []
        for (var k = 0; k < kinds.length; ++k) {
            for (var c = 0; c < cases.length; ++c)
                rows.push({ tag: kinds[k].kind + ", " + cases[c], kind: kinds[k].kind, at: kinds[k].at, what: cases[c] })
        }
        return rows
    }

    function test_9_eachFieldTakesWhatItsFieldHolds(data) {
        var path = showKind(data.kind)
        TestSupport.clearQuestionsAndMessages()
        var before = TestSupport.fileDigest(path)
        var save = Fixture.byName(page, "notesSaveButton")
        var notes = Jol.run.mainData.notes

        if (data.what === "over-long text" || data.what === "non-ASCII at the limit") {
            // 40 characters for a field of 30 bytes; 29 letters and a two-byte letter.
            var typed = data.what === "over-long text" ? "Alessandra Maria Beatrice Costa-Ferreira" : repeated("a", 29) + "\u00e9"
            var kept = data.what === "over-long text" ? typed.substring(0, 30) : repeated("a", 29)
            notesField("notes_riderName").textField.text = typed
            mouseClick(save)
            compare(fieldText(path, data.kind, 0, 30), kept, TestSupport.messages().join("|"))
            verify(told("Rider: cut to the 30 bytes"), TestSupport.messages().join("|"))
            compare(notes.notesData.riderName, kept)
            showsInView("notes_riderName", kept)
        } else if (data.what === "over-long notes") {
            var text = repeated("Damp roots, ", 26) + "dry"
            verify(text.length > 300)
            var area = notesField("notes_text")
            area.text = text
            mouseClick(save)
            compare(fieldText(path, data.kind, data.at.notes, 300), text.substring(0, 300))
            verify(told("Notes: cut to the 300 bytes"), TestSupport.messages().join("|"))
            showsInView("notes_text", text.substring(0, 300))
        } else if (data.what === "letters in a number field") {
            var stem = notesField("notes_stemLength")
            var stemBefore = fieldText(path, data.kind, data.at.stem, 30)
            stem.textField.text = "12x"
            mouseClick(save)
            // Nothing is written, the text stays for the user to put right, and why is told.
            compare(TestSupport.fileDigest(path), before)
            compare(fieldText(path, data.kind, data.at.stem, 30), stemBefore)
            verify(told("Stem length: \"12x\" is not a whole number."), TestSupport.messages().join("|"))
            verify(told("The notes could not be saved into the run file."))
            verify(!Fixture.byName(page, "notesSavedMessage").visible)
            compare(stem.textField.text, "12x")
            closeMessage("is not a whole number")
        } else if (data.what === "an emptied required field") {
            var fork = notesField("notes_0_suspTravel")
            var travel = fork.sourceValue
            verify(travel > 0)
            typeInto(fork.textField, "")
            mouseClick(save)
            compare(TestSupport.fileDigest(path), before)
            verify(told("needs a value greater than 0."), TestSupport.messages().join("|"))
            compare(notes.notesData.suspWheelSection[0].suspTravel, travel)
            // The emptied field shows the 0 it stands for; the file keeps the travel.
            compare(Number(fork.textField.text), 0)
            closeMessage("needs a value greater than 0.")
        } else {
            var field = notesField("notes_0_suspTravel")
            Fixture.typeInto(testCase, window, field.textField, "12.345")
            // The third decimal is not taken, and the user is told at once.
            compare(field.textField.text, "12.34")
            verify(field.refusedInputShown)
            compare(field.refusedInput, "5")
            mouseClick(save)
            compare(fieldText(path, data.kind, data.at.fork, data.at.forkWidth), "12.34")
            compare(notes.notesData.suspWheelSection[0].suspTravel, 12.34)
            compare(field.textField.text, "12.34")
        }
        // What a row refused stays in the fields: the next row starts from the file.
        notes.discardEdits()
    }
}
