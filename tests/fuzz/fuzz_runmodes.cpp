// libFuzzer target of the run modes' decoders: one input is a whole run file, read by the
// reader a user's open runs (RunController::readRunFile), header, data section and notes, on
// the calling thread and without the calculation layers. The first byte chooses the suffix and
// so the decoder: 0 ".jol" (bike, quad and car modes by the header's run mode), 1 ".jolV"
// (customer runs), 2 ".chr" (timing device). Built with JOL_FUZZ_OPEN_MODE, every input is an
// open-mode file (".jolOpen") converted into a CSV file, as opening one does.
#include "fuzzrun.h"
#include "fuzzsupport.h"

#include <QCoreApplication>

namespace {
fuzzsupport::ReadOnlyRun *g_run = nullptr;
fuzzsupport::SilentPrompts *g_prompts = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***argv)
{
    fuzzsupport::prepareEnvironment();
    fuzzsupport::application<QCoreApplication>((*argv)[0]);
    fuzzsupport::serialWork();
    g_run = new fuzzsupport::ReadOnlyRun;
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
    RunController *controller = g_run->controller();
    // Every input is a new load, as every open is.
    controller->setReadEpoch(controller->readEpoch() + 1);
    controller->readRunFile(QUrl::fromLocalFile(path));
    // The store this read filled goes with its input: an input then frees what it allocated,
    // so libFuzzer's leak check (a whole-heap scan, run when an input ends with more
    // allocations than frees) runs only where memory is really lost.
    controller->clearChannels();
    // What the read left to the event loop (queued hand-overs, objects it replaced and let go
    // with deleteLater) happens now, as the application's loop does after a read.
    fuzzsupport::deliverPostedEvents();
    return 0;
}
