#pragma once

#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QUrl>

// The user's preferences, persisted in the application's settings store: the runs browser's
// default folder, the interface language, the travel sensors' stroke per vehicle kind and the
// custom axis scales of four chart families. Values change in memory only; loadSettings() and
// writeSettings() move them from and to the store.
//
// The sensor lengths are read by pool-thread calculations, so every value is guarded by a
// mutex; setters emit after releasing it. Doubles compare exactly.
class Settings : public QObject
{
    Q_OBJECT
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
    Q_PROPERTY(QString defaultRunsRootPath READ defaultRunsRootPath WRITE setDefaultRunsRootPath NOTIFY defaultRunsRootPathChanged)
    Q_PROPERTY(int currentLanguage READ currentLanguage WRITE setCurrentLanguage NOTIFY currentLanguageChanged)
    // The access-point password that an emptied password field of the device page falls back
    // on; empty unless the user sets one. Never logged.
    Q_PROPERTY(QString defaultApPassword READ defaultApPassword WRITE setDefaultApPassword NOTIFY defaultApPasswordChanged)
    // The map service's access token and imagery style: empty unless the user enters them; the
    // map draws offline without a token. The token is never logged.
    Q_PROPERTY(QString mapAccessToken READ mapAccessToken WRITE setMapAccessToken NOTIFY mapAccessTokenChanged)
    Q_PROPERTY(QString mapStyleId READ mapStyleId WRITE setMapStyleId NOTIFY mapStyleIdChanged)

public:
    // Created and loaded from the store on the first call, never deleted.
    static Settings *instance();

    explicit Settings(QObject *parent = nullptr);

    int forkSensorLength_MTB() const;
    int shockSensorLength_MTB() const;
    int forkSensorLength_MX() const;
    int shockSensorLength_MX() const;
    int frontLeftSensorLength_Quad() const;
    int frontRightSensorLength_Quad() const;
    int rearSensorLength_Quad() const;
    int frontLeftSensorLength_Car() const;
    int frontRightSensorLength_Car() const;
    int rearLeftSensorLength_Car() const;
    int rearRightSensorLength_Car() const;
    double suspVelo_min() const;
    double suspVelo_max() const;
    bool custom_suspVelo_enabled() const;
    double internalImu_min() const;
    double internalImu_max() const;
    bool custom_internalImu_enabled() const;
    double externalAcc1Axis_100g_min() const;
    double externalAcc1Axis_100g_max() const;
    bool custom_externalAcc1Axis_100g_enabled() const;
    double externalAcc1Axis_200g_min() const;
    double externalAcc1Axis_200g_max() const;
    bool custom_externalAcc1Axis_200g_enabled() const;
    QString defaultRunsRootPath() const;
    int currentLanguage() const;
    QString defaultApPassword() const;
    QString mapAccessToken() const;
    QString mapStyleId() const;

    void setForkSensorLength_MTB(int value);
    void setShockSensorLength_MTB(int value);
    void setForkSensorLength_MX(int value);
    void setShockSensorLength_MX(int value);
    void setFrontLeftSensorLength_Quad(int value);
    void setFrontRightSensorLength_Quad(int value);
    void setRearSensorLength_Quad(int value);
    void setFrontLeftSensorLength_Car(int value);
    void setFrontRightSensorLength_Car(int value);
    void setRearLeftSensorLength_Car(int value);
    void setRearRightSensorLength_Car(int value);
    void setSuspVelo_min(double value);
    void setSuspVelo_max(double value);
    void setCustom_suspVelo_enabled(bool value);
    void setInternalImu_min(double value);
    void setInternalImu_max(double value);
    void setCustom_internalImu_enabled(bool value);
    void setExternalAcc1Axis_100g_min(double value);
    void setExternalAcc1Axis_100g_max(double value);
    void setCustom_externalAcc1Axis_100g_enabled(bool value);
    void setExternalAcc1Axis_200g_min(double value);
    void setExternalAcc1Axis_200g_max(double value);
    void setCustom_externalAcc1Axis_200g_enabled(bool value);
    // Takes a local path or a file URL. Always signals; an empty value means the documents
    // folder.
    void setDefaultRunsRootPath(const QString &value);
    void setCurrentLanguage(int value);
    void setDefaultApPassword(QString value);
    void setMapAccessToken(QString value);
    void setMapStyleId(QString value);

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
    void currentLanguageChanged();
    void defaultApPasswordChanged();
    void mapAccessTokenChanged();
    void mapStyleIdChanged();
    void defaultRunsRootPathChanged();

private:
    struct SensorLength;
    struct AxisScale;
    static const SensorLength SensorLengths[];
    static const AxisScale AxisScales[];

    void migrateLegacyBikeGroup();

    mutable QMutex m_mutex;
    QSettings m_store;

    int m_forkSensorLength_MTB = 0;
    int m_shockSensorLength_MTB = 0;
    int m_forkSensorLength_MX = 0;
    int m_shockSensorLength_MX = 0;
    int m_frontLeftSensorLength_Quad = 0;
    int m_frontRightSensorLength_Quad = 0;
    int m_rearSensorLength_Quad = 0;
    int m_frontLeftSensorLength_Car = 0;
    int m_frontRightSensorLength_Car = 0;
    int m_rearLeftSensorLength_Car = 0;
    int m_rearRightSensorLength_Car = 0;
    double m_suspVelo_min = 0.0;
    double m_suspVelo_max = 0.0;
    bool m_custom_suspVelo_enabled = false;
    double m_internalImu_min = 0.0;
    double m_internalImu_max = 0.0;
    bool m_custom_internalImu_enabled = false;
    double m_externalAcc1Axis_100g_min = 0.0;
    double m_externalAcc1Axis_100g_max = 0.0;
    bool m_custom_externalAcc1Axis_100g_enabled = false;
    double m_externalAcc1Axis_200g_min = 0.0;
    double m_externalAcc1Axis_200g_max = 0.0;
    bool m_custom_externalAcc1Axis_200g_enabled = false;
    QString m_defaultRunsRootPath;
    int m_currentLanguage = 0;
    QString m_defaultApPassword;
    QString m_mapAccessToken;
    QString m_mapStyleId;
};
