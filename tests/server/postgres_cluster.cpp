/*
 * Runs a private PostgreSQL server for the life of the test program. The constructor finds the
 * binaries, makes a folder under /tmp, runs initdb to completion, then launches the server and
 * polls until it accepts connections. A step that fails leaves its reason in failure_ and returns
 * with pid_ at -1, which is how callers learn that there is no server. Databases are created on
 * demand over libpq, through the socket in that folder, and stop() ends the server before it
 * deletes the folder.
 */
#include "tests/server/postgres_cluster.hpp"

#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>
#include <vector>

namespace sextet::test {
namespace {

namespace fs = std::filesystem;

std::string binDir() {
    if (const char* env = std::getenv("SEXTET_PG_BIN"); env && *env) return env;
    std::string best;
    // With an error code the iterator yields nothing for an absent folder instead of throwing, so
    // the result is then an empty string.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec))
        if (fs::exists(e.path() / "bin/initdb") && e.path().string() > best) best = e.path().string();
    return best.empty() ? std::string() : best + "/bin";
}

struct RunAs {
    uid_t uid = 0;
    gid_t gid = 0;
    bool change = false;
};

// PostgreSQL will not run as root: a root test runs it as nobody.
RunAs runAs() {
    RunAs r;
    if (geteuid() != 0) return r;
    const passwd* pw = getpwnam("nobody");
    if (!pw) return r;
    r = {pw->pw_uid, pw->pw_gid, true};
    return r;
}

// Starts a program as the cluster's user with its output in `log`; its pid.
pid_t spawn(const std::vector<std::string>& args, const std::string& log, bool dieWithUs) {
    const RunAs who = runAs();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // Opened before the user changes, so the descriptor stays writable even though root created
    // the file. Appending keeps initdb's output when the server writes to the same log.
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    const int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    // Groups go first: once setuid has succeeded, the process may no longer change them.
    if (who.change && (setgroups(0, nullptr) != 0 || setgid(who.gid) != 0 || setuid(who.uid) != 0)) _exit(126);
    // After setuid, which clears it: the server stops (fast) if the test program dies.
    if (dieWithUs) prctl(PR_SET_PDEATHSIG, SIGINT);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

int waitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Death by a signal becomes -1, so a caller that tests for 0 sees it as a failure too.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoteValue(const std::string& v) { return "'" + v + "'"; }

bool exec(const std::string& conninfo, const std::string& sql, std::string* why = nullptr) {
    PGconn* c = PQconnectdb(conninfo.c_str());
    bool ok = PQstatus(c) == CONNECTION_OK;
    if (ok) {
        PGresult* r = PQexec(c, sql.c_str());
        ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        if (!ok && why) *why = PQresultErrorMessage(r);
        PQclear(r);
    } else if (why) {
        *why = PQerrorMessage(c);
    }
    PQfinish(c);
    return ok;
}

bool durable = false;

}  // namespace

void PostgresCluster::startDurable() { durable = true; }

PostgresCluster& PostgresCluster::get() {
    static PostgresCluster cluster;
    return cluster;
}

PostgresCluster::PostgresCluster() {
    const std::string bin = binDir();
    if (bin.empty()) {
        failure_ = "no PostgreSQL server under /usr/lib/postgresql (scripts/deps.sh installs it)";
        return;
    }
    char pattern[] = "/tmp/sextet-pg-XXXXXX";
    if (!mkdtemp(pattern)) {
        failure_ = "cannot make a temporary folder";
        return;
    }
    dir_ = pattern;
    const RunAs who = runAs();
    // mkdtemp creates the folder with mode 0700, so the user nobody could not enter it while root
    // owns it.
    if (who.change && chown(dir_.c_str(), who.uid, who.gid) != 0) {
        failure_ = "cannot hand " + dir_ + " to nobody";
        return;
    }
    const std::string log = dir_ + "/log";
    // No sync and no locale: a throwaway cluster, up in about a second.
    if (waitFor(spawn({bin + "/initdb", "-D", dir_ + "/data", "-U", "sextet", "--auth=trust", "-E", "UTF8", "--locale=C",
                       "--no-sync"},
                      log, false)) != 0) {
        failure_ = "initdb failed; see " + log;
        return;
    }
    std::vector<std::string> args = {bin + "/postgres", "-D", dir_ + "/data", "-k", dir_, "-c", "listen_addresses="};
    if (!durable)
        for (const char* o : {"fsync=off", "synchronous_commit=off", "full_page_writes=off"}) args.insert(args.end(), {"-c", o});
    else
        for (const char* o : {"shared_buffers=512MB", "max_connections=200"}) args.insert(args.end(), {"-c", o});
    pid_ = spawn(args, log, true);
    const std::string probe = "host=" + dir_ + " user=sextet dbname=postgres connect_timeout=2";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (PQping(probe.c_str()) != PQPING_OK) {
        int status = 0;
        // WNOHANG returns the pid once the server has exited, so a failed start ends the wait at
        // once rather than after 30 seconds.
        if (waitpid(pid_, &status, WNOHANG) == pid_ || std::chrono::steady_clock::now() > deadline) {
            failure_ = "PostgreSQL did not start; see " + log;
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string PostgresCluster::conninfo(const std::string& database) {
    static std::set<std::string> made;
    const std::string base = "host=" + dir_ + " user=sextet dbname=";
    // insert reports true just for a name's first appearance, so CREATE DATABASE is sent once per
    // name. The name enters the SQL unquoted and should be a plain lower-case identifier.
    if (made.insert(database).second) exec(base + "postgres", "CREATE DATABASE " + database);
    return base + quoteValue(database);
}

void PostgresCluster::wipe(const std::string& database) {
    // The statements travel as one simple query, which PostgreSQL runs as a single transaction:
    // the schema is dropped and recreated, or stays as it was. The SET silences the notices of
    // CASCADE.
    exec(conninfo(database), "SET client_min_messages = warning; DROP SCHEMA public CASCADE; CREATE SCHEMA public");
}

void PostgresCluster::stop() {
    if (pid_ > 0) {
        kill(pid_, SIGINT);   // fast shutdown
        // The server must be gone before its files are removed below. Resetting pid_ and dir_
        // makes a second call, such as the destructor's, do nothing.
        waitFor(pid_);
        pid_ = -1;
    }
    if (!dir_.empty()) {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        dir_.clear();
    }
}

}  // namespace sextet::test
