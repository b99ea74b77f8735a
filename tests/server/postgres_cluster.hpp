#pragma once
// A real PostgreSQL for the server suites: initdb in a temporary folder, the server on a unix
// socket there (no TCP port), started once per test program and stopped at its end. As root
// it runs as "nobody", since PostgreSQL refuses to run as root; it stops by itself if the
// test program dies.
#include <string>

namespace sextet::test {

class PostgresCluster {
public:
    // Starts the cluster on first use; not running, with the reason, when it cannot. Tests
    // run it without syncing to disk; `durable` (before the first get) keeps PostgreSQL's
    // defaults, for figures a real deployment would see.
    static PostgresCluster& get();
    static void startDurable();
    bool running() const { return pid_ > 0; }
    const std::string& failure() const { return failure_; }
    // A libpq connection string for the named database (created on first request).
    std::string conninfo(const std::string& database);
    // Drops every table of the database, so a test starts on an empty one.
    void wipe(const std::string& database);
    void stop();
    ~PostgresCluster() { stop(); }   // at the program's end

private:
    PostgresCluster();
    std::string dir_, failure_;
    int pid_ = -1;
};

}  // namespace sextet::test
