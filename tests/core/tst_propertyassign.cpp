#include "core/propertyassign.h"

#include <QtTest>

#include <cmath>
#include <limits>

// A property owner with a plain and a guarded value.
class Owner : public QObject
{
    Q_OBJECT

public:
    void setPlain(double value) { assignProperty(this, m_plain, value, &Owner::plainChanged); }
    void setGuarded(const QString &value) { assignProperty(m_mutex, this, m_guarded, value, &Owner::guardedChanged); }
    QString guarded() const { return readProperty(m_mutex, m_guarded); }

    double m_plain = 0.0;
    mutable QMutex m_mutex;
    QString m_guarded;

Q_SIGNALS:
    void plainChanged();
    void guardedChanged();
};

class TestPropertyAssign : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emitsOnlyOnChange_data()
    {
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        QTest::addColumn<int>("emitted");
        QTest::newRow("same value") << 1.5 << 1.5 << 1;
        QTest::newRow("other value") << 1.5 << 2.5 << 2;
        // Doubles compare exactly: a NaN never equals itself, so it always counts as a change.
        QTest::newRow("NaN twice") << std::numeric_limits<double>::quiet_NaN()
                                   << std::numeric_limits<double>::quiet_NaN() << 2;
    }
    void emitsOnlyOnChange()
    {
        QFETCH(double, first);
        QFETCH(double, second);
        QFETCH(int, emitted);
        Owner owner;
        QSignalSpy changed(&owner, &Owner::plainChanged);
        owner.setPlain(first);
        owner.setPlain(second);
        QCOMPARE(changed.count(), emitted);
    }

    // The guarded form emits once the lock is released: a slot connected directly may read the
    // value again (it would deadlock on the non-recursive mutex otherwise).
    void guardedEmitsOutsideTheLock()
    {
        Owner owner;
        QStringList seen;
        connect(&owner, &Owner::guardedChanged, this, [&] { seen << owner.guarded(); }, Qt::DirectConnection);
        owner.setGuarded(QStringLiteral("a"));
        owner.setGuarded(QStringLiteral("a"));
        owner.setGuarded(QString()); // a null and an empty string are equal; this one differs
        QCOMPARE(seen, (QStringList{QStringLiteral("a"), QString()}));
        owner.setGuarded(QStringLiteral(""));
        QCOMPARE(seen.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestPropertyAssign)
#include "tst_propertyassign.moc"
