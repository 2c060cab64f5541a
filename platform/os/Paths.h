#pragma once
// Where the app finds its files: the running executable's folder (built assets sit beside it).
#include <string>

namespace ecto {

// The folder of the running executable, or "." when it cannot be found.
std::string ExecutableDir();
// The built assets: `<executable folder>/assets` when it exists, else "assets".
std::string DefaultAssetRoot();

}  // namespace ecto
