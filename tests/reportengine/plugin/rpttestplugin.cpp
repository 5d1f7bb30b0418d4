// Test data-source plugin: records are the lines of the data text; a field's value is the
// field name and the line. It counts the calls it receives so the tests can see them.
#include <QObject>
#include <QStringList>

class RptTestPlugin : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void setDataStr(const QString &data) { m_lines = data.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
    Q_INVOKABLE void setDataFile(const QString &fileName) { m_lines = QStringList{QStringLiteral("file:") + fileName}; }
    Q_INVOKABLE void loadXML(const QString &templateText) { m_templateSeen = templateText.contains(QLatin1String("<Reports")); }
    Q_INVOKABLE int getRecordCount(const QString &aliasName)
    {
        return aliasName == QLatin1String("alias") && m_templateSeen ? m_lines.size() : -1;
    }
    Q_INVOKABLE QString getValue(const QString &fieldName, int recNo)
    {
        return fieldName + QLatin1Char('=') + m_lines.value(recNo);
    }

private:
    QStringList m_lines;
    bool m_templateSeen = false;
};

extern "C" Q_DECL_EXPORT QObject *getHandle()
{
    return new RptTestPlugin();
}

#include "rpttestplugin.moc"
