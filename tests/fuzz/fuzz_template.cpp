// libFuzzer target of the report templates a user picks: the template file loaded by the
// report engine as an export loads it (RptEngine::loadReport with the file's path), which
// parses the XML and builds the pages, bands and fields; nothing is printed.
#include "fuzzsupport.h"
#include "rptengine.h"

#include <QApplication>

namespace {
// One engine for every input (a load starts from a clear engine: its values and objects are
// cleared), so that the script engines it holds are made once. What Qt's script engines keep
// in memory they map themselves is out of the leak check's sight: the engine's set-up is left
// out of it, and every input's allocations are checked.
RptEngine *g_engine = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***argv)
{
    fuzzsupport::prepareEnvironment();
    fuzzsupport::application<QApplication>((*argv)[0]);
    g_engine = fuzzsupport::leakCheckOff([] { return new RptEngine; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = fuzzsupport::writeInput(QStringLiteral("template.xml"), data, size);
    g_engine->loadReport(path);
    return 0;
}
