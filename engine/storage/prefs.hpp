#pragma once
// The preference store: ints, floats and texts by key, with no JSON in its interface.
#include <string>

namespace sextet {

// Integers, floats and strings by key in "prefs.json" in the data folder, loaded on first use.
// A key read as another type than it was set with gives the default. Written by save(), and
// by installStorage()'s system on scene change, pause and every second while dirty (in
// the background), and at quit (waiting for every queued save).

class Prefs {
public:
    static constexpr const char* kFileName = "prefs.json";
    // Real seconds between automatic writes: a kill loses at most this much (the writer thread
    // keeps the disk off the frame).
    static constexpr float kAutosaveInterval = 1.0f;

    static int getInt(const std::string& key, int defaultValue = 0);
    static float getFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string getString(const std::string& key, const std::string& defaultValue = "");
    static void setInt(const std::string& key, int value);
    static void setFloat(const std::string& key, float value);
    static void setString(const std::string& key, const std::string& value);
    static bool hasKey(const std::string& key);
    static void deleteKey(const std::string& key);
    static void deleteAll();
    // Writes the store if it changed (or its last write failed) and waits for the disk; false
    // (and one error line until a write succeeds) if the write failed.
    static bool save();
    // The same without waiting: the writer thread takes the text (what the frame calls).
    static void saveInBackground();
    static bool isDirty();
    static std::string filePath();
    // Drops the in-memory store unsaved, so the next call reads the file like a fresh start.
    static void reloadForTests();
};

// Registers the system that writes the preference store at the moments listed above.
void installStorage();

}  // namespace sextet
