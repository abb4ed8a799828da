// A set of pixels, such as the part of a window that is drawn and hit by the mouse.
//
// The pixels are kept as horizontal bands of rows (top to bottom), each holding the sorted,
// disjoint x-spans that all its rows share. The form is canonical: spans in a band never touch,
// and two touching bands never hold the same spans. So two regions hold the same pixels exactly
// when they compare equal, and Rects() hands a backend few, well-ordered rectangles.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "forms/PixelRect.h"

namespace forms {

class Region {
 public:
  // The empty region.
  Region() = default;
  // The pixels of `rect`; an empty rectangle gives the empty region.
  explicit Region(const PixelRect& rect);
  static Region Rect(int left, int top, int right, int bottom) {
    return Region(PixelRect{left, top, right, bottom});
  }

  bool Empty() const { return bands_.empty(); }
  bool Contains(int x, int y) const;
  // The smallest rectangle holding every pixel; all zero for the empty region.
  PixelRect Bounds() const;
  // Number of pixels.
  std::int64_t Area() const;
  // The pixels as rectangles sorted by top, then left; rectangles of one band share top and
  // bottom. This is the banded list a window system's shape call takes.
  std::vector<PixelRect> Rects() const;

  Region Union(const Region& other) const;
  Region Intersect(const Region& other) const;
  // The pixels in exactly one of the two regions.
  Region Xor(const Region& other) const;
  Region& operator|=(const Region& other) { return *this = Union(other); }
  Region& operator^=(const Region& other) { return *this = Xor(other); }
  friend Region operator|(const Region& a, const Region& b) { return a.Union(b); }
  friend Region operator&(const Region& a, const Region& b) { return a.Intersect(b); }
  friend Region operator^(const Region& a, const Region& b) { return a.Xor(b); }

  // Same pixels (the form is canonical, see above).
  friend bool operator==(const Region&, const Region&) = default;

  // Builds a region from spans given row by row; see below.
  class Builder;

 private:
  struct Span {
    int left;
    int right;
    friend bool operator==(const Span&, const Span&) = default;
  };
  // Rows top <= y < bottom, holding spans_[first, first + count).
  struct Band {
    int top;
    int bottom;
    std::uint32_t first;
    std::uint32_t count;
    friend bool operator==(const Band&, const Band&) = default;
  };
  enum class Op { Union, Intersect, Xor };

  std::span<const Span> SpansOf(const Band& band) const {
    return {spans_.data() + band.first, band.count};
  }
  // Appends rows [top, bottom) holding `spans` below every band so far; grows the last band
  // instead when it ends at `top` with the same spans.
  void AppendBand(int top, int bottom, std::span<const Span> spans);
  static Region Combine(const Region& a, const Region& b, Op op);
  static void XorSpans(std::span<const Span> a, std::span<const Span> b, std::vector<Span>& out);

  std::vector<Band> bands_;
  std::vector<Span> spans_;
};

// Builds a region in time linear in its spans, given row by row: rows ascending, the spans of a
// row ascending by left and not overlapping (touching spans are joined).
class Region::Builder {
 public:
  void AddSpan(int y, int left, int right);
  Region Finish();

 private:
  void FlushRow();

  Region region_;
  bool haveRow_ = false;
  int row_ = 0;
  std::vector<Span> rowSpans_;
};

}  // namespace forms
