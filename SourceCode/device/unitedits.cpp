/*
 * Tells user edits from unit values by comparing a snapshot with the objects' live properties, all
 * through Qt's meta-object system. The constructor settles which properties count, remember()
 * takes the snapshot, and edits(), revert() and unitValue() work against it. To keep edits across
 * a read, collect them first, let the read overwrite the objects, call remember(), then restore()
 * them. The objects are held as bare pointers and must outlive this one.
 */
#include "device/unitedits.h"

#include <QMetaObject>
#include <QMetaProperty>

UnitEdits::UnitEdits(const QList<QObject *> &objects, const QSet<QByteArray> &skipped)
    : m_objects(objects)
{
    for (QObject *object : m_objects) {
        const QMetaObject *mo = object->metaObject();
        QVector<int> props;
        // Starting past QObject's own properties leaves objectName out.
        for (int i = QObject::staticMetaObject.propertyCount(); i < mo->propertyCount(); ++i) {
            const QMetaProperty p = mo->property(i);
            const int type = p.userType();
            const bool plain = type == QMetaType::QString || type == QMetaType::Int || type == QMetaType::Bool
                               || type == QMetaType::Double;
            if (plain && p.isReadable() && p.isWritable() && !skipped.contains(QByteArray(p.name())))
                props << i;
        }
        m_properties << props;
    }
    // One slot per object, in the same order as m_properties, so that remember() can assign by
    // index.
    m_unit.resize(m_objects.size());
}

void UnitEdits::remember()
{
    for (int o = 0; o < m_objects.size(); ++o) {
        const QMetaObject *mo = m_objects.at(o)->metaObject();
        QVector<QVariant> values;
        values.reserve(m_properties.at(o).size());
        for (const int i : m_properties.at(o))
            values << mo->property(i).read(m_objects.at(o));
        m_unit[o] = values;
    }
    m_remembered = true;
}

QList<UnitEdits::Edit> UnitEdits::edits() const
{
    QList<Edit> out;
    // Before the first snapshot the value lists are empty, and indexing them below would run out
    // of range.
    if (!m_remembered)
        return out;
    for (int o = 0; o < m_objects.size(); ++o) {
        const QMetaObject *mo = m_objects.at(o)->metaObject();
        for (int k = 0; k < m_properties.at(o).size(); ++k) {
            const QMetaProperty p = mo->property(m_properties.at(o).at(k));
            const QVariant now = p.read(m_objects.at(o));
            if (now != m_unit.at(o).at(k))
                out << Edit {o, QByteArray(p.name()), now};
        }
    }
    return out;
}

void UnitEdits::restore(const QList<Edit> &edits)
{
    // The snapshot is left alone, so a restored value that differs from it still counts as an
    // edit.
    for (const Edit &e : edits) {
        if (e.object >= 0 && e.object < m_objects.size())
            m_objects.at(e.object)->setProperty(e.name.constData(), e.value);
    }
}

void UnitEdits::revert()
{
    if (!m_remembered)
        return;
    for (int o = 0; o < m_objects.size(); ++o) {
        const QMetaObject *mo = m_objects.at(o)->metaObject();
        for (int k = 0; k < m_properties.at(o).size(); ++k)
            mo->property(m_properties.at(o).at(k)).write(m_objects.at(o), m_unit.at(o).at(k));
    }
}

QVariant UnitEdits::unitValue(int object, const char *name) const
{
    if (!m_remembered || object < 0 || object >= m_objects.size())
        return QVariant();
    const QMetaObject *mo = m_objects.at(object)->metaObject();
    for (int k = 0; k < m_properties.at(object).size(); ++k) {
        // A skipped or unknown name matches nothing here and ends in an invalid QVariant.
        if (qstrcmp(mo->property(m_properties.at(object).at(k)).name(), name) == 0)
            return m_unit.at(object).at(k);
    }
    return QVariant();
}
