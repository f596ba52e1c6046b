#include "frontend/sprite_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <vector>

namespace frontend {

namespace {

// Larger textures cost memory and gain nothing on any phone screen.
constexpr float kMaxTextureSide = 4096;
// A texture grows by at least this factor, so a size animation settles quickly.
constexpr float kGrowStep = 1.25f;
// Art of at least this many pixels (half a screen) lets go of them after this
// many drawn frames (ten seconds) unused.
constexpr int kLargePixels = 1080 * 1920 / 2;
constexpr uint64_t kIdleFrames = 600;

bool readText(const std::filesystem::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// The value of attribute `name` inside the tag text, or empty.
std::string attribute(const std::string& tag, const std::string& name) {
  size_t at = 0;
  while ((at = tag.find(name, at)) != std::string::npos) {
    bool boundary = at == 0 || std::isspace(static_cast<unsigned char>(tag[at - 1]));
    size_t eq = at + name.size();
    while (eq < tag.size() && std::isspace(static_cast<unsigned char>(tag[eq]))) ++eq;
    if (boundary && eq < tag.size() && tag[eq] == '=') {
      size_t q = eq + 1;
      while (q < tag.size() && std::isspace(static_cast<unsigned char>(tag[q]))) ++q;
      if (q < tag.size() && (tag[q] == '"' || tag[q] == '\'')) {
        size_t end = tag.find(tag[q], q + 1);
        if (end != std::string::npos) return tag.substr(q + 1, end - q - 1);
      }
    }
    at += name.size();
  }
  return {};
}

// A length in user units; percentages and physical units are not sizes we can use.
bool plainLength(const std::string& v, float& out) {
  if (v.empty()) return false;
  char* end = nullptr;
  float f = std::strtof(v.c_str(), &end);
  std::string unit(end);
  if (!(f > 0) || !(unit.empty() || unit == "px")) return false;
  out = f;
  return true;
}

// Names are sprite names, never paths: a slash or dot-dot cannot leave the folder.
bool plainName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos;
}

}  // namespace

bool svgNaturalSize(const std::string& svg, float& width, float& height) {
  size_t open = svg.find("<svg");
  if (open == std::string::npos) return false;
  size_t close = svg.find('>', open);
  if (close == std::string::npos) return false;
  const std::string tag = svg.substr(open, close - open);
  float w = 0, h = 0;
  if (plainLength(attribute(tag, "width"), w) && plainLength(attribute(tag, "height"), h)) {
    width = w;
    height = h;
    return true;
  }
  std::istringstream vb(attribute(tag, "viewBox"));
  std::string part;
  float v[4];
  int n = 0;
  while (n < 4 && vb >> part) {
    std::replace(part.begin(), part.end(), ',', ' ');
    v[n++] = std::strtof(part.c_str(), nullptr);
  }
  if (n == 4 && v[2] > 0 && v[3] > 0) {
    width = v[2];
    height = v[3];
    return true;
  }
  return false;
}

std::unordered_map<std::string, SliceInsets> parseSliceTable(const std::string& readme) {
  std::unordered_map<std::string, SliceInsets> out;
  std::istringstream in(readme);
  std::string line;
  while (std::getline(in, line)) {
    // | name | WxH | what | tint | anchor | 9-slice |
    if (line.size() < 2 || line[0] != '|') continue;
    std::vector<std::string> cells;
    std::istringstream row(line.substr(1));
    std::string cell;
    while (std::getline(row, cell, '|')) {
      const size_t b = cell.find_first_not_of(' '), e = cell.find_last_not_of(' ');
      cells.push_back(b == std::string::npos ? std::string() : cell.substr(b, e - b + 1));
    }
    if (cells.size() < 6 || cells[1].find("\xC3\x97")  /* the x of "96x96" */ == std::string::npos) continue;
    const std::string& slice = cells[5];
    char* end = nullptr;
    const float n = std::strtof(slice.c_str(), &end);
    if (!(n > 0) || end == slice.c_str()) continue;
    const std::string rest(end);
    if (rest.find("all sides") != std::string::npos) out[cells[0]] = {n, n};
    else if (rest.find("left/right") != std::string::npos) out[cells[0]] = {n, 0};
    else if (rest.find("top/bottom") != std::string::npos) out[cells[0]] = {0, n};
  }
  return out;
}

SliceInsets SpriteCache::sliceOf(const std::string& name) {
  if (!slicesRead_) {
    slicesRead_ = true;
    std::string readme;
    if (readText(dir_ / "README.md", readme)) slices_ = parseSliceTable(readme);
    // Without the table the shared buttons still keep their corners.
    if (slices_.empty())
      for (const char* b : {"BtnBlue", "BtnRed", "BtnGreen", "BtnYellow", "BtnWhite", "BtnGray"}) slices_[b] = {28, 28};
  }
  auto it = slices_.find(name);
  return it == slices_.end() ? SliceInsets{} : it->second;
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::filesystem::path dir, std::ostream* log)
    : renderer_(renderer), dir_(std::move(dir)), log_(log) {
  SDL_RendererInfo info;
  software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // A 4 x 4 magenta checker, drawn with nearest sampling so it stays sharp.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  if (s) {
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        px[y * (s->pitch / 4) + x] = ((x + y) % 2) ? SDL_MapRGBA(s->format, 255, 0, 255, 255)
                                                   : SDL_MapRGBA(s->format, 60, 0, 60, 255);
    placeholderTex_.reset(SDL_CreateTextureFromSurface(renderer_, s));
    SDL_FreeSurface(s);
    if (placeholderTex_) {
      SDL_SetTextureScaleMode(placeholderTex_.get(), SDL_ScaleModeNearest);
      SDL_SetTextureBlendMode(placeholderTex_.get(), SDL_BLENDMODE_BLEND);
    }
  }
  placeholder_.texture = placeholderTex_.get();
  placeholder_.texWidth = placeholder_.texHeight = 4;
  placeholder_.width = placeholder_.height = 100;
  placeholder_.pixelsPerUnit = 0.04f;
  placeholder_.missing = true;
}

SpriteCache::~SpriteCache() = default;

std::filesystem::path SpriteCache::defaultDir() {
  if (const char* env = std::getenv("IRONARM_ASSETS"); env && *env) return std::filesystem::path(env) / "sprites";
#ifdef IRONARM_ASSET_DIR
  return std::filesystem::path(IRONARM_ASSET_DIR) / "sprites";
#else
  return "assets/sprites";
#endif
}

bool SpriteCache::exists(const std::string& name) const {
  std::error_code ec;
  return plainName(name) && std::filesystem::is_regular_file(dir_ / (name + ".svg"), ec);
}

const SpriteTexture& SpriteCache::placeholder(const std::string& name) {
  if (missing_.insert(name).second && log_) {
    if (plainName(name))
      *log_ << "ironarm: sprite \"" << name << "\" has no readable file in " << dir_.string()
            << "; drawing a magenta placeholder\n";
    else
      *log_ << "ironarm: \"" << name << "\" is not a sprite name; drawing a magenta placeholder\n";
  }
  return placeholder_;
}

SpriteCache::Entry& SpriteCache::load(const std::string& name) {
  auto [it, fresh] = entries_.try_emplace(name);
  Entry& e = it->second;
  if (!fresh) return e;
  e.sprite.missing = true;
  if (!plainName(name)) return e;
  if (!readText(dir_ / (name + ".svg"), e.svg)) return e;
  float w = 0, h = 0;
  if (!svgNaturalSize(e.svg, w, h)) return e;
  e.sprite.width = w;
  e.sprite.height = h;
  const SliceInsets slice = sliceOf(name);
  e.sprite.sliceX = std::min(slice.x, w / 2);
  e.sprite.sliceY = std::min(slice.y, h / 2);
  e.sprite.missing = false;
  return e;
}

void SpriteCache::rasterSize(const Entry& e, float& ppu, int& w, int& h) {
  const float side = std::max(e.sprite.width, e.sprite.height);
  ppu = std::min(ppu, kMaxTextureSide / side);
  w = std::max(1, static_cast<int>(std::ceil(e.sprite.width * ppu - 0.01f)));
  h = std::max(1, static_cast<int>(std::ceil(e.sprite.height * ppu - 0.01f)));
}

void SpriteCache::prepare(const std::string& name, float ppu) {
  Entry& e = load(name);
  ppu = std::max(ppu, 1.0f / 64);
  if (e.sprite.missing) return;
  // Still wanted: large art made ready ahead is not let go of while it waits.
  if (e.sprite.texture) {
    e.lastUsed = frame_;
    return;
  }
  int w = 0, h = 0;
  rasterSize(e, ppu, w, h);
  if (!preparer_) preparer_ = std::make_unique<ArtPreparer>();
  preparer_->add(name, e.svg, w, h, e.opaque);
}

void SpriteCache::prepareForSize(const std::string& name, float w, float h) {
  Entry& e = load(name);
  if (!e.sprite.missing && e.sprite.width > 0 && e.sprite.height > 0)
    prepare(name, std::max(w / e.sprite.width, h / e.sprite.height));
}

void SpriteCache::finishPreparing() {
  if (preparer_) preparer_->finish();
  // Everything asked for is done: it may be taken at once, whatever the frame.
  for (auto& [name, e] : entries_) e.growAsked = kNoFrame;
}

void SpriteCache::rasterise(Entry& e, const std::string& name, float ppu) {
  int w = 0, h = 0;
  rasterSize(e, ppu, w, h);
  RasterisedSvg art;
  if (!(preparer_ && preparer_->take(name, w, h, art))) art = rasteriseSvg(e.svg, w, h, e.opaque);
  install(e, name, std::move(art));
}

void SpriteCache::growLater(Entry& e, const std::string& name, float ppu) {
  if (!preparer_) preparer_ = std::make_unique<ArtPreparer>();
  RasterisedSvg art;
  if (!e.growing.empty()) {
    // Never in the frame that asked for it: a sprite drawn twice in a frame
    // would otherwise change texture halfway, as fast as the worker happens to be.
    if (frame_ == e.growAsked || !preparer_->ready(e.growing, art)) return;  // the smaller texture serves
    e.growing.clear();
    --growing_;
    install(e, name, std::move(art));
    return;
  }
  int w = 0, h = 0;
  rasterSize(e, ppu, w, h);
  e.growing = name + "@" + std::to_string(w) + "x" + std::to_string(h);
  ++growing_;
  e.growAsked = frame_;
  preparer_->addLater(e.growing, e.svg, w, h, e.opaque);
}

bool SpriteCache::adoptSome(std::chrono::steady_clock::time_point until) {
  if (!preparer_) return false;
  std::string name;
  RasterisedSvg art;
  while (std::chrono::steady_clock::now() < until) {
    if (!preparer_->takeAny(name, art)) return false;
    Entry& e = load(name);
    // Drawn meanwhile at its own size: the prepared pixels are not needed.
    if (!e.sprite.missing && !e.sprite.texture) {
      install(e, name, std::move(art));
      e.lastUsed = frame_;
    }
  }
  return true;
}

// The software renderer keeps a streaming texture's pixels where a lock finds
// them: the texture holds the only copy and `pixels` becomes a view of it,
// instead of a second copy kept for baking.
TiledTexture SpriteCache::sharedPixelsTexture(SurfacePtr& pixels, AlphaTiles tiles) {
  TiledTexture out;
  TexturePtr t = streamingCopy(renderer_, pixels.get(), tiles);
  void* px = nullptr;
  int pitch = 0;
  if (!t || SDL_LockTexture(t.get(), nullptr, &px, &pitch) != 0) return makeTiledTexture(renderer_, pixels.get(), std::move(tiles));
  SDL_UnlockTexture(t.get());
  SurfacePtr view(SDL_CreateRGBSurfaceWithFormatFrom(px, pixels->w, pixels->h, 32, pitch, SDL_PIXELFORMAT_ARGB8888));
  if (!view) return makeTiledTexture(renderer_, pixels.get(), std::move(tiles));
  SDL_SetSurfaceBlendMode(view.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
  out.texture = std::move(t);
  out.tiles = std::move(tiles);
  out.width = pixels->w;
  out.height = pixels->h;
  pixels = std::move(view);
  return out;
}

void SpriteCache::install(Entry& e, const std::string& name, RasterisedSvg art) {
  if (!art.pixels) {
    if (log_) *log_ << "ironarm: sprite \"" << name << "\" could not be drawn: " << IMG_GetError() << "\n";
    if (!e.sprite.texture) e.sprite.missing = true;
    e.frozen = true;  // a failed grow keeps the smaller texture and is not retried
    return;
  }
  SurfacePtr pixels = std::move(art.pixels);
  const int tw = pixels->w, th = pixels->h;
  TiledTexture made = software_ ? sharedPixelsTexture(pixels, std::move(art.tiles))
                                : makeTiledTexture(renderer_, pixels.get(), std::move(art.tiles));
  SDL_Texture* t = made.texture.get();
  if (!t) {
    if (log_) *log_ << "ironarm: sprite \"" << name << "\" has no texture: " << SDL_GetError() << "\n";
    if (!e.sprite.texture) e.sprite.missing = true;
    e.frozen = true;
    return;
  }
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  e.owned = std::move(made.texture);
  e.sprite.texture = t;
  e.sprite.texWidth = tw;
  e.sprite.texHeight = th;
  e.sprite.pixelsPerUnit = std::min(tw / e.sprite.width, th / e.sprite.height);
  e.sprite.tiles = std::move(made.tiles);
  e.opaque = e.opaque || e.sprite.tiles.allSolid();
  e.pixels = std::move(pixels);
  e.sprite.pixels = e.pixels.get();
  ++rasterisations_;
}

const SpriteTexture* SpriteCache::peek(const std::string& name) const {
  auto it = entries_.find(name);
  return it == entries_.end() || !it->second.sprite.texture ? nullptr : &it->second.sprite;
}

bool SpriteCache::describe(const std::string& name, SpriteInfo& out) {
  Entry& e = load(name);
  if (e.sprite.missing) return false;
  out = {e.sprite.width, e.sprite.height, {e.sprite.sliceX, e.sprite.sliceY}};
  return true;
}

const SpriteTexture& SpriteCache::getForSize(const std::string& name, float w, float h, bool growBehind) {
  Entry& e = load(name);
  if (e.sprite.missing) return placeholder(name);
  return get(name, std::max(w / e.sprite.width, h / e.sprite.height), growBehind);
}

size_t SpriteCache::pixels() const {
  size_t n = 0;
  for (const auto& [name, e] : entries_)
    if (e.sprite.texture) n += static_cast<size_t>(e.sprite.texWidth) * e.sprite.texHeight;
  return n;
}

void SpriteCache::endFrame() {
  if (++frame_ % 60 != 0) return;
  for (auto& [name, e] : entries_) {
    if (!e.sprite.texture || e.lastUsed + kIdleFrames >= frame_ || e.sprite.texWidth * e.sprite.texHeight < kLargePixels)
      continue;
    e.sprite.texture = nullptr;
    e.sprite.pixels = nullptr;
    e.sprite.texWidth = e.sprite.texHeight = 0;
    e.sprite.pixelsPerUnit = 0;
    e.sprite.tiles = {};
    e.pixels.reset();
    e.owned.reset();
  }
}

const SpriteTexture& SpriteCache::get(const std::string& name, float ppu, bool growBehind) {
  Entry& e = load(name);
  if (e.sprite.missing) return placeholder(name);
  e.lastUsed = frame_;
  ppu = std::max(ppu, 1.0f / 64);
  if (!e.sprite.texture) {
    rasterise(e, name, ppu);
  } else if (e.sprite.pixelsPerUnit < ppu * 0.98f) {
    const float side = std::max(e.sprite.width, e.sprite.height);
    const bool canGrow = e.sprite.texWidth < kMaxTextureSide && e.sprite.texHeight < kMaxTextureSide &&
                         e.sprite.pixelsPerUnit * side < kMaxTextureSide - 1;
    if (canGrow && !e.frozen) {
      const float target = std::max(ppu, e.sprite.pixelsPerUnit * kGrowStep);
      // A backdrop takes a quarter of a second to rasterise at twice the
      // screen: while the camera zooms in it is drawn stretched and grows on
      // the worker thread, instead of stopping the game for it.
      if (growBehind || e.sprite.texWidth * e.sprite.texHeight >= kLargePixels) growLater(e, name, target);
      else rasterise(e, name, target);
    }
  }
  if (e.sprite.missing || !e.sprite.texture) return placeholder(name);
  return e.sprite;
}

}  // namespace frontend
