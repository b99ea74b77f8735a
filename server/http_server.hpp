#pragma once
// The service over HTTP (cpp-httplib): JSON under /v1/, and the web build's folder at / when
// one is given, so one address hands a phone the game and its board.
#include <memory>
#include <string>

#include "server/service.hpp"

namespace httplib {
class Server;
}

namespace sextet::server {

struct HttpOptions {
    std::string webDir;       // empty: no static files
    int threads = 32;
    bool logRequests = true;  // one line a request: method, path, status (never a body)
    bool trustForwardedFor = false;   // behind a reverse proxy: the address is its X-Forwarded-For
};

class HttpServer {
public:
    HttpServer(Service& service, HttpOptions options);
    ~HttpServer();
    // Binds; port 0 takes a free one. The bound port, or -1.
    int bind(const std::string& host, int port);
    void run();    // serves until stop()
    void stop();
    bool ready() const;

private:
    Service& service_;
    HttpOptions options_;
    std::unique_ptr<httplib::Server> http_;
};

}  // namespace sextet::server
