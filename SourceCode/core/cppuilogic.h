#pragma once

#include "core/runchoices.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QUrl>

// UI state shared by the object model and QML: facts about the run read last (written on the
// GUI thread when it takes a read over), the user's display choices and the selection ratios
// (written by QML), plus constant identifier texts for QML comparisons.
//
// Values are guarded by one mutex; a setter stores under the lock and emits its change signal
// on the writer's thread after releasing it, so QML receives pool-thread writes queued.
// Doubles compare exactly: a NaN always counts as a change.
class CppUiLogic : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int deviceType READ deviceType WRITE setDeviceType NOTIFY deviceTypeChanged)
    Q_PROPERTY(int suspTravelType READ suspTravelType WRITE setSuspTravelType NOTIFY suspTravelTypeChanged)
    Q_PROPERTY(int suspTravelUnit READ suspTravelUnit WRITE setSuspTravelUnit NOTIFY suspTravelUnitChanged)
    Q_PROPERTY(QString susp1Label READ susp1Label WRITE setSusp1Label NOTIFY susp1LabelChanged)
    Q_PROPERTY(QString susp2Label READ susp2Label WRITE setSusp2Label NOTIFY susp2LabelChanged)
    Q_PROPERTY(QString susp3Label READ susp3Label WRITE setSusp3Label NOTIFY susp3LabelChanged)
    Q_PROPERTY(QString susp4Label READ susp4Label WRITE setSusp4Label NOTIFY susp4LabelChanged)
    Q_PROPERTY(int suspCount READ suspCount WRITE setSuspCount NOTIFY suspCountChanged)
    Q_PROPERTY(QUrl leverageDirPath READ leverageDirPath WRITE setLeverageDirPath NOTIFY leverageDirPathChanged)
    Q_PROPERTY(bool pDistMoreAccuracy READ pDistMoreAccuracy WRITE setPDistMoreAccuracy NOTIFY pDistMoreAccuracyChanged)
    Q_PROPERTY(bool vDistMoreAccuracy READ vDistMoreAccuracy WRITE setVDistMoreAccuracy NOTIFY vDistMoreAccuracyChanged)
    Q_PROPERTY(bool strokeLengthMoreAccuracy READ strokeLengthMoreAccuracy WRITE setStrokeLengthMoreAccuracy NOTIFY strokeLengthMoreAccuracyChanged)
    Q_PROPERTY(bool accDistMoreAccuracy READ accDistMoreAccuracy WRITE setAccDistMoreAccuracy NOTIFY accDistMoreAccuracyChanged)
    Q_PROPERTY(bool gyroDistMoreAccuracy READ gyroDistMoreAccuracy WRITE setGyroDistMoreAccuracy NOTIFY gyroDistMoreAccuracyChanged)
    Q_PROPERTY(bool extAccDistMoreAccuracy READ extAccDistMoreAccuracy WRITE setExtAccDistMoreAccuracy NOTIFY extAccDistMoreAccuracyChanged)
    Q_PROPERTY(bool freqAnalysisSyncSelec READ freqAnalysisSyncSelec WRITE setFreqAnalysisSyncSelec NOTIFY freqAnalysisSyncSelecChanged)
    Q_PROPERTY(double selectionFrom READ selectionFrom WRITE setSelectionFrom NOTIFY selectionFromChanged)
    Q_PROPERTY(double selectionTo READ selectionTo WRITE setSelectionTo NOTIFY selectionToChanged)
    Q_PROPERTY(double selectionFromAxis READ selectionFromAxis WRITE setSelectionFromAxis NOTIFY selectionFromAxisChanged)
    Q_PROPERTY(double selectionToAxis READ selectionToAxis WRITE setSelectionToAxis NOTIFY selectionToAxisChanged)
    Q_PROPERTY(QString brakesType READ brakesType WRITE setBrakesType NOTIFY brakesTypeChanged)
    Q_PROPERTY(QString runType READ runType WRITE setRunType NOTIFY runTypeChanged)
    Q_PROPERTY(QString customRunType READ customRunType WRITE setCustomRunType NOTIFY customRunTypeChanged)
    Q_PROPERTY(QString productName READ productName WRITE setProductName NOTIFY productNameChanged)

    // Identifier texts QML compares model and customer texts against.
    Q_PROPERTY(QString _CALDERUN READ _CALDERUN CONSTANT)
    Q_PROPERTY(QString _TORVANESK READ _TORVANESK CONSTANT)
    Q_PROPERTY(QString _QUILMARET READ _QUILMARET CONSTANT)
    Q_PROPERTY(QString _KORVEN_V2 READ _KORVEN_V2 CONSTANT)
    Q_PROPERTY(QString _KORVEN_V3 READ _KORVEN_V3 CONSTANT)
    Q_PROPERTY(QString _KORVEN_V3_LITE READ _KORVEN_V3_LITE CONSTANT)
    Q_PROPERTY(QString _KORVEN_V3_2CONN READ _KORVEN_V3_2CONN CONSTANT)
    Q_PROPERTY(QString _KORVEN_V3_PRO_3CONN READ _KORVEN_V3_PRO_3CONN CONSTANT)
    Q_PROPERTY(QString _KORVEN_V3_PRO_5CONN READ _KORVEN_V3_PRO_5CONN CONSTANT)
    Q_PROPERTY(QString _KORVEN_V3_PRO_8CONN READ _KORVEN_V3_PRO_8CONN CONSTANT)
    Q_PROPERTY(QString _PELDRIN_0 READ _PELDRIN_0 CONSTANT)
    Q_PROPERTY(bool enable_multilanguage READ enable_multilanguage CONSTANT)

public:
    // Created on the first call, never deleted. The first call must come after the GUI
    // application object exists: the constructor reads the screen list.
    static CppUiLogic *instance();

    // 0.7 on a first screen above 100 logical DPI, else 1.0; fixed at construction.
    const double uiScale;
    static double uiScaleForDpi(double logicalDpi);

    int deviceType() const;
    int suspTravelType() const;
    int suspTravelUnit() const;
    QString susp1Label() const;
    QString susp2Label() const;
    QString susp3Label() const;
    QString susp4Label() const;
    int suspCount() const;
    QUrl leverageDirPath() const;
    bool pDistMoreAccuracy() const;
    bool vDistMoreAccuracy() const;
    bool strokeLengthMoreAccuracy() const;
    bool accDistMoreAccuracy() const;
    bool gyroDistMoreAccuracy() const;
    bool extAccDistMoreAccuracy() const;
    bool freqAnalysisSyncSelec() const;
    double selectionFrom() const;
    double selectionTo() const;
    double selectionFromAxis() const;
    double selectionToAxis() const;
    QString brakesType() const;
    QString runType() const;
    QString customRunType() const;
    QString productName() const;
    // The choices a computation reads, taken at once under the lock.
    RunChoices runChoices() const;

    void setDeviceType(int value);
    void setSuspTravelType(int value);
    void setSuspTravelUnit(int value);
    void setSusp1Label(const QString &value);
    void setSusp2Label(const QString &value);
    void setSusp3Label(const QString &value);
    void setSusp4Label(const QString &value);
    // Relabels the suspensions before announcing the new count.
    void setSuspCount(int value);
    void setLeverageDirPath(const QUrl &value);
    void setPDistMoreAccuracy(bool value);
    void setVDistMoreAccuracy(bool value);
    void setStrokeLengthMoreAccuracy(bool value);
    void setAccDistMoreAccuracy(bool value);
    void setGyroDistMoreAccuracy(bool value);
    void setExtAccDistMoreAccuracy(bool value);
    void setFreqAnalysisSyncSelec(bool value);
    void setSelectionFrom(double value);
    void setSelectionTo(double value);
    void setSelectionFromAxis(double value);
    void setSelectionToAxis(double value);
    void setBrakesType(const QString &value);
    void setRunType(const QString &value);
    void setCustomRunType(const QString &value);
    void setProductName(const QString &value);

    static QString _CALDERUN() { return QStringLiteral("CALDERUN"); }
    static QString _TORVANESK() { return QStringLiteral("TORVANESK-0"); }
    static QString _QUILMARET() { return QStringLiteral("QUILMARET-0"); }
    static QString _KORVEN_V2() { return QStringLiteral("KORVEN-V2"); }
    static QString _KORVEN_V3() { return QStringLiteral("KORVEN-V3"); }
    static QString _KORVEN_V3_LITE() { return QStringLiteral("KORVEN-V3-LITE"); }
    static QString _KORVEN_V3_2CONN() { return QStringLiteral("KORVEN-V3-2CONN"); }
    static QString _KORVEN_V3_PRO_3CONN() { return QStringLiteral("KORVEN-V3-PRO-3CONN"); }
    static QString _KORVEN_V3_PRO_5CONN() { return QStringLiteral("KORVEN-V3-PRO-5CONN"); }
    static QString _KORVEN_V3_PRO_8CONN() { return QStringLiteral("KORVEN-V3-PRO-8CONN"); }
    static QString _PELDRIN_0() { return QStringLiteral("PELDRIN-0"); }
    static bool enable_multilanguage() { return false; }

    // Midnight plus p_secs rounded to the millisecond, in the given format; wraps at 24 h, negative values
    // count back from midnight.
    Q_INVOKABLE static QString formattedTimeFromSecs(double p_secs,
                                                     const QString &format = QStringLiteral("hh:mm:ss.zzz"));
    Q_INVOKABLE void copyToClipboard(const QString &str);
    // Labels for the current suspension count: 3 and 4 name the corners of a quad or car,
    // any other count the fork and shock of a bike.
    Q_INVOKABLE void updateSuspLabels();

Q_SIGNALS:
    void deviceTypeChanged();
    void suspTravelTypeChanged();
    void suspTravelUnitChanged();
    void susp1LabelChanged();
    void susp2LabelChanged();
    void susp3LabelChanged();
    void susp4LabelChanged();
    void suspCountChanged();
    void leverageDirPathChanged();
    void pDistMoreAccuracyChanged();
    void vDistMoreAccuracyChanged();
    void strokeLengthMoreAccuracyChanged();
    void accDistMoreAccuracyChanged();
    void gyroDistMoreAccuracyChanged();
    void extAccDistMoreAccuracyChanged();
    void freqAnalysisSyncSelecChanged();
    void selectionFromChanged();
    void selectionToChanged();
    void selectionFromAxisChanged();
    void selectionToAxisChanged();
    void brakesTypeChanged();
    void runTypeChanged();
    void customRunTypeChanged();
    void productNameChanged();

private:
    CppUiLogic();

    mutable QMutex m_mutex;
    int m_deviceType = 0;
    int m_suspTravelType = 1;
    int m_suspTravelUnit = 0;
    QString m_susp1Label;
    QString m_susp2Label;
    QString m_susp3Label;
    QString m_susp4Label;
    int m_suspCount = 2;
    QUrl m_leverageDirPath;
    bool m_pDistMoreAccuracy = true;
    bool m_vDistMoreAccuracy = true;
    bool m_strokeLengthMoreAccuracy = true;
    bool m_accDistMoreAccuracy = true;
    bool m_gyroDistMoreAccuracy = true;
    bool m_extAccDistMoreAccuracy = true;
    bool m_freqAnalysisSyncSelec = false;
    double m_selectionFrom = 0.0;
    double m_selectionTo = 1.0;
    double m_selectionFromAxis = 0.0;
    double m_selectionToAxis = 1.0;
    QString m_brakesType;
    QString m_runType = QStringLiteral("MTB");
    QString m_customRunType;
    QString m_productName;
};
