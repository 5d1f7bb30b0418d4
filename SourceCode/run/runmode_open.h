#pragma once

#include "run/runmodebase.h"

#include <QObject>
#include <memory>

// Asks the user where the CSV file of an open-mode run goes. Called on the reader's worker
// thread; returns the chosen path, or an empty text when the user cancelled. Tests install
// their own through RunMode_Open::setCsvPathChooser.
class CsvPathChooser
{
public:
    virtual ~CsvPathChooser() = default;
    virtual QString chooseCsvPath(const QString &proposedName) = 0;
};

// Decoder of open-mode runs (".jolOpen"): the run is not shown; its data section is written
// to a CSV file the user names, and the load ends without a loaded run.
class RunMode_Open : public QObject, public RunModeBase
{
    Q_OBJECT

public:
    RunMode_Open(RunStream *stream, RunController *controller);

    void decode() override;
    void decodeV2_0() override {}
    void decodeV2X() override;
    void decodeV3X() override;
    void decodeV3XPro();

    // The save dialog; runs on the GUI thread.
    static QString askCsvPath(const QString &proposedName);
    // Installs the chooser every later open-mode read asks; null restores the save dialog,
    // which the worker shows through a blocking queued call on the application object.
    // Returns the chooser installed before.
    static std::shared_ptr<CsvPathChooser> setCsvPathChooser(std::shared_ptr<CsvPathChooser> chooser);

    struct Layout;

private:
    void writeCsv(const Layout &layout);
};
