import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import JolTypes 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// The device window and the status panel of the real main window, against the simulated unit
// on the loopback port the test runner gave the program.
TestCase {
    id: testCase
    name: "DeviceWindow"
    when: windowShown

    property var window: null
    property var page: null
    property var sideBar: null
    property var deviceWindow: null
    property var statusPanel: null
    property var deviceButton: null
    readonly property QtObject jolDevice: Jol.device
    readonly property QtObject connMgr: Jol.device.connMgr
    property string downloadFolder: ""

    SignalSpy {
        id: requestSpy
        target: Jol.device.connMgr
        signalName: "requestSent"
    }
    SignalSpy {
        id: responseSpy
        target: Jol.device.connMgr
        signalName: "responseRecived"
    }
    SignalSpy {
        id: canceledSpy
        target: Jol.device.connMgr
        signalName: "downloadCanceled"
    }
    SignalSpy {
        id: waitingSpy
        signalName: "waitingChanged"
    }
    SignalSpy {
        id: liveSpy
        target: Jol.device.connMgr
        signalName: "liveDataUpdated"
    }

    function initTestCase() {
        verify(TestSupport.unitUrl().indexOf("http://127.0.0.1:") === 0)
        compare(connMgr.isBusy(), false)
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
        sideBar = Fixture.byName(window.contentItem, "sideBar")
        deviceWindow = Fixture.byName(page, "deviceWindow")
        statusPanel = Fixture.byName(page, "deviceStatusPanel")
        verify(sideBar && deviceWindow && statusPanel)
        deviceButton = Fixture.find(sideBar, function (o) { return o.text === "Device" && o.btnIcon === "cast" })
        verify(deviceButton)
        // Nothing is asked of the unit until the user shows the window or hovers its button.
        compare(requestSpy.count, 0)
        waitingSpy.target = statusPanel
        deviceWindow.retryInterval = 150
        // A download folder whose name needs escaping in a file address.
        downloadFolder = TestSupport.makeFolder("downloads #1 100% a+b")
        verify(downloadFolder !== "")
        UiSettings.downloadedRunsPath = TestSupport.fileUrl(downloadFolder).toString()
        waitForRendering(window.contentItem)
    }

    function cleanupTestCase() {
        deviceWindow.close()
        TestSupport.stopUnit()
        // The connection manager's own log lines, and the offscreen platform's notes.
        compare(TestSupport.warnings().filter(function (w) {
            return w !== "This plugin does not support propagateSizeHints()"
                && w.indexOf("QBackingStore::flush() called for") !== 0
                && w.indexOf("Connection impossible") < 0
                && w.indexOf("Status code :") < 0
                && w.indexOf("Unit configuration unreadable:") !== 0
                && w.indexOf("Unit answer larger than") !== 0
                && w.indexOf("LiveData JSON parse error:") !== 0
        }), [])
        window.destroy()
    }

    function init() {
        TestSupport.clearQuestionsAndMessages()
    }

    function cleanup() {
        unhover()
        deviceWindow.close()
        // Chosen while hidden, the first tab asks for nothing; showing the window then reads
        // the run list once.
        deviceWindow.tabBar.currentIndex = 0
        if (connMgr.isDownloading)
            connMgr.invokeDownloadCanceled()
        tryVerify(function () { return !connMgr.isDownloading })
        TestSupport.stopUnit()
    }

    // A unit of that kind, whose configuration has been read.
    function startUnit(kind, firmware) {
        verify(TestSupport.startUnit(kind, firmware || ""))
    }
    function readConfig() {
        responseSpy.clear()
        connMgr.reciveDeviceConfig()
        tryVerify(function () { return responseSpy.count > 0 })
    }
    function connectTo(kind, firmware) {
        startUnit(kind, firmware)
        readConfig()
        verify(jolDevice.connected)
    }
    function openWindow() {
        deviceWindow.show()
        tryVerify(function () { return deviceWindow.visible })
        waitForRendering(deviceWindow.contentItem)
    }
    function runsPage() {
        return deviceWindow.runsPage
    }
    function rowItem(index) {
        var view = runsPage().runsView
        view.positionViewAtIndex(index, ListView.Contain)
        tryVerify(function () { return view.itemAtIndex(index) !== null })
        return view.itemAtIndex(index)
    }
    function inRow(index, name) {
        return Fixture.byName(rowItem(index), name)
    }
    function waitForRuns(count) {
        // The view's count reads the model at once, but the view takes a row change over (and
        // announces its count to bindings such as the empty-list mark) only when it is next
        // polished, just before a frame: what it shows is read after that.
        tryCompare(runsPage().runsView, "count", count)
        waitForItemPolished(runsPage().runsView)
        // The overlay takes the clicks until it has faded out.
        tryVerify(function () { return !deviceWindow.busyOverlay.visible })
    }
    // Where the status panel shows, in screen coordinates.
    function panelPlace() {
        var p = statusPanel.parent.mapToGlobal(statusPanel.x, statusPanel.y)
        return { x: p.x, y: p.y, width: statusPanel.width, height: statusPanel.height }
    }
    function hover() {
        // An open device window lies above the main window: it is moved clear of the panel.
        if (deviceWindow.visible) {
            var place = panelPlace()
            var aside = Math.ceil(place.x + place.width + 20)
            deviceWindow.x = aside
            tryCompare(deviceWindow, "x", aside)
        }
        mouseMove(deviceButton, deviceButton.width / 2, deviceButton.height / 2)
        tryVerify(function () { return statusPanel.visible })
    }
    function unhover() {
        mouseMove(window.contentItem, window.width - 5, window.height - 5)
        tryVerify(function () { return !statusPanel.visible })
    }
    function liveValue(name) {
        return Fixture.byName(deviceWindow.liveDataPage, name)
    }
    function shot(target, name) {
        var path = TestSupport.artifactDir + "/" + name + ".png"
        wait(200)
        verify(TestSupport.grabWindow(target, path), path)
    }

    function test_unreachableUnitShowsTheDisconnectedPageAndRetries() {
        connectTo("pro5")
        TestSupport.stopUnit()
        requestSpy.clear()
        responseSpy.clear()
        deviceWindow.show()
        // The run list is asked for at once, under the overlay.
        verify(requestSpy.count >= 1)
        verify(deviceWindow.busyOverlay.shown)
        tryVerify(function () { return !jolDevice.connected })
        verify(deviceWindow.disconnectedPage.visible)
        compare(deviceWindow.title, "Device Info : Disconnected")
        tryVerify(function () { return !deviceWindow.busyOverlay.shown })
        verify(deviceWindow.retryTimer.running)
        // Every tick reads the configuration again.
        var sent = requestSpy.count
        tryVerify(function () { return requestSpy.count >= sent + 2 })
        tryVerify(function () { return deviceWindow.reconnectButton.enabled })
        compare(deviceWindow.reconnectButton.text, "Reconnect")
        shot(deviceWindow, "device-disconnected")

        // The unit comes back: the connected page returns and, on the first tab, the runs are read.
        startUnit("pro5")
        TestSupport.addUnitRun("comeback.jol", 10)
        tryVerify(function () { return jolDevice.connected })
        verify(!deviceWindow.disconnectedPage.visible)
        verify(!deviceWindow.retryTimer.running)
        compare(deviceWindow.tabBar.currentIndex, 0)
        waitForRuns(1)
        verify(TestSupport.unitRequests().indexOf("GET /jsonFileList") >= 0)
        compare(deviceWindow.title, "Device Info : JOL-SIM")
    }

    function test_reconnectButtonReadsTheConfiguration() {
        TestSupport.stopUnit()
        openWindow()
        tryVerify(function () { return !jolDevice.connected && deviceWindow.reconnectButton.enabled })
        deviceWindow.retryInterval = 60000
        tryVerify(function () { return deviceWindow.reconnectButton.enabled })
        startUnit("v3")
        requestSpy.clear()
        mouseClick(deviceWindow.reconnectButton)
        compare(requestSpy.count, 1)
        tryVerify(function () { return jolDevice.connected })
        verify(TestSupport.unitRequests().indexOf("GET /jsonConfig") >= 0)
        deviceWindow.retryInterval = 150
    }

    function test_showingTheWindowStartsOnTheRunsTab() {
        connectTo("pro5")
        TestSupport.addUnitRun("a.jol", 10)
        openWindow()
        waitForRuns(1)
        deviceWindow.tabBar.currentIndex = 2
        tryVerify(function () { return !deviceWindow.busyOverlay.shown })
        deviceWindow.close()
        TestSupport.clearUnitRequests()
        openWindow()
        compare(deviceWindow.tabBar.currentIndex, 0)
        compare(deviceWindow.pageStack.currentIndex, 0)
        tryVerify(function () { return TestSupport.unitRequests().indexOf("GET /jsonFileList") >= 0 })
        tryVerify(function () { return jolDevice.connected && !deviceWindow.busyOverlay.shown })
    }

    function test_eachTabReadsItsDocument_data() {
        return [
            { tag: "bike", tab: 1, request: "GET /jsonBikeConfig" },
            { tag: "device", tab: 2, request: "GET /jsonConfig" },
            { tag: "runs", tab: 0, request: "GET /jsonFileList" }
        ]
    }

    function test_eachTabReadsItsDocument(data) {
        connectTo("pro5")
        openWindow()
        tryVerify(function () { return !deviceWindow.busyOverlay.shown })
        if (data.tab === 0) {
            deviceWindow.tabBar.currentIndex = 1
            tryVerify(function () { return !deviceWindow.busyOverlay.shown })
        }
        TestSupport.clearUnitRequests()
        requestSpy.clear()
        deviceWindow.tabBar.currentIndex = data.tab
        compare(requestSpy.count, 1)
        verify(deviceWindow.busyOverlay.shown)
        tryVerify(function () { return !deviceWindow.busyOverlay.shown })
        compare(TestSupport.unitRequests(), [data.request])
    }

    // Shown without a hover of the Device button first (the status panel reads the
    // configuration, the window did not): the title names this unit and the Live data tab
    // follows its firmware at once. Each row's unit differs from the one read before it.
    function test_openingReadsWhatTitleAndTabsNeed_data() {
        return [
            { tag: "pro 3.4", kind: "pro5", fw: "3.4", name: "Opened1", live: true },
            { tag: "v3 3.4", kind: "v3", fw: "3.4", name: "Opened2", live: false },
            { tag: "pro 3.10", kind: "pro8", fw: "3.10", name: "Opened3", live: true }
        ]
    }

    function test_openingReadsWhatTitleAndTabsNeed(data) {
        startUnit(data.kind, data.fw)
        TestSupport.setUnitConfigValue("Device_Name", data.name)
        TestSupport.clearUnitRequests()
        verify(deviceWindow.title !== "Device Info : JOL-" + data.name)
        openWindow()
        tryCompare(deviceWindow, "title", "Device Info : JOL-" + data.name)
        tryVerify(function () { return deviceWindow.confData.compareFwVersion(data.fw) === 0 })
        compare(deviceWindow.tabBar.itemAt(3).enabled, data.live)
        compare(deviceWindow.tabBar.currentIndex, 0)
        // The first tab's run list is read as well, after the configuration.
        tryVerify(function () { return TestSupport.unitRequests().indexOf("GET /jsonFileList") >= 0 })
        compare(TestSupport.unitRequests().indexOf("GET /jsonConfig"), 0)
        tryVerify(function () { return !deviceWindow.busyOverlay.shown })
    }

    // Esc closes a list open in a page first, then the window, as its close button does.
    function test_escapeClosesTheOpenListThenTheWindow() {
        connectTo("pro5")
        openWindow()
        tryVerify(function () { return !deviceWindow.busyOverlay.shown })
        deviceWindow.tabBar.currentIndex = 2
        tryVerify(function () { return !deviceWindow.busyOverlay.shown })
        deviceWindow.requestActivate()
        // The window has the keyboard .
        tryVerify(function () { return TestSupport.focusWindow() === deviceWindow })
        var box = Fixture.byName(deviceWindow.deviceConfigPage, "modeBox").comboBox
        box.popup.open()
        tryVerify(function () { return box.popup.opened })
        keyClick(Qt.Key_Escape)
        tryVerify(function () { return !box.popup.visible })
        verify(deviceWindow.visible)
        keyClick(Qt.Key_Escape)
        tryVerify(function () { return !deviceWindow.visible })
    }

    function test_firmwareBanner_data() {
        return [
            { tag: "2.3", kind: "v2", fw: "2.3", shown: true },
            { tag: "2.4", kind: "v2", fw: "2.4", shown: false },
            { tag: "3.4", kind: "v3", fw: "3.4", shown: false },
            // A version that is not a number is not known to be old.
            { tag: "unknown", kind: "v2", fw: "unknown", shown: false }
        ]
    }

    function test_firmwareBanner(data) {
        connectTo(data.kind, data.fw)
        openWindow()
        tryVerify(function () { return jolDevice.connected && !deviceWindow.busyOverlay.shown })
        compare(deviceWindow.firmwareBanner.visible, data.shown)
        if (data.shown) {
            compare(deviceWindow.firmwareBanner.text,
                    "Your firmware version (" + data.fw + ") is not compatible with the application version, "
                    + "some features will not be available, Please check your e-mail and update the device.")
            shot(deviceWindow, "device-banner")
        }
    }

    function test_liveTabNeedsAProUnitAbove3_3_data() {
        return [
            { tag: "pro 3.3", kind: "pro5", fw: "3.3", enabled: false },
            { tag: "pro 3.4", kind: "pro5", fw: "3.4", enabled: true },
            { tag: "pro 3.10", kind: "pro8", fw: "3.10", enabled: true },
            { tag: "v3 3.4", kind: "v3", fw: "3.4", enabled: false }
        ]
    }

    function test_liveTabNeedsAProUnitAbove3_3(data) {
        connectTo(data.kind, data.fw)
        openWindow()
        // The tab follows the configuration in hand: an answer to the previous unit's last
        // request can end readConfig()'s wait before this unit's configuration is read.
        tryVerify(function () { return deviceWindow.confData.compareFwVersion(data.fw) === 0 })
        compare(deviceWindow.tabBar.itemAt(3).enabled, data.enabled)
        compare(deviceWindow.tabBar.itemAt(3).text, "Live data")
    }

    function test_queuedDownloadLocksThePageUntilAborted() {
        connectTo("pro5")
        TestSupport.addUnitRun("first.jol", 262144)
        TestSupport.addUnitRun("second.jol", 262144)
        TestSupport.addUnitRun("third.jol", 262144)
        // Slow enough to be caught in the middle.
        TestSupport.setUnitFault("download", { chunkBytes: 4096, chunkDelayMs: 100 })
        openWindow()
        waitForRuns(3)
        var runs = runsPage()
        verify(!runs.downloadSelectedButton.enabled)
        verify(!runs.headerWarningButton.enabled)
        compare(runs.headerWarningButton.text, "Delete")
        mouseClick(inRow(0, "runCheckBox"))
        mouseClick(inRow(1, "runCheckBox"))
        compare(runs.selectedCount, 2)
        compare(runs.selectAllBox.checkState, Qt.PartiallyChecked)
        verify(runs.downloadSelectedButton.enabled)

        mouseClick(runs.downloadSelectedButton)
        tryVerify(function () { return connMgr.isDownloading })
        verify(!runs.downloadSelectedButton.enabled)
        compare(runs.headerWarningButton.text, "Abort")
        compare(runs.headerWarningButton.tooltipText, "Abort downloads")
        verify(runs.headerWarningButton.enabled)
        verify(!runs.selectAllBox.enabled)
        for (var i = 0; i < 3; ++i) {
            verify(!inRow(i, "runCheckBox").enabled, "row " + i)
            verify(!inRow(i, "runDownloadButton").enabled, "row " + i)
            verify(!inRow(i, "runDeleteButton").enabled, "row " + i)
        }
        // The side bar follows the overall progress.
        var progressRow = Fixture.find(sideBar, function (o) { return o.connMgr === connMgr && o.visible !== undefined })
        verify(progressRow)
        verify(progressRow.visible)
        tryVerify(function () { return connMgr.downloadProgress > 0 })
        var bar = Fixture.find(progressRow, function (o) { return o.to === 100 && o.value !== undefined })
        tryVerify(function () { return bar.value === connMgr.downloadProgress && bar.value > 0 })
        // The row of the running download shows its own share.
        tryVerify(function () { return inRow(0, "runDownloadButton").text.indexOf(" %") > 0 })
        shot(deviceWindow, "device-downloading")
        shot(window, "sidebar-downloading")

        // Hovering the Device button meanwhile shows the panel but sends nothing.
        requestSpy.clear()
        TestSupport.clearUnitRequests()
        hover()
        compare(requestSpy.count, 0)
        verify(!statusPanel.spinner.visible)
        verify(TestSupport.unitRequests().indexOf("GET /jsonConfig") < 0)
        unhover()

        canceledSpy.clear()
        mouseClick(runs.headerWarningButton)
        compare(canceledSpy.count, 1)
        tryVerify(function () { return !connMgr.isDownloading })
        verify(!progressRow.visible)
        compare(TestSupport.fileSize(downloadFolder + "/first.jol"), 0)
        compare(TestSupport.fileSize(downloadFolder + "/second.jol"), 0)
        compare(runs.headerWarningButton.text, "Delete")
        tryCompare(inRow(0, "runDownloadButton"), "text", "Download")
        verify(inRow(0, "runCheckBox").enabled)
    }

    function test_selectAllTicksAndClearsEveryRow() {
        connectTo("pro5")
        TestSupport.addUnitRun("a.jol", 10)
        TestSupport.addUnitRun("b.jol", 10)
        openWindow()
        waitForRuns(2)
        var runs = runsPage()
        compare(runs.selectAllBox.checkState, Qt.Unchecked)
        mouseClick(runs.selectAllBox)
        compare(runs.selectedCount, 2)
        compare(runs.selectAllBox.checkState, Qt.Checked)
        verify(inRow(0, "runCheckBox").checked && inRow(1, "runCheckBox").checked)
        mouseClick(inRow(1, "runCheckBox"))
        compare(runs.selectAllBox.checkState, Qt.PartiallyChecked)
        mouseClick(runs.selectAllBox)
        compare(runs.selectAllBox.checkState, Qt.Checked)
        mouseClick(runs.selectAllBox)
        compare(runs.selectedCount, 0)
        compare(runs.selectAllBox.checkState, Qt.Unchecked)
        verify(!inRow(0, "runCheckBox").checked && !inRow(1, "runCheckBox").checked)
        // A row ticked by a click follows the model afterwards too.
        mouseClick(inRow(0, "runCheckBox"))
        mouseClick(runs.selectAllBox)
        mouseClick(runs.selectAllBox)
        verify(!inRow(0, "runCheckBox").checked)
    }

    function test_deleteSelectedAndSingleReachTheUnit() {
        connectTo("pro5")
        TestSupport.addUnitRun("a.jol", 10)
        TestSupport.addUnitRun("b.jol", 10)
        TestSupport.addUnitRun("c.jol", 10)
        openWindow()
        waitForRuns(3)
        var runs = runsPage()
        TestSupport.answerQuestions(true)
        mouseClick(inRow(0, "runCheckBox"))
        mouseClick(inRow(1, "runCheckBox"))
        compare(runs.headerWarningButton.tooltipText, "Delete selected")
        TestSupport.clearUnitRequests()
        mouseClick(runs.headerWarningButton)
        compare(TestSupport.questions().length, 1)
        verify(TestSupport.questions()[0].indexOf("(2)") >= 0)
        waitForRuns(1)
        compare(TestSupport.unitRequests(), ["GET /delete", "GET /delete"])
        compare(TestSupport.unitRunNames(), ["c.jol"])

        mouseClick(inRow(0, "runDeleteButton"))
        compare(TestSupport.questions().length, 2)
        verify(TestSupport.questions()[1].indexOf("c.jol") >= 0)
        waitForRuns(0)
        verify(runs.emptyFolderIcon.visible)
        compare(TestSupport.unitRunNames(), [])
    }

    function test_downloadIntoAFolderWithOddCharacters() {
        compare(connMgr.downloadPath, downloadFolder)
        var field = Fixture.byName(runsPage(), "downloadPathField")
        compare(field.text, jolDevice.parseHomeLocation(downloadFolder))
        connectTo("pro5")
        TestSupport.addUnitRun("single.jol", 1000)
        openWindow()
        waitForRuns(1)
        mouseClick(inRow(0, "runDownloadButton"))
        tryVerify(function () { return connMgr.isDownloading })
        tryVerify(function () { return !connMgr.isDownloading })
        compare(TestSupport.fileSize(downloadFolder + "/single.jol"), 1000)
        // The download ends with a word naming the file written, above the window.
        tryVerify(function () { return TestSupport.messages().length === 1 })
        verify(TestSupport.messages()[0].indexOf("The run single.jol was written to ") === 0, TestSupport.messages()[0])
        compare(TestSupport.lastMessageWindow(), deviceWindow)

        // Another folder chosen: the manager writes there from now on.
        var other = TestSupport.makeFolder("other #2")
        UiSettings.downloadedRunsPath = TestSupport.fileUrl(other).toString()
        compare(connMgr.downloadPath, other)
        compare(field.text, jolDevice.parseHomeLocation(other))
        UiSettings.downloadedRunsPath = TestSupport.fileUrl(downloadFolder).toString()
        compare(runsPage().folderDialog.selectFolder, true)
    }

    // What the window's work comes to is told above the device window, not behind it.
    function test_refusedDownloadIsToldAboveTheWindow() {
        connectTo("pro5")
        TestSupport.addUnitOddRuns()
        var names = TestSupport.unitRunNames()
        openWindow()
        waitForRuns(names.length)
        var row = -1
        for (var i = 0; i < names.length && row < 0; ++i) {
            if (inRow(i, "runNameText").text === "../escape.jol")
                row = i
        }
        verify(row >= 0)
        mouseClick(inRow(row, "runDownloadButton"))
        tryVerify(function () { return TestSupport.messages().length === 1 })
        compare(TestSupport.messages()[0],
                "The unit listed a run whose name is not a valid run file name:\n../escape.jol\nIt was not downloaded.")
        compare(TestSupport.lastMessageWindow(), deviceWindow)
        verify(!connMgr.isDownloading)
    }

    // An answer that is not a configuration leaves the fields as they were, says so, and keeps
    // "Apply settings" disabled until a configuration has been read whole.
    function test_unreadableConfigurationKeepsApplyDisabled_data() {
        return [
            { tag: "garbled", body: "malformed" },
            { tag: "{\"config\":{}}", body: "emptyroot" },
            { tag: "half a configuration", body: "halfroot" },
        ]
    }
    function test_unreadableConfigurationKeepsApplyDisabled(data) {
        // The link to the unit of the tests before is lost first.
        TestSupport.stopUnit()
        readConfig()
        verify(!jolDevice.connected)
        var nameBefore = jolDevice.confData.deviceName
        var modeBefore = jolDevice.confData.jolMode
        startUnit("pro5")
        TestSupport.setUnitFault("jsonConfig", { body: data.body })
        openWindow()
        tryVerify(function () { return jolDevice.connected })
        deviceWindow.tabBar.currentIndex = 2
        tryVerify(function () { return !deviceWindow.busy && !connMgr.isBusy() })
        var apply = Fixture.byName(deviceWindow.deviceConfigPage, "deviceApplyButton")
        verify(apply)
        verify(!apply.enabled)
        // The read that meets the garbled answer may still be under way once the page is idle.
        tryVerify(function () { return TestSupport.messages().length > 0 })
        verify(!apply.enabled)
        // Opening the window and choosing the page each read the configuration: each read that
        // meets the garbled answer says so, and nothing else is said.
        var told = TestSupport.messages()
        for (var m = 0; m < told.length; ++m)
            compare(told[m], "The unit's answer could not be read as a configuration; the configuration shown was kept.")
        compare(TestSupport.lastMessageWindow(), deviceWindow)
        compare(jolDevice.confData.deviceName, nameBefore)
        compare(jolDevice.confData.jolMode, modeBefore)
        // Nothing was written to the unit.
        compare(TestSupport.unitRequests().filter(function (r) { return r.indexOf("/config") >= 0 }), [])
        TestSupport.clearUnitFaults()
        connMgr.reciveDeviceConfig()
        tryVerify(function () { return apply.enabled })
        compare(jolDevice.confData.deviceName, "SIM")
    }

    // A unit whose answers are too large for the window is retried every few seconds; each
    // refusal is told once, not at every retry.
    function test_oversizedAnswersToldOnceAcrossRetries() {
        TestSupport.stopUnit()
        readConfig()
        verify(!jolDevice.connected)
        startUnit("pro5")
        TestSupport.setUnitFault("*", { padTo: 5 * 1024 * 1024 })
        openWindow()
        verify(deviceWindow.retryTimer.running)
        tryVerify(function () {
            return TestSupport.unitRequests().filter(function (r) { return r === "GET /jsonConfig" }).length >= 5
        }, 20000)
        tryVerify(function () { return !deviceWindow.busy })
        verify(!jolDevice.connected)
        // Opening the window reads the configuration first and the run list only once that is
        // answered: the refused configuration is the one refusal told.
        compare(TestSupport.messages(), ["The unit's configuration is larger than 64.00 KB and was not read."])
        TestSupport.clearUnitFaults()
        tryVerify(function () { return jolDevice.connected })
    }

    // The bike page is read again whenever the unit is connected again: what a previous
    // connection read is never offered for writing back.
    function test_bikePageIsReadAgainOnReconnection() {
        connectTo("pro5")
        openWindow()
        deviceWindow.tabBar.currentIndex = 1
        var apply = Fixture.byName(deviceWindow.bikeConfigPage, "bikeApplyButton")
        verify(apply)
        tryVerify(function () { return apply.enabled && !deviceWindow.busy })
        compare(jolDevice.bikeRiderData.model, "Enduro 29")

        TestSupport.stopUnit()
        connMgr.reciveBikeRiderConfig()
        tryVerify(function () { return !jolDevice.connected })
        verify(!apply.enabled)

        startUnit("pro5")
        TestSupport.setUnitBikeValue("model", "Trail 27")
        // The retry timer reconnects; the bike page, still the current tab, reads its document.
        tryVerify(function () { return jolDevice.connected })
        tryVerify(function () { return jolDevice.bikeRiderData.model === "Trail 27" && apply.enabled })
        verify(TestSupport.unitLog().indexOf("GET /jsonBikeConfig (0 bytes) -> read bike configuration") >= 0)
    }

    function test_oddRunNamesShowLiterally() {
        connectTo("pro5")
        TestSupport.addUnitOddRuns()
        TestSupport.addUnitRun("<b>x</b>.jol", 10)
        var names = TestSupport.unitRunNames()
        openWindow()
        waitForRuns(names.length)
        var shown = []
        for (var i = 0; i < names.length; ++i) {
            var text = inRow(i, "runNameText")
            compare(text.textFormat, Text.PlainText)
            shown.push(text.text)
        }
        shown.sort()
        names.sort()
        compare(shown, names)
        verify(shown.indexOf("<b>x</b>.jol") >= 0)
        shot(deviceWindow, "device-odd-names")
    }

    function test_unitTextsArePlain() {
        startUnit("pro5")
        TestSupport.setUnitConfigValue("Device_Name", "<i>odd</i>")
        readConfig()
        openWindow()
        compare(deviceWindow.title, "Device Info : JOL-<i>odd</i>")
        hover()
        tryVerify(function () { return !statusPanel.spinner.visible })
        var row = Fixture.byName(statusPanel, "deviceNameRow")
        compare(row.dataTxt, "JOL-<i>odd</i>")
        compare(row.dataTextItem.textFormat, Text.PlainText)
    }

    function test_liveDataPage() {
        connectTo("pro5", "3.4")
        openWindow()
        liveSpy.clear()
        deviceWindow.tabBar.currentIndex = 3
        tryVerify(function () { return TestSupport.livePolling() })
        tryVerify(function () { return liveSpy.count > 0 })
        // One row per connector.
        for (var ch = 1; ch <= 5; ++ch)
            verify(liveValue("adcRow_ch" + ch), "channel " + ch)
        verify(!liveValue("adcRow_ch6"))
        tryVerify(function () { return /^\d\.\d\d V$/.test(Fixture.byName(liveValue("adcRow_ch1"), "adcValue").text) })
        tryCompare(liveValue("live_Acc Z"), "dataTxt", "1.00 g")
        tryCompare(liveValue("live_GPS Fix"), "dataTxt", "3D")
        compare(liveValue("live_GPS Satellites").dataTxt, "9")
        compare(liveValue("live_Latitude").dataTxt, "45.923411 deg")
        compare(liveValue("live_Longitude").dataTxt, "6.869574 deg")
        compare(liveValue("live_Elevation").dataTxt, "1035.4 m")
        compare(liveValue("live_GPS Speed").dataTxt, "0.00 km/h")
        compare(liveValue("live_Gyro Z").dataTxt, "0.00 °/s")
        shot(deviceWindow, "device-live")

        // The unit's own text is shown as it is.
        TestSupport.setUnitLiveValue("GPS Fix", "<b>3D</b>")
        tryCompare(liveValue("live_GPS Fix"), "dataTxt", "<b>3D</b>")
        compare(liveValue("live_GPS Fix").dataTextItem.textFormat, Text.PlainText)

        // A document without the members: every value reads "--".
        TestSupport.setUnitFault("sensorLiveData", { body: "noroot" })
        tryCompare(liveValue("live_GPS Fix"), "dataTxt", "--")
        var names = ["live_Acc X", "live_Acc Y", "live_Acc Z", "live_Gyro X", "live_Gyro Y", "live_Gyro Z",
                     "live_GPS Satellites", "live_Latitude", "live_Longitude", "live_Elevation", "live_GPS Speed"]
        for (var n = 0; n < names.length; ++n)
            compare(liveValue(names[n]).dataTxt, "--", names[n])
        compare(Fixture.byName(liveValue("adcRow_ch1"), "adcValue").text, "--")
        compare(Fixture.byName(liveValue("adcRow_ch1"), "adcBar").value, 0)

        // Leaving the tab, then closing the window, stops the polling.
        deviceWindow.tabBar.currentIndex = 0
        tryVerify(function () { return !TestSupport.livePolling() })
        deviceWindow.tabBar.currentIndex = 3
        tryVerify(function () { return TestSupport.livePolling() })
        deviceWindow.close()
        tryVerify(function () { return !TestSupport.livePolling() })
    }

    // A unit that goes silent while its live values are shown: the window says the link is
    // lost (no last values, no unit name); the values come back with the unit.
    function test_silentUnitEndsTheLiveValues() {
        connectTo("pro5", "3.4")
        openWindow()
        deviceWindow.tabBar.currentIndex = 3
        tryVerify(function () { return TestSupport.livePolling() })
        tryCompare(liveValue("live_GPS Fix"), "dataTxt", "3D")
        compare(deviceWindow.title, "Device Info : JOL-SIM")
        TestSupport.setUnitFault("sensorLiveData", { delayMs: 3000 })
        tryVerify(function () { return !jolDevice.connected })
        compare(deviceWindow.title, "Device Info : Disconnected")
        verify(deviceWindow.disconnectedPage.visible)
        tryVerify(function () { return !TestSupport.livePolling() })
        compare(liveValue("live_GPS Fix").dataTxt, "--")
        compare(liveValue("live_Acc Z").dataTxt, "--")
        TestSupport.clearUnitFaults()
        tryVerify(function () { return jolDevice.connected && TestSupport.livePolling() })
        tryCompare(liveValue("live_GPS Fix"), "dataTxt", "3D")
    }

    function test_hoverWithTheUnitStoppedEndsInConnectionFailed() {
        TestSupport.stopUnit()
        readConfig()
        verify(!jolDevice.connected)
        waitingSpy.clear()
        requestSpy.clear()
        hover()
        compare(requestSpy.count, 1)
        tryCompare(statusPanel.statusLabel, "text", "Connection failed")
        verify(!statusPanel.spinner.visible)
        // The spinner was shown while the read was pending.
        compare(waitingSpy.count, 2)
        compare(String(statusPanel.unitImage.source), UiSettings.imgPath + "acquisition-unit-v3-pro.png")
        shot(window, "status-panel-failed")
        unhover()
        // Hidden and shown again: connecting first.
        hover()
        verify(statusPanel.statusLabel.text === "Connecting ..." || statusPanel.statusLabel.text === "Connection failed")
        tryCompare(statusPanel.statusLabel, "text", "Connection failed")
    }

    function test_statusPanelShowsTheUnit_data() {
        return [
            { tag: "pro5", kind: "pro5", battery: 80, colour: Palette.accent, picture: "acquisition-unit-v3-pro.png",
              product: "KORVEN-V3-PRO (5)", fw: "3.4", rate: true, mode: false },
            { tag: "2conn", kind: "2conn", battery: 20, colour: Palette.mediumWarning, picture: "acquisition-unit-v3.png",
              product: "KORVEN-V3", fw: "3.3", rate: false, mode: false },
            { tag: "v3", kind: "v3", battery: 11, colour: Palette.mediumWarning, picture: "acquisition-unit.png",
              product: "KORVEN-V3", fw: "3.2", rate: true, mode: true },
            { tag: "v2", kind: "v2", battery: 10, colour: Palette.warning, picture: "acquisition-unit.png",
              product: "KORVEN-V2", fw: "2.5", rate: true, mode: true }
        ]
    }

    function test_statusPanelShowsTheUnit(data) {
        startUnit(data.kind)
        TestSupport.setUnitConfigValue("Battery_voltage", data.battery)
        responseSpy.clear()
        hover()
        tryVerify(function () { return responseSpy.count > 0 && !statusPanel.spinner.visible })
        verify(jolDevice.connected)
        verify(!statusPanel.statusLabel.visible)
        compare(statusPanel.x, sideBar.width + 2 * UiSettings.spacing)
        compare(statusPanel.y, 20)
        // Opaque: nothing of the view below shows through.
        tryCompare(statusPanel, "opacity", 1)
        compare(Fixture.byName(statusPanel, "productNameRow").dataTxt, data.product)
        compare(Fixture.byName(statusPanel, "deviceNameRow").dataTxt, "JOL-SIM")
        compare(Fixture.byName(statusPanel, "samplingRateRow").visible, data.rate)
        compare(Fixture.byName(statusPanel, "samplingRateRow").dataTxt, "1000 Hz")
        compare(Fixture.byName(statusPanel, "samplingModeRow").visible, data.mode)
        compare(Fixture.byName(statusPanel, "firmwareRow").dataTxt, data.fw)
        compare(Fixture.byName(statusPanel, "serialNumberRow").dataTxt, "210457")
        var bar = Fixture.byName(statusPanel, "batteryBar")
        compare(bar.value, data.battery)
        compare(bar.barColor, data.colour)
        compare(String(statusPanel.unitImage.source), UiSettings.imgPath + data.picture)
        shot(window, "status-panel-" + data.tag)
    }

    function test_statusPanelNeverUnderTheDeviceWindow_data() {
        return [
            { tag: "window over the panel", dx: 0, shown: false },
            { tag: "window beside the panel", dx: 1, shown: true }
        ]
    }
    // The device window lies above the main window: where it covers the panel's place the
    // panel is not shown under it, and it comes back once the window is closed.
    function test_statusPanelNeverUnderTheDeviceWindow(data) {
        connectTo("pro5")
        openWindow()
        var place = panelPlace()
        verify(place.width > 0 && place.height > 0)
        deviceWindow.width = 300
        deviceWindow.height = 200
        // Over the panel's middle, or wholly to the right of it.
        var x = Math.ceil(data.dx === 0 ? place.x + place.width / 2 - 150 : place.x + place.width + 20)
        var y = Math.ceil(place.y + place.height / 2 - 100)
        deviceWindow.x = x
        deviceWindow.y = y
        tryCompare(deviceWindow, "x", x)
        tryCompare(deviceWindow, "y", y)
        mouseMove(deviceButton, deviceButton.width / 2, deviceButton.height / 2)
        tryVerify(function () { return sideBar.deviceBtnHovered })
        if (data.shown) {
            tryVerify(function () { return statusPanel.visible })
        } else {
            waitForRendering(window.contentItem)
            compare(statusPanel.visible, false)
            compare(statusPanel.opacity, 0)
            deviceWindow.close()
            tryVerify(function () { return statusPanel.visible })
        }
        tryCompare(statusPanel, "opacity", 1)
    }
}
