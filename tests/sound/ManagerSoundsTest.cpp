/*
 * Runs the sound manager in a test engine and checks what can be seen from outside: its pool of
 * players, their volumes and active flags, the stored preference keys, the log and the recorded
 * "sound" events. A test normally calls Make() for a manager with three library clips, acts
 * through the static ManagerSounds calls, then reads the pool back with Pool() and Busy().
 * Preference keys written before Make() stand for what an earlier run left behind, which is how a
 * restart is imitated.
 */
#include "sound/ManagerSounds.h"

#include <gtest/gtest.h>

#include <ostream>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/prefs/PrefStore.h"
#include "sound/ItemAudioSource.h"
#include "tests/support/RecordedEvents.h"
#include "tests/support/TestEngine.h"

namespace ecto {
namespace {

constexpr const char* kBeep = "emf_bip1_sound";  // 0.09 s
constexpr const char* kHum = "emf_bg_sound";
constexpr const char* kSwitch = "emf_on_sound";

class ManagerSoundsTest : public ::testing::Test {
protected:
    test::TestEngine t;
    Engine& e = t.engine;

    // The asset root must be set before Make() loads clips by name, and the recorder must be on
    // before the first sound, or its play event would be absent from the counts the tests compare.
    void SetUp() override {
        e.SetAssetRoot(ECTO_TEST_ASSET_DIR);
        e.Recorder().SetEnabled(true);
    }
    // A manager with a library of a few of the app's clips, as the main scene makes it.
    ManagerSounds& Make() {
        SceneObject& o = e.CreateObject("ManagerSounds");
        o.SetActive(false);  // the library is set before the creation step, as in a scene
        ManagerSounds& m = o.Add<ManagerSounds>();
        // An entry is added even when its clip fails to load. The 0.8 is the volume that later
        // checks expect on the source of an audible library sound.
        for (const char* name : {kBeep, kHum, kSwitch})
            m.arraySounds.push_back(DataSound::Create(e.Audio().LoadClip(name), 0.8f));
        o.SetActive(true);
        t.Frames(1);
        return m;
    }
    // A snapshot in pool order, so in a new manager index 0 is the player of the first sound
    // started. Take it after starting the sounds: players added later are not in it.
    std::vector<ItemAudioSource*> Pool(ManagerSounds& m) {
        std::vector<ItemAudioSource*> out;
        for (auto& r : m.arrayItemAudioSource) out.push_back(r.Get());
        return out;
    }
    // Adds each active flag as 0 or 1, so a pool of ten players with four in use gives 4.
    size_t Busy(ManagerSounds& m) {
        size_t n = 0;
        for (auto* p : Pool(m)) n += p->active;
        return n;
    }
    std::vector<nlohmann::json> SoundEvents() { return test::TakeEvents(e, "sound"); }
};

TEST_F(ManagerSoundsTest, LibraryClipsAreBuiltWithTheApp) {
    ManagerSounds& m = Make();
    for (auto& d : m.arraySounds) EXPECT_TRUE(d.sound) << d.soundName << " has no WAV under " << ECTO_TEST_ASSET_DIR;
}

// Reading with -1 as the default tells an absent key from a stored one: the check passes only if
// the manager itself wrote 1.
TEST_F(ManagerSoundsTest, FirstRunStoresEveryKeyOnAndEverythingIsAudible) {
    Make();
    for (const char* key : {"SoundOn", "SoundOnEffects", "SoundOnBackgrounds"})
        EXPECT_EQ(e.Prefs().GetInt(key, -1), 1) << key;
    EXPECT_TRUE(ManagerSounds::SoundsOn());
    EXPECT_EQ(ManagerSounds::volumeGlobalEffects, 1);
    EXPECT_EQ(ManagerSounds::volumeGlobalBackgrounds, 1);
}

// What a restart reads from the store: each switch is on exactly when its key is 1, and only
// a write changes the factors, so a master key of 2 beside two sub-keys of 1 stays audible.
struct StoredSwitches {
    // In the store 1 means on and 2 means off; -1 is used only in this table and is never written.
    int soundOn, effects, backgrounds;  // -1: absent
    // Expected results of SoundsOn(), SoundOnEffects() and SoundOnBackgrounds(), in that order.
    bool all, fx, bg;
};
// GoogleTest finds this overload through the struct's namespace and prints a failing row with it
// instead of raw bytes.
void PrintTo(const StoredSwitches& s, std::ostream* os) {
    *os << "stored " << s.soundOn << "/" << s.effects << "/" << s.backgrounds << " (-1: absent)";
}

class RestartTest : public ManagerSoundsTest, public ::testing::WithParamInterface<StoredSwitches> {};

TEST_P(RestartTest, SwitchesAndFactorsFollowTheStoredKeys) {
    const StoredSwitches& s = GetParam();
    // A negative value skips the write, so the manager meets a key that really is missing, not one
    // holding -1.
    if (s.soundOn >= 0) e.Prefs().SetInt("SoundOn", s.soundOn);
    if (s.effects >= 0) e.Prefs().SetInt("SoundOnEffects", s.effects);
    if (s.backgrounds >= 0) e.Prefs().SetInt("SoundOnBackgrounds", s.backgrounds);
    ManagerSounds& m = Make();
    EXPECT_EQ(ManagerSounds::SoundsOn(), s.all);
    EXPECT_EQ(ManagerSounds::SoundOnEffects(), s.fx);
    EXPECT_EQ(ManagerSounds::SoundOnBackgrounds(), s.bg);
    EXPECT_EQ(ManagerSounds::volumeGlobalEffects, s.fx ? 1 : 0);
    EXPECT_EQ(ManagerSounds::volumeGlobalBackgrounds, s.bg ? 1 : 0);
    ManagerSounds::PlayEffect(kSwitch, false);
    ManagerSounds::PlayBackground(kHum);
    auto pool = Pool(m);
    // A switched-off sound still takes a player and is only silenced: the pool holds two in every
    // row, and the volume is the clip's 0.8 times a factor of 1 or 0.
    ASSERT_EQ(pool.size(), 2u);
    EXPECT_FLOAT_EQ(pool[0]->source->volume, s.fx ? 0.8f : 0.0f);
    EXPECT_FLOAT_EQ(pool[1]->source->volume, s.bg ? 0.8f : 0.0f);
}

// In the first row the master reads as off, yet both sounds play at 0.8 because only the sub-keys
// decide the factors. In the last row a master of 0 counts as a first run, so the stored 2s are
// overruled and everything comes on.
INSTANTIATE_TEST_SUITE_P(Stored, RestartTest,
                         ::testing::Values(StoredSwitches{2, 1, 1, false, true, true},
                                           StoredSwitches{2, 2, 2, false, false, false},
                                           StoredSwitches{1, -1, 1, true, false, true},  // absent sub-key: off
                                           StoredSwitches{0, 2, 2, true, true, true}));  // 0: never set

// Both effects are looped so that neither ends by itself; the one player that falls silent was
// stopped by StopSound.
TEST_F(ManagerSoundsTest, TwoEffectsOfOneNameTakeTwoPlayersAndStopSoundStopsTheFirst) {
    ManagerSounds& m = Make();
    ManagerSounds::PlayEffect(kHum, true);
    ManagerSounds::PlayEffect(kHum, true);
    auto pool = Pool(m);
    ASSERT_EQ(pool.size(), 2u);
    ManagerSounds::StopSound(kHum);
    EXPECT_FALSE(pool[0]->active);
    EXPECT_FALSE(pool[0]->source->IsPlaying());
    EXPECT_TRUE(pool[1]->active);
    EXPECT_TRUE(pool[1]->source->IsPlaying());

    auto events = SoundEvents();
    // Two plays and a single stop: the second player, still running, must not report one.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0],
              nlohmann::json::parse(
                  R"({"type":"sound","action":"play","name":"emf_bg_sound","kind":"effect","looped":true})"));
    EXPECT_EQ(events[2]["action"], "stop");
}

TEST_F(ManagerSoundsTest, OneShotsFreeTheirPlayerAfterTheyEndAndThePoolIsReused) {
    ManagerSounds& m = Make();
    for (int i = 0; i < 10; ++i) ManagerSounds::PlayEffect(kBeep, false);  // ten at once
    EXPECT_EQ(Pool(m).size(), 10u);
    EXPECT_EQ(Busy(m), 10u);
    // Longer than the 0.09 s clip, so all ten one-shots have ended and their players can be taken
    // again.
    t.Seconds(0.2);
    EXPECT_EQ(Busy(m), 0u);
    for (int i = 0; i < 4; ++i) ManagerSounds::PlayEffect(kBeep, false);
    EXPECT_EQ(Pool(m).size(), 10u);  // reused, not grown
    EXPECT_EQ(Busy(m), 4u);
}

TEST_F(ManagerSoundsTest, LoopsKeepTheirPlayerAndTwoBackgroundsOfOneNamePlayTwice) {
    ManagerSounds& m = Make();
    ManagerSounds::PlayBackground(kHum);
    ManagerSounds::PlayBackground(kHum);
    t.Seconds(10);  // far past the clip's length
    EXPECT_EQ(Busy(m), 2u);
    for (auto* p : Pool(m)) EXPECT_TRUE(p->source->loop);
    ManagerSounds::StopAllSounds();
    EXPECT_EQ(Busy(m), 0u);
    auto events = SoundEvents();
    // Two plays, then one stop for each player, which makes the last of the four a stop.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[3],
              nlohmann::json::parse(
                  R"({"type":"sound","action":"stop","name":"emf_bg_sound","kind":"background","looped":true})"));
}

TEST_F(ManagerSoundsTest, AnUnknownNameOnlyLogsAndTakesNoPlayer) {
    ManagerSounds& m = Make();
    ManagerSounds::PlayEffect("no_such_sound", false);
    ManagerSounds::PlayBackground("no_such_loop");
    EXPECT_TRUE(m.arrayItemAudioSource.empty());
    const auto& lines = e.GetLog().Lines();
    // Guards the index below: with fewer than two lines, size() - 2 would wrap around to a huge
    // value.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "No audio file - no_such_sound");
    EXPECT_EQ(lines.back(), "No audio file - no_such_loop");
    EXPECT_EQ(ManagerSounds::GetAudioClip("no_such_sound"), nullptr);
}

// Unlike an unknown name, this one is found in the library but has nothing to play. The test asks
// that no player stays busy and that the log does not grow; it does not ask for an empty pool.
TEST_F(ManagerSoundsTest, ASoundWithoutClipIsIgnoredQuietly) {
    ManagerSounds& m = Make();
    DataSound empty;
    empty.soundName = "silent";
    m.arraySounds.push_back(empty);
    // Counted after Make(), so lines logged during setup do not affect the comparison.
    size_t lines = e.GetLog().Lines().size();
    ManagerSounds::PlayEffect("silent", false);
    EXPECT_EQ(Busy(m), 0u);
    EXPECT_EQ(e.GetLog().Lines().size(), lines);
}

TEST_F(ManagerSoundsTest, EffectsSwitchSilencesPlayingEffectsAtOnceButNotNativeOnesOrLoops) {
    ManagerSounds& m = Make();
    ManagerSounds::PlayEffect(kSwitch, true);
    ManagerSounds::PlayBackground(kHum);
    // Passed to PlayEffect by pointer and not looked up in the library. Its volume of 0.5 differs
    // from the library's 0.8, so a mix-up between players would show.
    DataSound native = DataSound::Create(std::string(kBeep), 0.5f, e.Audio());
    ManagerSounds::PlayEffect(&native, true);
    auto pool = Pool(m);
    ASSERT_EQ(pool.size(), 3u);

    ManagerSounds::SetSoundOnEffects(false);
    EXPECT_EQ(e.Prefs().GetInt("SoundOnEffects", 0), 2);
    EXPECT_FLOAT_EQ(pool[0]->source->volume, 0);
    EXPECT_FLOAT_EQ(pool[1]->source->volume, 0.8f);  // a background follows its own switch
    EXPECT_FLOAT_EQ(pool[2]->source->volume, 0.5f);  // native: keeps its volume
    EXPECT_TRUE(ManagerSounds::SoundsOn());          // the master switch is not touched

    ManagerSounds::SetSoundOnEffects(true);
    // The volume returns to the clip's own 0.8, not to the bare factor of 1.
    EXPECT_FLOAT_EQ(pool[0]->source->volume, 0.8f);
}

TEST_F(ManagerSoundsTest, MasterSwitchSetsBothSubSwitchesAndTellsItsListener) {
    ManagerSounds& m = Make();
    int changed = 0;
    m.CallBackChanged = [&] { ++changed; };
    // Backgrounds are turned off alone first. This shows that a sub-switch does not call the
    // listener, and that switching the master on later forces both sub-switches on instead of
    // restoring their earlier state.
    ManagerSounds::SetSoundOnBackgrounds(false);
    EXPECT_EQ(changed, 0);
    ManagerSounds::ChangeState();  // off
    EXPECT_FALSE(ManagerSounds::SoundOnEffects());
    EXPECT_EQ(e.Prefs().GetInt("SoundOn", 0), 2);
    ManagerSounds::ChangeState();  // on again: both sub-switches come back on
    EXPECT_TRUE(ManagerSounds::SoundOnEffects());
    EXPECT_TRUE(ManagerSounds::SoundOnBackgrounds());
    EXPECT_EQ(e.Prefs().GetInt("SoundOnBackgrounds", 0), 1);
    EXPECT_EQ(changed, 2);
}

// The calls must come before Create(), while no manager exists. The empty log shows that they
// return before any name lookup could complain.
TEST_F(ManagerSoundsTest, WithoutAManagerEveryCallIsANoOp) {
    ManagerSounds::PlayEffect(kBeep, false);
    ManagerSounds::PlayBackground(kHum);
    ManagerSounds::StopSound(kHum);
    ManagerSounds::StopAllSounds();
    EXPECT_EQ(ManagerSounds::GetAudioClip(kBeep), nullptr);
    EXPECT_TRUE(e.GetLog().Lines().empty());
    ManagerSounds::Create(e);
    ASSERT_NE(ManagerSounds::Instance(), nullptr);
    EXPECT_EQ(ManagerSounds::Instance()->Object().Name(), "ManagerSounds");
}

TEST_F(ManagerSoundsTest, ALaterManagerRemovesItselfAndTheFirstKeepsServing) {
    ManagerSounds& first = Make();
    e.CreateObject("Second").Add<ManagerSounds>();
    // The second manager gets a frame to remove itself; its whole object goes, not just the
    // component, so Find() returns null.
    t.Frames(1);
    EXPECT_EQ(ManagerSounds::Instance(), &first);
    EXPECT_EQ(e.Find("Second"), nullptr);
}

}  // namespace
}  // namespace ecto
