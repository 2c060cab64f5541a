#pragma once
// Where the app finds its files. The built assets (pictures, sounds, fonts) are looked for
// relative to the running executable, so both a build folder and an installed tree work from
// wherever they sit:
//   - `<executable folder>/assets`: the build folder, where the build writes them
//   - `<executable folder>/../share/ectometer`: an installed tree (`bin/ectometer` beside
//     `share/ectometer/`), wherever its prefix is
#include <optional>
#include <string>
#include <vector>

namespace ecto {

// The folder of the running executable, or "." when it cannot be found.
std::string ExecutableDir();
// The folders the assets are looked for in, in order, for an executable in `exeDir`.
std::vector<std::string> AssetRootCandidates(const std::string& exeDir);
// The first of AssetRootCandidates(exeDir) that is a folder, or nothing when none is.
std::optional<std::string> FindAssetRoot(const std::string& exeDir);
// FindAssetRoot(ExecutableDir()), else "assets" (for tools that run beside an asset folder).
std::string DefaultAssetRoot();

}  // namespace ecto
