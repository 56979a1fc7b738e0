#pragma once

#include <filesystem>

namespace engine {

// Makes the creation, renaming or removal of entries in `directory` durable: a file that was
// synced is still lost after a power cut if its directory entry was not.
void sync_directory(const std::filesystem::path& directory);

}  // namespace engine
