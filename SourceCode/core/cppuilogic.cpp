/*
 * Keeps the UI state under one mutex and announces a change through the signal of the property
 * concerned. One macro writes most getters and setters; the suspension count has its own setter
 * because a new count also rewrites the four labels. A computation takes its settings through
 * runChoices as one locked copy. The remaining helpers derive the UI scale, format times and fill
 * the clipboard.
 */
#include "core/cppuilogic.h"

#include "core/guardedvalue.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QTime>

#include <cmath>

namespace {
double firstScreenScale()
{
    // Without a GUI application (a console tool) there is no screen to ask.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 1.0;
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return 1.0;
    return CppUiLogic::uiScaleForDpi(screens.first()->logicalDotsPerInch());
}
} // namespace

CppUiLogic *CppUiLogic::instance()
{
    static CppUiLogic *const theInstance = new CppUiLogic;
    return theInstance;
}

// The two labels must match the initial count of 2: setSuspCount(2) on a fresh object sees no
// change and returns before it would set them.
CppUiLogic::CppUiLogic()
    : QObject(nullptr)
    , uiScale(firstScreenScale())
    , m_susp1Label(tr("Fork"))
    , m_susp2Label(tr("Shock"))
{
}

double CppUiLogic::uiScaleForDpi(double logicalDpi)
{
    // The comparison is strict: 96 and exactly 100 DPI give 1.0, while 120 gives 0.7.
    return logicalDpi > 100.0 ? 0.7 : 1.0;
}

RunChoices CppUiLogic::runChoices() const
{
    // One lock spans all the reads, so a setter on another thread cannot leave the copy half old
    // and half new. The fields are read directly because the getters take this same mutex. The
    // selection comes from the axis pair, not from selectionFrom and selectionTo.
    QMutexLocker lock(&m_mutex);
    RunChoices c;
    c.selectionFrom = m_selectionFromAxis;
    c.selectionTo = m_selectionToAxis;
    c.travelType = m_suspTravelType;
    c.travelUnit = m_suspTravelUnit;
    c.positionFine = m_pDistMoreAccuracy;
    c.velocityFine = m_vDistMoreAccuracy;
    c.strokeLengthFine = m_strokeLengthMoreAccuracy;
    c.accelerationFine = m_accDistMoreAccuracy;
    c.gyroFine = m_gyroDistMoreAccuracy;
    c.extAccelerationFine = m_extAccDistMoreAccuracy;
    c.spectraFollowSelection = m_freqAnalysisSyncSelec;
    return c;
}

// The signal depends on the result of assign, so storing an equal value stays silent and a two-way
// binding does not loop.
#define JOL_UILOGIC_ACCESSORS(Type, ParamType, name, Name)                                     \
    Type CppUiLogic::name() const { return Guarded::read(m_mutex, m_##name); }                                   \
    void CppUiLogic::set##Name(ParamType value)                                                 \
    {                                                                                           \
        if (Guarded::assign(m_mutex, m_##name, Type(value)))                                                      \
            Q_EMIT name##Changed();                                                             \
    }

JOL_UILOGIC_ACCESSORS(int, int, deviceType, DeviceType)
JOL_UILOGIC_ACCESSORS(int, int, suspTravelType, SuspTravelType)
JOL_UILOGIC_ACCESSORS(int, int, suspTravelUnit, SuspTravelUnit)
JOL_UILOGIC_ACCESSORS(QString, const QString &, susp1Label, Susp1Label)
JOL_UILOGIC_ACCESSORS(QString, const QString &, susp2Label, Susp2Label)
JOL_UILOGIC_ACCESSORS(QString, const QString &, susp3Label, Susp3Label)
JOL_UILOGIC_ACCESSORS(QString, const QString &, susp4Label, Susp4Label)
JOL_UILOGIC_ACCESSORS(QUrl, const QUrl &, leverageDirPath, LeverageDirPath)
JOL_UILOGIC_ACCESSORS(bool, bool, pDistMoreAccuracy, PDistMoreAccuracy)
JOL_UILOGIC_ACCESSORS(bool, bool, vDistMoreAccuracy, VDistMoreAccuracy)
JOL_UILOGIC_ACCESSORS(bool, bool, strokeLengthMoreAccuracy, StrokeLengthMoreAccuracy)
JOL_UILOGIC_ACCESSORS(bool, bool, accDistMoreAccuracy, AccDistMoreAccuracy)
JOL_UILOGIC_ACCESSORS(bool, bool, gyroDistMoreAccuracy, GyroDistMoreAccuracy)
JOL_UILOGIC_ACCESSORS(bool, bool, extAccDistMoreAccuracy, ExtAccDistMoreAccuracy)
JOL_UILOGIC_ACCESSORS(bool, bool, freqAnalysisSyncSelec, FreqAnalysisSyncSelec)
JOL_UILOGIC_ACCESSORS(double, double, selectionFrom, SelectionFrom)
JOL_UILOGIC_ACCESSORS(double, double, selectionTo, SelectionTo)
JOL_UILOGIC_ACCESSORS(double, double, selectionFromAxis, SelectionFromAxis)
JOL_UILOGIC_ACCESSORS(double, double, selectionToAxis, SelectionToAxis)
JOL_UILOGIC_ACCESSORS(QString, const QString &, brakesType, BrakesType)
JOL_UILOGIC_ACCESSORS(QString, const QString &, runType, RunType)
JOL_UILOGIC_ACCESSORS(QString, const QString &, customRunType, CustomRunType)
JOL_UILOGIC_ACCESSORS(QString, const QString &, productName, ProductName)

#undef JOL_UILOGIC_ACCESSORS

int CppUiLogic::suspCount() const
{
    return Guarded::read(m_mutex, m_suspCount);
}

void CppUiLogic::setSuspCount(int value)
{
    // An unchanged count leaves the labels alone, so texts set through the label setters survive a
    // repeated call with the same number.
    if (!Guarded::assign(m_mutex, m_suspCount, value))
        return;
    updateSuspLabels();
    Q_EMIT suspCountChanged();
}

void CppUiLogic::updateSuspLabels()
{
    // Reads the count and sets each label through the locking accessors, so it must not be called
    // with m_mutex held. The labels change one at a time, each with its own signal.
    switch (suspCount()) {
    case 3:
        setSusp1Label(tr("Front left"));
        setSusp2Label(tr("Front right"));
        setSusp3Label(tr("Rear"));
        // With three suspensions the fourth label is emptied, so no text remains from an earlier
        // count of 4.
        setSusp4Label(QString());
        break;
    case 4:
        setSusp1Label(tr("Front left"));
        setSusp2Label(tr("Front right"));
        setSusp3Label(tr("Rear left"));
        setSusp4Label(tr("Rear right"));
        break;
    default:
        setSusp1Label(tr("Fork"));
        setSusp2Label(tr("Shock"));
        setSusp3Label(QString());
        setSusp4Label(QString());
        break;
    }
}

QString CppUiLogic::formattedTimeFromSecs(double p_secs, const QString &format)
{
    constexpr double MsecsPerDay = 86400000.0;
    // Round to the shown millisecond first (130.060 s is 130059.99... ms in double), then
    // fold into one day before narrowing, so that a huge or non-finite value cannot overflow
    // the int; the wrap gives the same clock time.
    double msecs = std::round(p_secs * 1000.0);
    // fmod keeps the sign and a magnitude below one day, which fits an int: 90000 s becomes
    // 3600000 ms and shows 01:00:00.000, while -1 s becomes -1000 ms and shows 23:59:59.000. NaN
    // and infinity show midnight.
    msecs = std::isfinite(msecs) ? std::fmod(msecs, MsecsPerDay) : 0.0;
    return QTime(0, 0).addMSecs(static_cast<int>(msecs)).toString(format);
}

void CppUiLogic::copyToClipboard(const QString &str)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(str, QClipboard::Clipboard);
}
