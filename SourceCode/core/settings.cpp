#include "core/settings.h"

#include "core/globalconstants.h"
#include "core/propertyassign.h"

#include <QFileInfo>
#include <QLocale>
#include <QMutexLocker>
#include <QStandardPaths>

namespace {
const QString GeneralGroup = QStringLiteral("General");
const QString LanguageKey = QStringLiteral("Language");
const QString RootPathKey = QStringLiteral("DefaultFileBrowserRootPath");
const QString AxisScaleKey = QStringLiteral("CustomAxisScale");
const QString ApPasswordKey = QStringLiteral("DefaultApPassword");
const QString MapAccessTokenKey = QStringLiteral("MapAccessToken");
const QString MapStyleIdKey = QStringLiteral("MapStyleId");
const QString LegacyBikeGroup = QStringLiteral("Bike");
const QString BikeGroup = QStringLiteral("Vehicule/Bike");
const QString QuadGroup = QStringLiteral("Vehicule/Quad");
const QString CarGroup = QStringLiteral("Vehicule/Car");
const QString MakerSiteHostKey = QStringLiteral("General/makerSiteHost");

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}
} // namespace

// One stored stroke: where it lives, what an absent or zero value means, and its accessors.
struct Settings::SensorLength
{
    const QString &group;
    const char *key;
    int defaultValue;
    int (Settings::*get)() const;
    void (Settings::*set)(int);
};

const Settings::SensorLength Settings::SensorLengths[] = {
    {BikeGroup, "ForkSensorLengthMTB", 210, &Settings::forkSensorLength_MTB, &Settings::setForkSensorLength_MTB},
    {BikeGroup, "ShockSensorLengthMTB", 80, &Settings::shockSensorLength_MTB, &Settings::setShockSensorLength_MTB},
    {BikeGroup, "ForkSensorLengthMX", 350, &Settings::forkSensorLength_MX, &Settings::setForkSensorLength_MX},
    {BikeGroup, "ShockSensorLengthMX", 150, &Settings::shockSensorLength_MX, &Settings::setShockSensorLength_MX},
    {QuadGroup, "FrontLeftSensorLength", 150, &Settings::frontLeftSensorLength_Quad, &Settings::setFrontLeftSensorLength_Quad},
    {QuadGroup, "FrontRightSensorLength", 150, &Settings::frontRightSensorLength_Quad, &Settings::setFrontRightSensorLength_Quad},
    {QuadGroup, "RearSensorLength", 150, &Settings::rearSensorLength_Quad, &Settings::setRearSensorLength_Quad},
    {CarGroup, "FrontLeftSensorLength", 210, &Settings::frontLeftSensorLength_Car, &Settings::setFrontLeftSensorLength_Car},
    {CarGroup, "FrontRightSensorLength", 210, &Settings::frontRightSensorLength_Car, &Settings::setFrontRightSensorLength_Car},
    {CarGroup, "RearLeftSensorLength", 210, &Settings::rearLeftSensorLength_Car, &Settings::setRearLeftSensorLength_Car},
    {CarGroup, "RearRightSensorLength", 210, &Settings::rearRightSensorLength_Car, &Settings::setRearRightSensorLength_Car},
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

const Settings::AxisScale Settings::AxisScales[] = {
    {"SuspensionVelocity", &Settings::custom_suspVelo_enabled, &Settings::setCustom_suspVelo_enabled,
     &Settings::suspVelo_min, &Settings::setSuspVelo_min, &Settings::suspVelo_max, &Settings::setSuspVelo_max},
    {"InternalIMU", &Settings::custom_internalImu_enabled, &Settings::setCustom_internalImu_enabled,
     &Settings::internalImu_min, &Settings::setInternalImu_min, &Settings::internalImu_max,
     &Settings::setInternalImu_max},
    {"ExternalAcc1Axis100g", &Settings::custom_externalAcc1Axis_100g_enabled,
     &Settings::setCustom_externalAcc1Axis_100g_enabled, &Settings::externalAcc1Axis_100g_min,
     &Settings::setExternalAcc1Axis_100g_min, &Settings::externalAcc1Axis_100g_max,
     &Settings::setExternalAcc1Axis_100g_max},
    {"ExternalAcc1Axis200g", &Settings::custom_externalAcc1Axis_200g_enabled,
     &Settings::setCustom_externalAcc1Axis_200g_enabled, &Settings::externalAcc1Axis_200g_min,
     &Settings::setExternalAcc1Axis_200g_min, &Settings::externalAcc1Axis_200g_max,
     &Settings::setExternalAcc1Axis_200g_max},
};

Settings *Settings::instance()
{
    static Settings *const theInstance = new Settings(nullptr);
    return theInstance;
}

Settings::Settings(QObject *parent)
    : QObject(parent)
{
    migrateLegacyBikeGroup();
    loadSettings();
}

#define JOL_SETTINGS_ACCESSORS(Type, name, Name)                                                \
    Type Settings::name() const { return readProperty(m_mutex, m_##name); }                    \
    void Settings::set##Name(Type value) { assignProperty(m_mutex, this, m_##name, value, &Settings::name##Changed); }

JOL_SETTINGS_ACCESSORS(int, forkSensorLength_MTB, ForkSensorLength_MTB)
JOL_SETTINGS_ACCESSORS(int, shockSensorLength_MTB, ShockSensorLength_MTB)
JOL_SETTINGS_ACCESSORS(int, forkSensorLength_MX, ForkSensorLength_MX)
JOL_SETTINGS_ACCESSORS(int, shockSensorLength_MX, ShockSensorLength_MX)
JOL_SETTINGS_ACCESSORS(int, frontLeftSensorLength_Quad, FrontLeftSensorLength_Quad)
JOL_SETTINGS_ACCESSORS(int, frontRightSensorLength_Quad, FrontRightSensorLength_Quad)
JOL_SETTINGS_ACCESSORS(int, rearSensorLength_Quad, RearSensorLength_Quad)
JOL_SETTINGS_ACCESSORS(int, frontLeftSensorLength_Car, FrontLeftSensorLength_Car)
JOL_SETTINGS_ACCESSORS(int, frontRightSensorLength_Car, FrontRightSensorLength_Car)
JOL_SETTINGS_ACCESSORS(int, rearLeftSensorLength_Car, RearLeftSensorLength_Car)
JOL_SETTINGS_ACCESSORS(int, rearRightSensorLength_Car, RearRightSensorLength_Car)
JOL_SETTINGS_ACCESSORS(double, suspVelo_min, SuspVelo_min)
JOL_SETTINGS_ACCESSORS(double, suspVelo_max, SuspVelo_max)
JOL_SETTINGS_ACCESSORS(bool, custom_suspVelo_enabled, Custom_suspVelo_enabled)
JOL_SETTINGS_ACCESSORS(double, internalImu_min, InternalImu_min)
JOL_SETTINGS_ACCESSORS(double, internalImu_max, InternalImu_max)
JOL_SETTINGS_ACCESSORS(bool, custom_internalImu_enabled, Custom_internalImu_enabled)
JOL_SETTINGS_ACCESSORS(double, externalAcc1Axis_100g_min, ExternalAcc1Axis_100g_min)
JOL_SETTINGS_ACCESSORS(double, externalAcc1Axis_100g_max, ExternalAcc1Axis_100g_max)
JOL_SETTINGS_ACCESSORS(bool, custom_externalAcc1Axis_100g_enabled, Custom_externalAcc1Axis_100g_enabled)
JOL_SETTINGS_ACCESSORS(double, externalAcc1Axis_200g_min, ExternalAcc1Axis_200g_min)
JOL_SETTINGS_ACCESSORS(double, externalAcc1Axis_200g_max, ExternalAcc1Axis_200g_max)
JOL_SETTINGS_ACCESSORS(bool, custom_externalAcc1Axis_200g_enabled, Custom_externalAcc1Axis_200g_enabled)
JOL_SETTINGS_ACCESSORS(int, currentLanguage, CurrentLanguage)
JOL_SETTINGS_ACCESSORS(QString, defaultApPassword, DefaultApPassword)
JOL_SETTINGS_ACCESSORS(QString, mapAccessToken, MapAccessToken)
JOL_SETTINGS_ACCESSORS(QString, mapStyleId, MapStyleId)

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
    if (!m_store.childGroups().contains(LegacyBikeGroup))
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
    const QString apPassword = m_store.value(ApPasswordKey).toString();
    const QString mapToken = m_store.value(MapAccessTokenKey).toString();
    const QString mapStyle = m_store.value(MapStyleIdKey).toString();
    m_store.endGroup();

    setCurrentLanguage(language.isEmpty() ? systemLanguageIndex() : qMax(0, Languages.indexOf(language)));
    setDefaultRunsRootPath(rootPath);
    setDefaultApPassword(apPassword);
    setMapAccessToken(mapToken);
    setMapStyleId(mapStyle);

    // A value that does not read as a number counts as absent, and so does a stored zero.
    for (const SensorLength &length : SensorLengths) {
        bool ok = false;
        const int value = m_store.value(length.group + QLatin1Char('/') + QLatin1String(length.key),
                                        length.defaultValue).toInt(&ok);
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
    const int language = currentLanguage();
    m_store.setValue(GeneralGroup + QLatin1Char('/') + LanguageKey,
                     Languages.value(language, Languages.first()));
    m_store.setValue(GeneralGroup + QLatin1Char('/') + RootPathKey, defaultRunsRootPath());
    m_store.setValue(GeneralGroup + QLatin1Char('/') + ApPasswordKey, defaultApPassword());
    m_store.setValue(GeneralGroup + QLatin1Char('/') + MapAccessTokenKey, mapAccessToken());
    m_store.setValue(GeneralGroup + QLatin1Char('/') + MapStyleIdKey, mapStyleId());
    for (const SensorLength &length : SensorLengths)
        m_store.setValue(length.group + QLatin1Char('/') + QLatin1String(length.key), (this->*length.get)());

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
