/*
 * Places cards greedily in row order and finds the cards that reach into a vertical band.
 * setGeometry() moves no card by itself, so a full layout() has to follow it. layoutFrom()
 * rebuilds the column bottoms from the stored rectangles and column numbers, then places the rest
 * through the same place().
 */
#include "masonry_layout.h"

#include <algorithm>

void MasonryLayout::setGeometry(double width, int columns) {
  width_ = width;
  columns_ = std::max(1, columns);
}

// With width 400, two columns and the default spacing: (400 - 28 - 16) / 2 = 178. A width too
// small for margins and gaps gives 0, not a negative width.
double MasonryLayout::cellWidth() const {
  const double w = (width_ - 2 * spacing_.marginX - (columns_ - 1) * spacing_.gap) / columns_;
  return std::max(0.0, w);
}

// Each bottom already includes the gap below the card. A column without cards, and every column
// for row 0, starts at the top margin.
std::vector<double> MasonryLayout::bottomsBefore(int row) const {
  // The last card of a column is its lowest: walk back until every column has met its last.
  std::vector<double> bottoms(std::size_t(columns_), spacing_.marginY);
  std::vector<bool> found(std::size_t(columns_), false);
  int missing = columns_;
  for (int i = row - 1; i >= 0 && missing > 0; --i) {
    const auto column = std::size_t(columnOf_[std::size_t(i)]);
    if (column >= found.size() || found[column]) continue;
    found[column] = true;
    bottoms[column] = rects_[std::size_t(i)].bottom() + spacing_.gap;
    --missing;
  }
  return bottoms;
}

void MasonryLayout::layout(int count, const std::function<double(int)>& height) {
  std::vector<double> heights(std::size_t(std::max(0, count)));
  for (int i = 0; i < count; ++i) heights[std::size_t(i)] = height(i);
  place(0, count, heights.data());
}

void MasonryLayout::layoutFrom(int first, const std::vector<double>& heights) {
  place(first, int(heights.size()), heights.data());
}

// `heights` is indexed by row from 0 even when `first` is larger, so it must cover all cards.
// `first` is held to the cards already placed, so no row is left without a rectangle.
void MasonryLayout::place(int first, int count, const double* heights) {
  count = std::max(0, count);
  first = std::clamp(first, 0, std::min(count, this->count()));
  const double cell = cellWidth();
  std::vector<double> bottoms = bottomsBefore(first);
  // Reset only on a full placement: after a partial one the tallest card may be among those kept.
  if (first == 0) tallestCard_ = 0;
  rects_.resize(std::size_t(count));
  columnOf_.resize(std::size_t(count));
  for (int i = first; i < count; ++i) {
    // With default spacing and two columns, heights 100, 50 and 30 give tops 16, 16 and 82: the
    // third card goes under the second, as 82 is less than 132.
    const auto shortest = std::min_element(bottoms.begin(), bottoms.end());
    const auto column = int(shortest - bottoms.begin());
    const double h = std::max(0.0, heights[i]);
    rects_[std::size_t(i)] =
        QRectF(spacing_.marginX + column * (cell + spacing_.gap), *shortest, cell, h);
    columnOf_[std::size_t(i)] = column;
    tallestCard_ = std::max(tallestCard_, h);
    *shortest += h + spacing_.gap;
  }
  const double tallest = *std::max_element(bottoms.begin(), bottoms.end());
  // The bottoms end with a gap that no card follows, so it is exchanged for the bottom margin.
  contentHeight_ = count > 0 ? tallest - spacing_.gap + spacing_.marginY : 2 * spacing_.marginY;
}

QRectF MasonryLayout::rect(int row) const {
  return row >= 0 && row < count() ? rects_[std::size_t(row)] : QRectF();
}

std::vector<int> MasonryLayout::rowsIn(double top, double bottom) const {
  // Tops rise with the rows: the band starts no earlier than the first card whose top is within
  // one card's height above `top`, and ends before the first card whose top is below `bottom`.
  const auto byTop = [](const QRectF& r, double y) { return r.top() < y; };
  const auto from = std::lower_bound(rects_.begin(), rects_.end(), top - tallestCard_, byTop);
  std::vector<int> rows;
  for (auto it = from; it != rects_.end() && it->top() <= bottom; ++it) {
    if (it->bottom() >= top) rows.push_back(int(it - rects_.begin()));
  }
  return rows;
}
