/*
 * Converts a lap definition (start line, end line of an open lap, split lines) to and from JSON,
 * and also reads a comma-separated one-line form. readFile picks the parser by the file ending;
 * writeFile produces JSON whatever the ending. Both parsers fill a local Definition and assign it
 * to the caller's only on success, so a failed read leaves the caller's value untouched.
 */
#include "tools/lapfile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStringList>

namespace lapfile {

namespace {

QJsonArray point(const QPointF &p)
{
    return QJsonArray{p.x(), p.y()};
}

QPointF pointAt(const QJsonArray &pair, int i)
{
    // A missing or mistyped entry gives an empty array, whose elements read as 0, so a damaged
    // line end becomes (0, 0) instead of failing the read.
    const QJsonArray p = pair.at(i).toArray();
    return QPointF(p.at(0).toDouble(0), p.at(1).toDouble(0));
}

bool number(const QString &text, double *value)
{
    bool ok = false;
    *value = text.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

QByteArray toJolLap(const Definition &d)
{
    QJsonObject o;
    o.insert("LapMode", d.isOpenLap ? "OPENLAP" : "CLOSEDLAP");
    o.insert("StartPosition", QJsonArray{point(d.startP1), point(d.startP2)});
    // A closed lap writes an empty array, and the reader ignores the key for that mode.
    o.insert("EndPosition", d.isOpenLap ? QJsonArray{point(d.endP1), point(d.endP2)} : QJsonArray());
    QJsonArray splits;
    for (const QLineF &l : d.splitLines)
        splits.append(QJsonArray{point(l.p1()), point(l.p2())});
    o.insert("Splits", splits);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

bool fromJolLap(const QByteArray &text, Definition *definition)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    if (doc.isNull())
        return false;
    // A document with an array at its root yields an empty object here, which the mode check then
    // rejects.
    const QJsonObject o = doc.object();
    const QString mode = o.value("LapMode").toString();
    if (mode != "OPENLAP" && mode != "CLOSEDLAP")
        return false;
    Definition d;
    d.isOpenLap = mode == "OPENLAP";
    const QJsonArray start = o.value("StartPosition").toArray();
    d.startP1 = pointAt(start, 0);
    d.startP2 = pointAt(start, 1);
    d.hasEnd = d.isOpenLap;
    if (d.isOpenLap) {
        const QJsonArray end = o.value("EndPosition").toArray();
        d.endP1 = pointAt(end, 0);
        d.endP2 = pointAt(end, 1);
    }
    const QJsonArray splits = o.value("Splits").toArray();
    // Splits beyond MaxSplits are dropped without failing the read.
    for (int i = 0; i < splits.size() && i < MaxSplits; ++i) {
        const QJsonArray line = splits.at(i).toArray();
        d.splitLines.append(QLineF(pointAt(line, 0), pointAt(line, 1)));
    }
    *definition = d;
    return true;
}

bool fromLegacy(const QString &firstLine, Definition *definition)
{
    const QStringList f = firstLine.split(',');
    const QString mode = f.value(0);
    if (mode != "OPENLAP" && mode != "CLOSEDLAP")
        return false;
    Definition d;
    d.isOpenLap = mode == "OPENLAP";
    d.hasEnd = d.isOpenLap;
    // The mode plus two numbers per point: 1 + 2 * 2 = 5 fields for a closed lap, 1 + 4 * 2 = 9
    // for an open one.
    const int fixed = d.isOpenLap ? 9 : 5;
    if (f.size() < fixed)
        return false;
    // Line ends are stored with single precision.
    float v[8] = {};
    for (int i = 1; i < fixed; ++i) {
        bool ok = false;
        v[i - 1] = f[i].trimmed().toFloat(&ok);
        if (!ok)
            return false;
    }
    d.startP1 = QPointF(v[0], v[1]);
    d.startP2 = QPointF(v[2], v[3]);
    if (d.isOpenLap) {
        d.endP1 = QPointF(v[4], v[5]);
        d.endP2 = QPointF(v[6], v[7]);
    }
    // Each further field is one split: 1|2<>3|4 becomes the line from (1, 2) to (3, 4), kept in
    // double precision. An empty field, as after a trailing comma, fails the whole read unless
    // MaxSplits is already reached.
    for (int i = fixed; i < f.size() && d.splitLines.size() < MaxSplits; ++i) {
        const QStringList ends = f[i].split("<>");
        if (ends.size() != 2)
            return false;
        double c[4];
        for (int e = 0; e < 2; ++e) {
            const QStringList ll = ends[e].split('|');
            if (ll.size() != 2 || !number(ll[0], &c[2 * e]) || !number(ll[1], &c[2 * e + 1]))
                return false;
        }
        d.splitLines.append(QLineF(c[0], c[1], c[2], c[3]));
    }
    *definition = d;
    return true;
}

bool readFile(const QString &path, Definition *definition)
{
    // The comparison is case-sensitive, so "TXT" is refused. Without a dot lastIndexOf gives -1
    // and the whole path counts as the ending.
    const QString ending = path.mid(path.lastIndexOf('.') + 1);
    if (ending != "txt" && ending != "jolLap")
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    if (ending == "txt")
        return fromLegacy(QString::fromUtf8(file.readLine()).trimmed(), definition);
    return fromJolLap(file.readAll(), definition);
}

bool writeFile(const QString &path, const Definition &definition, QString *error)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves an existing lap file intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(toJolLap(definition)) < 0
        || !file.commit()) {
        // The caller may pass null when it needs no message.
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace lapfile
