#pragma once

#include "device/connectionmanager.h"
#include "device/device.h"
#include "device/unitclient.h"
#include "support/scriptedprompts.h"
#include "support/waituntil.h"
#include "unit-sim/unitsimulator.h"

#include <QMutex>
#include <QSignalSpy>
#include <QStringList>
#include <QtTest>

#include <memory>

// Records every log line while it lives (and passes it on), so tests can check what the
// connection manager logged, and that no password ever reached the log.
class LogCapture
{
public:
    LogCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QStringList lines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    int count(const QString &text) const
    {
        int n = 0;
        for (const QString &line : lines())
            n += line.contains(text) ? 1 : 0;
        return n;
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_lines.clear();
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        LogCapture *self = s_current;
        if (!self)
            return;
        {
            QMutexLocker lock(&self->m_mutex);
            self->m_lines << message;
        }
        if (self->m_previous)
            self->m_previous(type, context, message);
    }

    static inline LogCapture *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
};

// A simulated unit and a device pointed at it; the questions the manager asks are answered
// Yes (or as `setAnswer` says) and recorded, and what it tells the user is recorded too.
struct ConnFixture {
    explicit ConnFixture(const UnitSim::Options &options = UnitSim::Options())
        : unit(options)
    {
        device.reset(new Device(nullptr));
        mgr = device->connMgr();
        prompts.answerEveryYesNo(true);
        prompts.acceptEveryTell();
    }

    void setAnswer(bool yes) { prompts.answerEveryYesNo(yes); }
    // The questions asked so far, in order.
    QStringList questions() const
    {
        QStringList texts;
        for (const ScriptedPrompts::Asked &a : prompts.asked()) {
            if (a.kind == ScriptedPrompts::Kind::YesNo)
                texts << a.text;
        }
        return texts;
    }
    // The messages told so far, in order.
    QStringList messages() const { return prompts.told(); }

    UnitSim::Simulator &sim() { return unit.sim; }

    // Requests of one route that reached the unit.
    QList<UnitSim::RecordedRequest> requestsTo(const QString &path) const
    {
        QList<UnitSim::RecordedRequest> out;
        for (const auto &r : unit.sim.requests()) {
            if (r.path == path)
                out << r;
        }
        return out;
    }

    template <typename Pred>
    static bool waitFor(Pred pred, int timeoutMs = 5000)
    {
        return waitUntil(pred, timeoutMs);
    }

    UnitClient::SimulatedUnit unit;
    std::unique_ptr<Device> device;
    ConnectionManager *mgr = nullptr;
    ScriptedPrompts prompts;
};

inline UnitSim::Options simOptions(UnitSim::UnitKind kind = UnitSim::UnitKind::Pro5)
{
    UnitSim::Options o;
    o.kind = kind;
    o.scanDelayMs = 0;
    return o;
}
