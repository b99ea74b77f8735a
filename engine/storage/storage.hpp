#pragma once
// The player's data on disk, every part at once: where the data folder is, crash-safe file
// writes, the writer thread, self-describing binary records and the preference store. Main
// thread only, like every other runtime call. Include the one header a file needs instead
// where it can: only records.hpp brings JSON with it.
#include "engine/storage/data_folder.hpp"
#include "engine/storage/files.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/storage/records.hpp"
#include "engine/storage/writer.hpp"
