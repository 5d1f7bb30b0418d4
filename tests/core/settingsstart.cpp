// A start of the program as far as its settings go, for the settings tests' child processes:
// prints "ready", waits for a line on its standard input (so that several starts look at the
// file at the same moment), sets an unreadable store aside as the program's start does, loads
// the settings and prints what it read:
//   file=<the store's file>
//   aside=<the name the file was set aside under, or nothing>
//   <property>=<value>        every property of Settings, in declaration order
#include "core/settings.h"

#include <QCoreApplication>
#include <QMetaProperty>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication::setOrganizationName(QStringLiteral("JOL-Tech"));
    QCoreApplication::setApplicationName(QStringLiteral("JOL-Telemetry"));
    QCoreApplication app(argc, argv);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        return 2;

    const QString aside = Settings::setAsideUnreadableStore();
    const Settings *settings = Settings::instance();
    QString out;
    QTextStream stream(&out);
    stream << "file=" << QSettings().fileName() << '\n' << "aside=" << aside << '\n';
    const QMetaObject *meta = settings->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        stream << meta->property(i).name() << '=' << meta->property(i).read(settings).toString() << '\n';
    stream.flush();
    std::fputs(out.toUtf8().constData(), stdout);
    return 0;
}
