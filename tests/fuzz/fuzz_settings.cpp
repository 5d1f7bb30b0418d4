// libFuzzer target of the program's own settings file: the input is the application's settings
// store on disk (the native INI file of "JOL-Tech"/"JOL-Telemetry"), read as a start reads it,
// by constructing the user settings (the legacy group moved, then Settings::loadSettings). Qt
// decodes every stored variant of the file, images among them, so a GUI application object
// stands as the program's does.
#include "core/globalconstants.h"
#include "core/settings.h"
#include "fuzzsupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

namespace {
QString g_storePath;
qint64 g_stamp = 0;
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
    {
        QFile file(g_storePath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            std::abort();
        // Qt keeps a parsed settings file between stores and reads it again only when its size
        // or time changed: every input gets a time of its own.
        if (!file.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000 + ++g_stamp, Qt::UTC),
                              QFileDevice::FileModificationTime))
            std::abort();
    }
    // As a start does: a file the reader cannot take is set aside before anything reads it. That
    // check is where Qt parses the file, stored JSON values among them, and Qt's JSON parser
    // leaks the value a repeated key replaces: the check runs outside the leak check, and what
    // the user settings then read from Qt's parsed copy is checked. No allocation then has to
    // be unwound through Qt's frames for a suppression to find Qt's parser in its stack.
    fuzzsupport::leakCheckOff([] { return Settings::setAsideUnreadableStore(); });
    // The check's guard against a read that never ends is gone once the read ended, or the next
    // input would be set aside unread.
    if (QFile::exists(g_storePath + QStringLiteral(".reading")))
        std::abort();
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
