// libFuzzer target of the lap files a user opens: the file read as the lap dialog reads it
// (lapfile::readFile, by its ending). The first byte chooses the ending: even ".jolLap" (the
// JSON document), odd ".txt" (the legacy one-line form); the rest is the file.
#include "fuzzsupport.h"
#include "analysis/lapfile.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int *, char ***argv)
{
    fuzzsupport::prepareEnvironment();
    fuzzsupport::application<QCoreApplication>((*argv)[0]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QString name = (data[0] & 1) ? QStringLiteral("laps.txt") : QStringLiteral("laps.jolLap");
    const QString path = fuzzsupport::writeInput(name, data + 1, size - 1);
    lapfile::Definition definition;
    if (lapfile::readFile(path, &definition)) {
        // What the lap finder is then handed must hold what the reader promises.
        if (definition.splitLines.size() > lapfile::MaxSplits)
            std::abort();
    }
    return 0;
}
