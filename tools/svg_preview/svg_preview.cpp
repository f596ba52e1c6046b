// Build: g++ -std=c++20 -O2 -Wall -Wextra tools/svg_preview/svg_preview.cpp -o /tmp/svg_preview $(sdl2-config --cflags --libs) -lSDL2_image -lSDL2_ttf
//
// Throwaway checker for the sprite art: rasterises SVGs with SDL_image's own
// loader (the one the game uses), so what we see here is what the game draws.
//
//   svg_preview one IN.svg OUT.png [W [H]]
//       one sprite at W x H (default: the SVG's own size).
//   svg_preview sheet OUT.png CELL COLS ITEM...
//       contact sheet (PNG renders may be listed too), each sprite fitted into a CELL x CELL box on a checker,
//       labelled with its file name. ITEM is file.svg or file.svg#RRGGBB
//       (multiply tint, as the game tints).
//   svg_preview compose OUT.png W H [#RRGGBB] ITEM...
//       layers sprites onto one W x H canvas in order; ITEM is
//       file.svg@X,Y,SCALE[,DEG[,AX,AY]][#RRGGBB] placing the sprite's anchor
//       (AX,AY in its viewBox units, default its top-left) at X,Y, scaled and
//       rotated about the anchor (a negative SCALE mirrors it). A leading #RRGGBB fills the background.
//   svg_preview slice OUT.png W H INSET ITEM
//       nine-slice stretch of one sprite to W x H with corner INSET (viewBox px).
//
// Not part of the game build.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Item {
    std::string path;
    bool tinted = false;
    Uint8 r = 255, g = 255, b = 255;
};

Item parseItem(std::string s) {
    Item it;
    auto hash = s.rfind('#');
    if (hash != std::string::npos && s.size() - hash == 7) {
        unsigned v = std::strtoul(s.c_str() + hash + 1, nullptr, 16);
        it.tinted = true;
        it.r = (v >> 16) & 255;
        it.g = (v >> 8) & 255;
        it.b = v & 255;
        s.resize(hash);
    }
    it.path = s;
    return it;
}

SDL_Surface* loadSvg(const std::string& path, int w, int h) {
    if (path.size() > 4 && path.substr(path.size() - 4) == ".png") {
        // Earlier renders can be laid out on a sheet too.
        SDL_Surface* png = IMG_Load(path.c_str());
        if (!png) return nullptr;
        SDL_Surface* c = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(png);
        if (w <= 0 || h <= 0 || (w == c->w && h == c->h)) return c;
        double k = std::min(double(w) / c->w, double(h) / c->h);
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, int(c->w * k)), std::max(1, int(c->h * k)), 32,
                                                          SDL_PIXELFORMAT_RGBA32);
        SDL_SetSurfaceBlendMode(c, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(c, nullptr, out, nullptr);
        SDL_FreeSurface(c);
        return out;
    }
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return nullptr;
    }
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!s) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

// The SVG's own size, read by loading it unscaled.
bool svgSize(const std::string& path, int& w, int& h) {
    SDL_Surface* s = loadSvg(path, 0, 0);
    if (!s) return false;
    w = s->w;
    h = s->h;
    SDL_FreeSurface(s);
    return true;
}

SDL_Surface* newCanvas(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
}

void fill(SDL_Surface* s, Uint8 r, Uint8 g, Uint8 b) {
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
}

void checker(SDL_Surface* s, SDL_Rect area) {
    const int sq = 12;
    for (int y = area.y; y < area.y + area.h; y += sq)
        for (int x = area.x; x < area.x + area.w; x += sq) {
            bool dark = ((x - area.x) / sq + (y - area.y) / sq) % 2;
            SDL_Rect r{x, y, std::min(sq, area.x + area.w - x), std::min(sq, area.y + area.h - y)};
            Uint8 v = dark ? 150 : 190;
            SDL_FillRect(s, &r, SDL_MapRGBA(s->format, v, v, v + 10, 255));
        }
}

// Source-over blend of src (RGBA32, straight alpha) into dst with a multiply
// tint, a transform (scale + rotation about anchor) and nearest-free bilinear
// sampling done by inverse mapping.
void blit(SDL_Surface* dst, SDL_Surface* src, const Item& it, double x, double y, double scale,
          double deg, double ax, double ay) {
    const double rad = deg * M_PI / 180.0;
    const double c = std::cos(rad), sn = std::sin(rad);
    // Bounding box of the transformed source.
    double corners[4][2] = {{0, 0}, {double(src->w), 0}, {0, double(src->h)}, {double(src->w), double(src->h)}};
    double minx = 1e9, miny = 1e9, maxx = -1e9, maxy = -1e9;
    for (auto& p : corners) {
        double px = (p[0] - ax) * scale, py = (p[1] - ay) * scale;
        double qx = x + px * c - py * sn, qy = y + px * sn + py * c;
        minx = std::min(minx, qx); maxx = std::max(maxx, qx);
        miny = std::min(miny, qy); maxy = std::max(maxy, qy);
    }
    auto* sp = static_cast<Uint8*>(src->pixels);
    auto* dp = static_cast<Uint8*>(dst->pixels);
    for (int dy = std::max(0, int(miny)); dy < std::min(dst->h, int(maxy) + 1); ++dy)
        for (int dx = std::max(0, int(minx)); dx < std::min(dst->w, int(maxx) + 1); ++dx) {
            double rx = dx + 0.5 - x, ry = dy + 0.5 - y;
            double ux = (rx * c + ry * sn) / scale + ax, uy = (-rx * sn + ry * c) / scale + ay;
            int sx = int(std::floor(ux)), sy = int(std::floor(uy));
            if (sx < 0 || sy < 0 || sx >= src->w || sy >= src->h) continue;
            Uint8* s = sp + sy * src->pitch + sx * 4;
            double a = s[3] / 255.0;
            if (a <= 0) continue;
            double r = s[0], g = s[1], b = s[2];
            if (it.tinted) { r = r * it.r / 255; g = g * it.g / 255; b = b * it.b / 255; }
            Uint8* d = dp + dy * dst->pitch + dx * 4;
            double da = d[3] / 255.0, oa = a + da * (1 - a);
            d[0] = Uint8((r * a + d[0] * da * (1 - a)) / oa);
            d[1] = Uint8((g * a + d[1] * da * (1 - a)) / oa);
            d[2] = Uint8((b * a + d[2] * da * (1 - a)) / oa);
            d[3] = Uint8(oa * 255);
        }
}

TTF_Font* openFont() {
    const char* candidates[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf"};
    for (auto* f : candidates)
        if (TTF_Font* font = TTF_OpenFont(f, 13)) return font;
    return nullptr;
}

void label(SDL_Surface* dst, TTF_Font* font, const std::string& text, int x, int y) {
    if (!font) return;
    SDL_Surface* t = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!t) return;
    SDL_Rect r{x, y, t->w, t->h};
    SDL_BlitSurface(t, nullptr, dst, &r);
    SDL_FreeSurface(t);
}

std::string baseName(const std::string& p) {
    auto s = p.rfind('/');
    std::string b = s == std::string::npos ? p : p.substr(s + 1);
    if (b.size() > 4 && b.substr(b.size() - 4) == ".svg") b.resize(b.size() - 4);
    return b;
}

int save(SDL_Surface* s, const char* out) {
    if (IMG_SavePNG(s, out) != 0) {
        std::fprintf(stderr, "save %s: %s\n", out, IMG_GetError());
        return 1;
    }
    return 0;
}

int cmdOne(int argc, char** argv) {
    if (argc < 4) return 2;
    int w = argc > 4 ? std::atoi(argv[4]) : 0, h = argc > 5 ? std::atoi(argv[5]) : 0;
    if (w > 0 && h == 0) h = w * 100;  // fit by width
    SDL_Surface* s = loadSvg(argv[2], w, h);
    if (!s) return 1;
    int rc = save(s, argv[3]);
    SDL_FreeSurface(s);
    return rc;
}

int cmdSheet(int argc, char** argv) {
    if (argc < 6) return 2;
    const char* out = argv[2];
    int cell = std::atoi(argv[3]), cols = std::atoi(argv[4]);
    std::vector<Item> items;
    for (int i = 5; i < argc; ++i) items.push_back(parseItem(argv[i]));
    int rows = (int(items.size()) + cols - 1) / cols;
    const int pad = 8, lab = 18;
    SDL_Surface* sheet = newCanvas(cols * (cell + pad) + pad, rows * (cell + pad + lab) + pad);
    fill(sheet, 27, 36, 64);
    TTF_Font* font = openFont();
    for (size_t i = 0; i < items.size(); ++i) {
        int cx = pad + int(i % cols) * (cell + pad), cy = pad + int(i / cols) * (cell + pad + lab);
        SDL_Rect area{cx, cy, cell, cell};
        checker(sheet, area);
        int w = 0, h = 0;
        if (svgSize(items[i].path, w, h)) {
            double k = std::min(double(cell) / w, double(cell) / h);
            int tw = std::max(1, int(w * k)), th = std::max(1, int(h * k));
            if (SDL_Surface* s = loadSvg(items[i].path, tw, th)) {
                blit(sheet, s, items[i], cx + (cell - s->w) / 2.0, cy + (cell - s->h) / 2.0, 1, 0, 0, 0);
                SDL_FreeSurface(s);
            }
        }
        label(sheet, font, baseName(items[i].path), cx, cy + cell + 1);
    }
    int rc = save(sheet, out);
    SDL_FreeSurface(sheet);
    if (font) TTF_CloseFont(font);
    return rc;
}

int cmdCompose(int argc, char** argv) {
    if (argc < 6) return 2;
    const char* out = argv[2];
    int W = std::atoi(argv[3]), H = std::atoi(argv[4]);
    SDL_Surface* canvas = newCanvas(W, H);
    int first = 5;
    if (argv[5][0] == '#') {
        Item bg = parseItem(std::string("x") + argv[5]);
        fill(canvas, bg.r, bg.g, bg.b);
        ++first;
    } else {
        checker(canvas, SDL_Rect{0, 0, W, H});
    }
    for (int i = first; i < argc; ++i) {
        std::string arg = argv[i];
        auto at = arg.find('@');
        if (at == std::string::npos) continue;
        Item it = parseItem(arg.substr(0, at) + [&] {
            auto h = arg.rfind('#');
            return h != std::string::npos && h > at ? arg.substr(h) : std::string();
        }());
        std::string nums = arg.substr(at + 1);
        if (auto h = nums.rfind('#'); h != std::string::npos) nums.resize(h);
        double v[6] = {0, 0, 1, 0, 0, 0};
        int n = std::sscanf(nums.c_str(), "%lf,%lf,%lf,%lf,%lf,%lf", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
        if (n < 3) v[2] = 1;
        int w = 0, h = 0;
        if (!svgSize(it.path, w, h)) continue;
        // Rasterise at the final scale so edges stay crisp, then place 1:1.
        // A negative scale mirrors the sprite (and its anchor) left to right.
        bool flip = v[2] < 0;
        double s = std::fabs(v[2]);
        SDL_Surface* src = loadSvg(it.path, std::max(1, int(std::ceil(w * s))), std::max(1, int(std::ceil(h * s))));
        if (!src) continue;
        double ax = v[4] * s;
        if (flip) {
            auto* px = static_cast<Uint32*>(src->pixels);
            for (int y = 0; y < src->h; ++y) {
                Uint32* row = px + y * (src->pitch / 4);
                for (int x = 0; x < src->w / 2; ++x) std::swap(row[x], row[src->w - 1 - x]);
            }
            ax = src->w - ax;
        }
        blit(canvas, src, it, v[0], v[1], 1, v[3], ax, v[5] * s);
        SDL_FreeSurface(src);
    }
    int rc = save(canvas, out);
    SDL_FreeSurface(canvas);
    return rc;
}

int cmdSlice(int argc, char** argv) {
    if (argc < 7) return 2;
    const char* out = argv[2];
    int W = std::atoi(argv[3]), H = std::atoi(argv[4]), inset = std::atoi(argv[5]);
    Item it = parseItem(argv[6]);
    SDL_Surface* src = loadSvg(it.path, 0, 0);
    if (!src) return 1;
    SDL_Surface* canvas = newCanvas(W, H);
    checker(canvas, SDL_Rect{0, 0, W, H});
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    int sx[4] = {0, inset, src->w - inset, src->w}, sy[4] = {0, inset, src->h - inset, src->h};
    int dx[4] = {0, inset, W - inset, W}, dy[4] = {0, inset, H - inset, H};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            SDL_Rect s{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
            SDL_Rect d{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            SDL_BlitScaled(src, &s, canvas, &d);
        }
    int rc = save(canvas, out);
    SDL_FreeSurface(src);
    SDL_FreeSurface(canvas);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: svg_preview one|sheet|compose|slice ... (see the comment at the top)\n");
        return 2;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "init: %s\n", SDL_GetError());
        return 1;
    }
    std::string cmd = argv[1];
    int rc = cmd == "one" ? cmdOne(argc, argv)
           : cmd == "sheet" ? cmdSheet(argc, argv)
           : cmd == "compose" ? cmdCompose(argc, argv)
           : cmd == "slice" ? cmdSlice(argc, argv)
           : 2;
    if (rc == 2) std::fprintf(stderr, "bad arguments for %s\n", cmd.c_str());
    TTF_Quit();
    SDL_Quit();
    return rc;
}
