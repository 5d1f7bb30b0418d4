#include "update/downloader.h"

#include "core/filenames.h"
#include "update/installerverifier.h"
#include "update/ui_downloader.h"
#include "update/updatenetwork.h"
#include "update/updatesettings.h"
#include "update/updateui.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>

// The dialog's icon lives in this library's own resources; a static library must register them.
static void initUpdateResources()
{
    Q_INIT_RESOURCE(jolupdate);
}

namespace {
const char *const DefaultFileName = "JOL_Update.bin";
// Set on a signature reply cut off once a redirection's headers were in.
const char *const SignatureRedirectedProperty = "jolUpdateSignatureRedirected";

QString pastDeadlineText(int deadlineMs)
{
    return Downloader::tr("The download did not end within %1.")
        .arg(UpdateNetwork::deadlineText(UpdateNetwork::deadline(deadlineMs)));
}

QString stalledText()
{
    const int seconds = (UpdateNetwork::stallTimeout() + 999) / 1000;
    return seconds == 1 ? Downloader::tr("The download stalled: nothing arrived for 1 second.")
                        : Downloader::tr("The download stalled: nothing arrived for %1 seconds.").arg(seconds);
}
} // namespace

Downloader::Downloader(QWidget *parent)
    : QWidget(parent)
    , m_downloadDir(QDir::homePath() + QStringLiteral("/Downloads/"))
    , m_ui(new Ui_Downloader)
    , m_manager(new QNetworkAccessManager(this))
    , m_clock([] { return QDateTime::currentSecsSinceEpoch(); })
{
    initUpdateResources();
    m_ui->setupUi(this);
    setWindowIcon(QIcon());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_ui->openButton->setEnabled(false);
    m_ui->openButton->setVisible(false);
    connect(m_ui->stopButton, &QPushButton::clicked, this, &Downloader::cancelDownload);
    connect(m_ui->openButton, &QPushButton::clicked, this, &Downloader::installUpdate);
    // The size is fixed: measure it with the longest progress text so that none is cut off.
    const QString initialText = m_ui->downloadLabel->text();
    m_ui->downloadLabel->setText(sizesText(1023 * 1048576, 1023 * 1048576));
    setFixedSize(minimumSizeHint());
    m_ui->downloadLabel->setText(initialText);
}

Downloader::~Downloader()
{
    // A download cut short by the end of the program leaves nothing behind.
    dropReply(m_reply);
    dropReply(m_signatureReply);
    discardPartialFile();
    delete m_ui;
}

QString Downloader::urlId() const
{
    return m_urlId;
}

QString Downloader::fileName() const
{
    return m_fileName;
}

QString Downloader::downloadDir() const
{
    return m_downloadDir;
}

QString Downloader::userAgentString() const
{
    return m_userAgentString;
}

bool Downloader::useCustomInstallProcedures() const
{
    return m_useCustomInstallProcedures;
}

bool Downloader::mandatoryUpdate() const
{
    return m_mandatoryUpdate;
}

qint64 Downloader::startTime() const
{
    return m_startTime;
}

QString Downloader::installerPath() const
{
    return m_installerPath;
}

bool Downloader::isDownloading() const
{
    return m_reply || m_signatureReply || m_failurePending;
}

qint64 Downloader::largestBuffered() const
{
    return m_largestBuffered;
}

void Downloader::setDownloadDir(const QString &dir)
{
    m_downloadDir = dir;
}

void Downloader::setExpectedSize(qint64 bytes)
{
    m_expectedSize = bytes > 0 ? bytes : 0;
}

qint64 Downloader::sizeLimit() const
{
    return m_expectedSize > 0 ? qMin(m_expectedSize, UpdateNetwork::MaxInstallerSize) : UpdateNetwork::MaxInstallerSize;
}

void Downloader::setClock(std::function<qint64()> clock)
{
    m_clock = std::move(clock);
}

void Downloader::setUrlId(const QString &url)
{
    m_urlId = url;
}

void Downloader::setUserAgentString(const QString &agent)
{
    m_userAgentString = agent;
}

void Downloader::setUseCustomInstallProcedures(bool custom)
{
    m_useCustomInstallProcedures = custom;
}

void Downloader::setMandatoryUpdate(bool mandatory_update)
{
    m_mandatoryUpdate = mandatory_update;
}

void Downloader::setFileName(const QString &file)
{
    // The name comes from the feed: only a bare name may decide where the file lands.
    m_fileName = UpdateNetwork::isBareFileName(file) ? file : QString::fromLatin1(DefaultFileName);
}

QString Downloader::sizeText(qint64 bytes)
{
    if (bytes < 1024)
        return tr("%1 bytes").arg(bytes);
    if (bytes > 1048575)
        return tr("%1 MB").arg(bytes / 1048576);
    return tr("%1 KB").arg(bytes / 1024);
}

QString Downloader::remainingTimeText(qint64 remaining)
{
    if (remaining > 7200) {
        const int hours = int(double(remaining) / 3600 + 0.5);
        return hours > 1 ? tr("about %1 hours").arg(hours) : tr("about one hour");
    }
    if (remaining > 60) {
        const int minutes = int(double(remaining) / 60 + 0.5);
        return minutes > 1 ? tr("%1 minutes").arg(minutes) : tr("1 minute");
    }
    const int seconds = int(double(remaining) + 0.5);
    return seconds > 1 ? tr("%1 seconds").arg(seconds) : tr("1 second");
}

void Downloader::startDownload(const QUrl &url)
{
    // A new download replaces whatever was running; its partial file goes with it.
    dropReply(m_reply);
    dropReply(m_signatureReply);
    discardPartialFile();
    m_installerPath.clear();
    m_signature.clear();
    m_redirects = 0;
    m_cancelled = false;
    m_largestBuffered = 0;
    m_sourceUrl = url;
    // The Open button belongs to the installer of the previous download.
    m_ui->openButton->setEnabled(false);
    m_ui->openButton->setVisible(false);

    if (!UpdateNetwork::isAllowedRemote(url)) {
        fail(tr("The installer's address is not a secure (https) address."));
        return;
    }
    // Without a key nothing could be verified, so nothing is downloaded.
    if (UpdateSettings::publicKeyBytes().isEmpty()) {
        UserPrompts::current().tell(problemMessage(
            UserPrompts::Icon::Critical, tr("Updater"), tr("The update cannot be installed."),
            InstallerVerifier::describe(InstallerVerifier::Result::NoKey)));
        return;
    }
    if (m_fileName.isEmpty())
        setFileName(QString());
    if (!QDir(m_downloadDir).exists() && !QDir().mkpath(m_downloadDir)) {
        fail(tr("The folder %1 could not be created.").arg(QDir::toNativeSeparators(m_downloadDir)));
        return;
    }
    if (!removeEarlierFiles())
        return;
    if (!createPartialFile()) {
        fail(tr("The file could not be created in %1.").arg(QDir::toNativeSeparators(m_downloadDir)));
        return;
    }
    request(url);
}

void Downloader::request(const QUrl &url)
{
    m_ui->progressBar->setValue(0);
    m_ui->stopButton->setText(tr("Stop"));
    m_ui->downloadLabel->setText(tr("Downloading updates"));
    m_ui->timeLabel->setText(tr("Time remaining") + QStringLiteral(" : ") + tr("Unknown"));

    m_reply = m_manager->get(UpdateNetwork::request(url, m_userAgentString));
    // The network layer holds no more than this before the body is written out, and the
    // transfer ends at its deadline however slowly the server sends.
    UpdateNetwork::bound(m_reply, UpdateNetwork::ReadBufferSize,
                         UpdateNetwork::deadline(UpdateNetwork::InstallerDeadline));
    m_startTime = m_clock();
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &Downloader::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &Downloader::onReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &Downloader::updateProgress);
    connect(m_reply, &QNetworkReply::finished, this, &Downloader::finished);
    showNormal();
}

void Downloader::noteBuffered(const QNetworkReply *reply)
{
    m_largestBuffered = qMax(m_largestBuffered, reply->bytesAvailable());
}

// A redirection is followed as soon as its headers are in: its body is never read.
void Downloader::onMetaData()
{
    QNetworkReply *reply = m_reply;
    if (!reply || sender() != reply)
        return;
    const QUrl target = UpdateNetwork::redirectTarget(reply);
    if (!target.isEmpty())
        followRedirect(target);
}

// Every piece of the body goes to the partial file as it arrives, whether or not the size is
// known; the body of a redirection is thrown away.
void Downloader::onReadyRead()
{
    QNetworkReply *reply = m_reply;
    if (!reply || sender() != reply)
        return;
    noteBuffered(reply);
    if (reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid()) {
        reply->skip(reply->bytesAvailable());
        return;
    }
    writeAvailable();
}

void Downloader::followRedirect(const QUrl &target)
{
    switch (UpdateNetwork::judgeRedirect(target, m_redirects)) {
    case UpdateNetwork::Redirect::TooMany:
        fail(tr("The installer's address redirects too many times."));
        return;
    case UpdateNetwork::Redirect::Insecure:
        fail(tr("The installer's address redirects to an address that is not secure (https)."));
        return;
    case UpdateNetwork::Redirect::Follow:
        break;
    }
    ++m_redirects;
    // The earlier reply is cut loose before the new one starts: it no longer acts here.
    dropReply(m_reply);
    m_partFile.resize(0);
    m_partFile.seek(0);
    request(target);
}

void Downloader::updateProgress(qint64 received, qint64 total)
{
    m_ui->progressBar->setMinimum(0);
    if (total > 0) {
        m_ui->progressBar->setMaximum(100);
        m_ui->progressBar->setValue(int(received * 100 / total));
        calculateSizes(received, total);
        calculateTimeRemaining(received, total);
    } else {
        m_ui->progressBar->setMaximum(0);
        m_ui->progressBar->setValue(-1);
        m_ui->downloadLabel->setText(tr("Downloading Updates") + QStringLiteral("..."));
        m_ui->timeLabel->setText(QStringLiteral("%1: %2").arg(tr("Time Remaining"), tr("Unknown")));
    }
    // Written on every report, sized or not, so that the body never piles up in memory.
    saveFile(received, total);
}

QString Downloader::sizesText(qint64 received, qint64 total)
{
    return tr("Downloading updates") + QStringLiteral(" (") + sizeText(received) + QStringLiteral(" ")
           + tr("of") + QStringLiteral(" ") + sizeText(total) + QStringLiteral(")");
}

void Downloader::calculateSizes(qint64 received, qint64 total)
{
    m_ui->downloadLabel->setText(sizesText(received, total));
}

void Downloader::calculateTimeRemaining(qint64 received, qint64 total)
{
    const quint32 elapsed = quint32(m_clock() - m_startTime);
    if (elapsed == 0)
        return;
    const qint64 rate = received / qint64(elapsed);
    if (rate <= 0)
        return;
    const qint64 remaining = qMax<qint64>(0, (total - received) / rate);
    m_ui->timeLabel->setText(tr("Time remaining") + QStringLiteral(": ") + remainingTimeText(remaining));
}

void Downloader::saveFile(qint64 received, qint64 total)
{
    Q_UNUSED(received)
    Q_UNUSED(total)
    if (!m_reply)
        return;
    // The body of a redirection is not the installer; the end of the reply follows the target.
    if (m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid())
        return;
    // A body announced longer than the bound is refused before any of it is kept.
    if (total > sizeLimit()) {
        fail(tr("The installer is larger than the update allows."));
        return;
    }
    writeAvailable();
}

bool Downloader::writeAvailable()
{
    // An aborted reply is closed: nothing more belongs to the installer.
    if (!m_reply->isOpen())
        return true;
    noteBuffered(m_reply);
    // Read no more than one byte past the bound (read() allocates what it is asked for).
    const QByteArray data =
        m_reply->read(qMin(m_reply->bytesAvailable(), qMax<qint64>(0, sizeLimit() - m_partFile.size()) + 1));
    if (data.isEmpty())
        return true;
    if (m_partFile.size() + data.size() > sizeLimit()) {
        fail(tr("The installer is larger than the update allows."));
        return false;
    }
    // Unbuffered, so that a write the disk takes only in part (a full folder) is followed by one
    // that fails with the system's reason.
    if (!FileNames::writeWhole(&m_partFile, data.constData(), data.size())) {
        fail(tr("The installer could not be written: %1").arg(m_partFile.errorString()));
        return false;
    }
    return true;
}

void Downloader::finished()
{
    QNetworkReply *reply = m_reply;
    if (!reply || sender() != reply)
        return;

    const QUrl target = UpdateNetwork::redirectTarget(reply);
    if (!target.isEmpty() && reply->error() == QNetworkReply::NoError) {
        followRedirect(target);
        return;
    }

    if (reply->error() == QNetworkReply::OperationCanceledError && m_cancelled) {
        dropReply(m_reply);
        discardPartialFile();
        hide();
        return;
    }
    if (UpdateNetwork::pastDeadline(reply)) {
        fail(pastDeadlineText(UpdateNetwork::InstallerDeadline));
        return;
    }
    if (UpdateNetwork::stalled(reply)) {
        fail(stalledText());
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        fail(reply->errorString());
        return;
    }
    // Whatever arrived after the last progress report belongs in the file before it is named.
    if (!writeAvailable())
        return;
    // A connection closed early can end a reply without an error; a body shorter than the
    // length the server stated was cut off, whatever the reply says (a compressed body is
    // measured after decoding, so only an identity body is compared).
    const QVariant stated = reply->header(QNetworkRequest::ContentLengthHeader);
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (stated.isValid() && (encoding.isEmpty() || encoding == "identity")
        && m_partFile.size() < stated.toLongLong()) {
        fail(tr("The connection closed before the whole installer arrived."));
        return;
    }
    m_partFile.close();
    dropReply(m_reply);
    m_ui->downloadLabel->setText(tr("Downloading updates") + QStringLiteral("..."));
    m_redirects = 0;
    requestSignature(QUrl(m_sourceUrl.toString(QUrl::FullyEncoded) + QStringLiteral(".sig")));
}

void Downloader::requestSignature(const QUrl &url)
{
    m_signatureReply = m_manager->get(UpdateNetwork::request(url, m_userAgentString));
    QNetworkReply *reply = m_signatureReply;
    // A signature is a line of text: the network layer stops one byte past the largest one.
    UpdateNetwork::bound(reply, UpdateNetwork::MaxSignatureSize + 1,
                         UpdateNetwork::deadline(UpdateNetwork::SignatureDeadline));
    // A redirection is followed as soon as its headers are in (onSignatureFinished): its body,
    // however long, is never read.
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply]() {
        if (!reply->isRunning() || UpdateNetwork::redirectTarget(reply).isEmpty())
            return;
        reply->setProperty(SignatureRedirectedProperty, true);
        UpdateNetwork::markAborted(reply);
        reply->abort();
    });
    // Taken as it arrives, so that nothing piles up behind it; one byte past the largest
    // signature is enough to refuse it.
    m_signatureBody.clear();
    connect(reply, &QNetworkReply::readyRead, this, [this, reply]() {
        if (!reply->isRunning() || m_signatureBody.size() > UpdateNetwork::MaxSignatureSize)
            return;
        m_largestBuffered = qMax(m_largestBuffered, m_signatureBody.size() + reply->bytesAvailable());
        m_signatureBody += reply->read(
            qMin(reply->bytesAvailable(), UpdateNetwork::MaxSignatureSize + 1 - m_signatureBody.size()));
        if (m_signatureBody.size() > UpdateNetwork::MaxSignatureSize) {
            UpdateNetwork::markAborted(reply);
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, &Downloader::onSignatureFinished);
}

void Downloader::onSignatureFinished()
{
    QNetworkReply *reply = m_signatureReply;
    if (!reply || sender() != reply)
        return;
    if (reply->error() == QNetworkReply::OperationCanceledError && m_cancelled) {
        dropReply(m_signatureReply);
        discardPartialFile();
        hide();
        return;
    }
    const QUrl target = UpdateNetwork::redirectTarget(reply);
    const bool redirected = !target.isEmpty()
                            && (reply->error() == QNetworkReply::NoError
                                || reply->property(SignatureRedirectedProperty).toBool());
    if (redirected && UpdateNetwork::judgeRedirect(target, m_redirects) == UpdateNetwork::Redirect::Follow) {
        ++m_redirects;
        dropReply(m_signatureReply);
        requestSignature(target);
        return;
    }
    if (UpdateNetwork::pastDeadline(reply)) {
        fail(pastDeadlineText(UpdateNetwork::SignatureDeadline));
        return;
    }
    if (UpdateNetwork::stalled(reply)) {
        fail(stalledText());
        return;
    }
    // A missing or refused signature leaves the installer unsigned; one that holds something
    // else than a signature (too long, bytes after it) is malformed.
    m_signatureMalformed = false;
    if (target.isEmpty() && reply->error() == QNetworkReply::NoError) {
        if (m_signatureBody.size() <= UpdateNetwork::MaxSignatureSize)
            m_signatureBody += reply->read(UpdateNetwork::MaxSignatureSize + 1 - m_signatureBody.size());
        if (m_signatureBody.size() <= UpdateNetwork::MaxSignatureSize)
            m_signature = InstallerVerifier::decodeSignature(m_signatureBody, &m_signatureMalformed);
        else
            m_signatureMalformed = true;
    }
    m_signatureBody.clear();
    dropReply(m_signatureReply);
    verifyAndFinish();
}

void Downloader::verifyAndFinish()
{
    // The download is over: a question about stopping it has nothing left to decide.
    m_cancelQuestion.withdraw();
    InstallerVerifier::Result result = InstallerVerifier::verifyFile(
        m_partFile.fileName(), m_signature, UpdateSettings::publicKeyBytes());
    if (result == InstallerVerifier::Result::NoSignature && m_signatureMalformed)
        result = InstallerVerifier::Result::Malformed;
    if (result != InstallerVerifier::Result::Verified) {
        qWarning() << "Update installer rejected:" << int(result);
        discardPartialFile();
        hide();
        UserPrompts::current().tell(
            problemMessage(UserPrompts::Icon::Critical, tr("Error"),
                           tr("The downloaded update was not accepted."),
                           InstallerVerifier::describe(result)));
        return;
    }
    const QString finalPath = claimFinalName();
    if (finalPath.isEmpty()) {
        fail(tr("The installer could not be saved in %1.").arg(QDir::toNativeSeparators(m_downloadDir)));
        return;
    }
    m_installerPath = finalPath;
    Q_EMIT downloadFinished(m_urlId, finalPath);
    installUpdate();
    hide();
}

// An earlier installer of the same name, and its partial file, are not the update now
// offered: they go before the download starts.
bool Downloader::removeEarlierFiles()
{
    const QDir dir(m_downloadDir);
    for (const QString &name : {m_fileName, m_fileName + QStringLiteral(".part")}) {
        const QString path = dir.filePath(name);
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            continue;
        // A symbolic link goes itself, never what it points to; a folder is not ours to remove.
        if ((info.isDir() && !info.isSymLink()) || !QFile::remove(path)) {
            fail(tr("The earlier file %1 could not be removed.").arg(QDir::toNativeSeparators(path)));
            return false;
        }
    }
    return true;
}

bool Downloader::createPartialFile()
{
    m_partFile.setFileName(QDir(m_downloadDir).filePath(m_fileName + QStringLiteral(".part")));
    if (m_partFile.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return true;
    m_partFile.setFileName(QString());
    return false;
}

QString Downloader::claimFinalName()
{
    const QString path = QDir(m_downloadDir).filePath(m_fileName);
    if (m_partFile.isOpen())
        m_partFile.close();
    // A file that took the name during the download is replaced, as at the start.
    const QFileInfo info(path);
    if ((info.exists() || info.isSymLink()) && (info.isDir() && !info.isSymLink()))
        return {};
    if ((info.exists() || info.isSymLink()) && !QFile::remove(path))
        return {};
    if (!m_partFile.rename(path))
        return {};
    m_partFile.setFileName(QString());
    return path;
}

void Downloader::dropReply(QPointer<QNetworkReply> &reply)
{
    if (!reply)
        return;
    QNetworkReply *old = reply;
    reply = nullptr;
    old->disconnect(this);
    if (old->isRunning()) {
        UpdateNetwork::markAborted(old);
        old->abort();
    }
    old->deleteLater();
}

void Downloader::discardPartialFile()
{
    // Only the partial file this dialog created itself is ever removed.
    if (m_partFile.fileName().isEmpty())
        return;
    if (m_partFile.isOpen())
        m_partFile.close();
    m_partFile.remove();
    m_partFile.setFileName(QString());
}

void Downloader::fail(const QString &reason)
{
    qWarning() << "Update download failed:" << reason;
    // The download is over: a question about stopping it has nothing left to decide.
    m_cancelQuestion.withdraw();
    const bool replies = m_reply || m_signatureReply;
    dropReply(m_reply);
    dropReply(m_signatureReply);
    discardPartialFile();
    m_installerPath.clear();
    hide();
    const auto tell = [reason] {
        UserPrompts::current().tell(problemMessage(UserPrompts::Icon::Critical, tr("Updater"),
                                                   tr("The update could not be downloaded."), reason));
    };
    if (!replies) {
        tell();
        return;
    }
    // After the replies' deferred deletion, which closes their connections: a box would hold
    // them open, reading, for as long as it stays open.
    m_failurePending = true;
    QMetaObject::invokeMethod(
        this,
        [this, tell] {
            m_failurePending = false;
            tell();
        },
        Qt::QueuedConnection);
}

void Downloader::askToQuit()
{
    UpdateDesktop::current()->quitApplication();
}

void Downloader::installUpdate()
{
    if (m_useCustomInstallProcedures)
        return;
    m_ui->stopButton->setText(tr("Close"));
    m_ui->downloadLabel->setText(tr("Download complete!"));
    m_ui->timeLabel->setText(tr("The installer will open separately") + QStringLiteral("..."));

    UserPrompts::Message message;
    message.icon = UserPrompts::Icon::Question;
    message.buttons = UserPrompts::Buttons::OkCancel;
    message.acceptByDefault = true;
    message.richText = true;
    message.informativeText = tr("Click \"OK\" to begin installing the update");
    const QString text =
        m_mandatoryUpdate
            ? tr("In order to install the update, you may need to quit the application. This is a "
                 "mandatory update, exiting now will close the application")
            : tr("In order to install the update, you may need to quit the application.");
    message.text = QStringLiteral("<h3>") + text + QStringLiteral("</h3>");

    if (UserPrompts::current().ask(message)) {
        openDownload();
        return;
    }
    if (m_mandatoryUpdate)
        askToQuit();
    m_ui->openButton->setEnabled(true);
    m_ui->openButton->setVisible(true);
    m_ui->timeLabel->setText(tr("Click the \"Open\" button to apply the update"));
}

void Downloader::openDownload()
{
    if (m_fileName.isEmpty() || m_installerPath.isEmpty()) {
        UserPrompts::Message message;
        message.icon = UserPrompts::Icon::Critical;
        message.title = tr("Error");
        message.text = tr("Cannot find downloaded update!");
        message.buttons = UserPrompts::Buttons::Close;
        message.window = this;
        UserPrompts::current().tell(message);
        return;
    }
    // Checked again right before opening: the file may have changed since it was downloaded.
    const InstallerVerifier::Result result = InstallerVerifier::verifyFile(
        m_installerPath, m_signature, UpdateSettings::publicKeyBytes());
    UpdateDesktop *desktop = UpdateDesktop::current();
    if (result != InstallerVerifier::Result::Verified) {
        UserPrompts::Message message = problemMessage(UserPrompts::Icon::Critical, tr("Error"),
                                               tr("The installer was not opened."),
                                               InstallerVerifier::describe(result), this);
        message.buttons = UserPrompts::Buttons::Close;
        UserPrompts::current().tell(message);
        return;
    }
    if (!desktop->openInstaller(m_installerPath)) {
        UserPrompts::Message message = problemMessage(UserPrompts::Icon::Critical, tr("Error"),
                                               tr("The installer could not be opened."),
                                               QDir::toNativeSeparators(m_installerPath), this);
        message.buttons = UserPrompts::Buttons::Close;
        UserPrompts::current().tell(message);
        return;
    }
    Q_EMIT downloadOpened();
}

void Downloader::cancelDownload()
{
    if (isDownloading()) {
        UserPrompts::Message message;
        message.icon = UserPrompts::Icon::Question;
        message.title = tr("Updater");
        message.buttons = UserPrompts::Buttons::YesNo;
        message.text = m_mandatoryUpdate
                           ? tr("Are you sure you want to cancel the download? This is a mandatory "
                                "update, exiting now will close the application")
                           : tr("Are you sure you want to cancel the download?");
        // Closed when the download ends meanwhile: there is nothing left to stop then.
        message.withdrawal = &m_cancelQuestion;
        if (!UserPrompts::current().ask(message) || !isDownloading())
            return;
        hide();
        m_cancelled = true;
        if (m_reply) {
            UpdateNetwork::markAborted(m_reply);
            m_reply->abort();
        } else if (m_signatureReply) {
            UpdateNetwork::markAborted(m_signatureReply);
            m_signatureReply->abort();
        }
        if (m_mandatoryUpdate)
            askToQuit();
        return;
    }
    if (m_mandatoryUpdate)
        askToQuit();
    hide();
}
