// The simulated unit and the connection manager's prompts, as the QML tests drive them.
#include "testsupport.h"

#include "app/dialogprompts.h"
#include "app/jol.h"
#include "support/busypool.h"
#include "support/scriptedprompts.h"
#include "device/connectionmanager.h"
#include "device/device.h"
#include "unit-sim/unitsimulator.h"

#include <QDebug>
#include <QJsonValue>
#include <QtGlobal>

namespace {
// Lets QML tests run a simulated unit on a loopback port and script the answers to the program's
// prompts. reserveUnitAddress picks the port and publishes its URL in the environment; startUnit
// binds that same port later, so the address stays the same across restarts. Calls that act on the
// unit go through m_unit and do nothing, or return an empty result, while there is none. Question
// and message calls go through m_prompts, so attachPrompts has to run before them.
int s_unitPort = 0;

// A name not listed here, misspelled or absent from the fault map, gives Normal, so a fault can
// change just the status or the timing.
UnitSim::Fault::Body bodyFault(const QString &name)
{
    if (name == QLatin1String("malformed"))
        return UnitSim::Fault::Body::MalformedJson;
    if (name == QLatin1String("noroot"))
        return UnitSim::Fault::Body::MissingRoot;
    if (name == QLatin1String("empty"))
        return UnitSim::Fault::Body::Empty;
    if (name == QLatin1String("array"))
        return UnitSim::Fault::Body::Array;
    if (name == QLatin1String("emptyroot"))
        return UnitSim::Fault::Body::EmptyRoot;
    if (name == QLatin1String("halfroot"))
        return UnitSim::Fault::Body::HalfRoot;
    return UnitSim::Fault::Body::Normal;
}
} // namespace

// Has to run before anything reads JOL_UNIT_URL and before startUnit, which binds the port kept
// here.
void TestSupport::reserveUnitAddress()
{
    // A port the system just gave out and nobody listens on: requests are refused until a
    // test starts the unit there.
    UnitSim::Simulator probe;
    if (!probe.start(0))
        qFatal("No free loopback port for the simulated unit");
    // Port 0 let the system choose, so the real number is known only from the started probe.
    s_unitPort = probe.port();
    probe.stop();
    qputenv("JOL_UNIT_URL", QStringLiteral("http://127.0.0.1:%1/").arg(s_unitPort).toLatin1());
}

TestSupport::TestSupport(QObject *parent)
    : QObject(parent)
{
}

// Stops the listener before the object goes, leaving the shared port free for the next
// TestSupport.
TestSupport::~TestSupport()
{
    stopUnit();
}

// Returns false for an unknown kind or a port that cannot be bound. In both cases the earlier unit
// is already gone.
bool TestSupport::startUnit(const QString &kind, const QString &firmware)
{
    // Old and new unit use the same port, so the old one must let go of it first.
    stopUnit();
    UnitSim::Options options;
    if (!UnitSim::kindFromName(kind, &options.kind)) {
        qWarning() << "startUnit: unknown unit kind" << kind;
        return false;
    }
    options.firmware = firmware;
    m_unit.reset(new UnitSim::Simulator(options));
    if (!m_unit->start(s_unitPort)) {
        // The other methods test only the pointer, so a unit that failed to start must not stay in
        // it.
        m_unit.reset();
        return false;
    }
    return true;
}

// May be called with no unit. The recorded requests go with the simulator, so read them before
// stopping.
void TestSupport::stopUnit()
{
    if (m_unit)
        m_unit->stop();
    m_unit.reset();
}

bool TestSupport::unitRunning() const
{
    return m_unit && m_unit->isRunning();
}

// Gives the reserved address whether or not a unit is listening there.
QString TestSupport::unitUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(s_unitPort);
}

// Method and path only, without parameters: "GET" and "/status" give "GET /status".
QStringList TestSupport::unitRequests() const
{
    QStringList lines;
    if (m_unit) {
        for (const UnitSim::RecordedRequest &r : m_unit->requests())
            lines << r.method + QLatin1Char(' ') + r.path;
    }
    return lines;
}

QStringList TestSupport::unitLog() const
{
    QStringList lines;
    if (m_unit) {
        for (const UnitSim::RecordedRequest &r : m_unit->requests())
            lines << r.logLine();
    }
    return lines;
}

void TestSupport::clearUnitRequests()
{
    if (m_unit)
        m_unit->clearRequests();
}

// Parameters of the newest request whose path matches exactly. An empty map means either no such
// request or one without parameters.
QVariantMap TestSupport::lastUnitParams(const QString &path) const
{
    QVariantMap items;
    if (!m_unit)
        return items;
    // Held in a local so that crbegin and crend belong to the same list.
    const QList<UnitSim::RecordedRequest> all = m_unit->requests();
    for (auto r = all.crbegin(); r != all.crend(); ++r) {
        if (r->path != path)
            continue;
        // A parameter sent twice keeps its last value, since insert replaces.
        for (const auto &item : r->params)
            items.insert(item.first, item.second);
        break;
    }
    return items;
}

void TestSupport::setUnitBikeValue(const QString &key, const QVariant &value)
{
    if (m_unit)
        m_unit->setBikeValue(key, QJsonValue::fromVariant(value));
}

QStringList TestSupport::unitProfileNames() const
{
    return m_unit ? m_unit->profileNames() : QStringList();
}

// Needs a started unit. Entries left out read as 0, false or empty, so {"delayMs": 500} sets only
// a delay.
void TestSupport::setUnitFault(const QString &route, const QVariantMap &fault)
{
    if (!m_unit)
        return;
    UnitSim::Fault f;
    f.status = fault.value(QStringLiteral("status")).toInt();
    f.text = fault.value(QStringLiteral("text")).toString().toUtf8();
    f.delayMs = fault.value(QStringLiteral("delayMs")).toInt();
    f.chunkBytes = fault.value(QStringLiteral("chunkBytes")).toInt();
    f.chunkDelayMs = fault.value(QStringLiteral("chunkDelayMs")).toInt();
    f.body = bodyFault(fault.value(QStringLiteral("body")).toString());
    f.padTo = fault.value(QStringLiteral("padTo")).toLongLong();
    f.closeAfterActing = fault.value(QStringLiteral("closeAfterActing")).toBool();
    m_unit->setFault(route, f);
}

// Acts on the program's own connection manager, so it works without a unit and stopUnit does not
// undo it.
void TestSupport::setLinkTimeoutCap(int ms)
{
    Jol::instance()->device()->connMgr()->setTimeoutCap(ms);
}

void TestSupport::clearUnitFaults()
{
    if (m_unit)
        m_unit->clearFaults();
}

void TestSupport::setUnitConfigValue(const QString &key, const QVariant &value)
{
    if (m_unit)
        m_unit->setConfigValue(key, QJsonValue::fromVariant(value));
}

void TestSupport::setUnitLiveValue(const QString &key, const QVariant &value)
{
    if (m_unit)
        m_unit->setLiveValue(key, QJsonValue::fromVariant(value));
}

// The run is filled with the letter r; a negative size such as -5 gives an empty run.
void TestSupport::addUnitRun(const QString &name, int bytes)
{
    if (m_unit)
        m_unit->addRun(name, QByteArray(qMax(bytes, 0), 'r'));
}

void TestSupport::addUnitOddRuns()
{
    if (m_unit)
        m_unit->addOddRuns();
}

QStringList TestSupport::unitRunNames() const
{
    return m_unit ? m_unit->runNames() : QStringList();
}

// Asks the simulator library, not m_unit, so the names are there even with no unit started.
QStringList TestSupport::oddRunNames() const
{
    return UnitSim::oddRunNames();
}

// A standing answer, in force until clearQuestionsAndMessages withdraws it.
void TestSupport::answerQuestions(bool answer)
{
    m_prompts->answerEveryYesNo(answer);
}

QStringList TestSupport::questions() const
{
    QStringList texts;
    for (const ScriptedPrompts::Asked &a : m_prompts->asked()) {
        if (a.kind == ScriptedPrompts::Kind::YesNo)
            texts << a.text;
    }
    return texts;
}

QStringList TestSupport::messages() const
{
    return m_prompts->told();
}

// Searches from the newest prompt back; null when no message has been shown.
QObject *TestSupport::lastMessageWindow() const
{
    const QList<ScriptedPrompts::Asked> asked = m_prompts->asked();
    for (auto a = asked.crbegin(); a != asked.crend(); ++a) {
        if (a->kind == ScriptedPrompts::Kind::Tell)
            return a->message.window;
    }
    return nullptr;
}

void TestSupport::expectOpenPath(const QString &path)
{
    m_prompts->expectOpenPath(path);
}

void TestSupport::expectSavePath(const QString &path)
{
    m_prompts->expectSavePath(path);
}

bool TestSupport::promptsAnswered() const
{
    return m_prompts->allAnswered();
}

// Any text other than "save" or "discard" counts as Cancel.
void TestSupport::expectChoice(const QString &answer)
{
    m_prompts->expectChoice(answer == QLatin1String("save")      ? UserPrompts::Choice::Save
                            : answer == QLatin1String("discard") ? UserPrompts::Choice::Discard
                                                                 : UserPrompts::Choice::Cancel);
}

int TestSupport::choiceCount() const
{
    int count = 0;
    for (const ScriptedPrompts::Asked &a : m_prompts->asked()) {
        if (a.kind == ScriptedPrompts::Kind::Choice)
            ++count;
    }
    return count;
}

// The prompts are shared by the whole process, so a test must clear what an earlier one left.
void TestSupport::clearQuestionsAndMessages()
{
    m_prompts->stopAnsweringYesNo();
    m_prompts->clearAsked();
}

bool TestSupport::livePolling() const
{
    return Jol::instance()->device()->connMgr()->isLivePolling();
}

void TestSupport::attachPrompts()
{
    // A question no test expects is logged and declined, as the tests check their warnings.
    ScriptedPrompts::failureReport() = [](const char *message, const char *, int) {
        qWarning().noquote() << message;
    };
    // One set for the process, whichever test file's engine asks first.
    static DialogPrompts dialogs;
    // Constructed after dialogs and so destroyed before it, as it forwards messages to that
    // object.
    static ScriptedPrompts prompts;
    // A static initialiser runs once however often attachPrompts is called; connecting again would
    // show each message twice.
    static const bool wired = [] {
        prompts.acceptEveryTell();
        prompts.showEveryForm(); // the missing-notes pop-up is driven by the tests
        // The reader's errors reach the main window as in the program; the device window's
        // warnings are only recorded, so that no box covers the window the tests drive.
        QObject::connect(&dialogs, &DialogPrompts::mainWindowMessage, Jol::instance(), &Jol::showMessageDialog,
                         Qt::DirectConnection);
        prompts.forwardTellsTo(&dialogs, UserPrompts::Icon::Critical);
        return true;
    }();
    Q_UNUSED(wired)
    m_prompts = &prompts;
}
