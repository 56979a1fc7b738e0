#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/preference_store.h"

namespace engine {

// The store's file inside the data directory.
inline constexpr std::string_view preference_file_name = "prefs.sqlite3";

struct StoreOptions {
    std::optional<std::filesystem::path> data_dir;  // `--data-dir`; wins over the environment
    bool fresh = false;  // `--fresh`: start as a new install would; the old store is kept aside
    // Why the store cannot be written this run, or nothing when it can. Empty: the data directory
    // is asked, and opening the file for writing tells the rest. Tests stand in a read-only mount
    // or a full disk here, which a user who writes through permission bits (root) cannot make.
    std::function<std::optional<std::string>(const std::filesystem::path& data_dir)> cannot_write;
};

// Reads an environment variable; nothing when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The process environment; HOME falls back to the user's home directory in the password database.
std::optional<std::string> process_environment(const char* name);

// The data directory: `--data-dir`, else ZEPHYRAN_DATA_DIR, else $XDG_DATA_HOME/zephyran (an
// absolute XDG_DATA_HOME only, as the XDG rules ask), else ~/.local/share/zephyran. Empty values
// count as unset. Nothing when not even a home directory is known.
std::optional<std::filesystem::path> resolve_data_dir(
    const StoreOptions& options, const EnvironmentLookup& environment = process_environment);

// Opens the game's store; never fails. Each problem gives one plain line on `diagnostics`:
// - a file that is not a readable store (or a directory or anything else that is not a file) is
//   moved aside to "prefs.sqlite3.corrupt-<date>-<time>"
//   (never overwritten, never deleted) and a fresh store starts;
// - a data directory or file that cannot be written (read-only, a full disk) gives an in-memory
//   store holding what the file holds when it can be read, so the game shows the saved progress
//   and runs, but keeps nothing of this run after the process ends.
// Later failures of single reads or writes are reported on `diagnostics` too, so the stream must
// outlive the store (std::cerr does).
std::unique_ptr<PreferenceStore> open_preference_store(
    const StoreOptions& options, std::ostream& diagnostics,
    const EnvironmentLookup& environment = process_environment);

}  // namespace engine
