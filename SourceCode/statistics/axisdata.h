#pragma once

#include <QObject>

// One figure per axis of a three-axis sensor (acceleration in g or rotation rate in deg/s).
// The summary writes the fields directly and announces them with its own end signals; a write
// through the properties emits the field's change signal when the value differs.
class AxisData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double x READ x WRITE setX NOTIFY xChanged)
    Q_PROPERTY(double y READ y WRITE setY NOTIFY yChanged)
    Q_PROPERTY(double z READ z WRITE setZ NOTIFY zChanged)

public:
    explicit AxisData(QObject *parent = nullptr);

    double x() const { return m_x; }
    double y() const { return m_y; }
    double z() const { return m_z; }
    void setX(double value);
    void setY(double value);
    void setZ(double value);

    // Direct writes, without change signals.
    void write(double x, double y, double z);

Q_SIGNALS:
    void xChanged();
    void yChanged();
    void zChanged();

private:
    double m_x = 0.0;
    double m_y = 0.0;
    double m_z = 0.0;
};

namespace SummaryMember {
// The construction value of a member of the summary tables: numbers 0, texts empty, and for
// an AxisData * row a new AxisData owned by the record.
template<typename T>
void construct(T &member, QObject *) { member = T(); }
inline void construct(AxisData *&member, QObject *owner) { member = new AxisData(owner); }

// Back to the construction value, written directly; an AxisData keeps its object.
template<typename T>
void clear(T &member) { member = T(); }
inline void clear(AxisData *member) { member->write(0.0, 0.0, 0.0); }
} // namespace SummaryMember

// Setter body of the table-driven members: store and emit the change signal only when the
// value differs in the member's own type (a NaN always counts as a change).
#define JOL_SUMMARY_SETTER(Class, Type, name, Name)                                              \
    void Class::set##Name(Type value)                                                            \
    {                                                                                            \
        if (m_##name == value)                                                                   \
            return;                                                                              \
        m_##name = value;                                                                        \
        Q_EMIT name##Changed();                                                                  \
    }
