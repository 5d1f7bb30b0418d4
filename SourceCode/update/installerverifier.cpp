#include "update/installerverifier.h"

#include <QCoreApplication>
#include <QFile>

#include <sodium.h>

namespace InstallerVerifier {

QByteArray decodeSignature(const QByteArray &body)
{
    if (body.size() == crypto_sign_BYTES)
        return body;
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        body.trimmed(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (decoded && decoded.decoded.size() == crypto_sign_BYTES)
        return decoded.decoded;
    return {};
}

Result verifyFile(const QString &path, const QByteArray &signature, const QByteArray &publicKey)
{
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return Result::NoKey;
    if (signature.size() != crypto_sign_BYTES)
        return Result::NoSignature;
    if (sodium_init() < 0)
        return Result::Unreadable;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result::Unreadable;

    crypto_sign_state state;
    crypto_sign_init(&state);
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(chunk.data(), chunk.size());
        if (n < 0)
            return Result::Unreadable;
        if (n == 0)
            break;
        crypto_sign_update(&state, reinterpret_cast<const unsigned char *>(chunk.constData()),
                           static_cast<unsigned long long>(n));
    }
    const int verdict = crypto_sign_final_verify(
        &state, reinterpret_cast<const unsigned char *>(signature.constData()),
        reinterpret_cast<const unsigned char *>(publicKey.constData()));
    return verdict == 0 ? Result::Verified : Result::BadSignature;
}

QString describe(Result result)
{
    switch (result) {
    case Result::Verified:
        return {};
    case Result::NoKey:
        return QCoreApplication::translate(
            "Updater", "No valid update signing key is set in the settings, so the installer "
                       "cannot be verified and will not be installed.");
    case Result::NoSignature:
        return QCoreApplication::translate(
            "Updater", "The installer is not signed, so it will not be opened.");
    case Result::BadSignature:
        return QCoreApplication::translate(
            "Updater", "The installer's signature does not match: the file may be damaged or "
                       "tampered with, so it will not be opened.");
    case Result::Unreadable:
        return QCoreApplication::translate("Updater", "The installer file could not be read.");
    }
    return {};
}

} // namespace InstallerVerifier
