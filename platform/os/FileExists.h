#pragma once
// Whether a path names a regular file the process can see (a built picture, say), for code
// that picks a fallback up front instead of logging a missing file on every draw.
#include <string>

namespace ecto {

bool FileExists(const std::string& path);
// Whether a path names a folder (a script or a file name given where a file belongs).
bool FolderExists(const std::string& path);

}  // namespace ecto
