#pragma once
// A few database connections shared by the request threads: a request takes one for the
// length of its work and hands it back; they are opened as they are first needed.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace sextet::server {

template <class Conn> class Pool {
public:
    Pool(int size, std::function<std::unique_ptr<Conn>()> open) : size_(std::max(1, size)), open_(std::move(open)) {}

    class Lease {
    public:
        Lease(Pool& p, std::unique_ptr<Conn> c) : pool_(p), conn_(std::move(c)) {}
        ~Lease() { pool_.giveBack(std::move(conn_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Conn& operator*() { return *conn_; }
        Conn* operator->() { return conn_.get(); }
        // A connection that failed midway is closed rather than handed to the next request.
        void discard() { conn_.reset(); }

    private:
        Pool& pool_;
        std::unique_ptr<Conn> conn_;
    };

    Lease take() {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (!idle_.empty()) {
                auto c = std::move(idle_.back());
                idle_.pop_back();
                return Lease(*this, std::move(c));
            }
            if (open_count_ < size_) {
                ++open_count_;
                lock.unlock();
                try {
                    return Lease(*this, open_());
                } catch (...) {
                    lock.lock();
                    --open_count_;
                    throw;
                }
            }
            freed_.wait(lock);
        }
    }

private:
    void giveBack(std::unique_ptr<Conn> c) {
        {
            std::lock_guard lock(mutex_);
            if (c) idle_.push_back(std::move(c));
            else --open_count_;
        }
        freed_.notify_one();
    }

    int size_;
    std::function<std::unique_ptr<Conn>()> open_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<Conn>> idle_;
    int open_count_ = 0;
};

}  // namespace sextet::server
