// Every kind of run file that the application accepts is produced, and each is recognised
// (by the rules of the format, applied here) as the generation it claims.

#include "genscan.h"

#include <QSet>
#include <cstring>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Recognition from the first 44 bytes, as the format defines it.
QString recognise(const QByteArray &file)
{
    // The model name occupies the first 44 bytes, so nothing beyond them is needed to tell the V3,
    // PRO and timing models apart.
    QByteArray first = file.left(44);
    // A file shorter than 44 bytes is filled up with NULs, so the read below has its whole field
    // even for an empty file, which then falls through to the V2 branch.
    first.append(QByteArray(44 - first.size(), '\0'));
    const QString model = genscan::text(first, 0, 44);
    // Both lists are searched with exact case, unlike the timing model below. A PRO name is not in
    // the first list although it starts with the same text, because whole names are compared and
    // not prefixes.
    static const QStringList v3 = {"KORVEN-V3", "KORVEN-V3-LITE", "KORVEN-V3-2CONN"};
    static const QStringList pro = {"KORVEN-V3-PRO-3CONN", "KORVEN-V3-PRO-5CONN", "KORVEN-V3-PRO-8CONN"};
    // Timing files are settled first, because their version is a binary double in the header and
    // not a text field. A spelling such as "peldrin-0" is accepted too.
    if (model.compare(QLatin1String("PELDRIN-0"), Qt::CaseInsensitive) == 0) {
        double fw = 0;
        // Copying the eight bytes avoids reading a double through a pointer that may not be
        // aligned. The file must reach at least byte 296 here.
        std::memcpy(&fw, file.constData() + 288, 8);
        // 1.0 is stored exactly in a double, so comparing with == is sound; any other number
        // counts as the later version.
        return fw == 1.0 ? QStringLiteral("ZurozaV1_0") : QStringLiteral("ZurozaV1_1");
    }
    if (v3.contains(model))
        return QStringLiteral("V3_X");
    if (pro.contains(model))
        return QStringLiteral("V3_X_PRO");
    // A V2 header has no model name to look for, so whatever matched nothing above ends here. Only
    // the firmware text "2.0" at byte 12 gives V2_0; other texts, including an unknown model's
    // bytes, give V2_X.
    return genscan::text(file, 12, 10) == QLatin1String("2.0") ? QStringLiteral("V2_0") : QStringLiteral("V2_X");
}

// Expects the generation that recognise() returned for the same file, since that decides where the
// ten-byte run type lies: byte 22 for V2 and byte 132 for V3.
QString runMode(const QByteArray &file, const QString &generation)
{
    if (generation.startsWith(QLatin1String("V2")))
        return genscan::text(file, 22, 10);
    // The prefix also matches V3_X_PRO, which keeps its run type at the same place.
    if (generation.startsWith(QLatin1String("V3")))
        return genscan::text(file, 132, 10);
    return QStringLiteral("MTB"); // the timing device's run type
}

// How the application picks the decoder and, for V3 bike runs, the wiring.
QString decoder(const jolgen::RunSpec &s, const QByteArray &file, const QString &generation)
{
    // The suffix is tested before the contents: a customer or open file keeps its own decoder even
    // if its header would also pass as a plain bike, car or quad run.
    const QString suffix = jolgen::suffixFor(s);
    if (suffix == QLatin1String(".chr"))
        return QStringLiteral("timing");
    if (suffix == QLatin1String(".jolV"))
        return QStringLiteral("customer");
    if (suffix == QLatin1String(".jolOpen"))
        return QStringLiteral("open ") + generation;
    const QString mode = runMode(file, generation);
    // Cars and quads are told apart by generation only, giving for example "car V3_X". They return
    // before the wiring is looked at, so a customer name in the header does not change their
    // label.
    if (mode == QLatin1String("CAR") || mode == QLatin1String("QUAD"))
        return mode.toLower() + QLatin1Char(' ') + generation;
    // From here on MTB and MX runs are both "bike". Only V3_X has several wirings to choose from,
    // so V2 and PRO are finished with "bike V2_X" or "bike V3_X_PRO".
    if (generation != QLatin1String("V3_X"))
        return QStringLiteral("bike ") + generation;
    // A customer name at byte 44 outranks the model at byte 0. Both an empty field and the literal
    // text "NULL" mean that there is no customer.
    const QString customer = genscan::text(file, 44, 44);
    if (customer != QLatin1String("NULL") && !customer.isEmpty())
        return QStringLiteral("bike ") + customer;
    // Looked up only when no customer is named. If this field does not match either, the model
    // itself names the wiring, as in "bike KORVEN-V3-LITE".
    if (genscan::text(file, 152, 24) == QLatin1String("HALTRIVE"))
        return QStringLiteral("bike HALTRIVE");
    return QStringLiteral("bike ") + genscan::text(file, 0, 44);
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. The slots share no state, so each can be run alone.
class TstKinds : public QObject
{
    Q_OBJECT

private slots:
    void recognised_data();
    void recognised();
    void everyAcceptedKindIsProduced();
    void presetsAreDistinctAndNamed();
    void fixtureFiles();
};

void TstKinds::recognised_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("generation");
    // Kept as an int because the test compares it with a bool converted to 0 or 1.
    QTest::addColumn<int>("deviceType"); // 0 unit, 1 timing device
    QTest::addColumn<QString>("suffix");
    QTest::newRow("v2-mtb-fw20") << "v2-mtb-fw20" << "V2_0" << 0 << ".jol";
    QTest::newRow("v2-mtb") << "v2-mtb" << "V2_X" << 0 << ".jol";
    QTest::newRow("v2-car") << "v2-car" << "V2_X" << 0 << ".jol";
    QTest::newRow("v3-mtb") << "v3-mtb" << "V3_X" << 0 << ".jol";
    QTest::newRow("v3-2conn") << "v3-2conn" << "V3_X" << 0 << ".jol";
    QTest::newRow("v3-quad") << "v3-quad" << "V3_X" << 0 << ".jol";
    QTest::newRow("pro3") << "pro3" << "V3_X_PRO" << 0 << ".jol";
    QTest::newRow("pro-car") << "pro-car" << "V3_X_PRO" << 0 << ".jol";
    QTest::newRow("chr-v10") << "chr-v10" << "ZurozaV1_0" << 1 << ".chr";
    QTest::newRow("chr-v11") << "chr-v11" << "ZurozaV1_1" << 1 << ".chr";
    QTest::newRow("calderun") << "calderun" << "V2_X" << 0 << ".jolV";
    QTest::newRow("open-v2") << "open-v2" << "V2_X" << 0 << ".jolOpen";
    QTest::newRow("open-v3") << "open-v3" << "V3_X" << 0 << ".jolOpen";
    QTest::newRow("open-pro") << "open-pro" << "V3_X_PRO" << 0 << ".jolOpen";
    // Damaged models fall back to the V2 record; a lower-case timing model is still one.
    QTest::newRow("unknown model") << "bad-unknown-model" << "V2_X" << 0 << ".jol";
    // V2_X is expected because recognise() compares V3 and PRO names with exact case; a name in
    // another case is in neither list and drops to the last branch.
    QTest::newRow("model case") << "bad-model-case" << "V2_X" << 0 << ".jol";
}

void TstKinds::recognised()
{
    QFETCH(QString, kind);
    QFETCH(QString, generation);
    QFETCH(int, deviceType);
    QFETCH(QString, suffix);
    // Three samples are enough, since recognition reads the header alone.
    const jolgen::RunSpec s = genscan::kind(kind, 3);
    const QByteArray file = jolgen::generate(s);
    QCOMPARE(recognise(file), generation);
    QCOMPARE(int(s.generation == jolgen::Generation::Timing), deviceType);
    QCOMPARE(jolgen::suffixFor(s), suffix);

    // This part does not depend on the row and is repeated for each one. It shows that the
    // case-insensitive match also leads on to the version check, and not merely to some timing
    // generation.
    jolgen::RunSpec lower = genscan::kind(QStringLiteral("chr-v11"), 1);
    lower.damage = jolgen::Damage::ModelLowerCase;
    QCOMPARE(recognise(jolgen::generate(lower)), QStringLiteral("ZurozaV1_1"));
}

// Gathers a label for each route a file can take through the decoder choice, then compares the
// labels with the list below. A kind removed from the generator shows up here as a label that
// nothing produces any more.
void TstKinds::everyAcceptedKindIsProduced()
{
    QSet<QString> decoders;
    QSet<QString> generations;
    QSet<QString> suffixes;
    for (const jolgen::KindInfo &k : jolgen::kinds()) {
        // Hostile kinds must stay out, because the sets of generations and suffixes are compared
        // exactly at the end and a damaged file could add a member to them.
        if (k.hostile)
            continue;
        const jolgen::RunSpec s = genscan::kind(k.name, 2);
        const QByteArray file = jolgen::generate(s);
        QVERIFY2(!file.isEmpty(), qPrintable(k.name));
        const QString gen = recognise(file);
        generations.insert(gen);
        suffixes.insert(jolgen::suffixFor(s));
        decoders.insert(decoder(s, file, gen));
        // decoder() folds MTB and MX into "bike", so the run type gets a label of its own. Only
        // .jol files count, as the other suffixes are decided without reading it.
        if (jolgen::suffixFor(s) == QLatin1String(".jol"))
            decoders.insert(QStringLiteral("mode ") + runMode(file, gen) + QLatin1Char(' ') + gen);
        // The PRO models all yield the same decoder label, so the model text is recorded
        // separately to prove that each connector variant is generated.
        if (gen == QLatin1String("V3_X_PRO"))
            decoders.insert(QStringLiteral("pro model ") + genscan::text(file, 0, 44));
    }
    const QStringList expected = {
        // Suffix, run mode and generation.
        "bike V2_0", "bike V2_X", "mode MTB V2_X", "mode MX V2_X", "car V2_X", "quad V2_X",
        "mode MTB V3_X", "mode MX V3_X", "car V3_X", "quad V3_X",
        "bike V3_X_PRO", "mode MX V3_X_PRO", "car V3_X_PRO", "quad V3_X_PRO",
        "timing", "customer", "open V2_X", "open V3_X", "open V3_X_PRO",
        // Every V3 wiring.
        "bike KORVEN-V3", "bike KORVEN-V3-LITE", "bike KORVEN-V3-2CONN", "bike HALTRIVE",
        "bike TORVANESK-0", "bike QUILMARET-0", "bike FENNA-0", "bike ORLU-0", "bike DRAVO-0",
        "bike VUNE-0", "bike MELSTAR-0", "bike HOLVIRENT-0", "bike PRANTE-0", "bike QAV-0",
        "bike GLOV-0", "bike ZINDERCAP-0", "bike NOLTE-0", "bike WEXOR-0", "bike TARNOVIK-0",
        // Every Z3 ADO model.
        "pro model KORVEN-V3-PRO-3CONN", "pro model KORVEN-V3-PRO-5CONN", "pro model KORVEN-V3-PRO-8CONN",
    };
    // Checked in one direction only: a new kind may add labels without touching the list, but each
    // listed label must come from some kind.
    for (const QString &e : expected)
        QVERIFY2(decoders.contains(e), qPrintable(QStringLiteral("no kind gives ") + e));
    // Here the sets must be equal, so a new generation or suffix fails the test until it is added.
    QCOMPARE(generations, (QSet<QString>{"V2_0", "V2_X", "V3_X", "V3_X_PRO", "ZurozaV1_0", "ZurozaV1_1"}));
    QCOMPARE(suffixes, (QSet<QString>{".jol", ".jolOpen", ".jolV", ".chr"}));
}

// Guards the kind table itself: unique names, a description for each entry, and a preset that can
// be found by that name.
void TstKinds::presetsAreDistinctAndNamed()
{
    QSet<QString> names;
    QSet<QByteArray> contents;
    for (const jolgen::KindInfo &k : jolgen::kinds()) {
        QVERIFY2(!names.contains(k.name), qPrintable(k.name));
        names.insert(k.name);
        QVERIFY(!k.description.isEmpty());
        // Starts as the opposite of the expected result, so a lookup that left the flag untouched
        // would fail. The unknown name below starts from true for the same reason.
        bool ok = false;
        jolgen::preset(k.name, &ok);
        QVERIFY(ok);
        // Whole files are compared, so two accepted kinds that differ in name only are caught.
        // Hostile kinds are left out of this comparison.
        if (!k.hostile) {
            const QByteArray file = jolgen::generate(genscan::kind(k.name, 2));
            QVERIFY2(!contents.contains(file), qPrintable(k.name + QStringLiteral(" repeats another kind")));
            contents.insert(file);
        }
    }
    bool ok = true;
    jolgen::preset(QStringLiteral("no-such-kind"), &ok);
    QVERIFY(!ok);
}

// Writes real files and reads them back, to show that the name and the bytes on disk match what
// suffixFor() and generate() give for the same spec.
void TstKinds::fixtureFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // All six share the base name "run" and differ in suffix only. Where file names ignore case,
    // "run.JOL" and "run.jol" are one file, which is why each is read back before the next one is
    // written.
    for (const char *k : {"v3-mtb", "chr-v10", "calderun", "open-pro", "bad-suffix-case", "bad-no-suffix"}) {
        const jolgen::RunSpec s = genscan::kind(QString::fromLatin1(k), 5);
        QString error;
        const QString path = jolgen::writeFixture(dir.path(), QStringLiteral("run"), s, nullptr, &error);
        // An empty path is how a failed write is reported; the reason is then in the error text.
        QVERIFY2(!path.isEmpty(), qPrintable(error));
        QCOMPARE(path, dir.filePath(QStringLiteral("run") + jolgen::suffixFor(s)));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), jolgen::generate(s));
    }
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("run.JOL"))));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("run"))));
}

// The guiless main sets up a core application only, so the test runs without a display. The moc
// file has to be included below because the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(TstKinds)
#include "tst_kinds.moc"
