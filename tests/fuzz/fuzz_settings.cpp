// libFuzzer target of the program's own settings file: the input is the application's settings
// store on disk (the native INI file of "JOL-Tech"/"JOL-Telemetry"), read as a start reads it
// once the file is known to read: checked line by line (SettingsFile::check: every key and
// value form the program and its exports store), kept to the lines that read whole, then read
// by Qt's reader into the user settings (the legacy group moved, then Settings::loadSettings).
// What a start runs before, the read of the file in a child process that catches a reader that
// crashes or never ends, costs a process per input and is tested on its own
// (tests/core/tst_settings.cpp). Qt decodes stored variants, images among them, so a GUI
// application object stands as the program's does.
#include "core/globalconstants.h"
#include "core/settings.h"
#include "core/settingsfile.h"
#include "fuzzsupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSet>

#include <cstdio>

namespace {
QString g_storePath;
qint64 g_stamp = 0;

void writeStore(const QByteArray &content)
{
    QFile file(g_storePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()
        || !file.flush())
        std::abort();
    // Qt keeps a parsed settings file between stores and reads it again only when its size or
    // time changed: every input gets a time of its own, once its bytes are written.
    if (!file.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000 + ++g_stamp, Qt::UTC),
                          QFileDevice::FileModificationTime))
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***argv)
{
    fuzzsupport::prepareEnvironment();
    fuzzsupport::application<QGuiApplication>((*argv)[0]);
    QCoreApplication::setOrganizationName(QStringLiteral("JOL-Tech"));
    QCoreApplication::setApplicationName(QStringLiteral("JOL-Telemetry"));
    const QString folder = fuzzsupport::workDir().path();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QDir(folder).mkpath(QStringLiteral("JOL-Tech"));
    g_storePath = QSettings(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                            QCoreApplication::applicationName())
                      .fileName();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray content(reinterpret_cast<const char *>(data), int(size));
    // Stored JSON values are decoded by Qt's JSON parser, which leaks the value a repeated key
    // replaces: every decode runs outside the leak check (the check's, Qt's reader's and the
    // settings' own), without a suppression having to find Qt's frames in each allocation.
    const SettingsFile::Check check = fuzzsupport::leakCheckOff([&content] { return SettingsFile::check(content); });
    // What is kept reads whole, and keeps itself.
    const SettingsFile::Check again =
        fuzzsupport::leakCheckOff([&check] { return SettingsFile::check(check.readable); });
    if (!again.whole() || again.readable != check.readable || again.keys != check.keys)
        std::abort();

    writeStore(check.readable);
    // Qt's reader finds the keys the check kept, and no other: no line it kept hides a mangled
    // key.
    const bool agree = fuzzsupport::leakCheckOff([&check] {
        const QSettings store;
        const QStringList read = store.allKeys();
        const QSet<QString> kept(check.keys.cbegin(), check.keys.cend());
        if (QSet<QString>(read.cbegin(), read.cend()) == kept)
            return true;
        std::fprintf(stderr, "Qt reads the keys [%s], the check kept [%s] of the lines:\n%s\n",
                     qPrintable(read.join(QLatin1Char('|'))), qPrintable(check.keys.join(QLatin1Char('|'))),
                     check.readable.toPercentEncoding(" =[]\\\n").constData());
        return false;
    });
    if (!agree)
        std::abort();
    // The settings read their values from Qt's parsed copy, decoded above.
    const Settings settings;
    // What the readers of the values rely on: a stroke is never 0 and the language indexes the list.
    const int lengths[] = {settings.forkSensorLength_MTB(),        settings.shockSensorLength_MTB(),
                           settings.forkSensorLength_MX(),         settings.shockSensorLength_MX(),
                           settings.frontLeftSensorLength_Quad(),  settings.frontRightSensorLength_Quad(),
                           settings.rearSensorLength_Quad(),       settings.frontLeftSensorLength_Car(),
                           settings.frontRightSensorLength_Car(),  settings.rearLeftSensorLength_Car(),
                           settings.rearRightSensorLength_Car()};
    for (const int length : lengths) {
        if (length == 0)
            std::abort();
    }
    if (settings.currentLanguage() < 0 || settings.currentLanguage() >= GlobalConstants::Languages.size())
        std::abort();
    return 0;
}
