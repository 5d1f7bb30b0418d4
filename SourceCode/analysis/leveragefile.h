#pragma once

#include <QByteArray>
#include <QVector>

#include <array>

// A leverage table as its file holds it: up to fifteen lines "shock travel, wheel travel" (mm).
// Reading it needs nothing of the open run, so the table's window and the leverage fuzz target
// share this reader.
namespace leveragefile {

constexpr int Rows = 15;
// A cell the file leaves empty.
constexpr double Empty = -1.0;
// A leverage file holds 15 short lines of two numbers: a few hundred bytes. The caps leave
// room for spaces, long decimals and a few lines of more, and refuse anything else at once.
constexpr qint64 FileCap = 16 * 1024;
constexpr int LineCap = 256;

struct Table
{
    std::array<double, Rows> suspT{};
    std::array<double, Rows> wheelT{};
};

struct Parsed
{
    enum class Result { Read, NoRow, BadLine };
    Result result = Result::NoRow;
    // For BadLine: the line's number from 1 and its text.
    int line = 0;
    QByteArray text;
    // For Read: rows past the file's lines are Empty.
    Table table;
    // For Read: the file's lines up to its last one that is not blank; those past the
    // fifteenth have no row and are not read.
    int lines = 0;
};

// The whole file is checked before anything is returned: a refused file gives no table.
Parsed parse(const QByteArray &bytes);

// The leading rows with both cells set: the points a fit goes through.
void validRows(const Table &table, QVector<double> &suspT, QVector<double> &wheelT);

} // namespace leveragefile
