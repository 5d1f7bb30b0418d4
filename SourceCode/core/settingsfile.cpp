#include "core/settingsfile.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaType>

namespace SettingsFile {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("SettingsFile", text);
}

// The stored values of a fixed form, by full key. The sensor lengths are the program's own;
// the report's preferences and the palette are kept in the same file by the exports and the
// charts, and read by them in these forms.
bool isIntegerKey(const QString &key)
{
    static const QStringList groups{QStringLiteral("Vehicule/Bike/"), QStringLiteral("Vehicule/Quad/"),
                                    QStringLiteral("Vehicule/Car/"), QStringLiteral("Bike/")};
    for (const QString &group : groups) {
        if (key.startsWith(group) && key.endsWith(QLatin1String("Length"), Qt::CaseSensitive))
            return true;
        if (key.startsWith(group) && (key.endsWith(QLatin1String("MTB")) || key.endsWith(QLatin1String("MX"))))
            return true;
    }
    return key == QLatin1String("ReportPreferences/SuspTravelType")
           || key == QLatin1String("ReportPreferences/SuspTravelUnit");
}

bool isJsonObjectKey(const QString &key)
{
    return key == QLatin1String("General/CustomAxisScale") || key == QLatin1String("General/ColorPalette");
}

bool isJsonTextKey(const QString &key)
{
    return key == QLatin1String("ReportPreferences/ViewsVisibility");
}

// Type numbers of a "@Variant(...)" (streamed in the Qt 4.0 form, where the JSON types are
// numbered 97 above their own) that the program writes: plain numbers, texts, byte arrays and
// JSON documents. Others (pictures, pens, containers of further variants) are refused unread:
// some of them make Qt's decoder crash or claim billions of entries.
bool isStoredVariantType(quint32 type)
{
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QJsonValue + 97:
    case QMetaType::QJsonObject + 97:
    case QMetaType::QJsonArray + 97:
    case QMetaType::QJsonDocument + 97:
        return true;
    default:
        return false;
    }
}

// The variant a "@Variant(" value holds (its text after the prefix, the closing parenthesis
// included), when it is of a stored kind and decodes up to that parenthesis.
bool decodeVariant(const QString &text, QVariant *value)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xff)
            return false;
    }
    const QByteArray bytes = text.toLatin1();
    if (bytes.size() < 5)
        return false;
    const quint32 type = (quint32(quint8(bytes[0])) << 24) | (quint32(quint8(bytes[1])) << 16)
                         | (quint32(quint8(bytes[2])) << 8) | quint32(quint8(bytes[3]));
    if (!isStoredVariantType(type))
        return false;
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_4_0);
    stream >> *value;
    // Decoded to its end: only the closing parenthesis is left.
    return stream.status() == QDataStream::Ok && value->isValid()
           && stream.device()->pos() == bytes.size() - 1;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char c)
{
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

// Valid UTF-8 throughout (overlong forms and surrogates refused).
bool isUtf8(const QByteArray &bytes)
{
    const int n = bytes.size();
    for (int i = 0; i < n;) {
        const auto b = quint8(bytes[i]);
        int more = 0;
        quint32 code = 0;
        if (b < 0x80) {
            ++i;
            continue;
        }
        if ((b & 0xe0) == 0xc0) {
            more = 1;
            code = b & 0x1f;
        } else if ((b & 0xf0) == 0xe0) {
            more = 2;
            code = b & 0x0f;
        } else if ((b & 0xf8) == 0xf0) {
            more = 3;
            code = b & 0x07;
        } else {
            return false;
        }
        if (i + more >= n)
            return false;
        for (int k = 1; k <= more; ++k) {
            const auto c = quint8(bytes[i + k]);
            if ((c & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (c & 0x3f);
        }
        static const quint32 smallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < smallest[more] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += more + 1;
    }
    return true;
}

// Why a value's bytes do not read back whole, or nothing.
QString lineProblem(const QByteArray &value)
{
    bool quoted = false;
    for (int i = 0; i < value.size(); ++i) {
        const auto c = quint8(value[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7f)
            return tr("bytes that are not text");
        if (c == '\\') {
            if (i + 1 == value.size())
                return tr("a value continued on the next line");
            ++i;
            const auto next = quint8(value[i]);
            if ((next < 0x20 && next != '\t') || next == 0x7f)
                return tr("bytes that are not text");
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ';' && !quoted) {
            return tr("a value cut short by \";\"");
        }
    }
    if (quoted)
        return tr("a quote that is not closed");
    if (!isUtf8(value))
        return tr("bytes that are not text");
    return QString();
}

// The lines of a file as Qt's reader ends them: at a line feed, a carriage return, or both.
QList<QByteArray> splitLines(const QByteArray &content)
{
    QList<QByteArray> lines;
    int start = 0;
    const int n = content.size();
    for (int i = 0; i < n; ++i) {
        const char c = content[i];
        if (c != '\n' && c != '\r')
            continue;
        lines.append(content.mid(start, i - start));
        if (c == '\r' && i + 1 < n && content[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(content.mid(start));
    return lines;
}

// Text throughout: valid UTF-8, no control bytes but tabs.
bool isText(const QByteArray &text)
{
    for (const char c : text) {
        if ((quint8(c) < 0x20 && c != '\t') || quint8(c) == 0x7f)
            return false;
    }
    return isUtf8(text);
}

bool isPrintable(const QByteArray &text)
{
    for (const char c : text) {
        if (quint8(c) < 0x20 || quint8(c) > 0x7e)
            return false;
    }
    return true;
}

QByteArray trimmedSpaces(const QByteArray &text)
{
    int from = 0;
    int to = text.size();
    while (from < to && (text[from] == ' ' || text[from] == '\t'))
        ++from;
    while (to > from && (text[to - 1] == ' ' || text[to - 1] == '\t'))
        --to;
    return text.mid(from, to - from);
}

// The group a section header opens, as Qt reads it: "[General]" is no group at all (its keys
// are read outside any group), "[%General]" is the group General.
QString sectionGroup(const QByteArray &name)
{
    const QByteArray trimmed = name.trimmed();
    if (trimmed.compare("general", Qt::CaseInsensitive) == 0)
        return QString();
    if (trimmed.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(trimmed.mid(1)) + QLatin1Char('/');
    return unescapedKey(trimmed) + QLatin1Char('/');
}

// Where the key of a line ends as Qt's reader finds it: the first "=" outside quotes, a "\"
// hiding the character after it; -1 when there is none.
int equalsPosition(const QByteArray &line)
{
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\')
            ++i;
        else if (c == '"')
            quoted = !quoted;
        else if (c == '=' && !quoted)
            return i;
    }
    return -1;
}

const char *const AtForms[] = {"@ByteArray(", "@String(", "@Variant(", "@DateTime(", "@Rect(", "@Size(", "@Point("};

} // namespace

QString unescapedKey(const QByteArray &raw)
{
    QString key;
    const int n = raw.size();
    for (int i = 0; i < n;) {
        const char c = raw[i];
        if (c == '\\') {
            key += QLatin1Char('/');
            ++i;
            continue;
        }
        if (c != '%' || i == n - 1) {
            key += QLatin1Char(c);
            ++i;
            continue;
        }
        int first = i + 1;
        int digits = 2;
        if (raw[first] == 'U') {
            ++first;
            digits = 4;
        }
        // Read as Qt reads it (a sign or blanks among the digits included).
        bool ok = first + digits <= n;
        const int code = ok ? raw.mid(first, digits).toInt(&ok, 16) : 0;
        if (!ok) {
            key += QLatin1Char('%');
            ++i;
            continue;
        }
        key += QChar(ushort(code));
        i = first + digits;
    }
    return key;
}

QStringList unescapedValue(const QByteArray &raw, bool *list)
{
    static const char Escapes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
                                      {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    QStringList items;
    QString current;
    bool isList = false;
    bool inQuotes = false;
    bool currentQuoted = false;
    int chopLimit = 0;
    const int n = raw.size();
    int i = 0;
    const auto skipSpaces = [&] {
        while (i < n && (raw[i] == ' ' || raw[i] == '\t'))
            ++i;
        chopLimit = current.size();
    };
    const auto chopTrailingSpaces = [&] {
        int end = current.size();
        while (end > chopLimit && (current[end - 1] == QLatin1Char(' ') || current[end - 1] == QLatin1Char('\t')))
            --end;
        current.truncate(end);
    };
    skipSpaces();
    while (i < n) {
        const char c = raw[i];
        if (c == '\\') {
            ++i;
            if (i >= n)
                break;
            const char e = raw[i++];
            bool done = false;
            for (const auto &escape : Escapes) {
                if (e == escape[0]) {
                    current += QLatin1Char(escape[1]);
                    done = true;
                    break;
                }
            }
            // A long escape keeps its last 16 bits, as the character it becomes does.
            if (!done && e == 'x') {
                quint32 code = 0;
                while (i < n && isHexDigit(raw[i]))
                    code = ((code << 4) + quint32(hexValue(raw[i++]))) & 0xffff;
                current += QChar(ushort(code));
            } else if (!done && e >= '0' && e <= '7') {
                quint32 code = quint32(e - '0');
                while (i < n && raw[i] >= '0' && raw[i] <= '7')
                    code = ((code << 3) + quint32(raw[i++] - '0')) & 0xffff;
                current += QChar(ushort(code));
            }
            chopLimit = current.size();
        } else if (c == '"') {
            ++i;
            currentQuoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipSpaces();
        } else if (c == ',' && !inQuotes) {
            if (!currentQuoted)
                chopTrailingSpaces();
            isList = true;
            items.append(current);
            current.clear();
            currentQuoted = false;
            ++i;
            skipSpaces();
        } else {
            current += QLatin1Char(c);
            ++i;
        }
    }
    if (!currentQuoted)
        chopTrailingSpaces();
    if (list)
        *list = isList;
    items.append(current);
    return items;
}

namespace {
// Why one text does not decode as Qt decodes its "@" form, or nothing; the decoded variant.
QString atFormProblem(const QString &value, QVariant *variant, bool *decoded)
{
    *decoded = false;
    if (!value.startsWith(QLatin1Char('@')) || value.startsWith(QLatin1String("@@"))
        || value == QLatin1String("@Invalid()"))
        return QString();
    for (const char *form : AtForms) {
        if (!value.startsWith(QLatin1String(form)))
            continue;
        if (!value.endsWith(QLatin1Char(')')))
            return tr("a stored value that is cut short");
        if (qstrcmp(form, "@Variant(") == 0) {
            if (!decodeVariant(value.mid(9), variant))
                return tr("a stored value that does not decode");
            *decoded = true;
        }
        break;
    }
    return QString();
}
} // namespace

QString valueProblem(const QString &key, const QStringList &texts, bool list)
{
    QVariant variant;
    bool decoded = false;
    for (const QString &text : texts) {
        const QString problem = atFormProblem(text, &variant, &decoded);
        if (!problem.isEmpty())
            return problem;
    }
    const QString value = texts.value(0);
    if (isIntegerKey(key)) {
        bool ok = false;
        (decoded ? variant.toString() : value).trimmed().toInt(&ok);
        if (list || !ok)
            return tr("a value that is not a whole number");
    } else if (isJsonObjectKey(key)) {
        const int type = decoded ? variant.userType() : QMetaType::UnknownType;
        if (list || (type != QMetaType::QJsonObject && type != QMetaType::QVariantMap))
            return tr("a value that is not a JSON object");
    } else if (isJsonTextKey(key)) {
        const bool object = decoded ? variant.userType() == QMetaType::QJsonObject
                                    : QJsonDocument::fromJson(value.toUtf8()).isObject();
        if (list || !object)
            return tr("a value that is not a JSON object");
    }
    return QString();
}

Check check(const QByteArray &content)
{
    Check out;
    QList<QByteArray> kept;
    QString group;
    bool groupKnown = true;
    const QList<QByteArray> lines = splitLines(content);
    for (int number = 1; number <= lines.size(); ++number) {
        const QByteArray &line = lines.at(number - 1);
        const QByteArray text = trimmedSpaces(line);
        const auto leaveOut = [&](const QString &why) {
            out.leftOut.append(tr("line %1: %2").arg(number).arg(why));
        };
        if (text.isEmpty()) {
            kept.append(line);
            continue;
        }
        if (text.startsWith(';')) {
            if (!isText(text)) {
                leaveOut(tr("bytes that are not text"));
                continue;
            }
            kept.append(line);
            continue;
        }
        if (text.startsWith('[')) {
            const QByteArray name = text.mid(1, text.size() - 2);
            // Quotes, escapes and ";" make Qt's reader run a header on over the next lines, or cut it.
            if (!text.endsWith(']') || name.isEmpty() || !isPrintable(name) || name.contains(']')
                || name.contains('"') || name.contains('\\') || name.contains(';')) {
                // The keys after a damaged header would land in another group: they go with it.
                leaveOut(tr("a damaged section header"));
                groupKnown = false;
                continue;
            }
            group = sectionGroup(name);
            groupKnown = true;
            kept.append(line);
            continue;
        }
        // A damaged line that ends as a header did may have been one: the keys after it would
        // land in another group, and go with it.
        if (text.endsWith(']') && !lineProblem(text).isEmpty()) {
            leaveOut(tr("a damaged section header"));
            groupKnown = false;
            continue;
        }
        const int equals = equalsPosition(text);
        if (equals < 0) {
            leaveOut(tr("not key=value"));
            continue;
        }
        const QByteArray rawKey = trimmedSpaces(text.left(equals));
        if (rawKey.isEmpty() || !isPrintable(rawKey) || rawKey.contains('"') || rawKey.contains(';')
            || rawKey.startsWith('[')) {
            leaveOut(tr("a key that is not text"));
            continue;
        }
        if (!groupKnown) {
            leaveOut(tr("a key under a damaged section header"));
            continue;
        }
        const QByteArray rawValue = text.mid(equals + 1);
        QString problem = lineProblem(rawValue);
        // As Qt's reader keys it (a key with doubled or closing slashes stays so, out of reach).
        const QString key = group + unescapedKey(rawKey);
        if (problem.isEmpty()) {
            bool list = false;
            const QStringList texts = unescapedValue(rawValue, &list);
            problem = valueProblem(key, texts, list);
        }
        if (!problem.isEmpty()) {
            leaveOut(tr("%1 (%2)").arg(problem, key));
            continue;
        }
        kept.append(line);
        out.keys.append(key);
    }
    for (const QByteArray &line : qAsConst(kept))
        out.readable += line + '\n';
    return out;
}

} // namespace SettingsFile
