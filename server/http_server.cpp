#include "server/http_server.hpp"

#include <httplib.h>

#include <cstdio>
#include <mutex>

namespace sextet::server {
namespace {

std::mutex logMutex;

void logLine(const std::string& line) {
    std::lock_guard lock(logMutex);
    std::fprintf(stderr, "%s\n", line.c_str());
}

// A decoded path may hold any byte: a line break or an escape must not forge log lines.
std::string printable(std::string s) {
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return s;
}

}  // namespace

HttpServer::HttpServer(Service& service, HttpOptions options)
    : service_(service), options_(std::move(options)), http_(std::make_unique<httplib::Server>()) {
    const int threads = options_.threads;
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    // A few kB is plenty for any request; httplib answers a longer body with 413 unread.
    http_->set_payload_max_length(4096);
    // Each kept-alive connection holds a request thread while it waits: short waits keep the
    // threads for players who are posting.
    http_->set_keep_alive_max_count(1000);
    http_->set_keep_alive_timeout(2);
    // Headers and body go out in separate writes: without this, Nagle's algorithm holds the
    // second for the client's delayed ACK, some 40 ms an answer.
    http_->set_tcp_nodelay(true);
    http_->set_read_timeout(5, 0);
    http_->set_write_timeout(5, 0);
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        Request r;
        r.method = req.method;
        r.path = req.path;
        for (const auto& [k, v] : req.params) r.query[k] = v;
        r.body = req.body;
        r.address = req.remote_addr;
        if (options_.trustForwardedFor && req.has_header("X-Forwarded-For")) {
            // The last hop is the one our own proxy added.
            std::string chain = req.get_header_value("X-Forwarded-For");
            const auto comma = chain.rfind(',');
            r.address = chain.substr(comma == std::string::npos ? 0 : comma + 1);
            r.address.erase(0, r.address.find_first_not_of(' '));
        }
        Response out;
        try {
            out = service_.handle(r);
        } catch (const StoreError& e) {
            logLine(std::string("sextet-server: store: ") + e.what());
            out = {503, R"({"error":"the store is not answering; try again later"})"};
        }
        res.status = out.status;
        res.set_header("Cache-Control", "no-store");
        res.set_content(out.body, "application/json");
    };
    for (const char* route : {R"(/v1(/.*)?)"}) {
        http_->Get(route, handler);
        http_->Post(route, handler);
        http_->Put(route, handler);
        http_->Delete(route, handler);
    }
    if (options_.logRequests)
        http_->set_logger([](const httplib::Request& req, const httplib::Response& res) {
            // The path only: a body carries a secret, and nothing else is needed to follow traffic.
            logLine(req.remote_addr + " " + printable(req.method) + " " + printable(req.path) + " " + std::to_string(res.status));
        });
    if (!options_.webDir.empty() && !http_->set_mount_point("/", options_.webDir))
        logLine("sextet-server: --web " + options_.webDir + " is not a folder; serving no page");
}

HttpServer::~HttpServer() = default;

int HttpServer::bind(const std::string& host, int port) {
    if (port == 0) return http_->bind_to_any_port(host.c_str());
    return http_->bind_to_port(host.c_str(), port) ? port : -1;
}

void HttpServer::run() { http_->listen_after_bind(); }
void HttpServer::stop() { http_->stop(); }
bool HttpServer::ready() const { return http_->is_running(); }

}  // namespace sextet::server
