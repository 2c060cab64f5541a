// The scenes place every picture by its pixel size and, for needles, by a pivot point written in
// assets/art/emf/LAYOUT.md. These tests read the built PNGs (not the SVG sources), so they catch
// a picture that went missing from the build, one resized without its layout, a glow that would
// leave a square on the screen under additive blending, and a needle whose pivot drifted.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/PngImage.h"

namespace {

const std::string kArtDir = ECTO_TEST_ASSET_DIR "/art";

std::string ArtPath(const char* relative) { return kArtDir + "/" + relative; }

// Test names from paths: "emf/led_on_0.png" -> "emf_led_on_0".
template <class Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
    std::string name = info.param.path;
    name = name.substr(0, name.rfind('.'));
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

struct PngSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// A PNG opens with an 8-byte signature and then the IHDR chunk (length, type, data), whose data
// starts with the width and the height as big-endian 32-bit numbers at file offsets 16 and 20.
std::optional<PngSize> ReadPngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
    static constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(kSignature.begin(), kSignature.end(), head.begin())) return std::nullopt;
    if (!std::equal(head.begin() + 12, head.begin() + 16, "IHDR")) return std::nullopt;
    auto bigEndian = [&head](std::size_t at) {
        return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 | std::uint32_t{head[at + 2]} << 8 |
               std::uint32_t{head[at + 3]};
    };
    return PngSize{bigEndian(16), bigEndian(20)};
}

using Pixels = ecto::test::PngImage;

std::optional<Pixels> LoadPixels(const std::string& path) {
    Pixels pixels(path);
    if (!pixels.Valid()) return std::nullopt;
    return pixels;
}

// --- Every picture the app loads, at the size its layout assumes. --------------------------------

struct ArtCase {
    const char* path;
    std::uint32_t width;
    std::uint32_t height;
};

constexpr ArtCase kArt[] = {
    {"ui/white.png", 8, 8},
    {"ads/banner.png", 1080, 150},
    {"ads/interstitial.png", 900, 1300},
    {"ads/close.png", 110, 110},
    {"ui/popup_frame.png", 860, 620},
    {"ui/button_wide.png", 420, 130},
    {"ui/button_close.png", 110, 110},
    {"ui/loader_dot.png", 40, 40},
    {"ui/badge.png", 64, 64},
    {"ui/sound_button.png", 110, 110},
    {"ui/switch_on.png", 170, 90},
    {"ui/switch_off.png", 170, 90},
    {"ui/app_icon.png", 256, 256},
    {"ui/button_rate.png", 150, 150},
    {"ui/button_share.png", 150, 150},
    {"ui/button_shop.png", 150, 150},
    // the skin selector; its rows show each skin's preview at 0.45 in frame.png's window
    {"shop/background.png", 1080, 1920},
    {"shop/card.png", 940, 1280},
    {"shop/frame.png", 546, 924},
    {"shop/namecard.png", 486, 864},
    {"shop/select.png", 460, 120},
    {"shop/current.png", 460, 120},
    {"shop/button_back.png", 320, 110},
    {"shop/button_link.png", 320, 110},
    {"shop/message.png", 680, 120},
    {"shop/page_dot.png", 28, 28},
    {"shop/button_other.png", 110, 110},
    {"shop/other_alert.png", 48, 48},
    {"emf/preview.png", 1080, 1920},
    {"emf/background.png", 1080, 1920},
    {"emf/body.png", 980, 1400},
    {"emf/dial.png", 800, 560},
    {"emf/needle.png", 40, 440},
    {"emf/needle_cap.png", 100, 100},
    {"emf/glass.png", 800, 560},
    {"emf/led_socket.png", 110, 110},
    {"emf/led_on_0.png", 110, 110},
    {"emf/led_on_1.png", 110, 110},
    {"emf/led_on_2.png", 110, 110},
    {"emf/led_on_3.png", 110, 110},
    {"emf/led_on_4.png", 110, 110},
    {"emf/led_glow_0.png", 260, 260},
    {"emf/led_glow_1.png", 260, 260},
    {"emf/led_glow_2.png", 260, 260},
    {"emf/led_glow_3.png", 260, 260},
    {"emf/led_glow_4.png", 260, 260},
    {"emf/aura_idle.png", 260, 260},
    {"emf/aura_on.png", 260, 260},
    {"emf/aura_glow.png", 400, 400},
    {"emf/aura_needle.png", 24, 110},
    {"emf/power_passive.png", 220, 220},
    {"emf/power_active.png", 220, 220},
    {"emf/aura_button.png", 170, 170},
    {"emf/aura_button_glow.png", 170, 170},
    // The Soviet meter (assets/art/soviet/LAYOUT.md).
    {"soviet/background.png", 1080, 1920},
    {"soviet/body.png", 980, 1410},
    {"soviet/dial.png", 640, 640},
    {"soviet/needle.png", 32, 350},
    {"soviet/needle_cap.png", 96, 96},
    {"soviet/glass.png", 640, 640},
    {"soviet/lamp_socket.png", 96, 96},
    {"soviet/lamp_glow_green.png", 220, 220},
    {"soviet/lamp_glow_amber.png", 220, 220},
    {"soviet/lamp_glow_red.png", 220, 220},
    {"soviet/aura_face.png", 220, 220},
    {"soviet/aura_needle.png", 16, 110},
    {"soviet/aura_cap.png", 36, 36},
    {"soviet/toggle_off.png", 200, 250},
    {"soviet/toggle_on.png", 200, 250},
    {"soviet/knob.png", 180, 180},
    {"soviet/slider_handle.png", 100, 112},
    {"soviet/preview.png", 1080, 1920},
    // The wing scanner (assets/art/spe/LAYOUT.md).
    {"spe/background.png", 1080, 1920},
    {"spe/body.png", 660, 1420},
    {"spe/wing_left.png", 110, 300},
    {"spe/wing_right.png", 110, 300},
    {"spe/wing_scale_left.png", 330, 340},
    {"spe/wing_scale_right.png", 330, 340},
    {"spe/hinge.png", 70, 70},
    {"spe/wing_led_socket.png", 40, 40},
    {"spe/wing_led_on.png", 40, 40},
    {"spe/wing_led_glow.png", 110, 110},
    {"spe/radar.png", 400, 400},
    {"spe/radar_glass.png", 400, 400},
    {"spe/radar_sweep.png", 400, 400},
    {"spe/radar_pip.png", 28, 28},
    {"spe/dot_main.png", 180, 180},
    {"spe/tracer_head.png", 56, 56},
    {"spe/tracer_tail.png", 56, 56},
    {"spe/lamp_off.png", 64, 64},
    {"spe/lamp_red.png", 64, 64},
    {"spe/lamp_blue.png", 64, 64},
    {"spe/lamp_yellow.png", 64, 64},
    {"spe/lamp_green.png", 64, 64},
    {"spe/knob_track.png", 300, 96},
    {"spe/knob.png", 120, 84},
    {"spe/button_wide.png", 190, 190},
    {"spe/button_narrow.png", 190, 190},
    {"spe/power.png", 230, 230},
    {"spe/button_rate.png", 150, 150},
    {"spe/button_shop.png", 150, 150},
    {"spe/button_share.png", 150, 150},
    {"spe/preview.png", 1080, 1920},
    // The radio scanner (assets/art/radio/LAYOUT.md).
    {"radio/background.png", 1080, 1920},
    {"radio/cabinet.png", 1000, 1590},
    {"radio/badge.png", 240, 50},
    {"radio/dial_panel.png", 900, 300},
    {"radio/dial_glow.png", 900, 300},
    {"radio/dial_bezel.png", 960, 340},
    {"radio/pointer.png", 24, 270},
    {"radio/diode_socket.png", 150, 150},
    {"radio/diode_yellow_off.png", 100, 100},
    {"radio/diode_yellow_on.png", 220, 220},
    {"radio/diode_green_off.png", 100, 100},
    {"radio/diode_green_on.png", 220, 220},
    {"radio/diode_red_off.png", 100, 100},
    {"radio/diode_red_on.png", 220, 220},
    {"radio/power_passive.png", 200, 200},
    {"radio/power_active.png", 200, 200},
    {"radio/wheel.png", 800, 800},
    {"radio/wheel_shine.png", 800, 800},
    {"radio/preview.png", 1080, 1920},
};

void PrintTo(const ArtCase& art, std::ostream* out) { *out << art.path; }

class ArtSizeTest : public testing::TestWithParam<ArtCase> {};

TEST_P(ArtSizeTest, IsBuiltAtItsLayoutSize) {
    const ArtCase& art = GetParam();
    const std::optional<PngSize> size = ReadPngSize(ArtPath(art.path));
    ASSERT_TRUE(size.has_value()) << ArtPath(art.path) << " is missing or not a PNG; is the ecto_art target built?";
    EXPECT_EQ(size->width, art.width) << art.path;
    EXPECT_EQ(size->height, art.height) << art.path;
}

INSTANTIATE_TEST_SUITE_P(Art, ArtSizeTest, testing::ValuesIn(kArt), CaseName<ArtCase>);

// --- Glows: drawn with additive blending over the meter, so any colour left at the image's edge
// would show as a lit square. LED halos must also actually glow at their centre. --------------

struct GlowCase {
    const char* path;
    std::uint8_t minCentreAlpha;  // 0 for ring-shaped glows, clear in the middle by design
};

constexpr GlowCase kGlows[] = {
    {"emf/led_glow_0.png", 150},
    {"emf/led_glow_1.png", 150},
    {"emf/led_glow_2.png", 150},
    {"emf/led_glow_3.png", 150},
    {"emf/led_glow_4.png", 150},
    {"emf/aura_glow.png", 0},
    {"emf/aura_button_glow.png", 0},
    {"soviet/lamp_glow_green.png", 150},
    {"soviet/lamp_glow_amber.png", 150},
    {"soviet/lamp_glow_red.png", 150},
    // The wing scanner's additive pieces.
    {"spe/wing_led_glow.png", 150},
    {"spe/radar_sweep.png", 150},
    {"spe/dot_main.png", 150},
    {"spe/tracer_head.png", 150},
    {"spe/tracer_tail.png", 150},
    // The radio's lit diodes carry their halo.
    {"radio/diode_yellow_on.png", 150},
    {"radio/diode_green_on.png", 150},
    {"radio/diode_red_on.png", 150},
};

void PrintTo(const GlowCase& glow, std::ostream* out) { *out << glow.path; }

class GlowTest : public testing::TestWithParam<GlowCase> {};

TEST_P(GlowTest, FadesToClearAtTheEdges) {
    const GlowCase& glow = GetParam();
    const std::optional<Pixels> pixels = LoadPixels(ArtPath(glow.path));
    ASSERT_TRUE(pixels.has_value()) << ArtPath(glow.path) << ": " << IMG_GetError();
    const int right = pixels->Width() - 1;
    const int bottom = pixels->Height() - 1;
    using Point = std::pair<int, int>;
    for (auto [x, y] : std::array<Point, 4>{{{0, 0}, {right, 0}, {0, bottom}, {right, bottom}}}) {
        EXPECT_EQ(pixels->Alpha(x, y), 0) << glow.path << " corner (" << x << ", " << y << ")";
    }
    // The middle of each edge too: a halo cut off by its own canvas shows a straight seam there.
    for (auto [x, y] :
         std::array<Point, 4>{{{right / 2, 0}, {right / 2, bottom}, {0, bottom / 2}, {right, bottom / 2}}}) {
        EXPECT_LE(pixels->Alpha(x, y), 2) << glow.path << " edge (" << x << ", " << y << ")";
    }
    EXPECT_GE(pixels->Alpha(pixels->Width() / 2, pixels->Height() / 2), glow.minCentreAlpha) << glow.path;
}

INSTANTIATE_TEST_SUITE_P(Art, GlowTest, testing::ValuesIn(kGlows), CaseName<GlowCase>);

// --- Needles: drawn pointing straight up, turned about a pivot given as a normalised point of
// the image (0,0 bottom-left). The pivot must sit on the needle's hub, and the tip must stand
// straight above it and end on its scale's ticks (radii from the pivot, in LAYOUT.md), or the
// needle would swing off the dial's centre, fall short of the scale or overshoot it. -----------

struct NeedleCase {
    const char* path;
    double pivotX;
    double pivotY;
    int minReach;  // the tick ring of the needle's scale, as distances from the pivot
    int maxReach;
};

void PrintTo(const NeedleCase& needle, std::ostream* out) { *out << needle.path; }

constexpr NeedleCase kNeedles[] = {
    {"emf/needle.png", 0.5, 0.1, 360, 406},         // emf/dial.png ticks
    {"emf/aura_needle.png", 0.5, 0.1, 78, 97},      // emf/aura_on.png ticks
    {"soviet/needle.png", 0.5, 0.2, 236, 278},      // soviet/dial.png ticks
    {"soviet/aura_needle.png", 0.5, 0.15, 80, 96},  // soviet/aura_face.png ticks
};

class NeedleTest : public testing::TestWithParam<NeedleCase> {};

TEST_P(NeedleTest, PivotIsOnTheHubAndTheTipEndsOnTheScale) {
    const NeedleCase& needle = GetParam();
    const std::optional<Pixels> pixels = LoadPixels(ArtPath(needle.path));
    ASSERT_TRUE(pixels.has_value()) << ArtPath(needle.path) << ": " << IMG_GetError();
    const int pivotX = static_cast<int>(needle.pivotX * pixels->Width());
    const int pivotY = pixels->Height() - 1 - static_cast<int>(needle.pivotY * pixels->Height());
    EXPECT_EQ(pixels->Alpha(pivotX, pivotY), 255) << needle.path << ": the pivot is not on the hub";

    int tipY = 0;
    while (tipY < pivotY && pixels->Alpha(pivotX, tipY) < 128) ++tipY;
    const int reach = pivotY - tipY;
    EXPECT_GE(reach, needle.minReach) << needle.path << ": the tip falls short of the scale";
    EXPECT_LE(reach, needle.maxReach) << needle.path << ": the tip overshoots the scale";
    // Solid from the tip down to the pivot: one unbroken needle standing straight up.
    for (int y = tipY; y <= pivotY; ++y) {
        ASSERT_GE(pixels->Alpha(pivotX, y), 128) << needle.path << " has a gap at row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Art, NeedleTest, testing::ValuesIn(kNeedles), CaseName<NeedleCase>);

// --- Wings: each hangs from its hinge and turns about it, the right one to z = a and the left
// one to -a. The pivot (normalised (0.5, 0.92)) must sit on the hinge boss, and the two outlines
// must be mirror images, or the open wings would not stand symmetric. -------------------------

TEST(WingArtTest, HingesSitOnThePivotAndTheWingsMirrorEachOther) {
    const std::optional<Pixels> left = LoadPixels(ArtPath("spe/wing_left.png"));
    const std::optional<Pixels> right = LoadPixels(ArtPath("spe/wing_right.png"));
    ASSERT_TRUE(left.has_value() && right.has_value()) << IMG_GetError();
    ASSERT_EQ(left->Width(), right->Width());
    ASSERT_EQ(left->Height(), right->Height());
    const int pivotX = left->Width() / 2;
    const int pivotY = left->Height() - 1 - static_cast<int>(0.92 * left->Height());
    EXPECT_EQ(left->Alpha(pivotX, pivotY), 255);
    EXPECT_EQ(right->Alpha(pivotX, pivotY), 255);
    int differing = 0;
    for (int y = 0; y < left->Height(); ++y)
        for (int x = 0; x < left->Width(); ++x)
            differing += (left->Alpha(x, y) > 128) != (right->Alpha(left->Width() - 1 - x, y) > 128);
    EXPECT_LT(differing, left->Width() * left->Height() / 100) << "the outlines are not mirror images";
}

// --- Opaque art: the backdrop fills the whole screen, and white is tinted at run time, so both
// must be opaque everywhere, and white must be pure white or every tint comes out off-colour. ---

TEST(ArtOpacityTest, BackdropIsOpaqueAndWhiteIsPureWhite) {
    for (const char* path : {"emf/background.png", "spe/background.png"}) {
        const std::optional<Pixels> backdrop = LoadPixels(ArtPath(path));
        ASSERT_TRUE(backdrop.has_value()) << IMG_GetError();
        for (int y = 0; y < backdrop->Height(); y += 7) {
            for (int x = 0; x < backdrop->Width(); x += 7) {
                ASSERT_EQ(backdrop->Alpha(x, y), 255) << path << " at (" << x << ", " << y << ")";
            }
        }
    }

    const std::optional<Pixels> white = LoadPixels(ArtPath("ui/white.png"));
    ASSERT_TRUE(white.has_value()) << IMG_GetError();
    for (int y = 0; y < white->Height(); ++y) {
        for (int x = 0; x < white->Width(); ++x) {
            const std::uint8_t* p = white->Rgba(x, y);
            ASSERT_EQ((std::array{p[0], p[1], p[2], p[3]}), (std::array<std::uint8_t, 4>{255, 255, 255, 255}))
                << "ui/white.png at (" << x << ", " << y << ")";
        }
    }
}

}  // namespace

// --- The radio's tuning wheel: the radio takes a touch 1.7 to 3.92 of its units (170 to 392
// pixels) from the wheel's centre as a touch on its ring, so the picture's grip must cover
// exactly that band, solid all round, with nothing drawn outside the rim. ---------------------

TEST(RadioWheelArtTest, TheGripCoversTheTouchRing) {
    const std::optional<Pixels> pixels = LoadPixels(ArtPath("radio/wheel.png"));
    ASSERT_TRUE(pixels.has_value()) << IMG_GetError();
    const double cx = pixels->Width() / 2.0, cy = pixels->Height() / 2.0;
    for (int k = 0; k < 16; ++k) {
        const double a = k * 3.14159265358979 / 8;
        for (double r : {172.0, 280.0, 390.0}) {
            const int x = static_cast<int>(cx + r * std::cos(a)), y = static_cast<int>(cy + r * std::sin(a));
            EXPECT_EQ(pixels->Alpha(x, y), 255) << "radius " << r << " at " << k * 22.5 << " degrees";
        }
        const int x = static_cast<int>(cx + 399.5 * std::cos(a + 0.01)),
                  y = static_cast<int>(cy + 399.5 * std::sin(a + 0.01));
        EXPECT_LE(pixels->Alpha(std::clamp(x, 0, pixels->Width() - 1), std::clamp(y, 0, pixels->Height() - 1)), 40);
    }
}
