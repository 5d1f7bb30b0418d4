// libFuzzer target of the leverage tables a user opens: the file read as the leverage window
// reads it (leveragefile::parse, the excerpt a refusal shows), then its rows fitted as the
// window's "interpolate" does (InterpolationModel::fit, then the table's curve). The input is
// the file. The reader and the fit need nothing of the open run, so this target builds only
// their sources.
#include "fuzzsupport.h"
#include "analysis/boundedfile.h"
#include "analysis/interpolationmodel.h"
#include "analysis/leveragefile.h"

#include <QCoreApplication>

namespace {
leveragefile::Table g_table;
InterpolationModel *g_curve = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***argv)
{
    fuzzsupport::prepareEnvironment();
    fuzzsupport::application<QCoreApplication>((*argv)[0]);
    g_curve = new InterpolationModel(QCoreApplication::instance(), [](QVector<double> &x, QVector<double> &y) {
        leveragefile::validRows(g_table, x, y);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = fuzzsupport::writeInput(QStringLiteral("table.jolLeverage"), data, size);
    QByteArray bytes;
    if (boundedfile::read(path, leveragefile::FileCap, &bytes) != boundedfile::Status::Read)
        return 0;
    const leveragefile::Parsed parsed = leveragefile::parse(bytes);
    if (parsed.result == leveragefile::Parsed::Result::BadLine) {
        (void)boundedfile::excerpt(parsed.text);
        return 0;
    }
    if (parsed.result != leveragefile::Parsed::Result::Read)
        return 0;
    g_table = parsed.table;
    QVector<double> shock;
    QVector<double> wheel;
    leveragefile::validRows(g_table, shock, wheel);
    // The window tries the fit first and refits its own curve only when the fit is sound.
    if (InterpolationModel::fit(shock, wheel).ok && g_curve->fitPolynomial())
        (void)g_curve->curve();
    return 0;
}
