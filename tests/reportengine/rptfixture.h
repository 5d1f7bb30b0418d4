#pragma once

// Helpers of the report output tests: small templates written as text, a recording host that
// answers the engine's signals, and the poppler tools that read the PDFs back.

#include "rptengine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace RptFixture {

// Attributes written as name="value" pairs, values escaped.
inline QString attrs(const QList<QPair<QString, QString>> &list)
{
    QString s;
    for (const auto &a : list)
        s += QStringLiteral(" %1=\"%2\"").arg(a.first, a.second.toHtmlEscaped());
    return s;
}

inline QString field(const QList<QPair<QString, QString>> &list, const QString &children = QString())
{
    return QStringLiteral("<TContainerField%1>%2</TContainerField>").arg(attrs(list), children);
}

// A black label with the given name, value and box.
inline QString label(const QString &name, const QString &value, int left, int top, int width, int height,
                     const QList<QPair<QString, QString>> &extra = {})
{
    QList<QPair<QString, QString>> list{{"type", "label"},
                                        {"name", name},
                                        {"value", value},
                                        {"left", QString::number(left)},
                                        {"top", QString::number(top)},
                                        {"width", QString::number(width)},
                                        {"height", QString::number(height)},
                                        {"fontColor", "rgba(0,0,0,255)"},
                                        {"fontSize", "10"},
                                        {"textWrap", "0"}};
    list += extra;
    return field(list);
}

inline QString band(const QString &type, int height, const QString &fields,
                    const QList<QPair<QString, QString>> &extra = {})
{
    QList<QPair<QString, QString>> list{{"type", type}, {"height", QString::number(height)}};
    list += extra;
    return QStringLiteral("<ReportBand%1>%2</ReportBand>").arg(attrs(list), fields);
}

// An A4 portrait page with 10 mm margins (usable height 1108).
inline QString page(const QString &bands, const QList<QPair<QString, QString>> &extra = {})
{
    QList<QPair<QString, QString>> list{{"pageWidth", "840"},  {"pageHeight", "1188"}, {"marginsLeft", "40"},
                                        {"marginsRight", "40"}, {"marginsTop", "40"},   {"marginsBottom", "40"}};
    for (const auto &e : extra) {
        bool replaced = false;
        for (auto &a : list) {
            if (a.first == e.first) {
                a.second = e.second;
                replaced = true;
            }
        }
        if (!replaced)
            list.append(e);
    }
    return QStringLiteral("<Report%1>%2</Report>").arg(attrs(list), bands);
}

// The global script names the variable "Pass": the host sees it once before each pass.
inline QString document(const QString &pages, const QString &script = QStringLiteral("var pass = '[Pass]';"))
{
    return QStringLiteral("<?xml version='1.0' encoding='UTF-8'?>\n<Reports>%1<Script><![CDATA[%2]]></Script>"
                          "</Reports>")
        .arg(pages, script);
}

inline QString write(const QTemporaryDir &dir, const QString &name, const QString &content)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content.toUtf8()) < 0)
        qFatal("cannot write fixture");
    return path;
}

// Loads the template written into dir and prints it as a PDF there (not opened); the PDF's
// path, or empty when either step failed.
inline QString renderPdf(RptEngine &engine, const QTemporaryDir &dir, const QString &xml, const QString &name)
{
    if (!engine.loadReport(write(dir, name + ".xml", xml)))
        return QString();
    const QString pdf = dir.filePath(name + ".pdf");
    return engine.printPDF(pdf, false) ? pdf : QString();
}

// Answers the engine's requests and records what the drawing pass asked for, with the
// printed page it was on.
class Host
{
public:
    explicit Host(RptEngine &engine) : m_engine(engine)
    {
        QObject::connect(&engine, &RptEngine::setValue, [this](int recNo, QString name, QVariant &value, int page) {
            if (name == QLatin1String("Pass")) {
                ++pass;
                printedPage = 1;
                return;
            }
            if (values)
                value = values(name, recNo, page);
            if (pass == 2)
                drawn.append(QStringLiteral("%1:%2@%3").arg(name).arg(recNo).arg(printedPage));
        });
        QObject::connect(&engine, &RptEngine::setDSInfo, [this](DataSetInfo &info) {
            const QString key = info.dsName.isEmpty() ? QString::number(info.dataBandNo) : info.dsName;
            info.recordCount = counts.value(key, 0);
            dsRequests.append(QStringLiteral("%1/%2/%3").arg(info.dsName).arg(info.reportPage).arg(info.dataBandNo));
        });
        QObject::connect(&engine, qOverload<int>(&RptEngine::newPage), [this](int n) {
            printedPage = n;
            newPages.append(n);
        });
    }

    RptEngine &m_engine;
    std::function<QVariant(const QString &name, int recNo, int page)> values;
    QHash<QString, int> counts; // by data source name, else by band number
    QStringList drawn;          // "name:recNo@page" of the drawing pass
    QStringList dsRequests;
    QList<int> newPages;
    int pass = 0;
    int printedPage = 1;
};

inline QString run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        qFatal("%s did not finish", qPrintable(program));
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int pdfPages(const QString &pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Size of a page in points, rounded.
inline QSize pdfPageSize(const QString &pdf, int page = 1)
{
    const QString info = run("pdfinfo", {"-f", QString::number(page), "-l", QString::number(page), pdf});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page\\s+%1 size:\\s+([\\d.]+) x ([\\d.]+)").arg(page)).match(info);
    return m.hasMatch() ? QSize(qRound(m.captured(1).toDouble()), qRound(m.captured(2).toDouble())) : QSize();
}

// Text of one page (0: all pages) in reading order of the lines, words joined by single spaces.
inline QString pdfText(const QString &pdf, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << "-f" << QString::number(page) << "-l" << QString::number(page);
    args << "-layout" << pdf << "-";
    return run("pdftotext", args).simplified();
}

inline int pdfImageCount(const QString &pdf)
{
    const QStringList lines = run("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts);
    return qMax(0, lines.size() - 2); // two header lines
}

// Pages first to last rendered at a low resolution by one run of the renderer (which reads
// the document once), in page order; a page not rendered is missing from the list. Written as
// the renderer's own raw pictures: the same pixels as PNG, without compressing them only to read
// them straight back.
inline QList<QImage> pdfPageImages(const QString &pdf, int first, int last, int dpi, const QString &prefix)
{
    // Named <prefix>-<page>.ppm, the page number padded with zeros; an earlier rendering's
    // pictures under the prefix are removed first.
    const QFileInfo at(prefix);
    const QRegularExpression named(QStringLiteral("^%1-(\\d+)\\.ppm$").arg(QRegularExpression::escape(at.fileName())));
    for (const QString &file : at.dir().entryList(QDir::Files)) {
        if (named.match(file).hasMatch())
            QFile::remove(at.dir().filePath(file));
    }
    run("pdftoppm", {"-r", QString::number(dpi), "-f", QString::number(first), "-l", QString::number(last), pdf, prefix});
    QMap<int, QString> byPage;
    for (const QString &file : at.dir().entryList(QDir::Files)) {
        const QRegularExpressionMatch m = named.match(file);
        if (m.hasMatch() && m.captured(1).toInt() >= first && m.captured(1).toInt() <= last)
            byPage.insert(m.captured(1).toInt(), at.dir().filePath(file));
    }
    QList<QImage> images;
    for (const QString &file : qAsConst(byPage))
        images.append(QImage(file));
    return images;
}

// One page rendered at a low resolution.
inline QImage pdfPageImage(const QString &pdf, int page, int dpi, const QString &prefix)
{
    return pdfPageImages(pdf, page, page, dpi, prefix).value(0);
}

} // namespace RptFixture
