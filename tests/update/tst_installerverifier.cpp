/*
 * Tests the decoding of a downloaded signature body and the check of an installer file against a
 * signature and public key. Keys are generated with libsodium for each use, so no key is stored
 * here. The _data slots fill tables, and Qt Test runs the slot of the matching name once for each
 * row. In the file test a row's change is applied only after the original data has been signed, so
 * the signature and the input disagree in exactly one way.
 */
#include "update/installerverifier.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sodium.h>

using InstallerVerifier::Result;
// Lets Result be stored in a QVariant, which addColumn and QFETCH need; it must stand before their
// first use with this type.
Q_DECLARE_METATYPE(Result)

namespace {
struct KeyPair
{
    // Both buffers must have their full size before the constructor body runs, because libsodium
    // writes through the raw pointers and cannot grow them.
    QByteArray publicKey{crypto_sign_PUBLICKEYBYTES, '\0'};
    QByteArray secretKey{crypto_sign_SECRETKEYBYTES, '\0'};
    KeyPair()
    {
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(publicKey.data()),
                            reinterpret_cast<unsigned char *>(secretKey.data()));
    }
};

// Ed25519ph signature over the whole data, as the publisher makes it.
QByteArray sign(const QByteArray &data, const QByteArray &secretKey)
{
    // The multi-part calls hash the data first (Ed25519ph), so the result is not interchangeable
    // with a crypto_sign_detached signature of the same data.
    crypto_sign_state state;
    crypto_sign_init(&state);
    crypto_sign_update(&state, reinterpret_cast<const unsigned char *>(data.constData()),
                       static_cast<unsigned long long>(data.size()));
    QByteArray signature(crypto_sign_BYTES, '\0');
    // The length output may be null because the signature always fills crypto_sign_BYTES.
    crypto_sign_final_create(&state, reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(secretKey.constData()));
    return signature;
}

// Repeatable, non-constant content: the bytes start 7, 138, 13 (269 & 0xff) and repeat every 256,
// since 131 is odd.
QByteArray installerData(int size)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 131 + 7) & 0xff);
    return data;
}
} // namespace

class TestInstallerVerifier : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before any other slot, data slots included, so libsodium is ready when
    // keys are made. A return of 1 means it was already initialised, hence >= 0.
    void initTestCase()
    {
        QVERIFY(sodium_init() >= 0);
    }

    void decodeSignature_data()
    {
        const QByteArray raw = sign("x", KeyPair().secretKey);
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("signature");
        QTest::newRow("raw bytes") << raw << raw;
        QTest::newRow("Base64 with line end") << raw.toBase64() + "\n" << raw;
        QTest::newRow("Base64 with spaces around") << "  " + raw.toBase64() + " \r\n" << raw;
        // 63 bytes encode to 84 characters, but 64 and 65 bytes both encode to 88, so the next row
        // can't be told from a good one by text length alone.
        QTest::newRow("too short") << raw.left(63).toBase64() << QByteArray();
        QTest::newRow("too long") << (raw + "x").toBase64() << QByteArray();
        // Has the length of a real encoded signature, but '!' is outside the Base64 alphabet.
        QTest::newRow("not Base64") << QByteArray(88, '!') << QByteArray();
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("HTML error page") << QByteArray("<html><body>Not Found</body></html>") << QByteArray();
    }
    void decodeSignature()
    {
        QFETCH(QByteArray, body);
        QTEST(InstallerVerifier::decodeSignature(body), "signature");
    }

    // Files larger than one read chunk are checked whole, and any change is caught.
    void verifyFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("change");
        QTest::addColumn<Result>("result");
        QTest::newRow("signed") << 200000 << "" << Result::Verified;
        QTest::newRow("signed empty file") << 0 << "" << Result::Verified;
        // Needs a size above 150000, the index that verifyFile() flips.
        QTest::newRow("byte changed past the first chunk") << 200000 << "flip" << Result::BadSignature;
        QTest::newRow("byte appended") << 70000 << "append" << Result::BadSignature;
        QTest::newRow("cut short") << 70000 << "truncate" << Result::BadSignature;
        QTest::newRow("other key") << 1000 << "key" << Result::BadSignature;
        QTest::newRow("no key") << 1000 << "nokey" << Result::NoKey;
        QTest::newRow("short key") << 1000 << "shortkey" << Result::NoKey;
        QTest::newRow("no signature") << 1000 << "nosig" << Result::NoSignature;
        QTest::newRow("missing file") << 1000 << "remove" << Result::Unreadable;
    }
    void verifyFile()
    {
        QFETCH(int, size);
        QFETCH(QString, change);
        const KeyPair keys;
        const QByteArray data = installerData(size);
        // Signed before any change below, so "flip", "append" and "truncate" alter only what is
        // written to disk.
        QByteArray signature = sign(data, keys.secretKey);
        QByteArray publicKey = keys.publicKey;

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("JOL_Setup.exe"));
        QByteArray written = data;
        if (change == QLatin1String("flip"))
            written[150000] = char(written[150000] ^ 0x80);
        else if (change == QLatin1String("append"))
            written.append('\0');
        else if (change == QLatin1String("truncate"))
            written.chop(1);
        else if (change == QLatin1String("key"))
            publicKey = KeyPair().publicKey;
        else if (change == QLatin1String("nokey"))
            publicKey.clear();
        else if (change == QLatin1String("shortkey"))
            publicKey.chop(1);
        else if (change == QLatin1String("nosig"))
            signature.clear();
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(written);
        // Closing flushes buffered bytes before the file is verified, and Windows would refuse to
        // remove an open file.
        file.close();
        if (change == QLatin1String("remove"))
            QVERIFY(file.remove());

        const Result result = InstallerVerifier::verifyFile(path, signature, publicKey);
        QTEST(result, "result");
        // A description must be empty for Verified and non-empty for every other result the rows
        // produce.
        QCOMPARE(InstallerVerifier::describe(result).isEmpty(), result == Result::Verified);
    }
};

QTEST_MAIN(TestInstallerVerifier)
#include "tst_installerverifier.moc"
