#pragma once

#include <QByteArray>
#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QtGlobal>

#include <mutex>
#include <unordered_set>

// Qt's hooks for tools that follow every QObject: the slots of the table and its version are
// Qt's own (qhooks_p.h), kept stable across Qt 5 for debuggers and profilers.
extern "C" Q_CORE_EXPORT quintptr qtHookData[];

// The QObjects alive, as seen from the moment start() is called: which objects stay behind
// after a step, counted by class. For diagnostics only (every creation takes a lock).
namespace BenchApp {
namespace ObjectCensus {

inline std::mutex &censusMutex()
{
    static std::mutex mutex;
    return mutex;
}

inline std::unordered_set<QObject *> &alive()
{
    static std::unordered_set<QObject *> objects;
    return objects;
}

inline void added(QObject *object)
{
    std::lock_guard<std::mutex> lock(censusMutex());
    alive().insert(object);
}

inline void removed(QObject *object)
{
    std::lock_guard<std::mutex> lock(censusMutex());
    alive().erase(object);
}

// The hooks' table slots: 3 adds an object, 4 removes one (qhooks_p.h).
inline void start()
{
    qtHookData[3] = reinterpret_cast<quintptr>(&added);
    qtHookData[4] = reinterpret_cast<quintptr>(&removed);
}

// The objects alive now by class name; call on the GUI thread when no other thread makes objects.
inline QHash<QByteArray, int> countByClass()
{
    std::lock_guard<std::mutex> lock(censusMutex());
    QHash<QByteArray, int> counts;
    for (QObject *object : alive())
        ++counts[QByteArray(object->metaObject()->className())];
    return counts;
}

} // namespace ObjectCensus
} // namespace BenchApp
