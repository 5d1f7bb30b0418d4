#pragma once

#include <QByteArray>
#include <QString>

// Checks that a downloaded installer is the one the publisher signed: an Ed25519ph (SHA-512
// pre-hashed Ed25519) signature over the whole file, published next to it as "<address>.sig"
// (64 bytes, raw or Base64), checked against the public key from the settings.
namespace InstallerVerifier {
enum class Result {
    Verified,
    NoKey,          // no valid public key in the settings
    NoSignature,    // there is no signature file
    Malformed,      // the signature file holds something else than a signature
    BadSignature,   // the file is not what the key's owner signed
    Unreadable,     // the file could not be read
};

// The 64 signature bytes of a ".sig" body: the raw bytes, or their Base64 text (blanks and line
// breaks around it allowed). An empty array when it holds no signature; `malformed` tells then
// whether it held something else (more or fewer bytes, a line break after the raw bytes).
QByteArray decodeSignature(const QByteArray &body, bool *malformed = nullptr);

// Streams the file through the verifier; never loads it whole.
Result verifyFile(const QString &path, const QByteArray &signature, const QByteArray &publicKey);

// User-facing reason for a result other than Verified.
QString describe(Result result);
} // namespace InstallerVerifier
