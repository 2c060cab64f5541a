#pragma once
// The skin table: one row per detector skin, everything about it that the rest of the app
// needs. The catalogue (ProductEnum, ManagerApp), the scene list (scenes/SceneList.cpp), the
// selector's rows and their looks (scenes/SceneShopBuilder.cpp) and the tests' tables all read
// it, so a new skin is its controller, its builder, its art, its sound rows and one row here.
//
// A skin with id X has the product id "item_X", the scene "Scene_X" built by its builder, and
// a controller object named "Scene_X" in that scene. Its position in the table is its
// AppProduct value and its place in the selector; the first row is the default skin.
//
// The builders are defined in scenes/ and declared here, beside their rows, so that this one
// header lists every skin; nothing here calls them (the scene list registers them).
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/Translations.h"

namespace ecto {

class SceneBuild;

// The skins' scene builders, one per row below.
void BuildSceneDetectorMain(SceneBuild& b);
void BuildSceneDetectorSoviet(SceneBuild& b);
void BuildSceneDetectorSPE(SceneBuild& b);
void BuildSceneDetectorRadio(SceneBuild& b);

struct SkinDef {
    std::string_view id;                   // the skin id: "DetectorMain" (no '_': see below)
    void (*build)(SceneBuild&) = nullptr;  // builds "Scene_" + id
    std::string_view art;                  // its art folder, assets/art/<art>/
    std::string_view title;                // its name in the selector, in English (Tr shows it translated)
    std::string_view description;          // the selector's line about it, the same
    std::string_view preview;              // the selector's picture (art path, built from preview.svg)
    std::string_view powerHandler;         // the handler its power button is bound to

    std::string SceneName() const { return "Scene_" + std::string(id); }
    std::string ProductID() const { return "item_" + std::string(id); }
};

inline constexpr std::array kSkins{
    SkinDef{.id = "DetectorMain",
            .build = BuildSceneDetectorMain,
            .art = "emf",
            .title = TrNoop("EMF Meter"),
            .description = TrNoop("A swinging needle, five LEDs, a racing beep."),
            .preview = "emf/preview",
            .powerHandler = "Trigget_Click_ButtonOnOff"},
    SkinDef{.id = "DetectorSoviet",
            .build = BuildSceneDetectorSoviet,
            .art = "soviet",
            // TRANSLATORS: the Soviet-style meter skin.
            .title = TrNoop("Field Meter"),
            .description = TrNoop("Nine signal lamps and a three-way mode switch."),
            .preview = "soviet/preview",
            .powerHandler = "Trigger_ButtonClick_OnOff"},
    SkinDef{.id = "DetectorSPE",
            .build = BuildSceneDetectorSPE,
            .art = "spe",
            .title = TrNoop("Wing Scanner"),
            .description = TrNoop("Two LED wings and a radar that tracks the presence."),
            .preview = "spe/preview",
            .powerHandler = "Trigger_ButtonClick_OnOff"},
    SkinDef{.id = "DetectorRadio",
            .build = BuildSceneDetectorRadio,
            .art = "radio",
            .title = TrNoop("Spirit Radio"),
            .description = TrNoop("Turn the dial through static, voices and noise."),
            .preview = "radio/preview",
            .powerHandler = "Trigget_Click_ButtonOnOff"},
};

inline constexpr size_t kSkinCount = kSkins.size();

// The row of a skin id, or nullptr.
constexpr const SkinDef* FindSkin(std::string_view id) {
    for (const SkinDef& s : kSkins)
        if (s.id == id) return &s;
    return nullptr;
}

// The position of a skin id in the table (its AppProduct value, its row in the selector), or
// kSkinCount for an id without a row.
constexpr size_t SkinIndex(std::string_view id) {
    const SkinDef* skin = FindSkin(id);
    return skin ? static_cast<size_t>(skin - kSkins.data()) : kSkinCount;
}

namespace skin_table_checks {
// The catalogue finds a skin id as the second '_'-separated piece of "item_" + id, so an id with
// an underscore (or an empty one) would name another skin, or none.
constexpr bool IdsSplitWhole() {
    return std::none_of(kSkins.begin(), kSkins.end(),
                        [](const SkinDef& s) { return s.id.empty() || s.id.find('_') != std::string_view::npos; });
}
constexpr bool IdsUnique() {
    for (size_t i = 0; i < kSkins.size(); ++i)
        for (size_t j = i + 1; j < kSkins.size(); ++j)
            if (kSkins[i].id == kSkins[j].id) return false;
    return true;
}
// The builder is not checked here: g++ with -fsanitize=undefined does not treat a function's
// address compared with null as a constant. The scene list test builds every row's scene.
constexpr bool RowsComplete() {
    return std::all_of(kSkins.begin(), kSkins.end(),
                       [](const SkinDef& s) { return !s.art.empty() && !s.title.empty() && !s.powerHandler.empty(); });
}
static_assert(IdsSplitWhole(), "a skin id must not be empty or hold '_': \"item_\" + id would split wrongly");
static_assert(IdsUnique(), "two rows of the skin table share an id");
static_assert(RowsComplete(), "every skin row needs its art folder, title and power handler");
}  // namespace skin_table_checks

}  // namespace ecto
