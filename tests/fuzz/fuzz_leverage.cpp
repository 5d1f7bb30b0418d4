// libFuzzer target of the leverage tables a user opens: the file loaded as the leverage
// window loads it (LeverageDataModel::loadValues with a chosen file), then fitted as the
// window's "interpolate" does (invokeUpdateInterpolation). The input is the file.
#include "fuzzsupport.h"
#include "analysis/leveragedatamodel.h"

#include <QCoreApplication>

namespace {
LeverageDataModel *g_table = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***argv)
{
    fuzzsupport::prepareEnvironment();
    fuzzsupport::application<QCoreApplication>((*argv)[0]);
    g_table = new LeverageDataModel;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = fuzzsupport::writeInput(QStringLiteral("table.jolLeverage"), data, size);
    g_table->clearTable();
    if (g_table->loadValues(path))
        g_table->invokeUpdateInterpolation();
    return 0;
}
