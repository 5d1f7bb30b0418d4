/*
 * Turns the body of a signature file into raw signature bytes, checks a file on disk against them
 * and a public key, and words the outcome for the user. The functions keep no state, so the caller
 * carries the decoded bytes from one step to the next. The file check never yields Malformed; that
 * result has to be drawn from the flag set while decoding.
 */
#include "update/installerverifier.h"

#include "update/updatesettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sodium.h>

namespace InstallerVerifier {

QByteArray decodeSignature(const QByteArray &body, bool *malformed)
{
    // A body with content counts as malformed until one of the two accepted forms matches; an
    // empty body leaves the flag false, meaning there is no signature at all.
    if (malformed)
        *malformed = !body.isEmpty();
    // Raw bytes are tested first and untrimmed, since a signature may itself begin or end with a
    // byte that looks like a blank. Base64 of 64 bytes takes 88 characters, so the two forms
    // cannot be confused.
    if (body.size() == crypto_sign_BYTES) {
        if (malformed)
            *malformed = false;
        return body;
    }
    // Without the abort option, Qt would skip invalid characters and could still produce 64 bytes
    // from a damaged text.
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        body.trimmed(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (decoded && decoded.decoded.size() == crypto_sign_BYTES) {
        if (malformed)
            *malformed = false;
        return decoded.decoded;
    }
    return {};
}

Result verifyFile(const QString &path, const QByteArray &signature, const QByteArray &publicKey)
{
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return Result::NoKey;
    if (signature.size() != crypto_sign_BYTES)
        return Result::NoSignature;
    // A repeated call returns 1, which is fine; only a negative value means failure.
    if (sodium_init() < 0)
        return Result::Unreadable;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result::Unreadable;

    crypto_sign_state state;
    crypto_sign_init(&state);
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    // A file of 150000 bytes passes as 65536, 65536 and 18928 bytes, then a read of 0 ends the
    // loop. A negative count is an error and must not be taken for the end.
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
        // Both values go into one arg() call, so a percent sign in the settings path is not taken
        // for a placeholder.
        return QCoreApplication::translate(
                   "Updater", "No valid update signing key is set in the settings, so the installer "
                              "cannot be verified and will not be installed.")
               + QLatin1Char(' ')
               + QCoreApplication::translate("Updater", "Set the publisher's public key, in Base64, as %1 in the "
                                                        "settings file %2.")
                     .arg(UpdateSettings::publicKeySettingText(),
                          QDir::toNativeSeparators(UpdateSettings::settingsFile()));
    case Result::NoSignature:
        return QCoreApplication::translate(
            "Updater", "The installer is not signed, so it will not be opened.");
    case Result::Malformed:
        return QCoreApplication::translate(
            "Updater", "The installer's signature file is malformed: it holds neither the 64 bytes of a "
                       "signature nor their Base64 text. The installer will not be opened.");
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
