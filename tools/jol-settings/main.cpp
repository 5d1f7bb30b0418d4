// jol-settings: sets the runs browser's folder in the user's settings store through the
// program's own Settings class, so the store is written exactly as the program writes it.
//
//   jol-settings runs-root DIR [--if-unset]
//
// With --if-unset a folder the store already names is kept (the user's choice wins over the
// demo runs). Prints the folder the store names afterwards.

#include "core/settings.h"
#include "app/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    setApplicationIdentity();
    QCoreApplication app(argc, argv);

    QStringList args = QCoreApplication::arguments().mid(1);
    const bool ifUnset = args.removeAll(QStringLiteral("--if-unset")) > 0;
    if (args.size() != 2 || args.at(0) != QLatin1String("runs-root")) {
        std::fputs("Usage: jol-settings runs-root DIR [--if-unset]\n", stderr);
        return 2;
    }
    const QFileInfo folder(args.at(1));
    if (!folder.isDir()) {
        std::fprintf(stderr, "jol-settings: %s is not a folder\n", qPrintable(args.at(1)));
        return 2;
    }

    // As the program's start does, before anything reads or writes the file: a damaged file is
    // kept beside it before a write could keep its mangled keys.
    const Settings::StoreCheck check = Settings::checkStoreAtStart();
    if (!check.setAside.isEmpty())
        std::fprintf(stderr, "jol-settings: the settings file could not be read; it was kept as %s\n",
                     qPrintable(check.setAside));
    if (!check.leftOut.isEmpty())
        std::fprintf(stderr, "jol-settings: the settings file did not read back whole (%s); it was kept as %s\n",
                     qPrintable(check.leftOut.join(QStringLiteral("; "))), qPrintable(check.damagedCopy));
    Settings *settings = Settings::instance();
    if (!(ifUnset && settings->storesRunsRootPath())) {
        settings->setDefaultRunsRootPath(QDir::cleanPath(folder.absoluteFilePath()));
        settings->writeSettings();
        if (!settings->syncStore()) {
            std::fputs("jol-settings: the settings store could not be written\n", stderr);
            return 1;
        }
    }
    std::printf("%s\n", qPrintable(QDir::toNativeSeparators(settings->defaultRunsRootPath())));
    return 0;
}
