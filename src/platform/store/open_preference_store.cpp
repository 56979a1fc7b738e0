#include "platform/store/open_preference_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <ostream>
#include <vector>

#include "platform/store/memory_preference_store.h"
#include "platform/store/sqlite_preference_store.h"
#include "platform/store/sync_directory.h"

namespace engine {

namespace {

constexpr const char* not_saved =
    "the game runs, but settings and progress of this run will not be saved";

// The files SQLite keeps beside a database. They belong to the database they lie beside, so they
// move with it: a stale log left behind would be replayed into the fresh store.
constexpr std::array<std::string_view, 3> companion_suffixes = {"-wal", "-journal", "-shm"};

std::filesystem::path with_suffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

// Directories the game creates are the player's own, as the XDG rules ask (mode 0700).
bool create_directories(const std::filesystem::path& directory, std::string& error) {
    std::filesystem::path partial;
    for (const std::filesystem::path& part : directory) {
        partial /= part;
        // The root always exists (and some file systems, the web page's, refuse to make it).
        if (partial == partial.root_path()) continue;
        if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
        error = std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::stat(directory.c_str(), &info) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        error = "it is not a directory";
        return false;
    }
    return true;
}

bool exists_or_link(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Renames without ever replacing what lies at `to`.
bool rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE  // Linux; the web page's file system has only the plain rename
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // File systems without the no-replace rename: check first (a race here needs two games
    // moving the same damaged file in the same second).
    if (exists_or_link(to)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// A fresh start must not destroy a player's progress by a mistyped option: the store it replaces
// is kept beside it as "prefs.sqlite3.before-fresh" (only the latest one is kept).
void keep_before_fresh(const std::filesystem::path& file, std::ostream& diagnostics) {
    if (!exists_or_link(file)) return;
    const std::filesystem::path kept = with_suffix(file, ".before-fresh");
    for (std::string_view suffix : companion_suffixes) {
        std::filesystem::path old_companion = with_suffix(kept, suffix);
        ::unlink(old_companion.c_str());
    }
    if (::rename(file.c_str(), kept.c_str()) != 0) {
        diagnostics << "zephyran: cannot keep the previous store before a fresh start ("
                    << std::strerror(errno) << "); it is cleared instead\n"
                    << std::flush;
        return;
    }
    for (std::string_view suffix : companion_suffixes) {
        std::filesystem::path companion = with_suffix(file, suffix);
        if (exists_or_link(companion))
            ::rename(companion.c_str(), with_suffix(kept, suffix).c_str());
    }
}

// The time only names the file for the player; nothing in the game reads it back.
std::string file_timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    const std::size_t length = std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return std::string(buffer, length);
}

// Moves the damaged file (and its companions) to "<file>.corrupt-<timestamp>", adding "-2", "-3",
// ... when that name is taken. Nothing is moved unless all of it can be.
std::optional<std::filesystem::path> move_aside(const std::filesystem::path& file,
                                                std::string& error) {
    const std::string base = file.string() + ".corrupt-" + file_timestamp();
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const std::filesystem::path aside =
            attempt == 1 ? base : base + "-" + std::to_string(attempt);
        bool taken = exists_or_link(aside);
        for (std::string_view suffix : companion_suffixes) {
            taken = taken || exists_or_link(with_suffix(aside, suffix));
        }
        if (taken) continue;

        std::vector<std::string_view> moved;
        bool failed = false;
        for (std::string_view suffix : companion_suffixes) {
            const std::filesystem::path companion = with_suffix(file, suffix);
            if (!exists_or_link(companion)) continue;
            if (!rename_no_replace(companion, with_suffix(aside, suffix))) {
                failed = true;
                break;
            }
            moved.push_back(suffix);
        }
        if (!failed && rename_no_replace(file, aside)) {
            sync_directory(file.parent_path());
            return aside;
        }
        error = std::strerror(errno);
        for (std::string_view suffix : moved) {
            ::rename(with_suffix(aside, suffix).c_str(), with_suffix(file, suffix).c_str());
        }
        if (errno != EEXIST) return std::nullopt;
    }
    error = "no free name to move it to";
    return std::nullopt;
}

// Something at the store's name that is not a file (a directory, a pipe, a device) can never
// become a store, and opening it would fail the same way on every start; it is moved aside like
// a damaged file. A link to a regular file is the player's own choice and is opened as it is.
std::optional<std::string> not_a_file(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return std::nullopt;
    if (S_ISDIR(info.st_mode)) return "it is a directory";
    return "it is not a regular file";
}

std::optional<std::string> non_empty(const EnvironmentLookup& environment, const char* name) {
    std::optional<std::string> value = environment(name);
    if (value && value->empty()) return std::nullopt;
    return value;
}

std::unique_ptr<PreferenceStore> memory_store(std::ostream& diagnostics, const std::string& line) {
    diagnostics << line << '\n' << std::flush;
    return std::make_unique<MemoryPreferenceStore>();
}

constexpr const char* saved_but_not_kept =
    "the saved settings and progress are shown, but what changes in this run will not be kept";

// A store that cannot be written this run: what the file holds, when it can be read, in memory.
// `why` says what cannot be written and why, for the one line.
std::unique_ptr<PreferenceStore> read_only_store(const std::filesystem::path& file,
                                                 const std::string& why,
                                                 std::ostream& diagnostics) {
    auto store = std::make_unique<MemoryPreferenceStore>();
    if (exists_or_link(file)) {
        if (std::optional<std::string> failed = SqlitePreferenceStore::copy_read_only(file, *store);
            !failed) {
            diagnostics << "zephyran: " << why << "; " << saved_but_not_kept << '\n' << std::flush;
            return store;
        } else {
            diagnostics << "zephyran: " << why << ", and " << file.string()
                        << " cannot be read either (" << *failed << "); " << not_saved << '\n'
                        << std::flush;
            return std::make_unique<MemoryPreferenceStore>();
        }
    }
    return memory_store(diagnostics, "zephyran: " + why + "; " + not_saved);
}

}  // namespace

std::optional<std::string> process_environment(const char* name) {
    if (const char* value = std::getenv(name)) return std::string(value);
    if (std::strcmp(name, "HOME") == 0) {
        if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir) {
            return std::string(entry->pw_dir);
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> resolve_data_dir(const StoreOptions& options,
                                                      const EnvironmentLookup& environment) {
    if (options.data_dir && !options.data_dir->empty()) return *options.data_dir;
    if (auto value = non_empty(environment, "ZEPHYRAN_DATA_DIR"))
        return std::filesystem::path(*value);
    if (auto value = non_empty(environment, "XDG_DATA_HOME")) {
        const std::filesystem::path xdg(*value);
        if (xdg.is_absolute()) return xdg / "zephyran";
    }
    if (auto home = non_empty(environment, "HOME")) {
        return std::filesystem::path(*home) / ".local" / "share" / "zephyran";
    }
    return std::nullopt;
}

std::unique_ptr<PreferenceStore> open_preference_store(const StoreOptions& options,
                                                       std::ostream& diagnostics,
                                                       const EnvironmentLookup& environment) {
    const std::optional<std::filesystem::path> directory = resolve_data_dir(options, environment);
    if (!directory) {
        return memory_store(diagnostics, std::string("zephyran: no data directory (give --data-dir "
                                                     "or set ZEPHYRAN_DATA_DIR or HOME); ") +
                                             not_saved);
    }
    std::string error;
    if (!create_directories(*directory, error)) {
        return memory_store(diagnostics, "zephyran: cannot create the data directory " +
                                             directory->string() + " (" + error + "); " +
                                             not_saved);
    }
    const std::filesystem::path file = *directory / preference_file_name;
    // Root passes the access check on a read-only permission, but root can write there anyway; a
    // read-only mount fails it for everyone.
    std::optional<std::string> unwritable;
    if (options.cannot_write)
        unwritable = options.cannot_write(*directory);
    else if (::access(directory->c_str(), W_OK) != 0)
        unwritable = std::strerror(errno);
    if (unwritable) {
        return read_only_store(
            file,
            "the data directory " + directory->string() + " is not writable (" + *unwritable + ")",
            diagnostics);
    }

    if (options.fresh) keep_before_fresh(file, diagnostics);
    const auto report = [&diagnostics](const std::string& line) {
        diagnostics << line << '\n' << std::flush;
    };
    SqlitePreferenceStore::OpenResult opened;
    if (std::optional<std::string> kind = not_a_file(file)) {
        opened.status = SqlitePreferenceStore::OpenStatus::NotAStore;
        opened.reason = *kind;
    } else {
        opened = SqlitePreferenceStore::open(file, report);
    }
    if (opened.status == SqlitePreferenceStore::OpenStatus::NotAStore) {
        const std::optional<std::filesystem::path> aside = move_aside(file, error);
        if (!aside) {
            return memory_store(diagnostics,
                                "zephyran: " + file.string() +
                                    " is not a readable preference store (" + opened.reason +
                                    ") and could not be moved aside (" + error + "); " + not_saved);
        }
        const std::string reason = opened.reason;
        opened = SqlitePreferenceStore::open(file, report);
        if (opened.status == SqlitePreferenceStore::OpenStatus::Opened) {
            diagnostics << "zephyran: " << file.string() << " was not a readable preference store ("
                        << reason << "); it was moved to " << aside->string()
                        << " and the game starts with fresh settings and progress\n"
                        << std::flush;
        } else {
            return memory_store(diagnostics, "zephyran: " + file.string() +
                                                 " was not a readable preference store (" + reason +
                                                 ") and was moved to " + aside->string() +
                                                 ", but a fresh store cannot be made there (" +
                                                 opened.reason + "); " + not_saved);
        }
    } else if (opened.status == SqlitePreferenceStore::OpenStatus::Unavailable) {
        return read_only_store(
            file, "cannot write the preference store " + file.string() + " (" + opened.reason + ")",
            diagnostics);
    }

    std::unique_ptr<PreferenceStore> store = std::move(opened.store);
    if (options.fresh) store->clear();
    return store;
}

}  // namespace engine
