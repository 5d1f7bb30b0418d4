// libFuzzer target of what the update check and download read from the feed's server. The
// first byte chooses: even, the feed body read for this platform (UpdateFeed::parse), and what
// the check then makes of its fields: the version compared with the program's both ways, the
// links judged as the offer judges them, the installer's file name as the download takes it;
// odd, a ".sig" body (InstallerVerifier::decodeSignature) checked against a small installer and
// a key (InstallerVerifier::verifyFile) as the download's end does.
#include "fuzzsupport.h"
#include "update/installerverifier.h"
#include "update/updatefeed.h"
#include "update/updatenetwork.h"

#include <QCoreApplication>
#include <QUrl>

namespace {
QString g_installer;
QString g_platform;
// A valid Ed25519 public key (of no secret anyone holds: the base point's encoding).
const QByteArray PublicKey = QByteArray::fromHex("5866666666666666666666666666666666666666666666666666666666666666");
const QString OwnVersion = QStringLiteral("2.2.18");

void checkFeed(const QByteArray &body)
{
    UpdateFeedEntry entry;
    QString error;
    if (!UpdateFeed::parse(body, g_platform, &entry, &error)) {
        if (error.isEmpty())
            std::abort();
        return;
    }
    if (entry.latestVersion.isEmpty() || entry.downloadSize < 0 || entry.downloadSize > UpdateNetwork::MaxInstallerSize)
        std::abort();
    // A version is never newer than itself, and of two different ones at most one is newer.
    if (UpdateFeed::isNewer(entry.latestVersion, entry.latestVersion))
        std::abort();
    if (UpdateFeed::isNewer(entry.latestVersion, OwnVersion) && UpdateFeed::isNewer(OwnVersion, entry.latestVersion))
        std::abort();
    for (const QString &link : {entry.openUrl, entry.downloadUrl}) {
        const QUrl url(link);
        if (UpdateNetwork::isSafeLink(url) && !UpdateNetwork::isAllowedRemote(url))
            std::abort();
        for (int followed : {0, UpdateNetwork::MaxRedirects})
            UpdateNetwork::judgeRedirect(url, followed);
    }
    // The installer's name: the part of its address after the last "/", kept only when bare.
    const QString name = entry.downloadUrl.mid(entry.downloadUrl.lastIndexOf(QLatin1Char('/')) + 1);
    if (UpdateNetwork::isBareFileName(name) && (name.contains(QLatin1Char('/')) || name == QLatin1String("..")))
        std::abort();
}

void checkSignature(const QByteArray &body)
{
    bool malformed = false;
    const QByteArray signature = InstallerVerifier::decodeSignature(body, &malformed);
    if (!signature.isEmpty() && (signature.size() != 64 || malformed))
        std::abort();
    if (signature.isEmpty() && body.isEmpty() == malformed)
        std::abort();
    if (!signature.isEmpty())
        InstallerVerifier::verifyFile(g_installer, signature, PublicKey);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***argv)
{
    fuzzsupport::prepareEnvironment();
    fuzzsupport::application<QCoreApplication>((*argv)[0]);
    const QByteArray installer = QByteArrayLiteral("installer bytes\n");
    g_installer = fuzzsupport::writeInput(QStringLiteral("installer.bin"),
                                          reinterpret_cast<const std::uint8_t *>(installer.constData()),
                                          std::size_t(installer.size()));
    g_platform = UpdateFeed::currentPlatformKey();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray body(reinterpret_cast<const char *>(data + 1), int(size - 1));
    if ((data[0] & 1) == 0)
        checkFeed(body);
    else
        checkSignature(body);
    return 0;
}
