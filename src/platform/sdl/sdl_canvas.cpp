/*
 * Draws frames through an SDL renderer, scaling widgets from design units into a letterboxed
 * content area. beginFrame must come first: it sets the box and the time that the draw calls read,
 * clears the margins and clips to the content. Shapes are gathered in a shared mesh that flush
 * sends to the renderer, while pictures and text are copied as textures, so each draw flushes its
 * shapes before anything is laid over them. endFrame passes the end of the frame on to the text
 * and image stores.
 */
#include "platform/sdl/sdl_canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/sdl/shape_painter.h"
#include "platform/ui_widgets.h"

namespace platform::sdl {

namespace {

void setColour(SDL_Renderer* r, Rgba c) {
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
}

// Whether the field's object draws its own background (an Image beside the input).
bool hasOwnImage(const TextInput& input) {
    // A failed lookup counts as having no image, so the field gets its drawn box rather than
    // ending the frame with an exception.
    try {
        return input.object().getComponent<Image>() != nullptr;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, const Files& files, Log& log)
    : renderer_(renderer), images_(renderer, files, log), text_(renderer, log) {}

SDL_Rect contentRectOf(const Letterbox& box) {
    const int x = static_cast<int>(std::lround(box.offsetX));
    const int y = static_cast<int>(std::lround(box.offsetY));
    // Offset and size are rounded separately, so the size is capped at what remains of the output
    // beyond the offset. A negative remainder becomes 0 below, which beginFrame tests for before
    // it sets the clip.
    const int w = std::min(static_cast<int>(std::lround(box.contentWidth())), box.outputWidth - x);
    const int h =
        std::min(static_cast<int>(std::lround(box.contentHeight())), box.outputHeight - y);
    return {x, y, std::max(w, 0), std::max(h, 0)};
}

void SdlCanvas::beginFrame(double gameTime) {
    time = gameTime;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    box_ = Letterbox::fit(w, h);
    // SDL keeps a clip rectangle until it is replaced. Dropping it here means a frame whose
    // content is empty, which sets no new clip below, does not inherit the one from the frame
    // before.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    setColour(renderer_, kMarginColour);
    SDL_RenderClear(renderer_);
    const SDL_Rect content = contentRect();
    if (content.w > 0 && content.h > 0) SDL_RenderSetClipRect(renderer_, &content);
    clear(kBackdropColour);
}

void SdlCanvas::endFrame() {
    text_.endFrame();
    images_.endFrame();
}

void SdlCanvas::clear(Rgba colour) {
    const SDL_Rect content = contentRect();
    // With blending off the colour replaces what is there, even when its alpha is below 255.
    // Blending is switched back on for the draws that follow. Only the content area is filled, so
    // the margins keep their own colour.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    setColour(renderer_, colour);
    SDL_RenderFillRect(renderer_, &content);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Rect SdlCanvas::toPixels(const Rect& design) const {
    // The position goes through the box, while the size is only scaled: at scale 1.5 a width of
    // 100 becomes 150 pixels.
    const Vec2 at = box_.toPixels({design.x, design.y});
    return {at.x, at.y, design.w * box_.scale, design.h * box_.scale};
}

void SdlCanvas::flush() {
    // An empty mesh is normal here, for instance for an unfocused input that has its own image.
    // Otherwise the whole mesh goes out in one call and is emptied, so no triangle is drawn twice.
    // The texture coordinates are zero because no texture is bound, and vertices_ is a member so
    // that its storage is reused.
    if (mesh_.empty()) return;
    vertices_.clear();
    vertices_.reserve(mesh_.vertices().size());
    for (const MeshVertex& v : mesh_.vertices())
        vertices_.push_back(
            {{v.at.x, v.at.y}, {v.colour.r, v.colour.g, v.colour.b, v.colour.a}, {0, 0}});
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       mesh_.indices().data(), static_cast<int>(mesh_.indices().size()));
    mesh_.clear();
}

void SdlCanvas::copy(SDL_Texture* texture, const Rect& px, Rgba tint, float rotation,
                     bool flipVertical) {
    // SDL stores both modulations on the texture itself, so they are set for every copy; otherwise
    // a shared texture would show the tint of its last use.
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    const SDL_FRect dst{px.x, px.y, px.w, px.h};
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, rotation, nullptr,
                      flipVertical ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

void SdlCanvas::drawImage(const Image& image, const Rect& rect) {
    if (rect.w <= 0 || rect.h <= 0 || box_.scale <= 0) return;
    const Rect px = toPixels(rect);
    if (image.texture) {
        // A texture replaces the picture; before its first upload nothing shows.
        if (SDL_Texture* t = images_.texture(image.texture))
            copy(t, px, image.color, image.rotation, true);
        return;
    }
    if (!image.picture.empty()) {
        if (SDL_Texture* t = images_.picture(image.picture)) {
            copy(t, px, image.color, image.rotation, false);
            return;
        }
        // An unreadable picture falls back to the shape, so the widget still shows.
    }
    paintShape(mesh_, image, px, box_.scale, time);
    flush();
}

void SdlCanvas::drawLabel(const Label& label, const Rect& rect) {
    if (label.text.empty() || label.color.a == 0 || box_.scale <= 0) return;
    const Rect px = toPixels(rect);
    TextRequest request;
    request.text = label.text;
    request.pixelSize = static_cast<int>(std::lround(label.fontSize * box_.scale));
    request.bold = label.bold;
    request.wrapWidth = std::max(0, static_cast<int>(px.w));
    request.align = parseAlign(label.align);
    request.maxHeight = std::max(0, static_cast<int>(px.h));
    const RenderedText* text = text_.render(request);
    if (!text) return;
    // Centred unless the alignment says otherwise: with px.x = 100, px.w = 200 and a text 80 wide,
    // x is 160 for centre, 100 for left and 220 for right.
    float x = px.x + (px.w - text->width) / 2;
    if (request.align == TextAlign::Left) x = px.x;
    if (request.align == TextAlign::Right) x = px.x + px.w - text->width;
    const float y = px.y + (px.h - text->height) / 2;
    // Whole-pixel positions and the rendered size keep the glyphs from being smeared by
    // resampling.
    copy(text->texture,
         {std::round(x), std::round(y), static_cast<float>(text->width),
          static_cast<float>(text->height)},
         label.color, 0, false);
}

void SdlCanvas::drawTextInput(const TextInput& input, const Rect& rect, bool focused) {
    if (rect.w <= 0 || rect.h <= 0 || box_.scale <= 0) return;
    const Rect px = toPixels(rect);
    const float border = std::max(1.0f, 2.5f * box_.scale);
    const Rgba focusColour{52, 132, 235, 255};
    // A field with its own image gets only a focus ring, with a transparent fill so that the image
    // stays visible, and nothing at all while unfocused.
    if (!hasOwnImage(input))
        paintBox(mesh_, px, 10 * box_.scale, {250, 250, 250, 240},
                 focused ? focusColour : Rgba{150, 156, 166, 255}, border);
    else if (focused)
        paintBox(mesh_, px, 10 * box_.scale, {0, 0, 0, 0}, focusColour, border);
    // The box must reach the renderer before the text is copied, or a later flush would paint it
    // over the text.
    flush();

    const bool showPlaceholder = input.text.empty();
    const int pixelSize = static_cast<int>(std::lround(input.fontSize * box_.scale));
    const float pad = std::max(4.0f, 14 * box_.scale);
    const float room = px.w - 2 * pad;
    // The caret stays at the left padding unless real text is drawn, so a placeholder does not
    // push it along.
    float textEnd = px.x + pad;
    // The box is already drawn, so a field too narrow for its padding still shows its frame. At
    // scale 1 the padding is 14 a side, so a field 28 wide or less gets no text and no caret.
    if (room <= 0) return;

    TextRequest request;
    request.text = showPlaceholder ? input.placeholder : input.text;
    request.pixelSize = pixelSize;
    request.align = TextAlign::Left;
    if (const RenderedText* text = text_.render(request)) {
        // A text longer than the field shows its end, where typing happens.
        const int shown = std::min(text->width, static_cast<int>(room));
        // For a text 300 wide in a room of 200, the source starts at 100 and covers the last 200
        // pixels.
        const SDL_Rect src{text->width - shown, 0, shown, text->height};
        const SDL_FRect dst{std::round(px.x + pad), std::round(px.y + (px.h - text->height) / 2),
                            static_cast<float>(shown), static_cast<float>(text->height)};
        const Rgba c = showPlaceholder ? faded(input.color, 0.45f) : input.color;
        SDL_SetTextureColorMod(text->texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(text->texture, c.a);
        SDL_RenderCopyF(renderer_, text->texture, &src, &dst);
        if (!showPlaceholder) textEnd = dst.x + dst.w;
    }
    // The caret blinks with the game time given to beginFrame: it shows at 12.3 and is off at
    // 12.7.
    if (focused && std::fmod(time, 1.0) < 0.6) {
        // Its height comes from the font size and not from the rendered text, so an empty field
        // has a caret of the same height.
        const float caretHeight = 1.15f * pixelSize;
        const SDL_FRect caret{textEnd + 1, px.y + (px.h - caretHeight) / 2,
                              std::max(1.0f, 2 * box_.scale), caretHeight};
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        setColour(renderer_, input.color);
        SDL_RenderFillRectF(renderer_, &caret);
    }
}

}  // namespace platform::sdl
