/*
 * Turns a lap definition (mode, start and end lines, split lines) into JSON text and back, and
 * also reads an older form made of one comma-separated line. readFile picks the parser by the
 * file's ending; writing is JSON only. Both parsers fill a local Definition and hand it over after
 * their last check, so callers can pass the definition they have in use. Refusals pass through
 * lapRefuse, which stores a sentence fragment for the caller to embed in its own message.
 */
#include "analysis/lapfile.h"

#include "core/filenames.h"
#include "analysis/boundedfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStringList>

#include <cmath>

namespace lapfile {

namespace {

// Latitude goes first, the order pointAt reads back; swapping it here alone would mirror every
// saved line.
QJsonArray point(const QPointF &p)
{
    return QJsonArray{p.x(), p.y()};
}

// Free functions have no tr(), so the texts are looked up in the translation context that the
// LapFinder class uses.
QString lapTr(const char *text)
{
    return QCoreApplication::translate("LapFinder", text);
}

// A point [latitude, longitude] of two numbers.
bool pointAt(const QJsonArray &pair, int i, QPointF *point)
{
    const QJsonValue value = pair.at(i);
    const QJsonArray p = value.toArray();
    if (!value.isArray() || p.size() != 2 || !p.at(0).isDouble() || !p.at(1).isDouble())
        return false;
    *point = QPointF(p.at(0).toDouble(), p.at(1).toDouble());
    return true;
}

// A line [point, point] as the document holds its start, end and split lines.
bool lineAt(const QJsonValue &value, QPointF *p1, QPointF *p2)
{
    const QJsonArray line = value.toArray();
    // p1 may already be written when the second point fails, so callers pass fields of a local
    // object.
    return value.isArray() && line.size() == 2 && pointAt(line, 0, p1) && pointAt(line, 1, p2);
}

bool number(const QString &text, double *value)
{
    bool ok = false;
    *value = text.trimmed().toDouble(&ok);
    return ok;
}

// The constant false lets a parser store its reason and leave in one return statement; a null
// error drops the text.
bool lapRefuse(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// A place on the earth: a finite latitude within +-90 and longitude within +-180 degrees
// ("nan", "inf" and 1e308 are read as numbers, but name no place).
bool isLatitude(double value)
{
    return std::isfinite(value) && std::fabs(value) <= 90.0;
}
bool isLongitude(double value)
{
    return std::isfinite(value) && std::fabs(value) <= 180.0;
}

QString notACoordinate(bool latitude)
{
    return latitude ? lapTr("not a latitude from -90 to 90") : lapTr("not a longitude from -180 to 180");
}

// "holds a latitude that is not a number from -90 to 90"
QString holdsNoCoordinate(bool latitude)
{
    return latitude ? lapTr("holds a latitude that is not a number from -90 to 90")
                    : lapTr("holds a longitude that is not a number from -180 to 180");
}

// The first coordinate of a point that names no place: 0 latitude, 1 longitude, -1 none.
int badCoordinate(const QPointF &p)
{
    // Latitude is tested first, so a point with both coordinates out of range is reported for its
    // latitude. The result 0 or 1 is also the number's offset inside its pair, which
    // pointsArePlaces relies on.
    return !isLatitude(p.x()) ? 0 : !isLongitude(p.y()) ? 1 : -1;
}

// The line of the text that holds the n-th number (from 0) after a document's member name,
// where the points of that member are written; 0 when it cannot be told (the name written
// twice or with escapes).
int lineOfNumber(const QByteArray &text, const char *member, int n)
{
    // The quotes belong to the key, so a longer name that merely contains this one does not match.
    const QByteArray key = QByteArray("\"") + member + "\"";
    const int at = text.indexOf(key);
    if (at < 0 || text.indexOf(key, at + 1) >= 0)
        return 0;
    // Starts at -1 so that the first number found becomes number 0. A number begins where a
    // numeric character follows a non-numeric one, so -1.5e-7 counts once.
    int count = -1;
    bool inNumber = false;
    for (int i = at + key.size(); i < text.size(); ++i) {
        const char c = text.at(i);
        const bool numeric = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
        if (numeric && !inNumber && ++count == n)
            return int(text.left(i).count('\n')) + 1;
        inNumber = numeric;
    }
    return 0;
}

// Every point of a document's member names a place; else the reason, with the line.
bool pointsArePlaces(const QByteArray &text, const char *member, const QVector<QPointF> &points, QString *error,
                     int splitBase = -1)
{
    // Stops at the first bad point. A splitBase of 0 or more selects the split wording and is the
    // index of the first split in points; -1 means a plain line.
    for (int k = 0; k < points.size(); ++k) {
        const int bad = badCoordinate(points[k]);
        if (bad < 0)
            continue;
        // Each point has two numbers, so point k starts at number 2k. With k = 3, a bad longitude
        // is number 7, and the text below names point 2 of split 2 (3 % 2 + 1 and 0 + 3 / 2 + 1).
        const int line = lineOfNumber(text, member, 2 * k + bad);
        // Splits hold two points each: the split and its end are named.
        const QString where = splitBase >= 0
                                  ? lapTr("point %1 of split %2 of its \"%3\"").arg(k % 2 + 1).arg(splitBase + k / 2 + 1)
                                        .arg(QLatin1String(member))
                                  : lapTr("point %1 of its \"%2\"").arg(k + 1).arg(QLatin1String(member));
        const QString what = where + QLatin1Char(' ') + holdsNoCoordinate(bad == 0);
        return lapRefuse(error, line > 0 ? lapTr("line %1: %2").arg(line).arg(what) : what);
    }
    return true;
}

} // namespace

// The order of the inserts does not reach the file, since QJsonObject sorts its keys. Indented
// output puts each number on its own line, which makes the line numbers in later refusals precise.
QByteArray toJolLap(const Definition &d)
{
    QJsonObject o;
    o.insert("LapMode", d.isOpenLap ? "OPENLAP" : "CLOSEDLAP");
    o.insert("StartPosition", QJsonArray{point(d.startP1), point(d.startP2)});
    // A closed lap gets an empty list here; fromJolLap does not look at the end line in that mode.
    o.insert("EndPosition", d.isOpenLap ? QJsonArray{point(d.endP1), point(d.endP2)} : QJsonArray());
    QJsonArray splits;
    for (const QLineF &l : d.splitLines)
        splits.append(QJsonArray{point(l.p1()), point(l.p2())});
    o.insert("Splits", splits);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

// Checks run from syntax to mode, then the shape of the lines, then the ranges. The range messages
// count numbers in the text, which works only once each point is known to hold exactly two.
bool fromJolLap(const QByteArray &text, Definition *definition, QString *error)
{
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parse);
    if (doc.isNull()) {
        const int line = int(text.left(parse.offset).count('\n')) + 1;
        return lapRefuse(error, lapTr("line %1 is not part of a lap definition (%2)").arg(line).arg(parse.errorString()));
    }
    // A document whose top level is a list is not null but yields an empty object, so the mode
    // check below refuses it.
    const QJsonObject o = doc.object();
    const QString mode = o.value("LapMode").toString();
    if (mode != "OPENLAP" && mode != "CLOSEDLAP")
        return lapRefuse(error, lapTr("its \"LapMode\" is neither OPENLAP nor CLOSEDLAP"));
    Definition d;
    d.isOpenLap = mode == "OPENLAP";
    if (!lineAt(o.value("StartPosition"), &d.startP1, &d.startP2))
        return lapRefuse(error, lapTr("its \"StartPosition\" is not two points of a latitude and a longitude"));
    d.hasEnd = d.isOpenLap;
    if (d.isOpenLap && !lineAt(o.value("EndPosition"), &d.endP1, &d.endP2))
        return lapRefuse(error, lapTr("its \"EndPosition\" is not two points of a latitude and a longitude"));
    const QJsonValue splitsValue = o.value("Splits");
    // A document without "Splits" is accepted and has none; null or any other type is refused.
    if (!splitsValue.isArray() && !splitsValue.isUndefined())
        return lapRefuse(error, lapTr("its \"Splits\" is not a list of lines"));
    const QJsonArray splits = splitsValue.toArray();
    QVector<QPointF> splitPoints;
    // Entries after the tenth are neither read nor checked, so a fault in the eleventh does not
    // refuse the file.
    for (int i = 0; i < splits.size() && i < MaxSplits; ++i) {
        QPointF p1;
        QPointF p2;
        if (!lineAt(splits.at(i), &p1, &p2))
            return lapRefuse(error, lapTr("split %1 of its \"Splits\" is not two points of a latitude and a longitude")
                                     .arg(i + 1));
        d.splitLines.append(QLineF(p1, p2));
        splitPoints << p1 << p2;
    }
    // The points are listed in the order they stand in the text, because their index is used to
    // find the line.
    if (!pointsArePlaces(text, "StartPosition", {d.startP1, d.startP2}, error)
        || (d.isOpenLap && !pointsArePlaces(text, "EndPosition", {d.endP1, d.endP2}, error))
        || !pointsArePlaces(text, "Splits", splitPoints, error, 0))
        return false;
    *definition = d;
    return true;
}

bool fromLegacy(const QString &firstLine, Definition *definition, QString *error)
{
    const QStringList f = firstLine.split(',');
    const QString mode = f.value(0);
    if (mode != "OPENLAP" && mode != "CLOSEDLAP")
        return lapRefuse(error, lapTr("line 1 does not begin with the lap mode OPENLAP or CLOSEDLAP"));
    Definition d;
    d.isOpenLap = mode == "OPENLAP";
    d.hasEnd = d.isOpenLap;
    // The mode plus four numbers for the start line make 5 fields; an open lap adds four for the
    // end line, making 9. Fields after these are splits.
    const int fixed = d.isOpenLap ? 9 : 5;
    if (f.size() < fixed)
        return lapRefuse(error, lapTr("line 1 has %1 fields where %2 needs %3").arg(f.size()).arg(mode).arg(fixed));
    // Line ends are stored with single precision.
    float v[8] = {};
    for (int i = 1; i < fixed; ++i) {
        bool ok = false;
        // Near 50 degrees, neighbouring floats lie about 0.000004 degrees apart, so start and end
        // lines are rounded to that step; the splits below are read as doubles.
        v[i - 1] = f[i].trimmed().toFloat(&ok);
        if (!ok)
            return lapRefuse(error, lapTr("field %1 of line 1 is not a number").arg(i + 1));
        // Latitude and longitude alternate from field 1 on.
        const bool latitude = i % 2 == 1;
        if (!(latitude ? isLatitude(v[i - 1]) : isLongitude(v[i - 1])))
            return lapRefuse(error, lapTr("field %1 of line 1 is %2").arg(i + 1).arg(notACoordinate(latitude)));
    }
    d.startP1 = QPointF(v[0], v[1]);
    d.startP2 = QPointF(v[2], v[3]);
    if (d.isOpenLap) {
        d.endP1 = QPointF(v[4], v[5]);
        d.endP2 = QPointF(v[6], v[7]);
    }
    // A split reads "51.1|7.1<>51.2|7.2" and fills c with 51.1, 7.1, 51.2, 7.2. A trailing comma
    // makes an empty field, which is refused as no split. Reading ends after ten splits, whatever
    // follows.
    for (int i = fixed; i < f.size() && d.splitLines.size() < MaxSplits; ++i) {
        const QStringList ends = f[i].split("<>");
        bool ok = ends.size() == 2;
        double c[4] = {};
        for (int e = 0; ok && e < 2; ++e) {
            const QStringList ll = ends[e].split('|');
            ok = ll.size() == 2 && number(ll[0], &c[2 * e]) && number(ll[1], &c[2 * e + 1]);
        }
        if (!ok)
            return lapRefuse(error, lapTr("field %1 of line 1 is not a split line").arg(i + 1));
        for (int k = 0; k < 4; ++k) {
            const bool latitude = k % 2 == 0;
            if (!(latitude ? isLatitude(c[k]) : isLongitude(c[k])))
                return lapRefuse(error, lapTr("field %1 of line 1 %2").arg(i + 1).arg(holdsNoCoordinate(latitude)));
        }
        d.splitLines.append(QLineF(c[0], c[1], c[2], c[3]));
    }
    *definition = d;
    return true;
}

bool readFile(const QString &path, Definition *definition, QString *error)
{
    // Cleared first because an empty error after a false return is itself an answer, and old text
    // would be mistaken for a reason.
    if (error)
        error->clear();
    // Without a dot, lastIndexOf gives -1 and the whole path is compared as the ending.
    const QString ending = path.mid(path.lastIndexOf('.') + 1);
    if (ending != "txt" && ending != "jolLap")
        return false;
    QByteArray bytes;
    const boundedfile::Status status = boundedfile::read(path, FileCap, &bytes);
    if (status == boundedfile::Status::CannotOpen)
        return false;
    if (status == boundedfile::Status::NotRegular)
        return lapRefuse(error, lapTr("it is not a regular file"));
    if (status == boundedfile::Status::TooLarge)
        return lapRefuse(error, lapTr("it is larger than %1 KB, which no lap definition needs").arg(FileCap / 1024));
    // White space alone counts as empty, so the user gets this plain reason and not a parser's.
    if (bytes.trimmed().isEmpty())
        return lapRefuse(error, lapTr("it is empty"));
    if (ending == "txt") {
        // Only the text before the first line break is parsed, or all of it when there is none.
        // trimmed() also removes the carriage return left by a Windows line end.
        const int end = bytes.indexOf('\n');
        return fromLegacy(QString::fromUtf8(end < 0 ? bytes : bytes.left(end)).trimmed(), definition, error);
    }
    return fromJolLap(bytes, definition, error);
}

bool writeFile(const QString &path, const Definition &definition, QString *error)
{
    // QSaveFile collects the text in a temporary file and puts it in the target's place at
    // commit(). The steps below are chained, so a failed open or write never reaches the commit.
    QSaveFile file(path);
    const QByteArray bytes = toJolLap(definition);
    // A cut file is never committed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Unbuffered)
        || !FileNames::writeWhole(&file, bytes.constData(), bytes.size()) || !file.commit()) {
        // The message is read before cancelWriting(), which sets an error text of its own.
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace lapfile
