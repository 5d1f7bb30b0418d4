#include "reportmode.h"

#include "app/jol.h"
#include "core/userprompts.h"
#include "export/exportreport.h"
#include "export/reportpages.h"
#include "run/run.h"
#include "windowgrab.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProgressDialog>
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

// The report pages are made in the background, beneath the inspection page: they are
// pictured once complete, by the export's own wait (made, refreshed, charts drawn).
bool reportPagesReady(const QStringList &names)
{
    QString failure;
    if (Jol::instance()->run()->exportReport()->waitViewsReady(names, &failure))
        return true;
    std::fprintf(stderr, "jol-shots: %s\n", qPrintable(failure));
    return false;
}

} // namespace

namespace JolShots {

bool takeReportPictures(QObject *window, const QString &outDir)
{
    Q_UNUSED(window)
    ExportReport *report = Jol::instance()->run()->exportReport();
    std::array<bool, ReportPages::Count> flags{};
    for (int i = 0; i < ReportPages::Count; ++i) {
        flags[size_t(i)] = report->pageVisible(i);
        report->setPageVisible(i, true);
    }
    // Every page on, as an export with every page on pictures them.
    const QStringList names = report->wantedViews();
    bool ok = reportPagesReady(names);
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
    Q_UNUSED(window)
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
    // The export waits for its pages itself, as it does for a user who exports right away.
    QElapsedTimer clock;
    clock.start();
    report->invokeExport(false);
    // The progress dialog as the export shows it, next to the report.
    if (QProgressDialog *dialog = report->progressDialog(); dialog && dialog->isVisible()) {
        const QString picture = QFileInfo(path).absoluteDir().filePath(QStringLiteral("report-progress.png"));
        if (dialog->grab().save(picture))
            std::printf("%s\n", qPrintable(picture));
    }
    const bool finished = waitFor([report] { return !report->generatingPDF(); }, timeoutMs);
    std::fprintf(stderr, "jol-shots: the report took %lld ms\n", static_cast<long long>(clock.elapsed()));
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
