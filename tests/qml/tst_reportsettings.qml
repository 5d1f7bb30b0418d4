import QtQuick 2.15
import QtTest 1.15
import JolTypes 1.0
import JolTest 1.0
import "MainWindowFixture.js" as Fixture

// The report preferences pop-up against the program's report export object.
TestCase {
    id: testCase
    name: "ReportSettings"
    when: windowShown
    width: 1600
    height: 900

    property var popup: null
    readonly property QtObject report: Jol.run.exportReport

    function byName(name) {
        var found = Fixture.byName(popup.contentItem, name)
        verify(found, name)
        return found
    }

    function openPopup() {
        popup.open()
        tryCompare(popup, "opened", true)
    }

    function closePopup() {
        popup.close()
        tryCompare(popup, "visible", false)
    }

    function initTestCase() {
        TestSupport.clearWarnings()
        TestSupport.removeStoredSetting("ReportPreferences")
        // A templates folder of this test's own, with the default template.
        report.templatesDirPath = TestSupport.makeFolder("JOL-Templates")
        report.installDefaultTemplate()
        report.loadPreferences()
        report.updateTemplatesList()
        compare(report.templatesList, ["Default"])
        var component = Qt.createComponent("qrc:/SourceCode/QML/pInspection/Popups/Popup_ReportSettings.qml")
        compare(component.status, Component.Ready, component.errorString())
        popup = component.createObject(testCase)
        verify(popup)
    }

    function cleanupTestCase() {
        compare(TestSupport.warnings(), [])
    }

    function cleanup() {
        if (popup.visible)
            closePopup()
    }

    function test_size() {
        compare(popup.width, Math.max(0.4 * UiSettings.screenWidth, 800))
        compare(popup.height, Math.max(0.7 * UiSettings.screenHeight, 650))
    }

    // Opening and closing both read the stored preferences: unapplied edits are dropped.
    function test_reloadOnVisibility() {
        report.suspTravelType = 2
        openPopup()
        compare(report.suspTravelType, 1)
        mouseClick(byName("travelTypeWheel"))
        compare(report.suspTravelType, 2)
        verify(byName("travelTypeWheel").checked)
        closePopup()
        compare(report.suspTravelType, 1)
    }

    function test_applyAndCloseKeepsCloseDrops_data() {
        return [
            { tag: "Apply & close", button: "applyCloseButton", kept: true },
            { tag: "Close", button: "closeButton", kept: false }
        ]
    }
    function test_applyAndCloseKeepsCloseDrops(data) {
        TestSupport.removeStoredSetting("ReportPreferences")
        openPopup()
        verify(report.notes_Visible)
        var check = byName("pageCheck_notes_Visible")
        mouseClick(check)
        verify(!report.notes_Visible)
        mouseClick(byName("travelUnitMillimeter"))
        compare(report.suspTravelUnit, 1)
        mouseClick(byName(data.button))
        tryCompare(popup, "visible", false)
        compare(report.notes_Visible, !data.kept)
        compare(report.suspTravelUnit, data.kept ? 1 : 0)
        openPopup()
        compare(check.checked, !data.kept)
        TestSupport.removeStoredSetting("ReportPreferences")
    }

    function test_exportNeedsAnOpenRun() {
        openPopup()
        verify(!Jol.run.mainData.isOpen)
        verify(!byName("applyExportButton").enabled)
    }

    function test_renameMode() {
        report.currentTemplate = "Default"
        openPopup()
        var box = byName("templateBox")
        var field = byName("renameField")
        compare(box.currentText, "Default")
        // The default template cannot be renamed or deleted.
        verify(!byName("renameTemplateButton").enabled)
        verify(!byName("deleteTemplateButton").enabled)

        // Duplicating selects the copy and asks for its name at once.
        mouseClick(byName("duplicateTemplateButton"))
        compare(report.currentTemplate, "Default_copy")
        verify(popup.renameMode)
        verify(field.visible)
        verify(!box.visible)
        compare(field.text, "Default_copy")
        tryVerify(function () { return field.activeFocus })
        verify(!byName("exportTemplateButton").visible)

        keyClick(Qt.Key_R)
        keyClick(Qt.Key_A)
        keyClick(Qt.Key_C)
        keyClick(Qt.Key_E)
        compare(field.text, "race")
        waitForRendering(popup.contentItem)
        mouseClick(byName("applyRenameButton"))
        verify(!popup.renameMode)
        compare(report.currentTemplate, "race")
        verify(report.templatesList.indexOf("race") >= 0)
        verify(report.templatesList.indexOf("Default_copy") < 0)
        compare(box.currentText, "race")
        verify(byName("renameTemplateButton").enabled)

        // Rename mode from its button, left without renaming (once the tool row is laid out).
        waitForRendering(popup.contentItem)
        mouseClick(byName("renameTemplateButton"))
        verify(field.visible)
        compare(field.text, "race")
        tryVerify(function () { return field.activeFocus })
        field.text = "other"
        waitForRendering(popup.contentItem)
        mouseClick(byName("cancelRenameButton"))
        verify(!popup.renameMode)
        compare(report.currentTemplate, "race")

        // Choosing in the box selects the template.
        box.currentIndex = box.find("Default")
        box.activated(box.currentIndex)
        compare(report.currentTemplate, "Default")
    }

    function test_fileNameField() {
        openPopup()
        var field = byName("fileNameField")
        var reset = byName("resetNameButton")
        compare(report.defaultExportFName, "(RunName)_(Timestamp)")
        compare(field.text, "JOL-Report_(RunName)_(Timestamp)")
        verify(!reset.enabled)

        field.forceActiveFocus()
        compare(field.text, "(RunName)_(Timestamp)")
        keyClick(Qt.Key_End)
        keyClick(Qt.Key_X)
        compare(report.defaultExportFName, "(RunName)_(Timestamp)x")
        verify(reset.enabled)

        // Any last character but the ones no file name may hold.
        keyClick("/")
        keyClick("*")
        compare(field.text, "(RunName)_(Timestamp)x")
        keyClick("-")
        compare(field.text, "(RunName)_(Timestamp)x-")
        keyClick(Qt.Key_Y)
        compare(field.text, "(RunName)_(Timestamp)x-")
        compare(report.defaultExportFName, "(RunName)_(Timestamp)x-")

        mouseClick(reset)
        compare(report.defaultExportFName, "(RunName)_(Timestamp)")
        verify(!reset.enabled)
        byName("closeButton").forceActiveFocus()
        compare(field.text, "JOL-Report_(RunName)_(Timestamp)")
    }

    function test_folderField() {
        openPopup()
        var field = byName("folderField")
        verify(field.readOnly)
        compare(field.text, report.defaultExportDir)
        report.defaultExportDir = "/somewhere/else"
        compare(field.text, "/somewhere/else")
    }
}
