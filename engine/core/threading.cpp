/*
 * Runs registered callbacks in the order they were added; while a pass is under way, new ones wait
 * in a second list and removed ones are only flagged, so adding or removing does not move or
 * destroy the function being run.
 */
#include "engine/core/threading.hpp"

#include <utility>
#include <vector>

#include "engine/core/guarded_call.hpp"

#ifndef SEXTET_THREADS
#define SEXTET_THREADS 1
#endif

namespace sextet::Threading {
namespace {

struct Slice {
    std::uint64_t id;
    std::function<void()> run;
    bool removed = false;
};

bool threads = SEXTET_THREADS != 0;
std::vector<Slice> slices, added;   // added: during runSlices, joined after it
std::uint64_t lastId = 0;
bool running = false;

}  // namespace

bool available() { return threads; }

void setAvailableForTests(bool available) { threads = available; }

std::uint64_t addSlice(std::function<void()> slice) {
    (running ? added : slices).push_back({++lastId, std::move(slice)});
    return lastId;
}

void removeSlice(std::uint64_t id) {
    // Both lists are searched, since a slice may remove one added earlier in the same pass.
    for (auto* list : {&slices, &added})
        for (Slice& s : *list)
            if (s.id == id) s.removed = true;
    if (!running) std::erase_if(slices, [](const Slice& s) { return s.removed; });
}

void runSlices() {
    running = true;
    for (Slice& s : slices)
        if (!s.removed) guardedCall(s.run, "between-frames work");
    running = false;
    std::erase_if(slices, [](const Slice& s) { return s.removed; });
    // A slice added and removed within one pass is dropped here without having run.
    for (Slice& s : added)
        if (!s.removed) slices.push_back(std::move(s));
    added.clear();
}

}  // namespace sextet::Threading
