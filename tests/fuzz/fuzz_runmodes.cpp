// libFuzzer target of the run modes' decoders: one input is a whole run file, of which the
// reader's own steps (RunController::takeHeaderRecord, RunController::decoderFor) take the
// header record and pick the decoder, which then decodes the data section and hands the notes
// over, on the calling thread. Nothing the reader does around the decoder runs (the snapshot
// of the run on screen, the store's sealing, the calculation layers): the whole read is the
// whole-pipeline target's. The first byte chooses the suffix and so the decoder: 0 ".jol"
// (bike, quad and car modes by the header's run mode), 1 ".jolV" (customer runs), 2 ".chr"
// (timing device). Built with JOL_FUZZ_OPEN_MODE, every input is an open-mode file
// (".jolOpen") converted into a CSV file, as opening one does.
#include "fuzzrun.h"
#include "fuzzsupport.h"
#include "runfile/runmodebase.h"
#include "runfile/runstream.h"

#include <QCoreApplication>
#include <QFile>

namespace {
fuzzsupport::SilentPrompts *g_prompts = nullptr;
fuzzsupport::SharedState *g_shared = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***argv)
{
    fuzzsupport::prepareEnvironment();
    fuzzsupport::application<QCoreApplication>((*argv)[0]);
    fuzzsupport::serialWork();
    g_shared = new fuzzsupport::SharedState;
    g_prompts = new fuzzsupport::SilentPrompts;
#ifdef JOL_FUZZ_OPEN_MODE
    g_prompts->savePath = fuzzsupport::workDir().filePath(QStringLiteral("open.csv"));
#endif
    UserPrompts::install(g_prompts);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
#ifdef JOL_FUZZ_OPEN_MODE
    const QString suffix = QStringLiteral(".jolOpen");
#else
    if (size == 0)
        return 0;
    static const char *const Suffixes[] = {".jol", ".jolV", ".chr"};
    const QString suffix = QString::fromLatin1(Suffixes[data[0] % 3]);
    ++data;
    --size;
#endif
    const QString path = fuzzsupport::writeInput(QStringLiteral("input") + suffix, data, size);
    // Every input is a new run of a file of its own, as every open is, and the run goes with
    // its input: what the read kept of the file (header texts, notes, calibrations) is freed
    // with it, so that an input frees what it allocated.
    fuzzsupport::ReadOnlyRun run;
    RunController *controller = run.controller();
    run.setRunPath(QUrl::fromLocalFile(path));
    // The reader's stream buffers the file itself: QFile's own buffer would only copy.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        std::abort();
    controller->takeHeaderRecord(file);
    RunStream stream(&file);
    if (const std::unique_ptr<RunModeBase> decoder = controller->decoderFor(suffix, &stream))
        decoder->decode();
    file.close();
    controller->clearChannels();
    // What the decoder left to the event loop happens now, as the application's loop does.
    fuzzsupport::deliverPostedEvents();
    g_shared->restore();
    return 0;
}
