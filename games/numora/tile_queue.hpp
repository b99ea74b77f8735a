#pragma once
// The first-in-first-out queue of tile records the board keeps, one per visible tile. A record
// has `x` (row) and `y` (column); lookups rotate the queue, so its order carries no meaning.
// No runtime header here.
#include <cstddef>
#include <deque>
#include <optional>
#include <utility>

namespace sextet::numora {

template <class Record> class TileQueue {
public:
    void push(Record r) { records_.push_back(std::move(r)); }

    // Cycles the queue once: the first record at the cell leaves the queue and is returned;
    // every record looked at before it goes to the back. With no match the queue ends in its
    // first order.
    std::optional<Record> take(int row, int column) {
        for (std::size_t k = 0, n = records_.size(); k < n; ++k) {
            Record r = std::move(records_.front());
            records_.pop_front();
            if (r.x == row && r.y == column) return r;
            records_.push_back(std::move(r));
        }
        return std::nullopt;
    }

    template <class F> void forEachAt(int row, int column, F&& f) {
        for (Record& r : records_)
            if (r.x == row && r.y == column) f(r);
    }
    template <class F> void forEach(F&& f) {
        for (Record& r : records_) f(r);
    }
    template <class F> void forEach(F&& f) const {
        for (const Record& r : records_) f(r);
    }

    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    void clear() { records_.clear(); }

private:
    std::deque<Record> records_;
};

}  // namespace sextet::numora
