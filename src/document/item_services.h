#pragma once
// What the document asks of item kinds that are built on top of the item
// base: the dimension style of a dimension, and whether a code item can show
// its code. The kind implements it next to its feature interfaces.

#include <QString>

#include <cstdint>

class TKVNDimStyle;

// A dimension drawn in a style of the document.
class IZORDimStyled {
public:
  virtual ~IZORDimStyled() = default;
  // The ID of the style as the item's record keeps it; the document binds
  // the style of that ID after loading.
  virtual std::int16_t DimStyleID() = 0;
  virtual TKVNDimStyle* GetDimStyle() = 0;
  // Takes the style and lays the dimension out again.
  virtual void SetDimStyle(TKVNDimStyle* aValue) = 0;
};

// An item that encodes its text into a symbol (barcodes). Loading reports
// each such item whose code cannot be encoded, once.
class IZORCodeCheck {
public:
  virtual ~IZORCodeCheck() = default;
  // Why the code cannot be drawn as it stands; empty when it can.
  virtual QString CodeProblem() = 0;
};
