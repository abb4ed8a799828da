#include "forms/Region.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <utility>

namespace forms {
namespace {

// Appends `span` to sorted spans, joining it with the last one when they overlap or touch.
template <class SpanT>
void Push(std::vector<SpanT>& out, SpanT span) {
  if (!out.empty() && span.left <= out.back().right) {
    out.back().right = std::max(out.back().right, span.right);
  } else {
    out.push_back(span);
  }
}

}  // namespace

// Walks the edges of both span lists left to right; a column is in the result while it lies inside
// exactly one list's span. Edges of the two lists that fall together cancel.
void Region::XorSpans(std::span<const Span> a, std::span<const Span> b, std::vector<Span>& out) {
  std::size_t ia = 0;  // edge index: span ia / 2, its left edge when even, right edge when odd
  std::size_t ib = 0;
  const auto edge = [](std::span<const Span> spans, std::size_t index) {
    const Span& s = spans[index / 2];
    return index % 2 == 0 ? s.left : s.right;
  };
  bool insideA = false;
  bool insideB = false;
  int start = 0;
  while (ia < 2 * a.size() || ib < 2 * b.size()) {
    const int edgeA = ia < 2 * a.size() ? edge(a, ia) : INT_MAX;
    const int edgeB = ib < 2 * b.size() ? edge(b, ib) : INT_MAX;
    const int x = std::min(edgeA, edgeB);
    const bool wasInside = insideA != insideB;
    if (edgeA == x) {
      insideA = !insideA;
      ++ia;
    }
    if (edgeB == x) {
      insideB = !insideB;
      ++ib;
    }
    const bool isInside = insideA != insideB;
    if (!wasInside && isInside) start = x;
    if (wasInside && !isInside) Push(out, Span{start, x});
  }
}

Region::Region(const PixelRect& rect) {
  if (rect.Empty()) return;
  spans_.push_back(Span{rect.left, rect.right});
  bands_.push_back(Band{rect.top, rect.bottom, 0, 1});
}

bool Region::Contains(int x, int y) const {
  // The first band that ends below y is the only one that can hold row y.
  const auto band = std::upper_bound(bands_.begin(), bands_.end(), y,
                                     [](int row, const Band& b) { return row < b.bottom; });
  if (band == bands_.end() || band->top > y) return false;
  const std::span<const Span> spans = SpansOf(*band);
  const auto span = std::upper_bound(spans.begin(), spans.end(), x,
                                     [](int column, const Span& s) { return column < s.right; });
  return span != spans.end() && span->left <= x;
}

PixelRect Region::Bounds() const {
  if (bands_.empty()) return {};
  PixelRect bounds{INT_MAX, bands_.front().top, INT_MIN, bands_.back().bottom};
  for (const Band& band : bands_) {
    const std::span<const Span> spans = SpansOf(band);
    bounds.left = std::min(bounds.left, spans.front().left);
    bounds.right = std::max(bounds.right, spans.back().right);
  }
  return bounds;
}

std::int64_t Region::Area() const {
  std::int64_t area = 0;
  for (const Band& band : bands_) {
    std::int64_t width = 0;
    for (const Span& span : SpansOf(band)) width += span.right - span.left;
    area += width * (band.bottom - band.top);
  }
  return area;
}

std::vector<PixelRect> Region::Rects() const {
  std::vector<PixelRect> rects;
  rects.reserve(spans_.size());
  for (const Band& band : bands_) {
    for (const Span& span : SpansOf(band)) {
      rects.push_back(PixelRect{span.left, band.top, span.right, band.bottom});
    }
  }
  return rects;
}

Region Region::Union(const Region& other) const {
  return Combine(*this, other, Op::Union);
}

Region Region::Intersect(const Region& other) const {
  return Combine(*this, other, Op::Intersect);
}

Region Region::Xor(const Region& other) const {
  return Combine(*this, other, Op::Xor);
}

void Region::AppendBand(int top, int bottom, std::span<const Span> spans) {
  if (spans.empty() || top >= bottom) return;
  assert((bands_.empty() || bands_.back().bottom <= top) && "Bands are appended top to bottom");
  if (!bands_.empty()) {
    Band& last = bands_.back();
    if (last.bottom == top && std::ranges::equal(SpansOf(last), spans)) {
      last.bottom = bottom;
      return;
    }
  }
  bands_.push_back(Band{top, bottom, static_cast<std::uint32_t>(spans_.size()),
                        static_cast<std::uint32_t>(spans.size())});
  spans_.insert(spans_.end(), spans.begin(), spans.end());
}

// Sweeps down both regions at once: between two consecutive band edges of either region the
// rows of each are alike, so one merge of their spans gives the result for all those rows.
Region Region::Combine(const Region& a, const Region& b, Op op) {
  Region out;
  std::vector<Span> merged;
  std::size_t ia = 0;
  std::size_t ib = 0;
  int y = INT_MIN;
  while (ia < a.bands_.size() || ib < b.bands_.size()) {
    const Band* bandA = ia < a.bands_.size() ? &a.bands_[ia] : nullptr;
    const Band* bandB = ib < b.bands_.size() ? &b.bands_[ib] : nullptr;
    if (op == Op::Intersect && (bandA == nullptr || bandB == nullptr)) break;
    // Skip rows where neither region has a band.
    const int nextTop = std::min(bandA ? bandA->top : INT_MAX, bandB ? bandB->top : INT_MAX);
    y = std::max(y, nextTop);
    const bool inA = bandA != nullptr && bandA->top <= y;
    const bool inB = bandB != nullptr && bandB->top <= y;
    int end = INT_MAX;
    if (bandA) end = std::min(end, inA ? bandA->bottom : bandA->top);
    if (bandB) end = std::min(end, inB ? bandB->bottom : bandB->top);

    const std::span<const Span> spansA = inA ? a.SpansOf(*bandA) : std::span<const Span>{};
    const std::span<const Span> spansB = inB ? b.SpansOf(*bandB) : std::span<const Span>{};
    merged.clear();
    if (op == Op::Union) {
      auto itA = spansA.begin();
      auto itB = spansB.begin();
      while (itA != spansA.end() || itB != spansB.end()) {
        const bool takeA = itB == spansB.end() || (itA != spansA.end() && itA->left < itB->left);
        Push(merged, takeA ? *itA++ : *itB++);
      }
    } else if (op == Op::Xor) {
      XorSpans(spansA, spansB, merged);
    } else {
      auto itA = spansA.begin();
      auto itB = spansB.begin();
      while (itA != spansA.end() && itB != spansB.end()) {
        const int left = std::max(itA->left, itB->left);
        const int right = std::min(itA->right, itB->right);
        if (left < right) Push(merged, Span{left, right});
        // The span that ends first can meet nothing further right.
        if (itA->right < itB->right) {
          ++itA;
        } else {
          ++itB;
        }
      }
    }
    out.AppendBand(y, end, merged);

    y = end;
    if (bandA && bandA->bottom <= y) ++ia;
    if (bandB && bandB->bottom <= y) ++ib;
  }
  return out;
}

void Region::Builder::AddSpan(int y, int left, int right) {
  if (left >= right) return;
  if (!haveRow_ || y != row_) {
    assert((!haveRow_ || y > row_) && "Rows are added top to bottom");
    FlushRow();
    haveRow_ = true;
    row_ = y;
  }
  assert((rowSpans_.empty() || left >= rowSpans_.back().right) &&
         "Spans of a row are added left to right without overlapping");
  Push(rowSpans_, Span{left, right});
}

void Region::Builder::FlushRow() {
  if (!haveRow_) return;
  region_.AppendBand(row_, row_ + 1, rowSpans_);
  rowSpans_.clear();
}

Region Region::Builder::Finish() {
  FlushRow();
  haveRow_ = false;
  return std::exchange(region_, Region{});
}

}  // namespace forms
