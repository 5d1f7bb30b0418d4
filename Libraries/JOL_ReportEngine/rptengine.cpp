/*
 * Turns an XML report template into page objects and prepares their script engines, data sources
 * and record counts. loadReport() puts the parsed template into m_xmlDoc, and
 * makeReportObjectStructure() builds the pages from it. A page number is the position of its
 * Report element, so the document and pageList are indexed alike. prepareDataForPrint() rebuilds
 * the pages and empties dsInfoList, which requestDataSetInfo() and openDataSource() then fill. A
 * rebuild deletes the old pages and data sources, so pointers to them must not be kept across one.
 */
#include "rptengine.h"

#include "rptdatasources.h"
#include "rptscriptengine.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QPainter>

// The engine has no parent, so the caller owns it and has to delete it.
RptEngine *createRptEngine()
{
    return new RptEngine(nullptr);
}

RptEngine::RptEngine(QObject *parent) : QObject(parent)
{
    // Registered by name so that Qt's meta-object system can carry both types in signals and in
    // the pageList property.
    qRegisterMetaType<DataSetInfo>("DataSetInfo");
    qRegisterMetaType<PageList>("PageList");
    // Pointers to the three member pointers let one loop create and wire the engines alike. Each
    // engine is a child of this object, so the destructor does not delete them itself.
    RptScriptEngine **engines[] = {&scriptEngine1, &scriptEngine2, &scriptEngine3};
    for (RptScriptEngine **e : engines) {
        *e = new RptScriptEngine(this);
        (*e)->setValueList(&valueList);
        (*e)->setSortList(&groupSortList);
        // The bound has to match the size of groupRecNos. The engines get the addresses of these
        // lists, so the lists are emptied in place between runs.
        for (int level = 0; level < 3; ++level)
            (*e)->setGroupList(level, &groupRecNos[level]);
        // A template's expression that runs too long would print its error into the report:
        // the output stops instead, naming the field. The script engines stay usable.
        (*e)->setInterruptHandler([this] {
            // Keeps the first failure only. After stop() the flag is already set, so an
            // interruption the host asked for is not reported as the template's fault.
            if (m_failure.isEmpty() && !m_stopRequested.load()) {
                m_failure = m_currentField.isEmpty()
                                ? tr("The report template's script ran too long and was stopped.")
                                : tr("The expression of the field \"%1\" ran too long and was stopped.")
                                      .arg(m_currentField);
            }
            // Set after the test above: setting it earlier would make that test fail and leave
            // failure() empty.
            m_stopRequested.store(true);
        });
    }
    // Until a template is loaded the document holds just a doctype. Its documentElement() is null,
    // so the walks over Report elements find nothing.
    QDomImplementation impl;
    m_xmlDoc = QDomDocument(impl.createDocumentType(QStringLiteral("Reports"), QString(), QString()));
}

RptEngine::~RptEngine()
{
    clearObject();
    // The painter goes before the printer, because a QPainter must not stay active on a device
    // that is already destroyed.
    delete painter;
    painter = nullptr;
    delete printer;
    printer = nullptr;
}

void RptEngine::clearObject()
{
    // Sources go first, while pageList still leads to the pages whose source pointers must be
    // reset.
    deleteDataSources();
    // Deleting a page fires the destroyed handler that removes it from pageList. Moving the list
    // out first keeps qDeleteAll() from walking a list that shrinks under it.
    const PageList pages = std::move(pageList);
    pageList.clear();
    qDeleteAll(pages);
}

void RptEngine::deleteDataSources()
{
    // The pages hold plain pointers to the sources, so these are nulled before the sources are
    // deleted and no page is left with a dangling one.
    for (RptPageObject *page : qAsConst(pageList)) {
        page->dataSource = nullptr;
        page->sqlDataSource = nullptr;
    }
    const QObjectList sources = std::move(m_dataSources);
    m_dataSources.clear();
    qDeleteAll(sources);
}

void RptEngine::clearValues()
{
    // The list, its index and the count of indexed entries describe the same values and must be
    // emptied together; a stale index would report values that are gone.
    valueList.clear();
    m_valueIndex.clear();
    m_indexedValues = 0;
    for (QList<int> &list : groupRecNos)
        list.clear();
}

namespace {

// Real templates are a few levels deep and hold their images inline: far below both bounds.
constexpr qint64 MaxTemplateBytes = qint64(64) << 20;
// The root element counts as level 1, so a template with 64 levels is accepted and one with 65 is
// refused.
constexpr int MaxTemplateDepth = 64;

// Deepest element nesting of an XML text, read without recursion; a text that stops being
// well-formed is measured up to that point (the DOM parser then refuses it).
int nestingDepth(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    int depth = 0;
    int deepest = 0;
    while (!reader.atEnd() && !reader.hasError()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // For a root with two childless children the depth runs 1, 2, 1, 2, 1, 0 and the
            // result is 2.
            deepest = qMax(deepest, ++depth);
            // The answer is settled once the bound is passed, so the rest of the text is not read
            // and the result is 65.
            if (deepest > MaxTemplateDepth)
                break;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return deepest;
}

} // namespace

bool RptEngine::loadReport(const QString &fileName)
{
    QFile file(fileName);
    // A named pipe would hold the report's thread until another process writes to it.
    const QFileInfo info(fileName);
    // A path that does not exist passes this test and is refused by open() below.
    if (info.exists() && !info.isFile()) {
        qWarning() << "Report template is not a regular file:" << fileName;
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Report file not found";
        return false;
    }
    // From here on the collected values are gone even if a later check refuses the file, while the
    // loaded document and its pages stay as they were.
    clearValues();
    // Templates are outside input: one far larger or deeper than any real one is refused
    // before the DOM parser, which recurses once per level, ever sees it.
    if (file.size() > MaxTemplateBytes) {
        qWarning() << "Report template too large:" << fileName;
        return false;
    }
    // What the file holds and one byte more (a file that grew since is still caught), never
    // a buffer of the cap's size for a template of a few kilobytes.
    const QByteArray bytes = file.read(qBound<qint64>(1, file.size() + 1, MaxTemplateBytes + 1));
    // True only when the read reached its upper limit of MaxTemplateBytes + 1, which means the
    // file grew after the first size test.
    if (bytes.size() > MaxTemplateBytes) {
        qWarning() << "Report template too large:" << fileName;
        return false;
    }
    if (nestingDepth(bytes) > MaxTemplateDepth) {
        qWarning() << "Report template nested too deeply:" << fileName;
        return false;
    }
    // Parsing goes into a local document, so a text that is not well-formed cannot damage the one
    // in m_xmlDoc.
    QDomDocument doc;
    if (!doc.setContent(bytes))
        return false;  // the document loaded before stays in force
    m_xmlDoc = doc;
    makeReportObjectStructure();
    return true;
}

bool RptEngine::loadReport(const QDomDocument &xmlDoc)
{
    // Copies of a QDomDocument share one tree: changes the caller makes to it later show up at the
    // next rebuild of the pages.
    m_xmlDoc = xmlDoc;
    clearValues();
    makeReportObjectStructure();
    return true;
}

void RptEngine::makeReportObjectStructure()
{
    clearObject();
    const QDomElement root = m_xmlDoc.documentElement();
    for (QDomNode n = root.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement())
            continue;
        const QDomElement e = n.toElement();
        if (e.tagName() == QLatin1String("Report")) {
            auto *page = new RptPageObject(this, this);
            pageList.append(page);
            // A page deleted elsewhere drops out of pageList by itself. Only its address is
            // compared, since the object is already being destroyed.
            connect(page, &QObject::destroyed, this, [this, page] { pageList.removeAll(page); });
            page->loadFromXML(e);
        } else if (e.tagName() == QLatin1String("Script")) {
            // Script text counts only when it is the element's first child and a CDATA section;
            // with several such elements the last one wins.
            if (e.firstChild().isCDATASection())
                globalScript = e.firstChild().toCDATASection().data();
        }
    }
}

// Null for a number out of range, which the callers here treat as nothing to do.
RptPageObject *RptEngine::getPage(int pageNo) const
{
    return pageNo >= 0 && pageNo < pageList.size() ? pageList.at(pageNo) : nullptr;
}

QDomElement RptEngine::getBand(RptName::BandType type, const QDomElement &element)
{
    const QString name = RptName::bandTypeName(type);
    for (QDomElement band = element.firstChildElement(QStringLiteral("ReportBand")); !band.isNull();
         band = band.nextSiblingElement(QStringLiteral("ReportBand"))) {
        // A missing type attribute reads as an empty string, so without the isEmpty() test a type
        // that has no name would match a band that has no type.
        if (!name.isEmpty() && band.attribute(QStringLiteral("type")) == name)
            return band;
    }
    return QDomElement();
}

// The order of the three steps decides the result. A name in the first list wins over the picture
// attribute, which in turn wins over the second list: with picture="logo", a "circle" stays a
// circle but a "line" becomes an image. A missing type counts as "label", and an unknown one
// without a picture ends as a label too.
int RptEngine::getFieldType(const QDomElement &element)
{
    const QString type = element.attribute(QStringLiteral("type"), QStringLiteral("label"));
    // Compared exactly as templates spell them; a changed string would send its fields on to the
    // later steps.
    static const QList<QPair<QLatin1String, int>> first = {
        {QLatin1String("barcode"), RptName::barcode},
        {QLatin1String("reactangle"), RptName::reactangle},
        {QLatin1String("roundedReactangle"), RptName::roundedReactangle},
        {QLatin1String("circle"), RptName::circle},
        {QLatin1String("triangle"), RptName::triangle},
        {QLatin1String("rhombus"), RptName::rhombus},
        {QLatin1String("textRich"), RptName::textRich},
        {QLatin1String("label"), RptName::label},
        {QLatin1String("labelImage"), RptName::labelImage},
        {QLatin1String("image"), RptName::image}};
    for (const auto &entry : first) {
        if (type == entry.first)
            return entry.second;
    }
    // An empty picture attribute also makes an image, because just the value "text" is excluded.
    if (element.hasAttribute(QStringLiteral("picture"))
        && element.attribute(QStringLiteral("picture")) != QLatin1String("text"))
        return RptName::image;
    static const QList<QPair<QLatin1String, int>> second = {{QLatin1String("diagram"), RptName::diagram},
                                                             {QLatin1String("line"), RptName::line},
                                                             {QLatin1String("DatabaseImage"), RptName::DatabaseImage},
                                                             {QLatin1String("crossTab"), RptName::crossTab}};
    for (const auto &entry : second) {
        if (type == entry.first)
            return entry.second;
    }
    return RptName::label;
}

QString RptEngine::getFieldTypeName(RptName::FieldType type)
{
    // Indexed by the enum's numeric value, so the order has to follow RptName::FieldType. Values
    // outside 0 to 13 give "label".
    static const char *const names[] = {"label",     "labelImage", "textRich", "image",   "diagram",
                                        "reactangle", "roundedReactangle", "circle", "triangle", "rhombus",
                                        "line",      "barcode",    "DatabaseImage", "crossTab"};
    const int i = int(type);
    return i >= 0 && i < int(sizeof(names) / sizeof(names[0])) ? QString::fromLatin1(names[i])
                                                                : QStringLiteral("label");
}

Qt::Alignment RptEngine::getAligment(const QDomElement &element)
{
    // Starts with no flags, and each axis adds at most one: "hCenter" with "vBottom" gives
    // AlignHCenter | AlignBottom. An absent or unknown value leaves its axis unset.
    Qt::Alignment result;
    const QString h = element.attribute(QStringLiteral("aligmentH"));
    if (h == QLatin1String("hJustify"))
        result |= Qt::AlignJustify;
    else if (h == QLatin1String("hCenter"))
        result |= Qt::AlignHCenter;
    else if (h == QLatin1String("hLeft"))
        result |= Qt::AlignLeft;
    else if (h == QLatin1String("hRight"))
        result |= Qt::AlignRight;
    const QString v = element.attribute(QStringLiteral("aligmentV"));
    if (v == QLatin1String("vCenter"))
        result |= Qt::AlignVCenter;
    else if (v == QLatin1String("vBottom"))
        result |= Qt::AlignBottom;
    else if (v == QLatin1String("vTop"))
        result |= Qt::AlignTop;
    return result;
}

Qt::PenStyle RptEngine::getPenStyle(const QString &style)
{
    if (style == QLatin1String("dashed"))
        return Qt::DashLine;
    if (style == QLatin1String("dotted"))
        return Qt::DotLine;
    if (style == QLatin1String("dot-dash"))
        return Qt::DashDotLine;
    if (style == QLatin1String("dot-dot-dash"))
        return Qt::DashDotDotLine;
    // An empty or unknown style is drawn solid.
    return Qt::SolidLine;
}

bool RptEngine::setPainter(QPainter *value)
{
    // The first painter stays. An accepted one belongs to the engine, which deletes it in the
    // destructor; on false the caller keeps ownership. setPrinter() follows the same rule.
    if (painter)
        return false;
    painter = value;
    return true;
}

bool RptEngine::setPrinter(QPrinter *value)
{
    if (printer)
        return false;
    printer = value;
    return true;
}

void RptEngine::setBackgroundImage(QPixmap &image)
{
    backgroundImage = &image;
}

void RptEngine::setBackgroundImage(const QPixmap &image)
{
    // backgroundImage is a plain pointer, so the copy lives in a member; pointing at the argument
    // would dangle once a temporary ends.
    m_ownBackground = image;
    backgroundImage = &m_ownBackground;
}

void RptEngine::stop()
{
    // Set before the engines are interrupted, so an interrupt handler that runs as a result finds
    // it and records no failure.
    m_stopRequested.store(true);
    // A script running now ends at once; later ones are interrupted as they start.
    for (RptScriptEngine *e : {scriptEngine1, scriptEngine2, scriptEngine3})
        e->setInterrupted(true);
}

void RptEngine::setScriptTimeout(int msec)
{
    for (RptScriptEngine *e : {scriptEngine1, scriptEngine2, scriptEngine3})
        e->setScriptTimeout(msec);
}

// --- Data ----------------------------------------------------------------------------------------

void RptEngine::setUserSqlConnection(int reportPage, QString dsName, QString dbType, QString dbName, QString dbHost,
                                     QString dbUser, QString dbPassword, int dbPort, QString dbConnectionName,
                                     QString sqlQuery, QString dbCoding, QString charsetCoding)
{
    // Kept in the engine rather than in a page, so it can be set before a template is loaded and
    // outlives rebuilds. prepareDataForPrint() copies it into the page it names.
    userSqlConnection.active = true;
    userSqlConnection.reportPage = reportPage;
    userSqlConnection.dsName = dsName;
    userSqlConnection.dbType = dbType;
    userSqlConnection.dbName = dbName;
    userSqlConnection.dbHost = dbHost;
    userSqlConnection.dbUser = dbUser;
    userSqlConnection.dbPassword = dbPassword;
    userSqlConnection.dbPort = dbPort;
    userSqlConnection.dbConnectionName = dbConnectionName;
    userSqlConnection.sqlQuery = sqlQuery;
    userSqlConnection.dbCoding = dbCoding;
    userSqlConnection.charsetCoding = charsetCoding;
}

void RptEngine::setUserSqlConnection(int &reportPage, const RptSqlConnection &connection)
{
    // Stored in the page object, so it lasts until the pages are next rebuilt. An unknown page
    // number is ignored.
    if (RptPageObject *page = getPage(reportPage))
        page->sqlConnection = connection;
}

void RptEngine::getUserSqlConnection(int &reportPage, RptSqlConnection &connection)
{
    // For an unknown page the caller's connection is left untouched.
    if (RptPageObject *page = getPage(reportPage))
        connection = page->sqlConnection;
}

void RptEngine::activateUserSqlConnection(int reportPage, bool active)
{
    // The flag decides whether openDataSource() uses this connection or the template's own
    // DataSource elements.
    if (RptPageObject *page = getPage(reportPage))
        page->sqlConnection.active = active;
}

namespace {
// Record counts are looked up by band number or by data source name alike.
template <typename Match>
bool setMatchingCounts(QList<DataSetInfo> &list, Match match, int recordCount)
{
    // Updates each match, not just the first, so one source that feeds several bands sets all
    // their counts. Nothing is added to the list: false tells the caller that no entry exists yet.
    bool matched = false;
    for (DataSetInfo &info : list) {
        if (match(info)) {
            info.recordCount = recordCount;
            matched = true;
        }
    }
    return matched;
}

template <typename Match>
int lastMatchingCount(const QList<DataSetInfo> &list, Match match)
{
    // The last match wins. Zero also stands for no entry at all, so it does not prove that a
    // source is empty.
    int count = 0;
    for (const DataSetInfo &info : list) {
        if (match(info))
            count = info.recordCount;
    }
    return count;
}
} // namespace

bool RptEngine::setRecCount(int reportPage, int dataBandNo, int recordCount)
{
    return setMatchingCounts(
        dsInfoList, [&](const DataSetInfo &i) { return i.reportPage == reportPage && i.dataBandNo == dataBandNo; },
        recordCount);
}

bool RptEngine::setRecCount(int reportPage, QString dsName, int recordCount)
{
    return setMatchingCounts(
        dsInfoList, [&](const DataSetInfo &i) { return i.reportPage == reportPage && i.dsName == dsName; }, recordCount);
}

int RptEngine::getRecCount(int reportPage, int dataBandNo)
{
    return lastMatchingCount(
        dsInfoList, [&](const DataSetInfo &i) { return i.reportPage == reportPage && i.dataBandNo == dataBandNo; });
}

int RptEngine::getRecCount(int reportPage, QString dsName)
{
    return lastMatchingCount(dsInfoList,
                             [&](const DataSetInfo &i) { return i.reportPage == reportPage && i.dsName == dsName; });
}

void RptEngine::registerRecordCount(int reportPage, const QString &dsName, int count)
{
    // Tries the name first, then band 1, then a new entry. With "orders" on band 1 and "lines" on
    // band 2, a count of 40 for "lines" goes to band 2, while 40 for a name not in the list goes
    // to band 1.
    if (setRecCount(reportPage, dsName, count))
        return;
    if (setRecCount(reportPage, 1, count))
        return;
    // Reached when the page has neither an entry of that name nor one for band 1.
    dsInfoList.append(DataSetInfo{dsName, reportPage, 1, count});
}

void RptEngine::openDataSource(int &reportPage)
{
    RptPageObject *page = getPage(reportPage);
    if (!page)
        return;
    // An active connection of the page replaces the template's sources: the branch returns before
    // any DataSource element is read.
    if (page->sqlConnection.active) {
        auto *sql = new RptSql(this);
        // Recorded before the query is opened, so deleteDataSources() frees the source even if
        // opening fails.
        m_dataSources.append(sql);
        sql->setConnection(page->sqlConnection);
        sql->setObjectName(page->sqlConnection.dsName);
        page->sqlDataSource = sql;
        // A failed query registers no count, so whatever count the host gave stays in force.
        if (sql->openQuery())
            registerRecordCount(reportPage, sql->name(), sql->getRecordCount());
        return;
    }

    QDomElement report;
    // Counts Report elements in document order, just as makeReportObjectStructure() appends pages,
    // so the index names the same page in both.
    int index = 0;
    for (QDomElement e = m_xmlDoc.documentElement().firstChildElement(QStringLiteral("Report")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("Report")), ++index) {
        if (index == reportPage) {
            report = e;
            break;
        }
    }
    // If no element matched, report is null and the loop does not run. With several sources of one
    // kind the page points to the last, yet the earlier ones stay owned and their counts are
    // registered.
    for (QDomElement ds = report.firstChildElement(QStringLiteral("DataSource")); !ds.isNull();
         ds = ds.nextSiblingElement(QStringLiteral("DataSource"))) {
        const QString type = ds.attribute(QStringLiteral("type"));
        if (type == QLatin1String("SQL")) {
            if (!m_sqlSourcesAllowed) {
                qWarning().noquote() << "SQL data source refused: the host has not allowed SQL data sources";
                continue;
            }
            auto *sql = new RptSql(this);
            m_dataSources.append(sql);
            sql->loadXML(ds);
            page->sqlDataSource = sql;
            if (sql->openQuery())
                registerRecordCount(reportPage, sql->name(), sql->getRecordCount());
        } else if (type == QLatin1String("INLINE")) {
            RptDsAbstract *source = nullptr;
            if (ds.attribute(QStringLiteral("plugin")).isEmpty()) {
                source = new RptDsInline(this);
            } else {
                auto *plugin = new RptDsPlugin(this);
                // Handed over before loadXML(), so the source knows its permitted folder by the
                // time it reads the element.
                plugin->setAllowedFolder(m_pluginFolder);
                source = plugin;
            }
            m_dataSources.append(source);
            source->loadXML(ds);
            registerRecordCount(reportPage, source->name(), source->getRecordCount());
            page->dataSource = source;
        }
    }
}

QString RptEngine::refusedDataSource() const
{
    // Applies the same tests as openDataSource() to the document alone, without opening anything,
    // and reports the first refusal found on any page.
    int index = 0;
    for (QDomElement report = m_xmlDoc.documentElement().firstChildElement(QStringLiteral("Report")); !report.isNull();
         report = report.nextSiblingElement(QStringLiteral("Report")), ++index) {
        // The host's own connection replaces the template's sources of its page.
        if (userSqlConnection.active && userSqlConnection.reportPage == index)
            continue;
        for (QDomElement ds = report.firstChildElement(QStringLiteral("DataSource")); !ds.isNull();
             ds = ds.nextSiblingElement(QStringLiteral("DataSource"))) {
            const QString type = ds.attribute(QStringLiteral("type"));
            QString reason;
            if (type == QLatin1String("SQL") && !m_sqlSourcesAllowed)
                reason = tr("the program does not let report templates open databases");
            else if (type == QLatin1String("INLINE") && !ds.attribute(QStringLiteral("plugin")).isEmpty())
                reason = RptDsPlugin::refusal(m_pluginFolder, ds.attribute(QStringLiteral("plugin")));
            if (reason.isEmpty())
                continue;
            const QString name = ds.attribute(QStringLiteral("name"));
            // Both values go into a single arg() call, so a name that itself contains "%2" is not
            // expanded. A source without a name is called by its type, such as "SQL".
            return tr("The data source \"%1\" of the report template was refused: %2.")
                .arg(name.isEmpty() ? type : name, reason);
        }
    }
    return QString();
}

void RptEngine::prepareDataForPrint()
{
    clearValues();
    // Has to come before the connection is applied: the rebuild replaces the page objects, and a
    // connection set earlier would be lost with them.
    makeReportObjectStructure();
    if (userSqlConnection.active) {
        if (RptPageObject *page = getPage(userSqlConnection.reportPage))
            page->sqlConnection = userSqlConnection;
    }
    // requestDataSetInfo() appends without looking for existing entries, so counts left from an
    // earlier print would show up twice.
    dsInfoList.clear();
}

void RptEngine::requestDataSetInfo(int reportPage)
{
    RptPageObject *page = getPage(reportPage);
    if (!page)
        return;
    // Band numbers in ascending order, visiting only numbers that exist: a template's number
    // may be huge.
    QList<int> numbers;
    for (RptBandObject *band : qAsConst(page->bandList)) {
        // Several bands may share a number, but the host is asked once for each: bands 3, 1, 3 and
        // 0 give the requests 1 and 3.
        if (band->type == RptName::MasterData && band->bandNo >= 1 && !numbers.contains(band->bandNo))
            numbers.append(band->bandNo);
    }
    std::sort(numbers.begin(), numbers.end());
    for (int n : qAsConst(numbers)) {
        RptBandObject *band = page->findBand(RptName::MasterData, n, 0);
        // The count starts at zero, which is what remains if the host does not answer.
        DataSetInfo info{band->dsName, reportPage, n, 0};
        // The signal passes info by reference, so a directly connected slot fills in recordCount
        // before the entry is appended below. Appending first would store the unanswered copy.
        emit setDSInfo(info);
        dsInfoList.append(info);
    }
}
