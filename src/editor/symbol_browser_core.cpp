#include "editor/symbol_browser_core.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace symlib {

namespace {

// Sizes and counts are ints, but a cell of an absurd size times many rows
// is not: the arithmetic runs in 64 bits, saturating, and what is kept is
// held to the range of an int.
using TWide = std::int64_t;

TWide Add(TWide a, TWide b) noexcept
{
  TWide r = 0;
  if (!__builtin_add_overflow(a, b, &r)) return r;
  return b > 0 ? std::numeric_limits<TWide>::max() : std::numeric_limits<TWide>::min();
}

TWide Mul(TWide a, TWide b) noexcept
{
  TWide r = 0;
  if (!__builtin_mul_overflow(a, b, &r)) return r;
  return (a < 0) != (b < 0) ? std::numeric_limits<TWide>::min() : std::numeric_limits<TWide>::max();
}

int ToInt(TWide a) noexcept
{
  return static_cast<int>(std::clamp<TWide>(a, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The pitch of columns and rows: a cell and the gap after it.
TWide Step(int aCell, int aGap) noexcept { return TWide{aCell} + aGap; }

// n cells of a size and the n + 1 gaps around them.
TWide Span(TWide n, int aCell, int aGap) noexcept { return Add(Mul(n, aCell), Mul(Add(n, 1), aGap)); }

int CountGridColumns(int aWidth, const TGridParams& p, int aCount) noexcept
{
  const TWide step = Step(p.SymbolWidth, p.Gap);
  if (step <= 0) return 0;
  return static_cast<int>(std::clamp<TWide>((TWide{aWidth} - p.Gap) / step, 0, aCount));
}

int CountGridRows(int aCount, int aCols) noexcept
{
  // No column, no rows: the division below would have nothing to divide by.
  if (aCols <= 0) return 0;
  return aCount / aCols + (aCount % aCols != 0 ? 1 : 0);
}

}  // namespace

void CountCells(const TGridParams& p, int aCount, int& aCols, int& aRows) noexcept
{
  aCols = 0;
  aRows = 0;
  if (aCount <= 0) return;
  aCols = CountGridColumns(p.Width, p, aCount);
  aRows = CountGridRows(aCount, aCols);
  if (p.Height < Add(p.Gap, Mul(Step(p.SymbolHeight, p.Gap), aRows))) {
    aCols = CountGridColumns(ToInt(TWide{p.Width} - p.ScrollBarSize), p, aCount);
    aRows = CountGridRows(aCount, aCols);
  }
}

TGridLayout LayoutGrid(const TGridParams& p, int aCols, int aRows) noexcept
{
  TGridLayout l;
  if (p.Width <= 0 || p.Height <= 0 || aCols <= 0) return l;
  l.Cols = aCols;
  l.Rows = aRows;
  TWide gridWidth = Span(aCols, p.SymbolWidth, p.Gap);
  if (aRows > p.VisibleRows) gridWidth = Add(gridWidth, p.ScrollBarSize);
  l.MarginLeft = p.Width <= gridWidth ? p.Gap : static_cast<int>((p.Width - gridWidth) / 2);
  l.MarginTop = p.Gap;
  l.ContentWidth = p.Width;
  const TWide contentHeight = Span(aRows, p.SymbolHeight, p.Gap);
  const TWide maxHeight = Add(contentHeight, TWide{p.Gap} - p.Height);
  l.ContentHeight = ToInt(contentHeight);
  l.MaxHeight = ToInt(maxHeight);
  l.ScrollBar = p.Height < contentHeight;
  // The top row can go as far as leaves the last row in view.
  const TWide rowStep = Step(p.SymbolHeight, p.Gap);
  if (l.ScrollBar && rowStep > 0) l.ScrollMax = ToInt(std::max<TWide>(0, Add(maxHeight, rowStep - 1) / rowStep));
  return l;
}

void CellOrigin(const TGridParams& p, const TGridLayout& l, int aIndex, int& aX, int& aY) noexcept
{
  aX = l.MarginLeft;
  aY = l.MarginTop;
  if (l.Cols <= 0 || aIndex < 1) return;
  const int row = (aIndex - 1) / l.Cols;
  const int col = (aIndex - 1) % l.Cols;
  aX = ToInt(Add(aX, Mul(col, Step(p.SymbolWidth, p.Gap))));
  aY = ToInt(Add(aY, Mul(row, Step(p.SymbolHeight, p.Gap))));
}

int ScrollOffset(const TGridParams& p, int aTopRow) noexcept
{
  return ToInt(Mul(aTopRow, Step(p.SymbolHeight, p.Gap)));
}

int HitSymbol(const TGridParams& p, const TGridLayout& l, int aCount, double aX, double aY, int aScrollPos) noexcept
{
  if (l.Cols <= 0) return -1;
  if (aX < l.MarginLeft) return -1;
  const double y = aY + aScrollPos;
  int row = 0;
  for (int r = 1; r <= l.Rows; ++r) {
    const TWide top = Add(p.Gap, Mul(r - 1, Step(p.SymbolHeight, p.Gap)));
    if (static_cast<double>(top) <= y && y < static_cast<double>(Add(top, p.SymbolHeight))) {
      row = r;
      break;
    }
  }
  const TWide step = Step(p.SymbolWidth, p.Gap);
  // A pointer far off the control (or not a number) lies in no column.
  const double x = std::isfinite(aX) ? std::clamp(aX, -1e15, 1e15) : -1e15;
  const TWide col = step > 0 ? (std::llround(x) - l.MarginLeft) / step + 1 : 0;
  if (row == 0 || col < 1 || col > l.Cols) return 0;
  const TWide index = Add(Mul(row - 1, l.Cols), col);
  return index <= aCount ? static_cast<int>(index) : 0;
}

TThumbFit FitThumbnail(int aSymbolWidth, int aSymbolHeight, std::int64_t aWidth, std::int64_t aHeight,
                       double p) noexcept
{
  TThumbFit f;
  const double w = static_cast<double>(aWidth) * p;
  const double h = static_cast<double>(aHeight) * p;
  constexpr double kNone = std::numeric_limits<double>::infinity();
  // A line has no height (or width): only the other direction limits it.
  const double sx = w > 0 ? (aSymbolWidth - 10.0) / w : kNone;
  const double sy = h > 0 ? (aSymbolHeight - 10.0) / h : kNone;
  if (sx == kNone && sy == kNone) return f;
  f.Valid = true;
  if (sx > sy) {
    f.Scale = sy;
    f.Top = 5;
    f.Left = (aSymbolWidth - sy * w) / 2;
  } else {
    f.Scale = sx;
    f.Left = 5;
    f.Top = (aSymbolHeight - sx * h) / 2;
  }
  return f;
}

void SortLibraryFiles(std::vector<TLibraryFile>& aFiles)
{
  std::stable_sort(aFiles.begin(), aFiles.end(), [](const TLibraryFile& a, const TLibraryFile& b) {
    return a.Path.compare(b.Path, Qt::CaseInsensitive) < 0;
  });
}

std::vector<TCategoryNode> BuildCategoryTree(bool aDocumentHasSymbols, const QString& aCurrentDrawingText,
                                             const std::vector<TLibraryFile>& aFiles)
{
  std::vector<TCategoryNode> tree;
  if (aDocumentHasSymbols) tree.push_back({aCurrentDrawingText, -1, QStringLiteral("-1"), {}});
  int counter = 1;
  static const QRegularExpression kLineBreak(QStringLiteral("[\r\n]+"));
  for (std::size_t i = 0; i < aFiles.size(); ++i) {
    const int file = static_cast<int>(i);
    for (const QString& line : aFiles[i].CategoryList.split(kLineBreak, Qt::SkipEmptyParts)) {
      const QStringList parts = line.split(QLatin1Char('/'));
      std::size_t top = tree.size();
      for (std::size_t t = 0; t < tree.size(); ++t)
        if (tree[t].File == file && tree[t].Text.compare(parts.front(), Qt::CaseInsensitive) == 0) {
          top = t;
          break;
        }
      if (top == tree.size()) tree.push_back({parts.front(), file, QString::number(counter++), {}});
      // Below the top level every part makes a node of its own.
      TCategoryNode* parent = &tree[top];
      for (qsizetype k = 1; k < parts.size(); ++k) {
        parent->Children.push_back({parts[k], file, QString::number(counter++), {}});
        parent = &parent->Children.back();
      }
    }
  }
  return tree;
}

QString CategoryPath(const QStringList& aTextsFromTop) { return aTextsFromTop.join(QLatin1Char('/')); }

}  // namespace symlib
