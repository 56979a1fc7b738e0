/*
 * Flushes a directory's entries to disk through a briefly opened read-only descriptor; an empty
 * path means the current directory, and failures go unreported.
 */
#include "platform/store/sync_directory.h"

#include <fcntl.h>
#include <unistd.h>

namespace engine {

void sync_directory(const std::filesystem::path& directory) {
    const std::filesystem::path& target = directory.empty() ? "." : directory;
    const int fd = ::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace engine
