#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QVariant>
#include <QVector>

// The values a mirror of the unit (and its parts) held when it last matched the unit: read from
// it, or written to it. What the user edited is told apart from them, so that a read made while
// edits wait (the link came back after a failed apply, a command's re-read) keeps the edits and
// takes the unit's values for everything else. Only the mirror's own plain properties (text,
// numbers, flags) that can be written count; derived ones are named as skipped.
class UnitEdits
{
public:
    struct Edit {
        int object = 0; // index into the objects given
        QByteArray name;
        QVariant value;
    };

    UnitEdits(const QList<QObject *> &objects, const QSet<QByteArray> &skipped);

    // The objects now hold what the unit holds.
    void remember();
    bool remembered() const { return m_remembered; }
    // Properties whose value differs from the unit's, with the edited value.
    QList<Edit> edits() const;
    bool hasEdits() const { return !edits().isEmpty(); }
    // Writes edits back (after a read replaced them).
    void restore(const QList<Edit> &edits);
    // Every edit back to the unit's value.
    void revert();
    // The unit's value of a property (invalid before the first remember()).
    QVariant unitValue(int object, const char *name) const;

private:
    QList<QObject *> m_objects;
    // Per object: the indices of the properties that count.
    QVector<QVector<int>> m_properties;
    QVector<QVector<QVariant>> m_unit;
    bool m_remembered = false;
};
