#include "charts/chartsvisibmgr.h"
#include "core/jol.h"
#include "core/startup.h"
#include "run/headerdatamanager.h"
#include "run/notes.h"
#include "run/notesdatamanager.h"
#include "run/run.h"
#include "run/runcontroller.h"
#include "run/rundata.h"
#include "run/runheader.h"
#include "run/suspwheelsectiondata.h"

#include <QCommandLineParser>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {
QJsonValue number(double value)
{
    // JSON has no NaN or infinity.
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue();
}

QJsonObject properties(const QObject *object)
{
    QJsonObject out;
    const QMetaObject *meta = object->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QVariant value = property.read(object);
        if (value.canConvert<QObject *>() && value.value<QObject *>())
            continue;
        const QJsonValue json = QJsonValue::fromVariant(value);
        if (!json.isNull() && !json.isUndefined())
            out.insert(QString::fromLatin1(property.name()), json);
    }
    return out;
}

QJsonObject seriesSummary(const QVector<double> &series)
{
    QJsonObject out;
    out.insert("length", series.size());
    if (series.isEmpty())
        return out;
    double minimum = std::numeric_limits<double>::infinity();
    double maximum = -minimum;
    double sum = 0;
    for (double v : series) {
        minimum = std::min(minimum, v);
        maximum = std::max(maximum, v);
        sum += v;
    }
    out.insert("first", number(series.first()));
    out.insert("min", number(minimum));
    out.insert("max", number(maximum));
    out.insert("mean", number(sum / series.size()));
    return out;
}
} // namespace

int main(int argc, char *argv[])
{
    // No window is shown; the offscreen platform keeps the program usable without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("JOL_UPDATE_FEED_URL", "");
    setupLogging();
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("JOL-Tech"));
    QCoreApplication::setApplicationName(QStringLiteral("JOL-Telemetry"));
    QCoreApplication::setApplicationVersion(QStringLiteral(JOL_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Prints what the application reads from a run file, as JSON."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Run file to open."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    Jol *jol = Jol::instance();
    RunData *data = jol->run()->mainData();
    RunController *controller = data->controller();

    QString errorCode;
    bool loaded = false;
    QEventLoop loop;
    QObject::connect(jol, &Jol::showMessageDialog, &loop, [&](const QString &message, int) {
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("ERR_\\d+")).match(message);
        errorCode = match.hasMatch() ? match.captured() : message;
        // A refused suffix ends the read without any further signal.
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
    });
    QObject::connect(controller, &RunController::stoppedLoading, &loop, &QEventLoop::quit);
    QObject::connect(controller, &RunController::allCalculationsFinished, &loop, [&] {
        loaded = true;
        loop.quit();
    });
    jol->openRun(QUrl::fromLocalFile(QFileInfo(parser.positionalArguments().first()).absoluteFilePath()));
    loop.exec();

    QJsonObject document;
    document.insert("file", parser.positionalArguments().first());
    document.insert("loaded", loaded);
    document.insert("error", errorCode.isEmpty() ? QJsonValue() : QJsonValue(errorCode));
    document.insert("fwVersion", controller->fwVersion_E());
    document.insert("deviceType", controller->deviceType());
    document.insert("imuChip", controller->imuChip());
    document.insert("header", properties(data->header()->headerData()));

    QJsonObject notes = properties(data->notes()->notesData());
    QJsonArray sections;
    for (QObject *section : data->notes()->notesData()->suspWheelSectionObjects())
        sections.append(properties(section));
    notes.insert("suspWheelSection", sections);
    document.insert("notes", notes);

    QJsonArray presence;
    for (int flag = 0; flag < RunController::PresenceFlagCount; ++flag)
        presence.append(controller->isPresent(flag));
    document.insert("presence", presence);
    QJsonArray counts;
    for (int family = 0; family < RunController::CountCount; ++family)
        counts.append(controller->count(family));
    document.insert("counts", counts);
    document.insert("charts", properties(ChartsVisibMgr::instance()));

    QJsonArray channels;
    for (int channel = 0; channel < RunController::ChannelCount; ++channel)
        channels.append(seriesSummary(controller->channel(channel)));
    document.insert("channels", channels);

    std::fputs(QJsonDocument(document).toJson(QJsonDocument::Indented).constData(), stdout);
    return loaded ? 0 : 1;
}
