/*
 * Holds one bool per channel flag in an array behind one mutex, starting from the values the flag
 * list expands to. Single-flag writes and resetForRun change the array silently, while takeFlags
 * replaces the whole set and then emits visibilityChanged itself.
 */
#include "core/chartsvisibmgr.h"

#include <QMutexLocker>

namespace {
constexpr bool InitialFlags[ChartsVisibMgr::FlagCount] = {
#define JOL_VISIB_FLAG(name, Name, initial) initial,
#include "core/chartsvisibflags.def"
#undef JOL_VISIB_FLAG
};
} // namespace

ChartsVisibMgr *ChartsVisibMgr::instance()
{
    static ChartsVisibMgr *const theInstance = new ChartsVisibMgr;
    return theInstance;
}

ChartsVisibMgr::ChartsVisibMgr()
    : QObject(nullptr)
{
    std::copy(std::begin(InitialFlags), std::end(InitialFlags), m_flags);
}

bool ChartsVisibMgr::flag(Flag which) const
{
    if (which < 0 || which >= FlagCount)
        return false;
    QMutexLocker lock(&m_mutex);
    return m_flags[which];
}

void ChartsVisibMgr::setFlag(Flag which, bool value)
{
    if (which < 0 || which >= FlagCount)
        return;
    QMutexLocker lock(&m_mutex);
    m_flags[which] = value;
}

void ChartsVisibMgr::resetForRun(bool ordinaryLoader)
{
    const Flags flags = flagsAtRunStart(ordinaryLoader);
    QMutexLocker lock(&m_mutex);
    std::copy(flags.begin(), flags.end(), m_flags);
}

ChartsVisibMgr::Flags ChartsVisibMgr::flagsAtRunStart(bool ordinaryLoader)
{
    Flags flags{};
    // The array starts cleared, so only these six can be true, and with ordinaryLoader false none
    // is.
    for (Flag base : {InternalImu, InternalGPS, Susp1, Susp2, Brake1, Speed1})
        flags[size_t(base)] = ordinaryLoader;
    return flags;
}

void ChartsVisibMgr::takeFlags(const Flags &flags)
{
    {
        // The inner scope unlocks before the signal, because a directly connected slot reading a
        // flag would otherwise block on this mutex.
        QMutexLocker lock(&m_mutex);
        std::copy(flags.begin(), flags.end(), m_flags);
    }
    Q_EMIT visibilityChanged();
}

bool ChartsVisibMgr::anyOf(Flag first, int count) const
{
    QMutexLocker lock(&m_mutex);
    return std::any_of(m_flags + first, m_flags + first + count, [](bool set) { return set; });
}

bool ChartsVisibMgr::anyExtAcc100g() const
{
    // Needs the eight flags from ExtAcc100g1 on to stay adjacent in the flag list; anyOf checks no
    // bounds.
    return anyOf(ExtAcc100g1, 8);
}

bool ChartsVisibMgr::anyExtAcc200g() const
{
    return anyOf(ExtAcc200g1, 8);
}
