#pragma once

#include <QByteArray>
#include <QLineF>
#include <QPointF>
#include <QString>
#include <QVector>

// Lap definitions on disk: the ".jolLap" JSON document and the legacy one-line ".txt" form.
// Points hold latitude in x and longitude in y.
namespace lapfile {

struct Definition
{
    bool isOpenLap = true;
    QPointF startP1, startP2;
    bool hasEnd = false; // a closed-lap document leaves the end line as it was
    QPointF endP1, endP2;
    QVector<QLineF> splitLines; // at most ten when read
};

constexpr int MaxSplits = 10;
// A definition is a few thousand bytes at most (ten splits); no lap file needs more than this.
constexpr qint64 FileCap = 64 * 1024;

QByteArray toJolLap(const Definition &definition);
// False (and definition untouched) for no document, an unknown mode or a line or point that is
// not two numbers; `error` then says where.
bool fromJolLap(const QByteArray &text, Definition *definition, QString *error = nullptr);
// The first line of a legacy file; checked whole before anything is taken.
bool fromLegacy(const QString &firstLine, Definition *definition, QString *error = nullptr);

// Whole file by its ending after the last "." ("jolLap" or "txt", case-sensitive). False with
// an empty `error` for an ending of another kind or a file that cannot be opened; with the
// reason for a file that is too large, empty or corrupt.
bool readFile(const QString &path, Definition *definition, QString *error = nullptr);
// Through a save file: nothing is replaced unless the whole text was written.
bool writeFile(const QString &path, const Definition &definition, QString *error);

} // namespace lapfile
