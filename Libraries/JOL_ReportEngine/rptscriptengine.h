#pragma once

#include "jolreportengine_global.h"
#include "rptname.h"

#include <QColor>
#include <QJSEngine>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class RptEngine;
class RptPageObject;
class ScriptWatchdog;

// Methods behind the utility functions that report scripts call as globals.
class JOL_REPORTENGINE_EXPORT ScriptAPI : public QObject
{
    Q_OBJECT
public:
    explicit ScriptAPI(QObject *parent = nullptr);

    Q_INVOKABLE QColor qcolorValue(int r, int g, int b) const;
    Q_INVOKABLE QString funcReplace(const QString &param, const QString &strBefore, const QString &strAfter) const;
    Q_INVOKABLE QString funcToUpper(const QString &param) const;
    Q_INVOKABLE QString funcToLower(const QString &param) const;
    Q_INVOKABLE int funcFrac(double value) const;
    Q_INVOKABLE int funcFloor(double value) const;
    Q_INVOKABLE int funcCeil(double value) const;
    Q_INVOKABLE int funcRound(double value) const;
    Q_INVOKABLE void funcDebug(const QString &value) const;
    // Sum (0), average (1), count (2), maximum (3), minimum (4) of a variable's collected values.
    Q_INVOKABLE double funcAggregate(int funcMode, const QString &paramName) const;
    // The value in words in a language ("ENG", "GER", "FR_FR", "TR", …; see numberToWords).
    Q_INVOKABLE QString funcNumberToWords(const QString &paramLanguage, double value) const;
};

// What scripts see of the report under the global name "RptEngine": its pages and, through
// them, bands and fields. Printing, exporting and file access stay out of the scripts' reach.
class JOL_REPORTENGINE_EXPORT RptScriptReport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant pageList READ pageList)
public:
    explicit RptScriptReport(RptEngine *report, QObject *parent = nullptr);

    QVariant pageList() const;
    Q_INVOKABLE RptPageObject *getPage(int pageNo) const;

private:
    QPointer<RptEngine> m_report;
};

// JavaScript engine of report templates: utility functions, aggregates over the values the
// report collected, and the report's objects published as globals. A watchdog interrupts a
// script that runs longer than the script timeout.
class JOL_REPORTENGINE_EXPORT RptScriptEngine : public QJSEngine
{
    Q_OBJECT
public:
    explicit RptScriptEngine(QObject *parent = nullptr);
    ~RptScriptEngine() override;

    // Publishes an object as a global under its object name; the report object itself is
    // published, restricted, as "RptEngine".
    static void publishObject(QJSEngine *engine, QObject *object);
    // Evaluates a script; an error is logged with its line and returned.
    static QJSValue evaluateScript(QJSEngine *engine, const QString &script);

    // Calls the global function of that name without or with arguments; an undefined value
    // when there is none. Errors are logged and returned like evaluateScript's.
    QJSValue callGlobalFunction(const QString &name, const QJSValueList &args, bool *found = nullptr);

    void setValueList(QList<ValueEntry> *list) { m_valueList = list; }
    void setSortList(QList<GroupSortEntry> *list) { m_sortList = list; }
    void setGroupList(int level, QList<int> *list);

    QList<ValueEntry> *valueList() const { return m_valueList; }
    QList<int> *groupList(int level) const;

    // Longest time one evaluation may run before it is interrupted (milliseconds).
    void setScriptTimeout(int msec) { m_timeoutMs = msec; }
    int scriptTimeout() const { return m_timeoutMs; }

    static constexpr int defaultScriptTimeoutMs = 10000;

    // Called on the engine's thread after an evaluation was interrupted for running too long.
    void setInterruptHandler(std::function<void()> handler) { m_interruptHandler = std::move(handler); }

    // Runs work with the watchdog armed: an evaluation together with whatever reads its result
    // or sets the engine's globals, since those run the template's own code too (a toString or
    // valueOf of the result, a getter or setter the script defined). Nested runs share the
    // outer deadline.
    void runGuarded(const std::function<void()> &work);

private:

    ScriptAPI *m_api = nullptr;
    QList<ValueEntry> *m_valueList = nullptr;
    QList<GroupSortEntry> *m_sortList = nullptr;
    QList<int> *m_groupLists[3] = {nullptr, nullptr, nullptr};
    int m_timeoutMs = defaultScriptTimeoutMs;
    int m_depth = 0;
    ScriptWatchdog *m_watchdog = nullptr;
    std::function<void()> m_interruptHandler;
};
