#include "support/appfixture.h"
#include "charts/chartsvisibmgr.h"
#include "charts/colorpalette.h"
#include "core/cppuilogic.h"
#include "core/featuresmanager.h"
#include "core/jol.h"
#include "core/settings.h"
#include "testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QSet>
#include <QDirIterator>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlEngine>
#include <QtQuickTest>

namespace {
QMutex s_logMutex;
QStringList s_warnings;
QtMessageHandler s_previousHandler = nullptr;

void recordingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg) {
        QMutexLocker lock(&s_logMutex);
        s_warnings.append(message);
    }
    if (s_previousHandler)
        s_previousHandler(type, context, message);
}
} // namespace

QStringList TestSupport::warnings() const
{
    QMutexLocker lock(&s_logMutex);
    return s_warnings;
}

int TestSupport::warningCount() const
{
    QMutexLocker lock(&s_logMutex);
    return s_warnings.size();
}

void TestSupport::clearWarnings()
{
    // The test library installs its own handler when the tests start; ours goes on top of it
    // and hands every message on.
    const QtMessageHandler previous = qInstallMessageHandler(recordingHandler);
    QMutexLocker lock(&s_logMutex);
    if (previous != recordingHandler)
        s_previousHandler = previous;
    s_warnings.clear();
}

QString TestSupport::artifactDir() const
{
    return QStringLiteral(JOL_TEST_ARTIFACT_DIR);
}

QString TestSupport::clipboardText() const
{
    return QGuiApplication::clipboard()->text();
}

QStringList TestSupport::documentsIn(const QString &resourceFolder) const
{
    QStringList documents;
    const QDir root(resourceFolder);
    QDirIterator it(resourceFolder, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString relative = root.relativeFilePath(it.next());
        relative.chop(4);
        documents.append(relative);
    }
    documents.sort();
    return documents;
}

int TestSupport::colourCount(const QString &imagePath) const
{
    const QImage image = QImage(imagePath).convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            colours.insert(line[x]);
    }
    return colours.size();
}

QObject *TestSupport::programSingleton(const QString &qmlName) const
{
    if (qmlName == QLatin1String("Jol"))
        return Jol::instance();
    if (qmlName == QLatin1String("JolSettings"))
        return Settings::instance();
    if (qmlName == QLatin1String("CppUiLogic"))
        return CppUiLogic::instance();
    if (qmlName == QLatin1String("ChartsVisibMgr"))
        return ChartsVisibMgr::instance();
    if (qmlName == QLatin1String("FeatureMgr"))
        return FeaturesManager::instance();
    if (qmlName == QLatin1String("Palette"))
        return ColorPalette::instance();
    return nullptr;
}

// Brings each test file's engine to the state the program's entry reaches before it loads the
// main document: the application identity and every registered type.
class Setup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable()
    {
        TestApp::initApp();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        Q_UNUSED(engine)
        qmlRegisterSingletonInstance("JolTest", 1, 0, "TestSupport", new TestSupport(this));
    }

    void cleanupTestCase()
    {
        TestApp::releaseApp();
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "jol_qml", nullptr, &setup);
}

#include "qmltestrunner.moc"
