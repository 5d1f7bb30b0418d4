#pragma once

#include <QObject>
#include <QString>

class ExportReport;
class Leverage;
class RunData;
class Comparison;
class LapFinder;
class AutoTuning;
class ExportRun;
class MapCharacteristics;
class SelecPreviewController;

// The runs being looked at (main and comparison) and the tools that work on them.
// Created once by the root object, which builds the tools of the layers above this one and
// gives them here once; the members are never replaced.
class Run : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ExportReport *exportReport READ exportReport CONSTANT)
    Q_PROPERTY(Leverage *leverage READ leverage CONSTANT)
    Q_PROPERTY(RunData *mainData READ mainData CONSTANT)
    Q_PROPERTY(RunData *comparData READ comparData CONSTANT)
    Q_PROPERTY(Comparison *comparison READ comparison CONSTANT)
    Q_PROPERTY(LapFinder *lapFinder READ lapFinder CONSTANT)
    Q_PROPERTY(AutoTuning *autoTune READ autoTune CONSTANT)
    Q_PROPERTY(ExportRun *exportRun READ exportRun CONSTANT)
    Q_PROPERTY(MapCharacteristics *mapCharacteristics READ mapCharacteristics CONSTANT)
    Q_PROPERTY(SelecPreviewController *selecPreview READ selecPreview CONSTANT)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)

public:
    explicit Run(QObject *parent);

    // The tools and exports, children of this object, built by the application.
    struct Tools
    {
        ExportReport *exportReport = nullptr;
        Leverage *leverage = nullptr;
        Comparison *comparison = nullptr;
        LapFinder *lapFinder = nullptr;
        ExportRun *exportRun = nullptr;
        MapCharacteristics *mapCharacteristics = nullptr;
    };
    void setTools(const Tools &tools);

    ExportReport *exportReport() const;
    Leverage *leverage() const;
    RunData *mainData() const;
    RunData *comparData() const;
    Comparison *comparison() const;
    LapFinder *lapFinder() const;
    AutoTuning *autoTune() const;
    ExportRun *exportRun() const;
    MapCharacteristics *mapCharacteristics() const;
    SelecPreviewController *selecPreview() const;

    // The main run's file name up to its first dot, once a main run has been shown.
    QString name() const;

    // Runs once another main run's file is read whole (the application connects it to the
    // main run's fileLoaded): clears the laps (through closing) and the manual suspension
    // zeros. A read that shows no file leaves them.
    void closeRun();

Q_SIGNALS:
    void nameChanged();
    // The main run is about to be replaced: what a tool keeps of it goes.
    void closing();

private:
    ExportReport *m_exportReport = nullptr;
    Leverage *m_leverage = nullptr;
    RunData *m_mainData = nullptr;
    RunData *m_comparData = nullptr;
    Comparison *m_comparison = nullptr;
    LapFinder *m_lapFinder = nullptr;
    AutoTuning *m_autoTune = nullptr;
    ExportRun *m_exportRun = nullptr;
    MapCharacteristics *m_mapCharacteristics = nullptr;
    SelecPreviewController *m_selecPreview = nullptr;
};
