#pragma once
// The writer thread that keeps the disk off the frame.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sextet {

// Saves leave the frame: the bytes go to one writer thread that writes each with
// writeFileAtomic, in the order handed over. A save of a path whose previous save is still
// waiting replaces that one in its place. readFile and fileExists see handed-over content at
// once. `done` runs on the writer thread with the result and, on failure, the reason. Without
// threads (Threading::available()) the same queue is written one save per slice between frames.

using SaveDone = std::function<void(bool ok, const std::string& error)>;
void saveInBackground(std::string path, std::vector<std::uint8_t> bytes, SaveDone done = {});
void saveInBackground(std::string path, std::string_view text, SaveDone done = {});
// Blocks until every handed-over save is on disk or has failed (quit, tests, a data folder
// about to be removed). While paused, returns once the write in progress is done.
void waitForSaves();
// Runs after every save that reached the disk, on the thread that wrote it (the web build
// makes its storage durable there). Empty removes it.
void onSaveWritten(std::function<void()> hook);
// Holds the queue (saves still replace each other) so tests can see its order; false resumes.
void pauseSavesForTests(bool paused);
// The paths of the saves waiting, in the order they will be written.
std::vector<std::string> queuedSavesForTests();
// Saves handed over since the process started (a test tells the frames that saved by it).
std::uint64_t savesHandedOver();

}  // namespace sextet
