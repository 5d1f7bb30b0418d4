// A start of the program as far as its settings go, for the settings tests' child processes:
// prints "ready", waits for a line on its standard input (so that several starts look at the
// file at the same moment), checks the store as the program's start does, loads the settings
// and prints what it read:
//   file=<the store's file>
//   aside=<the name the file was set aside under, or nothing>
//   damaged=<the copy of a file that did not read back whole, or nothing>
//   problem=<why the settings cannot be saved, or nothing>
//   <property>=<value>        every property of Settings, in declaration order
// With --write it then changes the fork's length and saves the settings, as the settings
// window's OK does. With JOL_SETTINGS_START_UID set, a start by an administrator first becomes
// that user (a start of another account).
#include "core/settings.h"

#include <QCoreApplication>
#include <QMetaProperty>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

int main(int argc, char *argv[])
{
#ifdef Q_OS_UNIX
    if (const char *uid = std::getenv("JOL_SETTINGS_START_UID")) {
        const auto id = static_cast<uid_t>(std::strtoul(uid, nullptr, 10));
        if (geteuid() == 0 && (setgid(id) != 0 || setuid(id) != 0))
            return 3;
    }
#endif
    const bool write = argc > 1 && std::strcmp(argv[1], "--write") == 0;
    QCoreApplication::setOrganizationName(QStringLiteral("JOL-Tech"));
    QCoreApplication::setApplicationName(QStringLiteral("JOL-Telemetry"));
    QCoreApplication app(argc, argv);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        return 2;

    const Settings::StoreCheck check = Settings::checkStoreAtStart();
    Settings *settings = Settings::instance();
    QString out;
    QTextStream stream(&out);
    stream << "file=" << QSettings().fileName() << '\n' << "aside=" << check.setAside << '\n'
           << "damaged=" << check.damagedCopy << '\n' << "problem=" << check.writeProblem << '\n';
    const QMetaObject *meta = settings->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        stream << meta->property(i).name() << '=' << meta->property(i).read(settings).toString() << '\n';
    stream.flush();
    std::fputs(out.toUtf8().constData(), stdout);
    if (write) {
        settings->setForkSensorLength_MTB(settings->forkSensorLength_MTB() + 1);
        settings->writeSettings();
    }
    return 0;
}
