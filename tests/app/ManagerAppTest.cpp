/*
 * Checks the product catalogue, the rule that derives a skin name from a product id, and how the
 * chosen skin is stored and read back between starts. The catalogue tests call ProductEnum
 * directly. The restart test runs a fresh engine several times over one preference folder, so a
 * later run sees what an earlier one stored.
 */
#include "app/ManagerApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ProductEnum.h"
#include "platform/prefs/PrefStore.h"
#include "tests/support/TestEngine.h"

namespace ecto {
namespace {

TEST(ProductEnumTest, EveryProductIsASkinNamedAfterItsId) {
    struct Want {
        AppProduct product;
        const char* id;
        const char* skin;
    };
    const Want want[] = {{AppProduct::ITEM_DETECTORMAIN, "item_DetectorMain", "DetectorMain"},
                         {AppProduct::ITEM_DETECTORSOVIET, "item_DetectorSoviet", "DetectorSoviet"},
                         {AppProduct::ITEM_DETECTORSPE, "item_DetectorSPE", "DetectorSPE"},
                         {AppProduct::ITEM_DETECTORRADIO, "item_DetectorRadio", "DetectorRadio"}};
    // Filled in table order, so the comparison after the loop checks both the catalogue's content
    // and its order.
    std::vector<AppProduct> catalogue;
    for (const Want& w : want) {
        catalogue.push_back(w.product);
        const ProductValue* p = ProductEnum::GetProduct(w.product);
        ASSERT_NE(p, nullptr) << w.id;
        EXPECT_EQ(p->ProductID(), w.id);
        EXPECT_EQ(p->ProductName(), w.skin);
        EXPECT_EQ(p->ProductDetails(), "");
        EXPECT_EQ(p->ProductType(), 1);
        EXPECT_EQ(ProductEnum::SkinID(p->ProductID()), w.skin);
    }
    EXPECT_EQ(ProductEnum::Catalogue(), catalogue) << "every product, in value order";
    // The table has four rows, so this casts 4; like the -1 below, it must give null.
    EXPECT_EQ(ProductEnum::GetProduct(static_cast<AppProduct>(catalogue.size())), nullptr);
    EXPECT_EQ(ProductEnum::GetProduct(static_cast<AppProduct>(-1)), nullptr);
}

// Underscores separate the pieces and empty pieces are skipped: "__item__DetectorSPE_extra" leaves
// item, DetectorSPE and extra, so the second is DetectorSPE. With fewer than two pieces, as in
// "item_", the result is empty.
TEST(ProductEnumTest, TheSkinIdIsTheSecondNonEmptyPiece) {
    struct Case {
        const char* id;
        const char* skin;
    };
    for (const Case& c : {Case{"__item__DetectorSPE_extra", "DetectorSPE"}, Case{"item", ""}, Case{"", ""},
                          Case{"item_", ""}, Case{"_a_b", "b"}})
        EXPECT_EQ(ProductEnum::SkinID(c.id), c.skin) << '"' << c.id << '"';
    EXPECT_EQ(ProductEnum::SceneName("DetectorSPE"), "Scene_DetectorSPE");
}

// Each run opens the same preference folder, as the app does from one start to the next.
class ManagerAppRestartTest : public ::testing::Test {
protected:
    // The test's name is part of the path so that tests do not share stored preferences.
    std::string dir =
        ::testing::TempDir() + "ecto_manager_app_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    void SetUp() override { std::filesystem::remove_all(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // One start: a fresh engine and a ManagerApp, returning what it settled on.
    std::string Run(const std::string& choose = "") {
        test::TestEngine t;
        t.engine.SetPrefs(std::make_unique<PrefStore>(PrefStore::Open(dir, t.engine.GetLog())));
        ManagerApp& app = t.engine.CreateObject("ManagerApp").Add<ManagerApp>();
        // Copied before any choice is made, so Run returns what the start settled on, not the skin
        // passed in.
        std::string settled = app.currentSelectedSkin;
        EXPECT_EQ(t.engine.Prefs().GetString(ManagerApp::kKeyCurrentSkin, ""), settled);  // before any frame
        EXPECT_EQ(app.arrayProducts, ProductEnum::Catalogue());
        if (!choose.empty()) app.SetCurrentSkin(choose);
        return settled;
    }
};

TEST_F(ManagerAppRestartTest, FirstStartTakesTheFirstSkinAndAChoiceSurvivesARestart) {
    EXPECT_EQ(Run("DetectorRadio"), "DetectorMain");
    EXPECT_EQ(Run(), "DetectorRadio");
    EXPECT_EQ(Run("Anything"), "DetectorRadio");  // not checked against the catalogue
    EXPECT_EQ(Run(), "Anything");
}

}  // namespace
}  // namespace ecto
