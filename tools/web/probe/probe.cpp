// Browser probe: proves each piece the game needs works in a page, before the
// game itself is ported. One frame callback draws an SVG through SDL_image,
// CJK text through SDL_ttf, the game's sprites, and a square moved by a
// coroutine; a tap plays a
// synthesised tone through SDL_mixer and counts into an SQLite database kept
// in the browser's storage. State goes to window.probe for the page test.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <sqlite3.h>

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <coroutine>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 360, kHeight = 640;  // portrait, as on a phone

// ---- window.probe: what the page test reads ---------------------------------
EM_JS(void, js_report, (const char* key, double value), {
  (window.probe = window.probe || {})[UTF8ToString(key)] = value;
});
EM_JS(void, js_report_text, (const char* key, const char* value), {
  (window.probe = window.probe || {})[UTF8ToString(key)] = UTF8ToString(value);
});
EM_JS(void, js_save_changed, (), { Module.saveSync.changed(); });

// ---- coroutines: a routine that waits frames, and one that awaits another ---
struct Routine {
  struct promise_type {
    std::coroutine_handle<> continuation;
    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Hands straight over to the awaiting routine (symmetric transfer; needs tail calls).
    struct Final {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto c = h.promise().continuation;
        return c ? c : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    Final final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::abort(); }
  };
  explicit Routine(std::coroutine_handle<promise_type> h) : h(h) {}
  Routine(Routine&& o) noexcept : h(o.h) { o.h = {}; }
  ~Routine() { if (h) h.destroy(); }
  bool await_ready() { return false; }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) {
    h.promise().continuation = awaiting;
    return h;
  }
  void await_resume() {}
  std::coroutine_handle<promise_type> h;
};

std::coroutine_handle<> g_waiting;  // resumed once per frame
struct NextFrame {
  bool await_ready() { return false; }
  void await_suspend(std::coroutine_handle<> h) { g_waiting = h; }
  void await_resume() {}
};

int g_squareX = 0;
long g_steps = 0;

Routine stepRight(int pixels) {  // finishes within the frame it is resumed in
  g_squareX = (g_squareX + pixels) % (kWidth - 40);
  ++g_steps;
  co_return;
}
Routine mover() {
  for (;;) {
    for (int i = 0; i < 4; ++i) co_await stepRight(1);  // hand-over chain
    co_await NextFrame{};
  }
}

// ---- save: SQLite on the IDBFS mount at /save --------------------------------
sqlite3* g_db = nullptr;

bool exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(g_db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
  std::fprintf(stderr, "sqlite: %s\n", err ? err : "?");
  sqlite3_free(err);
  return false;
}

std::string get(const std::string& key) {
  std::string out;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(g_db, "SELECT v FROM kv WHERE k = ?", -1, &st, nullptr);
  sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  return out;
}

bool put(const std::string& key, const std::string& value) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(g_db, "INSERT OR REPLACE INTO kv (k, v) VALUES (?, ?)", -1, &st, nullptr);
  sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, value.c_str(), -1, SQLITE_TRANSIENT);
  bool ok = sqlite3_step(st) == SQLITE_DONE;
  sqlite3_finalize(st);
  if (ok) js_save_changed();
  return ok;
}

// ---- sound: a short falling tone, made in code like the game's --------------
Mix_Chunk* g_tone = nullptr;
std::vector<int16_t> g_toneSamples;

void makeTone(int rate) {
  const int n = rate / 5;  // 0.2 s
  g_toneSamples.resize(n * 2);
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    double t = double(i) / n;
    phase += 2 * M_PI * (880 - 440 * t) / rate;
    auto s = static_cast<int16_t>(std::sin(phase) * (1 - t) * 9000);
    g_toneSamples[2 * i] = g_toneSamples[2 * i + 1] = s;
  }
  g_tone = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(g_toneSamples.data()),
                             static_cast<Uint32>(g_toneSamples.size() * sizeof(int16_t)));
}

// ---- the game's own art: every sprite through SDL_image's SVG loader ----------
std::vector<SDL_Texture*> g_thumbs;  // the first few, drawn as a strip

void rasteriseSprites(SDL_Renderer* renderer) {
  std::vector<std::string> names;
  if (DIR* d = opendir("/sprites")) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n.size() > 4 && n.compare(n.size() - 4, 4, ".svg") == 0) names.push_back(n);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  int ok = 0;
  double t0 = emscripten_get_now();
  for (const auto& n : names) {
    SDL_RWops* rw = SDL_RWFromFile(("/sprites/" + n).c_str(), "rb");
    SDL_Surface* s = rw ? IMG_LoadSVG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s || s->w <= 0 || s->h <= 0) {
      std::fprintf(stderr, "sprite %s: %s\n", n.c_str(), IMG_GetError());
      if (s) SDL_FreeSurface(s);
      continue;
    }
    ++ok;
    if (g_thumbs.size() < 8) g_thumbs.push_back(SDL_CreateTextureFromSurface(renderer, s));
    SDL_FreeSurface(s);
  }
  js_report("spritesFound", static_cast<double>(names.size()));
  js_report("spritesDrawn", ok);
  js_report("spritesMs", emscripten_get_now() - t0);
}

// ---- drawing ------------------------------------------------------------------
SDL_Renderer* g_renderer = nullptr;
SDL_Texture* g_svg = nullptr;
SDL_Texture* g_text = nullptr;
SDL_Texture* g_counter = nullptr;
TTF_Font* g_font = nullptr;
long g_frames = 0;
int g_taps = 0;
bool g_audioOpen = false;

SDL_Texture* textTexture(const std::string& utf8, SDL_Color color) {
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(g_font, utf8.c_str(), color, kWidth - 20);
  if (!s) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(g_renderer, s);
  SDL_FreeSurface(s);
  return t;
}

void drawAt(SDL_Texture* t, int x, int y) {
  if (!t) return;
  SDL_Rect r{x, y, 0, 0};
  SDL_QueryTexture(t, nullptr, nullptr, &r.w, &r.h);
  SDL_RenderCopy(g_renderer, t, nullptr, &r);
}

void refreshCounter() {
  if (g_counter) SDL_DestroyTexture(g_counter);
  g_counter = textTexture("탭 " + std::to_string(g_taps) + " / 保存 " + get("token"), {255, 220, 80, 255});
}

void onTap() {
  ++g_taps;
  put("taps", std::to_string(g_taps));
  js_report("taps", g_taps);
  if (g_audioOpen && g_tone) {
    int ch = Mix_PlayChannel(-1, g_tone, 0);
    js_report("toneChannel", ch);
    js_report("tonePlaying", ch >= 0 && Mix_Playing(ch));
  }
  refreshCounter();
}

void frame() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // A touch also arrives as a mouse press, so a tap is counted once.
    if (e.type == SDL_MOUSEBUTTONDOWN) onTap();
  }
  if (g_waiting) std::exchange(g_waiting, {}).resume();

  SDL_SetRenderDrawColor(g_renderer, 24, 28, 40, 255);
  SDL_RenderClear(g_renderer);
  if (g_svg) {
    SDL_Rect r{kWidth / 2 - 80, 40, 160, 160};
    SDL_RenderCopy(g_renderer, g_svg, nullptr, &r);
  }
  drawAt(g_text, 10, 230);
  drawAt(g_counter, 10, 470);
  for (size_t i = 0; i < g_thumbs.size(); ++i) {
    SDL_Rect r{10 + static_cast<int>(i) * 43, 400, 40, 40};
    SDL_RenderCopy(g_renderer, g_thumbs[i], nullptr, &r);
  }
  SDL_Rect sq{20 + g_squareX, 560, 40, 40};
  SDL_SetRenderDrawColor(g_renderer, 80, 200, 120, 255);
  SDL_RenderFillRect(g_renderer, &sq);
  SDL_RenderPresent(g_renderer);

  if (++g_frames == 1) js_report("firstFrameMs", emscripten_get_now());
  js_report("frames", g_frames);
  js_report("steps", g_steps);
}

Routine g_mover = mover();

}  // namespace

// Called by the page test: stores a value, returns the one read back.
extern "C" EMSCRIPTEN_KEEPALIVE const char* probe_put(const char* key, const char* value) {
  static std::string last;
  last = put(key, value) ? get(key) : std::string();
  if (std::string(key) == "token") refreshCounter();
  return last.c_str();
}
extern "C" EMSCRIPTEN_KEEPALIVE const char* probe_get(const char* key) {
  static std::string last;
  last = get(key);
  return last.c_str();
}

int main() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
    js_report_text("error", SDL_GetError());
    return 1;
  }
  SDL_Window* win = SDL_CreateWindow("probe", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
  g_renderer = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(g_renderer, &info);
  js_report_text("renderer", info.name ? info.name : "none");

  // The audio context stays suspended until the first tap resumes it.
  g_audioOpen = Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) == 0;
  js_report("audioOpen", g_audioOpen);
  if (g_audioOpen) {
    int rate = 0;
    Mix_QuerySpec(&rate, nullptr, nullptr);
    makeTone(rate);
  }

  // Rasterised at twice its size, as for a phone's dense screen.
  SDL_RWops* svgFile = SDL_RWFromFile("/assets/probe.svg", "rb");
  SDL_Surface* svg = svgFile ? IMG_LoadSizedSVG_RW(svgFile, 320, 320) : nullptr;
  if (svgFile) SDL_RWclose(svgFile);
  js_report("svgWidth", svg ? svg->w : 0);
  if (svg) {
    g_svg = SDL_CreateTextureFromSurface(g_renderer, svg);
    SDL_FreeSurface(svg);
  }

  rasteriseSprites(g_renderer);

  TTF_Init();
  g_font = TTF_OpenFontIndex("/fonts/NotoSansCJK-game-Regular.ttc", 22, 0);
  const std::string sample = "아이언 암\n日本語 · 简体中文\nРусский · Tiếng Việt\n1,234 Lv.99 (Max) +5% x10";
  int missing = 0;
  if (g_font) {
    // Every code point of the sample must be in the cut font.
    for (size_t i = 0; i < sample.size();) {
      unsigned char c = sample[i];
      int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      Uint32 cp = len == 1 ? c : c & (0x3F >> (len - 1));
      for (int k = 1; k < len; ++k) cp = (cp << 6) | (sample[i + k] & 0x3F);
      if (cp >= 0x20 && !TTF_GlyphIsProvided32(g_font, cp)) ++missing;
      i += len;
    }
    g_text = textTexture(sample, {235, 235, 245, 255});
  }
  js_report("fontOpen", g_font != nullptr);
  js_report("glyphsMissing", missing);

  bool dbOk = sqlite3_open("/save/probe.db", &g_db) == SQLITE_OK &&
              exec("CREATE TABLE IF NOT EXISTS kv (k TEXT PRIMARY KEY, v TEXT)");
  js_report("dbOpen", dbOk);
  g_taps = std::atoi(get("taps").c_str());
  js_report("taps", g_taps);
  js_report_text("tokenAtStart", get("token").c_str());
  refreshCounter();

  g_mover.h.resume();  // runs to its first frame wait
  emscripten_set_main_loop(frame, 0, 1);
}
