/*
 * Turns the bytes of a leverage file into a table, and picks out of a table the points a fit can
 * use. The table is filled locally and handed over only after the last row read has passed.
 */
#include "analysis/leveragefile.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace leveragefile {

namespace {
// A field of a leverage line: a finite number in the C locale.
bool number(const QByteArray &field, double *value)
{
    bool ok = false;
    *value = field.trimmed().toDouble(&ok);
    return ok && std::isfinite(*value);
}
} // namespace

Parsed parse(const QByteArray &bytes)
{
    Parsed parsed;
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    // A final newline leaves an empty last piece: "0,0\n5,12\n" splits into three and keeps two. A
    // blank line between rows stays and is refused as a BadLine.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return parsed;
    Table table;
    table.suspT.fill(Empty);
    table.wheelT.fill(Empty);
    // Lines past the fifteenth have no row and are not read.
    const int count = std::min<int>(lines.size(), Rows);
    for (int i = 0; i < count; ++i) {
        const QByteArray &line = lines.at(i);
        // An overlong line gets no fields and so fails the size check below; fields after the
        // second are ignored.
        const QList<QByteArray> fields = line.size() <= LineCap ? line.split(',') : QList<QByteArray>();
        double shock = 0.0;
        double wheel = 0.0;
        if (fields.size() < 2 || !number(fields.at(0), &shock) || !number(fields.at(1), &wheel)) {
            parsed.result = Parsed::Result::BadLine;
            parsed.line = i + 1;
            parsed.text = line;
            return parsed;
        }
        table.suspT[size_t(i)] = shock;
        table.wheelT[size_t(i)] = wheel;
    }
    parsed.result = Parsed::Result::Read;
    parsed.table = table;
    parsed.lines = int(lines.size());
    return parsed;
}

void validRows(const Table &table, QVector<double> &suspT, QVector<double> &wheelT)
{
    suspT.clear();
    wheelT.clear();
    for (size_t r = 0; r < size_t(Rows); ++r) {
        // A -1 written in the file counts as Empty too: shock travels 0, 10, -1, 30 give two
        // points.
        if (table.suspT[r] == Empty || table.wheelT[r] == Empty)
            break;
        suspT.append(table.suspT[r]);
        wheelT.append(table.wheelT[r]);
    }
}

} // namespace leveragefile
