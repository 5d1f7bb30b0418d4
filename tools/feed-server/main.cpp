// Update-feed simulator for trying the updater by hand:
//   feed-server [--port N] [--newer|--same|--older] ...   (see --help)
// then start the program with JOL_UPDATE_FEED_URL set to the printed feed address,
// JOL_UPDATE_ALLOW_LOOPBACK_HTTP=1 (this server speaks plain http, which the program accepts
// only on loopback and only with that switch) and the printed settings lines (the public key
// in the group General, written "[%General]" in the settings file) in the program's settings.
#include "feed-server/feedserver.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {
// Written by the signal handler and read by the wait loop in main. volatile sig_atomic_t is the
// type the standard lets a handler store to; it goes from 0 to 1 and is not set back.
volatile std::sig_atomic_t s_quit = 0;

// Sets the flag and nothing else, because printing or stopping the server is not allowed in the
// middle of whatever the signal interrupted. SIGINT and SIGTERM are treated alike, so the signal
// number stays unnamed.
void onSignal(int)
{
    s_quit = 1;
}

// The default version is pasted in by joining string literals, so JOL_FEED_APP_VERSION has to be a
// quoted literal. puts does not interpret percent signs, so "[%General]" comes out as written;
// with printf the sign would have to be doubled.
void usage()
{
    std::puts(
        "Usage: feed-server [options]\n"
        "  --host H              listen address (default 127.0.0.1)\n"
        "  --port N              port (default 8080, 0 = any free port)\n"
        "  --base V              the program's version (default " JOL_FEED_APP_VERSION ")\n"
        "  --newer | --same | --older   publish a version newer than, equal to or older than the base\n"
        "  --version V           publish exactly this version\n"
        "  --mandatory | --not-mandatory   add \"mandatory-update\" true / false\n"
        "  --changelog TEXT      changelog text\n"
        "  --open-url URL        web page offered instead of a download\n"
        "  --download-url URL    \"download-url\" text instead of the server's installer\n"
        "  --installer FILE      serve this file as the installer\n"
        "  --installer-name N    installer file name (default JOL_Setup.exe)\n"
        "  --stated-size N       add \"download-size\" N to the feed\n"
        "  --slow MS             pause MS milliseconds before every 16 KiB chunk\n"
        "  --broken              drop the connection halfway through the installer\n"
        "  --unsized             send the installer without Content-Length\n"
        "  --stall-download      stop sending halfway through the installer, keeping the connection\n"
        "  --redirect-body N     send N bytes of filler with every redirection\n"
        "  --feed-redirects N    redirect the feed N times\n"
        "  --download-redirects N  redirect the installer N times\n"
        "  --signature-redirects N  redirect the installer's signature N times\n"
        "  --drip-feed | --drip-installer | --drip-signature   send that answer one byte at a time\n"
        "  --drip-ms MS          pause between dripped bytes (default 1500)\n"
        "  --relative-redirects  write redirection targets as paths\n"
        "  --redirect-status N   status of the redirections: 301, 302 (default), 307 or 308\n"
        "  --invalid-json | --feed-404 | --no-platform | --drop-feed | --huge-feed | --endless-feed | --stall-feed\n"
        "                        broken feeds (--endless-feed: 2 GB without a length)\n"
        "  --unsigned | --tampered | --wrong-key   bad signatures\n"
        "  --raw-signature-line-break | --signature-extra-bytes   malformed signature files\n"
        "\n"
        "Then run the program with\n"
        "  JOL_UPDATE_FEED_URL=<Feed below> JOL_UPDATE_ALLOW_LOOPBACK_HTTP=1\n"
        "after adding the settings lines printed below to its settings file\n"
        "(~/.config/JOL-Tech/JOL-Telemetry.conf on Linux):\n"
        "  [%General]\n"
        "  updatePublicKey=<Public key below>\n"
        "The section is written \"[%General]\": the keys under a section \"[General]\" are read\n"
        "outside any group, and the key is then not found (\"No valid update signing key is set\").\n"
        "If the file already has a section [%General], add the key line to it.");
}
} // namespace

// Exit codes: 0 after the help text or a signal, 1 when the address cannot be listened on, 2 for a
// bad command line. Options are applied from left to right, so the later of two that set the same
// field wins: "--newer --older" publishes an older version.
int main(int argc, char *argv[])
{
    using namespace FeedServerTool;
    FeedOptions options;
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string base = JOL_FEED_APP_VERSION;
    // 1 publishes a version newer than the base, 0 the same and -1 an older one; without any of
    // the three options the feed offers an update.
    int step = 1;
    // Empty means that no exact version was given, and the published one is then worked out from
    // base and step.
    std::string exactVersion;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the following argument and moves i, captured by reference, past it, so the loop
        // does not read the value as an option. The argument is taken as it stands, even with
        // leading dashes: "--host --same" makes the host "--same". At the end of the line the
        // program exits with 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "feed-server: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else if (arg == "--host") {
            host = value();
        } else if (arg == "--port") {
            // atoi gives 0 for text that does not start with a number, which is the same as asking
            // for any free port.
            port = std::atoi(value().c_str());
        } else if (arg == "--base") {
            base = value();
        } else if (arg == "--newer") {
            step = 1;
        } else if (arg == "--same") {
            step = 0;
        } else if (arg == "--older") {
            step = -1;
        } else if (arg == "--version") {
            exactVersion = value();
        } else if (arg == "--mandatory") {
            options.mandatory = true;
        } else if (arg == "--not-mandatory") {
            options.mandatory = false;
        } else if (arg == "--changelog") {
            options.changelog = value();
        } else if (arg == "--open-url") {
            options.openUrl = value();
        } else if (arg == "--download-url") {
            options.downloadUrl = value();
        } else if (arg == "--installer") {
            // Binary mode keeps the bytes as they are on disk; a text mode could translate line
            // ends on some platforms and change both size and signature.
            std::ifstream in(value(), std::ios::binary);
            options.installer.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            // A file that could not be opened has its fail state set without end-of-file and ends
            // up here. The buffer iterators do not touch the stream's state, so a file read to its
            // end is still good, and an empty file is accepted as an empty installer.
            if (!in.good() && !in.eof()) {
                std::fprintf(stderr, "feed-server: cannot read the installer file\n");
                return 2;
            }
        } else if (arg == "--installer-name") {
            options.installerName = value();
        } else if (arg == "--stated-size") {
            // Parsed with atoll, so a stated size beyond 32 bits, such as 5000000000, arrives
            // whole.
            options.statedSize = std::atoll(value().c_str());
        } else if (arg == "--slow") {
            options.chunkDelayMs = std::atoi(value().c_str());
        } else if (arg == "--broken") {
            options.brokenDownload = true;
        } else if (arg == "--unsized") {
            options.unsizedDownload = true;
        } else if (arg == "--stall-download") {
            options.stalledDownload = true;
        } else if (arg == "--redirect-body") {
            options.redirectBodySize = std::size_t(std::atoll(value().c_str()));
        } else if (arg == "--signature-redirects") {
            options.signatureRedirects = std::atoi(value().c_str());
        } else if (arg == "--drip-feed") {
            options.dripFeed = true;
        } else if (arg == "--drip-installer") {
            options.dripInstaller = true;
        } else if (arg == "--drip-signature") {
            options.dripSignature = true;
        } else if (arg == "--drip-ms") {
            options.dripIntervalMs = std::atoi(value().c_str());
        } else if (arg == "--endless-feed") {
            // The broken feeds that set feedMode exclude one another and the last one given holds.
            // --stall-feed and --drip-feed are flags of their own and can be combined with a mode.
            options.feedMode = FeedMode::Endless;
        } else if (arg == "--stall-feed") {
            options.stalledFeed = true;
        } else if (arg == "--feed-redirects") {
            options.feedRedirects = std::atoi(value().c_str());
        } else if (arg == "--download-redirects") {
            options.downloadRedirects = std::atoi(value().c_str());
        } else if (arg == "--relative-redirects") {
            options.relativeRedirects = true;
        } else if (arg == "--redirect-status") {
            options.redirectStatus = std::atoi(value().c_str());
        } else if (arg == "--invalid-json") {
            options.feedMode = FeedMode::InvalidJson;
        } else if (arg == "--feed-404") {
            options.feedMode = FeedMode::NotFound;
        } else if (arg == "--no-platform") {
            options.feedMode = FeedMode::NoPlatformEntry;
        } else if (arg == "--drop-feed") {
            options.feedMode = FeedMode::Dropped;
        } else if (arg == "--huge-feed") {
            options.feedMode = FeedMode::Oversized;
        } else if (arg == "--unsigned") {
            // The five signature variants share one field too, so "--unsigned --tampered" ends as
            // Tampered.
            options.signatureMode = SignatureMode::Missing;
        } else if (arg == "--tampered") {
            options.signatureMode = SignatureMode::Tampered;
        } else if (arg == "--raw-signature-line-break") {
            options.signatureMode = SignatureMode::RawWithLineBreak;
        } else if (arg == "--signature-extra-bytes") {
            options.signatureMode = SignatureMode::ExtraBytes;
        } else if (arg == "--wrong-key") {
            options.signatureMode = SignatureMode::WrongKey;
        } else {
            // Stops at the first unknown option, before a server exists. The error line goes to
            // stderr and the usage text to stdout.
            std::fprintf(stderr, "feed-server: unknown option %s\n", arg.c_str());
            usage();
            return 2;
        }
    }
    // Worked out after the loop because --base may follow --newer or --older. An exact version
    // wins over both wherever it stands: "--version 9.0 --older" publishes 9.0.
    options.latestVersion = exactVersion.empty() ? FeedServer::versionRelativeTo(base, step) : exactVersion;

    FeedServer server(options);
    // Every request as it was understood: method, path, query, body size and what was served.
    server.setRequestPrinter([](const LoggedRequest &request) {
        std::printf("%s\n", request.line().c_str());
        // Output to a pipe or file is buffered in blocks; without the flush a request would show
        // up there long after it was served.
        std::fflush(stdout);
    });
    // The request printer is set before this call so that the very first request is printed as
    // well.
    if (!server.start(host, port)) {
        std::fprintf(stderr, "feed-server: cannot listen on %s:%d\n", host.c_str(), port);
        return 1;
    }
    // The addresses are asked for after start, because with --port 0 the port is not settled
    // earlier. The format puts no line break after the settings lines, so settingsLines has to end
    // its text with one.
    std::printf("Feed:       %s\nInstaller:  %s\nPublic key: %s\nVersion:    %s\n"
                "Settings lines (the program's settings file, ~/.config/JOL-Tech/JOL-Telemetry.conf on Linux):\n%s"
                "Run the program with JOL_UPDATE_FEED_URL=%s JOL_UPDATE_ALLOW_LOOPBACK_HTTP=1\n",
                server.feedUrl().c_str(), server.installerUrl().c_str(),
                server.publicKeyBase64().c_str(), options.latestVersion.c_str(),
                FeedServer::settingsLines(server.publicKeyBase64()).c_str(), server.feedUrl().c_str());
    // A script that reads the addresses through a pipe gets them now and not when the buffer fills
    // or the server ends.
    std::fflush(stdout);

    // Until these two calls a signal has its default effect and ends the process at once; from
    // here on it leads through the loop to server.stop().
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // Polls the flag, so the server goes down up to about a tenth of a second after the signal.
    while (!s_quit)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    return 0;
}
