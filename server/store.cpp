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

void rankAround(const Entry& me, std::vector<Entry>& above, std::vector<Entry>& below, std::size_t asked,
                const std::function<std::int64_t(std::int64_t)>& rankOfKey) {
    // Above: every record between `me` and one of them is in the list, so a rank is me's less
    // those with a key from me's (excluded) to its own. Only the last tie group may reach past
    // the list's end: that rank is asked for, unless the list holds every better record.
    const bool toTheTop = above.size() < asked;
    for (std::size_t i = 0; i < above.size(); ++i) {
        if (above[i].key == me.key) {
            above[i].rank = me.rank;
            continue;
        }
        if (!toTheTop && above[i].key == above.back().key) {
            above[i].rank = i > 0 && above[i - 1].key == above[i].key ? above[i - 1].rank : rankOfKey(above[i].key);
            continue;
        }
        std::int64_t between = 0;
        for (const auto& a : above) between += a.key > me.key && a.key <= above[i].key;
        above[i].rank = me.rank - between;
    }
    // Below: 1 + the records as good as me (one count) + those of the list between me and it.
    std::optional<std::int64_t> asGood;
    for (std::size_t i = 0; i < below.size(); ++i) {
        if (below[i].key == me.key) {
            below[i].rank = me.rank;
            continue;
        }
        if (!asGood) asGood = rankOfKey(me.key - 1) - 1;   // keys >= me.key
        std::int64_t between = 0;
        for (const auto& b : below) between += b.key > below[i].key && b.key < me.key;
        below[i].rank = 1 + *asGood + between;
    }
}

void rankTop(std::vector<Entry>& list) {
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i].rank = i > 0 && list[i].key == list[i - 1].key ? list[i - 1].rank : static_cast<std::int64_t>(i) + 1;
}

}  // namespace sextet::server
