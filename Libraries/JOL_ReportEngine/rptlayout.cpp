// How the engine lays the bands of the report pages out over printed pages: the two passes
// of a print, band order, page breaks, records of data bands, grouping and page ranges.
#include "rptengine.h"

#include "rptcrosstabobject.h"

#include <QHash>
#include <QPainter>

#include <algorithm>
#include <limits>

// Tells whether there is something to paint on, which is separate from the draw flag of the
// passes. A run with paint false still goes through the drawing pass with draw true, but no sheet
// is requested from the printer.
bool RptEngine::painting() const
{
    return m_paint && painter && painter->isActive();
}

// In the counting pass draw is false, so the answer is no for any page number.
bool RptEngine::allowPrintPage(bool draw, int page) const
{
    return draw && page >= fromPage && inRange(page);
}

// The current page has to be in the range already, because the first printed page uses the sheet
// the printer starts with. With fromPage 3, going from 2 to 3 asks for no sheet, and going from 3
// to 4 does.
bool RptEngine::allowNewPage(bool draw, int page) const
{
    return draw && curPage >= fromPage && page >= fromPage && inRange(page);
}

bool RptEngine::bandDrawn(bool draw) const
{
    return allowPrintPage(draw, curPage);
}

// Lays the report out twice, first to count pages and then to draw, so that the total is known
// when the first page is drawn. Both passes go through processReport and must break pages at the
// same places for the counts to hold. Returns false for an empty report, a missing printer, a stop
// request or a painter that could not be started.
bool RptEngine::runPrint(QPrinter *printer, bool paint)
{
    if (pageList.isEmpty() || !printer || m_stopRequested.load())
        return false;
    m_failure.clear();
    m_paint = paint;
    m_currentPrinter = printer;
    if (!painter)
        painter = new QPainter();
    bool begun = false;
    // A painter that is already active belongs to a print begun elsewhere and is used as it is.
    // The page settings go to the printer before begin(), which opens the first sheet with them.
    if (paint && !painter->isActive()) {
        setPageSettings(printer, 0);
        begun = painter->begin(printer);
    }
    // When begin() fails the layout still runs to the end, but the result is false.
    const bool painted = !paint || painter->isActive();
    fromPage = printer->fromPage();
    toPage = printer->toPage();

    prepareDataForPrint();
    processGlobalScript();

    // Counting pass: lays everything out without drawing to learn the page counts.
    curPage = 1;
    lineCounter = 0;
    for (int p = 0; p < pageList.size(); ++p) {
        requestDataSetInfo(p);
        reportPage = p;
        openDataSource(p);
        for (QList<int> &list : groupRecNos)
            list.clear();
        recNo = 0;
        // Remembered so that the pages this report page adds can be told from the running number
        // afterwards.
        const int before = curPage;
        // processReport takes the index by reference, so it gets a copy and the loop counter stays
        // out of its reach.
        int page = p;
        processReport(printer, false, page, p == 0);
        totalPages = curPage;
        RptPageObject *pageObject = getPage(p);
        if (!pageObject)
            continue;
        for (RptFieldObject *field : pageObject->crossTabFields()) {
            // The signal comes before the matrix is built, so its receivers can still change the
            // field. The matrices are needed here because crossTabParts is asked for next.
            emit setField(*field);
            if (field->crossTab && !field->crossTab->isMatrixBuilt())
                field->crossTab->buildMatrix();
        }
        // The first report page starts on page 1 without a page break, hence the extra one:
        // running from 1 to 3 gives 3 - 1 + 1 = 3 pages. A later one opens with newPage, so
        // running from 3 to 5 gives 2.
        qint64 count = qint64(curPage) - before + (p == 0 ? 1 : 0);
        const int parts = pageObject->crossTabParts();
        // The first part lies on a page counted already, so three parts add two more.
        if (parts >= 2)
            count += parts - 1;
        pageObject->setPageCount(quint16(qBound<qint64>(0, count, std::numeric_limits<quint16>::max())));
    }

    // Hidden report pages were laid out above as well, but the drawing pass skips them, so the
    // final total is summed anew from the visible ones.
    totalPages = 0;
    for (RptPageObject *page : qAsConst(pageList)) {
        if (page->isVisible())
            totalPages += page->pageCount();
    }
    appliedOrientation = 0;
    if (painter->isActive())
        painter->resetTransform();
    // The second run of the global script comes before the drawing pass and finds the final
    // totalPages already in place.
    processGlobalScript();

    // Drawing pass.
    curPage = 1;
    lineCounter = 0;
    // Marks the first visible report page, not index 0: when the leading pages are hidden, the
    // first one shown still starts on the sheet the printer has open.
    bool first = true;
    for (int p = 0; p < pageList.size(); ++p) {
        RptPageObject *page = pageList.at(p);
        if (!page->isVisible())
            continue;
        for (QList<int> &list : groupRecNos)
            list.clear();
        recNo = 0;
        reportPage = p;
        int index = p;
        processReport(printer, true, index, first);
        first = false;
    }
    // Ends the painter only if this call began it; otherwise its owner goes on drawing with it.
    if (begun)
        painter->end();
    m_paint = false;
    m_currentPrinter = nullptr;
    m_currentField.clear();
    // A stopped print leaves its pages half made: it counts as not written.
    return painted && !m_stopRequested.load();
}

// Lays out one report page for either pass, from the page header down to the report summary. The
// same calls are made with draw on or off, and y carries the next free position from band to band.
void RptEngine::processReport(QPrinter *printer, bool draw, int &reportPage, bool firstPage)
{
    const bool active = painter && painter->isActive();
    if (active) {
        // Undoes any transformation left by the previous report page before save(), so the
        // matching restore() at the end returns to a plain state.
        painter->resetTransform();
        painter->save();
    }
    appliedOrientation = 0;
    if (RptPageObject *page = getPage(reportPage))
        page->resetCrossTabs();
    setPageSettings(printer, reportPage);

    int y = 0;
    if (firstPage) {
        if (draw) {
            drawBackground(draw);
            drawPageFrame(printer);
        }
        // The footer goes on the sheet before the title: a title that runs onto further
        // pages (a cross-tab) leaves its first sheet complete.
        processPHeader(y, draw);
        processPFooter(draw);
        // The title appears here on page 1; report pages that begin later get theirs through
        // newPage.
        if (curPage == 1)
            processRTitle(y, draw);
    } else {
        // Every further report page begins on a new page, and newPage also places its header,
        // footer and title.
        newPage(printer, y, draw, true);
    }
    processGroupHeader(printer, y, draw, reportPage);
    processRSummary(printer, y, draw, reportPage);
    // The state is asked again, because the painter may have stopped being active while the bands
    // were processed; restore() is valid only on an active one.
    if (active && painter->isActive())
        painter->restore();
}

// Moves to the next page and places its fixed bands, leaving y below them. The page number rises
// in both passes and also for pages outside the print range, so numbering does not depend on what
// is printed.
void RptEngine::newPage(QPrinter *printer, int &y, bool draw, bool reportTitle)
{
    if (draw) {
        // The number is raised further down, so the page about to begin is curPage + 1 here.
        if (allowNewPage(draw, curPage + 1) && painting() && printer) {
            printer->newPage();
            drawBackground(true);
            drawPageFrame(printer);
        }
        // Has to happen before the header and footer are placed, because bandDrawn tests curPage
        // to decide whether they are drawn.
        ++curPage;
        emit newPage(curPage);
    } else {
        ++curPage;
    }
    // In mode 2, the HTML output, the position runs on across page changes instead of starting
    // again at the top.
    if (outputMode != 2)
        y = 0;
    processPHeader(y, draw);
    processPFooter(draw);
    if (reportTitle)
        processRTitle(y, draw);
}

RptBandObject *RptEngine::findPageBand(int reportPage, int bandType, int bandNo, int level) const
{
    const RptPageObject *page = getPage(reportPage);
    return page ? page->findBand(bandType, bandNo, level) : nullptr;
}

// Gives the height to keep free at the bottom, which is 0 without a footer band and in HTML
// output, where no footer is drawn.
int RptEngine::pageFooterRoom() const
{
    const RptBandObject *footer = outputMode == 2 ? nullptr : findPageBand(reportPage, RptName::PageFooter);
    return footer ? footer->height : 0;
}

// Template heights are outside input: the arithmetic is wide and the position saturates.
bool RptEngine::fits(int y, int height, qint64 roomBelow) const
{
    // A band may end exactly at the limit. With a usable height of 1000 and 50 kept free, a band
    // of 50 at y 900 fits because 950 <= 950, while one of 51 does not.
    return qint64(y) + height <= qint64(usableHeight()) - roomBelow;
}

// The common path for bands with a fixed template height: break the page if needed, draw, advance.
// A negative roomBelow turns the break off. Page headers depend on that, since newPage places them
// itself and a break there would call newPage again from within; such callers can also pass a null
// printer.
void RptEngine::placeBand(QPrinter *printer, RptBandObject *band, int &y, bool draw, qint64 roomBelow)
{
    if (!band)
        return;
    if (roomBelow >= 0 && !fits(y, band->height, roomBelow))
        newPage(printer, y, draw, false);
    if (bandDrawn(draw))
        drawBandRow(band, y, true);
    // The position advances even when nothing was drawn, which keeps the page breaks of the two
    // passes alike.
    y = RptFieldObject::edge(y, band->height);
}

void RptEngine::processPHeader(int &y, bool draw)
{
    if (outputMode != 2)
        placeBand(nullptr, findPageBand(reportPage, RptName::PageHeader), y, draw, -1);
}

void RptEngine::processRTitle(int &y, bool draw)
{
    placeBand(nullptr, findPageBand(reportPage, RptName::ReportTitle), y, draw, -1);
}

// The footer has a fixed place and does not touch y: with a usable height of 1000 and a footer of
// 50 it starts at 950.
void RptEngine::processPFooter(bool draw)
{
    RptBandObject *band = findPageBand(reportPage, RptName::PageFooter);
    if (!band || outputMode == 2)
        return;
    if (bandDrawn(draw))
        drawBandRow(band, RptFieldObject::edge(usableHeight(), -qint64(band->height)), true);
}

void RptEngine::processMHeader(int &y, int bandNo, bool draw, int &reportPage)
{
    placeBand(nullptr, findPageBand(reportPage, RptName::MasterHeader, bandNo), y, draw, -1);
}

// The page footer is drawn at the bottom of every page (not in HTML output): bands that
// close a list keep clear of it.
void RptEngine::processMFooter(QPrinter *printer, int &y, int bandNo, bool draw, int &reportPage)
{
    placeBand(printer, findPageBand(reportPage, RptName::MasterFooter, bandNo), y, draw, pageFooterRoom());
}

void RptEngine::processRSummary(QPrinter *printer, int &y, bool draw, int &reportPage)
{
    placeBand(printer, findPageBand(reportPage, RptName::ReportSummary), y, draw, pageFooterRoom());
}

// Prints one row for each chosen record of a data band. A row is measured first, moved to a new
// page if it does not fit, and then drawn. recNo is left at the last record printed, so a caller
// that needs another one has to set it again.
void RptEngine::processMasterData(QPrinter *printer, int &y, bool draw, int &reportPage, int bandNo,
                                  QList<int> records)
{
    RptPageObject *page = getPage(reportPage);
    RptBandObject *band = page ? page->findBand(RptName::MasterData, bandNo, 0) : nullptr;
    if (!band)
        return;
    const int footer = pageFooterRoom();
    // A band without a data set name is counted by its band number, one with a name by that data
    // set.
    const int count = band->dsName.isEmpty() ? getRecCount(reportPage, bandNo) : getRecCount(reportPage, band->dsName);
    if (count <= 0)
        return;

    // Only the listed records, in record order; every record when the list is empty.
    std::vector<int> order;
    if (records.isEmpty()) {
        order.resize(size_t(count));
        for (int r = 0; r < count; ++r)
            order[size_t(r)] = r;
    } else {
        // Sorting has to come first, because std::unique removes only neighbouring duplicates.
        // With 5 records, the list 4, 2, 2, 9 becomes 2, 4.
        order.assign(records.begin(), records.end());
        std::sort(order.begin(), order.end());
        order.erase(std::unique(order.begin(), order.end()), order.end());
        order.erase(std::remove_if(order.begin(), order.end(), [count](int r) { return r < 0 || r >= count; }),
                    order.end());
    }
    for (const int r : order) {
        recNo = r;
        ++lineCounter;
        // This call with drawing off comes before the fit test, because the test and the step of y
        // below use realHeight, the height of this row, rather than the template height.
        drawBandRow(band, y, false);
        if (!fits(y, band->realHeight, footer) && outputMode != 2) {
            newPage(printer, y, draw, false);
            // The column headings are repeated at the top of the new page, before the row that
            // caused the break.
            processMHeader(y, bandNo, draw, reportPage);
        }
        if (bandDrawn(draw))
            drawBandRow(band, y, true);
        else
            fillListOfValue(band);
        y = RptFieldObject::edge(y, band->realHeight);
    }
}

// Prints the up to five numbered data bands of a report page, with or without grouping. For a
// grouped band it collects the key values of the records, makes one entry per record, sorts the
// entries if asked, and then walks them, printing a block whenever a key is about to change.
void RptEngine::processGroupHeader(QPrinter *printer, int &y, bool draw, int &reportPage)
{
    if (curPage == 0)
        processPFooter(draw);
    RptPageObject *page = getPage(reportPage);
    if (!page)
        return;
    for (int n = 1; n <= 5; ++n) {
        recNo = 0;
        RptBandObject *groupHeader = page->findBand(RptName::DataGroupHeader, n, 0);
        RptBandObject *groupFooter[3] = {page->findBand(RptName::DataGroupFooter, n, 0),
                                         page->findBand(RptName::DataGroupFooter, n, 1),
                                         page->findBand(RptName::DataGroupFooter, n, 2)};
        RptBandObject *masterHeader = page->findBand(RptName::MasterHeader, n, 0);
        RptBandObject *data = page->findBand(RptName::MasterData, n, 0);
        RptBandObject *masterFooter = page->findBand(RptName::MasterFooter, n, 0);
        const int pageFooterHeight = pageFooterRoom();

        // Empty parts are kept because the position in the list decides the key: in "a,,b" the
        // field b stays the third key.
        const QStringList groupingFields = data && !data->groupingField.isEmpty()
                                               ? data->groupingField.split(QLatin1Char(','), Qt::KeepEmptyParts)
                                               : QStringList();
        // Without grouping, or without a data band at all, the header and footer are still placed,
        // and the empty list asks for every record.
        if (groupingFields.isEmpty()) {
            processMHeader(y, n, draw, reportPage);
            processMasterData(printer, y, draw, reportPage, n, {});
            processMFooter(printer, y, n, draw, reportPage);
            continue;
        }

        // Collect the grouping values of every record.
        fillListOfValue(data);
        const int count = data->dsName.isEmpty() ? getRecCount(reportPage, n) : getRecCount(reportPage, data->dsName);
        // Goes through the records once before anything is printed, as the sorting below needs the
        // keys of all of them.
        for (int r = 0; r < count; ++r) {
            recNo = r;
            for (const QString &field : groupingFields)
                sectionField(data, field, false, true, QString(), QString());
        }

        // One entry per record with up to three keys.
        groupSortList.clear();
        // Maps a record number to its place in groupSortList, so the second and third key find the
        // entry that the first one created.
        QHash<int, int> entryOfRecord;
        for (int i = 0; i < groupingFields.size(); ++i) {
            QString name = groupingFields.at(i);
            // Brackets are dropped so that a field written as [city] matches the plain name in
            // valueList.
            name.remove(QLatin1Char('['));
            name.remove(QLatin1Char(']'));
            for (const ValueEntry &value : qAsConst(valueList)) {
                // valueList also holds values of other report pages and fields, which must not
                // become entries here.
                if (value.reportPage != reportPage || value.name != name)
                    continue;
                int index = entryOfRecord.value(value.recNo, -1);
                if (index < 0) {
                    index = groupSortList.size();
                    entryOfRecord.insert(value.recNo, index);
                    GroupSortEntry entry;
                    entry.recNo = value.recNo;
                    groupSortList.append(entry);
                }
                GroupSortEntry &entry = groupSortList[index];
                const QString key = value.value.toString();
                // Three keys are kept, matching the three footer levels; a fourth grouping field
                // changes no key.
                if (i == 0)
                    entry.key1 = key;
                else if (i == 1)
                    entry.key2 = key;
                else if (i == 2)
                    entry.key3 = key;
            }
        }
        if (data->sortDataInGroup) {
            // Keys are compared as text, so "10" comes before "9". The sort is stable, so records
            // with equal keys keep their order. Without sorting, a key that returns later opens a
            // second group.
            std::stable_sort(groupSortList.begin(), groupSortList.end(),
                             [](const GroupSortEntry &a, const GroupSortEntry &b) {
                                 if (a.key1 != b.key1)
                                     return a.key1 < b.key1;
                                 if (a.key2 != b.key2)
                                     return a.key2 < b.key2;
                                 return a.key3 < b.key3;
                             });
        }

        if (masterHeader && !masterHeader->showInGroup)
            processMHeader(y, n, draw, reportPage);

        // Room kept free below group bands: a page footer of 50 and a master footer of 30 leave 80
        // at the bottom.
        const qint64 headerRoom = qint64(pageFooterHeight) + (masterFooter ? masterFooter->height : 0);
        QList<int> running;
        int groupCounter = 0;
        bool levelZeroStart = true;
        // The loop walks its own copy, so changes to groupSortList while bands are processed do
        // not disturb it.
        const QList<GroupSortEntry> entries = groupSortList;
        for (int k = 0; k < entries.size(); ++k) {
            const GroupSortEntry &e = entries.at(k);
            const bool last = k == entries.size() - 1;
            // Looks one entry ahead, so a group is closed at its last record: first keys A, A, B
            // give a change at the second and third entry. The last entry counts as a change on
            // all levels, which closes the groups still open.
            const bool change0 = last || e.key1 != entries.at(k + 1).key1;
            const bool change1 = last || e.key2 != entries.at(k + 1).key2;
            const bool change2 = last || e.key3 != entries.at(k + 1).key3;
            running.append(e.recNo);
            // All three levels collect the record here and are emptied separately further down, so
            // an outer level keeps the records of several inner groups.
            for (QList<int> &list : groupRecNos)
                list.append(e.recNo);
            if (!change0 && !change1 && !change2)
                continue;

            ++groupCounter;
            // The group header is placed with the last record of its block as the current one,
            // since the block is known only once its end is reached.
            recNo = e.recNo;
            if (levelZeroStart) {
                // The counter keeps the first group on the page where the list starts; only later
                // top-level groups are moved to a new page.
                if (data->startNewPage && groupCounter > 1)
                    newPage(printer, y, draw, false);
                placeBand(printer, groupHeader, y, draw, headerRoom);
            } else if (groupHeader && groupHeader->groupHeaderEachlevel) {
                placeBand(printer, groupHeader, y, draw, headerRoom);
            }
            if (masterHeader && masterHeader->showInGroup)
                processMHeader(y, n, draw, reportPage);
            processMasterData(printer, y, draw, reportPage, n, running);
            if (masterFooter && masterFooter->showInGroup)
                processMFooter(printer, y, n, draw, reportPage);

            // processMasterData has moved recNo through the rows, so it is set back before the
            // footers use it.
            recNo = e.recNo;
            // Footers close from the innermost level outwards. The deepest one comes with any
            // change, since every change ends a block.
            placeBand(printer, groupFooter[2], y, draw, headerRoom);
            // change1 compares the second key alone, so going from A, x to B, x does not set it.
            // Testing change0 as well closes the inner group when the outer one ends.
            if (change1 || change0)
                placeBand(printer, groupFooter[1], y, draw, headerRoom);
            if (change0)
                placeBand(printer, groupFooter[0], y, draw, headerRoom);

            // The lists are emptied only after the footers are placed, so during the footers they
            // still hold the records of the group being closed.
            groupRecNos[2].clear();
            if (change1 || change0)
                groupRecNos[1].clear();
            if (change0) {
                groupRecNos[0].clear();
                levelZeroStart = true;
                if (data->startNewNumeration)
                    lineCounter = 0;
            } else {
                levelZeroStart = false;
            }
            running.clear();
        }

        // A master footer that is not repeated in the groups closes the whole list once, also when
        // there were no records.
        if (masterFooter && !masterFooter->showInGroup)
            processMFooter(printer, y, n, draw, reportPage);
    }
}
