/*
 * Runs the Downloader dialog against a local FeedServer and checks the requests it makes, the
 * files it leaves, the texts it shows and the signals it emits. A test sets the server's options,
 * starts it, stores its public key in the settings, puts a FakeUpdateUi in place for prompts and
 * installer opening, then starts a download and turns the event loop until it ends. The settings
 * key, the installed prompts and the UpdateNetwork limits are shared by the whole process, so a
 * test that changes a limit or the prompts puts it back before its final checks. Server and fake
 * interface are declared before the Downloader, which is therefore destroyed first.
 */
#include "updatetestsupport.h"

#include "app/dialogprompts.h"
#include "update/downloader.h"
#include "update/updater.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <memory>

using FeedServerTool::FeedOptions;
using FeedServerTool::FeedServer;
using FeedServerTool::SignatureMode;
using UpdateTest::qs;

namespace {
// The name is the objectName of a QLabel anywhere below the form. It has to exist, as the result
// of findChild is used without a null check.
QString label(const Downloader &d, const char *name)
{
    return d.findChild<QLabel *>(QLatin1String(name))->text();
}

// The pointer belongs to the form and is valid only while the Downloader lives.
QProgressBar *bar(const Downloader &d)
{
    return d.findChild<QProgressBar *>(QStringLiteral("progressBar"));
}

QPushButton *button(const Downloader &d, const char *name)
{
    return d.findChild<QPushButton *>(QLatin1String(name));
}

// A file that cannot be opened reads as empty, just like an empty one, so tests that care about
// the difference check that the file exists as well.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held, since WriteOnly truncates. A failed check marks the running test as
// failed but returns from this helper only.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(data), qint64(data.size()));
}

// Passes the size along, so that zero bytes inside an installer do not cut it short.
QByteArray bytes(const std::string &s)
{
    return QByteArray(s.data(), int(s.size()));
}
} // namespace

// One test object serves all the rows: the settings folder lasts for the whole run, the download
// folder for one row. Functions with a _data twin run once per row of its table, and the column
// names there must match those given to QFETCH and QTEST.
class TestDownloader : public QObject
{
    Q_OBJECT

    QTemporaryDir m_settings;
    // Held by pointer so that init() can swap in a fresh folder; the old one is deleted with its
    // contents when its QTemporaryDir goes.
    std::unique_ptr<QTemporaryDir> m_downloads;

    // Sets up a Downloader as a feed offer would, but saving into the row's temporary folder
    // instead of the user's own Downloads. The id given here comes back as the first argument of
    // downloadFinished.
    std::unique_ptr<Downloader> makeDownloader(const QString &fileName = QStringLiteral("JOL_Setup.exe"))
    {
        auto d = std::make_unique<Downloader>();
        d->setDownloadDir(m_downloads->path());
        d->setUrlId(QStringLiteral("feed-id"));
        d->setFileName(fileName);
        return d;
    }

    // Starts the download and lets it run to its end (verified, rejected or failed).
    static bool runDownload(Downloader &d, const std::string &url)
    {
        // startDownload() may already have ended the download when it returns, as with a folder
        // that cannot be made; the wait below then finishes at once.
        d.startDownload(QUrl(qs(url)));
        // False means the download was still running after 20 seconds. True says only that it
        // ended, not how, so callers look at the files, signals and messages.
        return QTest::qWaitFor([&d] { return !d.isDownloading(); }, 20000);
    }

    // Hidden files are listed too, so a leftover under a dotted name would be noticed. Folders are
    // left out, and the order by name makes the list comparable with a fixed one.
    QStringList downloadedFiles() const
    {
        return QDir(m_downloads->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Recognises the prompt by its informative text, because its main text differs between
    // optional and mandatory updates.
    static bool isInstallPrompt(const UserPrompts::Message &m)
    {
        return m.informativeText == QLatin1String("Click \"OK\" to begin installing the update");
    }

    // The question in the program's own box, left open by the user: it closes when the download
    // arrives, and the install prompt that follows is accepted.
    void programBoxClosesWhenTheDownloadEnds()
    {
        // The delay between chunks stretches the download, so that it is still running when Stop
        // is clicked and ends while the question is open.
        FeedOptions options;
        options.chunkDelayMs = 40;
        FeedServer server(options);
        QVERIFY(server.start());
        UpdateSettings::setPublicKey(qs(server.publicKeyBase64()));
        FakeUpdateUi ui;
        // Installed after the fake interface, so questions appear as real message boxes while the
        // opening of the installer is still recorded by ui.
        DialogPrompts dialogs;
        UserPrompts *const previous = UserPrompts::install(&dialogs);
        // An event filter on the application sees the message boxes without knowing who creates
        // them. It notes their texts in the order shown and decides by the text how each is
        // answered.
        struct Boxes : QObject
        {
            QStringList shown;
            // QPointer turns null when the box is destroyed, which is how the test learns that the
            // question went away without an answer.
            QPointer<QMessageBox> question;
            bool eventFilter(QObject *object, QEvent *event) override
            {
                // The filter is called for the events of all objects in this thread; whatever is
                // not a message box being shown passes through untouched.
                auto *box = qobject_cast<QMessageBox *>(object);
                if (!box || event->type() != QEvent::Show)
                    return false;
                // Recorded before the box is answered, so the list keeps the order of appearance
                // even if one box opens while another is closing.
                shown << box->text();
                if (box->text().contains(QLatin1String("cancel the download")))
                    question = box; // left open
                else
                    QMetaObject::invokeMethod(box, [box] { box->button(QMessageBox::Ok)->click(); }, Qt::QueuedConnection);
                // False lets the Show event go on to the box. The OK click is queued for the same
                // reason: it comes once the box has finished showing and its event loop runs, and
                // it is dropped if the box is destroyed before that.
                return false;
            }
        } boxes;
        qApp->installEventFilter(&boxes);
        auto d = makeDownloader();
        // The spy is connected before the start, so the signal is counted even if it comes while
        // the click on Stop has not returned yet.
        QSignalSpy opened(d.get(), &Downloader::downloadOpened);
        d->startDownload(QUrl(qs(server.installerUrl())));
        // " of " appears in the label once progress with a known total has been reported, as in
        // "(1 KB of 2 KB)". From then on the download is under way. The result is kept rather than
        // checked here, because the filter and the prompts must be restored first.
        const bool started = QTest::qWaitFor([&d] { return label(*d, "downloadLabel").contains(QLatin1String(" of ")); }, 10000);
        if (started)
            button(*d, "stopButton")->click(); // returns once the question's box has closed
        // The filter and the dialogs are locals of this function, and a failing QVERIFY returns at
        // once, so both are taken out before the first check.
        qApp->removeEventFilter(&boxes);
        UserPrompts::install(previous);
        QVERIFY(started);
        // value(0) gives an empty string when no box was shown, so that case fails the comparison
        // instead of reading past the list.
        QCOMPARE(boxes.shown.value(0), QStringLiteral("Are you sure you want to cancel the download?"));
        // The question and then the install prompt: a third box would mean that the ended download
        // was reported or asked about again.
        QCOMPARE(boxes.shown.size(), 2);
        // Nobody answered this box, so it can only be gone because the end of the download closed
        // it.
        QVERIFY(boxes.question.isNull());
        QCOMPARE(opened.count(), 1);
        QCOMPARE(ui.openedInstallers, QStringList{QDir(m_downloads->path()).filePath(QStringLiteral("JOL_Setup.exe"))});
    }

private Q_SLOTS:
    // Runs once, before the tests. Name and version are set for the application because the
    // User-Agent expected in acceptedOfferDownloadsAndOpens, "JOL-Telemetry/2.2.18 (Qt;
    // UpdateHub)", contains both.
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("JOL-Telemetry"));
        QCoreApplication::setApplicationVersion(QStringLiteral("2.2.18"));
        QVERIFY(m_settings.isValid());
        // Must come before anything writes a setting, since init() stores the public key before
        // every row.
        UpdateTest::isolate(m_settings);
    }

    // QtTest calls this before each test function and again for each row of its table, so no row
    // sees files or a key left by the one before.
    void init()
    {
        m_downloads = std::make_unique<QTemporaryDir>();
        QVERIFY(m_downloads->isValid());
        // Starts without a key; a test that expects a verified installer sets the key of its own
        // server, which it knows only once that server is made.
        UpdateSettings::setPublicKey(QString());
    }

    // Uses a plain Downloader, not makeDownloader(), because the default download folder is one of
    // the things checked.
    void formInitialState()
    {
        Downloader d;
        QCOMPARE(d.objectName(), QStringLiteral("Downloader"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Updater"));
        QCOMPARE(d.windowModality(), Qt::ApplicationModal);
        QCOMPARE(label(d, "downloadLabel"), QStringLiteral("Downloading updates"));
        QCOMPARE(label(d, "timeLabel"), QStringLiteral("Time remaining: 0 minutes"));
        QVERIFY(!button(d, "openButton")->isEnabled());
        // isHidden() is used since isEnabled() and isVisible() would not tell this state apart:
        // the form itself is not shown yet, so isVisible() would be false for all its buttons.
        QVERIFY(button(d, "openButton")->isHidden());
        QCOMPARE(button(d, "stopButton")->text(), QStringLiteral("Stop"));
        QVERIFY(!d.findChild<QLabel *>(QStringLiteral("updater_icon"))->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(d.downloadDir(), QDir::homePath() + QStringLiteral("/Downloads/"));
        QVERIFY(!d.isVisible());
    }

    // The expected percentage is cut, not rounded: 100 of 512 is 19.5 and shows 19, 3 of 7 is 42.9
    // and shows 42. The bar reaches 100 only when everything has arrived.
    void progressTexts_data()
    {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("bytes") << qint64(100) << qint64(512) << "Downloading updates (100 bytes of 512 bytes)" << 19;
        // Sizes are cut to whole units of 1024: 2000000 / 1048576 is 1.9 and shows 1 MB, 5000000 /
        // 1048576 is 4.8 and shows 4 MB. The percentage comes from the bytes, 40, not from the
        // shown 1 of 4.
        QTest::newRow("megabytes truncated") << qint64(2000000) << qint64(5000000) << "Downloading updates (1 MB of 4 MB)" << 40;
        QTest::newRow("kilobytes") << qint64(1536) << qint64(2048) << "Downloading updates (1 KB of 2 KB)" << 75;
        QTest::newRow("3 of 7") << qint64(3) << qint64(7) << "Downloading updates (3 bytes of 7 bytes)" << 42;
        // Received and total each choose their own unit: 1023 stays in bytes while 1024 is the
        // first value shown as 1 KB.
        QTest::newRow("byte/KB edge") << qint64(1023) << qint64(1024) << "Downloading updates (1023 bytes of 1 KB)" << 99;
        // The same edge one unit up: 1048575 / 1024 is just under 1024 and shows 1023 KB, and one
        // byte more is 1 MB.
        QTest::newRow("KB/MB edge") << qint64(1048575) << qint64(1048576) << "Downloading updates (1023 KB of 1 MB)" << 99;
        QTest::newRow("done") << qint64(7) << qint64(7) << "Downloading updates (7 bytes of 7 bytes)" << 100;
    }
    void progressTexts()
    {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        Downloader d;
        d.setClock([] { return qint64(0); }); // no time elapsed: the time label stays
        // Called directly, with no server or request, so the texts depend on these two numbers and
        // the clock alone.
        d.updateProgress(received, total);
        QTEST(label(d, "downloadLabel"), "text");
        QTEST(bar(d)->value(), "value");
        // Checked because the bar's range changes to 0..0 when a total is unknown; here it has to
        // be the percentage range.
        QCOMPARE(bar(d)->maximum(), 100);
        QCOMPARE(label(d, "timeLabel"), QStringLiteral("Time remaining: 0 minutes"));
    }

    // A total of -1 is how Qt reports a download whose length the server did not send.
    void unknownTotalShowsBusyBar()
    {
        Downloader d;
        d.updateProgress(4096, -1);
        QCOMPARE(bar(d)->minimum(), 0);
        // Minimum and maximum both 0 make QProgressBar show its busy indicator instead of a
        // percentage.
        QCOMPARE(bar(d)->maximum(), 0);
        // One below the minimum is QProgressBar's value when none has been set, so no percentage
        // was worked out from the unknown total.
        QCOMPARE(bar(d)->value(), -1);
        QCOMPARE(label(d, "downloadLabel"), QStringLiteral("Downloading Updates..."));
        QCOMPARE(label(d, "timeLabel"), QStringLiteral("Time Remaining: Unknown"));
    }

    // The unit changes just above its limit: up to 60 the text is in seconds, up to 7200 in
    // minutes, beyond that in hours. Each limit has a row on it and a row above it.
    void remainingTimeText_data()
    {
        QTest::addColumn<qint64>("remaining");
        QTest::addColumn<QString>("text");
        QTest::newRow("two hours exactly") << qint64(7200) << "120 minutes";
        // 7300 / 3600 is 2.03, given as 2 hours with "about", which the minutes and seconds do
        // without.
        QTest::newRow("just over two hours") << qint64(7300) << "about 2 hours";
        QTest::newRow("ten hours") << qint64(36000) << "about 10 hours";
        QTest::newRow("61 s") << qint64(61) << "1 minute";
        // Minutes are rounded to the nearest: 89 / 60 is 1.48 and gives 1, while 90 / 60 is
        // exactly 1.5 and gives 2.
        QTest::newRow("89 s") << qint64(89) << "1 minute";
        QTest::newRow("90 s") << qint64(90) << "2 minutes";
        QTest::newRow("60 s") << qint64(60) << "60 seconds";
        QTest::newRow("2 s") << qint64(2) << "2 seconds";
        QTest::newRow("1 s") << qint64(1) << "1 second";
        // Nothing left still reads as one second; the label never announces 0 seconds.
        QTest::newRow("0 s") << qint64(0) << "1 second";
    }
    void remainingTimeText()
    {
        QFETCH(qint64, remaining);
        QTEST(Downloader::remainingTimeText(remaining), "text");
    }

    // Elapsed time comes from the clock against the start of the download (0 before any).
    void timeRemainingLabel_data()
    {
        QTest::addColumn<qint64>("now");
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        // The text the form starts with. Rows that expect it say that no estimate can be made and
        // the label must be left alone.
        const QString unchanged = QStringLiteral("Time remaining: 0 minutes");
        // 1000000 bytes in 10 s is 100000 bytes per second; the 9000000 left take 90 s, which
        // rounds up to 2 minutes.
        QTest::newRow("10 s, 1 of 10 MB") << qint64(10) << qint64(1000000) << qint64(10000000)
                                          << "Time remaining: 2 minutes";
        // 50 bytes in 100 s is less than one whole byte per second, which gives no usable speed to
        // divide by.
        QTest::newRow("fewer bytes than seconds") << qint64(100) << qint64(50) << qint64(1000) << unchanged;
        // With no elapsed time there is no speed either, however many bytes have arrived.
        QTest::newRow("no time elapsed") << qint64(0) << qint64(5000) << qint64(10000) << unchanged;
        // 1000 bytes per second for the 9999000 left is 9999 s, or 2.8 hours, shown as 3.
        QTest::newRow("slow and long") << qint64(1) << qint64(1000) << qint64(10000000) << "Time remaining: about 3 hours";
        // More received than announced leaves a negative rest, which falls to the lowest text
        // instead of showing a negative time.
        QTest::newRow("total below received") << qint64(1) << qint64(5000) << qint64(10) << "Time remaining: 1 second";
    }
    void timeRemainingLabel()
    {
        QFETCH(qint64, now);
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        Downloader d;
        // No download was started, so elapsed time counts from 0 and the clock's value is the
        // elapsed time itself.
        d.setClock([now] { return now; });
        d.calculateTimeRemaining(received, total);
        QTEST(label(d, "timeLabel"), "text");
    }

    // Only a bare name from the feed is used; anything else becomes the default name.
    void fileNameFromFeed_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("kept");
        QTest::newRow("plain") << "JOL_Setup_2.3.exe" << "JOL_Setup_2.3.exe";
        // Spaces and letters outside ASCII are no reason to refuse a name; it is kept unchanged.
        QTest::newRow("spaces and accents") << QString::fromUtf8("Mise à jour.exe") << QString::fromUtf8("Mise à jour.exe");
        QTest::newRow("empty (address ending in /)") << "" << "JOL_Update.bin";
        QTest::newRow("parent") << ".." << "JOL_Update.bin";
        QTest::newRow("dot") << "." << "JOL_Update.bin";
        // A backslash separates folders on Windows and is an ordinary character elsewhere. The row
        // has no platform condition, so the name is refused on all of them.
        QTest::newRow("backslash path") << "..\\..\\evil.exe" << "JOL_Update.bin";
        QTest::newRow("slash path") << "a/b.exe" << "JOL_Update.bin";
        QTest::newRow("query") << "setup.exe?token=1" << "JOL_Update.bin";
        // Holds no slash, yet on Windows it means a file on drive C rather than one in the
        // download folder, so the colon is enough to refuse it.
        QTest::newRow("drive") << "C:evil.exe" << "JOL_Update.bin";
        QTest::newRow("control") << QStringLiteral("set\nup.exe") << "JOL_Update.bin";
    }
    void fileNameFromFeed()
    {
        QFETCH(QString, given);
        Downloader d;
        d.setFileName(given);
        // Read back from the Downloader, so what is compared is the name it will save under, not
        // the one it was given.
        QTEST(d.fileName(), "kept");
    }

    // The whole good path: download, signature check, downloadFinished, install prompt, opening,
    // downloadOpened. The steps are watched one by one here instead of through runDownload(),
    // because the state right after the start is checked too.
    void signedInstallerReachesTheOpener()
    {
        FeedServer server;
        QVERIFY(server.start());
        UpdateSettings::setPublicKey(qs(server.publicKeyBase64()));
        FakeUpdateUi ui;
        ui.prompts.answerEveryYesNo(true);
        auto d = makeDownloader();
        QSignalSpy finished(d.get(), &Downloader::downloadFinished);
        QSignalSpy opened(d.get(), &Downloader::downloadOpened);

        d->startDownload(QUrl(qs(server.installerUrl())));
        // No event has been handled since the start, so the form shows itself within
        // startDownload() and does not wait for the first bytes.
        QVERIFY(d->isVisible());
        // The space before the colon is part of this text; the label set for an unknown total
        // later on is spelled differently, "Time Remaining: Unknown".
        QCOMPARE(label(*d, "timeLabel"), QStringLiteral("Time remaining : Unknown"));
        // wait() turns the event loop until the signal comes. Waiting for this signal rather than
        // for the end of the transfer means that verification and prompt are over as well.
        QVERIFY(opened.wait(20000));

        const QString path = QDir(m_downloads->path()).filePath(QStringLiteral("JOL_Setup.exe"));
        QCOMPARE(ui.openedInstallers, QStringList{path});
        QCOMPARE(readAll(path), bytes(server.installerBytes()));
        // The installer is the only file: the partial file it was streamed into must be gone, and
        // the signature is not kept on disk here.
        QCOMPARE(downloadedFiles(), QStringList{QStringLiteral("JOL_Setup.exe")});
        QCOMPARE(finished.count(), 1);
        // The arguments are the id set by makeDownloader() and the full path of the saved
        // installer.
        QCOMPARE(finished.first().at(0).toString(), QStringLiteral("feed-id"));
        QCOMPARE(finished.first().at(1).toString(), path);
        QCOMPARE(ui.messages().size(), 1);
        const UserPrompts::Message prompt = ui.messages().first();
        QVERIFY(isInstallPrompt(prompt));
        QCOMPARE(prompt.text, QStringLiteral("<h3>In order to install the update, you may need to quit the application.</h3>"));
        QCOMPARE(prompt.icon, UserPrompts::Icon::Question);
        QCOMPARE(prompt.buttons, UserPrompts::Buttons::OkCancel);
        // The prompt is accepted by default, so pressing Enter goes on with the installation.
        QVERIFY(prompt.acceptByDefault);
        QCOMPARE(label(*d, "downloadLabel"), QStringLiteral("Download complete!"));
        QCOMPARE(label(*d, "timeLabel"), QStringLiteral("The installer will open separately..."));
        QCOMPARE(button(*d, "stopButton")->text(), QStringLiteral("Close"));
        QVERIFY(!d->isVisible());
        // The signature is taken from the installer's address with ".sig" added, and one request
        // has to be enough.
        QCOMPARE(server.hits("/downloads/JOL_Setup.exe.sig"), 1);
    }

    // Nothing that fails verification is opened or left behind.
    void rejectedInstallers_data()
    {
        // The enum travels as an int, which QtTest can store without a metatype, and is cast back
        // in the test.
        QTest::addColumn<int>("signature");
        QTest::addColumn<QString>("key"); // "server", "" or a literal setting
        QTest::addColumn<int>("installerRequests");
        QTest::addColumn<QString>("reason");
        // Shared by a changed installer and by a signature from another key: both are well formed
        // and fail the same check, so the user reads the same text.
        const QString mismatch = QStringLiteral("The installer's signature does not match: the file may be damaged or "
                                                "tampered with, so it will not be opened.");
        // The key's message names the settings file and the line that sets the key.
        const QString noKey = QStringLiteral("No valid update signing key is set in the settings, so the installer "
                                             "cannot be verified and will not be installed. Set the publisher's public "
                                             "key, in Base64, as \"updatePublicKey=...\" under \"[%General]\" in "
                                             "the settings file <settings>.");
        // A different message from a mismatch: here the signature file cannot even be read as a
        // signature, whatever the installer holds.
        const QString malformed = QStringLiteral("The installer's signature file is malformed: it holds neither the 64 "
                                                 "bytes of a signature nor their Base64 text. The installer will not "
                                                 "be opened.");
        QTest::newRow("tampered") << int(SignatureMode::Tampered) << "server" << 1 << mismatch;
        QTest::newRow("unsigned") << int(SignatureMode::Missing) << "server" << 1
                                  << "The installer is not signed, so it will not be opened.";
        QTest::newRow("signed by another key") << int(SignatureMode::WrongKey) << "server" << 1 << mismatch;
        // 64 raw bytes plus a line break are 65 bytes. The rule is strict: the length is not
        // trimmed to make it fit.
        QTest::newRow("raw signature and a line break") << int(SignatureMode::RawWithLineBreak) << "server" << 1
                                                        << malformed;
        QTest::newRow("Base64 signature and more bytes") << int(SignatureMode::ExtraBytes) << "server" << 1 << malformed;
        // The server's signature is valid in the key rows, so only the key can be the reason. The
        // installer is requested 0 times: without a usable key nothing is fetched that could not
        // be verified anyway.
        QTest::newRow("no key in the settings") << int(SignatureMode::Valid) << "" << 0 << noKey;
        QTest::newRow("malformed key") << int(SignatureMode::Valid) << "not-a-key" << 0 << noKey;
        // Four Base64 characters are well formed but hold just three bytes, so this row fails on
        // the length and the one above on the text.
        QTest::newRow("short key") << int(SignatureMode::Valid) << "AAAA" << 0 << noKey;
    }
    void rejectedInstallers()
    {
        QFETCH(int, signature);
        QFETCH(QString, key);
        QFETCH(int, installerRequests);
        QFETCH(QString, reason);
        FeedOptions options;
        options.signatureMode = SignatureMode(signature);
        FeedServer server(options);
        QVERIFY(server.start());
        // "server" asks for the real key, which exists only once this row's server does; any other
        // text is stored as it stands.
        UpdateSettings::setPublicKey(key == QLatin1String("server") ? qs(server.publicKeyBase64()) : key);
        FakeUpdateUi ui;
        // Yes to everything, so that an install prompt shown by mistake would lead to an opened
        // installer and be caught below.
        ui.prompts.answerEveryYesNo(true);
        auto d = makeDownloader();
        QSignalSpy opened(d.get(), &Downloader::downloadOpened);
        QSignalSpy finished(d.get(), &Downloader::downloadFinished);
        QVERIFY(runDownload(*d, server.installerUrl()));

        QVERIFY(ui.openedInstallers.isEmpty());
        QCOMPARE(opened.count(), 0);
        // downloadFinished is reserved for verified installers; a listener never gets the path of
        // a refused one.
        QCOMPARE(finished.count(), 0);
        // The names of the files that were left go into the failure message.
        QVERIFY2(downloadedFiles().isEmpty(), qPrintable(downloadedFiles().join(QLatin1Char(','))));
        // Tells a refusal before the download (0) from one after it (1).
        QCOMPARE(server.hits("/downloads/JOL_Setup.exe"), installerRequests);
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(ui.messages().first().icon, UserPrompts::Icon::Critical);
        QVERIFY(!isInstallPrompt(ui.messages().first()));
        // The settings path differs from run to run, so it is put into the text here, in the
        // platform's own notation, and the whole then goes through plainForRichText() for the
        // comparison with the box's text. reason is this row's own copy and can be changed in
        // place.
        QCOMPARE(ui.messages().first().informativeText,
                 plainForRichText(reason.replace(QStringLiteral("<settings>"),
                                                 QDir::toNativeSeparators(UpdateSettings::settingsFile()))));
        QVERIFY(!d->isVisible());
        // With no path kept, a later attempt to open the download has nothing to work on.
        QVERIFY(d->installerPath().isEmpty());
    }

    // A download folder that cannot take the installer is reported with the system's reason
    // (a full disk: "No space left on device"), and nothing of the installer is left.
    void writeFailureGivesTheSystemsReason_data()
    {
        // Two ways to make a write fail partway, each with its own system error; the row's text
        // must reach the user unchanged.
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a full download folder") << "full disk" << "No space left on device";
        QTest::newRow("a file size limit") << "file size" << "File too large";
    }
    void writeFailureGivesTheSystemsReason()
    {
        QFETCH(QString, limit);
        QFETCH(QString, reason);
#ifndef Q_OS_LINUX
        QSKIP("the limits are Linux's");
#else
        FeedServer server;
        QVERIFY(server.start());
        UpdateSettings::setPublicKey(qs(server.publicKeyBase64()));
        FakeUpdateUi ui;
        auto d = makeDownloader();
        QTemporaryDir disk;
        QVERIFY(disk.isValid());
        // Filled by getrlimit() in the file size case only, and used again to restore the limit in
        // that same case.
        struct rlimit previous {};
        if (limit == QLatin1String("full disk")) {
            // A download folder of 64 KB for an installer of 256 KB.
            if (geteuid() != 0
                || QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                               QStringLiteral("size=64k"), QStringLiteral("tmpfs"), disk.path()})
                       != 0)
                QSKIP("a small disk can be mounted by an administrator only");
            d->setDownloadDir(disk.path());
        } else {
            // The limit belongs to the whole process, not to one file, which is why it has to be
            // raised again before the test ends.
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
            struct rlimit small = previous;
            // Only the soft limit is lowered, to 64 KB. The hard limit stays, and so the process
            // may raise the soft one again without special rights.
            small.rlim_cur = 64 * 1024;
            // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored,
            // it lets the write fail with the error "File too large", which is what the Downloader
            // has to report.
            std::signal(SIGXFSZ, SIG_IGN);
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        d->startDownload(QUrl(qs(server.installerUrl())));
        // Kept for later, as a check that failed here would return with the disk still mounted or
        // the limit still set.
        const bool ended = QTest::qWaitFor([&d] { return !d->isDownloading(); }, 20000);
        // Listed before the disk is unmounted; afterwards the path would show the empty folder
        // underneath, and a leftover would go unseen.
        const QStringList left = QDir(d->downloadDir()).entryList(QDir::Files | QDir::Hidden);
        if (limit == QLatin1String("full disk"))
            QProcess::execute(QStringLiteral("umount"), {disk.path()});
        else
            setrlimit(RLIMIT_FSIZE, &previous);
        QVERIFY(ended);
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(ui.messages().first().text, QStringLiteral("<h3>The update could not be downloaded.</h3>"));
        QCOMPARE(ui.messages().first().informativeText, QStringLiteral("The installer could not be written: ") + reason);
        // The part that did fit, up to 64 KB, must have been removed too.
        QCOMPARE(left, QStringList());
        QVERIFY(ui.openedInstallers.isEmpty());
#endif
    }

    // The question "Are you sure you want to cancel the download?" closes by itself when the
    // download ends while it is open: nothing is left to stop. What the end says follows: the
    // install prompt of a download that arrived whole, the reason of one that failed.
    void cancelQuestionClosesWhenTheDownloadEnds_data()
    {
        // Two independent choices: how the download ends, and whether the question is a recorded
        // one or the program's real box.
        QTest::addColumn<bool>("broken");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("the download arrives whole") << false << false;
        QTest::newRow("the download fails") << true << false;
        QTest::newRow("the program's box, the download arrives whole") << false << true;
    }
    void cancelQuestionClosesWhenTheDownloadEnds()
    {
        QFETCH(bool, broken);
        QFETCH(bool, dialog);
        // The real box needs an event filter and other prompts, so that row has a function of its
        // own; broken is false there and is not passed on.
        if (dialog) {
            programBoxClosesWhenTheDownloadEnds();
            return;
        }
        FeedOptions options;
        options.chunkDelayMs = 40;
        options.brokenDownload = broken;
        FeedServer server(options);
        QVERIFY(server.start());
        UpdateSettings::setPublicKey(qs(server.publicKeyBase64()));
        FakeUpdateUi ui;
        auto d = makeDownloader();
        QSignalSpy opened(d.get(), &Downloader::downloadOpened);
        d->startDownload(QUrl(qs(server.installerUrl())));
        // Progress has to be visible before Stop is clicked. Otherwise the click could come before
        // the transfer runs, and the question would not be open across its end.
        QTRY_VERIFY_WITH_TIMEOUT(label(*d, "downloadLabel").contains(QLatin1String(" of ")), 10000);
        // Left open until the download ends; the install prompt is accepted.
        ui.prompts.expectYesNoHeldUntilWithdrawn();
        // Answers are used in order: the one held open goes to the cancel question, this standing
        // one to whatever is asked later.
        ui.prompts.answerEveryYesNo(true);
        // The question is held until it is withdrawn, so the download goes on and ends while this
        // click is being handled.
        button(*d, "stopButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!d->isDownloading(), 20000);
        // Counts questions taken back by the program. It shows that the box was closed from
        // outside and not answered with a yes or a no.
        QCOMPARE(ui.prompts.withdrawnQuestions(), 1);
        const QList<UserPrompts::Message> shown = ui.messages();
        // Makes sure that at(1) below exists before it is read.
        QVERIFY(shown.size() >= 2);
        QCOMPARE(shown.first().text, QStringLiteral("Are you sure you want to cancel the download?"));
        if (broken) {
            QCOMPARE(shown.size(), 2);
            QCOMPARE(shown.at(1).text, QStringLiteral("<h3>The update could not be downloaded.</h3>"));
            // The failed download is reported once and goes no further: no prompt, no opened
            // installer.
            QCOMPARE(opened.count(), 0);
        } else {
            QVERIFY(isInstallPrompt(shown.at(1)));
            QCOMPARE(opened.count(), 1);
            QCOMPARE(downloadedFiles(), QStringList{QStringLiteral("JOL_Setup.exe")});
        }
        // Withdrawing the question is not a confirmed cancel, so it must not close the
        // application.
        QCOMPARE(ui.quitRequests, 0);
    }

    // A download that fails (here at its deadline, the server dripping) shows its box once its
    // connection is closed: however long the box stays open, nothing reads on.
    void failureBoxComesAfterTheConnectionCloses_data()
    {
        // One column is enough for two cases: whichever file does not drip is sent normally, so
        // the deadline is reached in a known one of the two requests.
        QTest::addColumn<bool>("dripInstaller");
        QTest::newRow("the installer drips") << true;
        QTest::newRow("the signature drips") << false;
    }
    void failureBoxComesAfterTheConnectionCloses()
    {
        QFETCH(bool, dripInstaller);
        FeedOptions options;
        options.dripInstaller = dripInstaller;
        options.dripSignature = !dripInstaller;
        // A piece every 100 ms keeps data arriving, so it is the overall deadline of 1 second that
        // ends the download and not a lack of data.
        options.dripIntervalMs = 100;
        FeedServer server(options);
        QVERIFY(server.start());
        UpdateSettings::setPublicKey(qs(server.publicKeyBase64()));
        FakeUpdateUi ui;
        // The box asks the server, without a turn of the event loop, whether every answer ended.
        struct BoxWatch : UserPrompts
        {
            // Set after construction, before the box watch is installed; tell() relies on it.
            FeedServer *server = nullptr;
            QStringList told;
            // One entry per message, in step with told: true if the server had finished all its
            // answers while the box was open.
            QList<bool> closedWhileOpen;
            QString askSavePath(const FileRequest &) override { return {}; }
            QString askOpenPath(const FileRequest &) override { return {}; }
            // Accepts any question; the test fails through its other checks if one leads further
            // than it should.
            bool ask(const Message &) override { return true; }
            // Runs while the box would be on screen. Waiting here blocks the thread, so a
            // connection closed only by a later event would still be open when the 5 seconds are
            // over, and the entry would be false.
            void tell(const Message &message) override
            {
                told << message.informativeText;
                closedWhileOpen << server->waitForAnswers(5000);
            }
        } boxes;
        boxes.server = &server;
        // Comes after ui, so the messages go to the watch instead of the fake interface's own
        // prompts, and the earlier ones are handed back for restoring.
        UserPrompts *const previous = UserPrompts::install(&boxes);
        auto d = makeDownloader();
        // Caps the deadline at 1000 ms, set before the start so that it holds for this download; 0
        // takes the cap away again.
        UpdateNetwork::setDeadlineCap(1000);
        d->startDownload(QUrl(qs(server.installerUrl())));
        const bool ended = QTest::qWaitFor([&d] { return !d->isDownloading(); }, 20000);
        UpdateNetwork::setDeadlineCap(0);
        // boxes is a local object, so it must not stay installed when the test returns, which a
        // failing check below would do.
        UserPrompts::install(previous);
        QVERIFY(ended);
        // Exactly one message, with the 1000 ms cap given as "1 second" in the singular.
        QCOMPARE(boxes.told, QStringList{QStringLiteral("The download did not end within 1 second.")});
        QCOMPARE(boxes.closedWhileOpen, QList<bool>{true});
        QCOMPARE(downloadedFiles(), QStringList());
    }

    // A failed download leaves no file and never touches the user's own files.
    void failedDownloads_data()
    {
        // The ways a transfer can fail before verification. All rows end in the same title and an
        // empty folder, while the last two also check which addresses were asked for.
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("broken");
        QTest::addColumn<int>("redirects");
        QTest::addColumn<bool>("loopbackHttp");
        QTest::newRow("connection dropped halfway") << "/downloads/JOL_Setup.exe" << true << 0 << true;
        QTest::newRow("404") << "/downloads/missing.exe" << false << 0 << true;
        // One more than the 5 redirections that completeDownloads expects to work.
        QTest::newRow("6 redirections") << "/downloads/JOL_Setup.exe" << false << 6 << true;
        QTest::newRow("redirect to plain http") << "/downloads/JOL_Setup.exe" << false << 1 << false;
    }
    void failedDownloads()
    {
        QFETCH(QString, path);
        QFETCH(bool, broken);
        QFETCH(int, redirects);
        QFETCH(bool, loopbackHttp);
        FeedOptions options;
        options.brokenDownload = broken;
        options.downloadRedirects = redirects;
        FeedServer server(options);
        QVERIFY(server.start());
        UpdateSettings::setPublicKey(qs(server.publicKeyBase64()));
        const QDir dir(m_downloads->path());
        writeFile(dir.filePath(QStringLiteral("JOL_Setup.exe")), "earlier installer");
        // The name the Downloader itself uses for its partial file, so this stands for a download
        // that was broken off earlier.
        writeFile(dir.filePath(QStringLiteral("JOL_Setup.exe.part")), "earlier part");
        FakeUpdateUi ui;
        ui.prompts.answerEveryYesNo(true);
        auto d = makeDownloader();

        // The first address is the trusted one; the rule applies to where it redirects.
        d->startDownload(QUrl(qs(server.baseUrl()) + path));
        UpdateNetwork::setLoopbackHttpAllowed(loopbackHttp);
        QTRY_VERIFY_WITH_TIMEOUT(!d->isDownloading(), 20000);
        // The server is reached over plain http on loopback, so other tests need this allowed
        // again.
        UpdateNetwork::setLoopbackHttpAllowed(true);

        // The earlier installer and its partial file went when the download started; the
        // refused one leaves nothing of the installer's name behind.
        QCOMPARE(downloadedFiles(), QStringList());
        QVERIFY(ui.openedInstallers.isEmpty());
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(ui.messages().first().text, QStringLiteral("<h3>The update could not be downloaded.</h3>"));
        QCOMPARE(ui.messages().first().icon, UserPrompts::Icon::Critical);
        // The address of the sixth redirection is never asked for: the download stops on being
        // sent there, not after following it.
        QCOMPARE(server.hits("/r/dl/6"), 0);
        if (!loopbackHttp)
            QCOMPARE(server.hits("/r/dl/1"), 0);
        // The form closes after a failure too, so the user is left with the message and no stuck
        // progress window.
        QVERIFY(!d->isVisible());
    }

    // Redirected, unsized and slow downloads arrive whole; the user's files stay as they were.
    // The installer may be no longer than the feed states (or the fixed bound): a longer body
    // is refused while it streams in, and nothing of it stays in the download folder.
    void installerSizeIsCapped_data()
    {
        // accepted is decided by the size alone: the signature is valid in all these rows.
        QTest::addColumn<qint64>("stated");
        QTest::addColumn<bool>("unsized");
        QTest::addColumn<bool>("accepted");
        // The length of the server's default installer, 262144 bytes, checked against the server
        // in the test so that the rows stay on their edges.
        const qint64 installer = 256 * 1024;
        // The server sends the length here, so the excess can be known from the header. The next
        // row leaves the length out, and only counting the arriving bytes can reveal it.
        QTest::newRow("longer than stated") << qint64(1000) << false << false;
        QTest::newRow("longer than stated, no length sent") << qint64(1000) << true << false;
        // The tightest refusal: 262143 allowed, 262144 sent, and no length to warn of it.
        QTest::newRow("one byte longer than stated") << installer - 1 << true << false;
        QTest::newRow("as stated") << installer << false << true;
        QTest::newRow("as stated, no length sent") << installer << true << true;
        // The stated size is an upper bound, not an exact demand: 256 KB pass under a bound of 1
        // MB, and the signature decides about the content.
        QTest::newRow("shorter than stated") << installer * 4 << true << true;
    }
    void installerSizeIsCapped()
    {
        QFETCH(qint64, stated);
        QFETCH(bool, unsized);
        QFETCH(bool, accepted);
        FeedOptions options;
        options.unsizedDownload = unsized;
        FeedServer server(options);
        QVERIFY(server.start());
        // If the server's default ever changed, the rows would no longer sit where their names
        // say; this check fails first and shows why.
        QCOMPARE(qint64(server.installerBytes().size()), qint64(256 * 1024));
        UpdateSettings::setPublicKey(qs(server.publicKeyBase64()));
        FakeUpdateUi ui;
        ui.prompts.answerEveryYesNo(true);
        auto d = makeDownloader();
        // Has to be set before the start, as the bound applies while the body streams in.
        d->setExpectedSize(stated);
        QVERIFY(runDownload(*d, server.installerUrl()));
        if (accepted) {
            QCOMPARE(ui.openedInstallers, QStringList{QDir(m_downloads->path()).filePath("JOL_Setup.exe")});
            return;
        }
        QVERIFY(ui.openedInstallers.isEmpty());
        QCOMPARE(downloadedFiles(), QStringList());
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(ui.messages().first().text, QStringLiteral("<h3>The update could not be downloaded.</h3>"));
        // The text names the size as the reason, which also shows that the refusal came before the
        // signature was looked at.
        QCOMPARE(ui.messages().first().informativeText, QStringLiteral("The installer is larger than the update allows."));
    }

    // An earlier installer of the offered name and its partial file are gone as soon as the
    // download starts; after a refused download no file of the installer's name remains, after
    // an accepted one only the new installer. The folder is made with its parents.
    void earlierInstallerGoesAtTheStart_data()
    {
        // The row with the missing folder has no earlier files; it checks that the folder is made
        // with its parents instead.
        QTest::addColumn<int>("signature");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("missingFolder");
        QTest::newRow("new one accepted") << int(SignatureMode::Valid) << true << false;
        QTest::newRow("new one refused") << int(SignatureMode::Tampered) << false << false;
        QTest::newRow("folder and parents missing") << int(SignatureMode::Valid) << true << true;
    }
    void earlierInstallerGoesAtTheStart()
    {
        QFETCH(int, signature);
        QFETCH(bool, accepted);
        QFETCH(bool, missingFolder);
        FeedOptions options;
        options.signatureMode = SignatureMode(signature);
        options.chunkDelayMs = 20; // the download is still running when the start returns
        FeedServer server(options);
        QVERIFY(server.start());
        UpdateSettings::setPublicKey(qs(server.publicKeyBase64()));
        // Three levels that do not exist yet, so making only the last one would not be enough.
        const QString folder = missingFolder ? m_downloads->filePath(QStringLiteral("a/b/Downloads")) : m_downloads->path();
        const QDir dir(folder);
        const QString installer = dir.filePath(QStringLiteral("JOL_Setup.exe"));
        const QString part = installer + QStringLiteral(".part");
        if (!missingFolder) {
            writeFile(installer, "earlier installer");
            writeFile(part, "earlier part");
        }
        FakeUpdateUi ui;
        ui.prompts.answerEveryYesNo(true);
        auto d = makeDownloader();
        d->setDownloadDir(folder);
        d->startDownload(QUrl(qs(server.installerUrl())));
        // No event has been handled since the start, so the following lines see what
        // startDownload() did by itself.
        QVERIFY(d->isDownloading());
        QVERIFY(!QFileInfo::exists(installer));
        // The new partial file exists before the first byte arrives; a folder that cannot be
        // written is thus noticed at the start.
        QVERIFY(QFileInfo::exists(part));
        // A file of that name existed before in two of the rows, so its presence alone proves
        // nothing: the old content must be gone too.
        QVERIFY(readAll(part) != QByteArray("earlier part"));
        QTRY_VERIFY_WITH_TIMEOUT(!d->isDownloading(), 20000);

        const QStringList left = dir.entryList(QDir::Files | QDir::Hidden);
        if (accepted) {
            // The partial file is gone once the installer stands under its final name.
            QCOMPARE(left, QStringList{QStringLiteral("JOL_Setup.exe")});
            QCOMPARE(readAll(installer), bytes(server.installerBytes()));
            QCOMPARE(ui.openedInstallers, QStringList{installer});
        } else {
            // A refused installer does not bring the earlier one back: the folder ends up empty.
            QCOMPARE(left, QStringList());
            QVERIFY(ui.openedInstallers.isEmpty());
        }
    }

    // A folder of the installer's name is not removed: the download does not start, and says why.
    void earlierFolderOfTheNameIsReported()
    {
        FeedServer server;
        QVERIFY(server.start());
        UpdateSettings::setPublicKey(qs(server.publicKeyBase64()));
        // A folder under the exact name the installer would be saved as, so it is in the way of
        // the final file and not just of the partial one.
        QVERIFY(QDir(m_downloads->path()).mkdir(QStringLiteral("JOL_Setup.exe")));
        FakeUpdateUi ui;
        auto d = makeDownloader();
        d->startDownload(QUrl(qs(server.installerUrl())));
        // The start ended within the call, so no waiting is needed, and the server was not asked
        // for the installer at all.
        QVERIFY(!d->isDownloading());
        QCOMPARE(server.hits("/downloads/JOL_Setup.exe"), 0);
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(ui.messages().first().informativeText,
                 QStringLiteral("The earlier file %1 could not be removed.")
                     .arg(QDir::toNativeSeparators(QDir(m_downloads->path()).filePath(QStringLiteral("JOL_Setup.exe")))));
        // The user's folder is still there and still a folder.
        QVERIFY(QFileInfo(QDir(m_downloads->path()).filePath(QStringLiteral("JOL_Setup.exe"))).isDir());
    }

    // Large bodies stream through: an installer without length goes to the partial file as it
    // arrives, and a redirection's body is never read; the reply never holds more than its
    // read buffer.
    void largeBodiesStayOutOfMemory_data()
    {
        QTest::addColumn<bool>("unsized");
        QTest::addColumn<qint64>("redirectBody");
        QTest::newRow("48 MiB installer without length") << true << qint64(0);
        QTest::newRow("48 MiB installer with length") << false << qint64(0);
        QTest::newRow("redirection with a 64 MiB body") << false << qint64(64) * 1024 * 1024;
    }
    void largeBodiesStayOutOfMemory()
    {
        QFETCH(bool, unsized);
        QFETCH(qint64, redirectBody);
        FeedOptions options;
        // With a large redirection body the installer is only 256 KB, so a high memory figure
        // could come from that body alone.
        options.generatedSize = redirectBody > 0 ? 256 * 1024 : 48 * 1024 * 1024;
        options.unsizedDownload = unsized;
        // Two redirections, so a body that is skipped once but read the next time would be
        // noticed.
        options.downloadRedirects = redirectBody > 0 ? 2 : 0;
        options.redirectBodySize = std::size_t(redirectBody);
        // Large chunks let the server send faster than the client writes, which is when an
        // unbounded reply would pile up.
        options.chunkSize = 256 * 1024;
        FeedServer server(options);
        QVERIFY(server.start());
        UpdateSettings::setPublicKey(qs(server.publicKeyBase64()));
        FakeUpdateUi ui;
        ui.prompts.answerEveryYesNo(true);
        auto d = makeDownloader();
        QSignalSpy opened(d.get(), &Downloader::downloadOpened);
        d->startDownload(QUrl(qs(server.installerUrl())));
        // A longer wait than elsewhere, as 48 MiB have to pass through the socket, the disk and
        // the signature check.
        QVERIFY(opened.wait(60000));
        const QString path = QDir(m_downloads->path()).filePath(QStringLiteral("JOL_Setup.exe"));
        QCOMPARE(QFileInfo(path).size(), qint64(server.installerBytes().size()));
        // The size alone would not show pieces written twice or out of order, so the content is
        // compared as well.
        QVERIFY(readAll(path) == bytes(server.installerBytes()));
        qInfo("largest body held in memory: %lld bytes", d->largestBuffered());
        // 1 MiB is 48 times less than the installer and 64 times less than the redirection's body:
        // holding a whole body would fail clearly, while ordinary buffering stays below.
        QVERIFY2(d->largestBuffered() <= 1024 * 1024, qPrintable(QString::number(d->largestBuffered())));
    }

    // The installer's and the signature's requests each hold no more than their bound in
    // memory whatever the server sends: a redirection's body is never read, however long it
    // says it is; a server that drips its answer ends the download at its deadline, with a
    // message, leaving nothing.
    void boundedWhateverTheServerSends_data()
    {
        // One source of trouble per row, tried on each of the two requests in turn, because each
        // makes its own reply and needs its own bound.
        QTest::addColumn<int>("installerRedirects");
        QTest::addColumn<int>("signatureRedirects");
        QTest::addColumn<bool>("dripInstaller");
        QTest::addColumn<bool>("dripSignature");
        QTest::newRow("installer redirected with a 2 GB body") << 1 << 0 << false << false;
        QTest::newRow("signature redirected with a 2 GB body") << 0 << 1 << false << false;
        QTest::newRow("dripping installer") << 0 << 0 << true << false;
        QTest::newRow("dripping signature") << 0 << 0 << false << true;
    }
    void boundedWhateverTheServerSends()
    {
        QFETCH(int, installerRedirects);
        QFETCH(int, signatureRedirects);
        QFETCH(bool, dripInstaller);
        QFETCH(bool, dripSignature);
        // The dripping rows must end at the deadline, the redirected ones must succeed; this flag
        // picks the deadline and the expected end.
        const bool drips = dripInstaller || dripSignature;
        FeedOptions options;
        // A small installer, so that what is buffered or sent beyond it comes from the
        // redirection's body.
        options.generatedSize = 64 * 1024;
        options.downloadRedirects = installerRedirects;
        options.signatureRedirects = signatureRedirects;
        options.redirectBodySize = 2000000000;
        options.dripInstaller = dripInstaller;
        options.dripSignature = dripSignature;
        // One piece every 200 ms: slow enough to run past the 1 second cap, frequent enough not to
        // look like a stall.
        options.dripIntervalMs = 200;
        FeedServer server(options);
        QVERIFY(server.start());
        UpdateSettings::setPublicKey(qs(server.publicKeyBase64()));
        FakeUpdateUi ui;
        ui.prompts.answerEveryYesNo(true);
        auto d = makeDownloader();
        // A short deadline where the server drips (far shorter than its bytes take).
        UpdateNetwork::setDeadlineCap(drips ? 1000 : 0);
        d->startDownload(QUrl(qs(server.installerUrl())));
        const bool ended = QTest::qWaitFor([&d] { return !d->isDownloading(); }, 60000);
        // The cap goes before the check of ended, as a failed check would leave it in force for
        // later tests.
        UpdateNetwork::setDeadlineCap(0);
        QVERIFY(ended);
        const QString installer = QDir(m_downloads->path()).filePath(QStringLiteral("JOL_Setup.exe"));
        if (drips) {
            QVERIFY(ui.openedInstallers.isEmpty());
            QCOMPARE(ui.messages().size(), 1);
            QCOMPARE(ui.messages().first().text, QStringLiteral("<h3>The update could not be downloaded.</h3>"));
            QCOMPARE(ui.messages().first().informativeText, QStringLiteral("The download did not end within 1 second."));
            QCOMPARE(downloadedFiles(), QStringList());
            QVERIFY(!d->isVisible());
        } else {
            QCOMPARE(ui.openedInstallers, QStringList{installer});
            QVERIFY(readAll(installer) == bytes(server.installerBytes()));
        }
        qInfo("largest body held in memory: %lld bytes", d->largestBuffered());
        // Tighter than the 1 MiB in largeBodiesStayOutOfMemory: here the figure has to stay within
        // the read buffer itself, in all four rows.
        QVERIFY2(d->largestBuffered() <= UpdateNetwork::ReadBufferSize, qPrintable(QString::number(d->largestBuffered())));
        // The client stopped taking a redirection's body far short of its 2 GB: the server sent
        // no more than the sockets' buffers hold.
        // (On loopback those grow to tens of megabytes; a client that read on took about 1 GB.)
        QVERIFY(server.waitForAnswers(30000));
        // Read after waitForAnswers(), since the number of bytes sent is final only when the
        // server has ended its answers. The log covers installer, signature and redirections
        // alike.
        for (const FeedServerTool::LoggedRequest &request : server.requestLog()) {
            qInfo("%s: %llu bytes sent", request.line().c_str(), request.bodySent);
            // 128 MiB is 134217728 bytes, about a fifteenth of the 2000000000 announced: room for
            // the sockets' buffers, but not for a client that reads on.
            QVERIFY2(request.bodySent < 128ull * 1024 * 1024, request.line().c_str());
        }
    }

    // A download that stops sending ends after the stall time-out, says so, and leaves nothing.
    void stalledDownloadEndsWithAMessage()
    {
        // The server sends part of the installer and then nothing, without closing the connection,
        // so neither an error nor an end of data arrives by itself.
        FeedOptions options;
        options.stalledDownload = true;
        FeedServer server(options);
        QVERIFY(server.start());
        UpdateSettings::setPublicKey(qs(server.publicKeyBase64()));
        FakeUpdateUi ui;
        auto d = makeDownloader();
        // Shortened to 1000 ms so the test need not wait for the usual time. Set to 0 again before
        // the checks, which may return early.
        UpdateNetwork::setStallTimeout(1000);
        d->startDownload(QUrl(qs(server.installerUrl())));
        const bool ended = QTest::qWaitFor([&d] { return !d->isDownloading(); }, 20000);
        UpdateNetwork::setStallTimeout(0);
        QVERIFY(ended);
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(ui.messages().first().text, QStringLiteral("<h3>The update could not be downloaded.</h3>"));
        QCOMPARE(ui.messages().first().informativeText,
                 QStringLiteral("The download stalled: nothing arrived for 1 second."));
        QCOMPARE(downloadedFiles(), QStringList());
        QVERIFY(!d->isVisible());
        // The last request is the stalled installer. So the server did stop halfway, as meant, and
        // no signature was asked for after it.
        QCOMPARE(qs(server.requestLog().back().command), QStringLiteral("installer (stalls halfway)"));
    }

    // The bound is the smaller of the stated size and the fixed maximum: 5000 counts as stated,
    // twice the maximum is cut to the maximum. With no statement, or -1, the maximum alone
    // applies.
    void sizeBoundWithoutStatement()
    {
        Downloader d;
        QCOMPARE(d.sizeLimit(), UpdateNetwork::MaxInstallerSize);
        d.setExpectedSize(5000);
        QCOMPARE(d.sizeLimit(), qint64(5000));
        d.setExpectedSize(UpdateNetwork::MaxInstallerSize * 2);
        QCOMPARE(d.sizeLimit(), UpdateNetwork::MaxInstallerSize);
        // Set after other sizes, so it also shows that an earlier statement does not linger.
        d.setExpectedSize(-1);
        QCOMPARE(d.sizeLimit(), UpdateNetwork::MaxInstallerSize);
    }

    // Variations in how the server delivers the same signed installer; none of them may change the
    // saved name or content.
    void completeDownloads_data()
    {
        QTest::addColumn<int>("redirects");
        QTest::addColumn<bool>("relative");
        QTest::addColumn<bool>("unsized");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("userFiles");
        QTest::addColumn<QString>("savedAs");
        // Exactly the number that still works; failedDownloads has the row with 6. Relative
        // addresses must be resolved against the one that redirected.
        QTest::newRow("5 relative redirections") << 5 << true << false << 0 << false << "JOL_Setup.exe";
        QTest::newRow("2 absolute redirections") << 2 << false << false << 0 << false << "JOL_Setup.exe";
        QTest::newRow("unsized") << 0 << false << true << 0 << false << "JOL_Setup.exe";
        QTest::newRow("unsized and slow") << 0 << false << true << 20 << false << "JOL_Setup.exe";
        QTest::newRow("slow") << 0 << false << false << 20 << false << "JOL_Setup.exe";
        // Both an earlier installer and an earlier partial file are present here, and the new
        // download takes their place under the same name.
        QTest::newRow("earlier installer in the folder") << 1 << false << false << 0 << true << "JOL_Setup.exe";
    }
    void completeDownloads()
    {
        QFETCH(int, redirects);
        QFETCH(bool, relative);
        QFETCH(bool, unsized);
        QFETCH(int, delayMs);
        QFETCH(bool, userFiles);
        QFETCH(QString, savedAs);
        FeedOptions options;
        options.downloadRedirects = redirects;
        options.relativeRedirects = relative;
        options.unsizedDownload = unsized;
        options.chunkDelayMs = delayMs;
        FeedServer server(options);
        QVERIFY(server.start());
        // The signature is still checked after redirections, so the key is needed in all rows.
        UpdateSettings::setPublicKey(qs(server.publicKeyBase64()));
        const QDir dir(m_downloads->path());
        if (userFiles) {
            writeFile(dir.filePath(QStringLiteral("JOL_Setup.exe")), "earlier installer");
            writeFile(dir.filePath(QStringLiteral("JOL_Setup.exe.part")), "earlier part");
        }
        FakeUpdateUi ui;
        ui.prompts.answerEveryYesNo(true);
        auto d = makeDownloader();
        QSignalSpy opened(d.get(), &Downloader::downloadOpened);
        d->startDownload(QUrl(qs(server.installerUrl())));
        QVERIFY(opened.wait(20000));

        // The name comes from setFileName(), not from the address the last redirection led to.
        const QString path = dir.filePath(savedAs);
        QCOMPARE(ui.openedInstallers, QStringList{path});
        QCOMPARE(readAll(path), bytes(server.installerBytes()));
        QCOMPARE(downloadedFiles(), QStringList{savedAs});
    }

    // The row without confirmation shows that asking does not harm the download: it goes on and is
    // installed.
    void cancelDownload_data()
    {
        QTest::addColumn<bool>("mandatory");
        QTest::addColumn<bool>("confirm");
        QTest::newRow("optional, confirmed") << false << true;
        QTest::newRow("mandatory, confirmed") << true << true;
        QTest::newRow("optional, not confirmed") << false << false;
    }
    void cancelDownload()
    {
        QFETCH(bool, mandatory);
        QFETCH(bool, confirm);
        FeedOptions options;
        options.chunkDelayMs = 40;
        FeedServer server(options);
        QVERIFY(server.start());
        UpdateSettings::setPublicKey(qs(server.publicKeyBase64()));
        FakeUpdateUi ui;
        auto d = makeDownloader();
        d->setMandatoryUpdate(mandatory);
        QSignalSpy opened(d.get(), &Downloader::downloadOpened);
        QSignalSpy finished(d.get(), &Downloader::downloadFinished);
        d->startDownload(QUrl(qs(server.installerUrl())));
        // Waits for visible progress, so the click meets a running transfer and raises the
        // question; without one, Stop just closes, as closeAfterTheEnd shows.
        QTRY_VERIFY_WITH_TIMEOUT(label(*d, "downloadLabel").contains(QLatin1String(" of ")), 10000);

        // The cancel question first; the install prompt, when the download goes on, is accepted.
        ui.prompts.expectYesNo(confirm);
        ui.prompts.answerEveryYesNo(true);
        // The fake prompt answers at once, so the question is already recorded when click()
        // returns and can be checked without waiting.
        button(*d, "stopButton")->click();
        // In the unconfirmed row the install prompt follows only once events are handled again, so
        // at this point there is just the question.
        QCOMPARE(ui.messages().size(), 1);
        const UserPrompts::Message question = ui.messages().first();
        QCOMPARE(question.title, QStringLiteral("Updater"));
        QCOMPARE(question.icon, UserPrompts::Icon::Question);
        QCOMPARE(question.buttons, UserPrompts::Buttons::YesNo);
        QCOMPARE(question.text,
                 mandatory ? QStringLiteral("Are you sure you want to cancel the download? This is a "
                                            "mandatory update, exiting now will close the application")
                           : QStringLiteral("Are you sure you want to cancel the download?"));
        QTRY_VERIFY_WITH_TIMEOUT(!d->isDownloading(), 20000);

        if (confirm) {
            // An aborted download takes its partial file with it.
            QVERIFY(downloadedFiles().isEmpty());
            QCOMPARE(ui.messages().size(), 1); // no install prompt
            QCOMPARE(finished.count(), 0);
            QVERIFY(!d->isVisible());
            // A mandatory update quits, after the question and the abort.
            QCOMPARE(ui.quitRequests, mandatory ? 1 : 0);
            // The quit came after one box, the question, so the application does not close before
            // the user has agreed.
            if (mandatory)
                QCOMPARE(ui.boxesBeforeQuit, 1);
            QCOMPARE(opened.count(), 0);
        } else {
            QCOMPARE(opened.count(), 1);
            QCOMPARE(downloadedFiles(), QStringList{QStringLiteral("JOL_Setup.exe")});
            QCOMPARE(ui.quitRequests, 0);
        }
    }

    // With no download running the stop button closes the form without asking. For a mandatory
    // update closing still means leaving the application.
    void closeAfterTheEnd_data()
    {
        QTest::addColumn<bool>("mandatory");
        QTest::newRow("optional") << false;
        QTest::newRow("mandatory") << true;
    }
    void closeAfterTheEnd()
    {
        QFETCH(bool, mandatory);
        FakeUpdateUi ui;
        Downloader d;
        d.setMandatoryUpdate(mandatory);
        // Shown by hand, since no download was started that would have done so; the check that the
        // form is hidden afterwards needs it visible first.
        d.show();
        button(d, "stopButton")->click();
        QVERIFY(ui.messages().isEmpty());
        QVERIFY(!d.isVisible());
        QCOMPARE(ui.quitRequests, mandatory ? 1 : 0);
    }

    // A declined prompt leaves the Open button, which asks again; the file is checked again.
    void declinedPromptAndOpenButton_data()
    {
        // The mandatory and the changed file rows vary one thing each against the first.
        QTest::addColumn<bool>("mandatory");
        QTest::addColumn<bool>("changeFile");
        QTest::newRow("optional") << false << false;
        QTest::newRow("mandatory") << true << false;
        QTest::newRow("file changed before opening") << false << true;
    }
    void declinedPromptAndOpenButton()
    {
        QFETCH(bool, mandatory);
        QFETCH(bool, changeFile);
        FeedServer server;
        QVERIFY(server.start());
        UpdateSettings::setPublicKey(qs(server.publicKeyBase64()));
        FakeUpdateUi ui;
        // The first question, the prompt after the download, is declined; the standing yes below
        // answers the one that the Open button raises.
        ui.prompts.expectYesNo(false);
        ui.prompts.answerEveryYesNo(true);
        auto d = makeDownloader();
        d->setMandatoryUpdate(mandatory);
        QSignalSpy opened(d.get(), &Downloader::downloadOpened);
        QVERIFY(runDownload(*d, server.installerUrl()));

        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(ui.messages().first().text,
                 mandatory ? QStringLiteral("<h3>In order to install the update, you may need to quit the "
                                            "application. This is a mandatory update, exiting now will "
                                            "close the application</h3>")
                           : QStringLiteral("<h3>In order to install the update, you may need to quit the "
                                            "application.</h3>"));
        // Declining a mandatory update asks to quit. The fake interface only counts the request,
        // so the test can go on to the Open button.
        QCOMPARE(ui.quitRequests, mandatory ? 1 : 0);
        QVERIFY(ui.openedInstallers.isEmpty());
        QVERIFY(button(*d, "openButton")->isEnabled());
        QVERIFY(!button(*d, "openButton")->isHidden());
        QCOMPARE(label(*d, "timeLabel"), QStringLiteral("Click the \"Open\" button to apply the update"));
        QVERIFY(!d->isVisible());

        // Unlike after a refused download, the path is kept after a declined prompt, because the
        // Open button needs it.
        const QString path = d->installerPath();
        QVERIFY(QFile::exists(path));
        if (changeFile) {
            QFile file(path);
            // Appending keeps the signed bytes and adds five more, so the file no longer matches
            // the signature that was checked after the download.
            QVERIFY(file.open(QIODevice::Append));
            file.write("extra");
        }
        button(*d, "openButton")->click();
        // The two prompts, and for the changed file the message that refuses it. The prompt comes
        // before the check, so it is at index 1 in either case.
        QCOMPARE(ui.messages().size(), changeFile ? 3 : 2);
        QVERIFY(isInstallPrompt(ui.messages().at(1)));
        if (changeFile) {
            QVERIFY(ui.openedInstallers.isEmpty());
            QCOMPARE(opened.count(), 0);
            QCOMPARE(ui.messages().at(2).icon, UserPrompts::Icon::Critical);
            // The box names the Downloader as its window even though the form is hidden by then.
            QCOMPARE(ui.messages().at(2).window, static_cast<QObject *>(d.get()));
        } else {
            QCOMPARE(ui.openedInstallers, QStringList{path});
            QCOMPARE(opened.count(), 1);
        }

        // A new download takes the Open button of the previous one away.
        ui.prompts.expectYesNo(false);
        // Declined again, by the single answer that goes before the standing yes, so the Open
        // button is back when the next start has to take it away.
        QVERIFY(runDownload(*d, server.installerUrl()));
        // The earlier installer of that name made way for the new one.
        QCOMPARE(d->installerPath(), path);
        QCOMPARE(readAll(path), bytes(server.installerBytes()));
        // A third download, started without waiting, because the button has to be gone at once and
        // not just when the download ends.
        d->startDownload(QUrl(qs(server.installerUrl())));
        QVERIFY(button(*d, "openButton")->isHidden());
        QVERIFY(!button(*d, "openButton")->isEnabled());
        // Lets the running download finish, so that it is not cut off when the Downloader and the
        // server are destroyed.
        QVERIFY(QTest::qWaitFor([&] { return !d->isDownloading(); }, 20000));
    }

    // A plain file stands where the download folder should be. This stops the folder from being
    // made for any user, an administrator included, which file permissions would not.
    void unwritableFolderIsReported()
    {
        FeedServer server;
        QVERIFY(server.start());
        UpdateSettings::setPublicKey(qs(server.publicKeyBase64()));
        const QString blocker = QDir(m_downloads->path()).filePath(QStringLiteral("Downloads"));
        writeFile(blocker, "a file where the folder should be");
        FakeUpdateUi ui;
        auto d = makeDownloader();
        d->setDownloadDir(blocker + QStringLiteral("/"));
        QVERIFY(runDownload(*d, server.installerUrl()));
        // The folder is tried before the network: nothing is requested that could not be saved.
        QCOMPARE(server.hits("/downloads/JOL_Setup.exe"), 0);
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(ui.messages().first().text, QStringLiteral("<h3>The update could not be downloaded.</h3>"));
        // The file in the way is the user's and keeps its content.
        QCOMPARE(readAll(blocker), QByteArray("a file where the folder should be"));
        QVERIFY(!d->isVisible());
    }

    // openDownload() can be called from outside before any download. It has to answer with a
    // message, not with a prompt or an attempt to open an empty path.
    void openWithoutDownload()
    {
        FakeUpdateUi ui;
        Downloader d;
        QSignalSpy opened(&d, &Downloader::downloadOpened);
        d.openDownload();
        QCOMPARE(ui.messages().size(), 1);
        const UserPrompts::Message m = ui.messages().first();
        QCOMPARE(m.title, QStringLiteral("Error"));
        QCOMPARE(m.text, QStringLiteral("Cannot find downloaded update!"));
        QCOMPARE(m.icon, UserPrompts::Icon::Critical);
        QCOMPARE(m.buttons, UserPrompts::Buttons::Close);
        // The message is tied to the form it came from.
        QCOMPARE(m.window, static_cast<QObject *>(&d));
        QCOMPARE(opened.count(), 0);
        QVERIFY(ui.openedInstallers.isEmpty());
    }

    void installerThatWillNotOpenIsReported()
    {
        FeedServer server;
        QVERIFY(server.start());
        UpdateSettings::setPublicKey(qs(server.publicKeyBase64()));
        FakeUpdateUi ui;
        ui.prompts.answerEveryYesNo(true);
        // Makes the fake opener report failure while still recording the path it was given.
        ui.openInstallerResult = false;
        auto d = makeDownloader();
        QSignalSpy opened(d.get(), &Downloader::downloadOpened);
        QVERIFY(runDownload(*d, server.installerUrl()));
        // One attempt was made but downloadOpened stayed away: the signal means that the installer
        // did open, not that it was tried.
        QCOMPARE(ui.openedInstallers.size(), 1);
        QCOMPARE(opened.count(), 0);
        // The install prompt first, then the message about the failure.
        QCOMPARE(ui.messages().size(), 2);
        QCOMPARE(ui.messages().at(1).icon, UserPrompts::Icon::Critical);
    }

    // With custom procedures the Downloader stops after verification: it emits downloadFinished
    // with the path and leaves prompt and opening to whoever listens.
    void customInstallProceduresSkipThePrompt()
    {
        FeedServer server;
        QVERIFY(server.start());
        UpdateSettings::setPublicKey(qs(server.publicKeyBase64()));
        FakeUpdateUi ui;
        auto d = makeDownloader();
        d->setUseCustomInstallProcedures(true);
        QSignalSpy finished(d.get(), &Downloader::downloadFinished);
        QVERIFY(runDownload(*d, server.installerUrl()));
        QCOMPARE(finished.count(), 1);
        QVERIFY(ui.messages().isEmpty());
        QVERIFY(ui.openedInstallers.isEmpty());
    }

    // From the feed to the opened installer through the Updater.
    void acceptedOfferDownloadsAndOpens_data()
    {
        // The second row gives an address with no file name, so the default name is used, and
        // nothing installable is found there.
        QTest::addColumn<QString>("downloadPath");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("opens");
        QTest::newRow("named installer") << "/downloads/JOL_Setup.exe" << "JOL_Setup.exe" << true;
        QTest::newRow("address ending in /") << "/downloads/" << "JOL_Update.bin" << false;
    }
    void acceptedOfferDownloadsAndOpens()
    {
        QFETCH(QString, downloadPath);
        QFETCH(QString, fileName);
        QFETCH(bool, opens);
        FeedOptions options;
        // 2.3 is newer than the module's 2.2.18 by its second number, which makes the Updater
        // offer it.
        options.latestVersion = "2.3";
        options.mandatory = true;
        FeedServer server(options);
        QVERIFY(server.start());
        // The download address contains the server's own base address, known only after start(),
        // so the options are completed and handed over a second time.
        options.downloadUrl = server.baseUrl() + downloadPath.toStdString();
        server.setOptions(options);
        UpdateSettings::setPublicKey(qs(server.publicKeyBase64()));
        FakeUpdateUi ui;
        // Yes to the offer itself; the standing yes then answers the install prompt.
        ui.prompts.expectYesNo(true);
        ui.prompts.answerEveryYesNo(true);

        Updater updater;
        updater.setUrl(qs(server.feedUrl()));
        updater.setModuleVersion(QStringLiteral("2.2.18"));
        QVERIFY(updater.downloader());
        // Set on the Updater's own Downloader before the check, since accepting the offer starts
        // the download without another chance to choose the folder.
        updater.downloader()->setDownloadDir(m_downloads->path());
        QSignalSpy opened(&updater, &Updater::downloadOpened);
        QSignalSpy finished(&updater, &Updater::downloadFinished);
        updater.checkForUpdates();
        // Not downloading is also true before the offer arrives, so the wait asks for a message
        // first and would otherwise end at once.
        QTRY_VERIFY_WITH_TIMEOUT(!ui.messages().isEmpty() && !updater.downloader()->isDownloading(), 20000);

        Downloader *d = updater.downloader();
        QCOMPARE(d->fileName(), fileName);
        // The feed's address serves as the id, and it is what downloadFinished gives to its
        // listeners.
        QCOMPARE(d->urlId(), qs(server.feedUrl()));
        QVERIFY(d->mandatoryUpdate());
        QCOMPARE(d->userAgentString(), QStringLiteral("JOL-Telemetry/2.2.18 (Qt; UpdateHub)"));
        if (opens) {
            QCOMPARE(opened.count(), 1);
            QCOMPARE(finished.count(), 1);
            QCOMPARE(finished.first().at(0).toString(), qs(server.feedUrl()));
            QCOMPARE(ui.openedInstallers, QStringList{QDir(m_downloads->path()).filePath(fileName)});
            // The server's view of the same text, so the header was really sent and not just
            // stored.
            QCOMPARE(qs(server.lastUserAgent()), QStringLiteral("JOL-Telemetry/2.2.18 (Qt; UpdateHub)"));
        } else {
            QCOMPARE(opened.count(), 0);
            QVERIFY(downloadedFiles().isEmpty());
            QCOMPARE(ui.messages().last().text, QStringLiteral("<h3>The update could not be downloaded.</h3>"));
        }
        // The update is mandatory, yet accepting it never asks to quit, neither after the opening
        // nor after a failed download.
        QCOMPARE(ui.quitRequests, 0);
    }
};

QTEST_MAIN(TestDownloader)
#include "tst_downloader.moc"
