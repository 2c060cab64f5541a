#include "platform/sdl/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/EventSystem.h"
#include "platform/core/Image.h"
#include "platform/core/Text.h"

namespace ecto {

namespace {
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// An empty overlay line still takes a line's height.
std::string_view Printable(const std::string& line) {
    return line.empty() ? std::string_view(" ") : std::string_view(line);
}

// SDL's software renderer clips a scaled copy by scaling its source rectangle to whole texels,
// which shifts the picture inside a small clip (and drops a stretched 1 x 1 fill altogether):
// it redraws whole frames.
bool IsSoftware(SDL_Renderer* sdl) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(sdl, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

constexpr float kOverlayTextUnits = 34;  // the help panel's text size, in reference units
constexpr int kOverlayMinPx = 8;         // and the smallest it takes to fit a small window
}  // namespace

Renderer::Renderer(Engine& engine, SDL_Renderer* target)
    : _engine(engine), _sdl(target), _textures(target, engine.GetLog()), _texts(target, engine.GetLog()),
      _layers(target), _frame(target, !IsSoftware(target)) {
    assert(target && "Renderer needs a live SDL_Renderer");
    _sizer = [this](const std::string& sprite) {
        SyncAssetRoot();
        return _textures.Size(sprite);
    };
    _white = SDL_CreateTexture(target, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const Uint32 white = 0xFFFFFFFFu;
    if (_white)
        SDL_UpdateTexture(_white, nullptr, &white, sizeof white);
    else
        engine.GetLog().Warn(std::string("Renderer: no plain-colour texture (") + SDL_GetError() +
                             "), fills are not drawn");
    for (auto* list : {&_commands, &_previous, &_shown}) list->reserve(1024);
    // Pictures the scenes size before the first frame are loaded once, already for this output.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_sdl, &w, &h);
    _target.SetSize(w, h);
    _textures.SetShownScale(_target.PixelsPerUnit());
}

Renderer::~Renderer() {
    if (_white) SDL_DestroyTexture(_white);
}

void Renderer::SyncAssetRoot() {
    _textures.SetAssetRoot(_engine.AssetRoot());
    _texts.SetAssetRoot(_engine.AssetRoot());
}

void Renderer::Draw() {
    Prepare();
    Render();
}

void Renderer::Prepare() {
    std::swap(_previous, _commands);
    _previousSetup = _setup;
    _commands.clear();
    SetUpFrame();
    SyncAssetRoot();
    _list.Build(_engine, _sizer);
    _listFrame = _engine.Frame();
    const Camera* cam = _list.MainCamera();
    const Color bg = cam ? cam->background : Color{0, 0, 0, 1};
    _setup.bgR = ToByte(bg.r);
    _setup.bgG = ToByte(bg.g);
    _setup.bgB = ToByte(bg.b);
    for (const ecto::DrawItem& item : _list.Items()) AddItem(item);
    AddFocusRing();
    _texts.EndFrame();
    _textures.EndFrame();
    _setup.pictures = _textures.Generation() + _texts.Generation();
    ++_stats.prepared;
    const size_t n = std::max(_commands.size(), _previous.size());
    for (size_t i = 0; i < n; ++i)
        if (i >= _commands.size() || i >= _previous.size() || !(_commands[i] == _previous[i])) ++_stats.changedCommands;
}

// The output size, viewport and background, and the scale the art copies are made for.
void Renderer::SetUpFrame() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_sdl, &w, &h);
    _target.SetSize(w, h);
    // The safe area as the backend gave it to the engine's screen, in these pixels.
    const Screen& screen = _engine.GetScreen();
    const float sx = static_cast<float>(_target.Width()) / static_cast<float>(screen.Width());
    const float sy = static_cast<float>(_target.Height()) / static_cast<float>(screen.Height());
    const ScreenInsets& in = screen.SafeArea();
    _target.SetSafeArea({in.left * sx, in.top * sy, in.right * sx, in.bottom * sy});
    SettleScale();
    _setup.width = w;
    _setup.height = h;
    _setup.viewX = static_cast<int>(std::lround(_target.ViewportX()));
    _setup.viewY = static_cast<int>(std::lround(_target.ViewportY()));
    _setup.viewW = static_cast<int>(std::lround(_target.ViewportW()));
    _setup.viewH = static_cast<int>(std::lround(_target.ViewportH()));
    _setup.safeX = static_cast<int>(std::lround(_target.SafeX()));
    _setup.safeY = static_cast<int>(std::lround(_target.SafeY()));
    _setup.safeW = static_cast<int>(std::lround(_target.SafeW()));
    _setup.safeH = static_cast<int>(std::lround(_target.SafeH()));
}

// While a window is being dragged to a new size, the copies would be remade every frame: they
// follow only once the size has held for a moment.
void Renderer::SettleScale() {
    constexpr int kSettleFrames = 12;
    if (_setup.width != _target.Width() || _setup.height != _target.Height()) _sizeFrames = 0;
    if (_sizeFrames < kSettleFrames && ++_sizeFrames == kSettleFrames) _textures.SetShownScale(_target.PixelsPerUnit());
}

size_t Renderer::Settled() {
    size_t same = 0;
    if (_setup == _previousSetup)
        while (same < _commands.size() && same < _previous.size() && _commands[same] == _previous[same]) ++same;
    const size_t settled = std::min(same, _lastUnchanged);
    _lastUnchanged = same;
    return settled;
}

void Renderer::Render() {
    const size_t cached = _layers.Prepare(_setup, _commands, Settled());
    const FrameTexture::Plan plan = _frame.Choose(_setup, _commands);
    const bool held = plan != FrameTexture::Plan::Direct && _frame.Bind(_setup);
    const bool pieces = held && plan == FrameTexture::Plan::Pieces;
    if (pieces)
        DrawDamage(cached);
    else
        DrawWhole(cached);
    _frame.Finish(_setup, _commands);
    SDL_RenderSetClipRect(_sdl, nullptr);
    ++_stats.rendered;
    _stats.partial += pieces ? 1 : 0;
    _stats.cacheBuilds = _layers.Builds();
    _stats.commands = _commands.size();
    _stats.cachedCommands = cached;
}

void Renderer::DrawWhole(size_t cached) {
    if (cached > 0)
        _layers.Draw();
    else
        _setup.Issue(_sdl);
    CommandClip clip(_sdl, _setup);
    for (size_t i = cached; i < _commands.size(); ++i) clip.Issue(_commands[i]);
}

// Inside each changed rectangle: the background (or the cached layers), then every command
// above them that reaches into it.
void Renderer::DrawDamage(size_t cached) {
    for (const PixelRect& r : _frame.Damage()) {
        if (r.Empty()) continue;
        if (cached > 0) {
            _layers.DrawRegion(r);
        } else {
            const SDL_Rect rect{r.x, r.y, r.w, r.h};
            SDL_RenderSetClipRect(_sdl, &rect);
            SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(_sdl, _setup.bgR, _setup.bgG, _setup.bgB, 255);
            SDL_RenderFillRect(_sdl, &rect);
        }
        CommandClip clip(_sdl, _setup, &r);
        for (size_t i = cached; i < _commands.size(); ++i)
            if (_commands[i].Bounds().Meets(r)) clip.Issue(_commands[i]);
    }
}

void Renderer::MarkShown() {
    _shown = _commands;
    _shownSetup = _setup;
    ++_stats.presented;
}

void Renderer::Invalidate() {
    _layers.Invalidate();
    _frame.Invalidate();
    _shown.clear();
    _shownSetup = {};
}

// The keyboard's focus ring: a bright frame with dark edges (it reads on brass and on black)
// around the focused button, drawn over everything while a touch could reach the button.
void Renderer::AddFocusRing() {
    SceneObject* focused = _engine.Ui().Focused();
    if (!focused) return;
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    bool drawn = false;
    for (const ecto::DrawItem& item : _list.Items()) {
        bool under = false;
        for (const SceneObject* o = item.object; o && !under; o = o->Parent()) under = o == focused;
        if (!under || item.color.a <= 0) continue;
        for (Vec2 corner :
             {item.min, item.min + Vec2{item.size.x, 0}, item.min + Vec2{0, item.size.y}, item.min + item.size}) {
            const Vec2 p = item.matrix.Apply(corner);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        drawn = true;
    }
    if (!drawn) return;
    const ecto::DrawItem* top = _list.HitTest((lo + hi) * 0.5f);
    SceneObject* taker = nullptr;
    if (!top ||
        !FindHandler(
            top->object, [](const PointerHandler& h) { return h.WantsPointer(); }, &taker) ||
        taker != focused)
        return;
    constexpr float kGap = 10, kLine = 8, kEdge = 3;  // reference units
    constexpr Color kLight{1.0f, 0.84f, 0.30f, 1}, kDark{0.04f, 0.03f, 0.02f, 0.8f};
    // Kept in the safe area (centred on the layout, as the viewport is): a button along its edge
    // (the banner) gets its ring just inside the edge.
    const float ppu = _target.PixelsPerUnit() > 0 ? _target.PixelsPerUnit() : 1;
    const Vec2 edge{_target.SafeW() / ppu / 2, _target.SafeH() / ppu / 2};
    const auto frame = [&](float out, float width, Color color) {
        Vec2 a = lo - Vec2{out, out}, b = hi + Vec2{out, out};
        const float inset = kGap + kLine + kEdge - out;  // the outermost line touches the edge
        a = {std::max(a.x, -edge.x + inset), std::max(a.y, -edge.y + inset)};
        b = {std::min(b.x, edge.x - inset), std::min(b.y, edge.y - inset)};
        const float w = b.x - a.x, h = b.y - a.y;
        const size_t first = _commands.size();
        AddQuad(_white, {Affine{}, {a.x, b.y - width}, {w, width}, color, BlendMode::Alpha});
        AddQuad(_white, {Affine{}, a, {w, width}, color, BlendMode::Alpha});
        AddQuad(_white, {Affine{}, {a.x, a.y + width}, {width, h - 2 * width}, color, BlendMode::Alpha});
        AddQuad(_white, {Affine{}, {b.x - width, a.y + width}, {width, h - 2 * width}, color, BlendMode::Alpha});
        for (size_t i = first; i < _commands.size(); ++i) _commands[i].clip = DrawCommand::Clip::SafeArea;
    };
    frame(kGap + kLine + kEdge, kEdge, kDark);
    frame(kGap + kLine, kLine, kLight);
    frame(kGap, kEdge, kDark);
}

void Renderer::AddItem(const ecto::DrawItem& item) {
    if (item.color.a <= 0) return;
    switch (item.kind) {
        case ecto::DrawItem::Kind::Fill:
            if (AddQuad(_white, {item.matrix, item.min, item.size, item.color, item.blend}))
                Reach(item, _commands.back());
            return;
        case ecto::DrawItem::Kind::Text:
            AddText(item);
            return;
        case ecto::DrawItem::Kind::Sprite:
            AddSprite(item);
            return;
    }
}

void Renderer::AddSprite(const ecto::DrawItem& item) {
    if (!item.sprite || item.sprite->empty()) return;
    const TextureCache::Picture& pic = _textures.Get(*item.sprite);
    if (!pic.texture) return;
    Vec2 min = item.min, size = item.size;
    // DrawItem has no aspect flag, so a UI image's own setting is read here.
    if (const Image* img = item.object ? item.object->Get<Image>() : nullptr;
        img && img->preserveAspect && pic.height > 0) {
        const float fit = std::min(size.x / static_cast<float>(pic.width), size.y / static_cast<float>(pic.height));
        const Vec2 fitted{pic.width * fit, pic.height * fit};
        min = min + (size - fitted) * 0.5f;
        size = fitted;
    }
    if (!AddQuad(pic.texture, {item.matrix, min, size, item.color, item.blend})) return;
    DrawCommand& c = _commands.back();
    Reach(item, c);
    if (UseShown(pic, c)) c.texture = pic.shown;
    // An opaque picture at full opacity covers what is below whatever the blending: skip it.
    if (pic.opaque && c.a == 255 && c.blend == DrawCommand::Blend::Alpha && !c.turned)
        c.blend = DrawCommand::Blend::None;
}

// Where a command may reach past the layout, and how it is clipped. What covers the screen is
// drawn as if the whole layout were scaled up about the viewport's centre until it reaches every
// edge: a backdrop keeps its shape and its place under the controls, a dimmer or an overlay
// reaches the corners, and one sliding in slides in from the screen's edge. What covers the
// width is stretched the same way sideways only, keeping its rows. What lies on a canvas that
// fits the safe area is placed there already and only clipped to it.
void Renderer::Reach(const ecto::DrawItem& item, DrawCommand& c) const {
    if (item.coversScreen) {
        CoverScreen(c);
    } else if (item.coversWidth) {
        c.clip = DrawCommand::Clip::Width;
        const float k = _target.CoverWidthScale(), cx = _target.ViewportX() + _target.ViewportW() / 2;
        c.x = cx + (c.x - cx) * k;
        c.w *= k;
        c.cx *= k;
    } else if (item.inSafeArea) {
        c.clip = DrawCommand::Clip::SafeArea;
    }
}

void Renderer::CoverScreen(DrawCommand& c) const {
    c.clip = DrawCommand::Clip::Screen;
    const float k = _target.CoverScale();
    if (k <= 1) return;
    const float cx = _target.ViewportX() + _target.ViewportW() / 2, cy = _target.ViewportY() + _target.ViewportH() / 2;
    c.x = cx + (c.x - cx) * k;
    c.y = cy + (c.y - cy) * k;
    c.w *= k;
    c.h *= k;
    c.cx *= k;  // the turning point, relative to (x, y)
    c.cy *= k;
}

// Whether the shrunk copy stands in for the picture: while it has about as many pixels as the
// screen shows (a copy blown up a little is still sharper than the original filtered down).
bool Renderer::UseShown(const TextureCache::Picture& pic, const DrawCommand& c) {
    constexpr float kCopyReach = 1.1f;
    return pic.shown && c.w <= pic.shownWidth * kCopyReach && c.h <= pic.shownHeight * kCopyReach;
}

std::optional<Renderer::TextBox> Renderer::TextBoxOf(const Text& t, const Affine& m, Vec2 size, float pixelsPerUnit) {
    if (t.text.empty() || t.fontSize <= 0) return std::nullopt;
    const float sx = std::hypot(m.a, m.b);
    if (sx <= 0) return std::nullopt;
    // Glyphs are rendered at the text's vertical scale on screen, one texel per pixel.
    const float pxPerUnit = pixelsPerUnit * std::fabs(m.a * m.d - m.b * m.c) / sx;
    const long px = std::lround(t.fontSize * pxPerUnit);
    if (px < 1) return std::nullopt;
    TextBox box;
    box.unitsPerTexel = px <= TextCache::kMaxPixelSize ? 1.0f / pxPerUnit : t.fontSize / TextCache::kMaxPixelSize;
    box.pixelSize = static_cast<int>(std::min<long>(px, TextCache::kMaxPixelSize));
    box.width = size.x > 0 ? static_cast<int>(std::lround(size.x / box.unitsPerTexel)) : 0;
    box.height = static_cast<int>(std::lround(std::max(0.0f, size.y) / box.unitsPerTexel));
    return box;
}

void Renderer::AddText(const ecto::DrawItem& item) {
    const Text* t = item.text;
    if (!t) return;
    const Affine& m = item.matrix;
    const std::optional<TextBox> box = TextBoxOf(*t, m, item.size, _target.PixelsPerUnit());
    if (!box) return;
    const float unitsPerTexel = box->unitsPerTexel;
    // Laid out in texels, where wrapping and shrinking see the glyphs as they are drawn.
    const TextLayout::Fitted& fit = t->layout.Fit(t->text, box->pixelSize, t->bold, box->width, box->height, _texts);
    // Drawn as laid out: line breaks only where the layout put them. Wrapping again at the box
    // width would break lines the layout found fitting (SDL_ttf measures its wrap points its own
    // way) and leave a word alone on a line.
    const TextCache::Rendered& r = _texts.Get(fit.text, fit.pixelSize, t->bold, 0, t->align);
    if (!r.texture) return;
    const Vec2 size{r.width * unitsPerTexel, r.height * unitsPerTexel};
    Vec2 min{item.min.x + (item.size.x - size.x) / 2, item.min.y + (item.size.y - size.y) / 2};
    if (t->align == TextAlign::Left)
        min.x = item.min.x;
    else if (t->align == TextAlign::Right)
        min.x = item.min.x + item.size.x - size.x;
    if (AddQuad(r.texture, {m, min, size, item.color, item.blend, true})) Reach(item, _commands.back());
}

// The item's matrix (local units to reference units, y up) is taken apart into what
// SDL_RenderCopyExF can do: a destination rectangle in window pixels (y down), a clockwise
// angle about a centre point, and a flip. The centre is the local origin, i.e. the pivot.
// False when there is nothing to draw.
bool Renderer::AddQuad(SDL_Texture* texture, const Quad& q) {
    if (!texture || q.size.x <= 0 || q.size.y <= 0 || q.color.a <= 0) return false;
    const Affine& m = q.matrix;
    const float sx = std::hypot(m.a, m.b);
    if (sx <= 0) return false;
    float sy = (m.a * m.d - m.b * m.c) / sx;
    if (sy == 0) return false;
    Vec2 min = q.min;
    bool mirrored = false;
    if (sy < 0) {
        // A mirror: draw the mirrored rectangle with the picture flipped top to bottom.
        sy = -sy;
        min.y = -(q.min.y + q.size.y);
        mirrored = true;
    }
    const float ppu = _target.PixelsPerUnit();
    const float pxX = sx * ppu, pxY = sy * ppu;
    const Vec2 origin = _target.WorldToScreen(m.Origin());
    DrawCommand c;
    c.texture = texture;
    c.x = origin.x + min.x * pxX;
    c.y = origin.y - (min.y + q.size.y) * pxY;
    c.w = q.size.x * pxX;
    c.h = q.size.y * pxY;
    c.r = ToByte(q.color.r);
    c.g = ToByte(q.color.g);
    c.b = ToByte(q.color.b);
    c.a = ToByte(q.color.a);
    c.blend = q.blend == BlendMode::Additive ? DrawCommand::Blend::Add : DrawCommand::Blend::Alpha;
    const double angle = -std::atan2(m.b, m.a) / kDegToRad;
    c.turned = std::fabs(angle) >= 1e-3 || mirrored;
    if (!c.turned && q.snap) {
        c.x = std::round(c.x);
        c.y = std::round(c.y);
        c.w = std::round(c.w);
        c.h = std::round(c.h);
    }
    if (c.turned) {
        c.angle = static_cast<float>(angle);
        c.mirrored = mirrored;
        c.cx = -min.x * pxX;
        c.cy = (min.y + q.size.y) * pxY;
    }
    _commands.push_back(c);
    return true;
}

void Renderer::DrawItems(const std::vector<ecto::DrawItem>& items, Color background) {
    _commands.clear();
    SetUpFrame();
    SyncAssetRoot();
    _setup.bgR = ToByte(background.r);
    _setup.bgG = ToByte(background.g);
    _setup.bgB = ToByte(background.b);
    for (const ecto::DrawItem& item : items) AddItem(item);
    _texts.EndFrame();
    _textures.EndFrame();
    SDL_RenderSetClipRect(_sdl, nullptr);
    DrawWhole(0);
}

void Renderer::DrawOverlay(const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    const float ppu = _target.PixelsPerUnit();
    int px = std::max(10, static_cast<int>(std::lround(kOverlayTextUnits * ppu)));
    float pad = 0, width = 0, height = 0;
    auto measure = [&] {
        pad = std::round(px * 0.6f);
        width = height = 0;
        for (const std::string& line : lines) {
            width = std::max(width, static_cast<float>(_texts.LineWidth(Printable(line), px, false)));
            height += static_cast<float>(std::max(px, _texts.LineSkip(px, false)));
        }
    };
    measure();
    // Longer lines (a language wordier than English) take a smaller size, so that the panel
    // stays inside the layout's area rather than running off the window.
    const float roomW = _target.ViewportW(), roomH = _target.ViewportH();
    // The panel stands `pad` in from the area's corner and is padded by `pad` inside: a margin as
    // wide on the far side makes four pads across, four down.
    // Small sizes hint wider than their share, so the first guess is checked and stepped down.
    const auto fill = [&] {
        return std::max((width + 4 * pad) / std::max(1.0f, roomW), (height + 4 * pad) / std::max(1.0f, roomH));
    };
    for (int next = static_cast<int>(std::floor(px / fill())); fill() > 1 && px > kOverlayMinPx; next = px - 1) {
        px = std::max(kOverlayMinPx, std::min(next, px - 1));
        measure();
    }
    const float x0 = std::round(_target.ViewportX() + pad), y0 = std::round(_target.ViewportY() + pad);
    const SDL_FRect panel{x0, y0, width + 2 * pad, height + 2 * pad};
    SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_sdl, 8, 10, 14, 215);
    SDL_RenderFillRectF(_sdl, &panel);
    float y = y0 + pad;
    for (const std::string& line : lines) {
        const TextCache::Rendered& r = _texts.Get(Printable(line), px, false, 0, TextAlign::Left);
        if (r.texture) {
            const SDL_FRect dst{x0 + pad, y, static_cast<float>(r.width), static_cast<float>(r.height)};
            SDL_SetTextureColorMod(r.texture, 235, 240, 230);
            SDL_SetTextureAlphaMod(r.texture, 255);
            SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
            SDL_RenderCopyF(_sdl, r.texture, nullptr, &dst);
        }
        y += static_cast<float>(std::max(px, _texts.LineSkip(px, false)));
    }
}

namespace {
// A new file beside `path`, created exclusively and following no link, or -1 (errno set).
int CreateBeside(const std::string& path, std::string& temp) {
    static unsigned serial = 0;
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (int tries = 0; tries < 100; ++tries) {
        temp = folder + "." + name + "." + std::to_string(getpid()) + "-" + std::to_string(++serial) + ".tmp";
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}
}  // namespace

bool Renderer::SavePng(const std::string& path) {
    // A script names the file: never write through a link or into a device planted at the name.
    // Anything but a regular file there (a link included) is left alone; otherwise the picture
    // goes to a fresh file beside it, which then takes the name in one step, so a reader never
    // sees half a picture and a link swapped in meanwhile is replaced, not followed.
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        _engine.GetLog().Warn("Screenshot " + path +
                              " not written: something other than a file is there (a link, a folder or a device)");
        return false;
    }
    std::string temp;
    const int fd = CreateBeside(path, temp);
    if (fd < 0) {
        _engine.GetLog().Warn("Screenshot " + path + " failed: " + std::strerror(errno));
        return false;
    }
    bool ok = SavePngTo(fd, path);
    ok = close(fd) == 0 && ok;
    if (ok && rename(temp.c_str(), path.c_str()) != 0) {
        _engine.GetLog().Warn("Screenshot " + path + " failed: " + std::strerror(errno));
        ok = false;
    }
    if (!ok) unlink(temp.c_str());
    return ok;
}

bool Renderer::SavePngTo(int fd, const std::string& path) {
    // A duplicate, so that closing the stream leaves the caller's descriptor open.
    const int own = dup(fd);
    FILE* file = own >= 0 ? fdopen(own, "wb") : nullptr;
    if (!file && own >= 0) close(own);
    if (!file) {
        _engine.GetLog().Warn("Screenshot " + path + " failed: " + std::strerror(errno));
        return false;
    }
    return SavePngTo(SDL_RWFromFP(file, SDL_TRUE), path);
}

bool Renderer::SavePngTo(SDL_RWops* out, const std::string& path) {
    int w = 0, h = 0;
    if (!out || SDL_GetRendererOutputSize(_sdl, &w, &h) != 0 || w <= 0 || h <= 0) {
        _engine.GetLog().Warn("Screenshot " + path + " failed: no output size (" + SDL_GetError() + ")");
        if (out) SDL_RWclose(out);
        return false;
    }
    // What a window shows is opaque: read it without alpha.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    const bool read =
        shot && SDL_RenderReadPixels(_sdl, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0;
    // IMG_SavePNG_RW closes the stream when asked to, even on failure.
    bool ok = read && IMG_SavePNG_RW(shot, out, 1) == 0;
    if (!read) SDL_RWclose(out);
    if (!ok) _engine.GetLog().Warn("Screenshot " + path + " failed: " + SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

}  // namespace ecto
