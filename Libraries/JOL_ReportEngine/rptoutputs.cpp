// The engine's outputs: PDF file, HTML file, printer or preview window, and the preview
// window's export actions.
#include "rptengine.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QScreen>
#include <QTemporaryFile>
#include <QTextStream>
#include <QThread>
#include <QToolBar>
#include <QUrl>

#include <cerrno>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// The length of a file name as the system counts it (bytes here, UTF-16 units on Windows), and
// the longest name a folder takes.
qint64 nameLength(const QString &name)
{
#ifdef Q_OS_WIN
    return name.size();
#else
    return QFile::encodeName(name).size();
#endif
}

qint64 longestName(const QString &folder)
{
#ifdef Q_OS_UNIX
    const long longest = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    if (longest > 0)
        return longest;
#else
    Q_UNUSED(folder)
#endif
    return 255;
}

// A finished PDF ends with its end-of-file marker; anything else was cut short.
bool isCompletePdf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 8)
        return false;
    file.seek(qMax<qint64>(0, file.size() - 64));
    return file.readAll().contains("%%EOF");
}

// Why the system takes no more bytes into the file (a full disk, a file-size limit): a write
// of the rest fails with its reason. Empty when the file takes them.
QString refusedWriteReason(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return file.errorString();
    const QByteArray block(64 * 1024, '\0');
    qint64 done = 0;
    while (done < block.size()) {
        const qint64 written = file.write(block.constData() + done, block.size() - done);
        if (written <= 0)
            return file.errorString();
        done += written;
    }
    if (!file.flush())
        return file.errorString();
    return QString();
}

// Puts the finished file in place of the target in one step where the system allows it.
bool replaceFile(const QString &from, const QString &to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    QFile::remove(to);
    return QFile::rename(from, to);
}

} // namespace

QWidget *RptEngine::parentWidget() const
{
    return qobject_cast<QWidget *>(parent());
}

void RptEngine::openFile(const QString &filePath)
{
    const QUrl url = QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath());
    if (m_urlOpener)
        m_urlOpener(url);
    else
        QDesktopServices::openUrl(url);
}

void RptEngine::printPreview(QPrinter *printer)
{
    runPrint(printer, true);
}

bool RptEngine::printPDF(const QString &filePath, bool open)
{
    outputMode = 1;
    if (!printer)
        printer = new QPrinter(resolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(filePath);
    if (!painter)
        painter = new QPainter();
    if (pageList.isEmpty()) {
        qWarning().noquote() << "No report to print: the template holds no page";
        m_failure = tr("The report template holds no page.");
        return false;
    }

    // The report is written next to its target and put in place only when it is whole.
    const QFileInfo target(filePath);
    const auto refused = [this, &filePath](const QString &reason) {
        qWarning().noquote() << "Cannot write the report file" << filePath << reason;
        m_failure = tr("The report could not be written to %1: %2.").arg(QDir::toNativeSeparators(filePath), reason);
        return false;
    };
    const QFileInfo folder(target.absolutePath());
    if (!folder.exists())
        return refused(tr("the folder %1 does not exist").arg(QDir::toNativeSeparators(target.absolutePath())));
    if (!folder.isDir())
        return refused(tr("%1 is not a folder").arg(QDir::toNativeSeparators(target.absolutePath())));
    const qint64 longest = longestName(target.absolutePath());
    if (nameLength(target.fileName()) > longest)
        return refused(qt_error_string(ENAMETOOLONG));
    // The partial file's name must fit the folder too: a long name gets a short one.
    const QString partialSuffix = QStringLiteral(".XXXXXX.part");
    const QString partialName = nameLength(target.fileName() + partialSuffix) <= longest
                                    ? target.fileName() + partialSuffix
                                    : QStringLiteral(".report") + partialSuffix;
    QTemporaryFile partial(QDir(target.absolutePath()).filePath(partialName));
    if (!partial.open())
        return refused(partial.errorString());
    partial.close();
    // The finished file gets the permissions of the one it replaces, or the usual ones.
    partial.setPermissions(target.exists() ? QFile::permissions(target.absoluteFilePath())
                                           : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                 | QFile::ReadOther);
    printer->setOutputFileName(partial.fileName());
    const bool painted = runPrint(printer, true);
    printer->setOutputFileName(filePath);
    if (!painted || !isCompletePdf(partial.fileName())) {
        // A template that stopped the output has said why; otherwise the system's refusal.
        if (!m_failure.isEmpty() || m_stopRequested.load()) {
            qWarning().noquote() << "Cannot write the report file" << filePath;
            return false;
        }
        const QString reason = refusedWriteReason(partial.fileName());
        return refused(reason.isEmpty() ? tr("the file was cut short") : reason);
    }
    if (!replaceFile(partial.fileName(), target.absoluteFilePath()))
        return refused(tr("it could not take the place of the file there"));
    partial.setAutoRemove(false);
    if (open)
        openFile(filePath);
    return true;
}

bool RptEngine::printHTML(const QString &filePath, bool open)
{
    outputMode = 2;
    htmlText = QStringLiteral("<HTML><HEAD><meta charset=\"UTF-8\"></HEAD><BODY>");
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    if (!printer)
        printer = new QPrinter(resolution);
    if (!painter)
        painter = new QPainter();
    printer->setOutputFormat(QPrinter::PdfFormat);
    if (pageList.isEmpty()) {
        qWarning().noquote() << "No report to print: the template holds no page";
        file.cancelWriting();
        return false;
    }
    // Laid out on the printer's metrics without painting: the printer's own file (of an
    // earlier PDF output) is left alone.
    if (!runPrint(printer, false) && m_stopRequested.load()) {
        file.cancelWriting();
        return false;
    }
    htmlText += QStringLiteral("</BODY></HTML>");
    {
        QTextStream stream(&file);
        stream.setCodec("UTF-8");
        stream << htmlText;
        stream.flush();
    }
    if (!file.commit()) {
        qWarning().noquote() << "Cannot write the report file" << filePath << file.errorString();
        return false;
    }
    if (open)
        openFile(filePath);
    return true;
}

void RptEngine::printXLSX(const QString &filePath, bool open)
{
    Q_UNUSED(filePath)
    Q_UNUSED(open)
}

void RptEngine::printExec(bool maximum, bool direct, QString printerName)
{
    outputMode = 0;
    if (!printer)
        printer = new QPrinter(resolution);
    if (!printerName.isEmpty()) {
        printer->setPrinterName(printerName);
        if (!printer->isValid())
            printer->setPrinterName(QPrinterInfo::defaultPrinterName());
    }
    if (!painter)
        painter = new QPainter();
    if (direct) {
        printPreview(printer);
        return;
    }
    // The preview is a window: only the GUI thread of a widget application may show it.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())
        || QThread::currentThread() != QCoreApplication::instance()->thread()) {
        qWarning().noquote() << "The print preview needs the GUI thread";
        return;
    }

    auto *dialog = new QPrintPreviewDialog(printer, parentWidget(), Qt::Window);
    connect(dialog, &QObject::destroyed, this, [this] {
        previewWidget = nullptr;
        previewActions.clear();
        emit previewDestroyed();
        delete painter;
        painter = nullptr;
        delete printer;
        printer = nullptr;
    });
    auto *preview = dialog->findChild<QPrintPreviewWidget *>();
    if (maximum && preview)
        preview->setZoomMode(QPrintPreviewWidget::FitToWidth);
    connect(dialog, &QPrintPreviewDialog::paintRequested, this, &RptEngine::printPreview);

    QScreen *screen = QGuiApplication::screenAt(QPoint(dialog->geometry().center().x(), dialog->geometry().top()));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect available = screen->availableGeometry();
        dialog->setGeometry(QRect(QPoint(5, 30), QPoint(available.right() - 6, available.bottom() - 6)));
    }

    previewWidget = preview;
    previewActions = dialog->findChildren<QAction *>();
    auto *toPdf = new QAction(QIcon(QStringLiteral(":/pdf.png")), tr("Save as PDF"), dialog);
    toPdf->setObjectName(QStringLiteral("actExpToPdf"));
    auto *toHtml = new QAction(QIcon(QStringLiteral(":/html.png")), tr("Save as HTML"), dialog);
    toHtml->setObjectName(QStringLiteral("actExpToHtml"));
    connect(toPdf, &QAction::triggered, this, &RptEngine::exportTo);
    connect(toHtml, &QAction::triggered, this, &RptEngine::exportTo);
    if (auto *toolBar = dialog->findChild<QToolBar *>()) {
        toolBar->addAction(toPdf);
        toolBar->addAction(toHtml);
    }
    if (preview)
        preview->installEventFilter(this);

    if (m_previewRunner)
        m_previewRunner(dialog);
    else
        dialog->exec();
    delete dialog;
}

bool RptEngine::eventFilter(QObject *watched, QEvent *event)
{
    if (watched && watched == previewWidget && event->type() == QEvent::Show) {
        for (QAction *action : qAsConst(previewActions)) {
            if (action->text().contains(QLatin1String("Previous page"), Qt::CaseInsensitive))
                action->trigger();
        }
        if (auto *preview = qobject_cast<QPrintPreviewWidget *>(watched))
            preview->setCurrentPage(0);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void RptEngine::exportTo()
{
    const QString name = sender() ? sender()->objectName() : QString();
    QString filter;
    if (name == QLatin1String("actExpToPdf"))
        filter = tr("PDF Files (*.pdf)");
    else if (name == QLatin1String("actExpToHtml"))
        filter = tr("HTML Files (*.html)");
    else if (name == QLatin1String("actExpToXlsx"))
        filter = tr("XLSX Files (*.xlsx)");
    else
        return;
    const QString title = tr("Save File");
    const QString fileName = m_saveFileDialog ? m_saveFileDialog(parentWidget(), title, filter)
                                               : QFileDialog::getSaveFileName(parentWidget(), title, QString(), filter);
    if (fileName.isEmpty() || name == QLatin1String("actExpToXlsx"))
        return;
    // The preview window keeps painting on its own printer: the export gets one of its own.
    QPrinter *previewPrinter = printer;
    printer = nullptr;
    if (name == QLatin1String("actExpToPdf"))
        printPDF(fileName, false);
    else
        printHTML(fileName, true);
    delete printer;
    printer = previewPrinter;
    outputMode = 0;
}
