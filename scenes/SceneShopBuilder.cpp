// "Scene_Shop", the skin selector: its own camera (destroyed when the main camera takes over)
// and the canvas Canvas_Shop, drawn above every detector (their canvases use 0-20) and below
// the main scene's overlays (100 and up), so the sound button and the loader stay on top.
//
// Screen, y up from the centre (1080 x 1920):
//   y 870         the title
//   y 730         Back (left) and the privacy link (right)
//   y 590         Image_Message, the swipe hint, then in its place the page dots
//   y -144        the rows' centres: row i hangs from the strip's top-left corner at
//                 (w (i + 0.5), -1104), one view width w = 1080 apart
//   y -810..-960  left free for the advertising banner
//
// One row per row of the skin table (app/SkinTable.h), in its order. A row shows its skin's
// preview picture (the row's `preview`, built from its art folder's preview.svg) in a brass
// frame, or, while a skin has none, a plain card with the skin's title; then its title, its
// description and the row button with the select and current-skin marks.
#include <string>
#include <string_view>
#include <tuple>

#include "app/ProductEnum.h"
#include "app/SceneMain.h"
#include "app/SkinTable.h"
#include "platform/core/Translations.h"
#include "platform/os/FileExists.h"
#include "scenes/FadeMirror.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "shop/ButtonShop.h"
#include "shop/SceneShop.h"
#include "shop/ShopRow.h"
#include "ui/ButtonScale.h"

namespace ecto {

namespace {

using kit::Indexed;

constexpr int kShopCanvasOrder = 50;
constexpr float kRowHeight = 1300;
constexpr Vec2 kPictureAt{0, 150};
constexpr Vec2 kPictureSize{486, 864};  // a 1080 x 1920 preview at 0.45
constexpr Color kBrassText{0.95f, 0.84f, 0.56f, 1};
constexpr Color kLightText{0.86f, 0.88f, 0.92f, 1};
constexpr Color kSelectText{0.169f, 0.102f, 0.016f, 1};  // dark letters on the brass pill
constexpr Color kCurrentText{0.949f, 1.0f, 0.957f, 1};   // light letters on the green glass
constexpr Color kHintText{0.957f, 0.925f, 0.847f, 1};
constexpr float kDotPitch = 56;

// The preview's art path when its picture has been built, else empty.
std::string PreviewOf(Engine& engine, const SkinDef& skin) {
    if (skin.preview.empty()) return {};
    std::string sprite(skin.preview);
    return FileExists(engine.AssetRoot() + "/art/" + sprite + ".png") ? sprite : std::string();
}

ButtonShop& BuildRowButton(SceneBuild& b, SceneObject& row, ShopRow& shopRow) {
    SceneObject& o = kit::MakeRect(b, row, "buttonAction", {0, -545}, {460, 120});
    Image& hit = o.Add<Image>();  // clear: the marks are the looks, this takes the touches
    hit.color = Color::White(0);
    hit.catchesTouches = true;
    ButtonScale& press = o.Add<ButtonScale>();
    ButtonShop& button = o.Add<ButtonShop>();
    // Each mark is a pill with its word on it, in the user's language: "Choose" left of the
    // select pill's chevron, "In use" right of the current pill's check mark.
    SceneObject& select =
        kit::MakeImage(b, o, {.name = "GO_Select", .sprite = "shop/select", .size = {460, 120}}).Object();
    kit::MakeText(b, select,
                  {.name = "Text_Caption",
                   // TRANSLATORS: on a skin's pill button in the selector: pick this detector.
                   .text = Tr(b.GetEngine(), "Choose"),
                   .at = {-10, 4},
                   .size = {320, 80},
                   .fontSize = 46,
                   .color = kSelectText,
                   .bold = true});
    SceneObject& current =
        kit::MakeImage(b, o, {.name = "GO_Selected", .sprite = "shop/current", .size = {460, 120}}).Object();
    kit::MakeText(b, current,
                  {.name = "Text_Caption",
                   // TRANSLATORS: on the pill of the detector in use now.
                   .text = Tr(b.GetEngine(), "In use"),
                   .at = {36, 4},
                   .size = {300, 80},
                   .fontSize = 46,
                   .color = kCurrentText,
                   .bold = true});
    button.GO_Select = &select;
    button.GO_Selected = &current;
    Ref<ShopRow> ref(&shopRow);
    press.Bind("Trigger_ButtonClick", [ref] {
        if (ShopRow* r = ref.Get()) r->Trigger_ButtonClick();
    });
    return button;
}

ShopRow& BuildRow(SceneBuild& b, SceneObject& container, AppProduct product, int index) {
    const SkinDef& look = kSkins[static_cast<size_t>(product)];
    SceneObject& row = kit::MakeAnchored(
        b, container,
        {.name = Indexed("arrayRows", index), .anchor = {0, 1}, .size = {Canvas::kReferenceWidth, kRowHeight}});
    ShopRow& shopRow = row.Add<ShopRow>();
    shopRow.productID = product;
    kit::MakeImage(b, row, {.name = "Image_Card", .sprite = "shop/card", .size = {940, 1280}});
    const std::string preview = PreviewOf(b.GetEngine(), look);
    if (preview.empty()) {
        Image& card = kit::MakeImage(
            b, row, {.name = "Image_NameCard", .sprite = "shop/namecard", .at = kPictureAt, .size = kPictureSize});
        kit::MakeText(b, card.Object(),
                      {.name = "Text_CardName",
                       .text = Tr(b.GetEngine(), look.title),
                       .size = {450, 200},
                       .fontSize = 56,
                       .color = kBrassText,
                       .bold = true});
    } else {
        kit::MakeImage(b, row, {.name = "Image_Preview", .sprite = preview, .at = kPictureAt, .size = kPictureSize});
    }
    kit::MakeImage(b, row, {.name = "Image_Frame", .sprite = "shop/frame", .at = kPictureAt, .size = {546, 924}});
    kit::MakeText(b, row,
                  {.name = "Text_Name",
                   .text = Tr(b.GetEngine(), look.title),
                   .at = {0, -380},
                   .size = {820, 70},
                   .fontSize = 56,
                   .color = kBrassText,
                   .bold = true});
    kit::MakeText(b, row,
                  {.name = "Text_Details",
                   .text = Tr(b.GetEngine(), look.description),
                   .at = {0, -445},
                   .size = {840, 56},
                   .fontSize = 34,
                   .color = kLightText});
    shopRow.buttonAction = &BuildRowButton(b, row, shopRow);
    return shopRow;
}

// A button with its picture and a caption right of its glyph.
Button& MakeCaptionButton(SceneBuild& b, SceneObject& parent, std::string name, std::string sprite, Vec2 at,
                          std::string caption) {
    Button& button = kit::MakeButton(
        b, parent, {.name = std::move(name), .sprite = std::move(sprite), .at = at, .size = {320, 110}});
    // Right of the glyph, which ends 68 units left of the centre, to the pill's round end.
    kit::MakeText(b, button.Object(),
                  {.name = "Text_Caption",
                   .text = std::move(caption),
                   .at = {34, 2},
                   .size = {190, 56},  // one line: a longer word shrinks rather than wraps
                   .fontSize = 34,
                   .color = kLightText,
                   .bold = true});
    return button;
}

void BuildStrip(SceneBuild& b, SceneObject& content, SceneShop& shop) {
    // The viewport sets the row pitch; the strip hangs beside it from the same top-left corner
    // rather than inside it, one level less for every picture of every row to place.
    SceneObject& view = kit::MakeStretched(b, content, "ScrollView");
    SceneObject& container = kit::MakeAnchored(
        b, content,
        {.name = "RT_RowsContainer", .anchor = {0, 1}, .pivot = {0, 1}, .size = {Canvas::kReferenceWidth, 0}});
    // A dark shelf behind the cards, as wide as the whole strip once the selector lays it out and
    // drawn out to the screen's side edges.
    Image& shelf = kit::MakeImage(b, container, {.name = "Background", .color = {0, 0, 0, 0.2f}});
    shelf.Object().transform.MakeRect({.anchorMin = {0, 1},
                                       .anchorMax = {0, 1},
                                       .pivot = {0, 0.5f},
                                       .anchoredPosition = {0, SceneShop::kRowY},
                                       .sizeDelta = {Canvas::kReferenceWidth, 1360}});
    shelf.coversWidth = true;  // its ends would show in a window wider than the layout
    int index = 0;
    for (AppProduct product : ProductEnum::Catalogue())
        shop.arrayRows.emplace_back(&BuildRow(b, container, product, index++));
    shop.ScrollView = &view;
    shop.RT_RowsContainer = &container;
    shop.Background = &shelf.Object();
}

// One dot per row in the hint's band, centred; the selector lights the one in view and brings
// them up as the hint fades.
void BuildPageDots(SceneBuild& b, SceneObject& content, SceneShop& shop) {
    OpacityGroup& dots = kit::MakeGroupFade(
        b, content, {.name = "CG_PageDots", .at = {0, 590}, .size = {680, 120}, .alpha = 0, .blocksTouches = false});
    const float first = -kDotPitch * static_cast<float>(shop.arrayRows.size() - 1) / 2;
    for (size_t i = 0; i < shop.arrayRows.size(); ++i)
        shop.arrayPageDots.emplace_back(&kit::MakeImage(b, dots.Object(),
                                                        {.name = Indexed("arrayPageDots", static_cast<int>(i)),
                                                         .sprite = "shop/page_dot",
                                                         .at = {first + kDotPitch * static_cast<float>(i), 0},
                                                         .size = {28, 28},
                                                         .color = SceneShop::kDotOther}));
    shop.CG_PageDots = &dots;
}

void BuildHeader(SceneBuild& b, SceneObject& content, SceneShop& shop) {
    kit::MakeText(b, content,
                  {.name = "Text_Title",
                   .text = Tr(b.GetEngine(), "Choose a detector"),
                   .at = {0, 870},
                   .size = {720, 90},
                   .fontSize = 60,
                   .color = kBrassText,
                   .bold = true});
    // A brass picture rail with its shadow under the title, laid out with it (a rule drawn into
    // the backdrop would drift off the title as the backdrop grows to a taller screen) and
    // running to the screen's side edges.
    for (const auto& [name, y, height, color] :
         {std::tuple{"Image_Rule", 781.0f, 6.0f, Color{0.722f, 0.529f, 0.184f, 0.55f}},
          std::tuple{"Image_RuleShadow", 776.5f, 3.0f, Color{0, 0, 0, 0.5f}}}) {
        Image& rule = kit::MakeImage(
            b, content, {.name = name, .at = {0, y}, .size = {Canvas::kReferenceWidth, height}, .color = color});
        rule.catchesTouches = false;
        rule.coversWidth = true;
    }
    Button& back =
        MakeCaptionButton(b, content, "Button_Back", "shop/button_back", {-340, 730}, Tr(b.GetEngine(), "Back"));
    kit::BindTo(back, "Trigger_ButtonClick_Back", shop, &SceneShop::Trigger_ButtonClick_Back);
    Button& link = MakeCaptionButton(b, content, "Button_Link", "shop/button_link", {340, 730},
                                     // TRANSLATORS: opens the privacy policy page.
                                     Tr(b.GetEngine(), "Privacy"));
    kit::BindTo(link, "Trigger_ButtonClick_GoTo", shop, &SceneShop::Trigger_ButtonClick_GoTo);
    shop.Button_Link = &link.Object();
    Image& hint = kit::MakeImage(
        b, content, {.name = "Image_Message", .sprite = "shop/message", .at = {0, 590}, .size = {680, 120}});
    // The hint's words, right of its dots, fading with it.
    Text& words = kit::MakeText(b, hint.Object(),
                                {.name = "Text_Message",
                                 .text = Tr(b.GetEngine(), "Swipe to browse"),
                                 .at = {92, 3},
                                 .size = {440, 84},
                                 .fontSize = 44,
                                 .color = kHintText,
                                 .bold = true});
    FadeMirror& fade = hint.Object().Add<FadeMirror>();
    fade.source = &hint;
    fade.target = &words;
    shop.Image_Message = &hint;
    BuildPageDots(b, content, shop);
}

}  // namespace

void BuildSceneShop(SceneBuild& b) {
    SceneObject& camera = kit::MakeCamera(b, "GO_Camera");
    SceneShop& shop = b.Create(SceneMain::kShopObject).Add<SceneShop>();
    SceneObject& canvas = kit::MakeCanvas(b, "Canvas_Shop", kShopCanvasOrder, camera.Get<Camera>());
    SceneObject& content = kit::MakeStretched(b, canvas, "GO_Content");
    // The backdrop takes every touch, so nothing of the detector below can be pressed.
    Image& backdrop = kit::MakeImage(b, content, {.name = "Image_Backdrop", .sprite = "shop/background"});
    backdrop.Object().transform.SetAnchors({0, 0}, {1, 1});
    backdrop.Object().transform.SetSizeDelta({0, 0});
    backdrop.catchesTouches = true;
    backdrop.coversScreen = true;
    BuildStrip(b, content, shop);
    BuildHeader(b, content, shop);
    shop.GO_Camera = &camera;
    shop.Canvas_Shop = canvas.Get<Canvas>();
    shop.GO_Content = &content;
}

}  // namespace ecto
