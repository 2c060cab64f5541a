// ecto_soundgen OUTPUT_DIR: renders every recipe to OUTPUT_DIR/NAME.wav. Run by the build.
#include <cassert>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <system_error>

#include "tools/soundgen/Recipes.h"
#include "tools/soundgen/WavWriter.h"

int main(int argc, char** argv) {
    using namespace ecto::soundgen;
    if (argc != 2) {
        std::cerr << "usage: ecto_soundgen OUTPUT_DIR\n";
        // Wrong usage exits with 2, a failed directory or file with 1.
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code error;
    // A directory that already exists is no error, so repeated runs pass.
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::cerr << "ecto_soundgen: cannot create " << dir.string() << ": " << error.message() << "\n";
        return 1;
    }
    std::set<std::string_view> seen;
    for (const SoundRecipe& recipe : AllRecipes()) {
        // The insert stays outside the assert: with NDEBUG the assert's expression is not
        // evaluated, and the count printed at the end would be 0.
        [[maybe_unused]] bool fresh = seen.insert(recipe.name).second;
        assert(fresh && "two recipes share a name; each sound needs its own row");
        std::vector<float> samples = RenderSound(recipe);
        // The first failed write ends the run with a non-zero code; clips written before it stay
        // in the directory.
        if (!WavWriter::Write(dir / (std::string(recipe.name) + ".wav"), samples)) return 1;
    }
    std::cout << "ecto_soundgen: wrote " << seen.size() << " sounds to " << dir.string() << "\n";
    return 0;
}
