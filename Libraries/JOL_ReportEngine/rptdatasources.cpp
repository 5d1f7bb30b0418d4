/*
 * Supplies the report with records from an SQL query, from rows written into the template or from
 * a plugin library, all behind one interface of a record count and a field's text. Each loadXML
 * reads the source's settings from its element. The inline source is then ready, while RptSql has
 * only registered its connection and needs openQuery before values can be read. The plugin source
 * needs setAllowedFolder before loadXML, and passes later requests on to the plugin's object by
 * method name. Record numbers start at 0, and a value that cannot be found comes back as empty
 * text.
 */
#include "rptdatasources.h"

#include "rptengine.h"
#include "rptimage.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextCodec>

RptDsAbstract::RptDsAbstract(QObject *parent) : QObject(parent) {}

int RptDsAbstract::getRecordCount()
{
    return m_recordCount;
}

// ---------------------------------------------------------------------------------------------
RptSql::RptSql(RptEngine *parent) : RptDsAbstract(parent) {}

RptSql::~RptSql() = default;

void RptSql::loadXML(const QDomElement &element)
{
    RptSqlConnection c;
    c.dsName = element.attribute(QStringLiteral("name"));
    c.dbType = element.attribute(QStringLiteral("dbType"));
    c.dbName = element.attribute(QStringLiteral("dbName"));
    c.dbHost = element.attribute(QStringLiteral("dbHost"));
    c.dbUser = element.attribute(QStringLiteral("dbUser"));
    c.dbPassword = element.attribute(QStringLiteral("dbPassword"));
    // A missing or unreadable port becomes 0, which setConnection takes as leaving the driver's
    // default.
    c.dbPort = element.attribute(QStringLiteral("dbPort")).toInt();
    c.dbConnectionName = element.attribute(QStringLiteral("dbConnectionName"));
    c.sqlQuery = element.text().trimmed();
    c.dbCoding = element.attribute(QStringLiteral("dbCoding"));
    c.charsetCoding = element.attribute(QStringLiteral("charsetCoding"));
    setConnection(c);
}

void RptSql::setConnection(const RptSqlConnection &connection)
{
    m_connection = connection;
    // The query holds a handle to the old connection, so it has to go before removeDatabase is
    // called.
    m_query.reset();
    // Connection names are shared by the whole process, and a blank one means Qt's default
    // connection. Sources that are to be open together need different names.
    const QString connName = connection.dbConnectionName.isEmpty()
                                 ? QString::fromLatin1(QSqlDatabase::defaultConnection)
                                 : connection.dbConnectionName;
    // Replace an earlier connection of that name; no handle to it may stay open here.
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(connName))
        QSqlDatabase::removeDatabase(connName);
    // This only registers the connection and its settings; openQuery does the connecting.
    m_db = QSqlDatabase::addDatabase(connection.dbType, connName);
    m_db.setDatabaseName(connection.dbName);
    m_db.setHostName(connection.dbHost);
    m_db.setUserName(connection.dbUser);
    m_db.setPassword(connection.dbPassword);
    if (connection.dbPort != 0)
        m_db.setPort(connection.dbPort);
    setObjectName(connection.dsName);
    m_name = connection.dsName;
}

// The coding becomes part of the statement text, hence the check on its characters. QMYSQL with
// utf8mb4 gives "SET NAMES utf8mb4"; a coding with a hyphen, or the QSQLITE driver, gives empty
// text and openQuery skips the step.
QString RptSql::setNamesStatement(const QString &driverName, const QString &coding)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (coding.isEmpty() || !driverName.contains(QLatin1String("MYSQL")) || !plain.match(coding).hasMatch())
        return QString();
    return QStringLiteral("SET NAMES ") + coding;
}

bool RptSql::openQuery()
{
    // A failed open does not return here: running the query on the closed database fails as well,
    // which sets the record count to 0 and returns false.
    if (m_db.open()) {
        qDebug() << "open DB";
    } else {
        // The driver's text names the failure; the settings (the password above all) stay out.
        qWarning().noquote() << "Failed open DB" << m_db.lastError().text();
    }
    m_query.reset(new QSqlQuery(m_db));
    const QString setNames = setNamesStatement(m_connection.dbType, m_connection.dbCoding);
    if (!setNames.isEmpty())
        m_query->exec(setNames);
    if (!m_connection.charsetCoding.isEmpty()) {
        // This changes the locale codec of the whole process, not just of this connection. An
        // unknown name leaves the codec as it was.
        if (QTextCodec *codec = QTextCodec::codecForName(m_connection.charsetCoding.toLatin1()))
            QTextCodec::setCodecForLocale(codec);
    }
    m_fieldNames.clear();
    m_rows.clear();
    if (m_query->exec(m_connection.sqlQuery) && m_query->isActive()) {
        // Counted by moving to the last record, since not every driver reports a result size. With
        // 3 records at() is 2, so the count is 3; an empty result makes last() fail and gives 0.
        m_recordCount = m_query->last() ? m_query->at() + 1 : 0;
        const QSqlRecord record = m_query->record();
        for (int i = 0; i < record.count(); ++i)
            m_fieldNames.append(record.fieldName(i));
        m_fieldCount = m_fieldNames.size();
        // last() left the query on the final record, so the copy has to start from the first one
        // again.
        if (m_query->first()) {
            do {
                QStringList row;
                for (int i = 0; i < record.count(); ++i)
                    row.append(m_query->value(i).toString());
                m_rows.append(row);
            } while (m_query->next());
        }
        // The loop ran past the end; this puts the query back on a valid record.
        m_query->first();
        return true;
    }
    m_recordCount = 0;
    qWarning().noquote() << m_query->lastError().text();
    return false;
}

bool RptSql::seekRecord(int recNo)
{
    if (!m_query || !m_query->isActive()) {
        qDebug() << "Query is not active";
        return false;
    }
    // With 3 records, 0 to 2 are accepted. The query stays on the record found, and the callers
    // read their column from there.
    if (recNo < 0 || recNo >= getRecordCount()) {
        qDebug() << "recNo more than recordCount";
        return false;
    }
    return m_query->seek(recNo);
}

QString RptSql::getFieldValue(const QString &fieldName, int recNo)
{
    if (!m_query || !m_query->isActive()) {
        qDebug() << "Query is not active";
        return QString();
    }
    if (fieldName == QLatin1String("fieldName"))
        return QStringLiteral("as");
    if (!seekRecord(recNo))
        return QString();
    // An unknown column, a failed seek and an empty database value all give empty text, so a
    // caller cannot tell them apart.
    const int column = m_query->record().indexOf(fieldName);
    return column < 0 ? QString() : m_query->value(column).toString();
}

QImage RptSql::getFieldImage(const QString &fieldName, int recNo)
{
    if (!seekRecord(recNo))
        return QImage();
    const int column = m_query->record().indexOf(fieldName);
    if (column < 0)
        return QImage();
    // Image data is taken as raw bytes from the query, because a detour through text could damage
    // it.
    return RptImage::decode(m_query->value(column).toByteArray());
}

// ---------------------------------------------------------------------------------------------
RptDsInline::RptDsInline(QObject *parent) : RptDsAbstract(parent) {}

void RptDsInline::loadXML(const QDomElement &element)
{
    m_name = element.attribute(QStringLiteral("name"));
    setObjectName(m_name);
    m_recordCount = element.attribute(QStringLiteral("rowCount")).toInt();
    const QString delimiter = element.attribute(QStringLiteral("delimiter"));
    auto split = [&](const QString &line) {
        // Splitting by an empty delimiter would cut between characters, so such a line stays one
        // field. Empty parts are kept to hold the columns in place: "a;;c" split by ";" gives
        // three fields.
        return delimiter.isEmpty() ? QStringList{line} : line.split(delimiter, Qt::KeepEmptyParts);
    };
    // The field names come from the first child element whatever its tag, while the loop below
    // collects only "Row" elements.
    const QDomElement first = element.firstChildElement();
    m_fieldNames = first.isNull() ? QStringList() : split(first.attribute(QStringLiteral("value")));
    m_fieldCount = m_fieldNames.size();
    m_rows.clear();
    for (QDomElement row = element.firstChildElement(QStringLiteral("Row")); !row.isNull();
         row = row.nextSiblingElement(QStringLiteral("Row")))
        m_rows.append(split(row.attribute(QStringLiteral("value"))));
    // The count is the template's word, but never more records than "Row" lines were written
    // (a hostile count would otherwise have the layout run through billions of empty records).
    m_recordCount = qBound(0, m_recordCount, m_rows.size());
}

// The first "Row" line is passed over as the header, so record 0 is m_rows[1]; with four lines,
// records 0 to 2 have values. Names must match exactly, including case, and a row with too few
// fields gives empty text.
QString RptDsInline::getFieldValue(const QString &fieldName, int recNo)
{
    const int column = m_fieldNames.indexOf(fieldName);
    if (column < 0 || recNo < 0 || recNo + 1 >= m_rows.size())
        return QString();
    return m_rows.at(recNo + 1).value(column);
}

// ---------------------------------------------------------------------------------------------
RptDsPlugin::RptDsPlugin(QObject *parent) : RptDsAbstract(parent) {}

RptDsPlugin::~RptDsPlugin()
{
    // The object belongs to the library (it may be a static one): it is not deleted here.
    m_plugin = nullptr;
    // The plugin object's code lives in the library, so its pointer is dropped before the unload.
    if (m_library.isLoaded())
        m_library.unload();
}

QString RptDsPlugin::refusal(const QString &allowedFolder, const QString &pluginPath, QString *library)
{
    // An empty setting is tested by itself because QDir would read it as the current directory. A
    // folder that does not exist has an empty canonical path and is refused in the same way.
    const QString folder = allowedFolder.isEmpty() ? QString() : QDir(allowedFolder).canonicalPath();
    if (folder.isEmpty())
        return tr("the program does not let report templates load plugin libraries");
    // A relative path is looked up from the allowed folder. The canonical form resolves links and
    // "..", so the comparison below sees where the file really lies; it is empty when the file
    // does not exist.
    const QString canonical = QFileInfo(QDir(folder), pluginPath).canonicalFilePath();
    if (canonical.isEmpty())
        return tr("its plugin library %1 was not found").arg(pluginPath);
    // The added slash keeps a sibling with a longer name out: for the folder /opt/plugins,
    // /opt/plugins2/a.so does not match.
    if (!canonical.startsWith(folder + QLatin1Char('/')))
        return tr("its plugin library lies outside the folder plugins are loaded from");
    // Set only on success; after a refusal the caller's string is unchanged.
    if (library)
        *library = canonical;
    return QString();
}

QString RptDsPlugin::resolveLibrary(const QString &pluginPath) const
{
    QString library;
    if (refusal(m_allowedFolder, pluginPath, &library).isEmpty())
        return library;
    // refusal returns just a translated text, so its checks are repeated in the same order to
    // choose the log message. Keep the two in step.
    if (m_allowedFolder.isEmpty() || QDir(m_allowedFolder).canonicalPath().isEmpty())
        qWarning().noquote() << "Plugin data source refused: the host has not allowed plugin data sources";
    else if (QFileInfo(QDir(QDir(m_allowedFolder).canonicalPath()), pluginPath).canonicalFilePath().isEmpty())
        qWarning() << "Loading failed!";
    else
        qWarning().noquote() << "Plugin data source refused: the library lies outside the allowed folder";
    return QString();
}

void RptDsPlugin::loadXML(const QDomElement &element)
{
    const QString pluginPath = element.attribute(QStringLiteral("plugin"));
    const QString fileName = element.attribute(QStringLiteral("fileName"));
    m_name = element.attribute(QStringLiteral("name"));
    setObjectName(m_name);
    m_aliasName = element.attribute(QStringLiteral("dsAliasName"));
    // Set before any of the early returns, so a source whose library does not load reports 0
    // records.
    m_recordCount = 0;
    const QDomElement data = element.firstChildElement(QStringLiteral("Data"));
    // Only a CDATA section that is the first child of "Data" is taken; ordinary text there is
    // ignored.
    if (!data.isNull() && data.firstChild().isCDATASection())
        m_dataStr = data.firstChild().toCDATASection().data();

    // Refused or missing libraries leave the source without records.
    const QString library = resolveLibrary(pluginPath);
    if (library.isEmpty())
        return;
    m_library.setFileName(library);
    if (!m_library.load()) {
        qWarning() << "Loading failed!";
        return;
    }
    using GetHandle = QObject *(*)();
    // The library has to export getHandle under its plain C name, taking no arguments and
    // returning a QObject pointer. A null result counts as a failed load.
    auto getHandle = reinterpret_cast<GetHandle>(m_library.resolve("getHandle"));
    QObject *plugin = getHandle ? getHandle() : nullptr;
    if (!plugin) {
        qWarning() << "Loading failed!";
        m_library.unload();
        return;
    }
    m_plugin = plugin;
    // The data is handed over before the plugin's loadXML runs, and embedded data takes precedence
    // over a file name. The calls go by name, so the plugin must declare these methods as slots or
    // invokables; results are not checked, and a plugin without one of them still stays loaded.
    if (!m_dataStr.isEmpty())
        QMetaObject::invokeMethod(plugin, "setDataStr", Qt::DirectConnection, Q_ARG(QString, m_dataStr));
    else if (!fileName.isEmpty())
        QMetaObject::invokeMethod(plugin, "setDataFile", Qt::DirectConnection, Q_ARG(QString, fileName));
    QMetaObject::invokeMethod(plugin, "loadXML", Qt::DirectConnection,
                              Q_ARG(QString, element.ownerDocument().toString(1)));
}

int RptDsPlugin::getRecordCount()
{
    if (!m_plugin)
        return m_recordCount;
    // The plugin is asked on each call, as its count may change. If the call fails, the last known
    // count is returned.
    int count = 0;
    if (QMetaObject::invokeMethod(m_plugin, "getRecordCount", Qt::DirectConnection, Q_RETURN_ARG(int, count),
                                  Q_ARG(QString, m_aliasName)))
        m_recordCount = count;
    return m_recordCount;
}

QString RptDsPlugin::getFieldValue(const QString &fieldName, int recNo)
{
    if (!m_plugin)
        return QString();
    QString value;
    // A direct connection runs the method at once, which is needed to get a return value; if the
    // call fails, value stays empty.
    QMetaObject::invokeMethod(m_plugin, "getValue", Qt::DirectConnection, Q_RETURN_ARG(QString, value),
                              Q_ARG(QString, fieldName), Q_ARG(int, recNo));
    return value;
}
