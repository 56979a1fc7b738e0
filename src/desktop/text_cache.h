#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "desktop/gl_renderer.h"
#include "platform/ui/ui.h"

typedef struct _TTF_Font TTF_Font;

namespace desktop {

// The DejaVu font of this system (regular or bold), searched where Debian and most distributions
// install it.
std::optional<std::filesystem::path> find_font(bool bold);

// Texts drawn by SDL2_ttf into textures (white, tinted when drawn), kept while they are used.
class TextCache {
  public:
    struct Entry {
        TextureId texture = 0;
        int width = 0, height = 0;
        unsigned last_used = 0;
    };

    explicit TextCache(GlRenderer& renderer) : renderer_(renderer) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool open(std::string& error);
    // The text at a pixel size, wrapped at `wrap_width` pixels (0: only at line breaks), its lines
    // aligned as asked. Null for an empty text or one the font cannot draw.
    const Entry* get(const std::string& text, int pixel_size, bool bold, int wrap_width,
                     engine::TextAlign align);
    // Smoother glyph outlines (the high quality preset).
    void set_light_hinting(bool light);
    // Frees the textures not drawn for a few frames (countdowns make a new text every second).
    void end_frame();

  private:
    TTF_Font* font(int pixel_size, bool bold);

    GlRenderer& renderer_;
    std::filesystem::path regular_, bold_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    using Key = std::tuple<std::string, int, bool, int, int>;
    std::map<Key, Entry> entries_;
    unsigned frame_ = 0;
    bool light_hinting_ = false;
    bool opened_ = false;
};

}  // namespace desktop
