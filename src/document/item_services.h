#pragma once
// What the document asks of item kinds that are built on top of the item
// base: the dimension style of a dimension. The kind implements it next to
// its feature interfaces.

#include <cstdint>

class TKVNDimStyle;

// A dimension drawn in a style of the document.
class IZORDimStyled {
public:
  virtual ~IZORDimStyled() = default;
  virtual TKVNDimStyle* GetDimStyle() = 0;
  // Takes the style and lays the dimension out again.
  virtual void SetDimStyle(TKVNDimStyle* aValue) = 0;
};
