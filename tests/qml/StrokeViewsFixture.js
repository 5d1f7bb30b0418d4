.pragma library
.import "MainWindowFixture.js" as Fixture

// Helpers of the tests of the stroke-length, dynamic balance and incremental charts views on
// the real main window (ctx: { window, page, sideBar }): a generated run opened in it, a view
// shown.

// Opens a generated run of a kind through the runs browser and waits for the end of its
// calculations and of the state machine's cycle.
function openRun(testCase, ctx, spy, support, kind, samples) {
    var folder = support.makeFolder("stroke views " + kind)
    var path = support.writeRun(folder, "ride-" + kind, kind, samples, "ride")
    testCase.verify(path !== "")
    spy.clear()
    ctx.sideBar.runsBrowserItem.browser.openJolRun(support.fileUrl(path))
    spy.wait(120000)
    testCase.tryVerify(function () { return ctx.page.jolMainRun.isOpen })
}

// Shows a view by its side-bar button and waits until the page exchange is over.
function showView(testCase, ctx, view, page) {
    testCase.mouseClick(ctx.sideBar.viewButton(view))
    testCase.tryVerify(function () { return page.visible && !ctx.page.viewStack.busy })
}

// The series of a chart document by object name.
function series(chart, name) {
    return Fixture.byName(chart, name)
}
