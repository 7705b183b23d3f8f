// Text on the device context: fonts realised at the mapping, metrics in logical units, text
// output as filled glyph outlines (or glyph outlines joining an open path), and formatted text.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/dc.h"
#include "platform/gdi/font_database.h"

namespace plat {

namespace {

// A length (no sign) from one axis' extents to the other's.
int Length(long long v, int num, int den) { return std::abs(ScaleRound(std::llabs(v), std::abs(num), std::abs(den))); }

// Device pixels back to logical units, the sign kept.
int LogX(const Mapping& m, long long d) {
  // Length drops the signs of both extents, so a flipped axis does not turn a positive length
  // negative. With a window extent of 1000 over a viewport extent of 500, 30 pixels give 60 and
  // -30 gives -60. Callers that need the axis direction multiply by SignX or SignY.
  const int v = Length(d, m.windowExt.cx, m.viewportExt.cx);
  return d < 0 ? -v : v;
}
int LogY(const Mapping& m, long long d) {
  const int v = Length(d, m.windowExt.cy, m.viewportExt.cy);
  return d < 0 ? -v : v;
}
int DevX(const Mapping& m, long long l) {
  const int v = Length(l, m.viewportExt.cx, m.windowExt.cx);
  return l < 0 ? -v : v;
}
// +1 when logical units grow the way device pixels do on an axis, -1 when they run against them.
int SignX(const Mapping& m) { return (m.viewportExt.cx < 0) == (m.windowExt.cx < 0) ? 1 : -1; }
int SignY(const Mapping& m) { return (m.viewportExt.cy < 0) == (m.windowExt.cy < 0) ? 1 : -1; }

TextMetrics ToLogical(const Mapping& m, const TextMetrics& d) {
  // The copy carries over the fields that are not lengths; those below are then scaled, each by
  // the extents of its own axis.
  TextMetrics t = d;
  t.tmHeight = LogY(m, d.tmHeight);
  t.tmAscent = LogY(m, d.tmAscent);
  t.tmDescent = LogY(m, d.tmDescent);
  t.tmInternalLeading = LogY(m, d.tmInternalLeading);
  t.tmExternalLeading = LogY(m, d.tmExternalLeading);
  t.tmAveCharWidth = LogX(m, d.tmAveCharWidth);
  t.tmMaxCharWidth = LogX(m, d.tmMaxCharWidth);
  t.tmOverhang = LogX(m, d.tmOverhang);
  return t;
}

DevicePath RectFigure(double left, double top, double right, double bottom) {
  auto fix = [](double v) { return static_cast<std::int32_t>(std::lround(v * 16)); };
  DevicePath p;
  p.MoveTo({fix(left), fix(top)});
  p.LineTo({fix(right), fix(top)});
  p.LineTo({fix(right), fix(bottom)});
  p.LineTo({fix(left), fix(bottom)});
  p.CloseFigure();
  return p;
}

}  // namespace

// Sizes the font for the mapping in force at each call, so a changed mapping takes effect at the
// next one. The result is null when a cell height is asked for and no face was resolved, so
// callers test it before use.
std::shared_ptr<const FontInstance> Dc::RealizedFont() const {
  const std::shared_ptr<const Font> font = state_.font ? state_.font : Font::Stock(SYSTEM_FONT);
  const LogFont& lf = font->GetLogFont();
  const Mapping& m = state_.map;
  int em;
  if (lf.lfHeight == 0) {
    // A point is 1/72 inch: at 96 pixels per inch this gives 16.
    em = static_cast<int>(std::lround(12.0 * GetDeviceCaps(LOGPIXELSY) / 72.0));  // 12 points
  } else {
    const int height = Length(lf.lfHeight, m.viewportExt.cy, m.windowExt.cy);
    if (lf.lfHeight < 0) {
      // A negative height already names the em, so it needs scaling but no font tables.
      em = height;
    } else {
      // A cell height: the em that gives the face's Windows ascent plus descent that height.
      const ResolvedFace& r = font->Resolved();
      if (!r.face) return nullptr;
      const FaceTables& t = r.face->Tables();
      // A cell height of 20 pixels, with 2048 units per em and an ascent plus descent of 2560,
      // gives an em of 16.
      em = static_cast<int>(std::lround(static_cast<double>(height) * t.unitsPerEm / (t.winAscent + t.winDescent)));
    }
  }
  // Zero means that no width was asked for, so a requested width that scales to nothing is raised
  // to 1 to stay distinct from it.
  const int width = lf.lfWidth == 0 ? 0 : std::max(1, Length(lf.lfWidth, m.viewportExt.cx, m.windowExt.cx));
  return font->Realize(std::max(1, em), width);
}

bool Dc::GetTextMetrics(TextMetrics* metrics) const {
  const auto font = RealizedFont();
  if (!font || !metrics) return false;
  *metrics = ToLogical(state_.map, font->Metrics());
  // The aspect fields are device resolutions, not lengths, so they are set after the conversion
  // and stay unscaled.
  metrics->tmDigitizedAspectX = GetDeviceCaps(LOGPIXELSX);
  metrics->tmDigitizedAspectY = GetDeviceCaps(LOGPIXELSY);
  return true;
}

unsigned Dc::GetOutlineTextMetrics(OutlineTextMetrics* metrics) const {
  const auto font = RealizedFont();
  if (!font) return 0;
  // Without a buffer the call just reports the size needed.
  if (!metrics) return font->OutlineMetrics().otmSize;
  const Mapping& m = state_.map;
  // Refers into the font instance, which `font` keeps alive until the return. The conversions read
  // from here and not from `o`, so no value is scaled twice.
  const OutlineTextMetrics& d = font->OutlineMetrics();
  OutlineTextMetrics& o = *metrics;
  o = d;
  // Replaces the device-unit text metrics that the copy above brought in.
  GetTextMetrics(&o.otmTextMetrics);
  o.otmAscent = LogY(m, d.otmAscent);
  o.otmDescent = LogY(m, d.otmDescent);
  o.otmLineGap = static_cast<unsigned>(LogY(m, d.otmLineGap));
  o.otmsCapEmHeight = static_cast<unsigned>(LogY(m, d.otmsCapEmHeight));
  o.otmsXHeight = static_cast<unsigned>(LogY(m, d.otmsXHeight));
  o.otmrcFontBox = Rect{LogX(m, d.otmrcFontBox.left), LogY(m, d.otmrcFontBox.top), LogX(m, d.otmrcFontBox.right),
                        LogY(m, d.otmrcFontBox.bottom)};
  o.otmMacAscent = LogY(m, d.otmMacAscent);
  o.otmMacDescent = LogY(m, d.otmMacDescent);
  o.otmMacLineGap = static_cast<unsigned>(LogY(m, d.otmMacLineGap));
  o.otmsStrikeoutSize = static_cast<unsigned>(LogY(m, d.otmsStrikeoutSize));
  o.otmsStrikeoutPosition = LogY(m, d.otmsStrikeoutPosition);
  o.otmsUnderscoreSize = LogY(m, d.otmsUnderscoreSize);
  o.otmsUnderscorePosition = LogY(m, d.otmsUnderscorePosition);
  return o.otmSize;
}

std::u16string Dc::GetTextFace() const {
  const std::shared_ptr<const Font> font = state_.font ? state_.font : Font::Stock(SYSTEM_FONT);
  return font->FaceUsed();
}

Size Dc::GetTextExtent(std::u16string_view text) const {
  Size s;
  GetTextExtentPoint32(text, &s);
  return s;
}

bool Dc::GetTextExtentPoint32(std::u16string_view text, Size* size) const {
  const auto font = RealizedFont();
  if (!font || !size) return false;
  // Layout works in device pixels: the logical character extra is converted on the way in and the
  // total on the way out.
  const GlyphRun run = LayoutRun(*font, text, DevX(state_.map, state_.textCharacterExtra));
  size->cx = std::abs(LogX(state_.map, run.Total()));
  // The height is that of one line whatever the text holds, so an empty string still has a height.
  size->cy = std::abs(LogY(state_.map, font->Metrics().tmHeight));
  return true;
}

bool Dc::TextOut(int x, int y, std::u16string_view text) { return ExtTextOut(x, y, 0, nullptr, text); }

bool Dc::ExtTextOut(int x, int y, unsigned options, const Rect* rect, std::u16string_view text,
                    std::span<const int> dx) {
  const bool updateCp = (state_.textAlign & TA_UPDATECP) != 0;
  // Under TA_UPDATECP the x and y arguments are ignored and the text starts at the current
  // position.
  const Point ref = LPtoDP(updateCp ? state_.currentPos : Point{x, y});
  std::vector<int> deviceDx;
  if (!dx.empty()) {
    // Each advance is rounded by itself, so the sum can differ from the scaled total: three
    // advances of 3 at a scale of 2/5 give 1 + 1 + 1, not 4. Surplus entries are dropped, and a
    // short array is allowed.
    for (std::size_t i = 0; i < text.size() && i < dx.size(); ++i) deviceDx.push_back(DevX(state_.map, dx[i]));
  }
  Rect deviceRect;
  if (rect) deviceRect = LPtoDP(*rect).Normalized();
  long long advanced = 0;
  if (!OutputText(ref, state_.textAlign, options, rect ? &deviceRect : nullptr, text, dx.empty() ? nullptr : &deviceDx,
                  &advanced))
    return false;
  if (updateCp) {
    // The current position moves to the far end of the run (the start for right alignment).
    const unsigned h = state_.textAlign & TA_CENTER;
    // Centred text leaves the current position where it was.
    if (h != TA_CENTER) {
      // Needs no null test: OutputText fails without a font and has just succeeded in the same
      // state.
      const auto font = RealizedFont();
      const TextFrame f = TextFrame::At(ref.x, ref.y, font->Description().lfEscapement);
      const double step = h == TA_RIGHT ? -static_cast<double>(advanced) : static_cast<double>(advanced);
      // The step follows the line's direction, so rotated text moves the position along its slope.
      state_.currentPos = DPtoLP(Point{static_cast<int>(std::lround(ref.x + step * f.ax)),
                                       static_cast<int>(std::lround(ref.y + step * f.ay))});
    }
  }
  return true;
}

// The common road of ExtTextOut and DrawText, with the reference point, rectangle and advances
// already in device units. It settles the advances, then the baseline origin, and then either
// extends the open path or paints from back to front: opaque rectangle, text background, glyphs.
bool Dc::OutputText(Point ref, unsigned align, unsigned options, const Rect* deviceRect, std::u16string_view text,
                    const std::vector<int>* dx, long long* advanced) {
  const auto font = RealizedFont();
  if (!font) return false;
  const TextMetrics& tm = font->Metrics();
  const int escapement = font->Description().lfEscapement;
  const GlyphRun run = LayoutRun(*font, text, DevX(state_.map, state_.textCharacterExtra));
  // Given advances replace the font's (and the character extra); units they do not cover keep
  // the font's own.
  std::vector<int> advances = run.advances;
  // For five units and three given advances, the first three are replaced and the last two stay as
  // laid out.
  if (dx) std::copy_n(dx->begin(), std::min(dx->size(), advances.size()), advances.begin());
  long long total = 0;
  for (int a : advances) total += a;
  if (advanced) *advanced = total;

  // The baseline start: the reference point moved by the alignment along and across the line.
  double u = 0, v = 0;
  switch (align & TA_CENTER) {
    case TA_RIGHT: u = -static_cast<double>(total); break;
    case TA_CENTER: u = -static_cast<double>(total / 2); break;
    default: break;
  }
  // v moves from the reference point to the baseline, positive towards the descent. For unrotated
  // top-aligned text at y 100 with an ascent of 12, the baseline is at 112; bottom alignment moves
  // it up by the descent instead. TA_BASELINE contains the TA_BOTTOM bit, so it serves as the
  // mask.
  switch (align & TA_BASELINE) {
    case TA_BASELINE: break;
    case TA_BOTTOM: v = -tm.tmDescent; break;
    default: v = tm.tmAscent; break;
  }
  const TextFrame at = TextFrame::At(ref.x, ref.y, escapement);
  const Point origin{static_cast<int>(std::lround(ref.x + u * at.ax + v * at.dx)),
                     static_cast<int>(std::lround(ref.y + u * at.ay + v * at.dy))};
  // Built again at the rounded origin, so that outlines start on the same pixel as text the
  // backend draws from `origin`.
  const TextFrame frame = TextFrame::At(origin.x, origin.y, escapement);

  // Path output returns before the rectangle options are looked at, so neither ETO_OPAQUE nor
  // ETO_CLIPPED affects it.
  if (pathState_ == PathState::Open) {
    if (state_.bkMode == OPAQUE) path_.Append(RunCell(*font, frame, static_cast<double>(total)));
    path_.Append(RunOutline(*font, run, advances, frame));
    return true;
  }

  DrawAttributes attrs = CurrentAttributes();
  if ((options & ETO_OPAQUE) && deviceRect)
    backend_->PatBlt(*deviceRect, PATCOPY, Brush::Solid(attrs.bkColor), attrs);
  if ((options & ETO_CLIPPED) && deviceRect) {
    const Region box = Region::FromRect(*deviceRect);
    // Narrows the clip in this call's copy of the attributes; the device context keeps its own.
    attrs.clip = std::make_shared<const Region>(attrs.clip ? Region::Combine(*attrs.clip, box, RGN_AND) : box);
  }
  // Copied after the clip is narrowed, so the background and the outline fallback are clipped too.
  DrawAttributes fill = attrs;
  fill.pen = Pen::Create(PS_NULL, 0, 0);
  // Winding keeps overlapping contours of one direction filled where the alternate mode would
  // leave holes.
  fill.polyFillMode = WINDING;
  fill.rop2 = R2_COPYPEN;
  if (state_.bkMode == OPAQUE && total != 0) {
    fill.brush = Brush::Solid(attrs.bkColor);
    // Escapement counts tenths of a degree, so multiples of 3600 are level and the cell is a plain
    // rectangle. Any other angle needs the cell as a path.
    if (escapement % 3600 == 0) {
      // Given advances may add up to a negative total, which puts the right edge left of the
      // origin until the rectangle is normalised.
      const Rect cell = Rect{origin.x, origin.y - tm.tmAscent, origin.x + static_cast<int>(total), origin.y + tm.tmDescent}
                            .Normalized();
      backend_->PatBlt(cell, PATCOPY, fill.brush, fill);
    } else {
      backend_->FillPath(RunCell(*font, frame, static_cast<double>(total)), fill);
    }
  }
  // The background is painted; the run itself is transparent.
  DrawAttributes glyphs = attrs;
  glyphs.font = font->DeviceFont();
  glyphs.bkMode = TRANSPARENT;
  const std::u16string units(text);
  // When the backend declines, the same run is filled as outlines in the text colour, with the
  // same advances and clip.
  if (backend_->TextOut(origin, units, advances, glyphs)) return true;
  fill.brush = Brush::Solid(attrs.textColor);
  FillRunOutline(*backend_, *font, run, advances, frame, fill);
  return true;
}

int Dc::DrawText(std::u16string_view source, Rect& rect, unsigned format) {
  const auto font = RealizedFont();
  if (!font) return 0;
  const Mapping& m = state_.map;
  const TextMetrics& tm = font->Metrics();
  if (source.empty()) {
    if (format & DT_CALCRECT) {
      rect.right = rect.left;
      rect.bottom = rect.top;
    }
    return 0;
  }

  // Prefix characters: "&x" underlines x, "&&" shows one ampersand.
  std::u16string text;
  // Holds indexes into the stripped text, not the source: "&Save && &Quit" becomes "Save & Quit"
  // with 0 and 7 underlined.
  std::vector<std::size_t> underlined;
  if (format & DT_NOPREFIX) {
    text.assign(source);
  } else {
    for (std::size_t i = 0; i < source.size(); ++i) {
      if (source[i] == u'&') {
        // A lone ampersand at the very end is dropped.
        if (i + 1 >= source.size()) break;
        ++i;
        if (source[i] != u'&') underlined.push_back(text.size());
      }
      text.push_back(source[i]);
    }
  }

  // The text is laid out once as a whole; lines later pick their advances from this run by index.
  const GlyphRun run = LayoutRun(*font, text, DevX(m, state_.textCharacterExtra));
  const Rect box = LPtoDP(rect).Normalized();
  const int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  // At least 1, because advanceAt takes a remainder by it.
  const int tabWidth = 8 * std::max(1, tm.tmAveCharWidth);
  const bool singleLine = (format & DT_SINGLELINE) != 0;
  const bool wordBreak = (format & DT_WORDBREAK) && !singleLine;

  struct Line {
    std::size_t start = 0, end = 0;
    std::vector<int> advances;
    long long width = 0;
  };
  std::vector<Line> lines;
  auto advanceAt = [&](std::size_t i, long long x) -> int {
    // A tab reaches the next stop: with stops every 40 pixels, x 55 gives 25 and x 80 a full 40.
    // Its width depends on its place in the line, so `finish` measures each line from zero again.
    if (text[i] == u'\t' && (format & DT_EXPANDTABS)) return static_cast<int>(tabWidth - x % tabWidth);
    return run.advances[i];
  };
  auto finish = [&](std::size_t start, std::size_t end) {
    Line line;
    line.start = start;
    while (end > start && wordBreak && text[end - 1] == u' ') --end;  // spaces at a break do not count
    line.end = end;
    for (std::size_t i = start; i < end; ++i) {
      line.advances.push_back(advanceAt(i, line.width));
      line.width += line.advances.back();
    }
    lines.push_back(std::move(line));
  };

  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = pos;
    if (!singleLine) {
      while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
    } else {
      end = text.size();
    }
    if (!wordBreak) {
      finish(pos, end);
    } else if (pos == end) {
      // An empty paragraph still adds a line, so blank lines keep their height.
      finish(pos, end);
    } else {
      std::size_t at = pos;
      while (at < end) {
        const std::size_t start = at;
        long long width = 0;
        std::size_t lastBreak = std::string::npos;
        std::size_t i = start;
        while (i < end) {
          const int a = advanceAt(i, width);
          // The first character is accepted even if it is too wide; otherwise a narrow box would
          // make no progress and the loop would not end. Spaces may pass the edge, as `finish`
          // trims them at the break.
          if (width + a > box.Width() && i > start && text[i] != u' ') break;
          width += a;
          // A line may also break after any wide (East Asian) character, as Japanese text has
          // no spaces between words.
          if (text[i] == u' ' || IsWideCharacter(text[i])) lastBreak = i + 1;
          ++i;
        }
        if (i >= end) {
          finish(start, end);
          at = end;
          break;
        }
        std::size_t cut;
        // With "ab cd" and room for four equal characters, i stops at 4 and the last break is 3:
        // the line is "ab" once trimmed, and the next starts at "cd".
        if (lastBreak != std::string::npos) {
          cut = lastBreak;
        } else if (format & DT_EDITCONTROL) {
          cut = i;  // a word wider than the line is broken where it stops fitting
        } else {
          // Without DT_EDITCONTROL an overlong word stays whole and runs past the box up to the
          // next space.
          cut = i;
          while (cut < end && text[cut] != u' ') ++cut;
        }
        finish(start, cut);
        at = cut;
        while (at < end && text[at] == u' ') ++at;
      }
    }
    pos = end;
    // A CR LF pair counts as one break, as does either alone. A break at the end of the text adds
    // no further line.
    if (pos < text.size() && text[pos] == u'\r') ++pos;
    if (pos < text.size() && text[pos] == u'\n') ++pos;
  }

  long long maxWidth = 0;
  for (const Line& l : lines) maxWidth = std::max(maxWidth, l.width);
  const long long height = static_cast<long long>(lines.size()) * lineHeight;

  if (format & DT_CALCRECT) {
    rect.right = rect.left + SignX(m) * std::abs(LogX(m, maxWidth));
    // The sign puts the bottom below the top on the device: with y growing upwards, top 100 and
    // height 40 give bottom 60.
    rect.bottom = rect.top + SignY(m) * std::abs(LogY(m, height));
    return std::abs(LogY(m, height));
  }

  long long top = box.top;
  if (singleLine && (format & DT_VCENTER)) top = box.top + (box.Height() - lineHeight) / 2;
  else if (singleLine && (format & DT_BOTTOM)) top = box.bottom - lineHeight;

  const unsigned options = (format & DT_NOCLIP) ? 0u : static_cast<unsigned>(ETO_CLIPPED);
  // Underlines of all the lines are gathered here and go out together after the text.
  DevicePath bars;
  long long y = top;
  for (std::size_t k = 0; k < lines.size(); ++k, y += lineHeight) {
    const Line& line = lines[k];
    // An edit control shows no partly visible last line.
    if ((format & DT_EDITCONTROL) && k > 0 && y + lineHeight > box.bottom) break;
    long long x = box.left;
    // A line wider than the box gets a negative offset and overhangs both sides.
    if (format & DT_CENTER) x = box.left + (box.Width() - line.width) / 2;
    else if (format & DT_RIGHT) x = box.right - line.width;
    const std::u16string_view part = std::u16string_view(text).substr(line.start, line.end - line.start);
    // The line's own advances are passed because they include expanded tabs. The alignment is
    // fixed at top left, as x and y already hold the placement, so the device context's text
    // alignment plays no part.
    OutputText(Point{static_cast<int>(x), static_cast<int>(y)}, TA_LEFT | TA_TOP, options, &box, part,
               &line.advances, nullptr);
    long long penX = x;
    for (std::size_t i = line.start; i < line.end; ++i) {
      // Advances count from the line's start, while `underlined` counts from the start of the
      // text.
      const int a = line.advances[i - line.start];
      if (std::find(underlined.begin(), underlined.end(), i) != underlined.end()) {
        const double barTop = y + tm.tmAscent + 1;
        bars.Append(RectFigure(static_cast<double>(penX), barTop, static_cast<double>(penX + a),
                               barTop + std::max(1, font->OutlineMetrics().otmsUnderscoreSize)));
      }
      penX += a;
    }
  }
  if (!bars.IsEmpty()) {
    if (pathState_ == PathState::Open) {
      path_.Append(bars);
    } else {
      DrawAttributes fill = CurrentAttributes();
      fill.pen = Pen::Create(PS_NULL, 0, 0);
      fill.brush = Brush::Solid(fill.textColor);
      fill.polyFillMode = WINDING;
      fill.rop2 = R2_COPYPEN;
      if (options & ETO_CLIPPED) {
        const Region clipBox = Region::FromRect(box);
        // OutputText narrowed the clip in its own copy, so the bars need the same cut to the box
        // here.
        fill.clip = std::make_shared<const Region>(fill.clip ? Region::Combine(*fill.clip, clipBox, RGN_AND) : clipBox);
      }
      backend_->FillPath(bars, fill);
    }
  }
  // A line placed by DT_VCENTER or DT_BOTTOM reports the distance from the box top to its lower
  // edge: a 20 pixel line centred in a 100 pixel box starts at 40 and gives 60.
  const long long drawn = (singleLine && (format & (DT_VCENTER | DT_BOTTOM))) ? top + lineHeight - box.top : height;
  return std::abs(LogY(m, drawn));
}

}  // namespace plat
