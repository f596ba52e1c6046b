#pragma once
// Charts of a simulated run: stacked panels sharing one time axis, lines on
// linear or log axes, and marks for the moments that matter. Written as SVG
// (text, for reading and diffing) and as PNG (a picture anyone can open).
#include <cstdint>
#include <string>
#include <vector>

namespace app {

struct PlotSeries {
  std::string name;
  uint32_t color = 0x3D8BFF;  // 0xRRGGBB
  std::vector<double> y;      // one value per x
};

struct PlotPanel {
  std::string title;
  bool logY = false;  // values that grow without bound; zero and below are left out
  std::vector<PlotSeries> series;
};

struct PlotMark {
  double x = 0;
  int panel = 0;  // the panel whose foot carries the tick
  uint32_t color = 0;
  std::string label;
};

struct Plot {
  std::string title;
  std::string xLabel;
  std::vector<double> x;
  std::vector<PlotPanel> panels;
  std::vector<PlotMark> marks;
};

std::string plotSvg(const Plot& plot);
// The encoded PNG file.
std::vector<uint8_t> plotPng(const Plot& plot);

}  // namespace app
