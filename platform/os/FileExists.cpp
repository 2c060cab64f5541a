/*
 * Asks stat what kind of thing a path leads to.
 */
#include "platform/os/FileExists.h"

#include <sys/stat.h>

namespace ecto {

bool FileExists(const std::string& path) {
    struct stat info {};
    // stat follows links, and any failure reads as false.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FolderExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace ecto
