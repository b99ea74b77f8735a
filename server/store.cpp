#include "server/store.hpp"

#include "server/store_common.hpp"

namespace sextet::server {

std::unique_ptr<Store> openStore(const std::string& url, int connections) {
    if (url.rfind("sqlite:", 0) == 0) return openSqlite(url.substr(7), connections);
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) return openPostgres(url, connections);
    throw StoreError("--db takes sqlite:PATH or postgresql://..., not '" + url + "'");
}

void addChange(std::vector<CountChange>& out, std::int64_t period, std::optional<std::int64_t> oldKey,
               std::int64_t newKey, int levels) {
    for (int l = levels - 1; l >= 0; --l) {
        const std::int64_t to = prefixAt(newKey, l);
        if (oldKey) {
            const std::int64_t from = prefixAt(*oldKey, l);
            if (from == to) continue;   // the record stays under the same prefix
            if (counted(from)) out.push_back({period, l, from, -1});
        }
        if (counted(to)) out.push_back({period, l, to, +1});
    }
}

void sortChanges(std::vector<CountChange>& changes) {
    // One order for every writer, so two transactions never wait on each other's counts.
    std::sort(changes.begin(), changes.end(), [](const CountChange& a, const CountChange& b) {
        return std::tie(a.period, a.level, a.node) < std::tie(b.period, b.level, b.node);
    });
}

void rankNeighbours(std::vector<Entry>& list, const std::function<std::int64_t(std::int64_t)>& rankOfKey) {
    std::optional<std::int64_t> lastKey;
    std::int64_t lastRank = 0;
    for (auto& e : list) {
        if (!lastKey || *lastKey != e.key) lastRank = rankOfKey(e.key);
        lastKey = e.key;
        e.rank = lastRank;
    }
}

void rankTop(std::vector<Entry>& list) {
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i].rank = i > 0 && list[i].key == list[i - 1].key ? list[i - 1].rank : static_cast<std::int64_t>(i) + 1;
}

}  // namespace sextet::server
