/*
 * Runs an HTTP server on its own thread that serves an update feed, an installer and its
 * signature, each of which the options can delay, cut, redirect or falsify. A request is first
 * logged by the pre-routing handler, then a route copies the current options and names what it
 * serves through logCommand(), and the logger finally marks the entry answered, which wakes
 * waitForAnswers(). Options, installer and log are shared between server threads and callers under
 * m_mutex. Answers that wait or stream in pieces poll m_stopping, which stop() sets before it
 * joins the thread.
 */
#include "feed-server/feedserver.h"

#include <httplib.h>
#include <sodium.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace FeedServerTool {

namespace {
// The log entry of the request the current server thread is handling.
thread_local std::size_t t_logIndex = std::size_t(-1);
// The request the current server thread is handling; its body has been read by the time a
// route runs, not yet when the request is first logged.
thread_local const httplib::Request *t_request = nullptr;

// Length of the feed a dripping server states (far more than it will ever get to send).
const std::size_t DripFeedLength = 100000;
// Length of the endless feed, sent without stating it.
const unsigned long long EndlessFeedLength = 2000000000ull;

const char *const FeedPath = "/joltech/jolUpdates/main/jolUpdates.json";

std::string jsonString(const std::string &text)
{
    std::string out = "\"";
    for (const unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += char(c);
            }
        }
    }
    return out + "\"";
}

// Deterministic filler that looks like a binary.
std::string generatedInstaller(std::size_t size)
{
    std::string data(size, '\0');
    // A linear congruential generator with a fixed start, so the same size gives the same bytes on
    // each run. The unsigned arithmetic wraps by definition, and the top byte is taken because the
    // low bits of such a generator repeat after short periods.
    std::uint32_t state = 0x4a4f4c31u;
    for (char &c : data) {
        state = state * 1664525u + 1013904223u;
        c = char(state >> 24);
    }
    return data;
}

std::string base64(const unsigned char *data, std::size_t size)
{
    // The length from libsodium includes the terminating zero that sodium_bin2base64() writes: 32
    // bytes need 45 characters here, of which 44 remain.
    std::string out(sodium_base64_encoded_len(size, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(&out[0], out.size(), data, size, sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1); // the terminating zero
    return out;
}
} // namespace

FeedServer::FeedServer(FeedOptions options)
    : m_options(std::move(options))
{
    // Has to come before any other libsodium call. A result of 1 means it was initialised already
    // and is no error.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
    crypto_sign_keypair(m_publicKey, m_secretKey);
    // The second pair signs in WrongKey mode. publicKeyBase64() gives out the first key, so such a
    // signature is well formed but does not verify against it.
    crypto_sign_keypair(m_otherPublicKey, m_otherSecretKey);
    keepInstaller();
}

void FeedServer::keepInstaller()
{
    // Takes the bytes out of the options into a shared constant string, so that the copy of the
    // options made for each request stays small. An empty installer is replaced by filler of
    // generatedSize bytes. setOptions() calls this with m_mutex held, so it must not lock.
    m_installer = std::make_shared<const std::string>(m_options.installer.empty()
                                                          ? generatedInstaller(m_options.generatedSize)
                                                          : std::move(m_options.installer));
    m_options.installer.clear();
}

FeedServer::~FeedServer()
{
    // The server threads sign with the secret keys, so they must have ended before the keys are
    // wiped.
    stop();
    sodium_memzero(m_secretKey, sizeof m_secretKey);
    sodium_memzero(m_otherSecretKey, sizeof m_otherSecretKey);
}

const char *FeedServer::feedPath()
{
    return FeedPath;
}

std::string FeedServer::versionRelativeTo(const std::string &base, int step)
{
    // Changes the last component: 1.4.2 with step 1 gives 1.4.3. With step -1, 1.4.0 gives
    // 1.3.999, and 1.0.0 borrows twice and gives 0.999.999. A component that does not begin with a
    // number makes std::stol throw.
    const std::size_t dot = base.rfind('.');
    const std::string head = dot == std::string::npos ? std::string() : base.substr(0, dot + 1);
    const long last = std::stol(dot == std::string::npos ? base : base.substr(dot + 1));
    if (step < 0 && last == 0) // x.y.0 - 1: drop to the previous minor's high patch
        return head.empty() ? "0" : versionRelativeTo(base.substr(0, dot), -1) + ".999";
    return head + std::to_string(last + step);
}

bool FeedServer::start(const std::string &host, int port)
{
    // Ends an earlier run first; the flag is cleared after that, since stop() sets it. Hit counts
    // and the request log carry over from one run to the next.
    stop();
    m_stopping = false;
    m_server = std::make_unique<httplib::Server>();
    installRoutes();
    if (port == 0) {
        m_port = m_server->bind_to_any_port(host);
        if (m_port <= 0)
            return false;
    } else {
        if (!m_server->bind_to_port(host, port))
            return false;
        m_port = port;
    }
    m_host = host;
    // Binding was done on the caller's thread, so a taken port is reported by the return value.
    // Host and port are also set before the thread starts, which lets the handlers read them
    // without the lock.
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() only reaches a server that is already listening: wait until it is, so that a
    // test that ends at once cannot leave the thread waiting for connections forever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!m_server->is_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            stop();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void FeedServer::stop()
{
    if (!m_server)
        return;
    // The flag must be set before the join: a stalled or dripping answer leaves its loop just when
    // it sees it, and the join would otherwise wait for that answer. Without a server the method
    // has already returned, so calling it twice does no harm.
    m_stopping = true;
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
    m_server.reset();
}

int FeedServer::port() const
{
    return m_port;
}

std::string FeedServer::baseUrl() const
{
    return "http://" + m_host + ":" + std::to_string(m_port);
}

std::string FeedServer::feedUrl() const
{
    return baseUrl() + FeedPath;
}

std::string FeedServer::installerUrl() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // baseUrl() takes no lock, so it can be called while m_mutex is held.
    return baseUrl() + "/downloads/" + m_options.installerName;
}

std::string FeedServer::publicKeyBase64() const
{
    return base64(m_publicKey, sizeof m_publicKey);
}

FeedOptions FeedServer::options() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    FeedOptions options = m_options;
    // Puts the bytes back, so that options() followed by setOptions() keeps the same installer,
    // generated filler included. generatedSize counts just when installer is empty: to get filler
    // of a new size, clear the returned installer first.
    options.installer = *m_installer;
    return options;
}

void FeedServer::setOptions(const FeedOptions &options)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Affects later requests; an answer already streaming goes on with the copies its provider
    // captured.
    m_options = options;
    keepInstaller();
}

FeedOptions FeedServer::servedOptions() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The installer field is empty in this copy, because keepInstaller() moved the bytes out;
    // handlers fetch them through installer().
    return m_options;
}

std::shared_ptr<const std::string> FeedServer::installer() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The shared pointer keeps the bytes alive for a running download even if setOptions()
    // replaces them meanwhile.
    return m_installer;
}

std::string FeedServer::installerBytes() const
{
    return *installer();
}

int FeedServer::hits(const std::string &path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counting happens before routing, so redirection steps and paths answered with 404 are
    // included. The query is not part of the key.
    const auto it = m_hits.find(path);
    return it == m_hits.end() ? 0 : it->second;
}

std::string FeedServer::lastUserAgent() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastUserAgent;
}

std::vector<LoggedRequest> FeedServer::requestLog() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_log;
}

std::string FeedServer::settingsLines(const std::string &publicKeyBase64)
{
    // Qt keeps the keys outside any group in a section "[General]" of its INI files, so the
    // group "General" itself is written "[%General]": a key under "[General]" is not read as
    // General/updatePublicKey.
    return "[%General]\nupdatePublicKey=" + publicKeyBase64 + "\n";
}

bool FeedServer::waitForAnswers(int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The condition covers the whole log, including requests that arrive during the wait. An empty
    // log gives true at once; an answer still running at the timeout, such as a stalled feed,
    // gives false.
    return m_answered.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
        for (const LoggedRequest &entry : m_log) {
            if (!entry.answered)
                return false;
        }
        return true;
    });
}

std::string LoggedRequest::line() const
{
    std::string text = method + " " + path;
    if (!query.empty())
        text += "?" + query;
    return text + " (" + std::to_string(bodySize) + " bytes) -> " + command;
}

void FeedServer::setRequestPrinter(std::function<void(const LoggedRequest &)> printer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_printer = std::move(printer);
}

// The handler of a request names what it understood; the request itself was logged, on the
// same server thread, just before.
void FeedServer::logCommand(const std::string &command)
{
    LoggedRequest entry;
    std::function<void(const LoggedRequest &)> printer;
    {
        // The lock covers the update and the two copies. The printer runs after it is released, so
        // it may call methods such as requestLog() that take the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        // A thread that has logged no request still holds the largest index value and stops here.
        if (t_logIndex >= m_log.size())
            return;
        m_log[t_logIndex].command = command;
        if (t_request)
            m_log[t_logIndex].bodySize = t_request->body.size();
        entry = m_log[t_logIndex];
        printer = m_printer;
    }
    if (printer)
        printer(entry);
}

void FeedServer::countSent(std::size_t bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Content providers run on the thread that handles the request, so the thread's index still
    // names the right entry.
    if (t_logIndex < m_log.size())
        m_log[t_logIndex].bodySent += bytes;
}

void FeedServer::drip(httplib::Response &res, const std::string &body, const char *type, int intervalMs)
{
    // Sends one byte per interval under a stated length of body.size(); at 50 ms, 100000 bytes
    // would take 5000 seconds. The body is captured by value because the provider runs after the
    // handler has returned. Returning false makes httplib cut the connection, and the short sleeps
    // let stop() get through quickly.
    res.set_content_provider(body.size(), type, [this, body, intervalMs](size_t offset, size_t, httplib::DataSink &sink) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(intervalMs);
        while (std::chrono::steady_clock::now() < until) {
            if (m_stopping)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Past what it has, it sends blanks: the stated length is never reached in a test.
        const char c = offset < body.size() ? body[offset] : ' ';
        if (!sink.write(&c, 1))
            return false;
        countSent(1);
        return true;
    });
}

bool FeedServer::stallUntilStopped() const
{
    // Occupies the server thread and sends nothing; the false at the end tells httplib to drop the
    // connection.
    while (!m_stopping)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return false;
}

void FeedServer::redirect(httplib::Response &res, const FeedOptions &o, const std::string &location)
{
    res.set_redirect(location, o.redirectStatus);
    if (o.redirectBodySize == 0)
        return;
    // The filler streams from one small block, so that a large body costs the server nothing.
    const std::size_t size = o.redirectBodySize;
    res.set_content_provider(size, "text/html", [this, size](size_t offset, size_t, httplib::DataSink &sink) {
        static const std::string block(64 * 1024, 'r');
        if (m_stopping)
            return false;
        // The last piece is shorter: a body of 150000 bytes goes out as 65536, 65536 and 18928.
        const std::size_t n = std::min(block.size(), size - offset);
        if (!sink.write(block.data(), n))
            return false;
        countSent(n);
        return true;
    });
}

std::string FeedServer::sign(const std::string &data, const unsigned char *secretKey)
{
    // The multi-part calls sign a hash of the data (Ed25519ph), so the result matches
    // crypto_sign_final_verify() and not crypto_sign_verify_detached(). It is returned as 88
    // base64 characters for the 64 bytes.
    crypto_sign_state state;
    crypto_sign_init(&state);
    crypto_sign_update(&state, reinterpret_cast<const unsigned char *>(data.data()), data.size());
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_final_create(&state, signature, nullptr, secretKey);
    return base64(signature, sizeof signature);
}

std::string FeedServer::feedBody(const FeedOptions &o) const
{
    if (o.feedMode == FeedMode::InvalidJson)
        return "{ \"updates\": { \"windows\": { \"latest-version\": ";
    std::string body = "{\n  \"updates\": {";
    if (o.feedMode != FeedMode::NoPlatformEntry) {
        const std::string download =
            o.downloadUrl ? *o.downloadUrl : baseUrl() + "/downloads/" + o.installerName;
        bool first = true;
        for (const std::string &platform : o.platforms) {
            body += first ? "\n" : ",\n";
            first = false;
            body += "    " + jsonString(platform) + ": {\n";
            body += "      \"open-url\": " + jsonString(o.openUrl) + ",\n";
            body += "      \"changelog\": " + jsonString(o.changelog) + ",\n";
            body += "      \"download-url\": " + jsonString(download) + ",\n";
            // The optional fields can end in a comma because latest-version always follows them.
            // The stated size is written as given, without regard to the installer's real length.
            if (o.statedSize)
                body += "      \"download-size\": " + std::to_string(*o.statedSize) + ",\n";
            if (o.mandatory)
                body += std::string("      \"mandatory-update\": ") + (*o.mandatory ? "true" : "false") + ",\n";
            body += "      \"latest-version\": " + jsonString(o.latestVersion) + "\n    }";
        }
    }
    body += "\n  }\n}\n";
    // Trailing blanks keep the JSON valid, so nothing but its size sets this feed apart.
    if (o.feedMode == FeedMode::Oversized)
        body.append(2 * 1024 * 1024, ' ');
    return body;
}

std::string FeedServer::redirectLocation(const FeedOptions &o, const std::string &path) const
{
    return o.relativeRedirects ? path : baseUrl() + path;
}

void FeedServer::installRoutes()
{
    // Runs for each request before a route is chosen. The entry starts as "unknown" and keeps that
    // name if no route calls logCommand(). Its index stays valid because the log only grows, and
    // returning Unhandled lets httplib go on to the routes.
    m_server->set_pre_routing_handler([this](const httplib::Request &req, httplib::Response &) {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_hits[req.path];
        m_lastUserAgent = req.get_header_value("User-Agent");
        LoggedRequest entry;
        entry.method = req.method;
        entry.path = req.path;
        const std::size_t q = req.target.find('?');
        if (q != std::string::npos)
            entry.query = req.target.substr(q + 1);
        entry.bodySize = req.body.size();
        entry.connectionClose = req.get_header_value("Connection") == "close";
        entry.command = "unknown";
        m_log.push_back(entry);
        t_logIndex = m_log.size() - 1;
        t_request = &req;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // A request no route took is printed once it has been answered.
    // Called once the answer has ended, whether it was sent whole or cut.
    m_server->set_logger([this](const httplib::Request &req, const httplib::Response &res) {
        bool unknown = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (t_logIndex < m_log.size()) {
                LoggedRequest &entry = m_log[t_logIndex];
                // The body of a request no route took has been read only now.
                entry.bodySize = req.body.size();
                // Streamed answers leave res.body empty and were counted piece by piece in
                // countSent(), so that count must not be overwritten.
                if (!res.body.empty())
                    entry.bodySent = res.body.size();
                unknown = entry.command == "unknown";
            }
        }
        // Called outside the lock, since logCommand() takes m_mutex itself.
        if (unknown)
            logCommand("unknown");
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Set after the printing, so that once waitForAnswers() returns true the printer has
            // been called for these requests too.
            if (t_logIndex < m_log.size())
                m_log[t_logIndex].answered = true;
            // The request object ends with the request, and the thread goes on to serve others.
            t_request = nullptr;
        }
        m_answered.notify_all();
    });

    // The order of the tests sets precedence: not found, then stalled, then dripping, and only
    // then the endless and dropped modes. The routes capture this lambda by value, because the
    // locals of installRoutes() are gone when a request arrives.
    auto serveFeed = [this](httplib::Response &res) {
        const FeedOptions o = servedOptions();
        if (o.feedMode == FeedMode::NotFound) {
            logCommand("feed (not found)");
            res.status = 404;
            res.set_content("Not Found", "text/plain");
            return;
        }
        const std::string body = feedBody(o);
        if (o.stalledFeed) {
            logCommand("feed (stalled)");
            res.set_content_provider(body.size(), "application/json",
                                     [this](size_t, size_t, httplib::DataSink &) { return stallUntilStopped(); });
            return;
        }
        if (o.dripFeed) {
            logCommand("feed (drips)");
            std::string dripped = body;
            dripped.resize(std::max(dripped.size(), DripFeedLength), ' ');
            drip(res, dripped, "application/json", o.dripIntervalMs);
            return;
        }
        if (o.feedMode == FeedMode::Endless) {
            logCommand("feed (endless, no length)");
            // Chunked, so the client gets no length to judge by. The real feed goes first, then
            // blocks of blanks up to the limit, where sink.done() closes the answer properly.
            res.set_chunked_content_provider("application/json", [this, body](size_t offset, httplib::DataSink &sink) {
                static const std::string blanks(64 * 1024, ' ');
                if (m_stopping)
                    return false;
                if (offset >= EndlessFeedLength) {
                    sink.done();
                    return true;
                }
                const bool head = offset < body.size();
                const std::size_t n = head ? body.size() - offset
                                           : std::size_t(std::min<unsigned long long>(blanks.size(), EndlessFeedLength - offset));
                if (!sink.write(head ? body.data() + offset : blanks.data(), n))
                    return false;
                countSent(n);
                return true;
            });
            return;
        }
        logCommand("feed");
        if (o.feedMode == FeedMode::Dropped) {
            // States the full length, sends half and then fails: of 400 bytes the client gets 200
            // before the connection is cut.
            res.set_content_provider(body.size(), "application/json",
                                     [body](size_t, size_t, httplib::DataSink &sink) {
                                         sink.write(body.data(), body.size() / 2);
                                         return false;
                                     });
            return;
        }
        res.set_content(body, "application/json");
    };

    m_server->Get(FeedPath, [this, serveFeed](const httplib::Request &, httplib::Response &res) {
        const FeedOptions o = servedOptions();
        // An explicit target wins over the counted redirects, and it is sent exactly as set,
        // without redirectLocation().
        if (!o.feedRedirectTarget.empty()) {
            logCommand("feed redirection");
            redirect(res, o, o.feedRedirectTarget);
        } else if (o.feedRedirects > 0) {
            logCommand("feed redirection");
            redirect(res, o, redirectLocation(o, "/r/feed/1"));
        } else {
            serveFeed(res);
        }
    });
    m_server->Get(R"(/r/feed/(\d+))", [this, serveFeed](const httplib::Request &req, httplib::Response &res) {
        const FeedOptions o = servedOptions();
        const int step = std::stoi(req.matches[1]);
        // The number in the path counts the redirects done. With feedRedirects 2, the feed path
        // leads to /r/feed/1, that to /r/feed/2, and there 2 < 2 fails and the feed is served.
        if (step < o.feedRedirects) {
            logCommand("feed redirection");
            redirect(res, o, redirectLocation(o, "/r/feed/" + std::to_string(step + 1)));
        } else {
            serveFeed(res);
        }
    });

    auto serveInstaller = [this](httplib::Response &res) {
        const FeedOptions o = servedOptions();
        std::shared_ptr<const std::string> data = installer();
        if (o.signatureMode == SignatureMode::Tampered && !data->empty()) {
            // Flips one bit of the middle byte in a private copy. The length stays the same and
            // the shared original is untouched, so the signature, made over the original, no
            // longer fits.
            auto tampered = std::make_shared<std::string>(*data);
            (*tampered)[tampered->size() / 2] = char((*tampered)[tampered->size() / 2] ^ 0x01);
            data = std::move(tampered);
        }
        if (o.dripInstaller) {
            logCommand("installer (drips)");
            drip(res, *data, "application/octet-stream", o.dripIntervalMs);
            return;
        }
        // The stated length remains data->size() even when half is sent, so the client can see
        // that the body is short.
        const std::size_t limit = o.brokenDownload || o.stalledDownload ? data->size() / 2 : data->size();
        logCommand(o.stalledDownload ? "installer (stalls halfway)"
                   : o.brokenDownload ? "installer (dropped halfway)" : "installer");
        // With 1000 bytes, a broken download and a chunkSize of 300, the limit is 500: pieces of
        // 300 and 200 go out, then the call at offset 500 returns false. A stalled one waits there
        // for stop() instead. chunkSize must be above 0, since the offset advances by n.
        auto provide = [this, data, limit, o](size_t offset, httplib::DataSink &sink) {
            if (offset >= limit)
                return o.stalledDownload ? stallUntilStopped() : false;
            if (o.chunkDelayMs > 0) {
                const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(o.chunkDelayMs);
                while (std::chrono::steady_clock::now() < until) {
                    if (m_stopping)
                        return false;
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            }
            const std::size_t n = std::min(o.chunkSize, limit - offset);
            if (!sink.write(data->data() + offset, n))
                return false;
            countSent(n);
            return true;
        };
        if (o.unsizedDownload) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [provide, data](size_t offset, httplib::DataSink &sink) {
                                                 // Without a stated length httplib does not know
                                                 // where to end, so the full size is checked here. A
                                                 // broken or stalled download stops at its limit
                                                 // before that and is never closed properly.
                                                 if (offset >= data->size()) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 return provide(offset, sink);
                                             });
        } else {
            res.set_content_provider(data->size(), "application/octet-stream",
                                     [provide](size_t offset, size_t, httplib::DataSink &sink) {
                                         return provide(offset, sink);
                                     });
        }
    };

    auto serveSignature = [this](httplib::Response &res) {
        const FeedOptions o = servedOptions();
        if (o.signatureMode == SignatureMode::Missing) {
            logCommand("signature (missing)");
            res.status = 404;
            return;
        }
        const unsigned char *key = o.signatureMode == SignatureMode::WrongKey ? m_otherSecretKey : m_secretKey;
        // Signs the untouched installer even in Tampered mode; the line break after the base64
        // text is part of the normal answer.
        std::string signature = sign(*installer(), key) + "\n";
        if (o.signatureMode == SignatureMode::RawWithLineBreak) {
            unsigned char raw[crypto_sign_BYTES];
            std::size_t rawSize = 0;
            // Turns the text back into the 64 raw bytes, leaving out the line break at its end;
            // with the new one added, the answer is 65 bytes long.
            sodium_base642bin(raw, sizeof raw, signature.data(), signature.size() - 1, nullptr, &rawSize, nullptr,
                              sodium_base64_VARIANT_ORIGINAL);
            signature.assign(reinterpret_cast<const char *>(raw), rawSize);
            signature += "\n";
        } else if (o.signatureMode == SignatureMode::ExtraBytes) {
            signature += "and more\n";
        }
        if (o.dripSignature) {
            logCommand("signature (drips)");
            drip(res, signature, "text/plain", o.dripIntervalMs);
            return;
        }
        logCommand("signature");
        res.set_content(signature, "text/plain");
    };

    m_server->Get(R"(/downloads/([^/]+))", [this, serveInstaller, serveSignature](const httplib::Request &req,
                                                                                  httplib::Response &res) {
        const FeedOptions o = servedOptions();
        const std::string name = req.matches[1];
        // The installer and its signature have separate redirect counts, so either can be
        // redirected while the other is served directly.
        if (name == o.installerName + ".sig") {
            if (o.signatureRedirects > 0) {
                logCommand("signature redirection");
                redirect(res, o, redirectLocation(o, "/r/sig/1"));
            } else {
                serveSignature(res);
            }
        } else if (name == o.installerName) {
            if (o.downloadRedirects > 0) {
                logCommand("installer redirection");
                redirect(res, o, redirectLocation(o, "/r/dl/1"));
            } else {
                serveInstaller(res);
            }
        } else {
            logCommand("unknown file");
            res.status = 404;
        }
    });
    m_server->Get(R"(/r/sig/(\d+))", [this, serveSignature](const httplib::Request &req, httplib::Response &res) {
        const FeedOptions o = servedOptions();
        const int step = std::stoi(req.matches[1]);
        if (step < o.signatureRedirects) {
            logCommand("signature redirection");
            redirect(res, o, redirectLocation(o, "/r/sig/" + std::to_string(step + 1)));
        } else {
            serveSignature(res);
        }
    });
    m_server->Get(R"(/r/dl/(\d+))", [this, serveInstaller](const httplib::Request &req, httplib::Response &res) {
        const FeedOptions o = servedOptions();
        const int step = std::stoi(req.matches[1]);
        // The same counting as for the feed. The path carries no file name, so the installer
        // current at that moment is served.
        if (step < o.downloadRedirects) {
            logCommand("installer redirection");
            redirect(res, o, redirectLocation(o, "/r/dl/" + std::to_string(step + 1)));
        } else {
            serveInstaller(res);
        }
    });
}

} // namespace FeedServerTool
