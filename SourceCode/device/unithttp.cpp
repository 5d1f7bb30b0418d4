/*
 * Sends each plain http request over a TCP connection of its own and presents the answer as a
 * QNetworkReply. createRequest() builds the reply on the caller's thread; the reply writes the
 * request out as bytes and gives them to an exchange on the network thread, which parses the
 * answer as it arrives. The two sides talk through queued calls: the exchange posts progress,
 * head, data and outcome through the shared link, and the reply sends back how much was read and,
 * at the end, a close. Each side has its own ended flag, after which late events are ignored. A
 * pulse measures stalls of the caller's thread, so that idle time-outs can leave them out.
 */
#include "device/unithttp.h"

#include <QIODevice>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <cstring>
#include <limits>
#include <memory>

namespace {

// Set on a reply once its whole request has been handed to the connection.
const char kUnitRequestSent[] = "jolRequestSent";
// Longest status or header line taken; the unit's are a few dozen bytes.
const int kMaxHeadLine = 16 * 1024;
// Answer bytes handed to a reply and not yet read by its owner, beyond which the connection is
// not read further (the reply's read buffer size when it sets one).
const qint64 kUnreadWindow = 1024 * 1024;
// While requests run, the GUI thread's pulse is taken this often; a gap longer by more than the
// tolerance is time the thread was held up.
const int kPulseMs = 50;
const int kPulseToleranceMs = 100;

class UnitHttpReply;

// The way from an exchange (on the network thread) to its reply (on the GUI thread): cut when
// the reply goes, so nothing is posted to it afterwards.
struct UnitHttpLink {
    // Guards reply between the exchange's posts and the reply's destructor. The posted functions
    // read reply without it, because they run on the reply's thread, the only one that writes it.
    QMutex mutex;
    UnitHttpReply *reply = nullptr;

    template <typename F>
    void post(F &&f);
};

// One HTTP/1.1 exchange on a connection of its own, served on the network thread: the request is
// written once; the answer is parsed and handed to the reply; an answer that never comes, or
// stops short, ends it with an error and nothing is sent again.
class UnitHttpExchange : public QObject
{
public:
    UnitHttpExchange(std::shared_ptr<UnitHttpLink> link, QByteArray request, QString host, quint16 port,
                     bool head, qint64 window);

    // Network thread only.
    void start(QObject *home);
    void consumed(qint64 bytes);
    void close();

private:
    enum class Stage { StatusLine, Headers, Body, Done };
    enum class BodyKind { None, Length, Chunked, UntilClose };
    enum class ChunkStage { Size, Data, DataEnd, Trailer };

    void onSocketError(QAbstractSocket::SocketError error);
    void onClosed();
    void pull();
    void parse();
    bool takeLine(QByteArray *line);
    void parseHead();
    void headEnded();
    void parseBody();
    void setFailure(QNetworkReply::NetworkError code, const QString &text);
    void fail(QNetworkReply::NetworkError code, const QString &text);
    void succeed();
    void finish();

    std::shared_ptr<UnitHttpLink> m_link;
    QByteArray m_request;
    QString m_host;
    quint16 m_port;
    bool m_headOnly;
    qint64 m_window;
    QTcpSocket *m_socket = nullptr;
    qint64 m_written = 0;
    // Body bytes posted to the reply and not yet reported back through consumed(). pull() takes no
    // more body than m_window less this.
    qint64 m_unread = 0;
    bool m_ended = false;

    Stage m_stage = Stage::StatusLine;
    // Bytes read from the socket and not yet parsed. While the answer is under way, parse() leaves
    // at most the start of an unfinished line here.
    QByteArray m_in;
    int m_status = 0;
    QByteArray m_reason;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    BodyKind m_kind = BodyKind::UntilClose;
    ChunkStage m_chunk = ChunkStage::Size;
    // Bytes still to come: of the whole body for Length, of the current chunk for Chunked.
    qint64 m_remaining = 0;
    QByteArray m_body; // parsed, not yet handed over
    bool m_complete = false;
    // Set while parsing instead of calling fail() at once, so that the body bytes parsed before
    // the error still reach the reply ahead of it.
    bool m_failed = false;
    QNetworkReply::NetworkError m_failure = QNetworkReply::NoError;
    QString m_failureText;
};

// What the program sees: a reply on the GUI thread fed by its exchange.
class UnitHttpReply final : public QNetworkReply
{
public:
    UnitHttpReply(QNetworkAccessManager::Operation op, const QNetworkRequest &request, const QByteArray &body,
                  UnitNetworkAccess *access, QThread *thread, QObject *home);
    ~UnitHttpReply() override;

    void abort() override;
    void close() override;
    qint64 bytesAvailable() const override;
    bool isSequential() const override { return true; }
    void setReadBufferSize(qint64 size) override;

    // From the exchange, on this thread.
    void onWritten(qint64 sent, qint64 total);
    void onHead(int status, const QByteArray &reason, const QList<QPair<QByteArray, QByteArray>> &headers, qint64 total);
    void onData(const QByteArray &bytes);
    void onDone();
    void onFailed(QNetworkReply::NetworkError code, const QString &text);

protected:
    qint64 readData(char *data, qint64 maxSize) override;

private:
    void fail(NetworkError code, const QString &text);
    void end();
    void touch();
    // Tells the exchange to close and go; nothing is sent to it afterwards.
    void release();

    std::shared_ptr<UnitHttpLink> m_link;
    // Lives on the network thread, so it is reached by queued calls only; null once released.
    UnitHttpExchange *m_exchange;
    QTimer *m_idle = nullptr;
    UnitNetworkAccess *m_access;
    qint64 m_heldUp = 0; // the access's held-up time when the idle time-out was last started
    qint64 m_bodyBytes;
    QByteArray m_answer;
    qint64 m_received = 0;
    qint64 m_total = -1;
    bool m_ended = false;
};

template <typename F>
void UnitHttpLink::post(F &&f)
{
    // The lock is held across the posting, so the destructor cannot clear reply between the test
    // and the call. Only an event is queued under it; the function itself runs later.
    QMutexLocker lock(&mutex);
    if (reply)
        QMetaObject::invokeMethod(static_cast<QObject *>(reply), std::forward<F>(f), Qt::QueuedConnection);
}

QByteArray verbOf(QNetworkAccessManager::Operation op, const QNetworkRequest &request)
{
    switch (op) {
    case QNetworkAccessManager::HeadOperation:
        return QByteArrayLiteral("HEAD");
    case QNetworkAccessManager::GetOperation:
        return QByteArrayLiteral("GET");
    case QNetworkAccessManager::PutOperation:
        return QByteArrayLiteral("PUT");
    case QNetworkAccessManager::PostOperation:
        return QByteArrayLiteral("POST");
    case QNetworkAccessManager::DeleteOperation:
        return QByteArrayLiteral("DELETE");
    default:
        break;
    }
    return request.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray();
}

// The request as the wire carries it; the target as Qt's own stack writes it.
QByteArray requestBytes(QNetworkAccessManager::Operation op, const QNetworkRequest &request, const QByteArray &body)
{
    const QUrl url = request.url();
    QUrl target = url;
    QUrl::FormattingOptions format(QUrl::RemoveFragment | QUrl::RemoveUserInfo | QUrl::FullyEncoded
                                   | QUrl::RemoveScheme | QUrl::RemoveAuthority);
    if (target.path().isEmpty())
        target.setPath(QStringLiteral("/"));
    else
        format |= QUrl::NormalizePathSegments;
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // QUrl gives an IPv6 address without its brackets; they are put back so that a port can
    // follow: "::1" with port 8080 becomes "[::1]:8080".
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port() >= 0 && url.port() != 80)
        host += ':' + QByteArray::number(url.port());
    QByteArray bytes = verbOf(op, request) + ' ' + target.toEncoded(format) + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const QByteArray &name : request.rawHeaderList()) {
        // These four are written below or above from what is really sent; a caller's own copy
        // could contradict the connection or the body length.
        const QByteArray lower = name.toLower();
        if (lower == "host" || lower == "connection" || lower == "content-length" || lower == "transfer-encoding")
            continue;
        bytes += name + ": " + request.rawHeader(name) + "\r\n";
    }
    // POST and PUT state a length even for an empty body ("Content-Length: 0"), so the receiver
    // does not have to guess whether one follows.
    if (!body.isEmpty() || op == QNetworkAccessManager::PostOperation || op == QNetworkAccessManager::PutOperation)
        bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return bytes + "Connection: close\r\n\r\n" + body;
}

// ---- The exchange, on the network thread --------------------------------------------------

UnitHttpExchange::UnitHttpExchange(std::shared_ptr<UnitHttpLink> link, QByteArray request, QString host,
                                   quint16 port, bool head, qint64 window)
    : m_link(std::move(link))
    , m_request(std::move(request))
    , m_host(std::move(host))
    , m_port(port)
    , m_headOnly(head)
    , m_window(window)
{
}

// First call on the network thread. The parent is set here and not in the constructor, because an
// object with a parent cannot be moved to another thread, and parent and child must share one.
void UnitHttpExchange::start(QObject *home)
{
    // Owned by the thread's home until it goes: whatever is left when the access goes with it.
    setParent(home);
    if (m_ended)
        return;
    m_socket = new QTcpSocket(this);
    m_socket->setProxy(QNetworkProxy::NoProxy);
    // What the program has not read yet is bounded: the connection is read on as it reads.
    m_socket->setReadBufferSize(m_window);
    // The only place that writes to the socket, and it runs once per connection; this is what
    // keeps a request from going out twice.
    connect(m_socket, &QTcpSocket::connected, this, [this]() { m_socket->write(m_request); });
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this](qint64 written) {
        m_written += written;
        const qint64 sent = m_written;
        const qint64 total = m_request.size();
        m_link->post([sent, total, link = m_link]() {
            if (link->reply)
                link->reply->onWritten(sent, total);
        });
    });
    connect(m_socket, &QTcpSocket::readyRead, this, &UnitHttpExchange::pull);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &UnitHttpExchange::onSocketError);
    connect(m_socket, &QTcpSocket::disconnected, this, &UnitHttpExchange::onClosed);
    m_socket->connectToHost(m_host, m_port);
}

// Runs after the owner has read from the reply. If the window had been full, bytes may be waiting
// in the socket with no further readyRead to announce them, so reading is resumed from here.
void UnitHttpExchange::consumed(qint64 bytes)
{
    m_unread = qMax<qint64>(0, m_unread - bytes);
    if (!m_ended && m_socket && m_socket->bytesAvailable() > 0)
        pull();
}

// The reply's last call. It also serves an exchange that was never started, which has no socket.
// The signals are cut before abort(), which would otherwise run onClosed() again.
void UnitHttpExchange::close()
{
    m_ended = true;
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
    deleteLater();
}

// Translates socket errors into reply errors. A close by the other side is no error in itself:
// onClosed() decides from the parser's state whether the answer was whole.
void UnitHttpExchange::onSocketError(QAbstractSocket::SocketError error)
{
    if (m_ended)
        return;
    switch (error) {
    case QAbstractSocket::RemoteHostClosedError:
        onClosed();
        return;
    case QAbstractSocket::ConnectionRefusedError:
        fail(QNetworkReply::ConnectionRefusedError, m_socket->errorString());
        return;
    case QAbstractSocket::HostNotFoundError:
        fail(QNetworkReply::HostNotFoundError, m_socket->errorString());
        return;
    case QAbstractSocket::SocketTimeoutError:
        fail(QNetworkReply::TimeoutError, m_socket->errorString());
        return;
    default:
        break;
    }
    // A body without a stated length has nothing to be measured against, so whatever ends the
    // connection ends the body.
    if (m_stage == Stage::Body && m_kind == BodyKind::UntilClose) {
        onClosed();
        return;
    }
    fail(m_stage == Stage::StatusLine ? QNetworkReply::UnknownNetworkError : QNetworkReply::RemoteHostClosedError,
         m_socket->errorString());
}

// May be reached twice for one close, through errorOccurred and then disconnected; the ended flag
// lets only the first one count.
void UnitHttpExchange::onClosed()
{
    if (m_ended)
        return;
    // What arrived before the close is all there is: taken whole, whatever the window.
    m_in += m_socket->readAll();
    parse();
    if (m_failed) {
        fail(m_failure, m_failureText);
        return;
    }
    if (m_complete || (m_stage == Stage::Body && m_kind == BodyKind::UntilClose)) {
        // The close of the connection ends such a body.
        succeed();
        return;
    }
    // Closed before the answer began, or before it ended: the request is not sent again.
    fail(QNetworkReply::RemoteHostClosedError, QNetworkReply::tr("Connection closed"));
}

// Alternates reading and parsing until the socket is empty, the window is full or the answer is
// over. Only body bytes count against the window: with a window of 1000 and 900 unread, at most
// 100 more are taken, and the rest stays in the socket until consumed() makes room. The socket's
// own buffer is limited too, so a slow reader in the end slows the sender.
void UnitHttpExchange::pull()
{
    if (m_ended)
        return;
    for (;;) {
        qint64 take = m_socket->bytesAvailable();
        if (m_stage == Stage::Body)
            take = qMin(take, m_window - m_unread);
        if (take <= 0 && m_in.isEmpty())
            return;
        if (take > 0)
            m_in += m_socket->read(take);
        parse();
        if (m_failed) {
            fail(m_failure, m_failureText);
            return;
        }
        if (m_complete) {
            succeed();
            return;
        }
        // Nothing new was read in this round, so another parse would find the same bytes;
        // readyRead or consumed() starts the next one.
        if (take <= 0)
            return;
    }
}

// Takes one line off m_in without its line end, accepting "\r\n" as well as a bare "\n". False
// means the line is still incomplete and m_in is untouched; the part received is looked at again
// when more arrives. Without a limit, a sender that never ends its line would make m_in grow on
// and on.
bool UnitHttpExchange::takeLine(QByteArray *line)
{
    const int newline = m_in.indexOf('\n');
    if (newline < 0) {
        if (m_in.size() > kMaxHeadLine)
            setFailure(QNetworkReply::ProtocolFailure, QNetworkReply::tr("Invalid answer"));
        return false;
    }
    *line = m_in.left(newline);
    m_in.remove(0, newline + 1);
    if (line->endsWith('\r'))
        line->chop(1);
    return true;
}

void UnitHttpExchange::setFailure(QNetworkReply::NetworkError code, const QString &text)
{
    m_failed = true;
    m_failure = code;
    m_failureText = text;
}

// Runs the parsing steps until one of them changes nothing. Each step may stop after a single line
// or chunk part, so the loop carries it through whatever m_in holds.
void UnitHttpExchange::parse()
{
    while (!m_failed && !m_complete) {
        const Stage stage = m_stage;
        const ChunkStage chunk = m_chunk;
        const int bytes = m_in.size();
        if (m_stage == Stage::StatusLine || m_stage == Stage::Headers)
            parseHead();
        else if (m_stage == Stage::Body)
            parseBody();
        else
            break;
        // Same stage, same chunk stage and same number of bytes: the step needs more input than
        // there is.
        if (m_stage == stage && m_chunk == chunk && m_in.size() == bytes)
            break;
    }
    // What was parsed of the body goes to the reply, as it comes.
    if (!m_body.isEmpty()) {
        // Posted before the callers act on m_failed or m_complete, so onData() reaches the reply
        // ahead of onFailed() or onDone(); a reply that has ended would drop it.
        const QByteArray body = std::move(m_body);
        m_body.clear();
        m_unread += body.size();
        m_link->post([body, link = m_link]() {
            if (link->reply)
                link->reply->onData(body);
        });
    }
}

// Handles the status line and the header lines, and can stop after any of them: m_stage and
// m_headers hold the place until more bytes come.
void UnitHttpExchange::parseHead()
{
    QByteArray line;
    while (!m_failed && takeLine(&line)) {
        if (m_stage == Stage::StatusLine) {
            if (line.isEmpty())
                continue;
            const QList<QByteArray> parts = line.split(' ');
            bool ok = false;
            const int code = parts.size() >= 2 ? parts.at(1).toInt(&ok) : 0;
            if (!line.startsWith("HTTP/") || !ok) {
                setFailure(QNetworkReply::ProtocolFailure, QNetworkReply::tr("Invalid answer"));
                return;
            }
            m_status = code;
            // The reason may contain spaces, so it is cut from the line and not taken from the
            // parts: in "HTTP/1.1 404 Not Found" it starts at 8 + 3 + 2 = 13.
            m_reason = parts.size() > 2 ? line.mid(parts.at(0).size() + parts.at(1).size() + 2) : QByteArray();
            m_headers.clear();
            m_stage = Stage::Headers;
            continue;
        }
        if (line.isEmpty()) {
            headEnded();
            return;
        }
        if ((line.startsWith(' ') || line.startsWith('\t')) && !m_headers.isEmpty()) {
            m_headers.last().second += ' ' + line.trimmed();
            continue;
        }
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        bool merged = false;
        for (auto &header : m_headers) {
            if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
                header.second += ", " + value;
                merged = true;
                break;
            }
        }
        if (!merged)
            m_headers.append({name, value});
    }
}

// Decides from status and headers how the end of the body will be recognised, then posts the head.
// The reply learns nothing of interim answers, and their headers are cleared at the next status
// line.
void UnitHttpExchange::headEnded()
{
    if (m_status >= 100 && m_status < 200) {
        // An interim answer; the real one follows.
        m_stage = Stage::StatusLine;
        return;
    }
    QByteArray encoding;
    QByteArray length;
    for (const auto &header : m_headers) {
        if (header.first.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0)
            encoding = header.second.toLower();
        else if (header.first.compare("Content-Length", Qt::CaseInsensitive) == 0)
            length = header.second;
    }
    m_stage = Stage::Body;
    bool ok = false;
    const qint64 announced = length.toLongLong(&ok);
    qint64 total = -1;
    // The order matters. A HEAD answer may announce 500 bytes that never come, so such answers are
    // complete with their head whatever they announce; chunked goes before a length; without
    // either, the body lasts until the connection closes. The total stays -1 unless a length is
    // used.
    if (m_headOnly || m_status == 204 || m_status == 304) {
        m_kind = BodyKind::None;
    } else if (encoding.contains("chunked")) {
        m_kind = BodyKind::Chunked;
    } else if (ok && announced >= 0) {
        m_kind = announced > 0 ? BodyKind::Length : BodyKind::None;
        m_remaining = announced;
        total = announced;
    } else {
        m_kind = BodyKind::UntilClose;
    }
    if (m_kind == BodyKind::None)
        m_complete = true;
    m_link->post([status = m_status, reason = m_reason, headers = m_headers, total, link = m_link]() {
        if (link->reply)
            link->reply->onHead(status, reason, headers, total);
    });
}

// Moves bytes from m_in to m_body by one step of the chosen kind. Bytes after the end of a counted
// body stay in m_in and never reach the reply.
void UnitHttpExchange::parseBody()
{
    switch (m_kind) {
    case BodyKind::None:
        m_complete = true;
        return;
    case BodyKind::UntilClose:
        m_body += m_in;
        m_in.clear();
        return;
    case BodyKind::Length: {
        const qint64 take = qMin<qint64>(m_remaining, m_in.size());
        m_body += m_in.left(int(take));
        m_in.remove(0, int(take));
        m_remaining -= take;
        if (m_remaining == 0)
            m_complete = true;
        return;
    }
    case BodyKind::Chunked:
        break;
    }
    QByteArray line;
    switch (m_chunk) {
    case ChunkStage::Size: {
        if (!takeLine(&line))
            return;
        const int extension = line.indexOf(';');
        bool ok = false;
        // The size is hexadecimal and may be followed by an extension: "1a;x=y" announces 26
        // bytes. Text that is no number, or one too large for qint64, fails the answer.
        const qint64 size = (extension >= 0 ? line.left(extension) : line).trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0) {
            setFailure(QNetworkReply::ProtocolFailure, QNetworkReply::tr("Invalid answer"));
            return;
        }
        m_remaining = size;
        // A chunk of size 0 is the last: no data follows it, only trailer lines up to an empty
        // one.
        m_chunk = size == 0 ? ChunkStage::Trailer : ChunkStage::Data;
        return;
    }
    case ChunkStage::Data: {
        const qint64 take = qMin<qint64>(m_remaining, m_in.size());
        m_body += m_in.left(int(take));
        m_in.remove(0, int(take));
        m_remaining -= take;
        if (m_remaining == 0)
            m_chunk = ChunkStage::DataEnd;
        return;
    }
    // The line end after a chunk's data belongs to neither the data nor the next size line, and is
    // dropped here.
    case ChunkStage::DataEnd:
        if (takeLine(&line))
            m_chunk = ChunkStage::Size;
        return;
    // Trailer lines are dropped one per call; the empty line completes the body.
    case ChunkStage::Trailer:
        if (takeLine(&line) && line.isEmpty())
            m_complete = true;
        return;
    }
}

// The first outcome wins: finish() sets the ended flag, so later socket events cannot post a
// second one.
void UnitHttpExchange::fail(QNetworkReply::NetworkError code, const QString &text)
{
    if (m_ended)
        return;
    finish();
    m_link->post([code, text, link = m_link]() {
        if (link->reply)
            link->reply->onFailed(code, text);
    });
}

void UnitHttpExchange::succeed()
{
    if (m_ended)
        return;
    finish();
    m_link->post([link = m_link]() {
        if (link->reply)
            link->reply->onDone();
    });
}

// Ends the connection but does not delete the exchange; that waits for close(), which the reply
// sends once it has taken the outcome. The signals are cut first so that abort() does not come
// back as a close.
void UnitHttpExchange::finish()
{
    m_ended = true;
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

// ---- The reply, on the GUI thread ---------------------------------------------------------

UnitHttpReply::UnitHttpReply(QNetworkAccessManager::Operation op, const QNetworkRequest &request,
                             const QByteArray &body, UnitNetworkAccess *access, QThread *thread, QObject *home)
    : QNetworkReply(access)
    , m_link(std::make_shared<UnitHttpLink>())
    , m_access(access)
    , m_bodyBytes(body.size())
{
    setOperation(op);
    setRequest(request);
    setUrl(request.url());
    // Unbuffered, so that each read by the owner arrives in readData() and consumed() reports what
    // was really taken, not what QIODevice read ahead.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    m_link->reply = this;

    const QUrl url = request.url();
    m_exchange = new UnitHttpExchange(m_link, requestBytes(op, request, body), url.host(), quint16(url.port(80)),
                                      op == QNetworkAccessManager::HeadOperation, kUnreadWindow);
    // From here on the exchange belongs to the network thread and must not be called directly.
    m_exchange->moveToThread(thread);

    const int idle = request.transferTimeout();
    if (idle > 0) {
        // As Qt's own transfer time-out: no data moved for that long ends the reply as aborted.
        m_idle = new QTimer(this);
        m_idle->setSingleShot(true);
        // With a held-up total of 200 ms at the last start and 650 ms now, the timer runs for
        // another 450 ms. Adding that to m_heldUp grants each stall once; when no more was lost,
        // the reply is aborted.
        connect(m_idle, &QTimer::timeout, this, [this]() {
            // Time this thread was held up is no time the unit had: it is given again.
            const qint64 lost = m_access->heldUpMs() - m_heldUp;
            if (lost > 0) {
                m_heldUp += lost;
                m_idle->start(int(qMin<qint64>(lost, std::numeric_limits<int>::max())));
                return;
            }
            abort();
        });
        touch();
    }
    if (!url.isValid() || url.host().isEmpty()) {
        // Told once the caller has connected to the reply.
        QMetaObject::invokeMethod(
            this, [this]() { fail(ProtocolInvalidOperationError, tr("Invalid URL")); }, Qt::QueuedConnection);
        // The exchange was never started; release() still gets it deleted through close().
        return;
    }
    UnitHttpExchange *exchange = m_exchange;
    QMetaObject::invokeMethod(exchange, [exchange, home]() { exchange->start(home); }, Qt::QueuedConnection);
}

// The link is cut first, under its lock, so that the exchange cannot post to an object already
// being destroyed.
UnitHttpReply::~UnitHttpReply()
{
    {
        QMutexLocker lock(&m_link->mutex);
        m_link->reply = nullptr;
    }
    release();
}

// Clearing m_exchange first makes a second call harmless, as when end() is followed by the
// destructor, and stops readData() from reporting to an exchange about to be deleted.
void UnitHttpReply::release()
{
    if (!m_exchange)
        return;
    UnitHttpExchange *exchange = m_exchange;
    m_exchange = nullptr;
    QMetaObject::invokeMethod(exchange, [exchange]() { exchange->close(); }, Qt::QueuedConnection);
}

// Restarts the idle time-out whenever something moved, and notes the held-up total, so that only
// stalls after this moment extend it.
void UnitHttpReply::touch()
{
    if (m_idle && !m_ended) {
        m_heldUp = m_access->heldUpMs();
        m_idle->start(request().transferTimeout());
    }
}

void UnitHttpReply::onWritten(qint64 sent, qint64 total)
{
    if (m_ended)
        return;
    touch();
    if (sent >= total)
        setProperty(kUnitRequestSent, true);
    // The counts cover head and body together, while uploadProgress speaks of the body alone. With
    // 200 bytes of head and 50 of body, 180 sent reports 0 of 50 and 230 sent reports 30 of 50.
    const qint64 head = total - m_bodyBytes;
    if (m_bodyBytes > 0)
        Q_EMIT uploadProgress(qBound<qint64>(0, sent - head, m_bodyBytes), m_bodyBytes);
}

void UnitHttpReply::onHead(int status, const QByteArray &reason, const QList<QPair<QByteArray, QByteArray>> &headers,
                           qint64 total)
{
    if (m_ended)
        return;
    touch();
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
    setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, reason);
    for (const auto &header : headers)
        setRawHeader(header.first, header.second);
    m_total = total;
    Q_EMIT metaDataChanged();
}

void UnitHttpReply::onData(const QByteArray &bytes)
{
    if (m_ended)
        return;
    touch();
    m_answer += bytes;
    m_received += bytes.size();
    // A slot may delete the reply or abort it; the members may be touched again only after this
    // check. The same guard follows the signals in fail() and end().
    const QPointer<UnitHttpReply> alive(this);
    Q_EMIT downloadProgress(m_received, m_total);
    if (!alive || m_ended)
        return;
    Q_EMIT readyRead();
}

void UnitHttpReply::onDone()
{
    if (!m_ended)
        end();
}

void UnitHttpReply::onFailed(QNetworkReply::NetworkError code, const QString &text)
{
    fail(code, text);
}

// Sets the error before any signal, so that slots see it, and leaves the finishing to end().
void UnitHttpReply::fail(NetworkError code, const QString &text)
{
    if (m_ended)
        return;
    setError(code, text);
    const QPointer<UnitHttpReply> alive(this);
    Q_EMIT errorOccurred(code);
    if (!alive || m_ended)
        return;
#if QT_DEPRECATED_SINCE(5, 15)
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    Q_EMIT error(code);
    QT_WARNING_POP
    if (!alive || m_ended)
        return;
#endif
    end();
}

// The one way a reply finishes, with or without an error. The flag is set before the signals, so a
// slot that calls abort() or close() does not start it again. Bytes in m_answer stay readable
// afterwards.
void UnitHttpReply::end()
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_idle)
        m_idle->stop();
    release();
    setFinished(true);
    const QPointer<UnitHttpReply> alive(this);
    // The length was not known in advance; now that the body is whole, the bytes received are the
    // total.
    if (m_total < 0 && error() == NoError)
        Q_EMIT downloadProgress(m_received, m_received);
    if (!alive)
        return;
    Q_EMIT readChannelFinished();
    if (!alive)
        return;
    Q_EMIT finished();
}

void UnitHttpReply::abort()
{
    if (m_ended)
        return;
    // As Qt's own replies: an aborted reply holds nothing to read any more.
    QNetworkReply::close();
    m_answer.clear();
    fail(OperationCanceledError, tr("Operation canceled"));
}

// Closing a running reply cancels it, with the error and finished signals that go with it; closing
// a finished one only closes the device.
void UnitHttpReply::close()
{
    if (!m_ended)
        abort();
    else
        QNetworkReply::close();
}

// The base class counts bytes it holds itself, such as those put back with ungetChar(); the
// answer's unread bytes are added.
qint64 UnitHttpReply::bytesAvailable() const
{
    return QNetworkReply::bytesAvailable() + m_answer.size();
}

void UnitHttpReply::setReadBufferSize(qint64 size)
{
    QNetworkReply::setReadBufferSize(size);
}

qint64 UnitHttpReply::readData(char *data, qint64 maxSize)
{
    const qint64 n = qMin<qint64>(maxSize, m_answer.size());
    if (n > 0) {
        std::memcpy(data, m_answer.constData(), size_t(n));
        m_answer.remove(0, int(n));
        // Room made: the exchange reads on.
        if (m_exchange) {
            UnitHttpExchange *exchange = m_exchange;
            QMetaObject::invokeMethod(exchange, [exchange, n]() { exchange->consumed(n); }, Qt::QueuedConnection);
        }
    }
    // 0 tells the reader that nothing is there yet, -1 that nothing will come any more.
    if (n == 0 && m_ended)
        return -1;
    return n;
}

} // namespace

UnitNetworkAccess::UnitNetworkAccess(QObject *parent)
    : QNetworkAccessManager(parent)
{
    m_clock.start();
    m_beat.setInterval(kPulseMs);
    connect(&m_beat, &QTimer::timeout, this, &UnitNetworkAccess::beat);
    m_thread.setObjectName(QStringLiteral("UnitLink"));
    m_thread.start();
    // Has no parent, so that it can be moved to the thread; the destructor deletes it there.
    m_home = new QObject;
    m_home->moveToThread(&m_thread);
}

// The replies' closing calls are queued to the network thread before the one below, and Qt
// delivers them in that order. The home and the sockets under it are deleted on the thread they
// belong to, and wait() keeps m_thread alive until that is done.
UnitNetworkAccess::~UnitNetworkAccess()
{
    // Replies first: each lets its exchange go; then the exchanges left, with the thread.
    qDeleteAll(findChildren<QNetworkReply *>(QString(), Qt::FindDirectChildrenOnly));
    QObject *home = m_home;
    QMetaObject::invokeMethod(
        home,
        [home]() {
            delete home;
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    m_thread.wait();
}

// Adds up the time by which the pulse came late. A gap of 300 ms counts as 250; one of 140 is
// within the tolerance and counts as nothing. Each call starts a new gap, so calls between two
// pulses count no time twice.
void UnitNetworkAccess::beat()
{
    const qint64 now = m_clock.elapsed();
    const qint64 gap = now - m_lastBeat;
    if (m_beat.isActive() && gap > kPulseMs + kPulseToleranceMs)
        m_heldUp += gap - kPulseMs;
    m_lastBeat = now;
}

// False also for a null reply and for one from Qt's own stack, which does not carry the mark.
bool UnitNetworkAccess::requestSent(const QNetworkReply *reply)
{
    return reply && reply->property(kUnitRequestSent).toBool();
}

qint64 UnitNetworkAccess::heldUpMs()
{
    // A gap still open counts too: the time-out asking may be the first to run after it.
    beat();
    return m_heldUp;
}

QNetworkReply *UnitNetworkAccess::createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData)
{
    if (request.url().scheme() != QLatin1String("http"))
        return QNetworkAccessManager::createRequest(op, request, outgoingData);
    // The unit's request bodies are small (a form, a firmware image): read whole, so the
    // request leaves in one piece.
    const QByteArray body = outgoingData ? outgoingData->readAll() : QByteArray();
    auto *reply = new UnitHttpReply(op, request, body, this, &m_thread, m_home);
    if (m_running++ == 0) {
        // The pulse stood still until now; without a fresh start, the quiet time before this
        // request would count as a stall.
        m_lastBeat = m_clock.elapsed();
        m_beat.start();
    }
    connect(reply, &QNetworkReply::finished, this, [this]() {
        if (--m_running == 0)
            m_beat.stop();
    });
    return reply;
}
