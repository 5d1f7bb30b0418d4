#pragma once
// What every libFuzzer target of the product shares: a quiet Qt message handler (a fatal
// message still aborts, so libFuzzer keeps the input), a headless application object and a
// work folder on tmpfs where one is mounted, for targets whose parser takes a path.
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QThreadPool>

#include <sanitizer/lsan_interface.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzzsupport {

inline void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
}

// Environment and message handler; call first in LLVMFuzzerInitialize.
inline void prepareEnvironment()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "UTC");
    qputenv("LC_ALL", "C");
    if (qEnvironmentVariableIsEmpty("JOL_FUZZ_VERBOSE"))
        qInstallMessageHandler(quiet);
}

// The application object of type App, made once and left to the operating system when
// libFuzzer ends the process with exit().
template<typename App>
App *application(char *program)
{
    static int argc = 1;
    static char *argv[] = {program, nullptr};
    return new App(argc, argv);
}

// Work that the product splits over the thread pool (record ranges, channel jobs) gets one pool
// thread beside the calling one, and that thread never expires: an input then costs its parse,
// not the wake-ups of a machine's worth of threads, and every range still runs. The thread is
// not held back: a parser that waits for the tasks it starts (a mapped decode of more than one
// range of records) would otherwise wait for ever once the pool's last thread had expired.
inline void serialWork()
{
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
}

// Delivers the events posted during an input, deferred deletions included: the targets run no
// event loop, and what waits for one would otherwise pile up from input to input.
inline void deliverPostedEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs f with its allocations left out of the leak check, for what Qt's own code keeps or leaks
// (the JSON parser on repeated keys, the script engines' tables): no suppression has to find a
// Qt frame in the allocation's stack, so allocations are traced by the fast frame-pointer walk
// instead of unwinding through Qt's frames, which cost most of an input's time.
template<typename F>
auto leakCheckOff(F &&f)
{
    const __lsan::ScopedDisabler disabled;
    return f();
}

// A static object, not a leaked one: the folder goes when the fuzzer exits, so runs leave
// nothing in /dev/shm (a crash keeps it, with the input that crashed).
inline QTemporaryDir &workDir()
{
    static QTemporaryDir dir([] {
        const QString shm = QStringLiteral("/dev/shm");
        const QString base = QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
        return QDir(base).filePath(QStringLiteral("jol-fuzz-XXXXXX"));
    }());
    return dir;
}

// Writes bytes to a file of the work folder and returns its path; aborts when it cannot.
inline QString writeInput(const QString &name, const std::uint8_t *data, std::size_t size)
{
    const QString path = workDir().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        std::abort();
    return path;
}

} // namespace fuzzsupport
