/*
 * Draws strings with SDL2_ttf into white RGBA textures and keeps each one until it has gone
 * undrawn for a while. open() must succeed first: it finds the fonts and starts the library, and
 * until then get() gives null. get() looks a text up by what shapes its picture, and on a miss
 * opens or reuses a font, renders, repacks and uploads. end_frame() advances the count that ages
 * the entries, so it has to run once a frame.
 */
#include "desktop/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <system_error>

namespace desktop {

namespace {
std::optional<std::filesystem::path> search(const std::filesystem::path& root,
                                            const std::string& file) {
    // Errors go into ec instead of being thrown: a root that does not exist, or a failure part way
    // through the walk, ends as not found.
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return std::nullopt;
    for (auto it = std::filesystem::recursive_directory_iterator(
             root, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().filename() == file) return it->path();
    }
    return std::nullopt;
}
}  // namespace

std::optional<std::filesystem::path> find_font(bool bold) {
    const std::string file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::error_code ec;
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF",
                            "/usr/share/fonts/dejavu", "/usr/share/fonts/dejavu-sans-fonts"}) {
        std::filesystem::path p = std::filesystem::path(dir) / file;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    // The fixed paths above cost four file checks; the walks through whole trees come only after
    // those miss.
    std::vector<std::filesystem::path> roots = {"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME"); home && *home)
        roots.push_back(std::filesystem::path(home) / ".local/share/fonts");
    for (const auto& root : roots)
        if (auto found = search(root, file)) return found;
    return std::nullopt;
}

TextCache::~TextCache() {
    for (auto& [key, entry] : entries_) renderer_.release(entry.texture);
    // Fonts have to be closed before TTF_Quit() ends the library they belong to.
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    if (opened_) TTF_Quit();
}

bool TextCache::open(std::string& error) {
    auto regular = find_font(false);
    if (!regular) {
        error = "no DejaVu font found (install fonts-dejavu-core)";
        return false;
    }
    regular_ = *regular;
    // A system with only the regular face draws bold text in it.
    bold_ = find_font(true).value_or(regular_);
    if (TTF_Init() != 0) {
        error = std::string("SDL2_ttf: ") + TTF_GetError();
        return false;
    }
    opened_ = true;
    return true;
}

void TextCache::set_light_hinting(bool light) {
    if (light == light_hinting_) return;
    light_hinting_ = light;
    for (auto& [key, f] : fonts_)
        TTF_SetFontHinting(f, light ? TTF_HINTING_LIGHT : TTF_HINTING_NORMAL);
    // Cached textures still show the old outlines, so they go; pointers get() handed out before
    // this are dead afterwards.
    for (auto& [key, entry] : entries_) renderer_.release(entry.texture);
    entries_.clear();
}

TTF_Font* TextCache::font(int pixel_size, bool bold) {
    auto key = std::make_pair(pixel_size, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont((bold ? bold_ : regular_).c_str(), pixel_size);
    if (f) TTF_SetFontHinting(f, light_hinting_ ? TTF_HINTING_LIGHT : TTF_HINTING_NORMAL);
    // A font that failed to open is stored as null too, so its file is not tried again for this
    // size.
    fonts_[key] = f;
    return f;
}

const TextCache::Entry* TextCache::get(const std::string& text, int pixel_size, bool bold,
                                       int wrap_width, engine::TextAlign align) {
    if (!opened_ || text.empty()) return nullptr;
    // Clamped before the key is made, so sizes 500 and 400 share one entry and one font.
    pixel_size = std::clamp(pixel_size, 4, 400);
    wrap_width = std::max(0, wrap_width);
    Key key{text, pixel_size, bold, wrap_width, static_cast<int>(align)};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.last_used = frame_;
        return it->second.texture ? &it->second : nullptr;
    }
    // Entered before rendering: after a failure below the entry stays with texture 0, and later
    // calls return null at once instead of trying again.
    Entry& entry = entries_[key];
    entry.last_used = frame_;
    TTF_Font* f = font(pixel_size, bold);
    if (!f) return nullptr;
    // The alignment is a setting of the font, which texts of other alignments share, so it is set
    // before each render.
    TTF_SetFontWrappedAlign(f, align == engine::TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == engine::TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                   : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(
        f, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap_width));
    if (!drawn) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (!rgba) return nullptr;
    // Rows of the converted surface may be padded: repack them tightly for the upload.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(rgba->w) *
                                      static_cast<std::size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(static_cast<const unsigned char*>(rgba->pixels) +
                        static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4,
                    pixels.begin() + static_cast<long>(y) * rgba->w * 4);
    SDL_UnlockSurface(rgba);
    entry.width = rgba->w;
    entry.height = rgba->h;
    entry.texture = renderer_.upload_rgba(rgba->w, rgba->h, pixels.data());
    SDL_FreeSurface(rgba);
    return &entry;
}

void TextCache::end_frame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With last_used 10, an entry survives frame 130 (a gap of 120) and goes at frame 131.
        if (frame_ - it->second.last_used > 120) {
            renderer_.release(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace desktop
