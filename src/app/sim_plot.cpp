/*
 * Draws a Plot as SVG text or as a PNG picture from one shared layout. draw() works out the
 * coordinates and sends rectangles, lines, curves and labels to a Painter: SvgPainter writes them
 * as elements into a text stream, RasterPainter sets pixels in an RGB buffer that plotPng() then
 * packs with zlib. Later calls paint over earlier ones, so backgrounds are drawn first. plotSvg()
 * and plotPng() size the canvas with the same height formula as draw(), so a layout change has to
 * be made in all three.
 */
#include "app/sim_plot.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace app {

namespace {

// Pixels. The curves get 1600 - 120 - 260 = 1220 across, between the value labels on the left and
// the legend on the right. A panel and its gap take 370 down, so five panels make a picture 70 + 5
// * 370 + 40 = 1960 high.
constexpr int kWidth = 1600, kPanelHeight = 330, kTop = 70, kLeft = 120, kRight = 260, kGap = 40;

// Where things go: the same layout for both outputs.
struct Painter {
  virtual ~Painter() = default;
  virtual void rect(double x, double y, double w, double h, uint32_t color) = 0;
  virtual void line(double x0, double y0, double x1, double y1, uint32_t color, double width) = 0;
  virtual void text(double x, double y, const std::string& s, uint32_t color, bool right) = 0;
  // Joins neighbouring points, so a single point draws nothing here. SvgPainter writes one element
  // per curve instead.
  virtual void polyline(const std::vector<std::pair<double, double>>& pts, uint32_t color) {
    for (size_t i = 1; i < pts.size(); ++i) line(pts[i - 1].first, pts[i - 1].second, pts[i].first, pts[i].second, color, 2);
  }
};

std::string shortNumber(double v) {
  char buf[32];
  // Zero is tested first because it would otherwise count as tiny and print as 0e+00. 300000
  // becomes 3e+05, while 0.25 stays as it is.
  if (v != 0 && (std::fabs(v) >= 1e5 || std::fabs(v) < 1e-2)) std::snprintf(buf, sizeof buf, "%.0e", v);
  else std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// 1, 2 or 5 times a power of ten, at least `raw`.
double niceStep(double raw) {
  if (!(raw > 0)) return 1;
  // For raw = 17.4, p is 10: 1 * 10 is too small and 2 * 10 fits, so the step is 20. For raw = 70
  // even 5 * 10 is too small and the step is 100.
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * p >= raw) return m * p;
  return 10 * p;
}

// The span of a panel's value axis. On a log panel both ends are exponents, not values: 2 to 5
// stands for 100 to 100000.
struct Range {
  double lo = 0, hi = 1;
};

Range yRange(const PlotPanel& p) {
  // Starts inside out, so the first usable value sets both ends, and a panel without one is
  // recognised below by lo being above hi.
  Range r{INFINITY, -INFINITY};
  for (const PlotSeries& s : p.series)
    for (double v : s.y) {
      // draw() leaves out the same values. The two tests have to agree, or a point could land
      // outside the panel.
      if (!std::isfinite(v) || (p.logY && v <= 0)) continue;
      const double t = p.logY ? std::log10(v) : v;
      r.lo = std::min(r.lo, t);
      r.hi = std::max(r.hi, t);
    }
  if (!(r.lo <= r.hi)) return {0, 1};
  if (p.logY) {
    r.lo = std::floor(r.lo);
    // At least one decade: when every value is 100, both ends are 2 and the top moves to 3, so
    // draw() has a height to divide by.
    r.hi = std::max(r.lo + 1, std::ceil(r.hi));
  } else {
    r.lo = std::min(0.0, r.lo);
    if (r.hi <= r.lo) r.hi = r.lo + 1;
    const double step = niceStep((r.hi - r.lo) / 5);
    // Rounds the top up to whole steps: a highest value of 87 gives step 20 and top 100, one of 11
    // gives step 5 and top 15. The 1e-9 keeps a quotient just over a whole number from adding an
    // empty step.
    r.hi = r.lo + std::ceil((r.hi - r.lo) / step - 1e-9) * step;
  }
  return r;
}

void draw(const Plot& plot, Painter& pt) {
  const double plotW = kWidth - kLeft - kRight;
  // The first and last entries set the axis, so x has to be ascending. The 1e-9 keeps px() from
  // dividing by zero when there is one sample or all share a time; an empty x gives 0 to 1.
  const double x0 = plot.x.empty() ? 0 : plot.x.front(), x1 = plot.x.empty() ? 1 : std::max(plot.x.back(), x0 + 1e-9);
  auto px = [&](double x) { return kLeft + (x - x0) / (x1 - x0) * plotW; };
  const int height = kTop + static_cast<int>(plot.panels.size()) * (kPanelHeight + kGap) + 40;
  pt.rect(0, 0, kWidth, height, 0xFFFFFF);
  pt.text(kLeft, 40, plot.title, 0x1B2440, false);
  for (size_t pi = 0; pi < plot.panels.size(); ++pi) {
    const PlotPanel& panel = plot.panels[pi];
    const double top = kTop + pi * (kPanelHeight + kGap), bottom = top + kPanelHeight - 30;
    const Range r = yRange(panel);
    auto py = [&](double v) {
      const double t = panel.logY ? std::log10(v) : v;
      // The top 20 pixels of the panel stay free: r.hi lands at top + 20 and r.lo on the bottom
      // edge.
      return bottom - (t - r.lo) / (r.hi - r.lo) * (bottom - top - 20);
    };
    pt.rect(kLeft, top, plotW, bottom - top, 0xF4F6FB);
    pt.text(kLeft + 8, top + 22, panel.title + (panel.logY ? " (log)" : ""), 0x1B2440, false);
    // Grid: whole powers of ten on log axes, five steps on linear ones.
    const int steps = panel.logY ? static_cast<int>(r.hi - r.lo)
                                 : static_cast<int>(std::lround((r.hi - r.lo) / niceStep((r.hi - r.lo) / 5)));
    // Thins the grid from 16 steps up: 20 decades give every = 2 and 11 lines instead of 21.
    // Linear axes have at most five steps after yRange(), so they keep them all.
    const int every = std::max(1, steps / 8);
    for (int k = 0; k <= steps; k += every) {
      const double t = r.lo + (r.hi - r.lo) * k / steps;
      const double v = panel.logY ? std::pow(10.0, t) : t;
      const double y = panel.logY ? py(v) : bottom - (t - r.lo) / (r.hi - r.lo) * (bottom - top - 20);
      pt.line(kLeft, y, kLeft + plotW, y, 0xD9DEEA, 1);
      pt.text(kLeft - 8, y + 5, panel.logY ? "1e" + std::to_string(static_cast<int>(std::lround(t))) : shortNumber(v), 0x4A5578,
              true);
    }
    const double step = niceStep((x1 - x0) / 8);
    // Starts at the first multiple of step at or after x0. Repeated addition drifts, so the limit
    // has a small allowance for the last tick and the label is rounded back to a multiple. Zero to
    // ten hours gives 10 / 8 = 1.25, so step 2 and ticks from 0 to 10.
    for (double x = std::ceil(x0 / step) * step; x <= x1 + step * 1e-9; x += step) {
      pt.line(px(x), bottom, px(x), bottom + 6, 0x4A5578, 1);
      pt.text(px(x) - 6, bottom + 24, shortNumber(std::round(x / step) * step), 0x4A5578, false);
    }
    for (const PlotMark& m : plot.marks)
      if (m.panel == static_cast<int>(pi)) pt.line(px(m.x), bottom - 14, px(m.x), bottom, m.color, 2);
    int legend = 0;
    for (const PlotSeries& s : panel.series) {
      std::vector<std::pair<double, double>> pts;
      for (size_t i = 0; i < s.y.size() && i < plot.x.size(); ++i) {
        const double v = s.y[i];
        // A value left out makes no gap: the curve runs straight from the point before it to the
        // one after.
        if (!std::isfinite(v) || (panel.logY && v <= 0)) continue;
        pts.emplace_back(px(plot.x[i]), py(v));
      }
      pt.polyline(pts, s.color);
      const double ly = top + 24 + 26 * legend++;
      pt.rect(kLeft + plotW + 16, ly - 12, 24, 6, s.color);
      pt.text(kLeft + plotW + 48, ly - 4, s.name, 0x1B2440, false);
    }
  }
  pt.text(kLeft + plotW / 2, height - 10, plot.xLabel, 0x1B2440, false);
}

std::string hex(uint32_t c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06X", c & 0xFFFFFF);
  return buf;
}

std::string escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

struct SvgPainter : Painter {
  std::ostringstream out;
  void rect(double x, double y, double w, double h, uint32_t c) override {
    out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << w << "\" height=\"" << h << "\" fill=\"" << hex(c)
        << "\"/>\n";
  }
  void line(double x0, double y0, double x1, double y1, uint32_t c, double w) override {
    out << "<line x1=\"" << x0 << "\" y1=\"" << y0 << "\" x2=\"" << x1 << "\" y2=\"" << y1 << "\" stroke=\"" << hex(c)
        << "\" stroke-width=\"" << w << "\"/>\n";
  }
  void polyline(const std::vector<std::pair<double, double>>& pts, uint32_t c) override {
    if (pts.empty()) return;
    out << "<polyline fill=\"none\" stroke-width=\"2.5\" stroke-linejoin=\"round\" stroke=\"" << hex(c) << "\" points=\"";
    for (auto& [x, y] : pts) out << std::lround(x * 10) / 10.0 << ',' << std::lround(y * 10) / 10.0 << ' ';
    out << "\"/>\n";
  }
  void text(double x, double y, const std::string& s, uint32_t c, bool right) override {
    out << "<text x=\"" << x << "\" y=\"" << y << "\" fill=\"" << hex(c) << "\" font-family=\"sans-serif\" font-size=\"18\""
        << (right ? " text-anchor=\"end\"" : "") << ">" << escaped(s) << "</text>\n";
  }
};

// A 5 x 7 pixel font for the picture's labels (digits, letters, a few signs).
const std::array<uint8_t, 7>* glyph(char c) {
  // Seven rows from the top down, five bits each, with 16 as the leftmost column. Being static,
  // the table outlives the pointers handed out.
  static const std::pair<char, std::array<uint8_t, 7>> font[] = {
      {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},      {'2', {14, 17, 1, 2, 4, 8, 31}},
      {'3', {30, 1, 1, 14, 1, 1, 30}},     {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},
      {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},       {'8', {14, 17, 17, 14, 17, 17, 14}},
      {'9', {14, 17, 17, 15, 1, 2, 12}},   {'.', {0, 0, 0, 0, 0, 12, 12}},      {'-', {0, 0, 0, 31, 0, 0, 0}},
      {'+', {0, 4, 4, 31, 4, 4, 0}},       {'(', {2, 4, 8, 8, 8, 4, 2}},        {')', {8, 4, 2, 2, 2, 4, 8}},
      {'/', {1, 1, 2, 4, 8, 16, 16}},      {':', {0, 12, 12, 0, 12, 12, 0}},    {',', {0, 0, 0, 0, 12, 4, 8}},
      {'a', {0, 0, 14, 1, 15, 17, 15}},    {'b', {16, 16, 22, 25, 17, 17, 30}}, {'c', {0, 0, 14, 16, 16, 17, 14}},
      {'d', {1, 1, 13, 19, 17, 17, 15}},   {'e', {0, 0, 14, 17, 31, 16, 14}},   {'f', {6, 9, 8, 28, 8, 8, 8}},
      {'g', {0, 15, 17, 17, 15, 1, 14}},   {'h', {16, 16, 22, 25, 17, 17, 17}}, {'i', {4, 0, 12, 4, 4, 4, 14}},
      {'j', {2, 0, 6, 2, 2, 18, 12}},      {'k', {16, 16, 18, 20, 24, 20, 18}}, {'l', {12, 4, 4, 4, 4, 4, 14}},
      {'m', {0, 0, 26, 21, 21, 17, 17}},   {'n', {0, 0, 22, 25, 17, 17, 17}},   {'o', {0, 0, 14, 17, 17, 17, 14}},
      {'p', {0, 0, 30, 17, 30, 16, 16}},   {'q', {0, 0, 13, 19, 15, 1, 1}},     {'r', {0, 0, 22, 25, 16, 16, 16}},
      {'s', {0, 0, 14, 16, 14, 1, 30}},    {'t', {8, 8, 28, 8, 8, 9, 6}},       {'u', {0, 0, 17, 17, 17, 19, 13}},
      {'v', {0, 0, 17, 17, 17, 10, 4}},    {'w', {0, 0, 17, 17, 21, 21, 10}},   {'x', {0, 0, 17, 10, 4, 10, 17}},
      {'y', {0, 0, 17, 17, 15, 1, 14}},    {'z', {0, 0, 31, 2, 4, 8, 31}},
  };
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const auto& [k, g] : font)
    if (k == c) return &g;
  // Other characters, a space included, have no shape; text() still moves on by one character for
  // them.
  return nullptr;
}

struct RasterPainter : Painter {
  int w, h;
  std::vector<uint8_t> rgb;
  RasterPainter(int width, int height) : w(width), h(height), rgb(static_cast<size_t>(width) * height * 3, 255) {}
  void dot(int x, int y, uint32_t c) {
    // Clipping happens here alone. The shapes all end in dot(), so they may run over the picture's
    // edge.
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
    p[0] = static_cast<uint8_t>(c >> 16), p[1] = static_cast<uint8_t>(c >> 8), p[2] = static_cast<uint8_t>(c);
  }
  void rect(double x, double y, double rw, double rh, uint32_t c) override {
    for (int yy = static_cast<int>(y); yy < static_cast<int>(y + rh); ++yy)
      for (int xx = static_cast<int>(x); xx < static_cast<int>(x + rw); ++xx) dot(xx, yy, c);
  }
  void line(double ax, double ay, double bx, double by, uint32_t c, double width) override {
    // One step per pixel along the longer side leaves no holes, and the extra one keeps n above
    // zero for a line of no length.
    const int n = static_cast<int>(std::max(std::fabs(bx - ax), std::fabs(by - ay))) + 1;
    const int r = width > 1.5 ? 1 : 0;
    for (int i = 0; i <= n; ++i) {
      const double t = static_cast<double>(i) / n;
      const int x = static_cast<int>(std::lround(ax + (bx - ax) * t)), y = static_cast<int>(std::lround(ay + (by - ay) * t));
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) dot(x + dx, y + dy, c);
    }
  }
  void text(double x, double y, const std::string& s, uint32_t c, bool right) override {
    constexpr int kScale = 2, kAdvance = 6 * kScale;
    // Each character takes 12 pixels, so right-aligned "100" ending at 112 starts at 112 - 36 =
    // 76.
    int cx = static_cast<int>(right ? x - kAdvance * static_cast<double>(s.size()) : x);
    const int top = static_cast<int>(y) - 7 * kScale;
    for (char ch : s) {
      if (const auto* g = glyph(ch))
        for (int row = 0; row < 7; ++row)
          for (int col = 0; col < 5; ++col)
            if ((*g)[row] & (16 >> col)) rect(cx + col * kScale, top + row * kScale, kScale, kScale, c);
      cx += kAdvance;
    }
  }
};

// Appends one PNG chunk. The length counts the data alone, while the checksum covers type and
// data, which is why `start` is taken after the length is written. Both numbers go out with the
// highest byte first.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  const uint32_t n = static_cast<uint32_t>(data.size());
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(n >> s));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(crc >> s));
}

}  // namespace

std::string plotSvg(const Plot& plot) {
  SvgPainter p;
  const int height = kTop + static_cast<int>(plot.panels.size()) * (kPanelHeight + kGap) + 40;
  p.out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << height << "\" viewBox=\"0 0 "
        << kWidth << ' ' << height << "\">\n";
  draw(plot, p);
  // draw() gives a mark a tick but no words, so its label and time are kept as comments in the
  // text.
  for (const PlotMark& m : plot.marks)
    p.out << "<!-- " << escaped(m.label) << " at " << m.x << " -->\n";
  p.out << "</svg>\n";
  return p.out.str();
}

std::vector<uint8_t> plotPng(const Plot& plot) {
  const int height = kTop + static_cast<int>(plot.panels.size()) * (kPanelHeight + kGap) + 40;
  RasterPainter p(kWidth, height);
  draw(plot, p);
  // Each row with filter 0 (none); the flat backgrounds compress to almost nothing.
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(height) * (kWidth * 3 + 1));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), p.rgb.begin() + static_cast<long>(y) * kWidth * 3, p.rgb.begin() + static_cast<long>(y + 1) * kWidth * 3);
  }
  // The worst-case size, so the packed data fits. compress2() changes packedSize to the bytes it
  // used, and the resize cuts off the rest.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6);
  packed.resize(packedSize);
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  for (uint32_t v : {static_cast<uint32_t>(kWidth), static_cast<uint32_t>(height)})
    for (int s = 24; s >= 0; s -= 8) ihdr.push_back(static_cast<uint8_t>(v >> s));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  chunk(out, "IHDR", ihdr);
  chunk(out, "IDAT", packed);
  chunk(out, "IEND", {});
  return out;
}

}  // namespace app
