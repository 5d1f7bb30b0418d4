#include "reportmode.h"

#include "core/jol.h"
#include "core/userprompts.h"
#include "export/exportreport.h"
#include "export/reportpages.h"
#include "run/run.h"
#include "windowgrab.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QQuickItem>

#include <array>
#include <cstdio>

namespace {

// Answers the export's save dialog with the file asked for on the command line.
class ReportPrompts : public UserPrompts
{
public:
    explicit ReportPrompts(QString path)
        : m_path(std::move(path))
    {
    }
    QString askSavePath(const FileRequest &) override { return m_path; }
    QString askOpenPath(const FileRequest &) override { return QString(); }
    bool ask(const Message &) override { return false; }
    void tell(const Message &message) override { std::fprintf(stderr, "jol-shots: %s\n", qPrintable(message.text)); }

private:
    QString m_path;
};

// The report pages are made in the background, beneath the inspection page: ready once the
// last page is sized and the notes page has its document.
bool reportPagesReady(QObject *window, int timeoutMs)
{
    const bool ready = JolShots::waitFor(
        [window] {
            auto *pages = window->findChild<QQuickItem *>(QStringLiteral("exportReportComponents"));
            return pages
                   && JolShots::evaluate(pages, QStringLiteral("reportItems.length === 11 && reportItems[10] !== null"
                                                               " && reportItems[10].width > 0"
                                                               " && reportItems[1].notesLoader.status === Loader.Ready"))
                          .toBool();
        },
        timeoutMs);
    if (!ready)
        std::fputs("jol-shots: the report pages were not made in time\n", stderr);
    return ready;
}

} // namespace

namespace JolShots {

bool takeReportPictures(QObject *window, const QString &outDir)
{
    if (!reportPagesReady(window, 60000))
        return false;
    ExportReport *report = Jol::instance()->run()->exportReport();
    std::array<bool, ReportPages::Count> flags{};
    for (int i = 0; i < ReportPages::Count; ++i) {
        flags[size_t(i)] = report->pageVisible(i);
        report->setPageVisible(i, true);
    }
    emit report->startRendering();
    settle(300);
    QStringList names{ReportPages::gpsObjectName()};
    for (const auto &p : ReportPages::pages)
        names.append(QString::fromLatin1(p.objectName));
    bool ok = true;
    for (int i = 0; i < names.size(); ++i) {
        const QImage image = report->grabView(names[i]);
        const QString path =
            QDir(outDir).filePath(QStringLiteral("report-%1-%2.png").arg(i, 2, 10, QLatin1Char('0')).arg(names[i]));
        if (image.isNull() || !image.save(path)) {
            std::fprintf(stderr, "jol-shots: no picture of %s\n", qPrintable(names[i]));
            ok = false;
            continue;
        }
        std::printf("%s\n", qPrintable(path));
    }
    for (int i = 0; i < ReportPages::Count; ++i)
        report->setPageVisible(i, flags[size_t(i)]);
    return ok;
}

bool exportReport(QObject *window, const QString &pdfPath, int timeoutMs)
{
    if (!reportPagesReady(window, timeoutMs))
        return false;
    ExportReport *report = Jol::instance()->run()->exportReport();
    const QString path = QFileInfo(pdfPath).absoluteFilePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        std::fprintf(stderr, "jol-shots: cannot create the folder of %s\n", qPrintable(path));
        return false;
    }
    ReportPrompts prompts(path);
    UserPrompts *previous = UserPrompts::install(&prompts);
    // The report is written, not shown.
    bool opened = false;
    report->setUrlOpener([&opened](const QUrl &) {
        opened = true;
        return true;
    });
    QFile::remove(path);
    report->invokeExport(false);
    const bool finished = waitFor([report] { return !report->generatingPDF(); }, timeoutMs);
    UserPrompts::install(previous);
    report->setUrlOpener({});
    if (!finished || !opened || !QFileInfo(path).isFile()) {
        std::fprintf(stderr, "jol-shots: the report was not written to %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace JolShots
