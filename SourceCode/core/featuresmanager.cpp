/*
 * Chooses which views, menu features and run controls apply to a device model. Three JSON tables
 * are read from resources at construction, and their default entries become current. The select
 * methods then look up a model's entry and pass it to the matching setter, which stores it under
 * the mutex and names the signal for the change.
 */
#include "core/featuresmanager.h"

#include "core/propertyassign.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>

namespace {
const QString DefaultEntry = QStringLiteral("Default");
} // namespace

FeaturesManager *FeaturesManager::instance()
{
    static FeaturesManager *const theInstance =
        new FeaturesManager(QStringLiteral(":/Management/ViewsAvailability.json"),
                            QStringLiteral(":/Management/MenuFeaturesAvailability.json"),
                            QStringLiteral(":/Management/RunControlsAvailability.json"));
    return theInstance;
}

FeaturesManager::FeaturesManager(const QString &viewsResource, const QString &menuResource,
                                 const QString &controlsResource, QObject *parent)
    : QObject(parent)
    , m_viewsTable(readTable(viewsResource))
    , m_menuTable(readTable(menuResource))
    , m_controlsTable(readTable(controlsResource))
{
    // A table without a default entry, or one that could not be read, gives an empty object here.
    m_views = m_viewsTable.value(DefaultEntry).toObject();
    m_menu = m_menuTable.value(DefaultEntry).toObject();
    m_controls = m_controlsTable.value(DefaultEntry).toObject();
}

QByteArray FeaturesManager::readResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Failure is only logged: the empty bytes parse to an empty table, and construction
        // carries on.
        qWarning() << "Couldn't open the file" << path;
        return QByteArray();
    }
    return file.readAll();
}

QJsonObject FeaturesManager::readTable(const QString &path)
{
    // An unparsable document leaves the table empty, like a missing one.
    return QJsonDocument::fromJson(readResource(path)).object();
}

QJsonObject FeaturesManager::entryFor(const QJsonObject &table, const QString &model)
{
    // QJsonObject::keys() is sorted in code-unit order, which is the order names are tried in.
    const QStringList names = table.keys();
    // A key matches when the model begins with it, ignoring case. The first match wins, and a key
    // that is a prefix of another sorts before it: with keys "AB" and "AB-C", the model "ab-c1"
    // takes the entry of "AB".
    for (const QString &name : names) {
        if (model.startsWith(name, Qt::CaseInsensitive))
            return table.value(name).toObject();
    }
    return table.value(DefaultEntry).toObject();
}

QJsonObject FeaturesManager::views() const
{
    return readProperty(m_mutex, m_views);
}

QJsonObject FeaturesManager::menu() const
{
    return readProperty(m_mutex, m_menu);
}

QJsonObject FeaturesManager::controls() const
{
    return readProperty(m_mutex, m_controls);
}

void FeaturesManager::setViews(const QJsonObject &entry)
{
    assignProperty(m_mutex, this, m_views, entry, &FeaturesManager::viewsChanged);
}

void FeaturesManager::setMenu(const QJsonObject &entry)
{
    assignProperty(m_mutex, this, m_menu, entry, &FeaturesManager::menuChanged);
}

void FeaturesManager::setControls(const QJsonObject &entry)
{
    assignProperty(m_mutex, this, m_controls, entry, &FeaturesManager::controlsChanged);
}

void FeaturesManager::selectViews(const QString &model)
{
    // The table is read without the lock, as only the constructor fills it; the mutex guards the
    // current entries.
    setViews(entryFor(m_viewsTable, model));
}

void FeaturesManager::selectMenu(const QString &model)
{
    setMenu(entryFor(m_menuTable, model));
}

void FeaturesManager::selectControls(const QString &model)
{
    setControls(entryFor(m_controlsTable, model));
}

// The three entries are replaced one after another, not as a unit, so a reader on another thread
// can briefly see the new views beside the old menu.
void FeaturesManager::selectFor(const QString &model)
{
    selectViews(model);
    selectMenu(model);
    selectControls(model);
}
