#pragma once

#include "runfile/runmodebase.h"

#include <QObject>

// Decoder of the timing device's run files (".chr"): records behind 32-bit tags up to the end
// of the file, no end marker and no notes.
class RunMode_Zuroza : public QObject, public RunModeBase
{
    Q_OBJECT

public:
    RunMode_Zuroza(RunStream *stream, ReadHost *controller);

    void decode() override;
    void decodeV2_0() override {}
    void decodeV2X() override {}
    void decodeV3X() override {}
    void readRecords();

    // The next count filler values of the shared generator, each (std::rand() % 2) + 1, into
    // out in order; the generator is left where count calls of std::rand() leave it.
    static void drawFillers(quint8 *out, qint64 count);

private:
    // The records of the rest of the file mapped at data, decoded side by side; false when the
    // channels cannot grow to their full size at once (nothing is decoded then).
    bool decodeMapped(const uchar *data, qint64 size);

    quint32 m_tag = 0;
};
