#pragma once
// The skin selector, on the object "SceneShop" of "Scene_Shop": one row per catalogue skin side
// by side in a strip, one view width (w) apart, so that exactly one row fills the view. A swipe
// of more than a fifth of the screen width moves the strip one row and no more; a release
// before that settles back; a swipe past either end springs back. Every row's button shows the
// current-skin mark on the skin in use and the select mark elsewhere; pressing it reports that
// skin through callBackSelectSkin. Back reports the empty id; the link opens the maker's
// privacy page.
//
// While shown, the selector also takes the keyboard (Left and Right move one row, Enter
// chooses the centred row, Escape is Back) and the mouse wheel (one row per notch).
//
// Only the rows that can be seen are active: the centred one while the strip rests, its
// neighbours too while a finger is on it, and every row a scroll passes over while it runs, so
// an idle selector draws one row whatever the catalogue's size.
//
// The strip stays under the finger at every window size: the pointer's travel, in screen
// pixels, is turned into canvas units before it moves the strip. The swipe threshold stays in
// screen pixels.
#include <functional>
#include <string>
#include <vector>

#include "app/SceneShopBase.h"
#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/Image.h"
#include "platform/core/Math.h"
#include "platform/core/OpacityGroup.h"
#include "platform/core/PointerHandler.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TweenSystem.h"
#include "shop/ShopRow.h"

namespace ecto {

class SceneShop : public SceneShopBase, public PointerHandler {
public:
    static constexpr float kRowY = -1104;
    static constexpr float kScrollSeconds = 0.35f;
    static constexpr float kMessageFadeSeconds = 0.2f;
    static constexpr float kSwipeFraction = 5;  // a swipe travels more than 1/5 of the drawn layout
    static constexpr const char* kPrivacyPath = "/about/privacy";
    // A row press this soon after opening is the second tap of a double tap on the detector's
    // selector button, whose place the current row's button takes: it chooses nothing.
    static constexpr double kPressDelaySeconds = 0.3;

    // ---- set in the scene ----
    Ref<Image> Image_Message;
    Ref<SceneObject> Button_Link;
    Ref<SceneObject> GO_Camera;
    Ref<Canvas> Canvas_Shop;
    Ref<SceneObject> Background;
    Ref<SceneObject> ScrollView;
    Ref<SceneObject> RT_RowsContainer;
    std::vector<Ref<ShopRow>> arrayRows;
    Ref<SceneObject> GO_Content;
    // The page dots, one per row, in the swipe hint's band: they show which row is in view and
    // come up as the hint fades out. Either may be left unset.
    Ref<OpacityGroup> CG_PageDots;
    std::vector<Ref<Image>> arrayPageDots;
    static constexpr Color kDotInView{0.95f, 0.84f, 0.56f, 1};
    static constexpr Color kDotOther{1, 1, 1, 0.3f};

    Ref<ShopRow> centerRow;
    // Opens a page in the browser and says whether it opened; the platform's opener by default.
    std::function<bool(const std::string& url)> openUrl;

    // ---- SceneShopBase ----
    void SetNewCamera(Camera& camera) override;
    void Activate() override;
    void SyncRow() override;

    void InitContent();
    void Hide();
    ShopRow* GetRow(const std::string& skinID) const;
    void ScrollToItem(ShopRow* row, bool anim);
    void CallBackRow(const std::string& action, ShopRow* shopRow);
    void Trigger_ButtonClick_Back();
    void Trigger_ButtonClick_GoTo();
    void HideMessageBox();
    Vec2 GetTouchPosition() const;
    ShopRow* GetNearestToCenter() const;

    // The keyboard's and the wheel's moves: `rows` rows to the right (negative: to the left),
    // one at a time, springing back at either end.
    void Step(int rows);
    void ChooseCenterRow();

    bool IsShown() const override;
    bool HandleKey(const std::string& key) override;
    int TouchState() const { return _touchState; }
    bool MessageIsOn() const { return _messageIsOn; }
    float SwipeWidth() const { return _swipeWidth; }
    float RowPitch() const { return _w; }
    int IndexOf(const ShopRow* row) const;

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;
    bool WantsPointer() const override { return false; }
    bool TakesMove() const override { return IsShown(); }
    void OnMove(MoveDirection d) override;

private:
    void OnScroll(Vec2 notches);
    float SwipeWidthOnScreen() const;
    void TouchBegan();
    void TouchMoved();
    void TouchEnded();
    void FadeMessage();
    void TakeKeyboard(bool on);
    float ScrollX() const;
    // Rows `from` to `to` (clamped) active, the others not.
    void ShowRows(int from, int to);
    void SetScrollX(float x);
    void ShowPage(int index);

    int _touchState = 0;  // 0 idle, 1 dragging, 2 swipe taken
    bool _messageIsOn = false;
    float _prevPositionX = 0;
    float _prevScrollX = 0;
    float _swipeWidth = 0;
    float _w = 0;
    float _scrollNotches = 0;  // wheel travel not yet turned into whole rows
    Ref<SceneObject> _selectedBefore;
    TweenHandle _scroll{};
    double _openedAt = -1;
};

}  // namespace ecto
