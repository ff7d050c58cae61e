// markwright-server on loopback with SQLite: requests per second and p99
// latency for "STARTUP" (a small authenticated request) and for a 50 kB
// "POSTEXAM" (decoded and written to the database), with 1, 16 and 64
// concurrent keep-alive clients, next to nginx serving a static file of the
// same size as each exchange, from the same load generator in the same run.
// Goal: at least 0.3x nginx's rate. Each run is bounded in requests and time.

#include "database.h"
#include "formhandler.h"
#include "httpservice.h"
#include "log.h"
#include "passwords.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Each RunLoad call stops at whichever limit it reaches first, so a slow server still finishes a
// run within about four seconds.
constexpr int kMaxRequests = 4000;  // per run
constexpr double kMaxSeconds = 4.0; // per run

// Completed requests per second of wall time, 99th-percentile latency of the completed ones, and
// counts of completed and failed requests.
struct LoadResult
{
    double rate = 0;
    double p99Ms = 0;
    long done = 0;
    long failed = 0;
};

int Connect(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Returns -1 when nothing listens on the port. RunLoad and StartNginx both rely on that to
    // retry or give up.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

bool SendAll(int fd, const std::string& data)
{
    size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE that would end the process.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

// Reads one response (head and Content-Length body); false when the
// connection closed or the status is not 200.
bool ReadResponse(int fd, std::string& buffer)
{
    // buffer is kept by the caller between calls, so bytes already received past the previous
    // response are used before reading more.
    char chunk[65536];
    size_t headEnd;
    while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        buffer.append(chunk, size_t(n));
    }
    std::string head = buffer.substr(0, headEnd);
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    const size_t at = head.find("content-length:");
    // The head is lowercased, so one search covers any header capitalisation. "content-length:" is
    // 15 characters and stoul skips the spaces after it. With no such header the body is taken as
    // empty.
    const size_t length = at == std::string::npos ? 0 : std::stoul(head.substr(at + 15));
    // End of this response in buffer: a head ending at 100 with a 50-byte body gives 100 + 4 + 50
    // = 154.
    const size_t total = headEnd + 4 + length;
    while (buffer.size() < total) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        buffer.append(chunk, size_t(n));
    }
    // Compared against the lowercased head, so a status line of "HTTP/1.1 200 OK" matches. The
    // response is consumed whatever its status, so the connection stays in step for the next
    // request.
    const bool ok = head.compare(0, 12, "http/1.1 200") == 0;
    // Removes only this response and keeps any bytes that follow.
    buffer.erase(0, total);
    return ok;
}

LoadResult RunLoad(int port, const std::vector<std::string>& requests, int clients)
{
    // issued is shared by all threads, so kMaxRequests caps the total across clients. It counts
    // attempts, so failed requests also use up the budget.
    std::atomic<long> issued{0};
    std::atomic<long> failed{0};
    // One latency list per thread, so no thread needs a lock to record a time.
    std::vector<std::vector<double>> latencies(static_cast<size_t>(clients), std::vector<double>());
    const Clock::time_point start = Clock::now();
    const Clock::time_point stop =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kMaxSeconds));
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            // Client c sends request c modulo the list size: with 64 POSTEXAM bodies each client
            // posts its own test, while STARTUP passes one request that every client shares.
            const std::string& request = requests[size_t(c) % requests.size()];
            int fd = Connect(port);
            std::string buffer;
            while (issued.fetch_add(1) < kMaxRequests && Clock::now() < stop) {
                const Clock::time_point t0 = Clock::now();
                bool ok = fd >= 0 && SendAll(fd, request) && ReadResponse(fd, buffer);
                if (!ok) { // the server closed a kept-alive connection: once more on a new one
                    if (fd >= 0)
                        ::close(fd);
                    buffer.clear();
                    fd = Connect(port);
                    ok = fd >= 0 && SendAll(fd, request) && ReadResponse(fd, buffer);
                }
                if (!ok) {
                    failed.fetch_add(1);
                    // A failed request is counted but not timed, so it does not affect the rate or
                    // p99.
                    continue;
                }
                latencies[size_t(c)].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            }
            if (fd >= 0)
                ::close(fd);
        });
    }
    for (std::thread& t : threads)
        t.join();
    // Wall time includes starting and joining the threads, so the rate is completed requests over
    // the whole run.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (const auto& list : latencies)
        all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end());
    LoadResult result;
    result.done = long(all.size());
    result.failed = failed.load();
    result.rate = double(all.size()) / seconds;
    // For 4000 samples the index is 3960. With a single sample, 1 * 0.99 truncates to 0, and min
    // keeps the index inside the vector.
    result.p99Ms = all.empty() ? 0 : all[std::min(all.size() - 1, size_t(double(all.size()) * 0.99))];
    return result;
}

// Requests carry no Connection header, so under HTTP/1.1 they keep the connection open by default.
std::string Post(const std::string& body)
{
    return "POST /cgibin/mw2.cgi HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
           "application/x-www-form-urlencoded\r\n"
           "Content-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string Get(const std::string& path)
{
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// Appended to every form so each request carries the same user that main registers before any load
// runs.
const std::string kCredentials = "&VER=1.66&WWWNAME=BENCH&WWWPASSWORD=PW";

// A test posting of about 50 kB in file mode, one test name per client.
std::string PostExamBody(int client)
{
    // The posting is built already URL-encoded. The client number goes into the test name, so each
    // of the 64 clients posts a different test.
    std::string posting = "%2D%2D%2D%2D%2D%2D%2D%2D%2D%2D%2D%2D%2D%0DISTEST%3A%0D4%0DBench%20test%20" +
                          std::to_string(client) + "%0D0%0DF%0DHeader%0D";
    int q = 0;
    // Appends numbered question blocks until the posting reaches 50000 bytes, so the request is
    // about 50 kB whatever the block length.
    while (posting.size() < 50000)
        posting += "2%0D%0DWhat%20is%20" + std::to_string(q) + "%20%2B%20" + std::to_string(q++) +
                   "%3F%0DF%0D1%0D1%0D4%0D1%0DA%0DB%0DC%0DD%0DEV2%3A%0D0%0DF%0D0%0DF%0D%0DEOD%0D";
    return "FORMMODE=POSTEXAM" + kCredentials + "&TESTDATA=" + posting + "&CLASSES=%08Science%207%087001\r\n";
}

struct Peer
{
    QProcess process;
    int port = 0;
};

// Binds port 0 so the system picks a free port, then reads that port back. The probe closes on
// return and the port is handed to nginx.
int FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// nginx (Debian's nginx-light) on a free loopback port with the static files.
bool StartNginx(Peer& peer, const QString& folder)
{
    // A missing binary returns false, and the nginx benchmarks then skip themselves with an error.
    const QString binary = QStringLiteral("/usr/sbin/nginx");
    if (!QFile::exists(binary))
        return false;
    peer.port = FreePort();
    QDir().mkpath(folder + QStringLiteral("/www"));
    // Keeps the pid file, logs and temporary paths inside the benchmark folder. "daemon off" keeps
    // nginx as QProcess's own child so it can be terminated at the end, and a high
    // keepalive_requests keeps connections open through a whole run.
    const QString conf =
        QStringLiteral("daemon off; worker_processes auto; pid %1/nginx.pid; error_log %1/error.log;\n"
                       "events { worker_connections 1024; }\n"
                       "http { access_log off; client_body_temp_path %1; proxy_temp_path %1;"
                       " fastcgi_temp_path %1; uwsgi_temp_path %1; scgi_temp_path %1;"
                       " keepalive_requests 100000;\n"
                       "  server { listen 127.0.0.1:%2; root %1/www; } }\n")
            .arg(folder)
            .arg(peer.port);
    QFile file(folder + QStringLiteral("/nginx.conf"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(conf.toUtf8());
    file.close();
    peer.process.start(binary, {QStringLiteral("-c"), file.fileName(), QStringLiteral("-p"), folder});
    // Polls for up to 5 seconds, 50 tries at 100 ms, until nginx accepts connections.
    for (int i = 0; i < 50; ++i) {
        const int fd = Connect(peer.port);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// Everything main builds before the benchmarks run. The benchmark functions reach it through
// g_setup because they only receive a benchmark::State.
struct Setup
{
    QTemporaryDir dir;
    std::unique_ptr<Server::Database> db;
    std::unique_ptr<Server::FormHandler> handler;
    std::unique_ptr<Server::HttpService> service;
    std::thread serving;
    int serverPort = 0;
    Peer nginx;
    bool haveNginx = false;
    std::string startup;
    std::vector<std::string> postExams;
    // Size of the body the handler returns for STARTUP, used to size nginx's small file.
    size_t startupReplySize = 0;
};
Setup* g_setup = nullptr;
// Keyed "kind/clients", for example "startup/16", and read back by main's summary table.
std::map<std::string, LoadResult> g_results;

// Stores the run for the summary and shows the same figures as the library's counters.
void Report(benchmark::State& state, const std::string& key, const LoadResult& r)
{
    g_results[key] = r;
    state.counters["req/s"] = r.rate;
    state.counters["p99_ms"] = r.p99Ms;
    state.counters["failed"] = double(r.failed);
}

void BM_ServerStartup(benchmark::State& state)
{
    for (auto _ : state)
        Report(state, "startup/" + std::to_string(state.range(0)),
               RunLoad(g_setup->serverPort, {g_setup->startup}, int(state.range(0))));
}
void BM_ServerPostExam(benchmark::State& state)
{
    for (auto _ : state)
        Report(state, "postexam/" + std::to_string(state.range(0)),
               RunLoad(g_setup->serverPort, g_setup->postExams, int(state.range(0))));
}
void BM_NginxSmallFile(benchmark::State& state)
{
    if (!g_setup->haveNginx) {
        state.SkipWithError("nginx is not installed (scripts/bench installs nginx-light)");
        return;
    }
    for (auto _ : state)
        Report(state, "nginx-small/" + std::to_string(state.range(0)),
               RunLoad(g_setup->nginx.port, {Get("/small.txt")}, int(state.range(0))));
}
void BM_NginxLargeFile(benchmark::State& state)
{
    if (!g_setup->haveNginx) {
        state.SkipWithError("nginx is not installed (scripts/bench installs nginx-light)");
        return;
    }
    for (auto _ : state)
        Report(state, "nginx-large/" + std::to_string(state.range(0)),
               RunLoad(g_setup->nginx.port, {Get("/large.bin")}, int(state.range(0))));
}

// Iterations(1) makes each benchmark call RunLoad exactly once for each client count; RunLoad
// bounds its own length.
#define MW_CLIENTS ->Arg(1)->Arg(16)->Arg(64)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_ServerStartup) MW_CLIENTS;
BENCHMARK(BM_NginxSmallFile) MW_CLIENTS;
BENCHMARK(BM_ServerPostExam) MW_CLIENTS;
BENCHMARK(BM_NginxLargeFile) MW_CLIENTS;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Setup setup;
    g_setup = &setup;
    Server::InitPasswords();
    Server::SetLogFile(setup.dir.filePath(QStringLiteral("server.log")));
    Server::DatabaseTarget target;
    target.sqlitePath = setup.dir.filePath(QStringLiteral("bench.sqlite"));
    setup.db = std::make_unique<Server::Database>(target);
    if (!setup.db->Open()) {
        std::fprintf(stderr, "database did not open\n");
        return 1;
    }
    setup.handler = std::make_unique<Server::FormHandler>(*setup.db, Server::HandlerConfig());
    Server::ServiceConfig config;
    // Port 0 lets the system choose. After Bind, the chosen port is read back from Config().
    config.listen = {Server::ListenAddress{QStringLiteral("127.0.0.1"), 0, false}};
    config.threads = 80; // one worker per open keep-alive connection
    setup.service = std::make_unique<Server::HttpService>(*setup.handler, config);
    if (!setup.service->Bind()) {
        std::fprintf(stderr, "server did not bind\n");
        return 1;
    }
    setup.serverPort = setup.service->Config().listen[0].port;
    // The service runs on its own thread so the load threads can reach it. Stop and join at the
    // end of main end that thread.
    setup.serving = std::thread([&] { setup.service->Run(); });

    // Registers the benchmark user directly through the handler before any load, so the STARTUP
    // and POSTEXAM requests authenticate.
    setup.handler->Handle("FORMMODE=REGUSER" + QByteArray::fromStdString(kCredentials));
    setup.startup = Post("FORMMODE=STARTUP&LELNUM=0" + kCredentials);
    // Calls the handler directly, outside HTTP, just to learn the reply size.
    setup.startupReplySize =
        size_t(setup.handler->Handle(QByteArray::fromStdString("FORMMODE=STARTUP&LELNUM=0" + kCredentials))
                   .body.size());
    // 64 bodies, one for each client at the largest client count.
    for (int c = 0; c < 64; ++c)
        setup.postExams.push_back(Post(PostExamBody(c)));

    // Static files of the same size as what each exchange moves.
    const QString www = setup.dir.filePath(QStringLiteral("nginx/www"));
    QDir().mkpath(www);
    // nginx's workers run as another user when the benchmark runs as root.
    const auto readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup |
                          QFileDevice::ExeGroup;
    for (const QString& folder : {setup.dir.path(), setup.dir.filePath(QStringLiteral("nginx")), www})
        QFile::setPermissions(folder, readable);
    QFile small(www + QStringLiteral("/small.txt"));
    small.open(QIODevice::WriteOnly);
    // The small file matches the larger of the STARTUP request and its reply, so nginx moves at
    // least as many bytes as one exchange.
    small.write(QByteArray(qsizetype(std::max(setup.startup.size(), setup.startupReplySize)), 'x'));
    small.close();
    QFile large(www + QStringLiteral("/large.bin"));
    large.open(QIODevice::WriteOnly);
    // Sized to the full HTTP POSTEXAM request, head included.
    large.write(QByteArray(qsizetype(setup.postExams[0].size()), 'x'));
    large.close();
    small.setPermissions(small.permissions() | QFileDevice::ReadOther);
    large.setPermissions(large.permissions() | QFileDevice::ReadOther);
    setup.haveNginx = StartNginx(setup.nginx, setup.dir.filePath(QStringLiteral("nginx")));
    std::printf("server on port %d, nginx %s; STARTUP request %zu bytes, POSTEXAM request %zu bytes\n",
                setup.serverPort, setup.haveNginx ? "running" : "missing", setup.startup.size(),
                setup.postExams[0].size());

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n%-10s %8s %12s %10s %12s %10s %8s\n", "request", "clients", "server r/s", "p99 ms",
                "nginx r/s", "p99 ms", "ratio");
    for (const char* kind : {"startup", "postexam"})
        for (const int clients : {1, 16, 64}) {
            const std::string n = std::to_string(clients);
            // operator[] yields a zeroed LoadResult for a run that did not happen, for example one
            // filtered out on the command line, so its row shows 0.
            const LoadResult s = g_results[std::string(kind) + "/" + n];
            const LoadResult p =
                g_results[(std::string(kind) == "startup" ? "nginx-small/" : "nginx-large/") + n];
            std::printf("%-10s %8d %12.0f %10.2f %12.0f %10.2f %7.2fx\n", kind, clients, s.rate, s.p99Ms,
                        p.rate, p.p99Ms, p.rate > 0 ? s.rate / p.rate : 0.0);
        }
    std::printf("goal: server rate >= 0.3x nginx's\n");

    if (setup.haveNginx) {
        // Stopped before the server, and waited on for up to 5 seconds, so the nginx process does
        // not outlive the benchmark.
        setup.nginx.process.terminate();
        setup.nginx.process.waitForFinished(5000);
    }
    setup.service->Stop();
    setup.serving.join();
    return 0;
}
