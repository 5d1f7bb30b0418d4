#pragma once

#include "export/recordsink.h"

#include <QString>

#include <algorithm>
#include <cstring>

// Text of the CSV exports: numbers written exactly as QString::number writes them, without
// building a string per value, and lines handed to a RecordSink in blocks.
namespace CsvText {

// Room enough for any number either function writes (a fixed-notation 1e308 has 309 digits).
constexpr int NumberRoom = 400;

// QString::number(value, 'g', 6): the shorter of fixed and scientific notation with 6
// significant digits. Returns the number of characters written at out.
int formatSignificant6(double value, char *out);
// QString::number(value, 'f', 7).
int formatFixed7(double value, char *out);

// A text as one CSV cell, UTF-8: between double quotes (doubled inside) when it holds the
// separator, a quote or a line break, and behind an apostrophe when a spreadsheet would take it
// for a formula (it starts with =, +, - or @ and is not a number).
QByteArray textCell(const QString &value);

// The platform's line end.
#ifdef Q_OS_WIN
constexpr const char LineEnd[] = "\r\n";
#else
constexpr const char LineEnd[] = "\n";
#endif

// One line at a time: cells are gathered in a line buffer that grows once to the longest
// line, and whole lines go to the sink. Every cell is followed by ";".
class LineWriter
{
public:
    explicit LineWriter(RecordSink &sink) : m_sink(sink) {}

    void number(double value)
    {
        reserve(NumberRoom + 1);
        m_used += formatSignificant6(value, m_line.data() + m_used);
        m_line[m_used++] = ';';
    }
    void coordinate(double value)
    {
        reserve(NumberRoom + 1);
        m_used += formatFixed7(value, m_line.data() + m_used);
        m_line[m_used++] = ';';
    }
    void integer(qint64 value);
    // A text cell followed by ";" (see textCell).
    void text(const QString &value);
    // A text cell alone, no ";".
    void cell(const QString &value);
    // Bytes as they are, no ";".
    void raw(const char *bytes, int size)
    {
        reserve(size);
        std::memcpy(m_line.data() + m_used, bytes, size_t(size));
        m_used += size;
    }
    void raw(const char *text) { raw(text, int(std::strlen(text))); }
    // A cell without a value.
    void empty() { raw(";", 1); }
    void endLine()
    {
        raw(LineEnd, int(sizeof LineEnd) - 1);
        std::memcpy(m_sink.append(m_used), m_line.constData(), size_t(m_used));
        m_used = 0;
    }

private:
    void reserve(int more)
    {
        if (m_used + more > m_line.size())
            m_line.resize(std::max(m_line.size() * 2, m_used + more));
    }

    RecordSink &m_sink;
    QByteArray m_line = QByteArray(1024, '\0');
    int m_used = 0;
};

} // namespace CsvText
