/*
 * Checks how the updater finds, judges and announces a new version, by running real update checks
 * against a feed server started inside the test process. A typical test fills FeedOptions, starts
 * a FeedServer, puts a fake or a real set of boxes in place, makes an Updater for the server's
 * address and runs one check, then compares the updater's state, the boxes shown and the server's
 * request log. Data slots feed their rows to the slot of the same name. Time-outs, the loopback
 * switch, environment variables and the installed prompts are shared by the whole process, so
 * tests that change them have to put them back for the next ones.
 */
#include "updatetestsupport.h"

#include "app/dialogprompts.h"
#include "support/boxreader.h"
#include "update/downloader.h"
#include "update/jolupdater.h"
#include "update/updatefeed.h"
#include "update/updatehub.h"
#include "update/updater.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QMessageBox>
#include <QPushButton>
#include <QApplication>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

using FeedServerTool::FeedMode;
using FeedServerTool::FeedOptions;
using FeedServerTool::FeedServer;
using UpdateTest::qs;

namespace {
// The version the updaters under test are given as their own. The rows of checkOutcome_data are
// chosen around it (2.2.19 is newer, 2.2.17 older) and the expected User-Agent spells it out, so a
// change here has to be carried into those literals too.
const char *const OwnVersion = "2.2.18";

// None has two uses: as an expected value it means that no box may appear, and as a result of
// boxKind it means that the text was not recognised.
enum class Box { None, Offer, Latest, Error };

// Recognises a box by a part of its English title, since the full text wraps the title in heading
// tags and an offer also contains the version. A reworded or translated title falls through to
// None, which fails every comparison with an expected kind.
Box boxKind(const UserPrompts::Message &m)
{
    if (m.text.contains(QLatin1String("has been released")))
        return Box::Offer;
    if (m.text.contains(QLatin1String("You are running the latest version.")))
        return Box::Latest;
    if (m.text.contains(QLatin1String("Could not check for updates.")))
        return Box::Error;
    return Box::None;
}
} // namespace

// Lets a Box travel in a QVariant, which is how a test table stores its cells; addColumn<Box> and
// QFETCH(Box, ...) do not compile without it. It has to stand outside the unnamed namespace and
// before the first use.
Q_DECLARE_METATYPE(Box)

class TestUpdateCheck : public QObject
{
    Q_OBJECT

    QTemporaryDir m_settings;

    // A fresh updater of the server's feed, as JolUpdater configures it.
    std::unique_ptr<Updater> makeUpdater(const FeedServer &server)
    {
        auto updater = std::make_unique<Updater>();
        updater->setUrl(qs(server.feedUrl()));
        updater->setModuleVersion(QString::fromLatin1(OwnVersion));
        // An updater may have no downloader. Where there is one, its files go below the temporary
        // directory, so a test leaves nothing in the user's download folder.
        if (updater->downloader())
            updater->downloader()->setDownloadDir(m_settings.filePath(QStringLiteral("dl")));
        return updater;
    }

    // Runs one check to its end and returns true if it finished exactly once within ten seconds.
    // The spy's wait() sees only signals that arrive while it runs the event loop, so a check that
    // finished inside checkForUpdates() itself would count as a failure here. Boxes of the check
    // are answered before this returns, which lets callers inspect them straight away.
    bool runCheck(Updater *updater)
    {
        QSignalSpy finished(updater, &Updater::checkingFinished);
        updater->checkForUpdates();
        return finished.wait(10000) && finished.count() == 1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The same name and version are expected in the User-Agent header by offerTextsAndRequest,
        // and the name is also the one under which feedServerSettingsLinesSetTheKey looks for the
        // settings file.
        QCoreApplication::setApplicationName(QStringLiteral("JOL-Telemetry"));
        QCoreApplication::setApplicationVersion(QString::fromLatin1(OwnVersion));
        // Settings and downloads of the whole run live in this directory, so nothing else may
        // start without it.
        QVERIFY(m_settings.isValid());
        UpdateTest::isolate(m_settings);
    }

    void versionComparison_data()
    {
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("own");
        QTest::addColumn<bool>("newer");
        QTest::newRow("same") << "2.2.18" << "2.2.18" << false;
        QTest::newRow("minor up, fewer parts") << "2.3" << "2.2.18" << true;
        QTest::newRow("extra part") << "2.2.18.1" << "2.2.18" << true;
        QTest::newRow("trailing zero not newer") << "2.2" << "2.2.0" << false;
        // As text "2.10" would sort before "2.9"; as numbers 10 is more than 9.
        QTest::newRow("numeric not textual") << "2.10" << "2.9" << true;
        QTest::newRow("older patch") << "2.2.17" << "2.2.18" << false;
        QTest::newRow("older major, more parts") << "1.99.99.99" << "2.2.18" << false;
        // A feed without a usable version must not lead to an offer, so empty text is never newer.
        QTest::newRow("empty latest") << "" << "2.2.18" << false;
        QTest::newRow("text part counts as zero") << "2.x" << "2.0" << false;
        // The "x" counts as 0 and ties with the 0 of "2.0.0"; the third parts, 1 against 0, then
        // decide.
        QTest::newRow("text part then larger") << "2.x.1" << "2.0.0" << true;
        QTest::newRow("empty part kept") << "2..3" << "2.0.2" << true;
        QTest::newRow("shorter own with zero") << "2.2.18" << "2.2.18.0" << false;
        // The first part does not fit into 64 bits. It counts as 0 like any other text that is no
        // number, and 0 is less than 2, so an absurd version cannot force an offer.
        QTest::newRow("huge part is not a number") << "99999999999999999999.0" << "2.2" << false;
    }
    void versionComparison()
    {
        QFETCH(QString, latest);
        QFETCH(QString, own);
        QFETCH(bool, newer);
        // The result is true only for a strictly newer first argument; equal versions give false,
        // so swapping the arguments is not the same as negating the result.
        QCOMPARE(Updater::compareVersions(latest, own), newer);
    }

    void feedParsing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<bool>("hasMandatory");
        QTest::addColumn<bool>("mandatory");
        QTest::addColumn<QString>("openUrl");

        // Leaves three objects open: the root, "updates" and the platform. Each row that is meant
        // to be well formed therefore ends in three closing braces, and the truncated row leaves
        // them out.
        const QByteArray head = "{\"updates\":{\"linux\":{";
        QTest::newRow("plain") << head + "\"latest-version\":\"2.3\"}}}" << true << "2.3" << false << false << "";
        QTest::newRow("mandatory true")
            << head + "\"latest-version\":\"2.3\",\"mandatory-update\":true}}}" << true << "2.3" << true << true << "";
        QTest::newRow("mandatory false")
            << head + "\"latest-version\":\"2.3\",\"mandatory-update\":false}}}" << true << "2.3" << true << false << "";
        // A member of the wrong type does not spoil the feed. It is treated as if it were missing,
        // so hasMandatory stays false and the updater keeps the flag it had (see
        // mandatoryFlagKeptWithoutMember).
        QTest::newRow("mandatory of the wrong type is absent")
            << head + "\"latest-version\":\"2.3\",\"mandatory-update\":\"yes\"}}}" << true << "2.3" << false << false << "";
        QTest::newRow("number where text expected")
            << head + "\"latest-version\":\"2.3\",\"open-url\":5}}}" << true << "2.3" << false << false << "";
        // The latest version is the one member the parser insists on. Without it, or with a number
        // in its place, the whole feed is refused, whatever else the entry contains.
        QTest::newRow("no latest version") << head + "\"changelog\":\"x\"}}}" << false << "" << false << false << "";
        QTest::newRow("latest version not text") << head + "\"latest-version\":3}}}" << false << "" << false << false << "";
        QTest::newRow("other platform only")
            << QByteArray("{\"updates\":{\"amiga\":{\"latest-version\":\"9\"}}}") << false << "" << false << false << "";
        QTest::newRow("root is an array") << QByteArray("[1,2]") << false << "" << false << false << "";
        QTest::newRow("truncated") << head + "\"latest-version\":" << false << "" << false << false << "";
        QTest::newRow("empty body") << QByteArray() << false << "" << false << false << "";
    }
    void feedParsing()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, valid);
        UpdateFeedEntry entry;
        // A marker that no row contains. When parsing fails it must still be there, which shows
        // that the parser leaves the caller's entry alone until it knows the feed is good.
        entry.latestVersion = QStringLiteral("untouched");
        QString error;
        QCOMPARE(UpdateFeed::parse(body, QStringLiteral("linux"), &entry, &error), valid);
        // The error text and the result have to agree: a refused feed gives a reason, an accepted
        // one leaves the text empty.
        QCOMPARE(error.isEmpty(), valid);
        if (!valid) {
            QCOMPARE(entry.latestVersion, QStringLiteral("untouched"));
            return;
        }
        // QTEST compares with the named column of the current row, so these columns need no
        // QFETCH. They are read only for valid feeds; the values in the other rows are fillers.
        QTEST(entry.latestVersion, "latest");
        QTEST(entry.hasMandatoryUpdate, "hasMandatory");
        QTEST(entry.mandatoryUpdate, "mandatory");
        QTEST(entry.openUrl, "openUrl");
    }

    // "download-size", when usable, bounds the installer's download.
    void feedStatesInstallerSize_data()
    {
        // The size is pasted into the feed as raw JSON, which is why the text row brings its own
        // quotes. An expected 0 stands for "no size stated": a size that is missing, not positive,
        // not whole, not a number or too large gives 0, and the feed itself stays valid.
        QTest::addColumn<QByteArray>("size");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("whole number") << QByteArray("262144") << qint64(262144);
        QTest::newRow("absent") << QByteArray() << qint64(0);
        QTest::newRow("negative") << QByteArray("-5") << qint64(0);
        QTest::newRow("zero") << QByteArray("0") << qint64(0);
        QTest::newRow("fraction") << QByteArray("1.5") << qint64(0);
        QTest::newRow("text") << QByteArray("\"1000\"") << qint64(0);
        QTest::newRow("beyond the bound") << QByteArray("1099511627776") << qint64(0);
    }
    void feedStatesInstallerSize()
    {
        QFETCH(QByteArray, size);
        QByteArray body = "{\"updates\":{\"linux\":{\"latest-version\":\"2.3\"";
        // An empty cell leaves the member out altogether. Writing it with nothing after the colon
        // would make the document invalid and test something else.
        if (!size.isEmpty())
            body += ",\"download-size\":" + size;
        body += "}}}";
        UpdateFeedEntry entry;
        QString error;
        QVERIFY(UpdateFeed::parse(body, QStringLiteral("linux"), &entry, &error));
        QTEST(entry.downloadSize, "expected");
    }

    void feedAddressFollowsEnvironmentAndSetting()
    {
        // Whether the variable existed is kept apart from its value, because the end of the test
        // must either restore it or remove it: a variable that is set but empty has a meaning of
        // its own here.
        const bool wasSet = qEnvironmentVariableIsSet("JOL_UPDATE_FEED_URL");
        const QByteArray saved = qgetenv("JOL_UPDATE_FEED_URL");
        qunsetenv("JOL_UPDATE_FEED_URL");
        QCOMPARE(updateFeedUrl(),
                 QStringLiteral("https://updates.example.com/joltech/jolUpdates/main/jolUpdates.json"));
        // The setting replaces only the host name. Scheme and path stay as they are, so another
        // host has to offer the feed at the same path.
        UpdateSettings::setFeedHost(QStringLiteral("feed.example.org"));
        QCOMPARE(updateFeedUrl(),
                 QStringLiteral("https://feed.example.org/joltech/jolUpdates/main/jolUpdates.json"));
        UpdateSettings::setFeedHost(QString());
        // A variable that is set but empty gives an empty address and not the built-in one. This
        // is the way to run without a feed; jolUpdaterWithoutFeedStaysOffline covers what an empty
        // address leads to.
        qputenv("JOL_UPDATE_FEED_URL", QByteArray());
        QCOMPARE(updateFeedUrl(), QString());
        if (wasSet)
            qputenv("JOL_UPDATE_FEED_URL", saved);
        else
            qunsetenv("JOL_UPDATE_FEED_URL");
    }

    // The outcome of one check against the server, start-up (silent) or asked for by the user.
    void checkOutcome_data()
    {
        QTest::addColumn<QString>("latest");
        // The mode is stored as int and cast back in the test, as Box is the one enumeration this
        // file declares for use in test tables.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("redirects");
        QTest::addColumn<bool>("relative");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<bool>("available");
        QTest::addColumn<Box>("box");

        const int valid = int(FeedMode::Valid);
        // An offer is shown whether or not the user asked for the check. The manual column matters
        // only for the other outcomes: "latest version" and errors are told on request and are
        // silent at start-up.
        QTest::newRow("newer at start-up") << "2.2.19" << valid << 0 << false << false << true << Box::Offer;
        QTest::newRow("newer on request") << "2.3" << valid << 0 << false << true << true << Box::Offer;
        QTest::newRow("same at start-up") << "2.2.18" << valid << 0 << false << false << false << Box::None;
        QTest::newRow("same on request") << "2.2.18" << valid << 0 << false << true << false << Box::Latest;
        QTest::newRow("older on request") << "2.2.17" << valid << 0 << false << true << false << Box::Latest;
        QTest::newRow("404 at start-up") << "2.3" << int(FeedMode::NotFound) << 0 << false << false << false << Box::None;
        QTest::newRow("404 on request") << "2.3" << int(FeedMode::NotFound) << 0 << false << true << false << Box::Error;
        QTest::newRow("not JSON on request") << "2.3" << int(FeedMode::InvalidJson) << 0 << false << true << false << Box::Error;
        QTest::newRow("not JSON at start-up") << "2.3" << int(FeedMode::InvalidJson) << 0 << false << false << false << Box::None;
        QTest::newRow("no platform entry on request") << "2.3" << int(FeedMode::NoPlatformEntry) << 0 << false << true << false << Box::Error;
        QTest::newRow("2 MiB feed on request") << "2.3" << int(FeedMode::Oversized) << 0 << false << true << false << Box::Error;
        QTest::newRow("dropped connection on request") << "2.3" << int(FeedMode::Dropped) << 0 << false << true << false << Box::Error;
        QTest::newRow("3 absolute redirects") << "2.3" << valid << 3 << false << false << true << Box::Offer;
        // Five redirections are still followed and the sixth ends the check with an error. The
        // rows mix absolute and relative targets, since a relative one has to be resolved against
        // the address that sent it.
        QTest::newRow("5 relative redirects") << "2.3" << valid << 5 << true << false << true << Box::Offer;
        QTest::newRow("6 redirects on request") << "2.3" << valid << 6 << false << true << false << Box::Error;
        QTest::newRow("6 redirects at start-up") << "2.3" << valid << 6 << true << false << false << Box::None;
    }
    void checkOutcome()
    {
        QFETCH(QString, latest);
        QFETCH(int, mode);
        QFETCH(int, redirects);
        QFETCH(bool, relative);
        QFETCH(bool, manual);
        QFETCH(bool, available);
        QFETCH(Box, box);

        FeedOptions options;
        options.latestVersion = latest.toStdString();
        options.feedMode = FeedMode(mode);
        options.feedRedirects = redirects;
        options.relativeRedirects = relative;
        FeedServer server(options);
        QVERIFY(server.start());
        // The fake interface is declared before the updater and so is destroyed after it, which
        // keeps it there for as long as the updater can show a box.
        FakeUpdateUi ui;
        auto updater = makeUpdater(server);
        updater->setNotifyOnFinish(manual);

        QVERIFY(runCheck(updater.get()));
        QCOMPARE(updater->updateAvailable(), available);
        if (box == Box::None) {
            // On failure the texts of the unexpected boxes are printed, which tells more than a
            // wrong count would.
            QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.texts().join(QLatin1Char('\n'))));
        } else {
            QCOMPARE(ui.messages().size(), 1);
            QCOMPARE(boxKind(ui.messages().first()), box);
        }
        QCOMPARE(ui.quitRequests, 0);
        QVERIFY(ui.openedUrls.isEmpty());
        // Never more than the limit of redirections is followed.
        QCOMPARE(server.hits("/r/feed/6"), 0);
        // The answer to the offer (No by default) starts nothing.
        QCOMPARE(server.hits("/downloads/JOL_Setup.exe"), 0);
        // No connection outlives its request.
        for (const FeedServerTool::LoggedRequest &request : server.requestLog())
            QVERIFY2(request.connectionClose, request.line().c_str());
    }

    // A redirection's body is never read, however long; a feed that stops sending ends the
    // check with a message (on request) once the stall time-out has passed.
    void misbehavingFeed_data()
    {
        QTest::addColumn<qint64>("redirectBody");
        QTest::addColumn<bool>("stalled");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<bool>("available");
        QTest::addColumn<Box>("box");
        QTest::addColumn<QString>("reason");
        // 64 MiB are 67108864 bytes, sent with each of two redirections. The check must still
        // reach the feed behind them and offer 2.3 as if the bodies were not there.
        QTest::newRow("redirection with a 64 MiB body") << qint64(64) * 1024 * 1024 << false << false << true
                                                        << Box::Offer << QString();
        // The "1 second" in the reason comes from the 1000 ms stall time-out the test sets, so the
        // two have to be changed together.
        QTest::newRow("stalled feed on request") << qint64(0) << true << true << false << Box::Error
                                                 << QStringLiteral("The update feed sent nothing for 1 second.");
        QTest::newRow("stalled feed at start-up") << qint64(0) << true << false << false << Box::None << QString();
    }
    void misbehavingFeed()
    {
        QFETCH(qint64, redirectBody);
        QFETCH(bool, stalled);
        QFETCH(bool, manual);
        QFETCH(bool, available);
        QFETCH(Box, box);
        QFETCH(QString, reason);
        FeedOptions options;
        options.latestVersion = "2.3";
        // A body can only be tried on a redirection, so rows without one ask for the feed
        // directly.
        options.feedRedirects = redirectBody > 0 ? 2 : 0;
        options.redirectBodySize = std::size_t(redirectBody);
        options.stalledFeed = stalled;
        FeedServer server(options);
        QVERIFY(server.start());
        FakeUpdateUi ui;
        auto updater = makeUpdater(server);
        updater->setNotifyOnFinish(manual);
        // A short stall time-out only where the feed stalls: the others must not depend on speed.
        UpdateNetwork::setStallTimeout(stalled ? 1000 : 0);
        // The result is kept and checked only after the time-out is back at 0. A failing QVERIFY
        // leaves the function at once, and the short time-out would then apply to the tests that
        // follow.
        const bool done = runCheck(updater.get());
        UpdateNetwork::setStallTimeout(0);
        QVERIFY(done);
        QCOMPARE(updater->updateAvailable(), available);
        if (box == Box::None) {
            QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.texts().join(QLatin1Char('\n'))));
        } else {
            QCOMPARE(ui.messages().size(), 1);
            QCOMPARE(boxKind(ui.messages().first()), box);
        }
        // The start-up rows have an empty reason and no message, so first() may be called only
        // behind this condition.
        if (!reason.isEmpty())
            QCOMPARE(ui.messages().first().informativeText, reason);
        // Each request was answered and understood once.
        const std::vector<FeedServerTool::LoggedRequest> log = server.requestLog();
        // Two redirections make three requests: the feed's address and the two targets. The
        // stalled feed makes one, so a silent second attempt after the time-out would fail here.
        QCOMPARE(int(log.size()), options.feedRedirects + 1);
        QCOMPARE(qs(log.back().command), stalled ? QStringLiteral("feed (stalled)") : QStringLiteral("feed"));
    }

    // Whatever the server sends, a check holds no more than the largest feed in memory, never
    // reads a redirection's body, refuses a feed larger than any feed and ends by its deadline;
    // the user's check says how it ended, the start-up check stays silent.
    void feedBoundedWhateverTheServerSends_data()
    {
        QTest::addColumn<qint64>("redirectBody");
        QTest::addColumn<bool>("endless");
        QTest::addColumn<bool>("drip");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<Box>("box");
        QTest::addColumn<QString>("reason");
        const qint64 twoGb = 2000000000;
        QTest::newRow("redirection with a 2 GB body on request") << twoGb << false << false << true << Box::Latest << QString();
        QTest::newRow("redirection with a 2 GB body at start-up") << twoGb << false << false << false << Box::None << QString();
        // Without a stated length the client cannot refuse the feed up front; it has to notice the
        // excess while reading and stop there.
        QTest::newRow("2 GB feed without length on request")
            << qint64(0) << true << false << true << Box::Error << QStringLiteral("The update feed is not a valid document.");
        QTest::newRow("2 GB feed without length at start-up") << qint64(0) << true << false << false << Box::None << QString();
        // A dripping feed keeps sending a little, so it is never silent for long and a limit on
        // silence alone does not end it. The deadline for the whole check has to, which is why the
        // reason differs from that of the stalled feed.
        QTest::newRow("dripping feed on request")
            << qint64(0) << false << true << true << Box::Error
            << QStringLiteral("The update feed did not answer within 1 second.");
        QTest::newRow("dripping feed at start-up") << qint64(0) << false << true << false << Box::None << QString();
    }
    void feedBoundedWhateverTheServerSends()
    {
        QFETCH(qint64, redirectBody);
        QFETCH(bool, endless);
        QFETCH(bool, drip);
        QFETCH(bool, manual);
        QFETCH(Box, box);
        QFETCH(QString, reason);
        FeedOptions options;
        // The feed offers the version the updater already has. The redirection rows can thus
        // succeed without an offer, and updateAvailable() must be false in every row.
        options.latestVersion = OwnVersion;
        options.feedRedirects = redirectBody > 0 ? 1 : 0;
        options.redirectBodySize = std::size_t(redirectBody);
        if (endless)
            options.feedMode = FeedMode::Endless;
        options.dripFeed = drip;
        options.dripIntervalMs = 200;
        FeedServer server(options);
        QVERIFY(server.start());
        FakeUpdateUi ui;
        auto updater = makeUpdater(server);
        updater->setNotifyOnFinish(manual);
        // A short deadline where the feed drips (far shorter than its 100000 bytes take).
        UpdateNetwork::setDeadlineCap(drip ? 1000 : 0);
        // As in misbehavingFeed, the deadline is reset before the result is checked, so that a
        // failure here does not shorten later checks.
        const bool done = runCheck(updater.get());
        UpdateNetwork::setDeadlineCap(0);
        QVERIFY(done);
        QVERIFY(!updater->updateAvailable());
        if (box == Box::None) {
            QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.texts().join(QLatin1Char('\n'))));
        } else {
            QCOMPARE(ui.messages().size(), 1);
            QCOMPARE(boxKind(ui.messages().first()), box);
        }
        if (!reason.isEmpty())
            QCOMPARE(ui.messages().first().informativeText, reason);
        // The check never held more than the largest feed and one read buffer...
        qInfo("largest feed body held: %lld bytes", updater->largestBuffered());
        QVERIFY(updater->largestBuffered() <= UpdateNetwork::MaxFeedSize + UpdateNetwork::ReadBufferSize);
        // ...and the client stopped taking the body far short of what the server had to send:
        // what it sent is no more than the largest feed and the sockets' buffers.
        // (On loopback those grow to tens of megabytes; a client that read on took about 1 GB.)
        QVERIFY(server.waitForAnswers(30000));
        // The byte counts are final only once the server has finished its answers, hence the wait
        // just before. It allows 30 seconds because the server has to notice that the client has
        // gone.
        for (const FeedServerTool::LoggedRequest &request : server.requestLog()) {
            qInfo("%s: %llu bytes sent", request.line().c_str(), request.bodySent);
            // The limit is 134217728 bytes, about a fifteenth of the 2000000000 the server would
            // send. That leaves room for what the sockets buffer and still catches a client that
            // reads on.
            QVERIFY2(request.bodySent < 128ull * 1024 * 1024, request.line().c_str());
        }
        // One request for the feed, and one more where it is redirected; a client that tried again
        // after a failure would exceed this.
        QCOMPARE(int(server.requestLog().size()), options.feedRedirects + 1);
    }

    // The lines the feed server tells a user to put into the settings file give the program
    // the server's key.
    void feedServerSettingsLinesSetTheKey()
    {
        // The server is not started: the test needs only its key and the text of its instructions.
        FeedServer server;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Points user settings of both formats to a directory of this test's own, so that the file
        // written below is the one the program reads and the user's real settings stay untouched.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
        // Asking QSettings for the file name avoids spelling out a path that depends on the
        // platform. The directory below it does not exist yet, so it is created before the file is
        // opened.
        const QString path = QSettings(QStringLiteral("JOL-Tech"), QStringLiteral("JOL-Telemetry")).fileName();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        {
            // The file lives in a block of its own: leaving the block closes it and writes its
            // contents out before the key is read.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file already has a group with an entry, like that of a program in use, and the
            // server's lines are added behind it. They must work there and not only in an empty
            // file.
            file.write("[General]\nlanguage=en\n\n");
            file.write(QByteArray::fromStdString(FeedServer::settingsLines(server.publicKeyBase64())));
        }
        // The key is read while the settings still point to this test's directory. They go back to
        // the shared one before the comparison, which may leave the function.
        const QByteArray key = UpdateSettings::publicKeyBytes();
        UpdateTest::isolate(m_settings);
        QCOMPARE(key.toBase64(), QByteArray::fromStdString(server.publicKeyBase64()));
    }

    // The server logs each request with the bytes of its body.
    void feedServerLogsRequestBodies()
    {
        FeedServer server;
        QVERIFY(server.start());
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(qs(server.baseUrl() + "/upload")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
        QNetworkReply *reply = manager.post(request, QByteArray(1234, 'x'));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(10000));
        reply->deleteLater();
        // The client can see its reply finished before the server has completed its log entry, so
        // the log is read only after the server reports its answers as ended.
        QVERIFY(server.waitForAnswers(10000));
        const std::vector<FeedServerTool::LoggedRequest> log = server.requestLog();
        QCOMPARE(int(log.size()), 1);
        QCOMPARE(log.front().bodySize, std::size_t(1234));
        // The server has no answer for this path and logs it as "unknown", yet it still reads and
        // counts the body.
        QCOMPARE(qs(log.front().line()), QStringLiteral("POST /upload (1234 bytes) -> unknown"));
    }

    void offerTextsAndRequest_data()
    {
        QTest::addColumn<bool>("mandatory");
        QTest::newRow("optional") << false;
        QTest::newRow("mandatory") << true;
    }
    void offerTextsAndRequest()
    {
        QFETCH(bool, mandatory);
        FeedOptions options;
        options.latestVersion = "2.3.1";
        options.changelog = "Faster charts\nNew map";
        // Only the mandatory flag differs between the rows. The fake answers No, so both rows go
        // through the declining branch; the accepting one is covered by
        // acceptedOfferOpensOnlySafeLinks.
        options.mandatory = mandatory;
        FeedServer server(options);
        QVERIFY(server.start());
        FakeUpdateUi ui;
        auto updater = makeUpdater(server);
        QVERIFY(runCheck(updater.get()));

        QCOMPARE(ui.messages().size(), 1);
        const UserPrompts::Message m = ui.messages().first();
        QCOMPARE(m.text, QStringLiteral("<h3>Version 2.3.1 has been released!</h3>"));
        // The longer text warns of what declining does, and the count of quit requests below
        // checks that the warning is true.
        QCOMPARE(m.informativeText,
                 mandatory ? QStringLiteral("Would you like to download the update now? This is a "
                                            "mandatory update, exiting now will close the application")
                           : QStringLiteral("Would you like to download the update now?"));
        QCOMPARE(m.detailedText, QStringLiteral("Changelog :\n Faster charts\nNew map"));
        QCOMPARE(m.buttons, UserPrompts::Buttons::YesNo);
        // This is the button the box preselects, not the answer given: the fake still declines,
        // otherwise no quit request could be counted for the mandatory update.
        QVERIFY(m.acceptByDefault);
        QCOMPARE(m.icon, UserPrompts::Icon::Information);
        QVERIFY(m.richText);
        QCOMPARE(m.window, nullptr);
        // Declining a mandatory update quits; declining an optional one does nothing.
        QCOMPARE(ui.quitRequests, mandatory ? 1 : 0);
        QCOMPARE(updater->mandatoryUpdate(), mandatory);
        QCOMPARE(updater->latestVersion(), QStringLiteral("2.3.1"));
        QCOMPARE(updater->changelog(), QStringLiteral("Faster charts\nNew map"));
        QCOMPARE(qs(server.lastUserAgent()), QStringLiteral("JOL-Telemetry/2.2.18 (Qt; UpdateHub)"));
        QCOMPARE(server.hits(FeedServer::feedPath()), 1);
    }

    // The real box, driven: what the user sees is what the description says.
    void desktopBoxShowsTheOffer()
    {
        FeedOptions options;
        options.latestVersion = "2.3";
        // The changelog goes into the box's detailed text, which QMessageBox shows as plain text.
        // It is therefore expected unescaped, tags included, although the box itself is rich text.
        options.changelog = "<b>not bold</b>";
        FeedServer server(options);
        QVERIFY(server.start());
        auto updater = makeUpdater(server);
        // The application's own boxes.
        DialogPrompts dialogs;
        // The previous prompts are put back before the first check that can leave the function,
        // because dialogs is a local object and must not stay installed after its end.
        UserPrompts *const previous = UserPrompts::install(&dialogs);
        QString text, informative, detailed;
        // The starting values differ from the expected ones, so a box that never appeared fails
        // the comparisons and does not pass by accident.
        Qt::TextFormat format = Qt::AutoText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QTimer poll;
        // A modal box runs an event loop of its own inside the check, and the timer keeps firing
        // in it. That is how the test reaches a box while runCheck is still waiting.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            text = box->text();
            informative = box->informativeText();
            detailed = box->detailedText();
            format = box->textFormat();
            icon = box->icon();
            defaultButton = box->standardButton(box->defaultButton());
            // Everything is copied out before the click, as the box may be gone once it is
            // answered. Without the click the box would stay open and the check would not go on.
            box->button(QMessageBox::No)->click();
        });
        poll.start(20);
        // The timer already runs when the check starts; once the box is open, control does not
        // come back here until it has been answered.
        const bool checked = runCheck(updater.get());
        poll.stop();
        UserPrompts::install(previous);
        QVERIFY(checked);
        QCOMPARE(text, QStringLiteral("<h3>Version 2.3 has been released!</h3>"));
        QCOMPARE(informative, QStringLiteral("Would you like to download the update now?"));
        QCOMPARE(detailed, QStringLiteral("Changelog :\n <b>not bold</b>"));
        QCOMPARE(format, Qt::RichText);
        QCOMPARE(icon, QMessageBox::Information);
        QCOMPARE(defaultButton, QMessageBox::Yes);
    }

    // A text from the feed in a box built as rich text reaches the screen as it was written:
    // escaped for the box, read back as the feed had it (entities included, which a label left
    // to guess its format would show escaped when no tag is near).
    void desktopBoxShowsFeedTextAsWritten_data()
    {
        QTest::addColumn<QString>("link");
        // The link contains both markup and entities and is no https address. Accepting the offer
        // therefore does not open it but brings up a second box that quotes it.
        QTest::newRow("tags and entities") << "javascript:alert('<b>bold</b> &amp; <h1>big</h1>')";
        QTest::newRow("entities only") << "javascript:alert('Fish &amp; Chips &copy; R&D')";
    }
    void desktopBoxShowsFeedTextAsWritten()
    {
        QFETCH(QString, link);
        FeedOptions options;
        options.latestVersion = "2.3";
        options.openUrl = link.toStdString();
        FeedServer server(options);
        QVERIFY(server.start());
        auto updater = makeUpdater(server);
        DialogPrompts dialogs;
        UserPrompts *const previous = UserPrompts::install(&dialogs);
        BoxReader reader;
        // Yes is needed to get past the offer: the link is looked at only after the user accepts.
        reader.answer = QMessageBox::Yes;
        const bool checked = runCheck(updater.get());
        UserPrompts::install(previous);
        QVERIFY(checked);
        // First the offer, then the refusal. The reader gives the text as seen on screen, so the
        // titles appear here without the heading tags that the other tests expect.
        QCOMPARE(reader.shown.size(), 2);
        QCOMPARE(reader.shown.at(0).text, QStringLiteral("Version 2.3 has been released!"));
        QCOMPARE(reader.shown.at(1).text, QStringLiteral("The update's link was not opened."));
        QCOMPARE(reader.shown.at(1).informative, QStringLiteral("Only secure (https) links are opened: ") + link);
    }

    void latestVersionBoxTexts()
    {
        FeedOptions options;
        options.latestVersion = OwnVersion;
        FeedServer server(options);
        QVERIFY(server.start());
        FakeUpdateUi ui;
        auto updater = makeUpdater(server);
        // Without this flag a check that finds nothing new shows no box, and there would be no
        // text to compare.
        updater->setNotifyOnFinish(true);
        QVERIFY(runCheck(updater.get()));
        QCOMPARE(ui.messages().size(), 1);
        const UserPrompts::Message m = ui.messages().first();
        QCOMPARE(m.text, QStringLiteral("<h3>You are running the latest version.</h3>"));
        QCOMPARE(m.informativeText, QStringLiteral("No updates are available for the moment"));
        QCOMPARE(m.buttons, UserPrompts::Buttons::Close);
    }

    // "mandatory-update" replaces the flag only when the feed has the member.
    void mandatoryFlagKeptWithoutMember_data()
    {
        QTest::addColumn<bool>("before");
        QTest::addColumn<int>("member"); // -1 absent, 0 false, 1 true
        QTest::addColumn<bool>("after");
        QTest::newRow("absent keeps false") << false << -1 << false;
        QTest::newRow("absent keeps true") << true << -1 << true;
        QTest::newRow("false clears") << true << 0 << false;
        QTest::newRow("true sets") << false << 1 << true;
    }
    void mandatoryFlagKeptWithoutMember()
    {
        QFETCH(bool, before);
        QFETCH(int, member);
        FeedOptions options;
        // The feed has nothing newer, so there is no offer that could be declined and no request
        // to quit. The flag is taken from the feed all the same.
        options.latestVersion = OwnVersion;
        // With -1 the option keeps its initial state and the server sends no such member; 0 and 1
        // send it as false and true.
        if (member >= 0)
            options.mandatory = member == 1;
        FeedServer server(options);
        QVERIFY(server.start());
        FakeUpdateUi ui;
        auto updater = makeUpdater(server);
        updater->setMandatoryUpdate(before);
        QVERIFY(runCheck(updater.get()));
        QTEST(updater->mandatoryUpdate(), "after");
    }

    // Accepting the offer: a web page wins over the download; only https links are opened.
    void acceptedOfferOpensOnlySafeLinks_data()
    {
        // An empty "opened" cell means that the link is refused. An empty "downloadUrl" leaves the
        // server's own installer address in the feed.
        QTest::addColumn<QString>("openUrl");
        QTest::addColumn<bool>("downloader");
        QTest::addColumn<QString>("downloadUrl");
        QTest::addColumn<QString>("opened");
        QTest::newRow("web page instead of download")
            << "https://www.example.com/jol/update" << true << "" << "https://www.example.com/jol/update";
        QTest::newRow("plain http page refused") << "http://www.example.com/jol" << true << "" << "";
        QTest::newRow("script link refused") << "javascript:alert(1)" << true << "" << "";
        QTest::newRow("local file link refused") << "file:///etc/passwd" << true << "" << "";
        // With the downloader switched off, the installer's address is handed to the browser, and
        // it has to pass the same https rule as a web page.
        QTest::newRow("no dialog: installer address in the browser")
            << "" << false << "https://www.example.com/JOL_Setup.exe" << "https://www.example.com/JOL_Setup.exe";
        QTest::newRow("no dialog: plain http installer refused")
            << "" << false << "http://www.example.com/JOL_Setup.exe" << "";
    }
    void acceptedOfferOpensOnlySafeLinks()
    {
        QFETCH(QString, openUrl);
        QFETCH(bool, downloader);
        QFETCH(QString, downloadUrl);
        QFETCH(QString, opened);
        FeedOptions options;
        options.latestVersion = "2.3";
        options.openUrl = openUrl.toStdString();
        if (!downloadUrl.isEmpty())
            options.downloadUrl = downloadUrl.toStdString();
        FeedServer server(options);
        QVERIFY(server.start());
        FakeUpdateUi ui;
        // Set before the check, since the offer is answered while the check runs.
        ui.prompts.expectYesNo(true);
        auto updater = makeUpdater(server);
        updater->setDownloaderEnabled(downloader);
        QVERIFY(runCheck(updater.get()));

        if (opened.isEmpty()) {
            QVERIFY(ui.openedUrls.isEmpty());
            // The offer and then a warning about the refused link: the user accepted something, so
            // a refusal must not go unnoticed.
            QCOMPARE(ui.messages().size(), 2);
            QCOMPARE(ui.messages().at(1).icon, UserPrompts::Icon::Warning);
            // The refused link is shown escaped, never as a live link.
            QVERIFY(!ui.messages().at(1).informativeText.contains(QLatin1Char('<')));
        } else {
            QCOMPARE(ui.openedUrls, QList<QUrl>{QUrl(opened)});
            QCOMPARE(ui.messages().size(), 1);
        }
        // Holds in every row: either a web page replaces the download or there is no downloader to
        // fetch the file.
        QCOMPARE(server.hits("/downloads/JOL_Setup.exe"), 0);
        if (updater->downloader())
            QVERIFY(!updater->downloader()->isDownloading());
    }

    void feedTextsAreEscaped()
    {
        FeedOptions options;
        // The version begins with 9, which is more than the updater's 2, so the comparison is
        // settled at the first part and the offer appears with the markup in its title.
        options.latestVersion = "9.<a href='https://evil.example.com'>x</a>";
        FeedServer server(options);
        QVERIFY(server.start());
        FakeUpdateUi ui;
        auto updater = makeUpdater(server);
        QVERIFY(runCheck(updater.get()));
        QCOMPARE(ui.messages().size(), 1);
        const QString text = ui.messages().first().text;
        QVERIFY2(!text.contains(QLatin1String("<a ")), qPrintable(text));
        // Angle brackets have to be escaped. Whether the apostrophe is escaped too is left open,
        // because it makes no difference outside a tag.
        QVERIFY(text.contains(QLatin1String("9.&lt;a href=&#x27;https://evil.example.com&#x27;&gt;x&lt;/a&gt;"))
                || text.contains(QLatin1String("9.&lt;a href='https://evil.example.com'&gt;x&lt;/a&gt;")));
    }

    // A temporary redirection (302, 307) holds for the check that met it: the next check asks
    // the feed's own address again. A permanent one (301, 308) moves the feed. The end of a
    // check names the address it finally read.
    void redirectHoldsByItsKind_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("moves");
        QTest::newRow("302") << 302 << false;
        QTest::newRow("307") << 307 << false;
        QTest::newRow("301") << 301 << true;
        QTest::newRow("308") << 308 << true;
    }
    void redirectHoldsByItsKind()
    {
        QFETCH(int, status);
        QFETCH(bool, moves);
        FeedOptions options;
        // Nothing newer and no request by the user, so no box interrupts the two checks.
        options.latestVersion = OwnVersion;
        options.feedRedirects = 2;
        options.redirectStatus = status;
        FeedServer server(options);
        QVERIFY(server.start());
        FakeUpdateUi ui;
        auto updater = makeUpdater(server);
        const QString feed = qs(server.feedUrl());
        const QString target = qs(server.baseUrl() + "/r/feed/2");
        // The same updater checks twice, as only the second check shows whether the first one
        // changed its address. With 301 the feed's path has one hit after both rounds; with 302 it
        // has one and then two. The last target is read once per round in either case.
        for (int check = 1; check <= 2; ++check) {
            // runCheck keeps its spy to itself, so a second one is needed to read the address that
            // the signal carries.
            QSignalSpy finished(updater.get(), &Updater::checkingFinished);
            QVERIFY(runCheck(updater.get()));
            QCOMPARE(finished.first().first().toString(), target);
            QCOMPARE(updater->url(), moves ? target : feed);
            QCOMPARE(server.hits(FeedServer::feedPath()), moves ? 1 : check);
            QCOMPARE(server.hits("/r/feed/2"), check);
        }
        QVERIFY(ui.messages().isEmpty());
    }

    // "Check for updates" while the start-up check still runs (a feed that drips) joins that
    // check: one request, one box for the click; the start-up check's own failure stays silent.
    // While the box is open, the check's connection is closed.
    void oneBoxPerClick_data()
    {
        QTest::addColumn<int>("clicks");
        QTest::newRow("one click while the start-up check drips") << 1;
        QTest::newRow("two clicks while it drips") << 2;
    }
    void oneBoxPerClick()
    {
        QFETCH(int, clicks);
        FeedOptions options;
        options.latestVersion = "2.3";
        options.dripFeed = true;
        options.dripIntervalMs = 100;
        FeedServer server(options);
        QVERIFY(server.start());
        FakeUpdateUi ui;
        // The boxes, each asking the server, without a turn of the event loop, whether every
        // answer has ended: the connection is closed while the box is open.
        struct BoxWatch : UserPrompts
        {
            FeedServer *server = nullptr;
            QStringList told;
            QList<bool> closedWhileOpen;
            QString askSavePath(const FileRequest &) override { return {}; }
            QString askOpenPath(const FileRequest &) override { return {}; }
            bool ask(const Message &) override { return false; }
            void tell(const Message &message) override
            {
                told << message.informativeText;
                // waitForAnswers blocks this thread without running the event loop. If closing the
                // connection still needed an event here, the wait would end in failure, so true
                // proves that it was closed before the box opened.
                closedWhileOpen << server->waitForAnswers(5000);
            }
        } boxes;
        boxes.server = &server;
        // Takes the place of the fake's own prompts for this test; the previous ones return before
        // the first check that can leave the function.
        UserPrompts *previous = UserPrompts::install(&boxes);
        auto updater = makeUpdater(server);
        QSignalSpy finished(updater.get(), &Updater::checkingFinished);
        UpdateNetwork::setDeadlineCap(1000);
        updater->checkForUpdates(); // the start-up check
        for (int click = 0; click < clicks; ++click) {
            // A click is the flag followed by a check, as in the menu. The flag is set while the
            // start-up check is already running and has to count for how that check ends.
            updater->setNotifyOnFinish(true);
            updater->checkForUpdates();
        }
        const bool ended = finished.wait(20000);
        // Every request the server had has ended by now, however many the clicks made.
        const bool allEnded = server.waitForAnswers(5000);
        // Gives anything still queued, such as a second end signal or a second box, the chance to
        // arrive. Only then do the counts of one below mean something.
        QCoreApplication::processEvents();
        UpdateNetwork::setDeadlineCap(0);
        UserPrompts::install(previous);
        QVERIFY(ended);
        QVERIFY(allEnded);
        // The list must hold exactly one text, also for two clicks. The second in it comes from
        // the deadline of 1000 ms set above.
        QCOMPARE(boxes.told, QStringList{QStringLiteral("The update feed did not answer within 1 second.")});
        QCOMPARE(boxes.closedWhileOpen, QList<bool>{true});
        QCOMPARE(finished.count(), 1);
        QCOMPARE(int(server.requestLog().size()), 1);
        QVERIFY(!updater->updateAvailable());
    }

    // Plain http is refused as a redirection target unless the tests allow loopback.
    void insecureRedirectIsRefused()
    {
        FeedOptions options;
        options.latestVersion = "2.3";
        FeedServer server(options);
        QVERIFY(server.start());
        // The server's address is known only once it runs, so the target is filled in afterwards
        // and the options are handed over a second time.
        options.feedRedirectTarget = server.baseUrl() + "/r/feed/1";
        server.setOptions(options);
        FakeUpdateUi ui;
        auto updater = makeUpdater(server);
        updater->setNotifyOnFinish(true);
        UpdateNetwork::setLoopbackHttpAllowed(false);
        const bool done = runCheck(updater.get());
        // Switched on again before anything is checked: the other tests fetch their feeds from
        // loopback over plain http and would all be refused without it.
        UpdateNetwork::setLoopbackHttpAllowed(true);
        QVERIFY(done);
        QCOMPARE(server.hits("/r/feed/1"), 0);
        QVERIFY(!updater->updateAvailable());
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(boxKind(ui.messages().first()), Box::Error);
    }

    // The feed's own address obeys the redirection rule: plain http only on loopback, and
    // only with the test switch or the environment switch the feed server's instructions name.
    void firstFeedRequestNeedsHttps_data()
    {
        QTest::addColumn<bool>("testSwitch");
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<bool>("fetched");
        QTest::newRow("no switch") << false << QByteArray() << false;
        // The value counts, not the mere presence of the variable: "1" allows plain http on
        // loopback, "0" does not.
        QTest::newRow("environment switch") << false << QByteArray("1") << true;
        QTest::newRow("environment switch off") << false << QByteArray("0") << false;
        QTest::newRow("test switch") << true << QByteArray() << true;
    }
    void firstFeedRequestNeedsHttps()
    {
        QFETCH(bool, testSwitch);
        QFETCH(QByteArray, environment);
        QFETCH(bool, fetched);
        FeedOptions options;
        options.latestVersion = "2.3";
        FeedServer server(options);
        QVERIFY(server.start());
        FakeUpdateUi ui;
        auto updater = makeUpdater(server);
        updater->setNotifyOnFinish(true);
        UpdateNetwork::setLoopbackHttpAllowed(testSwitch);
        // An empty cell leaves the variable unset, so that the rows without it test its absence
        // and not an empty value.
        if (!environment.isEmpty())
            qputenv("JOL_UPDATE_ALLOW_LOOPBACK_HTTP", environment);
        const bool done = runCheck(updater.get());
        // Both switches return to the state the other tests rely on before the first check that
        // can leave the function.
        qunsetenv("JOL_UPDATE_ALLOW_LOOPBACK_HTTP");
        UpdateNetwork::setLoopbackHttpAllowed(true);
        QVERIFY(done);
        QCOMPARE(server.hits("/joltech/jolUpdates/main/jolUpdates.json") > 0, fetched);
        QCOMPARE(updater->updateAvailable(), fetched);
        QCOMPARE(ui.messages().size(), 1);
        // The user asked for this check, so a refused address is reported as an error and does not
        // just end in silence.
        QCOMPARE(boxKind(ui.messages().first()), fetched ? Box::Offer : Box::Error);
    }

    // Whatever the switches, a plain http feed elsewhere than on loopback is never fetched.
    void remoteHttpFeedRefused()
    {
        // The switch is on so that the rule is tested at its most lenient. Only the rule is asked
        // and no request is sent, so the test needs no network.
        qputenv("JOL_UPDATE_ALLOW_LOOPBACK_HTTP", "1");
        QVERIFY(!UpdateNetwork::isAllowedRemote(QUrl(QStringLiteral("http://192.0.2.1/feed.json"))));
        QVERIFY(!UpdateNetwork::isAllowedRemote(QUrl(QStringLiteral("http://example.org/feed.json"))));
        QVERIFY(UpdateNetwork::isAllowedRemote(QUrl(QStringLiteral("http://127.0.0.1:8080/feed.json"))));
        qunsetenv("JOL_UPDATE_ALLOW_LOOPBACK_HTTP");
    }

    void hubKeepsOneUpdaterPerAddressAndForwards()
    {
        FeedOptions options;
        options.latestVersion = OwnVersion;
        FeedServer server(options);
        QVERIFY(server.start());
        FakeUpdateUi ui;
        UpdateHub *hub = UpdateHub::instance();
        const QString url = qs(server.feedUrl());
        Updater *first = hub->updaterForUrl(url);
        QCOMPARE(hub->updaterForUrl(url), first);
        // The whole address is the key, query included. Other tests use this to get an updater of
        // their own from the shared hub by adding "?jol" or "?quit".
        QVERIFY(hub->updaterForUrl(url + QStringLiteral("?other")) != first);
        QCOMPARE(first->url(), url);

        // The hub's calls take the address and pass the rest on to the updater registered for it.
        // Its signals carry the address too, so a listener can tell the checks apart.
        hub->setModuleVersion(url, QString::fromLatin1(OwnVersion));
        hub->setNotifyOnFinish(url, true);
        QVERIFY(hub->getNotifyOnFinish(url));
        QSignalSpy finished(hub, &UpdateHub::checkingFinished);
        hub->checkForUpdates(url);
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toString(), url);
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(boxKind(ui.messages().first()), Box::Latest);
    }

    void jolUpdaterDrivesTheHub()
    {
        FeedOptions options;
        options.latestVersion = "2.2.17";
        FeedServer server(options);
        QVERIFY(server.start());
        FakeUpdateUi ui;
        const QString url = qs(server.feedUrl()) + QStringLiteral("?jol");
        JolUpdater updater(url);
        QCOMPARE(updater.parent(), nullptr);
        QVERIFY(!updater.notifyOnFinish());
        Updater *inner = UpdateHub::instance()->updaterForUrl(url);
        // These are the settings JolUpdater is expected to have made in the hub's updater when it
        // was constructed; the test has only looked the updater up.
        QVERIFY(inner->notifyOnUpdate());
        QVERIFY(inner->downloaderEnabled());
        QVERIFY(!inner->mandatoryUpdate());
        // The feed has 2.2.17 and the updater 2.2.18, so the user's own version is ahead and the
        // check ends with "latest version".
        inner->setModuleVersion(QString::fromLatin1(OwnVersion));

        // Start-up check: nothing to say.
        QSignalSpy finished(UpdateHub::instance(), &UpdateHub::checkingFinished);
        updater.checkForUpdate();
        QVERIFY(finished.wait(10000));
        QVERIFY(ui.messages().isEmpty());

        // The menu's check: the flag goes up once, and the result is told.
        QSignalSpy changed(&updater, &JolUpdater::notifyOnFinishChanged);
        updater.setNotifyOnFinish(true);
        updater.setNotifyOnFinish(true);
        // Setting the flag to the value it already has is no change and must not emit the signal
        // again.
        QCOMPARE(changed.count(), 1);
        QVERIFY(inner->notifyOnFinish());
        updater.checkForUpdate();
        // The spy still holds the first check's signal, but wait() returns true only for a new
        // one, so this does wait for the second check.
        QVERIFY(finished.wait(10000));
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(boxKind(ui.messages().first()), Box::Latest);
    }

    void jolUpdaterWithoutFeedStaysOffline()
    {
        FakeUpdateUi ui;
        const int registered = UpdateHub::instance()->registeredUrls().size();
        // The braces matter: with round brackets the line would declare a function that returns a
        // JolUpdater, and no object would be made.
        JolUpdater updater{QString()};
        updater.checkForUpdate();
        QSignalSpy changed(&updater, &JolUpdater::notifyOnFinishChanged);
        updater.setNotifyOnFinish(true);
        QVERIFY(updater.notifyOnFinish());
        QCOMPARE(changed.count(), 1);
        // The second check runs with the flag raised. Even then an empty address gives no error
        // box, unlike a feed that cannot be reached.
        updater.checkForUpdate();
        // A check would report through the event loop, so the loop runs for a moment to let an
        // unwanted box appear.
        QTest::qWait(50);
        QVERIFY(ui.messages().isEmpty());
        // The empty address must not be entered in the hub either.
        QCOMPARE(UpdateHub::instance()->registeredUrls().size(), registered);
    }

    // The opened installer ends the event loop with code 0.
    void openedInstallerEndsTheEventLoop()
    {
        FeedServer server;
        QVERIFY(server.start());
        // Nothing is called on this object; it only has to be alive when the hub emits its signal.
        JolUpdater updater(qs(server.feedUrl()) + QStringLiteral("?quit"));
        QEventLoop loop;
        // A timer of 0 ms fires once the loop below is running. Emitting the signal right here
        // would come too early, as a loop that has not started cannot be ended.
        QTimer::singleShot(0, UpdateHub::instance(), [] { Q_EMIT UpdateHub::instance()->downloadOpened(); });
        // If nothing ends the loop, it ends itself after five seconds with 7, so a missing
        // reaction shows up as a wrong code and the test does not hang.
        QTimer::singleShot(5000, &loop, [&loop] { loop.exit(7); });
        QCOMPARE(loop.exec(), 0);
    }
};

// The tests that open real message boxes need the QApplication this macro creates when widgets are
// in use. The moc file is included below because the class with Q_OBJECT is defined in a source
// file and not in a header.
QTEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
