// How the engine turns field texts into printed strings: variables, internal variables,
// aggregates, expressions, formats, visibility, highlighting and the per-field script hooks.
#include "rptengine.h"

#include "rptdatasources.h"
#include "rptscriptengine.h"

#include <QDateTime>
#include <QDebug>
#include <QLocale>
#include <QRegularExpression>
#include <QTextDocument>

namespace {

// Matches an opening bracket, a character that is not a digit, and everything up to the nearest
// closing bracket, across lines if need be. "[Name]" is a variable, while an array index such as
// "[0]" stays script text.
const QRegularExpression &variablePattern()
{
    static const QRegularExpression re(QStringLiteral("\\[\\D.*?]"), QRegularExpression::DotMatchesEverythingOption
                                                                         | QRegularExpression::MultilineOption);
    return re;
}

// Removes every bracket in the name, not just the outer pair.
QString stripBrackets(QString name)
{
    name.remove(QLatin1Char('['));
    name.remove(QLatin1Char(']'));
    return name;
}

// The separators keep the numbers apart: without them page 1, record 12 and page 11, record 2
// would both begin with "112". The name comes last, so whatever it contains cannot be taken for a
// number.
QString valueKey(const QString &name, int recNo, int page)
{
    return QString::number(page) + QLatin1Char('\x1f') + QString::number(recNo) + QLatin1Char('\x1f') + name;
}

// While a text is split and evaluated, each value stands in it as a marker: two Unicode
// noncharacters around its index. The value itself is never scanned for brackets or run.
// (Not U+FDD0 and U+FDD1: text documents use those for frames.)
constexpr ushort MarkOpen = 0xFDEE;
constexpr ushort MarkClose = 0xFDEF;

// Applied to template text before markers are put in, so that such characters already in the text
// are not read as indexes of values.
QString withoutMarkers(QString text)
{
    text.remove(QChar(MarkOpen));
    text.remove(QChar(MarkClose));
    return text;
}

// Calls value(index) for each marker of text and plain(character) for every other
// character, in order.
template <typename Plain, typename Value>
void walkMarkers(const QString &text, Plain plain, Value value)
{
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).unicode() == MarkOpen) {
            // An opening mark with no closing mark after it is passed on as a plain character.
            const int close = text.indexOf(QChar(MarkClose), i + 1);
            if (close > i) {
                value(text.midRef(i + 1, close - i - 1).toInt());
                // The loop's own increment then steps past the closing mark.
                i = close;
                continue;
            }
        }
        plain(text.at(i));
    }
}

// The text with every marker replaced by its value as it is.
QString fillMarkers(const QString &text, const QStringList &values)
{
    QString out;
    out.reserve(text.size());
    // An index outside the list yields an empty string from QStringList::value.
    walkMarkers(text, [&](QChar c) { out += c; }, [&](int i) { out += values.value(i); });
    return out;
}

// A value that JavaScript reads as the same decimal number.
bool isPlainNumber(const QString &text)
{
    // Accepts "12", "-1.5", ".5" and "1e3", with spaces around them. "1,5" does not match, so
    // scriptWithValues puts it into a script as a string literal.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    return number.match(text).hasMatch();
}

// A value as the body of a script string literal: everything but letters, digits and
// spaces as a \u escape. Inside any literal it reads back as the exact text; should a literal
// be misjudged, the escapes cannot form code outside one either.
QString scriptStringBody(const QString &value)
{
    QString out;
    out.reserve(value.size() * 2);
    for (const QChar c : value) {
        const ushort u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ')
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
    }
    return out;
}

// A script with every marker replaced by its value as data: inside the string literal it
// stands in, or else as a number literal, a string literal, or nothing for an empty value.
QString scriptWithValues(const QString &script, const QStringList &values)
{
    enum class State { Code, Literal, LineComment, BlockComment };
    QString out;
    out.reserve(script.size());
    State state = State::Code;
    QChar quote; // delimiter of the literal being read
    bool escaped = false;
    // The character before the current one, needed to recognise the two-character comment
    // delimiters.
    QChar previous;
    auto plain = [&](QChar c) {
        out += c;
        switch (state) {
        case State::Code:
            if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
                state = State::Literal;
                quote = c;
            } else if (previous == QLatin1Char('/') && c == QLatin1Char('/')) {
                state = State::LineComment;
            } else if (previous == QLatin1Char('/') && c == QLatin1Char('*')) {
                state = State::BlockComment;
                c = QChar(); // "/*/" does not close it
            }
            break;
        case State::Literal:
            if (escaped)
                escaped = false;
            else if (c == QLatin1Char('\\'))
                escaped = true;
            else if (c == quote)
                state = State::Code;
            break;
        case State::LineComment:
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                state = State::Code;
            break;
        case State::BlockComment:
            if (previous == QLatin1Char('*') && c == QLatin1Char('/')) {
                state = State::Code;
                // Forgetting the closing slash keeps it from forming a new delimiter with a slash
                // or star right after it.
                c = QChar();
            }
            break;
        }
        previous = c;
    };
    auto value = [&](int i) {
        const QString v = values.value(i);
        previous = QChar();
        switch (state) {
        case State::Literal:
            out += scriptStringBody(v);
            escaped = false;
            return;
        case State::Code:
            if (v.isEmpty())
                return;
            // Signed numbers get parentheses so that the sign cannot merge with an operator before
            // it: "5-[x]" with -3 becomes 5-(-3), where 5--3 would be a syntax error.
            if (!isPlainNumber(v))
                out += QLatin1Char('\'') + scriptStringBody(v) + QLatin1Char('\'');
            else if (v.trimmed().startsWith(QLatin1Char('-')) || v.trimmed().startsWith(QLatin1Char('+')))
                out += QLatin1Char('(') + v.trimmed() + QLatin1Char(')');
            else
                out += v.trimmed();
            return;
        case State::LineComment:
        case State::BlockComment:
            return; // a comment prints nothing
        }
    };
    walkMarkers(script, plain, value);
    return out;
}

} // namespace

// Returns the variables with their brackets, in text order and with repetitions.
QStringList RptEngine::splitStringOnVariable(const QString &text) const
{
    QStringList result;
    QRegularExpressionMatchIterator it = variablePattern().globalMatch(text);
    while (it.hasNext())
        result.append(it.next().captured(0));
    return result;
}

// Asks the page's data sources first, the SQL source before the other, and falls back on the
// setValue signal. The first source whose name occurs in the variable answers for it: with a
// source named Orders, "[Orders.Total]" reads its field "Total".
QString RptEngine::sectionValue(const QString &name, int recNo)
{
    QString n = stripBrackets(name);
    // A negative record number stands for the current record.
    if (recNo < 0)
        recNo = this->recNo;
    if (RptPageObject *page = getPage(reportPage)) {
        // An unnamed source would claim every variable; it serves none.
        const RptDsAbstract *sources[] = {page->sqlDataSource, page->dataSource};
        for (const RptDsAbstract *source : sources) {
            if (source && !source->name().isEmpty() && n.contains(source->name())) {
                n.remove(source->name() + QLatin1Char('.'));
                return const_cast<RptDsAbstract *>(source)->getFieldValue(n, recNo);
            }
        }
    }
    // The connected slot hands its answer back through the signal's argument; if nobody fills it,
    // the result is an empty string.
    QVariant value;
    emit setValue(recNo, n, value, reportPage);
    return value.toString();
}

// The image is asked for through the signal alone, for the current record, and stays null if no
// slot sets it.
QImage RptEngine::sectionValueImage(const QString &name)
{
    QImage image;
    emit setValueImage(recNo, stripBrackets(name), image, reportPage);
    return image;
}

// Reads the image from the page's SQL source at the current record; without a page or such a
// source the result is a null image.
QImage RptEngine::sectionFieldImage(const QString &name)
{
    RptPageObject *page = getPage(reportPage);
    if (!page || !page->sqlDataSource)
        return QImage();
    QString n = stripBrackets(name);
    n.remove(page->sqlDataSource->objectName() + QLatin1Char('.'));
    return page->sqlDataSource->getFieldImage(n, recNo);
}

// Replaces each variable with a marker and appends its value to the caller's list, where the
// marker's index points. "[a]+[b]+[a]" yields markers 0, 1 and 0 and two values. With collect set,
// the answers are also recorded in valueList, from which the aggregates are computed.
QString RptEngine::markVariables(const QString &text, QStringList *values, bool collect, bool shareIgnoringCase)
{
    // Matching and copying both use this cleaned text, since the match positions refer to it.
    const QString source = withoutMarkers(text);
    QHash<QString, int> seen;
    QString out;
    int from = 0;
    QRegularExpressionMatchIterator it = variablePattern().globalMatch(source);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString variable = m.captured(0);
        // Every variable is asked for, in order; repeated ones print the first answer.
        const QString value = sectionValue(variable, -1);
        if (collect)
            addValueEntry(stripBrackets(variable), value);
        // With shareIgnoringCase, "[Name]" and "[name]" share one marker, and the answer to the
        // first is used for both.
        const QString key = shareIgnoringCase ? variable.toLower() : variable;
        auto known = seen.constFind(key);
        int index;
        if (known != seen.constEnd()) {
            index = known.value();
        } else {
            index = values->size();
            values->append(value);
            seen.insert(key, index);
        }
        out += source.midRef(from, m.capturedStart() - from);
        out += QChar(MarkOpen) + QString::number(index) + QChar(MarkClose);
        from = m.capturedEnd();
    }
    out += source.midRef(from);
    return out;
}

// With quote set, the result is meant to be run as a script: "[City]" with the value Rome gives
// 'Rome' as a string literal. Otherwise the bare value is filled in for printing.
QString RptEngine::getVariableValue(QString text, bool quote)
{
    QStringList values;
    const QString marked = markVariables(text, &values, false, true);
    return quote ? scriptWithValues(marked, values) : fillMarkers(marked, values);
}

// Picks the variable by the first word found in the name, so the order of the tests matters. An
// unknown name gives an invalid QVariant.
QVariant RptEngine::getInternalVariable(const QString &name, const QString &format)
{
    if (name.contains(QLatin1String("Date"))) {
        QString fmt = format;
        if (fmt.isEmpty())
            fmt = QLocale().dateFormat(QLocale::ShortFormat);
        else if (fmt.startsWith(QLatin1Char('D')))
            fmt = fmt.mid(1);
        QString text = QLocale().toString(QDateTime::currentDateTime(), fmt);
        // Capitalises the first letter, which shows when the pattern starts with a day or month
        // name that the locale writes in lower case.
        if (!text.isEmpty())
            text[0] = text.at(0).toUpper();
        return text;
    }
    if (name.contains(QLatin1String("Time")))
        return QTime::currentTime().toString(Qt::TextDate);
    // Must be tested before "Page", which "TotalPages" also contains.
    if (name.contains(QLatin1String("TotalPages")))
        return QString::number(totalPages);
    if (name.contains(QLatin1String("Page")))
        return QString::number(curPage);
    // Without records in the first group level this is the record number counted from 1; otherwise
    // the separate line counter is used.
    if (name.contains(QLatin1String("LineNo")))
        return groupRecNos[0].isEmpty() ? recNo + 1 : lineCounter;
    if (name.contains(QLatin1String("LineCount"))) {
        // Derived from the highest record number collected for this page: records 0, 1 and 2 give
        // 3. With nothing collected the result is 1.
        int highest = -1;
        for (const ValueEntry &entry : qAsConst(valueList)) {
            if (entry.reportPage == reportPage)
                highest = qMax(highest, entry.recNo);
        }
        return highest + 1 > 0 ? highest + 1 : 1;
    }
    return QVariant();
}

// Fills in the built-in variables and turns aggregate calls into calls of the script function SUM
// with a mode number. "AVG([Price])" becomes "AVG('Price')" and then "SUM(1,'Price')", which ends
// up in ScriptAPI::funcAggregate.
QString RptEngine::stringPreprocessing(QString text, const QString &format)
{
    const bool angles = text.contains(QLatin1Char('<')) && text.contains(QLatin1Char('>'));
    const bool parens = text.contains(QLatin1Char('(')) && text.contains(QLatin1Char(')'));
    // Built-in variables need angle brackets and aggregates need parentheses, so a text with
    // neither pair is returned unchanged.
    if (!angles && !parens)
        return text;
    text.replace(QLatin1String("<Date>"), getInternalVariable(QStringLiteral("Date"), format).toString());
    text.replace(QLatin1String("<Time>"), getInternalVariable(QStringLiteral("Time"), format).toString());
    text.replace(QLatin1String("<Page>"), QString::number(curPage));
    text.replace(QLatin1String("<TotalPages>"), QString::number(totalPages));
    text.replace(QLatin1String("<LineNo>"), getInternalVariable(QStringLiteral("LineNo"), QString()).toString());
    text.replace(QLatin1String("<LineCount>"), getInternalVariable(QStringLiteral("LineCount"), QString()).toString());

    struct Aggregate {
        const char *word;
        int mode;
    };
    // SUM must come first: the other words are rewritten to SUM as well, and a later pass for SUM
    // would insert a second mode into their results. The modes are those funcAggregate switches
    // on.
    static const Aggregate aggregates[] = {{"SUM", 0}, {"AVG", 1}, {"COUNT", 2}, {"MIN", 4}, {"MAX", 3}};
    for (const Aggregate &agg : aggregates) {
        const QString upper = QLatin1String(agg.word);
        const QString opening = upper + QStringLiteral("([");
        if (!text.contains(opening, Qt::CaseInsensitive))
            continue;
        // Brings the word to upper case, because the pattern below is case-sensitive: "avg([x])"
        // becomes "AVG([x])".
        text.replace(opening, opening, Qt::CaseInsensitive);
        const QRegularExpression call(QLatin1Char('(') + upper + QStringLiteral(")\\((.*?)\\)"),
                                      QRegularExpression::DotMatchesEverythingOption
                                          | QRegularExpression::MultilineOption);
        // The calls are collected before any is replaced, since replacing changes the text being
        // searched.
        QStringList calls;
        QRegularExpressionMatchIterator it = call.globalMatch(text);
        while (it.hasNext())
            calls.append(it.next().captured(0));
        for (const QString &whole : qAsConst(calls)) {
            QString quoted = whole;
            // Quoted, the variable reaches the aggregate by name; left in brackets, markVariables
            // would put the current record's value in its place.
            quoted.replace(QLatin1Char('['), QLatin1Char('\''));
            quoted.replace(QLatin1Char(']'), QLatin1Char('\''));
            text.replace(whole, quoted, Qt::CaseInsensitive);
        }
        text.replace(upper + QLatin1Char('('), QStringLiteral("SUM(%1,").arg(agg.mode), Qt::CaseInsensitive);
    }
    return text;
}

// Looks the entry up by key instead of searching the list, which would slow down as values
// accumulate.
bool RptEngine::hasValueEntry(const QString &name, int recNo, int page)
{
    // The list is public; rebuild the index if someone else changed it.
    if (m_indexedValues != valueList.size()) {
        m_valueIndex.clear();
        for (const ValueEntry &entry : qAsConst(valueList))
            m_valueIndex.insert(valueKey(entry.name, entry.recNo, entry.reportPage));
        m_indexedValues = valueList.size();
    }
    return m_valueIndex.contains(valueKey(name, recNo, page));
}

void RptEngine::addValueEntry(const QString &name, const QVariant &value)
{
    // The first value for a name, record and page is kept, so a variable printed several times for
    // one record enters a sum only once.
    if (hasValueEntry(name, recNo, reportPage))
        return;
    valueList.append(ValueEntry{name, value, recNo, reportPage});
    m_valueIndex.insert(valueKey(name, recNo, reportPage));
    // Keeps the recorded size in step with the list; otherwise the next lookup would rebuild the
    // whole index.
    m_indexedValues = valueList.size();
}

// Turns a field's text into its printed string in stages: built-in variables and aggregates,
// protection of comparison signs, values as markers, splitting into pieces, then evaluation or
// copying of each piece. The stages rely on this order; aggregate names, for one, must be quoted
// before markVariables looks for brackets.
QString RptEngine::sectionField(RptBandObject *band, QString value, bool literal, bool collect, const QString &format,
                                const QString &inputFormat)
{
    value = stringPreprocessing(value, format);

    // The comparison signs of an if-condition must not end an expression piece.
    if (value.contains(QLatin1String("if"), Qt::CaseInsensitive)) {
        // Captures the "if" and its condition up to the first closing parenthesis. In "<if (a>1)
        // 'x'>" the sign after a becomes "&gt+;", so the piece ends at the last sign and not in
        // the middle of the condition.
        static const QRegularExpression ifCondition(QStringLiteral("(if\\s*)\\((.*?)\\)"),
                                                    QRegularExpression::DotMatchesEverythingOption
                                                        | QRegularExpression::MultilineOption);
        int from = 0;
        for (;;) {
            const QRegularExpressionMatch m = ifCondition.match(value, from);
            if (!m.hasMatch())
                break;
            const QString whole = m.captured(0);
            QString prot = whole;
            prot.replace(QLatin1Char('<'), QLatin1String("&lt-;"));
            prot.replace(QLatin1Char('>'), QLatin1String("&gt+;"));
            // The next search starts right behind this "if", so the loop moves on even when the
            // replacement lengthens the text, and an "if" inside the condition is found too.
            from = m.capturedEnd(1);
            if (prot != whole)
                value.replace(whole, prot);
        }
    }

    // Values come in only as markers: whatever brackets a value holds, it is never a piece
    // of its own and never evaluated.
    QStringList values;
    value = markVariables(value, &values, collect, false);

    // Pieces: bracketed names, angle-bracketed pieces (tags or expressions) and plain text.
    QStringList pieces;
    // "Sum: <1+2> kg" splits into "Sum: ", "<1+2>" and " kg". Inside angle brackets only the
    // closing sign ends a piece, so an index such as a[0] stays within its expression. Empty
    // pieces may arise and print nothing.
    QString current;
    bool inAngle = false;
    for (const QChar c : qAsConst(value)) {
        if (inAngle) {
            current += c;
            if (c == QLatin1Char('>')) {
                pieces.append(current);
                current.clear();
                inAngle = false;
            }
            continue;
        }
        if (c == QLatin1Char('[')) {
            pieces.append(current);
            current = c;
        } else if (c == QLatin1Char(']') || c == QLatin1Char('>')) {
            current += c;
            pieces.append(current);
            current.clear();
        } else if (c == QLatin1Char('<')) {
            pieces.append(current);
            current = c;
            inAngle = true;
        } else {
            current += c;
        }
    }
    pieces.append(current);

    static const QStringList tags = {QStringLiteral("<sub>"), QStringLiteral("</sub>"), QStringLiteral("<sup>"),
                                     QStringLiteral("</sup>"), QStringLiteral("<b>"),   QStringLiteral("</b>"),
                                     QStringLiteral("<i>"),   QStringLiteral("</i>"),  QStringLiteral("<u>"),
                                     QStringLiteral("</u>"),  QStringLiteral("<s>"),   QStringLiteral("</s>")};
    QString result;
    // Once set, by the caller or by the first formatting tag, it stays set: all pieces that follow
    // are copied with their values filled in and none is evaluated.
    bool keepLiteral = literal;
    for (const QString &piece : qAsConst(pieces)) {
        if (keepLiteral) {
            result += fillMarkers(piece, values);
        } else if (tags.contains(piece)) {
            keepLiteral = true;
            result += piece;
        } else if (piece.contains(QLatin1Char('<')) && piece.contains(QLatin1Char('>'))) {
            // A stopped output evaluates nothing more: a template's expressions that each run
            // until the time-out would hold the report for as many time-outs.
            if (m_stopRequested.load())
                continue;
            QString expression = piece;
            // The delimiters go first and the protected comparison signs are restored after that;
            // in the opposite order the comparison signs would be removed as well.
            expression.remove(QLatin1Char('<'));
            expression.remove(QLatin1Char('>'));
            expression.replace(QLatin1String("&lt-;"), QLatin1String("<"));
            expression.replace(QLatin1String("&gt+;"), QLatin1String(">"));
            QString text;
            // Setting the globals and reading the result as text run the script's own code too
            // (a setter, a toString): all of it is watched.
            scriptEngine2->runGuarded([&] {
                QJSValue global = scriptEngine2->globalObject();
                // ScriptAPI::funcAggregate reads these two globals, so they must be set before the
                // expression runs. Without a band, aggregates cover the whole value list.
                global.setProperty(QStringLiteral("showInGroup"), band ? band->showInGroup : false);
                global.setProperty(QStringLiteral("groupLevel"), band ? band->groupLevel : 0);
                text = RptScriptEngine::evaluateScript(scriptEngine2, scriptWithValues(expression, values)).toString();
            });
            result += getFormattedValue(text, format, inputFormat);
        } else {
            result += fillMarkers(piece, values);
        }
    }
    // Serves texts that consist of a single value. With a number format, mixed text such as
    // "Total: 5.00" does not parse as a number and comes back as it is.
    return getFormattedValue(result, format, inputFormat);
}

// The first letter of the format selects the kind, D for dates and N for numbers. Whatever cannot
// be parsed, or has a format not known here, is returned unchanged.
QString RptEngine::getFormattedValue(const QString &value, const QString &format, const QString &inputFormat) const
{
    if (format.isEmpty())
        return value;
    if (format.startsWith(QLatin1Char('D'))) {
        const QString v = value.trimmed();
        // A value containing a T is read as an ISO date and time; other values are read by the
        // input format, without its leading letter.
        const QDateTime dt = v.contains(QLatin1Char('T'))
                                 ? QDateTime::fromString(v, QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
                                 : QDateTime::fromString(v, inputFormat.mid(1));
        return dt.isValid() ? dt.toString(format.mid(1)) : value;
    }
    if (format.startsWith(QLatin1Char('N'))) {
        bool ok = false;
        double number = value.toDouble(&ok);
        if (!ok)
            number = value.toFloat(&ok);
        if (!ok)
            number = value.toInt(&ok);
        if (!ok || format.size() < 3)
            return value;
        // The last character is the number of decimals and the part between is the pattern:
        // "N#,###.##2" means pattern "#,###.##" with 2 decimals. If the last character is no
        // digit, digitValue gives -1 and the value stays as it is.
        const int decimals = format.at(format.size() - 1).digitValue();
        const QString pattern = format.mid(1, format.size() - 2);
        if (decimals < 0)
            return value;
        if (pattern == QLatin1String("# ###.##")) {
            return QLocale(QLocale::Ukrainian, QLocale::Ukraine)
                .toString(number, 'f', decimals)
                .replace(QLatin1Char(','), QLatin1Char('.'));
        }
        if (pattern == QLatin1String("#,###.##")) {
            // The locale writes 1234.5 with a no-break space and a comma. The decimal comma has to
            // become a point before the space becomes a comma, or both separators would end up as
            // points; the result is "1,234.50".
            return QLocale(QLocale::Ukrainian, QLocale::Ukraine)
                .toString(number, 'f', decimals)
                .replace(QLatin1Char(','), QLatin1Char('.'))
                .replace(QChar(0x00A0), QLatin1Char(','));
        }
        if (pattern == QLatin1String("# ###,##"))
            return QLocale(QStringLiteral("fr_FR")).toString(number, 'f', decimals);
        if (pattern == QLatin1String("#.###,##"))
            return QLocale(QLocale::German, QLocale::Germany).toString(number, 'f', decimals);
        return value;
    }
    return value;
}

// Decides from the field's printing text, which is either a flag of one character or a script
// whose result is read as a boolean.
bool RptEngine::isFieldVisible(RptFieldObject *field)
{
    if (!field)
        return false;
    const QString text = field->printing;
    // "1" shows the field; "0", an empty text or a single character that is no digit hides it.
    if (text.size() < 2)
        return text.toInt() != 0;
    if (m_stopRequested.load())
        return false;
    bool visible = false;
    // Values go in as script literals, so text compares as text and numbers as numbers.
    const QString script = getVariableValue(text, true);
    scriptEngine3->runGuarded([&] { visible = RptScriptEngine::evaluateScript(scriptEngine3, script).toBool(); });
    return visible;
}

// The highlighting text is a condition followed by items separated by semicolons, such as
// "[Qty]>5;bold=?1:0;fontColor=?#ff0000". The item for the requested type is joined to the
// condition and the resulting conditional expression is evaluated. Without highlighting text, the
// field's own font and base colours are the answer.
QVariant RptEngine::processHighligthing(RptFieldObject *field, RptName::HiType type)
{
    if (!field)
        return QVariant();
    const QString text = field->highlighting;
    if (text.isEmpty()) {
        switch (type) {
        case RptName::bold: return field->font.weight() > 57;
        case RptName::italic: return field->font.style() != QFont::StyleNormal;
        case RptName::underline: return field->font.underline();
        case RptName::strikeout: return field->font.strikeOut();
        case RptName::fontColor: return colorToString(field->baseFontColor);
        case RptName::backgroundColor: return colorToString(field->baseBackgroundColor);
        }
        return QVariant();
    }
    if (type == RptName::backgroundColor && !text.contains(QLatin1String("backgroundColor")))
        return colorToString(field->baseBackgroundColor);

    // Indexed by the enum value, so the order must follow RptName::HiType.
    static const char *const words[] = {"bold", "italic", "underline", "strikeout", "fontColor", "backgroundColor"};
    const QString word = QLatin1String(words[int(type)]);
    if (m_stopRequested.load())
        return QVariant();
    const QStringList items = text.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    const QString condition = items.value(0);
    // The first item naming the word decides; later ones are not looked at. If none does, the
    // result is an invalid QVariant.
    for (int i = 1; i < items.size(); ++i) {
        QString item = items.at(i);
        if (item.isEmpty() || !item.contains(word))
            continue;
        item.remove(word + QLatin1Char('='));
        if (type == RptName::fontColor || type == RptName::backgroundColor) {
            const QColor base = type == RptName::fontColor ? field->baseFontColor : field->baseBackgroundColor;
            // A colour item holds only the colour for a true condition, so the quotes and the
            // alternative are added here. With Qty 7, "?#ff0000" becomes 7>5?'#ff0000':'...',
            // where the last string is the field's base colour.
            item.insert(qMin(1, item.size()), QLatin1Char('\''));
            const QString script = getVariableValue(condition + item, true) + QStringLiteral("':'")
                                   + colorToString(base) + QLatin1Char('\'');
            QString colour;
            scriptEngine3->runGuarded(
                [&] { colour = RptScriptEngine::evaluateScript(scriptEngine3, script).toString(); });
            return colour;
        }
        const QString script = getVariableValue(condition + item, true);
        int flag = 0;
        scriptEngine3->runGuarded([&] { flag = RptScriptEngine::evaluateScript(scriptEngine3, script).toInt(); });
        return flag;
    }
    return QVariant();
}

// Runs the template's global script on scriptEngine1, where the functions it defines stay as
// globals. The BeforeData and AfterData hooks are looked up there, so this has to run before them.
void RptEngine::processGlobalScript()
{
    if (m_stopRequested.load())
        return;
    m_currentField.clear();
    QStringList values;
    const QString script = markVariables(stringPreprocessing(globalScript, QString()), &values, false, false);
    // Publishing sets globals, which a setter the script defined on an earlier pass would run.
    scriptEngine1->runGuarded([&] {
        // Fields are published before the script is evaluated, so its top-level code can already
        // use them by name. If two fields share a name, the one published last is the global.
        for (RptPageObject *page : qAsConst(pageList)) {
            for (RptBandObject *band : qAsConst(page->bandList)) {
                for (RptFieldObject *field : qAsConst(band->fields))
                    RptScriptEngine::publishObject(scriptEngine1, field);
            }
        }
        qDebug() << "starting evaluate";
        RptScriptEngine::evaluateScript(scriptEngine1, scriptWithValues(script, values));
    });
}

// Evaluates the band's visible labels only to collect their variables in valueList; the resulting
// texts are dropped.
void RptEngine::fillListOfValue(RptBandObject *band)
{
    if (!band)
        return;
    // Iterates over a copy of the list, so that a change to the band's own list during evaluation
    // does not disturb the loop.
    const QList<RptFieldObject *> fields = band->fields;
    for (RptFieldObject *field : fields) {
        if (m_stopRequested.load())
            return;
        m_currentField = field->objectName();
        if (field->type == RptName::label && field->isVisible())
            sectionField(band, field->value, false, true, QString(), QString());
    }
    m_currentField.clear();
}

// Finds the first placeholder in the document's plain text, of either bracket kind, and returns it
// with its brackets; replaceinHTML can then exchange it for its value. An empty string means there
// is none.
QString RptEngine::findAliasinTHML(QTextDocument *document) const
{
    if (!document)
        return QString();
    const QString text = document->toPlainText();
    const int angle = text.indexOf(QLatin1Char('<'));
    const int square = text.indexOf(QLatin1Char('['));
    if (angle < 0 && square < 0)
        return QString();
    // Whichever bracket opens first wins: "Hi [a] <b>" gives "[a]".
    const bool useAngle = square < 0 || (angle >= 0 && angle < square);
    const int start = useAngle ? angle : square;
    const int end = text.indexOf(useAngle ? QLatin1Char('>') : QLatin1Char(']'), start);
    // Without a closing bracket the rest of the text is returned.
    return end < 0 ? text.mid(start) : text.mid(start, end - start + 1);
}

void RptEngine::replaceinHTML(QTextDocument *document, const QString &alias, const QString &value) const
{
    if (!document)
        return;
    // toHtml writes angle brackets as entities, so the placeholder must be written the same way to
    // be found.
    QString escaped = alias;
    escaped.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    escaped.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    QString html = document->toHtml();
    // Replaces every occurrence of the placeholder, not just the first.
    html.replace(escaped, value, Qt::CaseSensitive);
    document->setHtml(html);
}

// Calls the global function named after the field, "TotalBeforeData" for a field named Total, if
// the script defines one.
bool RptEngine::runBeforeDataHook(RptFieldObject *field)
{
    if (!field)
        return false;
    if (!field->objectName().isEmpty() && !m_stopRequested.load())
        scriptEngine1->callGlobalFunction(field->objectName() + QStringLiteral("BeforeData"), {});
    // Read after the hook, so a hook that shows or hides the field takes effect at once.
    return field->isVisible();
}

// Passes the finished text to the field's AfterData function and returns what that gives back. The
// text stays unchanged if there is no field, no name or no such function, or once a stop was
// requested.
QString RptEngine::runAfterDataHook(RptFieldObject *field, const QString &text)
{
    if (!field || field->objectName().isEmpty() || m_stopRequested.load())
        return text;
    QString replaced = text;
    // The hook's result is read as text under the watchdog: its toString is the script's too.
    scriptEngine1->runGuarded([&] {
        bool found = false;
        const QJSValue r = scriptEngine1->callGlobalFunction(field->objectName() + QStringLiteral("AfterData"),
                                                             {QJSValue(text)}, &found);
        // A hook that returns nothing or fails leaves the text as it was, so an error message is
        // not printed in its place.
        if (found && !r.isUndefined() && !r.isError())
            replaced = r.toString();
    });
    return replaced;
}
