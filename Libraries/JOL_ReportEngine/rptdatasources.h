#pragma once

#include "jolreportengine_global.h"
#include "rptname.h"

#include <QDomElement>
#include <QImage>
#include <QLibrary>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QStringList>

#include <memory>

class QSqlQuery;
class RptEngine;

// A page's source of records: how many records, and the text of a field in a record.
class JOL_REPORTENGINE_EXPORT RptDsAbstract : public QObject
{
    Q_OBJECT
public:
    explicit RptDsAbstract(QObject *parent = nullptr);

    virtual int getRecordCount();
    virtual void loadXML(const QDomElement &element) = 0;
    virtual QString getFieldValue(const QString &fieldName, int recNo) = 0;

    // The source's name, the prefix of its variables ("[name.field]").
    QString name() const { return m_name; }

protected:
    QString m_name;
    int m_recordCount = 0;
    int m_fieldCount = 0;
    QStringList m_fieldNames;
    QList<QStringList> m_rows;
};

// Records of an SQL query on a database connection.
class JOL_REPORTENGINE_EXPORT RptSql : public RptDsAbstract
{
    Q_OBJECT
public:
    explicit RptSql(RptEngine *parent = nullptr);
    ~RptSql() override;

    void loadXML(const QDomElement &element) override;
    QString getFieldValue(const QString &fieldName, int recNo) override;

    void setConnection(const RptSqlConnection &connection);
    bool openQuery();
    QImage getFieldImage(const QString &fieldName, int recNo);

    // The statement that sets a MySQL client coding, or empty text when none is run: only
    // for MySQL drivers and only for a plain coding name, so a template cannot smuggle SQL in.
    static QString setNamesStatement(const QString &driverName, const QString &coding);

private:
    bool seekRecord(int recNo);

    QSqlDatabase m_db;
    std::unique_ptr<QSqlQuery> m_query;
    RptSqlConnection m_connection;
};

// Records written into the template: a header line of field names and delimited rows.
class JOL_REPORTENGINE_EXPORT RptDsInline : public RptDsAbstract
{
    Q_OBJECT
public:
    explicit RptDsInline(QObject *parent = nullptr);

    void loadXML(const QDomElement &element) override;
    QString getFieldValue(const QString &fieldName, int recNo) override;
};

// Records served by a plugin library named in the template. Loading code named by a
// document is refused unless the host allowed a plugin folder and the library lies in it.
class JOL_REPORTENGINE_EXPORT RptDsPlugin : public RptDsAbstract
{
    Q_OBJECT
public:
    explicit RptDsPlugin(QObject *parent = nullptr);
    ~RptDsPlugin() override;

    // Folder plugin libraries must lie in; empty (the default) refuses every plugin.
    void setAllowedFolder(const QString &folder) { m_allowedFolder = folder; }

    int getRecordCount() override;
    void loadXML(const QDomElement &element) override;
    QString getFieldValue(const QString &fieldName, int recNo) override;

    bool isLoaded() const { return m_plugin != nullptr; }

    // Why the library a "plugin" attribute names is not loaded with that allowed folder; empty
    // when it may be, with its path in library.
    static QString refusal(const QString &allowedFolder, const QString &pluginPath, QString *library = nullptr);

private:
    QString resolveLibrary(const QString &pluginPath) const;

    QPointer<QObject> m_plugin;
    QLibrary m_library;
    QString m_dataStr;
    QString m_aliasName;
    QString m_allowedFolder;
};
