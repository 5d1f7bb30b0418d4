#pragma once

#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QUrl>

// The user's preferences, persisted in the application's settings store: the runs browser's
// default folder, the interface language, the travel sensors' stroke per vehicle kind and the
// custom axis scales of four chart families. Values change in memory only; loadSettings() and
// writeSettings() move them from and to the store. The uniform ones (strokes, axis scales, the
// texts of the device page and the map) are the rows of core/settingsfields.def: their keys,
// defaults and properties.
//
// The sensor lengths are read by pool-thread calculations, so every value is guarded by a
// mutex; setters emit after releasing it. Doubles compare exactly.
class Settings : public QObject
{
    Q_OBJECT
    // BEGIN GENERATED properties (tools/gen_state_tables/gen_state_tables.py)
    Q_PROPERTY(int forkSensorLength_MTB READ forkSensorLength_MTB WRITE setForkSensorLength_MTB NOTIFY forkSensorLength_MTBChanged)
    Q_PROPERTY(int shockSensorLength_MTB READ shockSensorLength_MTB WRITE setShockSensorLength_MTB NOTIFY shockSensorLength_MTBChanged)
    Q_PROPERTY(int forkSensorLength_MX READ forkSensorLength_MX WRITE setForkSensorLength_MX NOTIFY forkSensorLength_MXChanged)
    Q_PROPERTY(int shockSensorLength_MX READ shockSensorLength_MX WRITE setShockSensorLength_MX NOTIFY shockSensorLength_MXChanged)
    Q_PROPERTY(int frontLeftSensorLength_Quad READ frontLeftSensorLength_Quad WRITE setFrontLeftSensorLength_Quad NOTIFY frontLeftSensorLength_QuadChanged)
    Q_PROPERTY(int frontRightSensorLength_Quad READ frontRightSensorLength_Quad WRITE setFrontRightSensorLength_Quad NOTIFY frontRightSensorLength_QuadChanged)
    Q_PROPERTY(int rearSensorLength_Quad READ rearSensorLength_Quad WRITE setRearSensorLength_Quad NOTIFY rearSensorLength_QuadChanged)
    Q_PROPERTY(int frontLeftSensorLength_Car READ frontLeftSensorLength_Car WRITE setFrontLeftSensorLength_Car NOTIFY frontLeftSensorLength_CarChanged)
    Q_PROPERTY(int frontRightSensorLength_Car READ frontRightSensorLength_Car WRITE setFrontRightSensorLength_Car NOTIFY frontRightSensorLength_CarChanged)
    Q_PROPERTY(int rearLeftSensorLength_Car READ rearLeftSensorLength_Car WRITE setRearLeftSensorLength_Car NOTIFY rearLeftSensorLength_CarChanged)
    Q_PROPERTY(int rearRightSensorLength_Car READ rearRightSensorLength_Car WRITE setRearRightSensorLength_Car NOTIFY rearRightSensorLength_CarChanged)
    Q_PROPERTY(double suspVelo_min READ suspVelo_min WRITE setSuspVelo_min NOTIFY suspVelo_minChanged)
    Q_PROPERTY(double suspVelo_max READ suspVelo_max WRITE setSuspVelo_max NOTIFY suspVelo_maxChanged)
    Q_PROPERTY(bool custom_suspVelo_enabled READ custom_suspVelo_enabled WRITE setCustom_suspVelo_enabled NOTIFY custom_suspVelo_enabledChanged)
    Q_PROPERTY(double internalImu_min READ internalImu_min WRITE setInternalImu_min NOTIFY internalImu_minChanged)
    Q_PROPERTY(double internalImu_max READ internalImu_max WRITE setInternalImu_max NOTIFY internalImu_maxChanged)
    Q_PROPERTY(bool custom_internalImu_enabled READ custom_internalImu_enabled WRITE setCustom_internalImu_enabled NOTIFY custom_internalImu_enabledChanged)
    Q_PROPERTY(double externalAcc1Axis_100g_min READ externalAcc1Axis_100g_min WRITE setExternalAcc1Axis_100g_min NOTIFY externalAcc1Axis_100g_minChanged)
    Q_PROPERTY(double externalAcc1Axis_100g_max READ externalAcc1Axis_100g_max WRITE setExternalAcc1Axis_100g_max NOTIFY externalAcc1Axis_100g_maxChanged)
    Q_PROPERTY(bool custom_externalAcc1Axis_100g_enabled READ custom_externalAcc1Axis_100g_enabled WRITE setCustom_externalAcc1Axis_100g_enabled NOTIFY custom_externalAcc1Axis_100g_enabledChanged)
    Q_PROPERTY(double externalAcc1Axis_200g_min READ externalAcc1Axis_200g_min WRITE setExternalAcc1Axis_200g_min NOTIFY externalAcc1Axis_200g_minChanged)
    Q_PROPERTY(double externalAcc1Axis_200g_max READ externalAcc1Axis_200g_max WRITE setExternalAcc1Axis_200g_max NOTIFY externalAcc1Axis_200g_maxChanged)
    Q_PROPERTY(bool custom_externalAcc1Axis_200g_enabled READ custom_externalAcc1Axis_200g_enabled WRITE setCustom_externalAcc1Axis_200g_enabled NOTIFY custom_externalAcc1Axis_200g_enabledChanged)
    Q_PROPERTY(QString defaultApPassword READ defaultApPassword WRITE setDefaultApPassword NOTIFY defaultApPasswordChanged)
    Q_PROPERTY(QString mapAccessToken READ mapAccessToken WRITE setMapAccessToken NOTIFY mapAccessTokenChanged)
    Q_PROPERTY(QString mapStyleId READ mapStyleId WRITE setMapStyleId NOTIFY mapStyleIdChanged)
    // END GENERATED properties
    Q_PROPERTY(QString defaultRunsRootPath READ defaultRunsRootPath WRITE setDefaultRunsRootPath NOTIFY defaultRunsRootPathChanged)
    Q_PROPERTY(int currentLanguage READ currentLanguage WRITE setCurrentLanguage NOTIFY currentLanguageChanged)

public:
    // Created and loaded from the store on the first call, never deleted.
    static Settings *instance();
    // A settings file that cannot be read (a stored value claiming billions of entries makes
    // the reader throw, crash or run for ever) would end every start: it is renamed to
    // "<file>.unreadable" (".unreadable.2" and on when that name is taken: nothing set aside
    // is replaced) so that the program starts from its defaults. The file is read by a child
    // process first; where there is none, a crash or a kill is caught at the next start by the
    // "<file>.reading" marker written while the file is read. Starts look at the file one at a
    // time, so that two at once never take each other's marker for a crash. Returns the new
    // name, or nothing when the file reads.
    static QString setAsideUnreadableStore();
    // What a start finds of the settings file, told to the user once.
    struct StoreCheck
    {
        QString path;        // the store's file
        QString setAside;    // the name an unreadable file was moved to
        QString damagedCopy; // the copy of a file that did not read back whole
        QStringList leftOut; // its lines left out, and why
        bool damagedKept = false; // that file was left as it was (read-only)
        QString writeProblem; // why the settings cannot be saved (storeWriteProblem)
    };
    // Everything a start does to the settings file before anything reads or writes it: an
    // unreadable file is set aside (setAsideUnreadableStore); a file that reads but not whole
    // (lines that are not key=value, keys that are not text, values that do not parse:
    // SettingsFile::check) is copied beside itself as "<file>.damaged" (".damaged.2" and on)
    // and then holds only the lines that read whole, so that no later write keeps a mangled
    // key in place of the values it swallowed; a read-only file is left as it is. The file is
    // made readable by its owner only (it holds the unit's password and the map's token), and
    // why it cannot be written is taken now, before any write could change it.
    static StoreCheck checkStoreAtStart();
    // Why the settings cannot be written (a folder or a read-only file in the store's place,
    // a folder that cannot take it), or nothing when they can; `path` gets the store's file.
    static QString storeWriteProblem(QString *path = nullptr);
    // False when the settings file is read-only (its owner may not write it): nothing writes
    // it then, whoever runs the program. An administrator could write it, and its replacement
    // would take a mode that lets it be written.
    static bool storeTakesWrites();
    // Gives the settings file (made empty when missing) permissions for its owner only, owner's
    // bits kept, so that what is written into it next is never readable by other users.
    static void keepStoreOwnerOnly();

    explicit Settings(QObject *parent = nullptr);

    // The accessors of the table's settings (core/settingsfields.def).
#define JOL_SETTING_LENGTH(name, Name, group, key, initial)                                      \
    int name() const;                                                                           \
    void set##Name(int value);
#define JOL_SETTING_AXIS(base, Base, member)                                                    \
    double base##_min() const;                                                                  \
    double base##_max() const;                                                                  \
    bool custom_##base##_enabled() const;                                                       \
    void set##Base##_min(double value);                                                         \
    void set##Base##_max(double value);                                                         \
    void setCustom_##base##_enabled(bool value);
#define JOL_SETTING_TEXT(name, Name, key)                                                       \
    QString name() const;                                                                       \
    void set##Name(const QString &value);
#include "core/settingsfields.def"
#undef JOL_SETTING_LENGTH
#undef JOL_SETTING_AXIS
#undef JOL_SETTING_TEXT

    QString defaultRunsRootPath() const;
    int currentLanguage() const;
    // Takes a local path or a file URL. Always signals; an empty value means the documents
    // folder.
    void setDefaultRunsRootPath(const QString &value);
    void setCurrentLanguage(int value);

    Q_INVOKABLE void loadSettings();
    Q_INVOKABLE void writeSettings();
    // Whether the store names a runs folder (the documents folder stands in for an absent or
    // empty one).
    bool storesRunsRootPath() const;
    // Writes pending changes to disk now; false when the store cannot be written.
    bool syncStore();

    // Local path of a file URL (a text in any other form comes back unchanged).
    Q_INVOKABLE QString parseLocalPath(const QString &text) const;
    // File URL of a local path, for QML that needs to browse a folder held here.
    Q_INVOKABLE QUrl localPathToUrl(const QString &localPath) const;
    Q_INVOKABLE QString mapCachePath() const;
    Q_INVOKABLE bool isLinkageSoftwareInstalled() const;
    // Address of a page of the maker's web site ("/", "/store", ...), opened by the menus. The
    // site's host is the store's "General/makerSiteHost", read on every use; absent or empty it
    // is a reserved example domain, so no real-looking address is built into the program.
    Q_INVOKABLE QUrl makerSitePage(const QString &path) const;
    static QString defaultMakerSiteHost();

    // The linkage-design program's executable as its own settings name it, or empty when that
    // entry does not name an existing executable regular file.
    static QString linkageExecutable();
    static QString urlToLocalPath(const QString &text);
    // Index into GlobalConstants::Languages of the system locale's language, 0 when not listed.
    static int systemLanguageIndex();

Q_SIGNALS:
    // BEGIN GENERATED signals (tools/gen_state_tables/gen_state_tables.py)
    void forkSensorLength_MTBChanged();
    void shockSensorLength_MTBChanged();
    void forkSensorLength_MXChanged();
    void shockSensorLength_MXChanged();
    void frontLeftSensorLength_QuadChanged();
    void frontRightSensorLength_QuadChanged();
    void rearSensorLength_QuadChanged();
    void frontLeftSensorLength_CarChanged();
    void frontRightSensorLength_CarChanged();
    void rearLeftSensorLength_CarChanged();
    void rearRightSensorLength_CarChanged();
    void suspVelo_minChanged();
    void suspVelo_maxChanged();
    void custom_suspVelo_enabledChanged();
    void internalImu_minChanged();
    void internalImu_maxChanged();
    void custom_internalImu_enabledChanged();
    void externalAcc1Axis_100g_minChanged();
    void externalAcc1Axis_100g_maxChanged();
    void custom_externalAcc1Axis_100g_enabledChanged();
    void externalAcc1Axis_200g_minChanged();
    void externalAcc1Axis_200g_maxChanged();
    void custom_externalAcc1Axis_200g_enabledChanged();
    void defaultApPasswordChanged();
    void mapAccessTokenChanged();
    void mapStyleIdChanged();
    // END GENERATED signals
    void currentLanguageChanged();
    void defaultRunsRootPathChanged();

private:
    struct SensorLength;
    struct AxisScale;
    struct Text;
    static const SensorLength SensorLengths[];
    static const AxisScale AxisScales[];
    static const Text Texts[];

    void migrateLegacyBikeGroup();

    mutable QMutex m_mutex;
    QSettings m_store;

#define JOL_SETTING_LENGTH(name, Name, group, key, initial) int m_##name = 0;
#define JOL_SETTING_AXIS(base, Base, member)                                                    \
    double m_##base##_min = 0.0;                                                                \
    double m_##base##_max = 0.0;                                                                \
    bool m_custom_##base##_enabled = false;
#define JOL_SETTING_TEXT(name, Name, key) QString m_##name;
#include "core/settingsfields.def"
#undef JOL_SETTING_LENGTH
#undef JOL_SETTING_AXIS
#undef JOL_SETTING_TEXT
    QString m_defaultRunsRootPath;
    int m_currentLanguage = 0;
};
