#pragma once
// The arithmetic of the symbol library browser, without widgets: how many
// thumbnail columns and rows a control holds, where the grid sits, which
// symbol lies under the pointer, how a symbol is fitted into its cell, and
// the category tree built from the library files' category lists. The
// thumbnail control (view_library.h) and the dialog (sel_symbol.h) only
// forward events to these and paint what they answer.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace symlib {

struct TGridParams {
  int Width = 0;          // the control, pixels
  int Height = 0;
  int Gap = 10;           // between cells and around the grid
  int SymbolWidth = 80;   // a cell
  int SymbolHeight = 80;
  int ScrollBarSize = 16;
  int VisibleRows = 4;    // rows taken as visible for the scroll range
};

struct TGridLayout {
  int Cols = 0;
  int Rows = 0;
  int MarginLeft = 0;
  int MarginTop = 0;
  int ContentWidth = 0;
  int ContentHeight = 0;
  int MaxHeight = 0;
  bool ScrollBar = false;   // shown when the control is lower than the content
  int ScrollMax = 0;        // the top row goes from 0 to ScrollMax
};

// Whatever the sizes, nothing below overflows: pixel values that would
// leave the range of an int stop at its end.

// Columns and rows for aCount symbols. A control too narrow for one column
// gets none (and no rows), so nothing is laid out or hit.
void CountCells(const TGridParams& aParams, int aCount, int& aCols, int& aRows) noexcept;

// The grid's place in the control for the counted columns and rows.
TGridLayout LayoutGrid(const TGridParams& aParams, int aCols, int aRows) noexcept;

// The top-left pixel of cell aIndex (1-based) before scrolling.
void CellOrigin(const TGridParams& aParams, const TGridLayout& aLayout, int aIndex, int& aX, int& aY) noexcept;

// How far the grid is scrolled up, in pixels, with row aTopRow (0-based) at
// the top.
int ScrollOffset(const TGridParams& aParams, int aTopRow) noexcept;

// What lies under the pointer (control pixels, the grid scrolled up by
// aScrollPos pixels): the 1-based symbol, 0 for none, or -1 when the
// pointer is left of the grid (the previous hover stays).
int HitSymbol(const TGridParams& aParams, const TGridLayout& aLayout, int aCount, double aX, double aY,
              int aScrollPos) noexcept;

// A symbol of aWidth x aHeight micrometres fitted into a cell less 5 pixels
// on each side at aPixelsPerMicrometre: the scale and the insets of the
// drawing in the cell. A symbol without extent in one direction is fitted
// by the other and centred; one without any extent is not drawn (Valid
// false).
struct TThumbFit {
  bool Valid = false;
  double Scale = 0;
  double Left = 0;
  double Top = 0;
};
TThumbFit FitThumbnail(int aSymbolWidth, int aSymbolHeight, std::int64_t aWidth, std::int64_t aHeight,
                       double aPixelsPerMicrometre) noexcept;

// ---------------------------------------------------------------- category tree

// One node of the category tree: its text, the library file it belongs to
// (an index into the files handed to BuildCategoryTree; -1 for the current
// drawing) and its hint, a number unique in the tree ("-1" for the current
// drawing).
struct TCategoryNode {
  QString Text;
  int File = -1;
  QString Hint;
  std::vector<TCategoryNode> Children;
};

struct TLibraryFile {
  QString Path;
  QString CategoryList;  // one category path a line, parts split by "/"
};

// The files in the order the tree lists them: by path, ignoring case.
void SortLibraryFiles(std::vector<TLibraryFile>& aFiles);

// The tree: the current drawing's node first when the document holds
// symbols; then for each file (in the given order) and each line of its
// category list, the first part a top-level node (reused when the same file
// made one of that text, ignoring case) and each further part a new child
// of the node made for the part before it.
std::vector<TCategoryNode> BuildCategoryTree(bool aDocumentHasSymbols, const QString& aCurrentDrawingText,
                                             const std::vector<TLibraryFile>& aFiles);

// The category path of a node: its text after its ancestors' texts, "/"
// between them.
QString CategoryPath(const QStringList& aTextsFromTop);

}  // namespace symlib
