import QtQuick 2.15
import QtTest 1.15
import JolTest 1.0

// Renders the gallery of every control offscreen and keeps the picture as a test artifact.
TestCase {
    id: testCase
    name: "Gallery"
    when: windowShown
    width: 1280
    height: 1800

    function test_galleryRendersToPng() {
        TestSupport.clearWarnings()
        var component = Qt.createComponent("Gallery.qml")
        compare(component.status, Component.Ready, component.errorString())
        // The test case itself is not shown: the gallery goes straight into the window.
        var gallery = component.createObject(testCase.parent)
        verify(gallery)
        wait(300)
        var path = TestSupport.artifactDir + "/control-gallery.png"
        var saved = false
        var done = false
        // The window's content, so the pop-up and the tooltip in its overlay are on the picture.
        verify(testCase.parent.grabToImage(function (result) {
            saved = result.saveToFile(path)
            done = true
        }))
        tryVerify(function () { return done }, 5000)
        verify(saved, "could not write " + path)
        // Controls, texts and icons in many shades: not an empty or uniform window.
        verify(TestSupport.colourCount(path) > 100, "colours: " + TestSupport.colourCount(path))
        compare(TestSupport.warnings(), [])
        gallery.destroy()
    }
}
