// libFuzzer target of the unit's answers. The first byte chooses the document, the rest is the
// body as the unit sends it, read as the device link reads it (the member of the document's
// root that ConnectionManager::readDocument hands on): 0 the configuration
// (ConfigData::fromJson), 1 the rider and bike profile (BikeRiderData::fromJson), 2 the runs
// list (RunsListData::fromJson), 3 a live-data poll (ConnectionManager::readLiveData, whose
// object the link emits). The configuration sets the firmware generation the profile is then
// read with, so inputs chain.
#include "device/bikeriderdata.h"
#include "device/configdata.h"
#include "device/connectionmanager.h"
#include "device/device.h"
#include "device/runslistdata.h"
#include "fuzzsupport.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
Device *g_device = nullptr;

// The document's root as the link reads it; Qt's JSON parser leaks the value a repeated key
// replaces, which is Qt's and left out of the leak check.
QJsonObject root(const QByteArray &body)
{
    return fuzzsupport::leakCheckOff([&] { return QJsonDocument::fromJson(body).object(); });
}
}

extern "C" int LLVMFuzzerInitialize(int *, char ***argv)
{
    fuzzsupport::prepareEnvironment();
    fuzzsupport::application<QCoreApplication>((*argv)[0]);
    g_device = new Device(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray body(reinterpret_cast<const char *>(data + 1), int(size - 1));
    switch (data[0] % 4) {
    case 0:
        g_device->confData()->fromJson(root(body).value(QStringLiteral("config")).toObject());
        break;
    case 1:
        g_device->bikeRiderData()->fromJson(
            root(body).value(QStringLiteral("bikeConfig")).toObject());
        break;
    case 2:
        g_device->runsListData()->fromJson(
            root(body).value(QStringLiteral("fileList")).toArray());
        break;
    default: {
        // The device link's own reader of a live-data poll, whose object the window shows.
        fuzzsupport::leakCheckOff([&] {
            QJsonObject live;
            QString error;
            if (ConnectionManager::readLiveData(body, &live, &error)) {
                for (auto it = live.constBegin(); it != live.constEnd(); ++it)
                    (void)it.value().toVariant();
            }
            return 0;
        });
        break;
    }
    }
    return 0;
}
