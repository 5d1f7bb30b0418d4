#pragma once

#include "runfile/runmodebase.h"

#include <QObject>

class QSaveFile;

// Decoder of open-mode runs (".jolOpen"): the run is not shown; its data section is written
// to a CSV file the user names, and the load ends without a loaded run.
class RunMode_Open : public QObject, public RunModeBase
{
    Q_OBJECT

public:
    RunMode_Open(RunStream *stream, ReadHost *controller);

    void decode() override;
    void decodeV2_0() override {}
    void decodeV2X() override;
    void decodeV3X() override;
    void decodeV3XPro();

    struct Layout;

private:
    void writeCsv(const Layout &layout);
    // The CSV of the data section mapped at data, written side by side over record blocks;
    // false when the file could not be written (why in failure, when the file does not say).
    bool writeMapped(QSaveFile &file, const Layout &layout, const uchar *data, qint64 size, QString &failure);
};
