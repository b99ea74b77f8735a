#pragma once
// The command line of sextet-server.
#include <optional>
#include <string>

#include "server/service.hpp"

namespace sextet::server {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string db = "sqlite:sextet-server.sqlite";
    std::string webDir;
    std::string boardsFile;   // empty: services.json from the assets
    std::string pepperFile;   // empty: beside an SQLite file; required for PostgreSQL
    int threads = 32;   // request threads; the store takes at most 16 connections
    bool quiet = false;
    bool trustProxy = false;
    Limits limits;
};

// Parses argv; on --help, --version or a usage error fills `message` and returns nothing with
// the exit code (0 or 2).
std::optional<ServerOptions> parseServerOptions(int argc, char** argv, std::string& message, int& exitCode);

}  // namespace sextet::server
