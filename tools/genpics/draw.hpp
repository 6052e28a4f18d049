// Anti-aliased shapes drawn into one-channel coverage masks (values 0..1, combined by maximum)
// and the text renderer on stb_truetype.
#pragma once
#include <string>
#include <vector>

#include "canvas.hpp"

namespace genpics {

struct Pt {
  float x = 0, y = 0;
};

// Round-capped line segment of radius r (pixels) and intensity a, drawn into channel ch.
void strokeSegment(Pic& m, Pt p0, Pt p1, float r0, float r1, float a0, float a1, int ch = 0);
// Polyline through pts with radius and intensity given per point.
void strokePolyline(Pic& m, const std::vector<Pt>& pts, const std::vector<float>& radius,
                    const std::vector<float>& intensity, int ch = 0);
// Disc with an edge softness of `soft` pixels (1 = plain anti-aliasing).
void disc(Pic& m, Pt c, float r, float a, float soft = 1.f, int ch = 0);

// Text: laid out on one line with the font at `fontFile`, letters `pixelHeight` tall (the
// font's ascent-to-descent height), extra `tracking` pixels between letters, centred
// horizontally on cx with its baseline at baseline. Coverage is added into channel 0.
struct TextBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // ink bounds in pixels
};
TextBox drawText(Pic& m, const std::string& text, const std::string& fontFile, float pixelHeight, float cx,
                 float baseline, float tracking = 0.f);
// Width in pixels that drawText would give the line.
float textWidth(const std::string& text, const std::string& fontFile, float pixelHeight, float tracking = 0.f);

std::string fontPath(const std::string& file);  // in the DejaVu folder of fonts-dejavu-core

}  // namespace genpics
