#include "core/settings.h"

#include "core/globalconstants.h"
#include "core/propertyassign.h"
#include "core/settingsfile.h"

#include <QDebug>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QLocale>
#include <QMutexLocker>
#include <QSaveFile>
#include <QStandardPaths>

#include <exception>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {
const QString GeneralGroup = QStringLiteral("General");
const QString LanguageKey = QStringLiteral("Language");
const QString RootPathKey = QStringLiteral("DefaultFileBrowserRootPath");
const QString AxisScaleKey = QStringLiteral("CustomAxisScale");
const QString LegacyBikeGroup = QStringLiteral("Bike");
const QString BikeGroup = QStringLiteral("Vehicule/Bike");
const QString MakerSiteHostKey = QStringLiteral("General/makerSiteHost");

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// Every section and value parsed, as later reads would. Throws what Qt's reader throws.
void readWholeStore()
{
    QSettings store;
    const QStringList keys = store.allKeys();
    for (const QString &key : keys)
        store.value(key);
}

#ifdef Q_OS_UNIX
enum class ChildRead { Read, Failed, NoChild };

// Some damaged values (a pen or a brush in a stored variant) crash Qt's reader instead of
// failing. The file is read first by a child process, which such a value takes down alone.
// Failed when the child did not end well: it crashed, threw, or read for longer than the limit.
ChildRead readInAChild()
{
    constexpr unsigned ReadLimitSeconds = 20;
    const pid_t child = fork();
    if (child < 0)
        return ChildRead::NoChild; // the read below runs guarded by its marker alone
    if (child == 0) {
        // Ended quietly: the handlers the program installed (a sanitizer's, a crash reporter's)
        // would report the child's end as the program's.
        for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGALRM})
            std::signal(signal, SIG_DFL);
        alarm(ReadLimitSeconds);
        int code = 0;
        try {
            readWholeStore();
        } catch (...) {
            code = 1;
        }
        _exit(code);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return ChildRead::NoChild;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildRead::Read : ChildRead::Failed;
}
#endif

// How long a start waits for another one to finish looking at the file: longer than the
// child's read limit and the read after it.
constexpr int StartTurnLimitMs = 60 * 1000;
} // namespace

// One stored stroke: where it lives, what an absent or zero value means, and its accessors.
struct Settings::SensorLength
{
    const char *group;
    const char *key;
    int defaultValue;
    int (Settings::*get)() const;
    void (Settings::*set)(int);

    QString path() const { return QLatin1String(group) + QLatin1Char('/') + QLatin1String(key); }
};

// One chart family's member of the "CustomAxisScale" JSON object.
struct Settings::AxisScale
{
    const char *member;
    bool (Settings::*enabled)() const;
    void (Settings::*setEnabled)(bool);
    double (Settings::*min)() const;
    void (Settings::*setMin)(double);
    double (Settings::*max)() const;
    void (Settings::*setMax)(double);
};

// One text of the "General" group.
struct Settings::Text
{
    const char *key;
    QString (Settings::*get)() const;
    void (Settings::*set)(const QString &);
};

// The three tables, each from its rows of core/settingsfields.def.
#define JOL_SETTING_LENGTH(name, Name, group, key, initial) {group, key, initial, &Settings::name, &Settings::set##Name},
#define JOL_SETTING_AXIS(base, Base, member)
#define JOL_SETTING_TEXT(name, Name, key)
const Settings::SensorLength Settings::SensorLengths[] = {
#include "core/settingsfields.def"
};
#undef JOL_SETTING_LENGTH
#undef JOL_SETTING_AXIS
#undef JOL_SETTING_TEXT

#define JOL_SETTING_LENGTH(name, Name, group, key, initial)
#define JOL_SETTING_AXIS(base, Base, member)                                                    \
    {member,                           &Settings::custom_##base##_enabled,                      \
     &Settings::setCustom_##base##_enabled, &Settings::base##_min,                              \
     &Settings::set##Base##_min,       &Settings::base##_max,                                   \
     &Settings::set##Base##_max},
#define JOL_SETTING_TEXT(name, Name, key)
const Settings::AxisScale Settings::AxisScales[] = {
#include "core/settingsfields.def"
};
#undef JOL_SETTING_LENGTH
#undef JOL_SETTING_AXIS
#undef JOL_SETTING_TEXT

#define JOL_SETTING_LENGTH(name, Name, group, key, initial)
#define JOL_SETTING_AXIS(base, Base, member)
#define JOL_SETTING_TEXT(name, Name, key) {key, &Settings::name, &Settings::set##Name},
const Settings::Text Settings::Texts[] = {
#include "core/settingsfields.def"
};
#undef JOL_SETTING_LENGTH
#undef JOL_SETTING_AXIS
#undef JOL_SETTING_TEXT

namespace {
// The first name beside `path` with this suffix that nothing holds: a file kept earlier is
// never replaced.
QString freeNameBeside(const QString &path, const QString &suffix)
{
    QString name = path + suffix;
    for (int copy = 2; QFileInfo(name).exists() || QFileInfo(name).isSymLink(); ++copy)
        name = path + suffix + QStringLiteral(".%1").arg(copy);
    return name;
}

// Read, write and execute bits of the owner only, as the file had them.
void keepOwnerBitsOnly(const QString &path)
{
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink())
        return;
    const QFileDevice::Permissions permissions = info.permissions();
    if (!(permissions & others))
        return;
    // Qt's "user" bits are the running account's access, which an administrator has to every
    // file: only the owner's bits are carried over.
    if (!QFile::setPermissions(path, permissions & owner))
        qWarning().noquote() << "The settings file" << path << "could not be made private to its owner";
}

// A copy of a settings file that did not read back whole, beside it and private to its owner;
// its name, or nothing when none could be written.
QString keepDamagedCopy(const QString &path, const QByteArray &content)
{
    const QString copy = freeNameBeside(path, QStringLiteral(".damaged"));
    QSaveFile file(copy);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(content) != content.size() || !file.commit()) {
        qWarning().noquote() << "The damaged settings file could not be copied to" << copy;
        return QString();
    }
    return copy;
}
} // namespace

Settings *Settings::instance()
{
    static Settings *const theInstance = new Settings(nullptr);
    return theInstance;
}

QString Settings::setAsideUnreadableStore()
{
    QString path;
    bool unreadable = false;
    {
        // Qt only loads the file's lines here; the stored values are decoded when first read.
        const QSettings store;
        path = store.fileName();
    }
    // Two starts at once (a double click) each looked at the file while the other read it, and
    // took the other's marker for a crash: one start at a time looks at it. A start that died
    // holding its turn leaves a lock whose process is gone, which the next start takes over.
    QLockFile turn(path + QStringLiteral(".starting"));
    turn.setStaleLockTime(0);
    if (!turn.tryLock(StartTurnLimitMs) && turn.error() == QLockFile::LockFailedError) {
        // Another start has read it for longer than a read may take: that one decides.
        qWarning().noquote() << "Another start is still reading the settings file" << path;
        return QString();
    }
    // Only a file can be read or set aside: a folder in its place is reported as unwritable.
    const bool isFile = QFileInfo(path).isFile();
    // Some damaged values crash Qt's reader, or make it run for ever, instead of throwing: the
    // marker is left behind then. The marker's name comes from the store's own, in its folder.
    const QString marker = path + QStringLiteral(".reading");
    const bool markerLeft = QFile::exists(marker);
    if (markerLeft)
        qWarning().noquote() << "The previous start did not finish reading the settings file" << path;
    if (isFile) {
        QFile guard(marker);
        if (!guard.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qWarning().noquote() << "The settings file is read without a guard:" << marker << "cannot be written";
        guard.close();
#ifdef Q_OS_UNIX
        // The child's answer is the proof: a file it reads is kept, whatever a marker says (a
        // start killed while reading leaves one beside a healthy file).
        const ChildRead child = readInAChild();
        unreadable = child == ChildRead::Failed || (child == ChildRead::NoChild && markerLeft);
#else
        unreadable = markerLeft;
#endif
        // Read here too, the child's answer given: this parse makes the copy the program's
        // settings then read, and guards where there is no child.
        try {
            if (!unreadable)
                readWholeStore();
        } catch (const std::exception &) {
            unreadable = true;
        }
    }
    QFile::remove(marker);
    if (!unreadable)
        return QString();
    // Each file set aside keeps a name of its own: an earlier one is never replaced.
    QString aside = path + QStringLiteral(".unreadable");
    for (int copy = 2; QFileInfo(aside).exists() || QFileInfo(aside).isSymLink(); ++copy)
        aside = path + QStringLiteral(".unreadable.%1").arg(copy);
    if (!QFile::rename(path, aside)) {
        qWarning().noquote() << "The settings file" << path << "cannot be read nor moved aside";
        return QString();
    }
    qWarning().noquote() << "The settings file could not be read; it was moved to" << aside;
    keepOwnerBitsOnly(aside);
    return aside;
}

Settings::StoreCheck Settings::checkStoreAtStart()
{
    StoreCheck check;
    check.setAside = setAsideUnreadableStore();
    check.path = QSettings().fileName();
    const QString &path = check.path;
    if (check.setAside.isEmpty() && QFileInfo(path).isFile()) {
        QFile file(path);
        QByteArray content;
        if (file.open(QIODevice::ReadOnly))
            content = file.readAll();
        file.close();
        const SettingsFile::Check read = SettingsFile::check(content);
        if (!read.whole()) {
            check.leftOut = read.leftOut;
            qWarning().noquote() << "The settings file did not read back whole:" << read.leftOut.join(QStringLiteral("; "));
            check.damagedCopy = keepDamagedCopy(path, content);
            // Without a copy, or on a read-only file, the file stays as it is.
            check.damagedKept = check.damagedCopy.isEmpty() || !storeTakesWrites();
            if (!check.damagedKept) {
                QSaveFile rewritten(path);
                if (!rewritten.open(QIODevice::WriteOnly) || rewritten.write(read.readable) != read.readable.size()
                    || !rewritten.commit()) {
                    qWarning().noquote() << "The settings file" << path << "could not be rewritten";
                    check.damagedKept = true;
                }
            }
        }
    }
    if (QFileInfo(path).isFile())
        keepOwnerBitsOnly(path);
    // Taken before anything writes: a write by an administrator would replace a read-only file.
    check.writeProblem = storeWriteProblem();
    return check;
}

bool Settings::storeTakesWrites()
{
    const QFileInfo info(QSettings().fileName());
    return !info.isFile() || (info.permission(QFileDevice::WriteOwner) && info.isWritable());
}

void Settings::keepStoreOwnerOnly()
{
    const QString path = QSettings().fileName();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink() && QDir().mkpath(info.absolutePath())) {
        QFile file(path);
        // Made empty and private before Qt's writer replaces it: the replacement takes its mode.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    keepOwnerBitsOnly(path);
}

QString Settings::storeWriteProblem(QString *path)
{
    const QString file = QSettings().fileName();
    if (path)
        *path = file;
    const QFileInfo info(file);
    if (info.exists() || info.isSymLink()) {
        if (info.isDir())
            return tr("it is a folder, not a file");
        if (!info.isFile())
            return tr("it is not a regular file");
        // The owner's write bit too: a file the user made read-only is named as such even to an
        // account that may write it all the same (an administrator's).
        if (!info.isWritable() || !info.permission(QFileDevice::WriteOwner))
            return tr("the file is read-only");
    }
    // The store is replaced through a new file beside it: its folder (or the nearest part of
    // the path that exists, where the folder is made) must take one.
    QFileInfo folder(info.absolutePath());
    while (!folder.exists() && folder.absoluteFilePath() != folder.absolutePath())
        folder = QFileInfo(folder.absolutePath());
    if (!folder.isDir())
        return tr("%1 is not a folder").arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    if (!folder.isWritable())
        return tr("the folder %1 cannot be written").arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    return QString();
}

Settings::Settings(QObject *parent)
    : QObject(parent)
{
    migrateLegacyBikeGroup();
    loadSettings();
}

#define JOL_SETTINGS_ACCESSORS(Type, Parameter, name, Name)                                     \
    Type Settings::name() const { return readProperty(m_mutex, m_##name); }                    \
    void Settings::set##Name(Parameter value) { assignProperty(m_mutex, this, m_##name, value, &Settings::name##Changed); }

#define JOL_SETTING_LENGTH(name, Name, group, key, initial) JOL_SETTINGS_ACCESSORS(int, int, name, Name)
#define JOL_SETTING_AXIS(base, Base, member)                                                    \
    JOL_SETTINGS_ACCESSORS(double, double, base##_min, Base##_min)                              \
    JOL_SETTINGS_ACCESSORS(double, double, base##_max, Base##_max)                              \
    JOL_SETTINGS_ACCESSORS(bool, bool, custom_##base##_enabled, Custom_##base##_enabled)
#define JOL_SETTING_TEXT(name, Name, key) JOL_SETTINGS_ACCESSORS(QString, const QString &, name, Name)
#include "core/settingsfields.def"
#undef JOL_SETTING_LENGTH
#undef JOL_SETTING_AXIS
#undef JOL_SETTING_TEXT
JOL_SETTINGS_ACCESSORS(int, int, currentLanguage, CurrentLanguage)

#undef JOL_SETTINGS_ACCESSORS

QString Settings::defaultRunsRootPath() const
{
    return readProperty(m_mutex, m_defaultRunsRootPath);
}

void Settings::setDefaultRunsRootPath(const QString &value)
{
    {
        QMutexLocker lock(&m_mutex);
        if (!value.isEmpty() && value == m_defaultRunsRootPath)
            return;
        const QString local = urlToLocalPath(value);
        m_defaultRunsRootPath = local.isEmpty() ? documentsFolder() : local;
    }
    // Signalled even when the folder did not change: an empty value is a request to reset.
    Q_EMIT defaultRunsRootPathChanged();
}

void Settings::migrateLegacyBikeGroup()
{
    if (!m_store.childGroups().contains(LegacyBikeGroup) || !storeTakesWrites())
        return;
    static const char *const Keys[] = {"ForkSensorLengthMTB", "ShockSensorLengthMTB", "ForkSensorLengthMX",
                                       "ShockSensorLengthMX"};
    for (const char *key : Keys) {
        const int value = m_store.value(LegacyBikeGroup + QLatin1Char('/') + QLatin1String(key)).toInt();
        m_store.setValue(BikeGroup + QLatin1Char('/') + QLatin1String(key), value);
    }
    m_store.remove(LegacyBikeGroup);
}

void Settings::loadSettings()
{
    // Take in what another process (the run script, a second instance) wrote meanwhile.
    m_store.sync();
    m_store.beginGroup(GeneralGroup);
    const QString language = m_store.value(LanguageKey).toString();
    const QString rootPath = m_store.value(RootPathKey).toString();
    const QJsonObject axisScales = m_store.value(AxisScaleKey).toJsonObject();
    QStringList texts;
    for (const Text &text : Texts)
        texts.append(m_store.value(QLatin1String(text.key)).toString());
    m_store.endGroup();

    setCurrentLanguage(language.isEmpty() ? systemLanguageIndex() : qMax(0, Languages.indexOf(language)));
    setDefaultRunsRootPath(rootPath);
    int read = 0;
    for (const Text &text : Texts)
        (this->*text.set)(texts.at(read++));

    // A value that does not read as a number counts as absent, and so does a stored zero.
    for (const SensorLength &length : SensorLengths) {
        bool ok = false;
        const int value = m_store.value(length.path(), length.defaultValue).toInt(&ok);
        (this->*length.set)(ok ? value : length.defaultValue);
    }
    for (const SensorLength &length : SensorLengths) {
        if ((this->*length.get)() == 0)
            (this->*length.set)(length.defaultValue);
    }

    for (const AxisScale &scale : AxisScales) {
        const QJsonObject member = axisScales.value(QLatin1String(scale.member)).toObject();
        (this->*scale.setEnabled)(member.value(QLatin1String("Enabled")).toBool());
        (this->*scale.setMin)(member.value(QLatin1String("Min")).toDouble());
        (this->*scale.setMax)(member.value(QLatin1String("Max")).toDouble());
    }
}

void Settings::writeSettings()
{
    // A read-only file is left as it is, whoever runs the program (the start told why).
    if (!storeTakesWrites())
        return;
    // The file holds the unit's password and the map's token from here on.
    keepStoreOwnerOnly();
    const int language = currentLanguage();
    m_store.setValue(GeneralGroup + QLatin1Char('/') + LanguageKey,
                     Languages.value(language, Languages.first()));
    m_store.setValue(GeneralGroup + QLatin1Char('/') + RootPathKey, defaultRunsRootPath());
    for (const Text &text : Texts)
        m_store.setValue(GeneralGroup + QLatin1Char('/') + QLatin1String(text.key), (this->*text.get)());
    for (const SensorLength &length : SensorLengths)
        m_store.setValue(length.path(), (this->*length.get)());

    QJsonObject axisScales;
    for (const AxisScale &scale : AxisScales) {
        QJsonObject member;
        member.insert(QLatin1String("Enabled"), (this->*scale.enabled)());
        member.insert(QLatin1String("Min"), (this->*scale.min)());
        member.insert(QLatin1String("Max"), (this->*scale.max)());
        axisScales.insert(QLatin1String(scale.member), member);
    }
    m_store.setValue(GeneralGroup + QLatin1Char('/') + AxisScaleKey, axisScales);
    m_store.sync();
}

QString Settings::parseLocalPath(const QString &text) const
{
    return urlToLocalPath(text);
}

QUrl Settings::localPathToUrl(const QString &localPath) const
{
    return QUrl::fromLocalFile(localPath);
}

QString Settings::mapCachePath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/map_cache");
}

bool Settings::isLinkageSoftwareInstalled() const
{
    return !linkageExecutable().isEmpty();
}

bool Settings::storesRunsRootPath() const
{
    return !m_store.value(GeneralGroup + QLatin1Char('/') + RootPathKey).toString().isEmpty();
}

bool Settings::syncStore()
{
    m_store.sync();
    return m_store.status() == QSettings::NoError;
}

QString Settings::defaultMakerSiteHost()
{
    return QStringLiteral("www.example.com");
}

QUrl Settings::makerSitePage(const QString &path) const
{
    QString host = m_store.value(MakerSiteHostKey).toString().trimmed();
    if (host.isEmpty())
        host = defaultMakerSiteHost();
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host);
    url.setPath(path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path);
    return url;
}

QString Settings::linkageExecutable()
{
    const QSettings linkageStore(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Linkage2013"),
                                 QStringLiteral("Settings"));
    const QString exe = linkageStore.value(QStringLiteral("ExeFile")).toString();
    if (exe.isEmpty())
        return QString();
    // Only a program we could actually start counts as installed.
    const QFileInfo info(exe);
    if (!info.isAbsolute() || !info.isFile() || !info.isExecutable())
        return QString();
    return exe;
}

QString Settings::urlToLocalPath(const QString &text)
{
    // Parsed as a URL, so percent-encoded characters ('#' as %23, blanks) come back as the file
    // system spells them; Windows drive URLs (file:///C:/Runs) give C:/Runs.
    const QUrl url(text);
    if (url.isLocalFile())
        return url.toLocalFile();
    return text;
}

int Settings::systemLanguageIndex()
{
    return qMax(0, Languages.indexOf(QLocale::system().name().left(2)));
}
