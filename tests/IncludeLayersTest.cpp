// Every #include of the app and the engine against the layer table of docs/architecture.md: a
// file includes its own folder and the layers below, never a layer above or a peer in its own
// layer; only the composition roots and the backends include a backend; outside headers stay in
// platform/. The table is read from the page itself, so the page and the rule cannot drift.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace ecto {
namespace {

namespace fs = std::filesystem;

struct Place {
    std::string path;  // "detectors/core/" (a folder) or "app/main.cpp" (a file)
    int layer = 0;     // 0 is the top row
    std::string name;  // the row's name, for messages
};

struct Layers {
    std::vector<Place> places;
    std::vector<std::string> backends;
};

std::vector<std::string> CodeSpans(const std::string& text) {
    std::vector<std::string> spans;
    static const std::regex span("`([^`]+)`");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), span); it != std::sregex_iterator(); ++it)
        spans.push_back((*it)[1]);
    return spans;
}

std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    std::stringstream in(row);
    std::string cell;
    std::getline(in, cell, '|');  // before the first bar
    while (std::getline(in, cell, '|')) {
        const size_t first = cell.find_first_not_of(' '), last = cell.find_last_not_of(' ');
        cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
    }
    return cells;
}

// The table under the header "| layer | folders |", top row first, and the "Backends:" line.
Layers ReadLayers(const std::string& page) {
    Layers layers;
    std::ifstream file(page);
    std::string line;
    bool inTable = false;
    int row = 0;
    while (std::getline(file, line)) {
        if (line.rfind("| layer | folders |", 0) == 0) {
            inTable = true;
            continue;
        }
        if (inTable) {
            if (line.rfind("|", 0) != 0) {
                inTable = false;
            } else if (line.rfind("| ---", 0) != 0) {
                std::vector<std::string> cells = Cells(line);
                if (cells.size() < 2) continue;
                for (const std::string& path : CodeSpans(cells[1])) layers.places.push_back({path, row, cells[0]});
                ++row;
            }
        }
        if (line.rfind("Backends:", 0) == 0) layers.backends = CodeSpans(line);
    }
    return layers;
}

// The place of a file: the longest path of the table that the file's path starts with.
const Place* PlaceOf(const Layers& layers, const std::string& file) {
    const Place* best = nullptr;
    for (const Place& p : layers.places) {
        const bool folder = !p.path.empty() && p.path.back() == '/';
        const bool match = folder ? file.rfind(p.path, 0) == 0 : file == p.path;
        if (match && (!best || p.path.size() > best->path.size())) best = &p;
    }
    return best;
}

bool InBackend(const Layers& layers, const std::string& file) {
    return std::any_of(layers.backends.begin(), layers.backends.end(),
                       [&](const std::string& b) { return file.rfind(b, 0) == 0; });
}

struct Include {
    int line;
    bool quoted;
    std::string target;
};

std::vector<Include> IncludesOf(const fs::path& file) {
    std::vector<Include> found;
    std::ifstream in(file);
    std::string line;
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    std::smatch m;
    for (int n = 1; std::getline(in, line); ++n)
        if (std::regex_search(line, m, include)) found.push_back({n, m[1] == "\"", m[2]});
    return found;
}

bool OutsideHeader(const std::string& target) {
    static const char* kOutside[] = {"SDL", "curl/", "emscripten", "nlohmann/", "openssl/"};
    return std::any_of(std::begin(kOutside), std::end(kOutside),
                       [&](const char* prefix) { return target.rfind(prefix, 0) == 0; });
}

// What is wrong with one include of `file`, or nothing.
std::optional<std::string> Breach(const Layers& layers, const fs::path& root, const std::string& file,
                                  const Include& inc) {
    const Place* from = PlaceOf(layers, file);
    if (!from) return "is in no row of the layer table";
    if (!inc.quoted) {
        const bool mayUseOutside = file.rfind("platform/", 0) == 0 || file.rfind("web/bare/", 0) == 0;
        if (OutsideHeader(inc.target) && !mayUseOutside) return "includes the outside header <" + inc.target + ">";
        return std::nullopt;
    }
    // A path from the tree's root, or else one beside the file (its own folder).
    if (!fs::exists(root / inc.target)) return std::nullopt;
    const Place* to = PlaceOf(layers, inc.target);
    if (!to) return "includes \"" + inc.target + "\", which is in no row of the layer table";
    if (InBackend(layers, inc.target) && !InBackend(layers, file) && from->layer != 0)
        return "includes the backend \"" + inc.target + "\": only the composition roots and backends do";
    if (to == from || to->layer > from->layer) return std::nullopt;
    if (to->layer == from->layer)
        return "includes \"" + inc.target + "\" of its peer " + to->path + " in the layer \"" + to->name + "\"";
    return "includes \"" + inc.target + "\" of " + to->path + " (\"" + to->name + "\"), a layer above its own " +
           from->path + " (\"" + from->name + "\")";
}

TEST(IncludeLayersTest, EveryIncludeFollowsTheLayerTable) {
    const fs::path root = ECTO_TEST_SOURCE_DIR;
    const Layers layers = ReadLayers((root / "docs/architecture.md").string());
    ASSERT_GE(layers.places.size(), 5u) << "docs/architecture.md lost its table \"| layer | folders |\"";
    ASSERT_FALSE(layers.backends.empty()) << "docs/architecture.md lost its line \"Backends: ...\"";

    std::vector<std::string> breaches;
    size_t scanned = 0;
    for (const char* top : {"app", "detectors", "services", "ui", "shop", "sound", "scenes", "platform", "web"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            ++scanned;
            for (const Include& inc : IncludesOf(entry.path()))
                if (auto why = Breach(layers, root, file, inc))
                    breaches.push_back(file + ":" + std::to_string(inc.line) + " " + *why);
        }
    }
    EXPECT_GT(scanned, 100u);
    std::string all;
    for (const std::string& b : breaches) all += "\n  " + b;
    EXPECT_TRUE(breaches.empty()) << breaches.size()
                                  << " include(s) break the layer order of docs/architecture.md:" << all;
}

}  // namespace
}  // namespace ecto
