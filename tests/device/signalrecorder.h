#pragma once

#include <QMetaMethod>
#include <QObject>
#include <QSignalSpy>
#include <QStringList>

#include <memory>
#include <vector>

// Counts every signal that an object's own class declares, by name, so a test can check
// which change signals one operation emitted.
class SignalRecorder
{
public:
    explicit SignalRecorder(QObject *object)
    {
        const QMetaObject *mo = object->metaObject();
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
            const QMetaMethod m = mo->method(i);
            if (m.methodType() != QMetaMethod::Signal)
                continue;
            m_names << QString::fromLatin1(m.name());
            m_spies.emplace_back(new QSignalSpy(object, QByteArray("2" + m.methodSignature()).constData()));
        }
    }
    int count(const QString &name) const
    {
        const int i = m_names.indexOf(name);
        return i < 0 ? -1 : m_spies.at(size_t(i))->count();
    }
    // Names of the signals emitted at least once, in declaration order.
    QStringList emitted() const
    {
        QStringList names;
        for (size_t i = 0; i < m_spies.size(); ++i) {
            if (!m_spies[i]->isEmpty())
                names << m_names.at(int(i));
        }
        return names;
    }
    void clear()
    {
        for (auto &s : m_spies)
            s->clear();
    }

private:
    QStringList m_names;
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};
