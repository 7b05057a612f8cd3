#include "platform/backends/sdl/internal/sdl_canvas.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/game_object.h"
#include "platform/draw/round_box.h"
#include "platform/draw/shape_painter.h"
#include "platform/draw/triangle_raster.h"
#include "platform/ui/ui_widgets.h"

namespace platform::sdl {

namespace {

void setColour(SDL_Renderer* r, Rgba c) {
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
}

// Whether the field's object draws its own background (an Image beside the input).
bool hasOwnImage(const TextInput& input) {
    // A throw during the lookup counts as having no image, so drawTextInput paints its own box and
    // the field stays visible.
    try {
        return input.object().getComponent<Image>() != nullptr;
    } catch (const std::exception&) {
        return false;
    }
}

// The whole pixels a copy to `px` covers, as SDL's software renderer rounds them.
SDL_Rect wholePixels(const Rect& px) {
    return {static_cast<int>(px.x), static_cast<int>(px.y), static_cast<int>(px.w),
            static_cast<int>(px.h)};
}
Rect toFloat(const SDL_Rect& r) {
    return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
            static_cast<float>(r.h)};
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, const Files& files, Log& log,
                     std::unique_ptr<TextRenderer> texts)
    : renderer_(renderer),
      images_(renderer, files, log),
      text_(texts ? std::move(texts) : std::make_unique<TextRenderer>(renderer, log)) {
    // Done for a text renderer that was handed in as well as for a new one, so either draws with
    // this renderer. Surfaces of texts are of use only to direct drawing, so they are not kept
    // until drawShapesInto supplies a source.
    text_->attach(renderer, log);
    text_->keepSurfaces(false);
}

// The offset is rounded first and the size then cut to what remains of the output, so rounding
// both up cannot push the rectangle past the right or bottom edge. A negative remainder becomes an
// empty rectangle.
SDL_Rect contentRectOf(const Letterbox& box) {
    const int x = static_cast<int>(std::lround(box.offsetX));
    const int y = static_cast<int>(std::lround(box.offsetY));
    const int w = std::min(static_cast<int>(std::lround(box.contentWidth())), box.outputWidth - x);
    const int h =
        std::min(static_cast<int>(std::lround(box.contentHeight())), box.outputHeight - y);
    return {x, y, std::max(w, 0), std::max(h, 0)};
}

// Stores the source rather than a surface: drawDirect asks it again for each drawing, so the
// answer may change or be null. An empty function turns direct drawing off, and texts stop keeping
// their surfaces.
void SdlCanvas::drawShapesInto(std::function<SDL_Surface*()> surface) {
    surface_ = std::move(surface);
    text_->keepSurfaces(static_cast<bool>(surface_));
}

void SdlCanvas::beginFrame(double gameTime, const DrawCall* first,
                           std::span<const DrawCall> calls) {
    fitTo(gameTime);
    SDL_RenderSetClipRect(renderer_, nullptr);
    const SDL_Rect content = contentRect();
    // The margins, when there are any: a software renderer pays for every pixel filled.
    marginsPainted_ = calls.empty()
                          ? marginColourFor(std::span<const DrawCall>(first, first ? 1 : 0))
                          : marginColourFor(calls);
    if (content.x > 0 || content.y > 0 || content.w < box_.outputWidth ||
        content.h < box_.outputHeight) {
        fillOpaque({0, 0, box_.outputWidth, box_.outputHeight}, marginsPainted_);
    }
    if (content.w > 0 && content.h > 0) SDL_RenderSetClipRect(renderer_, &content);
    if (!first || !paintsAllOf(*first, content)) clear(kBackdropColour);
}

bool SdlCanvas::plainRect(const Image& image) {
    return image.shape == "rect" && !image.pulse && !image.texture && image.picture.empty() &&
           upright(image);
}

bool SdlCanvas::plainOpaqueRect(const Image& image) {
    return plainRect(image) && image.color.a == 255;
}

namespace {

bool coversTheDesign(const Rect& r) {  // design units: no rounding to pixels to fall short by
    return r.x <= 0 && r.y <= 0 && r.x + r.w >= kDesignWidth && r.y + r.h >= kDesignHeight;
}

}  // namespace

Rgba SdlCanvas::marginColourFor(std::span<const DrawCall> calls) const {
    if (calls.empty()) return kMarginColour;
    const DrawCall& first = calls.front();
    Rgba colour = kMarginColour;
    if (first.kind == DrawCall::Kind::Clear) {
        if (first.colour.a != 255) return kMarginColour;
        colour = first.colour;
    } else {
        if (first.kind != DrawCall::Kind::Image || !first.widget) return kMarginColour;
        const Image& image = *static_cast<const Image*>(first.widget);
        if (!coversTheDesign(first.rect) || !plainOpaqueRect(image)) return kMarginColour;
        colour = image.color;
    }
    // A veil over the whole design area (a dialog's backdrop, a full-screen ad) covers
    // the margins too.
    for (const DrawCall& call : calls.subspan(1)) {
        if (call.kind != DrawCall::Kind::Image || !call.widget || !coversTheDesign(call.rect))
            continue;
        const Image& veil = *static_cast<const Image*>(call.widget);
        if (!plainRect(veil)) continue;
        const int a = veil.color.a;
        auto over = [a](int src, int dst) {
            return static_cast<uint8_t>((src * a + dst * (255 - a) + 127) / 255);
        };
        colour = {over(veil.color.r, colour.r), over(veil.color.g, colour.g),
                  over(veil.color.b, colour.b), 255};
    }
    return colour;
}

bool SdlCanvas::marginsChange(std::span<const DrawCall> calls) const {
    const Rgba now = marginColourFor(calls);
    return now.r != marginsPainted_.r || now.g != marginsPainted_.g || now.b != marginsPainted_.b ||
           now.a != marginsPainted_.a;
}

bool SdlCanvas::paintsAllOf(const DrawCall& call, const SDL_Rect& area) const {
    if (call.kind == DrawCall::Kind::Clear) return call.colour.a == 255;
    if (call.kind != DrawCall::Kind::Image || !call.widget || box_.scale <= 0) return false;
    if (!plainOpaqueRect(*static_cast<const Image*>(call.widget))) return false;
    const Rect px = toPixels(call.rect);
    return px.x <= area.x && px.y <= area.y && px.x + px.w >= area.x + area.w &&
           px.y + px.h >= area.y + area.h;
}

SDL_Rect SdlCanvas::areaPixels(const Rect& px) const {
    const SDL_Rect content = contentRect();
    const SDL_Rect wanted{
        static_cast<int>(std::floor(px.x)), static_cast<int>(std::floor(px.y)),
        static_cast<int>(std::ceil(px.x + px.w)) - static_cast<int>(std::floor(px.x)),
        static_cast<int>(std::ceil(px.y + px.h)) - static_cast<int>(std::floor(px.y))};
    SDL_Rect area;
    if (!SDL_IntersectRect(&content, &wanted, &area)) area = {0, 0, 0, 0};
    return area;
}

void SdlCanvas::beginArea(const Rect& px, const DrawCall* first) {
    const SDL_Rect area = areaPixels(px);
    SDL_RenderSetClipRect(renderer_, &area);
    if (!first || !paintsAllOf(*first, area)) fillOpaque(area, kBackdropColour);
}

// Sets the time and the letterbox without painting or touching the clip, which is enough for
// measure.
void SdlCanvas::fitTo(double gameTime) {
    time = gameTime;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    box_ = Letterbox::fit(w, h);
}

void SdlCanvas::measure(DrawCall& call) {
    const Rect px = toPixels(call.rect);
    constexpr float kEdge = 2;  // anti-aliased edges reach a pixel beyond the outline
    auto padded = [](const Rect& r, float pad) {
        return Rect{r.x - pad, r.y - pad, r.w + 2 * pad, r.h + 2 * pad};
    };
    call.hollow = 0;
    switch (call.kind) {
        case DrawCall::Kind::Clear:
            call.area = {0, 0, static_cast<float>(box_.outputWidth),
                         static_cast<float>(box_.outputHeight)};
            return;
        case DrawCall::Kind::Label: {
            auto placed = placeLabel(*static_cast<const Label*>(call.widget), call.rect);
            call.area = placed ? padded(placed->at, 1) : Rect{};
            return;
        }
        case DrawCall::Kind::TextInput:
            call.area = padded(px, kEdge);
            return;
        case DrawCall::Kind::Image:
            break;
    }
    const Image& image = *static_cast<const Image*>(call.widget);
    const bool turned = std::fmod(std::abs(image.rotation), 90.0f) > 0.01f;
    // Half sizes of what the shape covers at rest, before pulsing or shadows.
    float hw = px.w / 2, hh = px.h / 2;
    if (turned) hw = hh = std::hypot(px.w, px.h) / 2;
    if (image.shape == "polygon") {
        for (const Vec3& p : image.points) {
            const float r = std::hypot(p.x, p.y) * box_.scale;
            hw = std::max(hw, r);
            hh = std::max(hh, r);
        }
    }
    // The area holds every step of a pulse, so that it stays the same from step to step.
    float grow = 1;
    if (image.pulse) grow = image.shape == "ring" ? 1.45f : 1.1f;  // ripple, breathing
    if (image.shape == "pawn") grow = std::max(grow, 1.08f);       // its shadow
    // A rectangle breathes by growing about its centre, no more.
    if (image.shape == "rect" || image.shape == "roundrect")
        grow = image.pulse ? 1 + kPulseGrowth : 1;
    const float cx = px.x + px.w / 2, cy = px.y + px.h / 2;
    const float aw = hw * grow + kEdge, ah = hh * grow + kEdge;
    call.area = {cx - aw, cy - ah, 2 * aw, 2 * ah};
    // An empty frame (no fill, only its outline) paints a band along its edge: from its
    // outer edge at its largest to its inner edge at its smallest.
    const bool frame = (image.shape == "rect" || image.shape == "roundrect") && !turned &&
                       image.color.a == 0 && !image.texture && image.picture.empty();
    if (frame) {
        const float line = image.outlineWidth * box_.scale;
        const float corner =
            image.shape == "roundrect" ? 0.3f * image.cornerRadius * box_.scale * grow : 0;
        call.hollow = kEdge + std::max(hw, hh) * (grow - 1) + line + corner + 1;
    }
}

void SdlCanvas::endFrame() {
    text_->endFrame();
    images_.endFrame();
}

void SdlCanvas::clear(Rgba colour) {
    fillOpaque(contentRect(), colour);
}

// Stores the colour as it is, alpha included. Only opaque colours may take the way through
// fillRect, which would blend the others. Blending is switched back on afterwards, as it is the
// state that the drawing methods leave behind.
void SdlCanvas::fillOpaque(const SDL_Rect& area, Rgba colour) {
    if (surface_ && colour.a == 255) {
        fillRect(SDL_FRect{static_cast<float>(area.x), static_cast<float>(area.y),
                           static_cast<float>(area.w), static_cast<float>(area.h)},
                 colour);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    setColour(renderer_, colour);
    SDL_RenderFillRect(renderer_, &area);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// The letterbox offset applies to the position only; the size is just scaled. Nothing is rounded
// here, so callers that need whole pixels round for themselves.
Rect SdlCanvas::toPixels(const Rect& design) const {
    const Vec2 at = box_.toPixels({design.x, design.y});
    return {at.x, at.y, design.w * box_.scale, design.h * box_.scale};
}

// Runs `draw` on the software renderer's surface, after what SDL has queued there.
// False, with nothing drawn, when there is no such surface or its pixels are not 8-bit
// channels of 32 bits.
template <class Draw>
bool SdlCanvas::drawDirect(const Draw& draw) {
    SDL_Surface* surface = surface_ ? surface_() : nullptr;
    const SDL_PixelFormat* f = surface ? surface->format : nullptr;
    // A loss is the number of bits a channel lacks to reach eight, so 0 means a full byte. Alpha
    // may be absent altogether: its mask is then 0, and the layout below passes that on.
    if (!f || f->BytesPerPixel != 4 || f->Rloss || f->Gloss || f->Bloss || (f->Amask && f->Aloss))
        return false;
    // SDL queues its drawing. Without the flush, earlier commands would run later and paint over
    // what is drawn here.
    SDL_RenderFlush(renderer_);
    SDL_Rect clip{0, 0, 0, 0};
    SDL_RenderGetClipRect(renderer_, &clip);
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    // An empty clip that is set (an area outside the design area) shows nothing; an
    // empty one that is not set means no clip at all.
    if (clip.w <= 0 || clip.h <= 0) {
        // True means the drawing is dealt with, even though nothing shows, so the caller does not
        // go on to its SDL fallback.
        if (SDL_RenderIsClipEnabled(renderer_)) return true;
        clip = whole;
    }
    if (!SDL_IntersectRect(&clip, &whole, &clip)) return true;  // nothing of it shows
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    PixelTarget target;
    target.pixels = static_cast<uint8_t*>(surface->pixels);
    target.pitch = surface->pitch;
    target.width = surface->w;
    target.height = surface->h;
    target.layout = {f->Rshift, f->Gshift, f->Bshift, f->Ashift, f->Amask != 0};
    target.clipX0 = clip.x;
    target.clipY0 = clip.y;
    // The far edges are one past the last pixel: a clip at 10 with width 5 gives 10 and 15, and
    // pixel 14 is the last inside.
    target.clipX1 = clip.x + clip.w;
    target.clipY1 = clip.y + clip.h;
    // The surface is unlocked before an exception travels on, since a surface left locked would
    // upset later drawing.
    try {
        draw(target);
    } catch (...) {
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        throw;
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

namespace {

// Whether `area` lies within the target and holds `count` pixels.
bool holds(const PixelTarget& target, const SDL_Rect& area, size_t count) {
    return area.x >= 0 && area.y >= 0 && area.w > 0 && area.h > 0 &&
           area.x + area.w <= target.width && area.y + area.h <= target.height &&
           count == static_cast<size_t>(area.w) * static_cast<size_t>(area.h);
}

}  // namespace

bool SdlCanvas::readPixels(const SDL_Rect& area, std::span<uint32_t> out) {
    SDL_RenderSetClipRect(renderer_, &area);  // drawDirect copies nothing outside the clip
    bool copied = false;
    const bool direct = drawDirect([&](const PixelTarget& target) {
        if (!holds(target, area, out.size())) return;
        for (int y = 0; y < area.h; ++y)
            std::copy_n(target.row(area.y + y) + area.x, area.w,
                        out.begin() + static_cast<ptrdiff_t>(y) * area.w);
        copied = true;
    });
    return direct && copied;
}

bool SdlCanvas::writePixels(const SDL_Rect& area, std::span<const uint32_t> in) {
    SDL_RenderSetClipRect(renderer_, &area);  // drawDirect copies nothing outside the clip
    bool copied = false;
    const bool direct = drawDirect([&](const PixelTarget& target) {
        if (!holds(target, area, in.size())) return;
        for (int y = 0; y < area.h; ++y)
            std::copy_n(in.begin() + static_cast<ptrdiff_t>(y) * area.w, area.w,
                        target.row(area.y + y) + area.x);
        copied = true;
    });
    return direct && copied;
}

// Draws the gathered triangles and empties the mesh on both paths, so no shape is drawn twice.
// Shapes must be flushed before anything is drawn by other means, or they would land on top of it.
void SdlCanvas::flush() {
    if (mesh_.empty()) return;
    const bool drawn = drawDirect([this](const PixelTarget& target) {
        rasteriseTriangles(target, mesh_.vertices(), mesh_.indices());
    });
    if (drawn) {
        mesh_.clear();
        return;
    }
    vertices_.clear();
    vertices_.reserve(mesh_.vertices().size());
    for (const MeshVertex& v : mesh_.vertices())
        vertices_.push_back(
            {{v.at.x, v.at.y}, {v.colour.r, v.colour.g, v.colour.b, v.colour.a}, {0, 0}});
    // Triangles wholly outside the clip (a partial redraw) are left out here: the
    // software renderer would still set up each one.
    SDL_Rect clip{0, 0, 0, 0};
    SDL_RenderGetClipRect(renderer_, &clip);
    // An empty rectangle can mean that no clip is set, so no triangle is dropped then and SDL does
    // its own clipping.
    const bool clipped = clip.w > 0 && clip.h > 0;
    indices_.clear();
    const auto& all = mesh_.indices();
    for (size_t t = 0; t + 2 < all.size(); t += 3) {
        if (clipped) {
            const SDL_FPoint& a = vertices_[all[t]].position;
            const SDL_FPoint& b = vertices_[all[t + 1]].position;
            const SDL_FPoint& c = vertices_[all[t + 2]].position;
            // Compares the triangle's bounding box with the clip. A slanted triangle that only
            // comes near may pass, which costs time but changes no pixel; one that touches the
            // edge is kept.
            if (std::max({a.x, b.x, c.x}) < clip.x || std::min({a.x, b.x, c.x}) > clip.x + clip.w ||
                std::max({a.y, b.y, c.y}) < clip.y || std::min({a.y, b.y, c.y}) > clip.y + clip.h)
                continue;
        }
        indices_.insert(indices_.end(), {all[t], all[t + 1], all[t + 2]});
    }
    // Opaque triangles are written straight; only see-through ones (edges, shadows) are
    // blended, which the software renderer does through a scratch surface per triangle.
    // Runs keep the order in which the parts were added.
    auto opaque = [&](size_t t) {
        // Colour is interpolated between the corners, so a triangle is opaque only if all three
        // are.
        return vertices_[indices_[t]].color.a == 255 && vertices_[indices_[t + 1]].color.a == 255 &&
               vertices_[indices_[t + 2]].color.a == 255;
    };
    // Each turn draws the longest run of one sort. Two opaque triangles, one see-through and one
    // opaque become three calls with 6, 3 and 3 indices.
    for (size_t start = 0; start < indices_.size();) {
        const bool solid = opaque(start);
        size_t end = start + 3;
        while (end < indices_.size() && opaque(end) == solid) end += 3;
        SDL_SetRenderDrawBlendMode(renderer_, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data() + start, static_cast<int>(end - start));
        start = end;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    mesh_.clear();
}

void SdlCanvas::copy(SDL_Texture* texture, const Rect& px, Rgba tint, float rotation,
                     bool flipVertical) {
    // Tint and alpha stay with a texture from its last use, so they are set for each copy. The
    // null centre further down makes it turn about the middle of its rectangle.
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    const SDL_FRect dst{px.x, px.y, px.w, px.h};
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, rotation, nullptr,
                      flipVertical ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

void SdlCanvas::drawImage(const Image& image, const Rect& rect) {
    if (rect.w <= 0 || rect.h <= 0 || box_.scale <= 0) return;
    ScratchMemory::Scope scratch(scratch_);
    const Rect px = toPixels(rect);
    if (image.texture) {
        // A texture replaces the picture; before its first upload nothing shows.
        if (surface_ && image.rotation == 0) {
            // The software renderer's own flipped copy makes a scratch surface each time;
            // a copy of the same size, made once per picture, is a plain blit.
            const SDL_Rect at = wholePixels(px);
            if (const auto* sized = images_.sizedTexture(&image, image.texture, at.w, at.h)) {
                SDL_SetTextureColorMod(sized->texture, image.color.r, image.color.g, image.color.b);
                SDL_SetTextureAlphaMod(sized->texture, image.color.a);
                SDL_RenderCopy(renderer_, sized->texture, &sized->part, &at);
            }
        } else if (SDL_Texture* t = images_.texture(&image, image.texture)) {
            copy(t, px, image.color, image.rotation, true);
        }
        return;
    }
    if (!image.picture.empty()) {
        if (surface_ && image.rotation == 0) {
            // The same for pictures: a scaled copy makes a scratch surface each time.
            const SDL_Rect at = wholePixels(px);
            if (SDL_Texture* t = images_.sizedPicture(image.picture, at.w, at.h)) {
                copy(t, toFloat(at), image.color, 0, false);
                return;
            }
        } else if (SDL_Texture* t = images_.picture(image.picture)) {
            copy(t, px, image.color, image.rotation, false);
            return;
        }
        // An unreadable picture falls back to the shape, so the widget still shows.
    }
    if (const auto box = roundBoxOf(image, px, box_.scale, time)) {
        drawBox(*box);
    } else if (!fillPlainRect(image, px)) {
        paintShape(mesh_, image, px, box_.scale, time);
        flush();
    }
}

void SdlCanvas::drawBox(const RoundBox& box) {
    if (drawDirect([&](const PixelTarget& target) { drawRoundBox(target, box); })) return;
    paintBox(mesh_, box);
    flush();
}

void SdlCanvas::fillRect(const SDL_FRect& r, Rgba colour) {
    // fillPlainRect leans on this check: an outline as thick as half the height leaves side strips
    // of height 0, which are dropped here.
    if (colour.a == 0 || r.w <= 0 || r.h <= 0) return;
    // Into the software renderer's surface, our own spans keep those pixels in the cache
    // for what is drawn over them next; SDL fills with stores that bypass it.
    if (surface_) {
        mesh_.rect(r.x, r.y, r.w, r.h, colour);
        flush();
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_,
                               colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    setColour(renderer_, colour);
    SDL_RenderFillRectF(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// False means nothing was drawn and the caller must paint the shape another way. True also covers
// a rectangle whose fill or outline is invisible.
bool SdlCanvas::fillPlainRect(const Image& image, const Rect& px) {
    // An upright rectangle needs no triangles: filled spans are far cheaper to draw.
    if (image.shape != "rect" || !upright(image)) return false;
    const Pulse pulse = pulseOf(image, time);
    const Rect grown = grownAbout(px, pulse.grow);
    const SDL_FRect r{grown.x, grown.y, grown.w, grown.h};
    fillRect(r, faded(image.color, pulse.alpha));
    // Held to half of each side so that opposite strips do not overlap: a box of 20 by 8 pixels
    // has an outline of at most 4.
    const float line = std::min({image.outlineWidth * box_.scale, r.w / 2, r.h / 2});
    const Rgba lineColour = faded(image.outline, pulse.alpha);
    if (line <= 0 || lineColour.a == 0) return true;
    fillRect({r.x, r.y, r.w, line}, lineColour);
    fillRect({r.x, r.y + r.h - line, r.w, line}, lineColour);
    // The side strips leave out the corners that the top and bottom strips have covered; a
    // see-through outline would otherwise be blended twice there. In a box 40 high with a line of
    // 3, they are 34 high.
    fillRect({r.x, r.y + line, line, r.h - 2 * line}, lineColour);
    fillRect({r.x + r.w - line, r.y + line, line, r.h - 2 * line}, lineColour);
    return true;
}

std::optional<SdlCanvas::Placed> SdlCanvas::placeLabel(const Label& label, const Rect& rect) {
    if (label.text.empty() || label.color.a == 0 || box_.scale <= 0) return std::nullopt;
    const Rect px = toPixels(rect);
    // drawTextInput shares this request, so both set the same six fields each time and nothing
    // carries over from the other.
    TextRequest& request = request_;  // kept: its text reuses its room
    request.text = label.text;
    request.pixelSize = static_cast<int>(std::lround(label.fontSize * box_.scale));
    request.bold = label.bold;
    request.wrapWidth = std::max(0, static_cast<int>(px.w));
    request.align = parseAlign(label.align);
    request.maxHeight = std::max(0, static_cast<int>(px.h));
    const RenderedText* text = text_->render(request);
    if (!text) return std::nullopt;
    float x = px.x + (px.w - text->width) / 2;
    if (request.align == TextAlign::Left) x = px.x;
    if (request.align == TextAlign::Right) x = px.x + px.w - text->width;
    // The position is rounded below so the text's pixels fall on whole output pixels. Centring 50
    // pixels in a box at 10 that is 101 wide gives 35.5, drawn at 36.
    const float y = px.y + (px.h - text->height) / 2;
    return Placed{text, Rect{std::round(x), std::round(y), static_cast<float>(text->width),
                             static_cast<float>(text->height)}};
}

void SdlCanvas::drawLabel(const Label& label, const Rect& rect) {
    if (auto placed = placeLabel(label, rect)) {
        const RenderedText& text = *placed->text;
        drawText(text, {0, 0, text.width, text.height}, placed->at.x, placed->at.y, label.color);
    }
}

void SdlCanvas::drawText(const RenderedText& text, const SDL_Rect& part, float x, float y,
                         Rgba tint) {
    // Kept as white pixels with coverage in alpha, the text is tinted straight into the
    // software renderer's surface: no texture to make, and no general-purpose blit.
    const SDL_Surface* mask = text.surface;
    // The mask is read through a raw pointer, so its format must match, it must need no lock, and
    // the part must lie wholly inside it. Otherwise the texture way below is taken.
    const bool maskUsable = mask && mask->format->format == SDL_PIXELFORMAT_ARGB8888 &&
                            !SDL_MUSTLOCK(mask) && part.x >= 0 && part.y >= 0 && part.w >= 0 &&
                            part.h >= 0 && part.x + part.w <= mask->w && part.y + part.h <= mask->h;
    if (maskUsable && drawDirect([&](const PixelTarget& target) {
            const auto* origin = static_cast<const uint8_t*>(mask->pixels) +
                                 static_cast<size_t>(part.y) * mask->pitch +
                                 static_cast<size_t>(part.x) * 4;
            // In this format alpha fills the top eight bits of the pixel, hence the shift of 24.
            drawTintedMask(target, origin, mask->pitch, part.w, part.h, 24,
                           static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                           tint);
        }))
        return;
    SDL_Texture* texture = text_->texture(text);
    if (!texture) return;
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    const SDL_FRect dst{x, y, static_cast<float>(part.w), static_cast<float>(part.h)};
    SDL_RenderCopyF(renderer_, texture, &part, &dst);
}

void SdlCanvas::drawTextInput(const TextInput& input, const Rect& rect, bool focused) {
    if (rect.w <= 0 || rect.h <= 0 || box_.scale <= 0) return;
    ScratchMemory::Scope scratch(scratch_);
    const Rect px = toPixels(rect);
    const float border = std::max(1.0f, 2.5f * box_.scale);
    const Rgba focusColour{52, 132, 235, 255};
    // A field with its own image keeps that as its background and gets only a border while
    // focused, drawn as a box with a fully transparent fill.
    if (!hasOwnImage(input))
        drawBox({px,
                 10 * box_.scale,
                 {250, 250, 250, 240},
                 focused ? focusColour : Rgba{150, 156, 166, 255},
                 border});
    else if (focused)
        drawBox({px, 10 * box_.scale, {0, 0, 0, 0}, focusColour, border});

    const bool showPlaceholder = input.text.empty();
    const int pixelSize = static_cast<int>(std::lround(input.fontSize * box_.scale));
    const float pad = std::max(4.0f, 14 * box_.scale);
    const float room = px.w - 2 * pad;
    float textEnd = px.x + pad;
    // With no room between the paddings, neither text nor caret is drawn, and the box stands
    // alone.
    if (room <= 0) return;

    TextRequest& request = request_;
    request.text = showPlaceholder ? input.placeholder : input.text;
    request.pixelSize = pixelSize;
    request.bold = false;
    request.wrapWidth = 0;
    request.align = TextAlign::Left;
    request.maxHeight = 0;
    if (const RenderedText* text = text_->render(request)) {
        // A text longer than the field shows its end, where typing happens.
        const int shown = std::min(text->width, static_cast<int>(room));
        // With a text 300 wide and room for 200, the part starts at 100, so the last 200 pixels
        // show. A shorter text starts at 0 and is shown whole.
        const SDL_Rect src{text->width - shown, 0, shown, text->height};
        const SDL_FRect dst{std::round(px.x + pad), std::round(px.y + (px.h - text->height) / 2),
                            static_cast<float>(shown), static_cast<float>(text->height)};
        drawText(*text, src, dst.x, dst.y,
                 showPlaceholder ? faded(input.color, 0.45f) : input.color);
        // The caret follows what has been typed. Beside a placeholder it stays at the start of the
        // field, where typing will begin.
        if (!showPlaceholder) textEnd = dst.x + dst.w;
    }
    // The caret shows for the first 0.6 of each second of the frame's time, so it blinks only if
    // frames keep being drawn.
    if (focused && std::fmod(time, 1.0) < 0.6) {
        const float caretHeight = 1.15f * pixelSize;
        const SDL_FRect caret{textEnd + 1, px.y + (px.h - caretHeight) / 2,
                              std::max(1.0f, 2 * box_.scale), caretHeight};
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        setColour(renderer_, input.color);
        SDL_RenderFillRectF(renderer_, &caret);
    }
}

}  // namespace platform::sdl
