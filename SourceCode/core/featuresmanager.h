#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMutex>
#include <QObject>

// Which views, export menu entries and run controls the interface offers for the run read
// last, chosen by the model of the unit that recorded it from three read-only tables. Each
// table maps model prefixes (and "Default") to an entry; the chosen entries are published to
// QML, which binds enabled/visible flags to their members.
//
// Selections run on the pool thread that reads the run: the chosen entries are guarded by a
// mutex and the writer emits the change signal.
class FeaturesManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QJsonObject views READ views WRITE setViews NOTIFY viewsChanged)
    Q_PROPERTY(QJsonObject menu READ menu WRITE setMenu NOTIFY menuChanged)
    Q_PROPERTY(QJsonObject controls READ controls WRITE setControls NOTIFY controlsChanged)

public:
    // Created on the first call with the "Default" entries chosen, never deleted.
    static FeaturesManager *instance();

    // Reads the tables from the given resources; the instance uses the ones under /Management/.
    FeaturesManager(const QString &viewsResource, const QString &menuResource, const QString &controlsResource,
                    QObject *parent = nullptr);

    QJsonObject views() const;
    QJsonObject menu() const;
    QJsonObject controls() const;
    void setViews(const QJsonObject &entry);
    void setMenu(const QJsonObject &entry);
    void setControls(const QJsonObject &entry);

    QJsonObject viewsTable() const { return m_viewsTable; }
    QJsonObject menuTable() const { return m_menuTable; }
    QJsonObject controlsTable() const { return m_controlsTable; }

    // Chooses the entry whose name (in ascending text order) is the first case-insensitive
    // prefix of the model text; a model that no name matches gets "Default", so the entries of
    // an earlier unit never linger.
    void selectViews(const QString &model);
    void selectMenu(const QString &model);
    void selectControls(const QString &model);
    // The three selections above, in that order.
    void selectFor(const QString &model);

    static QByteArray readResource(const QString &path);
    // The entry of table for the model (see selectViews); empty only when the table has neither
    // a matching name nor "Default".
    static QJsonObject entryFor(const QJsonObject &table, const QString &model);

Q_SIGNALS:
    void viewsChanged();
    void menuChanged();
    void controlsChanged();

private:
    static QJsonObject readTable(const QString &path);

    mutable QMutex m_mutex;
    QJsonObject m_views;
    QJsonObject m_menu;
    QJsonObject m_controls;
    // Written only during construction.
    const QJsonObject m_viewsTable;
    const QJsonObject m_menuTable;
    const QJsonObject m_controlsTable;
};
