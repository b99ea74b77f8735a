#include "bench/window/alloc_counter.hpp"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>
#include <unwind.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

// The linker's bounds of this executable's code.
extern "C" char __executable_start[], etext[];

namespace sextet::bench {
namespace {

// The allocator behind ours: the C library's, or a sanitizer's when one sits in front of it.
// Looked up once, on the first allocation of the process (before any thread starts).
struct Allocator {
    void* (*malloc)(std::size_t) = nullptr;
    void* (*calloc)(std::size_t, std::size_t) = nullptr;
    void* (*realloc)(void*, std::size_t) = nullptr;
    void* (*alignedAlloc)(std::size_t, std::size_t) = nullptr;
    int (*posixMemalign)(void**, std::size_t, std::size_t) = nullptr;
    void* (*memalign)(std::size_t, std::size_t) = nullptr;
};
Allocator next;
bool lookingUp = false;

template <class F> void lookUp(F& f, const char* name) { f = reinterpret_cast<F>(dlsym(RTLD_NEXT, name)); }

const Allocator& allocator() {
    if (next.malloc) return next;
    if (lookingUp) {   // the look-up itself allocated: there is nothing to hand it
        static const char message[] = "alloc_counter: the allocator cannot be found without allocating\n";
        (void)!write(STDERR_FILENO, message, sizeof message - 1);
        std::abort();
    }
    lookingUp = true;
    Allocator a;
    lookUp(a.calloc, "calloc");
    lookUp(a.realloc, "realloc");
    lookUp(a.alignedAlloc, "aligned_alloc");
    lookUp(a.posixMemalign, "posix_memalign");
    lookUp(a.memalign, "memalign");
    lookUp(a.malloc, "malloc");
    next = a;
    lookingUp = false;
    return next;
}

std::atomic<std::uint64_t> allocations{0}, inLibraries{0};
thread_local bool counting = false;
std::atomic<void (*)()> countHook{nullptr};

// The code segments of the loaded shared objects, added to as libraries are opened. The C and
// C++ runtimes (and a sanitizer's) only work for whoever called them.
struct Segment {
    std::uintptr_t begin = 0, end = 0;
    char name[48] = {};
    bool runtime = false;
    std::uint64_t count = 0;
};
constexpr int kMostSegments = 256;
std::uint64_t unknownCode = 0;   // allocations by code the loader does not know (a JIT's)
Segment segments[kMostSegments];
int segmentCount = 0;
unsigned long long loadsSeen = ~0ull;
std::atomic_flag tableBusy = ATOMIC_FLAG_INIT;

bool inExecutable(std::uintptr_t a) {
    return a >= reinterpret_cast<std::uintptr_t>(__executable_start) && a < reinterpret_cast<std::uintptr_t>(etext);
}

bool isRuntime(const char* name) {
    static const char* const kRuntimes[] = {"libstdc++", "libc.so", "libm.so", "libgcc_s", "ld-linux",
                                            "libpthread", "libdl.so", "libasan", "libubsan"};
    for (const char* r : kRuntimes)
        if (std::strncmp(name, r, std::strlen(r)) == 0) return true;
    return false;
}

int addSegments(dl_phdr_info* info, std::size_t, void*) {
    if (!info->dlpi_name || !*info->dlpi_name) return 0;   // this executable
    const char* slash = std::strrchr(info->dlpi_name, '/');
    const char* name = slash ? slash + 1 : info->dlpi_name;
    for (int i = 0; i < info->dlpi_phnum && segmentCount < kMostSegments; ++i) {
        const auto& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
        const std::uintptr_t begin = info->dlpi_addr + ph.p_vaddr;
        if (std::any_of(segments, segments + segmentCount, [&](const Segment& s) { return s.begin == begin; })) continue;
        Segment& s = segments[segmentCount++];
        s.begin = begin;
        s.end = begin + ph.p_memsz;
        std::strncpy(s.name, name, sizeof s.name - 1);
        s.runtime = isRuntime(name);
    }
    return 0;
}

int readLoads(dl_phdr_info* info, std::size_t size, void* out) {
    if (size < offsetof(dl_phdr_info, dlpi_adds) + sizeof info->dlpi_adds) return 1;
    *static_cast<unsigned long long*>(out) = info->dlpi_adds;
    return 1;   // the first object tells
}

// The segment holding `a`, or -1 (code the loader does not know, such as a JIT's).
int segmentAt(std::uintptr_t a) {
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < segmentCount; ++i)
            if (a >= segments[i].begin && a < segments[i].end) return i;
        unsigned long long loads = 0;
        dl_iterate_phdr(readLoads, &loads);
        if (loads == loadsSeen) break;
        loadsSeen = loads;
        dl_iterate_phdr(addSegments, nullptr);
    }
    return -1;
}

constexpr int kOurs = -1, kUnknownCode = -2, kRuntime = -3;

// The executable holds its own copies of runtime templates (std::string's growth among them),
// and the runtime and libraries may call those copies for their own work: a frame in one of
// them is the runtime's. They are exported (else nothing could call them), so the loader
// knows their names and sizes.
bool inRuntimeCopy(std::uintptr_t ip) {
    Dl_info info;
    ElfW(Sym)* sym = nullptr;
    if (!dladdr1(reinterpret_cast<void*>(ip), &info, reinterpret_cast<void**>(&sym), RTLD_DL_SYMENT) || !sym ||
        !info.dli_sname)
        return false;
    const auto start = reinterpret_cast<std::uintptr_t>(info.dli_saddr);
    if (ip < start || ip >= start + sym->st_size) return false;
    const char* n = info.dli_sname;
    return std::strncmp(n, "_ZNSt", 5) == 0 || std::strncmp(n, "_ZNKSt", 6) == 0 || std::strncmp(n, "_ZSt", 4) == 0 ||
           std::strncmp(n, "_ZN9__gnu_cxx", 13) == 0 || std::strncmp(n, "_ZNK9__gnu_cxx", 14) == 0;
}

int ownerOfFrame(std::uintptr_t ip) {
    if (inExecutable(ip - 1)) return inRuntimeCopy(ip - 1) ? kRuntime : kOurs;
    const int at = segmentAt(ip - 1);
    if (at < 0) return kUnknownCode;
    return segments[at].runtime ? kRuntime : at;
}

// The stack above the allocation, each frame's owner, from the allocating function's caller on.
struct Walk {
    static constexpr int kFrames = 48;
    std::uintptr_t caller = 0;   // where the allocating call returns to
    bool byCaller = true;        // else past the counter's frames (the caller was not seen)
    bool started = false;
    int owners[kFrames];
    int count = 0;
};

_Unwind_Reason_Code walkStep(_Unwind_Context* context, void* arg) {
    auto& w = *static_cast<Walk*>(arg);
    const std::uintptr_t ip = _Unwind_GetIP(context);
    if (!ip) return _URC_END_OF_STACK;
    if (!w.started) {   // the counter's own frames, up to the allocation's caller
        if (w.byCaller ? ip != w.caller : inExecutable(ip - 1)) return _URC_NO_REASON;
        w.started = true;
    }
    const int owner = ownerOfFrame(ip);
    w.owners[w.count++] = owner;
    return owner != kRuntime || w.count == Walk::kFrames ? _URC_END_OF_STACK : _URC_NO_REASON;
}

// Whose code made the allocation: the nearest frame that is not the C or C++ runtime's.
int ownerOf(std::uintptr_t caller) {
    const int first = ownerOfFrame(caller);
    if (first != kRuntime) return first;
    Walk w;
    w.caller = caller;
    _Unwind_Backtrace(walkStep, &w);
    if (!w.started) {   // the caller's frame was not on the stack (a tail call): past our frames
        w = Walk{};
        w.byCaller = false;
        _Unwind_Backtrace(walkStep, &w);
    }
    for (int i = 0; i < w.count; ++i)
        if (w.owners[i] != kRuntime) return w.owners[i];
    return kOurs;
}

void counted(void* caller) {
    counting = false;   // what follows may allocate; that is not the frame's
    allocations.fetch_add(1, std::memory_order_relaxed);
    while (tableBusy.test_and_set(std::memory_order_acquire)) {
    }
    const int owner = ownerOf(reinterpret_cast<std::uintptr_t>(caller));
    if (owner >= 0) ++segments[owner].count;
    else if (owner == kUnknownCode) ++unknownCode;
    tableBusy.clear(std::memory_order_release);
    if (owner != kOurs) inLibraries.fetch_add(1, std::memory_order_relaxed);
    if (auto* hook = countHook.load(std::memory_order_relaxed)) hook();
    counting = true;
}

void* allocate(std::size_t size, std::size_t align, void* caller) {
    if (counting) counted(caller);
    if (size == 0) size = 1;
    void* p = align > alignof(std::max_align_t)
                  ? allocator().alignedAlloc(align, (size + align - 1) / align * align)
                  : allocator().malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

void AllocCounter::countThisThread(bool on) { counting = on; }
std::uint64_t AllocCounter::count() { return allocations.load(std::memory_order_relaxed); }
std::uint64_t AllocCounter::countInLibraries() { return inLibraries.load(std::memory_order_relaxed); }
void AllocCounter::onCount(void (*hook)()) { countHook.store(hook, std::memory_order_relaxed); }

int AllocCounter::libraries(LibraryCount* out, int most) {
    LibraryCount all[kMostSegments + 1];
    int n = 0;
    while (tableBusy.test_and_set(std::memory_order_acquire)) {
    }
    for (int i = 0; i < segmentCount; ++i) {
        if (!segments[i].count) continue;
        auto* same = std::find_if(all, all + n, [&](const LibraryCount& c) { return std::strcmp(c.name, segments[i].name) == 0; });
        if (same != all + n) same->count += segments[i].count;
        else all[n++] = {segments[i].name, segments[i].count};
    }
    if (unknownCode) all[n++] = {"(code the loader does not know)", unknownCode};
    tableBusy.clear(std::memory_order_release);
    std::sort(all, all + n, [](const LibraryCount& a, const LibraryCount& b) { return a.count > b.count; });
    n = std::min(n, most);
    std::copy(all, all + n, out);
    return n;
}

}  // namespace sextet::bench

using sextet::bench::allocate;
using sextet::bench::allocator;
using sextet::bench::counting;
using sextet::bench::counted;

extern "C" {
void* malloc(std::size_t n) noexcept {
    if (counting) counted(__builtin_return_address(0));
    return allocator().malloc(n);
}
void* calloc(std::size_t n, std::size_t size) noexcept {
    if (counting) counted(__builtin_return_address(0));
    return allocator().calloc(n, size);
}
void* realloc(void* p, std::size_t n) noexcept {
    if (counting && n) counted(__builtin_return_address(0));   // a size of zero frees
    return allocator().realloc(p, n);
}
void* aligned_alloc(std::size_t align, std::size_t n) noexcept {
    if (counting) counted(__builtin_return_address(0));
    return allocator().alignedAlloc(align, n);
}
int posix_memalign(void** p, std::size_t align, std::size_t n) noexcept {
    if (counting) counted(__builtin_return_address(0));
    return allocator().posixMemalign(p, align, n);
}
void* memalign(std::size_t align, std::size_t n) noexcept {
    if (counting) counted(__builtin_return_address(0));
    return allocator().memalign(align, n);
}
}

void* operator new(std::size_t n) { return allocate(n, 0, __builtin_return_address(0)); }
void* operator new[](std::size_t n) { return allocate(n, 0, __builtin_return_address(0)); }
void* operator new(std::size_t n, std::align_val_t a) {
    return allocate(n, static_cast<std::size_t>(a), __builtin_return_address(0));
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return allocate(n, static_cast<std::size_t>(a), __builtin_return_address(0));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try { return allocate(n, 0, __builtin_return_address(0)); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try { return allocate(n, 0, __builtin_return_address(0)); } catch (...) { return nullptr; }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
