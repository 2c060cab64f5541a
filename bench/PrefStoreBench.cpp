// One durable SetInt on a store of 25 keys, against the least any durable write can cost: the
// same bytes written to a temp file, fsynced, renamed and the folder fsynced, with nothing else.
// The two alternate inside one loop so that both see the same disk at the same moment; the
// counter ratio_vs_bare is their quotient (goal: at most 1.3).
//
// The folder is a fresh one under $TMPDIR (or /tmp); set ECTO_BENCH_DIR to measure another disk.
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace ecto {
namespace {

namespace fs = std::filesystem;

fs::path MakeBenchFolder() {
    const char* base = std::getenv("ECTO_BENCH_DIR");
    std::string pattern = ((base && *base) ? fs::path(base) : fs::temp_directory_path()) / "ecto-prefbench-XXXXXX";
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// The baseline: the four steps of a durable replace and nothing more.
bool BareDurableWrite(const std::string& dir, const std::string& temp, const std::string& path,
                      const std::string& bytes) {
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    const bool synced = written && fsync(fd) == 0;
    close(fd);
    if (!synced || rename(temp.c_str(), path.c_str()) != 0) return false;
    const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return false;
    const bool dirSynced = fsync(dirFd) == 0;
    close(dirFd);
    return dirSynced;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The keys the app keeps, roughly: skin, flags, sound switches, remote settings, tuning. Filled
// into the store and into a copy of its entries, from which the baseline's bytes are formatted.
void FillLikeTheApp(PrefStore& store, PrefEntries& mirror) {
    store.SetString("CurrentSelectedSkin", "soviet");
    mirror["CurrentSelectedSkin"] = std::string("soviet");
    for (const char* key : {"HasAuraDetector", "Notified", "SoundOn", "SoundOnEffects", "SoundOnBackgrounds", "version",
                            "othersState", "canShowRate", "TimeForInterstitial", "TimeStampForInterstitial"}) {
        store.SetInt(key, 1);
        mirror[key] = int32_t{1};
    }
    for (int i = 0; i < 14; ++i) {
        const std::string key = "maindeviceparams_param" + std::to_string(i);
        store.SetFloat(key, 0.125f * static_cast<float>(i));
        mirror[key] = 0.125f * static_cast<float>(i);
    }
}

void BM_PrefStoreSetInt_vs_BareDurableWrite(benchmark::State& state) {
    const fs::path folder = MakeBenchFolder();
    if (folder.empty()) {
        state.SkipWithError("cannot create the benchmark folder");
        return;
    }
    Log log;
    log.SetEcho(false);
    PrefStore store = PrefStore::Open((folder / "store").string(), log);
    PrefEntries mirror;
    FillLikeTheApp(store, mirror);
    const std::string bareDir = (folder / "bare").string();
    fs::create_directory(bareDir);
    const std::string bareTemp = bareDir + "/prefs.tmp";
    const std::string barePath = bareDir + "/prefs";

    using Clock = std::chrono::steady_clock;
    Clock::duration storeTime{};
    Clock::duration bareTime{};
    bool ok = true;
    int32_t value = 1;
    for (auto _ : state) {
        ++value;
        mirror["TimeStampForInterstitial"] = value;
        const std::string bytes = PrefStore::FormatFile(mirror);  // outside both timings

        const auto t0 = Clock::now();
        ok = BareDurableWrite(bareDir, bareTemp, barePath, bytes) && ok;
        const auto t1 = Clock::now();
        store.SetInt("TimeStampForInterstitial", value);
        const auto t2 = Clock::now();

        bareTime += t1 - t0;
        storeTime += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    const bool sameBytes = ReadBytes(store.FilePath()) == ReadBytes(barePath);
    fs::remove_all(folder);
    if (!ok || !store.IsSaved()) return state.SkipWithError("a durable write failed");
    if (!sameBytes) return state.SkipWithError("the store and the baseline wrote different bytes");

    const double iterations = static_cast<double>(state.iterations());
    const double storeUs = std::chrono::duration<double, std::micro>(storeTime).count() / iterations;
    const double bareUs = std::chrono::duration<double, std::micro>(bareTime).count() / iterations;
    state.counters["store_us"] = storeUs;
    state.counters["bare_us"] = bareUs;
    state.counters["ratio_vs_bare"] = storeUs / bareUs;
}
// Manual time: the Time column is the store's SetInt alone; the counters hold the comparison.
BENCHMARK(BM_PrefStoreSetInt_vs_BareDurableWrite)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ecto
