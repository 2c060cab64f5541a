#pragma once
// Whether a path names a regular file the process can see (a built picture, say), for code
// that picks a fallback up front instead of logging a missing file on every draw.
#include <string>

namespace ecto {

bool FileExists(const std::string& path);

}  // namespace ecto
