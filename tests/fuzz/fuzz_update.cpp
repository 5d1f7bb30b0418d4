// libFuzzer target of what the update check and download read from the feed's server. The
// first byte chooses: even, the feed body read for this platform (UpdateFeed::parse); odd, a
// ".sig" body (InstallerVerifier::decodeSignature) checked against a small installer and a
// key (InstallerVerifier::verifyFile) as the download's end does.
#include "fuzzsupport.h"
#include "update/installerverifier.h"
#include "update/updatefeed.h"

#include <QCoreApplication>

namespace {
QString g_installer;
QString g_platform;
// A valid Ed25519 public key (of no secret anyone holds: the base point's encoding).
const QByteArray PublicKey = QByteArray::fromHex("5866666666666666666666666666666666666666666666666666666666666666");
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
    if ((data[0] & 1) == 0) {
        UpdateFeedEntry entry;
        QString error;
        UpdateFeed::parse(body, g_platform, &entry, &error);
        return 0;
    }
    const QByteArray signature = InstallerVerifier::decodeSignature(body);
    if (!signature.isEmpty()) {
        if (signature.size() != 64)
            std::abort();
        InstallerVerifier::verifyFile(g_installer, signature, PublicKey);
    }
    return 0;
}
