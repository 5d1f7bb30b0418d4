/*
 * Runs report scripts in a QJSEngine under a time limit and gives them utility functions,
 * aggregates and report objects as globals. The RptScriptEngine constructor puts methods of a
 * ScriptAPI object on the global object; evaluations on such an engine and calls of global
 * functions go through runGuarded, which arms a ScriptWatchdog thread before the work and disarms
 * it afterwards. Aggregates read a value list and group lists that the engine holds only as
 * pointers, and give 0 until a value list is set. An interrupted run is logged and passed on to an
 * optional handler.
 */
#include "rptscriptengine.h"

#include "numbertowords.h"
#include "rptbandobject.h"
#include "rptengine.h"
#include "rptfieldobject.h"
#include "rptpageobject.h"

#include <QDebug>
#include <QQmlEngine>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

// Interrupts the engine's current script when it runs past its deadline. One thread per
// engine, started on first use, sleeping while nothing is armed.
class ScriptWatchdog
{
public:
    explicit ScriptWatchdog(QJSEngine *engine) : m_engine(engine) {}
    // The stop flag is set under the mutex, so the thread cannot miss it between testing m_stop
    // and going to sleep. The thread is joined before the members it uses are destroyed; if
    // nothing was ever armed, there is none to join.
    ~ScriptWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_cv.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void arm(int msec)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A thread started here blocks on the mutex until the deadline and the flags below are
        // set.
        if (!m_thread.joinable())
            m_thread = std::thread(&ScriptWatchdog::run, this);
        m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(msec);
        m_armed = true;
        m_fired = false;
        m_cv.notify_all();
    }

    // Returns whether the script was interrupted.
    bool disarm()
    {
        // run() interrupts the engine while holding this mutex, so once disarm() has returned, no
        // late interrupt can hit the next script.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_armed = false;
        const bool fired = m_fired;
        m_fired = false;
        return fired;
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            if (!m_armed) {
                m_cv.wait(lock);
                continue;
            }
            const auto deadline = m_deadline;
            m_cv.wait_until(lock, deadline);
            // The wait releases the mutex and may also wake spuriously, so the script may have
            // ended or a new one may have been armed meanwhile. The engine is interrupted only if
            // the same deadline is still armed and has passed; otherwise the loop starts over with
            // the current state.
            if (m_armed && !m_stop && m_deadline == deadline && std::chrono::steady_clock::now() >= deadline) {
                m_engine->setInterrupted(true);
                m_fired = true;
                m_armed = false;
            }
        }
    }

    QJSEngine *m_engine;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_armed = false;
    bool m_fired = false;
    bool m_stop = false;
};

namespace {
// Whole-number results of the utility functions saturate at the 32-bit range; NaN gives 0.
int saturate(double v)
{
    // NaN compares false with both limits, so it must be caught first. Converting it or an
    // out-of-range double to int would be undefined.
    if (std::isnan(v))
        return 0;
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(v);
}
} // namespace

// ---------------------------------------------------------------------------------------------
ScriptAPI::ScriptAPI(QObject *parent) : QObject(parent) {}

QColor ScriptAPI::qcolorValue(int r, int g, int b) const
{
    auto inRange = [](int c) { return c >= 0 && c <= 255; };
    // A component outside 0 to 255 gives an invalid colour; nothing is clamped.
    if (!inRange(r) || !inRange(g) || !inRange(b))
        return QColor();
    return QColor(r, g, b, 255);
}

QString ScriptAPI::funcReplace(const QString &param, const QString &strBefore, const QString &strAfter) const
{
    // QString::replace works in place, so it is applied to a copy.
    return QString(param).replace(strBefore, strAfter, Qt::CaseSensitive);
}

QString ScriptAPI::funcToUpper(const QString &param) const
{
    return param.toUpper();
}

QString ScriptAPI::funcToLower(const QString &param) const
{
    return param.toLower();
}

int ScriptAPI::funcFrac(double value) const
{
    if (!std::isfinite(value))
        return 0;
    // The first two decimals as a whole number, rounded: 3.14 gives 14. The fraction is measured
    // from the floor, so -1.25 gives 75, and 0.999 rounds up to 100.
    return saturate(std::trunc((value - std::floor(value)) * 100.0 + 0.5));
}

int ScriptAPI::funcFloor(double value) const
{
    return saturate(std::floor(value));
}

int ScriptAPI::funcCeil(double value) const
{
    return saturate(std::ceil(value));
}

int ScriptAPI::funcRound(double value) const
{
    if (!std::isfinite(value))
        return saturate(value);
    if (value >= 0)
        return saturate(std::trunc(value + 0.5));
    // Halves go up for negative values too. For -2.5, d is -3, the remainder plus 0.5 is 1, and
    // the result is -2; -2.7 gives -3.
    const double d = std::trunc(value - 1.0);
    return saturate(std::trunc(value - d + 0.5) + d);
}

void ScriptAPI::funcDebug(const QString &value) const
{
    qDebug().noquote() << value;
}

QString ScriptAPI::funcNumberToWords(const QString &paramLanguage, double value) const
{
    return numberToWords(paramLanguage, value);
}

double ScriptAPI::funcAggregate(int funcMode, const QString &paramName) const
{
    // The lists and globals come from the parent engine. With another parent, or before a value
    // list is set, the result is 0.
    auto *engine = qobject_cast<RptScriptEngine *>(parent());
    if (!engine || !engine->valueList())
        return 0;
    QString name = paramName;
    name.remove(QLatin1Char('\''));
    const QJSValue global = engine->globalObject();
    const QList<int> *group = engine->groupList(global.property(QStringLiteral("groupLevel")).toInt());
    // Both globals are set by the report before it evaluates a field expression; where they are
    // undefined they read as false and 0.
    const bool inGroup = group && !group->isEmpty() && global.property(QStringLiteral("showInGroup")).toBool();

    int count = 0;
    double sum = 0;
    double minimum = 0;
    double maximum = 0;
    auto take = [&](const QVariant &value) {
        bool ok = false;
        double v = value.toString().toDouble(&ok);
        // Text that is not a number adds 0 but still counts as a value.
        if (!ok)
            v = 0;
        if (count == 0) {
            minimum = maximum = v;
        } else {
            minimum = qMin(minimum, v);
            maximum = qMax(maximum, v);
        }
        ++count;
        sum += v;
    };
    for (const ValueEntry &entry : *engine->valueList()) {
        if (entry.name != name)
            continue;
        // Within a group, the values of its records are taken, empty ones included as 0. Outside
        // one, empty values are left out, so they change neither count nor average.
        if (inGroup) {
            for (int recNo : *group) {
                if (recNo == entry.recNo)
                    take(entry.value);
            }
        } else if (!entry.value.toString().isEmpty()) {
            take(entry.value);
        }
    }
    switch (funcMode) {
    case 0: return sum;
    case 1: return count == 0 ? 0 : sum / count;
    case 2: return count;
    case 3: return maximum;
    case 4: return minimum;
    default: return 0;
    }
}

// ---------------------------------------------------------------------------------------------
RptScriptReport::RptScriptReport(RptEngine *report, QObject *parent) : QObject(parent), m_report(report)
{
    setObjectName(QStringLiteral("RptEngine"));
}

QVariant RptScriptReport::pageList() const
{
    QVariantList pages;
    // The QPointer becomes null once the report is destroyed; scripts then get an empty list.
    if (m_report) {
        for (RptPageObject *page : m_report->pageList)
            pages.append(QVariant::fromValue<QObject *>(page));
    }
    return pages;
}

RptPageObject *RptScriptReport::getPage(int pageNo) const
{
    return m_report ? m_report->getPage(pageNo) : nullptr;
}

// ---------------------------------------------------------------------------------------------
RptScriptEngine::RptScriptEngine(QObject *parent) : QJSEngine(parent)
{
    m_api = new ScriptAPI(this);
    qRegisterMetaType<PageList>("PageList");
    qRegisterMetaType<BandList>("BandList");
    qRegisterMetaType<RptEngine *>("RptEngine*");
    qRegisterMetaType<RptPageObject *>("RptPageObject*");
    qRegisterMetaType<RptBandObject *>("RptBandObject*");
    qRegisterMetaType<RptFieldObject *>("RptFieldObject*");

    // The API object is deleted by its QObject parent, this engine; C++ ownership keeps the script
    // garbage collector from deleting it as well.
    QQmlEngine::setObjectOwnership(m_api, QQmlEngine::CppOwnership);
    const QJSValue api = newQObject(m_api);
    // Pairs of script name and ScriptAPI method. SUM serves all the aggregates, told apart by its
    // mode argument.
    static const char *const table[][2] = {
        {"QColor", "qcolorValue"}, {"Replace", "funcReplace"}, {"ToUpper", "funcToUpper"},
        {"ToLower", "funcToLower"}, {"Frac", "funcFrac"},       {"Floor", "funcFloor"},
        {"Ceil", "funcCeil"},       {"Round", "funcRound"},     {"debug", "funcDebug"},
        {"SUM", "funcAggregate"},   {"NumberToWords", "funcNumberToWords"}};
    for (const auto &entry : table)
        globalObject().setProperty(QLatin1String(entry[0]), api.property(QLatin1String(entry[1])));

    if (parent)
        publishObject(this, parent);
}

RptScriptEngine::~RptScriptEngine()
{
    // This body runs before the QJSEngine base is destroyed, so the thread is joined while the
    // engine it may interrupt still exists.
    delete m_watchdog;
}

void RptScriptEngine::setGroupList(int level, QList<int> *list)
{
    // Levels run from 0 to 2; a list for any other level is ignored. The list stays the caller's.
    if (level >= 0 && level < 3)
        m_groupLists[level] = list;
}

QList<int> *RptScriptEngine::groupList(int level) const
{
    return level >= 0 && level < 3 ? m_groupLists[level] : nullptr;
}

void RptScriptEngine::publishObject(QJSEngine *engine, QObject *object)
{
    if (!engine || !object)
        return;
    if (auto *report = qobject_cast<RptEngine *>(object)) {
        // Scripts get a restricted view of the report: no output or file slots.
        auto *view = new RptScriptReport(report, engine);
        QQmlEngine::setObjectOwnership(view, QQmlEngine::CppOwnership);
        engine->globalObject().setProperty(QStringLiteral("RptEngine"), engine->newQObject(view));
        return;
    }
    // The object name becomes the global's name, so an unnamed object cannot be published.
    if (object->objectName().isEmpty())
        return;
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    engine->globalObject().setProperty(object->objectName(), engine->newQObject(object));
}

void RptScriptEngine::runGuarded(const std::function<void()> &work)
{
    // A timeout of 0 or less turns the watchdog off.
    if (m_depth > 0 || m_timeoutMs <= 0) {
        work();
        return;
    }
    if (!m_watchdog)
        m_watchdog = new ScriptWatchdog(this);
    ++m_depth;
    m_watchdog->arm(m_timeoutMs);
    work();
    const bool interrupted = m_watchdog->disarm();
    --m_depth;
    if (interrupted) {
        // The interrupted flag stays set until it is cleared, and would stop later scripts on this
        // engine. The handler is called with m_depth already restored, so scripts it runs get a
        // deadline of their own.
        setInterrupted(false);
        qWarning().noquote() << QStringLiteral("Script interrupted after %1 ms").arg(m_timeoutMs);
        if (m_interruptHandler)
            m_interruptHandler();
    }
}

namespace {
QJSValue logged(const QJSValue &result)
{
    if (result.isError()) {
        qDebug() << "Uncaught exception at line" << result.property(QStringLiteral("lineNumber")).toInt() << ":"
                 << result.toString();
    }
    return result;
}
} // namespace

QJSValue RptScriptEngine::evaluateScript(QJSEngine *engine, const QString &script)
{
    if (!engine)
        return QJSValue();
    auto run = [&] { return engine->evaluate(script, QString(), 1); };
    // The error's line and text are read under the watchdog too: a script may have given them
    // getters of its own.
    if (auto *rpt = qobject_cast<RptScriptEngine *>(engine)) {
        QJSValue result;
        rpt->runGuarded([&] { result = logged(run()); });
        return result;
    }
    // A plain QJSEngine has no watchdog, so its scripts run without a time limit.
    return logged(run());
}

QJSValue RptScriptEngine::callGlobalFunction(const QString &name, const QJSValueList &args, bool *found)
{
    QJSValue result;
    bool callable = false;
    // Reading the global may run a getter of the script's: it is watched like the call.
    runGuarded([&] {
        QJSValue fn = globalObject().property(name);
        callable = fn.isCallable();
        if (callable)
            result = logged(fn.call(args));
    });
    // Lets the caller tell a missing function from one that returned undefined.
    if (found)
        *found = callable;
    return result;
}
