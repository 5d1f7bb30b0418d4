#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

// The program's settings file read line by line, as its INI form is written, to tell a file
// that reads back whole from one that does not: Qt's reader takes whatever it is given, and a
// damaged line (a quote among garbage, bytes that are not text) swallows the lines after it
// into one mangled key, which the next write keeps while the values it swallowed are lost.
//
// A line reads whole when it is empty, a comment (";"), a section header "[name]" of printable
// text, or "key=value" whose key is printable text and whose value is text (no control bytes,
// valid UTF-8), closes every quote it opens, does not continue on the next line and is not cut
// by an unquoted ";". Its value must then parse as the program stores it: a "@Variant(...)" of
// a kind the program writes (numbers, texts, byte arrays, JSON documents) that decodes to its
// end, the other "@" forms Qt writes, an integer for the stored integers (sensor lengths, the
// report's travel type and unit), a JSON object for the JSON settings.
namespace SettingsFile {

struct Check
{
    // The lines that read whole, in their order and as they were: the file the program keeps.
    QByteArray readable;
    // Lines left out, each with its line number and why ("line 12: not key=value").
    QStringList leftOut;
    // Full keys ("General/Language") of the lines kept, in order.
    QStringList keys;

    bool whole() const { return leftOut.isEmpty(); }
};

Check check(const QByteArray &content);

// A value as Qt's INI reader decodes it (escapes, quotes, comma-separated lists), without
// decoding its "@" forms: its texts, one for a single value, each item of a list (`list` set).
QStringList unescapedValue(const QByteArray &raw, bool *list = nullptr);
// A key or section name as Qt's INI reader decodes it ("\" is "/", "%XX" and "%UXXXX" escapes).
QString unescapedKey(const QByteArray &raw);
// Why a decoded value (its texts, a list when `list` is set) does not parse as `key` stores it,
// or nothing when it does. Qt decodes the "@" forms of each item of a list too.
QString valueProblem(const QString &key, const QStringList &texts, bool list);

} // namespace SettingsFile
