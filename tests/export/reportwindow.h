#pragma once

#include "channels/gpsdata.h"
#include "charts/colorpalette.h"
#include "charts/jolaxis.h"
#include "charts/jolchart.h"
#include "charts/jolchartitem.h"
#include "app/jol.h"
#include "export/exportreport.h"
#include "export/reportpages.h"
#include "reportengine/rptfixture.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "support/appfixture.h"
#include "support/queuedspy.h"
#include "support/scriptedprompts.h"
#include "export/reportfixture.h"

#include "jolgen/jolgen.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QGeoCoordinate>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

// The real main window with its report pages, as the report tests drive it: the runs are opened
// through the side bar's runs browser and the report exported with the default template.
class ReportWindow
{
protected:
    QTemporaryDir m_dir;
    QQuickWindow *m_window = nullptr;
    QQuickItem *m_pagesLoader = nullptr;
    QList<QUrl> m_opened;
    QHash<QString, QString> m_generated; // the runs generated, by kind and minutes

    ExportReport *report() const { return Jol::instance()->run()->exportReport(); }

    QVariant evaluate(QObject *scope, const QString &expression)
    {
        QQmlExpression e(qmlContext(scope), scope, expression);
        const QVariant value = e.evaluate();
        if (e.hasError())
            qWarning("%s", qPrintable(e.error().toString()));
        return value;
    }

    // Opens a generated run of that kind named Ride-<kind><suffix>, its rider "Rider <kind>";
    // minutes 0 gives a short run.
    bool openRun(const QString &kind, int minutes = 0, const QString &suffix = QString())
    {
        // A run of the same kind and length is the same bytes whatever its name: generated once,
        // each open gets its own copy under its name.
        const QString key = kind + QLatin1Char('-') + QString::number(minutes);
        QString generated = m_generated.value(key);
        if (generated.isEmpty()) {
            bool ok = false;
            jolgen::RunSpec spec = jolgen::preset(kind, &ok);
            if (!ok)
                return false;
            spec.samples = minutes > 0 ? qint64(minutes) * 60 * spec.rateHz : 20000;
            spec.notes.riderName = QStringLiteral("Rider ") + kind;
            generated = jolgen::writeFixture(m_dir.filePath(QStringLiteral("generated")), key, spec);
            if (generated.isEmpty())
                return false;
            m_generated.insert(key, generated);
        }
        const QString name = QStringLiteral("Ride-") + kind + suffix;
        // The generator's file name is the base name and the run file's extension.
        const QString path = m_dir.filePath(name + QFileInfo(generated).fileName().mid(key.size()));
        QFile::remove(path);
        if (!QFile::copy(generated, path))
            return false;
        RunData *main = Jol::instance()->run()->mainData();
        QueuedSpy done(main->controller(), &RunController::allCalculationsFinished);
        // Opened as the side bar's runs browser opens it, so the views take the run over as
        // they do for a user.
        QQuickItem *sideBar = m_window->findChild<QQuickItem *>(QStringLiteral("sideBar"));
        QObject *browser = sideBar ? sideBar->property("runsBrowserItem").value<QObject *>() : nullptr;
        browser = browser ? browser->property("browser").value<QObject *>() : nullptr;
        if (browser)
            QMetaObject::invokeMethod(browser, "openJolRun", Q_ARG(QVariant, QVariant(QUrl::fromLocalFile(path))));
        else
            Jol::instance()->openRun(QUrl::fromLocalFile(path));
        return QTest::qWaitFor([&] { return done.count() > 0; }, 300000)
               && QTest::qWaitFor([&] { return Jol::instance()->run()->name() == name; });
    }

    // The items of a page that show something, below it (hidden parts are not pictured).
    template <typename T>
    static QList<T *> shown(QQuickItem *item)
    {
        QList<T *> found;
        for (QQuickItem *child : item->childItems()) {
            if (!child->isVisible())
                continue;
            if (auto *t = qobject_cast<T *>(child))
                found.append(t);
            found += shown<T>(child);
        }
        return found;
    }

    // The texts shown below an item: labels, fields and areas.
    static QStringList shownTexts(QQuickItem *item)
    {
        QStringList texts;
        for (QQuickItem *child : item->childItems()) {
            if (!child->isVisible())
                continue;
            if (child->inherits("QQuickText") || child->inherits("QQuickTextInput") || child->inherits("QQuickTextEdit")) {
                const QString text = child->property("text").toString().trimmed();
                if (!text.isEmpty())
                    texts.append(text);
            }
            texts += shownTexts(child);
        }
        return texts;
    }

    // How much two pictures of a page differ: the share of pixels (of both scaled to a common
    // small size) that differ by more than the PDF's compression does.
    static double differingShare(const QImage &a, const QImage &b)
    {
        const QSize size(190, 257);
        const QImage x = a.convertToFormat(QImage::Format_RGB32).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage y = b.convertToFormat(QImage::Format_RGB32).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        int differing = 0;
        for (int row = 0; row < size.height(); ++row) {
            for (int col = 0; col < size.width(); ++col) {
                const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
                if (qAbs(qRed(p) - qRed(q)) > 40 || qAbs(qGreen(p) - qGreen(q)) > 40 || qAbs(qBlue(p) - qBlue(q)) > 40)
                    ++differing;
            }
        }
        return double(differing) / (size.width() * size.height());
    }

    // The pictures the PDF holds, in print order, without the template's own logo. A JPEG
    // picture is written as the JPEG the PDF holds (decoded here, by the same libjpeg), the others
    // as pdfimages' own raw pictures (PPM, PGM or PBM): the same pixels as PNG, without writing
    // every page picture out decoded or compressed only to read it straight back.
    QList<QImage> pdfPictures(const QString &pdf, const QString &prefix)
    {
        RptFixture::run("pdfimages", {"-j", pdf, prefix});
        QDir folder(QFileInfo(prefix).absolutePath());
        const QString name = QFileInfo(prefix).fileName();
        const QStringList files = folder.entryList({name + QStringLiteral("-*.ppm"), name + QStringLiteral("-*.pgm"),
                                                    name + QStringLiteral("-*.pbm"), name + QStringLiteral("-*.jpg")},
                                                   QDir::Files, QDir::Name);
        QList<QImage> pictures;
        for (const QString &file : files) {
            const QImage image(folder.filePath(file));
            if (!image.isNull() && image.size() != QSize(512, 512))
                pictures.append(image);
        }
        return pictures;
    }

    // Exports with the file-name pattern "(RunName)"; the path of the PDF written and opened.
    QString exportReport()
    {
        ExportReport *exporter = report();
        exporter->setDefaultExportDir(m_dir.path());
        exporter->setDefaultExportFName(QStringLiteral("(RunName)"));
        exporter->setCurrentTemplate(QStringLiteral("Default"));
        const QString pdf = QDir(m_dir.path()).filePath(QStringLiteral("JOL-Report_") + Jol::instance()->run()->name()
                                                        + QStringLiteral(".pdf"));
        QFile::remove(pdf);
        m_opened.clear();
        exporter->invokeExport(true);
        if (!QTest::qWaitFor([&] { return !exporter->generatingPDF(); }, 120000))
            return QString();
        if (m_opened != QList<QUrl>{QUrl::fromLocalFile(pdf)})
            qWarning("opened %s, expected %s", qPrintable(m_opened.value(0).toString()), qPrintable(pdf));
        return m_opened == QList<QUrl>{QUrl::fromLocalFile(pdf)} ? pdf : QString();
    }

    // Images per page of the PDF, from pdfimages' list.
    static QMap<int, int> imagesPerPage(const QString &pdf)
    {
        QMap<int, int> pages;
        const QStringList lines = RptFixture::run("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
        for (const QString &line : lines)
            pages[line.simplified().section(' ', 0, 0).toInt()]++;
        return pages;
    }

    // The item holding the report pages once they are made in the background (the last one
    // sized), or null when they are not within timeoutMs.
    QQuickItem *madePages(int timeoutMs)
    {
        QQuickItem *components = nullptr;
        const bool made = QTest::qWaitFor([&] {
            components = m_window->findChild<QQuickItem *>(QStringLiteral("exportReportComponents"));
            return components
                   && evaluate(components, QStringLiteral("reportItems.length === 11 && reportItems[10] !== null"
                                                          " && reportItems[10].width > 0")).toBool();
        }, timeoutMs);
        return made ? components : nullptr;
    }

    // Loads the main window and waits for the report pages made in the background.
    void openWindow()
    {
        QVERIFY(m_dir.isValid());
        TestApp::initApp();
        QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
        report()->installDefaultTemplate();
        report()->setUrlOpener([this](const QUrl &url) {
            m_opened.append(url);
            return true;
        });
        App::qmlEngine->load(QUrl(QStringLiteral("qrc:/SourceCode/QML/JOL_Telemetry.qml")));
        QVERIFY(!App::qmlEngine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow *>(App::qmlEngine->rootObjects().constFirst());
        QVERIFY(m_window);
        m_window->setVisibility(QWindow::Windowed);
        m_window->resize(1600, 900);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QQuickItem *page = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (page = m_window->findChild<QQuickItem *>(QStringLiteral("inspectionPage"))); }));
        evaluate(page, QStringLiteral("UiSettings.screenWidth = 1600; UiSettings.screenHeight = 900"));
        QQuickItem *components = madePages(5000);
        QVERIFY(components);
        // The main window's loader of the pages.
        m_pagesLoader = components->parentItem();
        QVERIFY(m_pagesLoader && m_pagesLoader->inherits("QQuickLoader"));
    }

    void closeWindow()
    {
        delete m_window;
        m_window = nullptr;
        TestApp::releaseApp();
    }
};
