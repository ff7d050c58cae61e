// A class of 2,000 simulated students against one markwright-server with
// SQLite on loopback: each logs in, saves answers 10 times and hands in;
// when half have handed in, the server is killed with SIGKILL and started
// again on the same database. Afterwards every hand-in must be in GETEXAMS
// exactly once, with the answers of its last save: zero lost, zero
// duplicated. Reports hand-ins per second and p50/p99 request latency.
// Goal: zero lost, p99 under 500 ms. Bounded in students and in time.

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <httplib.h>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Drives a markwright-server child process through a class-wide hand-in load and then checks what
// the server kept. ServerProcess spawns the server on a loopback port and kills it. The teacher's
// setup goes through FormPost, while each Student logs in and saves over the web paths, retrying
// through Send until a shared deadline. The benchmark body lets 64 client threads claim students
// from a shared counter, kills the server with SIGKILL once half the hand-ins are confirmed and
// starts it again on the same database. It then reads GETEXAMS back and counts lost, duplicated
// and wrongly answered hand-ins, with latencies gathered in one mutex-guarded vector.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStudents = 2000;
constexpr int kClients = 64;
// Each student sends kSaves saves and then one hand-in. With the login and the test page that
// makes 13 accepted requests per student, or 26,000 latencies when every student finishes.
constexpr int kSaves = 10;
// One deadline for every retry loop in the run; once it passes, Send gives up and that student
// counts as failed.
constexpr double kMaxSeconds = 240;

// Takes the path from MW_SERVER_BIN when it is set. Otherwise it uses markwright-server next to
// this benchmark's own executable, found by resolving /proc/self/exe and dropping its last path
// component.
std::string ServerBinary()
{
    if (const char* path = std::getenv("MW_SERVER_BIN"))
        return path;
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', 0, -2).toStdString() +
           "/markwright-server";
}

// Owns at most one server process at a time. m_pid is 0 whenever no child is running, so Kill and
// the destructor then do nothing.
class ServerProcess
{
public:
    ServerProcess(std::string db, int port) : m_db(std::move(db)), m_port(port) {}
    // Ends a still-running server with SIGTERM and reaps it, so no child outlives the benchmark.
    ~ServerProcess() { Kill(SIGTERM); }

    // Spawns the server and waits until it answers. Returns true after the first successful GET of
    // /web/style.css, and false if spawning fails or all 200 probes, 50 ms apart (about 10 s),
    // fail.
    bool Start()
    {
        const std::string binary = ServerBinary();
        const std::string listen = "127.0.0.1:" + std::to_string(m_port);
        std::vector<std::string> args = {binary,      "--db", m_db,    "--listen", listen,
                                         "--threads", "96",   "--log", "/dev/null"};
        std::vector<char*> argv;
        // The char* pointers point into args, which stays alive through the posix_spawn call that
        // reads them; the list ends with a null pointer as argv requires.
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, binary.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
            return false;
        for (int i = 0; i < 200; ++i) {
            // A fresh client per probe, because the server may not be listening yet on the first
            // attempts.
            httplib::Client probe("127.0.0.1", m_port);
            if (probe.Get("/web/style.css"))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Signals the child and then blocks in waitpid until it has exited, so the old process is gone
    // before a following Start.
    void Kill(int signal)
    {
        if (m_pid > 0) {
            ::kill(m_pid, signal);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = 0;
        }
    }

private:
    std::string m_db;
    int m_port;
    pid_t m_pid = 0;
};

// Replaces the four characters that carry form syntax (%, +, & and =) with control bytes instead
// of percent-encoding them. This way a value such as the class text cannot split the body into
// extra fields.
QByteArray Direct(QByteArray value)
{
    return value.replace('%', '\x02').replace('+', '\x03').replace('&', '\x04').replace('=', '\x05');
}

// Posts teacher-side FORMMODE requests to the CGI path, joining fields with & and =. Returns the
// reply body, or an empty array when the request fails, for instance after the 120 s read timeout.
QByteArray FormPost(int port, const QList<QPair<QByteArray, QByteArray>>& fields)
{
    QByteArray body;
    for (const auto& [k, v] : fields)
        body += (body.isEmpty() ? "" : "&") + k + '=' + Direct(v);
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(120);
    const auto r = client.Post("/cgi-bin/mw2.cgi", body.toStdString(), "application/x-www-form-urlencoded");
    return r ? QByteArray::fromStdString(r->body) : QByteArray();
}

// Returns the trimmed lines between the first and second tab of a reply. With no tab at all, start
// is -1 and the length works out to -1, which mid treats as "to the end", so the whole reply is
// split. With one tab, everything after it is split.
QList<QByteArray> Zone(const QByteArray& reply)
{
    const qsizetype start = reply.indexOf('\t');
    const qsizetype end = reply.indexOf('\t', start + 1);
    QList<QByteArray> lines = reply.mid(start + 1, end - start - 1).split('\n');
    for (QByteArray& line : lines)
        line = line.trimmed();
    return lines;
}

// Builds the class file the teacher uploads, with \r between lines: a header with IDNOC=12 and
// NUMST=2000, then one [STUDn] section per student. Student 7 gets login 12I7 and password
// S12IPW7, the pair Student::Run logs in with.
QByteArray ClassText()
{
    QByteArray text = "[ClassH]\rCLASSNAME=Load\rIDNOC=12\r[ClassHeaderFields]\rNF=1\rNF1=Name\r[ClassH]\r"
                      "[ClassHeaderFields]\rNUMST=" +
                      QByteArray::number(kStudents) + "\r";
    for (int i = 1; i <= kStudents; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "[STUD" + n + "]\rNF=1\rNF1=Student " + n + "\rSTWP=S12IPW" + n + "\rSTWPB=2\rPRWP=P12IPW" +
                n + "\rPRWPB=2\rSQURL=12I" + n + "\r";
    }
    return text;
}

// Unlike FormPost's bodies, percent-encodes each value, as the /web paths receive an ordinary
// form.
std::string Form(const QList<QPair<QByteArray, QByteArray>>& fields)
{
    QByteArray body;
    for (const auto& [k, v] : fields)
        body += (body.isEmpty() ? "" : "&") + k + '=' + v.toPercentEncoding();
    return body.toStdString();
}

// One simulated student. The pointers are shared by all students of a run and owned by the
// benchmark body.
struct Student
{
    int port;
    int number;
    std::vector<double>* latencies;
    std::mutex* latencyMutex;
    std::atomic<int>* handedIn;
    Clock::time_point deadline;

    // Repeats the request across a killed server until a reply of the kind
    // wanted arrives; false when the time is up.
    bool Send(const std::function<httplib::Result(httplib::Client&)>& request,
              const std::function<bool(const httplib::Response&)>& accepted, std::string* body = nullptr,
              std::string* cookie = nullptr)
    {
        while (Clock::now() < deadline) {
            // Each attempt opens a new client, so after the kill the next try connects to the
            // restarted server. Refused connections, timeouts and unwanted statuses all wait 50 ms
            // and try again.
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(30);
            const auto start = Clock::now();
            const auto result = request(client);
            // Only accepted attempts add a latency, so time lost on refused or timed-out tries
            // while the server is down stays out of p50 and p99.
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (result && accepted(*result)) {
                {
                    std::lock_guard<std::mutex> lock(*latencyMutex);
                    latencies->push_back(ms);
                }
                if (body)
                    *body = result->body;
                if (cookie)
                    *cookie = result->get_header_value("Set-Cookie");
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Logs in expecting a 303, then fetches the test page for its key. It then posts kSaves saves
    // and the hand-in with rev 1 to 11, returning false as soon as any step runs past the
    // deadline.
    bool Run(qint64 testId)
    {
        const QByteArray n = QByteArray::number(number);
        std::string cookie;
        const std::string login = Form({{"a", "10001"}, {"who", "12I" + n}, {"p", "S12IPW" + n}});
        if (!Send(
                [&](httplib::Client& c) {
                    return c.Post("/web/login", login, "application/x-www-form-urlencoded");
                },
                [](const httplib::Response& r) { return r.status == 303; }, nullptr, &cookie))
            return false;
        // Only the name=value part before the first ; is sent back.
        const httplib::Headers headers = {{"Cookie", cookie.substr(0, cookie.find(';'))}};
        std::string page;
        const std::string path = "/web/test?t=" + std::to_string(testId);
        if (!Send([&](httplib::Client& c) { return c.Get(path.c_str(), headers); },
                  [](const httplib::Response& r) { return r.status == 200; }, &page))
            return false;
        // Static, so the pattern is built once for all students. The key is the value of the
        // hidden field named k, and is empty if the page has none.
        static const QRegularExpression keyPattern(QStringLiteral("name=\"k\" value=\"([^\"]+)\""));
        const QByteArray key = keyPattern.match(QString::fromStdString(page)).captured(1).toLatin1();
        for (int r = 1; r <= kSaves + 1; ++r) {
            const bool last = r > kSaves;
            // For student 17, round 3 sends "draft 17 3", and round 11, the hand-in, sends "final
            // 17 11", which the check after the run expects. The string is already form-encoded
            // and is encoded again by Form as the value of a.
            const QByteArray answers = "IN1=Student%20" + n +
                                       "&QNAME_QN5=" + (last ? "final%20" : "draft%20") + n + "%20" +
                                       QByteArray::number(r);
            const std::string body = Form({{"t", QByteArray::number(testId)},
                                           {"k", key},
                                           {"rev", QByteArray::number(r)},
                                           {"a", answers}});
            const char* url = last ? "/web/handin" : "/web/save";
            // Send retries until a 200 arrives, so a save or hand-in whose reply was cut off by
            // the kill is sent again with the same rev. The GETEXAMS check afterwards counts any
            // duplicate this produces.
            if (!Send(
                    [&](httplib::Client& c) {
                        return c.Post(url, headers, body, "application/x-www-form-urlencoded");
                    },
                    [](const httplib::Response& r) { return r.status == 200; }))
                return false;
        }
        // Counted only after the hand-in's 200, so the kill threshold and hand-ins per second use
        // confirmed hand-ins.
        ++*handedIn;
        return true;
    }
};

void BM_WebHandInsThroughAKill(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        // Derives the port from the process id, giving a value between 20000 and 39999, so
        // separate benchmark processes usually get different ports.
        const int port = 20000 + int(getpid() % 20000);
        ServerProcess server("sqlite:" + dir.filePath(QStringLiteral("load.sqlite")).toStdString(), port);
        if (!server.Start()) {
            state.SkipWithError("the server did not start");
            return;
        }
        const QList<QPair<QByteArray, QByteArray>> teacher = {
            {"VER", "1.66"}, {"WWWNAME", "LOAD"}, {"WWWPASSWORD", "PW"}};
        // Teacher setup in order: register the account, send the class whose CIDNUM 12 matches
        // IDNOC in ClassText, then post the test for class Load. Replies are not checked; a
        // failure shows up as a missing test id below.
        FormPost(port, QList<QPair<QByteArray, QByteArray>>{{"FORMMODE", "REGUSER"}} + teacher);
        FormPost(port, QList<QPair<QByteArray, QByteArray>>{{"FORMMODE", "SENDGINFO"}} + teacher +
                           QList<QPair<QByteArray, QByteArray>>{
                               {"CIDNUM", "12"}, {"GBOOKDATA", ClassText()}, {"NF", "1"}, {"NF1", "Name"}});
        QFile posting(QStringLiteral(MW_BENCH_DIR "/../tests/data/net/everykind.posting"));
        posting.open(QIODevice::ReadOnly);
        FormPost(port, QList<QPair<QByteArray, QByteArray>>{{"FORMMODE", "POSTEXAM"}} + teacher +
                           QList<QPair<QByteArray, QByteArray>>{{"TESTDATA", posting.readAll()},
                                                                {"CLASSES", "\x08Load\x08"
                                                                            "12"}});

        // The test's id, from the first student's home page.
        httplib::Client probe("127.0.0.1", port);
        const auto login = probe.Post("/web/login", Form({{"a", "10001"}, {"who", "12I1"}, {"p", "S12IPW1"}}),
                                      "application/x-www-form-urlencoded");
        const std::string cookie = login ? login->get_header_value("Set-Cookie") : std::string();
        const auto home = probe.Get("/web/", {{"Cookie", cookie.substr(0, cookie.find(';'))}});
        // A missing match captures an empty string, which converts to 0 and skips the run below.
        const qint64 testId = home ? QRegularExpression(QStringLiteral("/web/test\\?t=(\\d+)"))
                                         .match(QString::fromStdString(home->body))
                                         .captured(1)
                                         .toLongLong()
                                   : 0;
        if (testId <= 0) {
            state.SkipWithError("the test was not posted");
            return;
        }

        std::vector<double> latencies;
        std::mutex latencyMutex;
        // next hands out student numbers: each thread takes the current value and increments it
        // atomically, so every number from 1 to 2000 is run by exactly one thread.
        std::atomic<int> next{1}, handedIn{0}, failed{0};
        const auto start = Clock::now();
        const auto deadline =
            start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kMaxSeconds));
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c)
            clients.emplace_back([&] {
                for (int s = next++; s <= kStudents; s = next++) {
                    Student student{port, s, &latencies, &latencyMutex, &handedIn, deadline};
                    if (!student.Run(testId))
                        ++failed;
                }
            });
        // Kills once 1,000 hand-ins are confirmed, or earlier if the deadline passes or any
        // student fails. The clients keep running and retry across the restart.
        while (handedIn < kStudents / 2 && Clock::now() < deadline && failed == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        server.Kill(SIGKILL);
        // Restarted on the same database and port. A failed start is reported through the
        // restarted counter and does not end the run.
        const bool restarted = server.Start();
        for (std::thread& t : clients)
            t.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

        // Every hand-in once, with its last answers.
        const QList<QByteArray> lines = Zone(FormPost(
            port,
            QList<QPair<QByteArray, QByteArray>>{{"FORMMODE", "GETEXAMS"}, {"LASTTESTID", "-1"}} + teacher));
        QHash<QByteArray, int> seen;
        int wrongAnswers = 0;
        // Each hand-in starts at a separator line, and the line three below holds the student
        // name. For "Student 17", mid(8) skips the eight characters of "Student " and yields 17.
        for (qsizetype i = 0; i + 3 < lines.size(); ++i) {
            if (lines[i] != "-------------")
                continue;
            const QByteArray student = lines[i + 3];
            ++seen[student];
            // The answer is the line after the first QNAME_QN5 found from this separator on. A
            // missing key, or a value other than "final 17 11" for student 17, counts as wrong.
            const qsizetype answer = lines.indexOf("QNAME_QN5", i);
            if (answer < 0 ||
                lines.value(answer + 1) != "final " + student.mid(8) + " " + QByteArray::number(kSaves + 1))
                ++wrongAnswers;
        }
        int lost = 0, duplicated = 0;
        // A student seen 0 times is lost; one seen 3 times adds 2 duplicates.
        for (int s = 1; s <= kStudents; ++s) {
            const int count = seen.value("Student " + QByteArray::number(s));
            lost += count == 0;
            duplicated += count > 1 ? count - 1 : 0;
        }
        std::sort(latencies.begin(), latencies.end());
        const auto percentile = [&](double p) {
            // Nearest rank by truncation: with 26,000 latencies, p99 takes index size_t(0.99 ×
            // 25,999) = 25,739 of the sorted list. An empty list gives 0.
            return latencies.empty() ? 0.0 : latencies[size_t(p * double(latencies.size() - 1))];
        };
        state.counters["students"] = kStudents;
        state.counters["handins_per_s"] = double(handedIn) / seconds;
        state.counters["p50_ms"] = percentile(0.5);
        state.counters["p99_ms"] = percentile(0.99);
        state.counters["lost"] = lost;
        state.counters["duplicated"] = duplicated;
        state.counters["wrong_answers"] = wrongAnswers;
        state.counters["restarted"] = restarted ? 1 : 0;
        // Reports the wall time of the whole load, including the kill and restart, as the
        // iteration time that UseManualTime reads.
        state.SetIterationTime(seconds);
    }
}

} // namespace

BENCHMARK(BM_WebHandInsThroughAKill)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
