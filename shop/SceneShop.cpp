#include "shop/SceneShop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/ManagerApp.h"
#include "platform/config/AddressText.h"
#include "platform/config/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/Translations.h"
#include "platform/os/UrlOpener.h"
#include "ui/PopUpLoader.h"

namespace ecto {

namespace {
// Empty when no ManagerApp is registered.
std::string CurrentSkin() {
    const ManagerApp* app = ManagerApp::Instance();
    return app ? app->currentSelectedSkin : std::string();
}

std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}
}  // namespace

void SceneShop::OnCreate() {
    Engine& engine = GetEngine();
    engine.onScroll.Subscribe(
        *this, [this](Vec2 notches) { OnScroll(notches); }, "SceneShop.OnScroll");
    if (!openUrl) openUrl = [this](const std::string& url) { return OpenUrl(url, GetEngine().GetLog()); };
}

// A selector destroyed while it shows still hands the arrow keys back.
void SceneShop::OnDestroyed() { TakeKeyboard(false); }

// ---- opening and closing ---------------------------------------------------------------------

void SceneShop::SetNewCamera(Camera& camera) {
    if (SceneObject* cam = GO_Camera.Get()) GetEngine().Destroy(*cam);
    if (Canvas* canvas = Canvas_Shop.Get()) canvas->renderCamera = &camera;
    InitContent();
}

void SceneShop::InitContent() {
    Engine& engine = GetEngine();
    _touchState = 0;
    _w = ScrollView ? ScrollView->transform.RectSize().x : Canvas::kReferenceWidth;
    _swipeWidth = SwipeWidthOnScreen();
    engine.GetLog().Write("_swipeWidth = " + Number(_swipeWidth));
    if (SceneObject* back = Background.Get())
        back->transform.SetSizeDelta({_w * static_cast<float>(arrayRows.size()), back->transform.SizeDelta().y});
    const std::string current = CurrentSkin();
    for (size_t i = 0; i < arrayRows.size(); ++i) {
        ShopRow* row = arrayRows[i].Get();
        if (!row) continue;
        row->Object().transform.SetAnchoredPosition({_w * (static_cast<float>(i) + 0.5f), kRowY});
        row->callBackRow.Subscribe(
            *this, [this](std::string action, ShopRow* r) { CallBackRow(action, r); }, "CallBackRow");
        row->SyncRow();
        if (ButtonShop* button = row->buttonAction.Get()) button->Select(row->SkinID() == current);
    }
    centerRow = arrayRows.empty() ? nullptr : arrayRows.front().Get();
    ShowPage(0);
    if (SceneObject* content = GO_Content.Get()) content->SetActive(false);
}

void SceneShop::Activate() {
    _touchState = 0;
    GetEngine().Ui().ClearFocus();  // a new screen: the ring starts again from its first button
    _openedAt = GetEngine().GetClock().Time();
    PopUpLoader::HideS(true);
    if (SceneObject* content = GO_Content.Get()) content->SetActive(true);
    _messageIsOn = true;
    if (Image* message = Image_Message.Get()) {
        GetEngine().Tweens().KillTarget(*message);
        message->SetColor({1, 1, 1, 1});
    }
    ScrollToItem(GetRow(CurrentSkin()), false);
    SyncRow();
    if (SceneObject* link = Button_Link.Get()) link->SetActive(true);
    _scrollNotches = 0;
    TakeKeyboard(true);
}

void SceneShop::Hide() {
    if (SceneObject* content = GO_Content.Get()) content->SetActive(false);
    TakeKeyboard(false);
}

bool SceneShop::IsShown() const {
    const SceneObject* content = GO_Content.Get();
    return content && content->ActiveInHierarchy();
}

// Arrow keys go to the selected control: the selector takes them while it shows and hands
// them back to whatever had them before.
void SceneShop::TakeKeyboard(bool on) {
    EventSystem& ui = GetEngine().Ui();
    if (on) {
        // When the selector already has the keys, the remembered control must stay, or the
        // selector would later hand the keys back to itself.
        if (ui.Selected() != &Object()) _selectedBefore = ui.Selected();
        ui.Select(&Object());
    } else if (ui.Selected() == &Object()) {
        ui.Select(_selectedBefore.Get());
        _selectedBefore.Reset();
    }
}

// Activate repeats this at each opening, since the current skin may have changed after InitContent
// marked the buttons.
void SceneShop::SyncRow() {
    const std::string current = CurrentSkin();
    for (const Ref<ShopRow>& ref : arrayRows) {
        ShopRow* row = ref.Get();
        if (!row) continue;
        row->SyncRow();
        row->SelectRow(row->SkinID() == current);
    }
}

// Catalogue ids are the skin id with "item_" in front; the first match wins, and null means there
// is none.
ShopRow* SceneShop::GetRow(const std::string& skinID) const {
    const std::string wanted = "item_" + skinID;
    for (const Ref<ShopRow>& ref : arrayRows)
        if (ShopRow* row = ref.Get(); row && row->CatalogueID() == wanted) return row;
    return nullptr;
}

int SceneShop::IndexOf(const ShopRow* row) const {
    for (size_t i = 0; i < arrayRows.size(); ++i)
        if (arrayRows[i].Get() == row) return static_cast<int>(i);
    return -1;
}

// ---- scrolling -------------------------------------------------------------------------------

float SceneShop::ScrollX() const { return RT_RowsContainer ? RT_RowsContainer->transform.AnchoredPosition().x : 0; }

void SceneShop::SetScrollX(float x) {
    if (SceneObject* container = RT_RowsContainer.Get()) container->transform.SetAnchoredPosition({x, 0});
}

void SceneShop::ShowPage(int index) {
    for (size_t i = 0; i < arrayPageDots.size(); ++i)
        if (Image* dot = arrayPageDots[i].Get()) dot->SetColor(static_cast<int>(i) == index ? kDotInView : kDotOther);
}

void SceneShop::ScrollToItem(ShopRow* row, bool anim) {
    if (!row) return;
    centerRow = row;
    ShowPage(IndexOf(row));
    SceneObject* container = RT_RowsContainer.Get();
    if (!container) return;
    const float target = -(row->Object().transform.AnchoredPosition().x - _w * 0.5f);
    TweenSystem& tweens = GetEngine().Tweens();
    tweens.KillTarget(*container);
    const int index = IndexOf(row);
    if (!anim) {
        container->transform.SetAnchoredPosition({target, 0});
        if (_touchState == 0) ShowRows(index, index);
        return;
    }
    // Every row between the one in view and the target shows while the strip runs.
    const float inView = _w > 0 ? -ScrollX() / _w : static_cast<float>(index);
    ShowRows(static_cast<int>(std::floor(std::min(inView, static_cast<float>(index)))),
             static_cast<int>(std::ceil(std::max(inView, static_cast<float>(index)))));
    Ref<SceneShop> self(this);
    _scroll =
        tweens.Start(MoveAnchored(*container, {target, container->transform.AnchoredPosition().y}, kScrollSeconds),
                     {.onComplete = [self] {
                         SceneShop* shop = self.Get();
                         if (!shop || shop->_touchState != 0) return;
                         const int rest = shop->IndexOf(shop->centerRow.Get());
                         shop->ShowRows(rest, rest);
                     }});
}

// Both ends are inclusive and may lie outside the list; rows outside the range are hidden, and
// SetActive is called only on a change.
void SceneShop::ShowRows(int from, int to) {
    for (size_t i = 0; i < arrayRows.size(); ++i)
        if (ShopRow* row = arrayRows[i].Get()) {
            const int n = static_cast<int>(i);
            if (row->Object().ActiveSelf() != (n >= from && n <= to)) row->Object().SetActive(n >= from && n <= to);
        }
}

void SceneShop::FadeMessage() {
    // The flag lets the fade start once per opening, however many rows are passed.
    if (!_messageIsOn) return;
    if (Image* message = Image_Message.Get()) {
        TweenSystem& tweens = GetEngine().Tweens();
        tweens.KillTarget(*message);
        tweens.Start(Fade(*message, 0, kMessageFadeSeconds));
    }
    _messageIsOn = false;
}

void SceneShop::HideMessageBox() { FadeMessage(); }

// Each pass moves centerRow at once, so the next one starts from there. With four rows, Step(3)
// from row 1 goes to rows 2 and 3, then meets the end, springs back to row 3 and drops the rest.
void SceneShop::Step(int rows) {
    for (; rows != 0; rows += rows > 0 ? -1 : 1) {
        const int i = IndexOf(centerRow.Get()) + (rows > 0 ? 1 : -1);
        if (i < 0 || i >= static_cast<int>(arrayRows.size())) {
            ScrollToItem(centerRow.Get(), true);  // the end of the strip: spring back
            return;
        }
        ScrollToItem(arrayRows[static_cast<size_t>(i)].Get(), true);
        FadeMessage();
    }
}

void SceneShop::ChooseCenterRow() {
    // Takes the same path as a row's own "Select", so the press delay and the subscriber check
    // apply here too.
    if (ShopRow* row = centerRow.Get()) CallBackRow("Select", row);
}

// ---- touch -----------------------------------------------------------------------------------

// The primary pointer is read from the input state, whatever the press landed on (a row's
// button, its picture, the backdrop), so a swipe may start anywhere in the selector.
void SceneShop::OnFrame() {
    if (!IsShown()) {
        _touchState = 0;
        return;
    }
    // The dots take the hint's place as it fades.
    if (OpacityGroup* dots = CG_PageDots.Get())
        if (const Image* message = Image_Message.Get()) dots->alpha = 1 - message->Alpha();
    const Input& input = GetEngine().GetInput();
    const int64_t frame = GetEngine().Frame();
    if (input.PointerDownFrame() == frame) TouchBegan();
    if (_touchState == 1) TouchMoved();
    // A tap may go down and up within one frame: the release is still seen.
    if (input.PointerUpFrame() == frame && !input.PointerHeld()) TouchEnded();
}

// A fifth of the layout's width as the screen draws it. On a phone the layout spans the screen's
// width; in a wider window (a desktop's landscape screen) it is narrower than the window, and a
// swipe is measured on the phone-shaped layout the user is looking at, not on the bars beside it.
float SceneShop::SwipeWidthOnScreen() const {
    return Canvas::kReferenceWidth * GetEngine().GetScreen().PixelsPerUnit() / kSwipeFraction;
}

void SceneShop::TouchBegan() {
    Engine& engine = GetEngine();
    _touchState = 1;
    // The window may have been resized since the selector was built.
    _swipeWidth = SwipeWidthOnScreen();
    _prevPositionX = engine.GetInput().PointerDownScreen().x;
    // A touch stops the strip where it is, so it stays under the finger from here on; the rows
    // it can drag into view show.
    if (SceneObject* container = RT_RowsContainer.Get()) engine.Tweens().KillTarget(*container);
    _prevScrollX = ScrollX();
    const float inView = _w > 0 ? -_prevScrollX / _w : 0;
    ShowRows(static_cast<int>(std::floor(inView)) - 1, static_cast<int>(std::ceil(inView)) + 1);
}

// Places the strip from the total movement since the press, so nothing accumulates between frames.
// Pointer positions are in pixels and the strip in canvas units: at 2 pixels per unit, a pointer
// 100 pixels to the left moves the strip 50 units left.
void SceneShop::TouchMoved() {
    const float pointerX = GetTouchPosition().x;
    const float delta = _prevPositionX - pointerX;  // positive: the pointer moved left
    const float unitsPerPixel = 1.0f / GetEngine().GetScreen().PixelsPerUnit();
    SetScrollX(_prevScrollX - delta * unitsPerPixel);
    // The threshold is in pixels, and a drag of exactly that length is not yet a swipe.
    if (std::abs(delta) <= _swipeWidth) return;
    // State 2 stops further dragging until the release, so one touch moves the strip by one row at
    // most.
    _touchState = 2;
    const int i = IndexOf(centerRow.Get());
    const int last = static_cast<int>(arrayRows.size()) - 1;
    // Dragging right brings in the previous row, dragging left the next.
    const int target = delta < 0 ? i - 1 : i + 1;
    if (target < 0 || target > last) {
        ScrollToItem(centerRow.Get(), true);  // past either end: spring back, the hint stays
        return;
    }
    ScrollToItem(arrayRows[static_cast<size_t>(target)].Get(), true);
    FadeMessage();
}

void SceneShop::TouchEnded() {
    const bool swiped = _touchState == 2;
    // Cleared before the scroll below, so that its completion callback may hide the passing rows.
    _touchState = 0;
    if (!swiped) {
        // A tap or a short drag returns the strip to the row it was on.
        ScrollToItem(centerRow.Get(), true);
    } else if (!GetEngine().Tweens().IsActive(_scroll)) {
        const int rest = IndexOf(centerRow.Get());  // the swipe's scroll ended under the finger
        ShowRows(rest, rest);
    }
}

Vec2 SceneShop::GetTouchPosition() const { return GetEngine().GetInput().PointerScreen(); }

// Compares the rows' distances from x = 0. On a tie the earlier row wins; with no rows the result
// is null and the logged index is -1.
ShopRow* SceneShop::GetNearestToCenter() const {
    ShopRow* best = nullptr;
    int bestIndex = -1;
    float bestDistance = 0;
    for (size_t i = 0; i < arrayRows.size(); ++i) {
        ShopRow* row = arrayRows[i].Get();
        if (!row) continue;
        const float d = std::abs(row->Object().transform.Position().x);
        if (!best || d < bestDistance) {
            best = row;
            bestIndex = static_cast<int>(i);
            bestDistance = d;
        }
    }
    GetEngine().GetLog().Write("index = " + std::to_string(bestIndex));
    return best;
}

// ---- keyboard and wheel ----------------------------------------------------------------------

void SceneShop::OnMove(MoveDirection d) {
    if (!IsShown() || _touchState != 0) return;
    if (d == MoveDirection::Left) Step(-1);
    if (d == MoveDirection::Right) Step(1);
}

// The app's keyboard (KeyboardControl) hands keys here while the selector is open.
bool SceneShop::HandleKey(const std::string& key) {
    if (!IsShown()) return false;
    if (_touchState != 0) return true;  // a finger is on the strip: it decides
    if (key == "Enter" || key == "Space") ChooseCenterRow();
    if (key == "Escape") Trigger_ButtonClick_Back();
    return key == "Enter" || key == "Space" || key == "Escape";
}

// Wheel down or right is the next row; a touchpad's fractions add up to whole rows.
void SceneShop::OnScroll(Vec2 notches) {
    if (!IsShown() || _touchState != 0) return;
    // Subtracting y makes wheel down count forward. Three touchpad moves of -0.4 add up to 1.2:
    // one step is taken and 0.2 is kept for the next.
    _scrollNotches += notches.x - notches.y;
    const float whole = std::trunc(_scrollNotches);
    if (whole == 0) return;
    _scrollNotches -= whole;
    Step(static_cast<int>(whole));
}

// ---- choices ---------------------------------------------------------------------------------

void SceneShop::CallBackRow(const std::string& action, ShopRow* shopRow) {
    if (action != "Select" || !shopRow) return;
    if (GetEngine().GetClock().Time() - _openedAt < kPressDelaySeconds) return;
    if (callBackSelectSkin.Count() == 0) return;  // nobody to tell: the selector stays open
    Hide();
    PopUpLoader::Message(TrNoop("Loading"), true);
    callBackSelectSkin.Invoke(shopRow->SkinID(), false);
}

void SceneShop::Trigger_ButtonClick_Back() {
    // An empty id reports that no skin was chosen. Unlike a choice, going back closes the selector
    // even without subscribers.
    callBackSelectSkin.Invoke("", false);
    Hide();
}

void SceneShop::Trigger_ButtonClick_GoTo() {
    Engine& engine = GetEngine();
    // A page is shown, and recorded, without the user name and password the address may carry.
    const std::string base = AddressText::WithoutUserInfo(engine.GetConfig().GetString("server_base_address"));
    if (base.empty()) {
        engine.GetLog().Warn("The privacy page is not opened: no server_base_address is set");
        return;
    }
    const std::string url = base + kPrivacyPath;
    const bool opened = openUrl(url);
    engine.Recorder().Record(JsonLine().Str("type", "url").Str("url", url).Bool("opened", opened).Done());
}

}  // namespace ecto
