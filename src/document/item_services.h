#pragma once
// What the document asks of item kinds that are built on top of the item
// base: the two ends of a connector, and the dimension style of a dimension.
// The kinds implement these next to their feature interfaces.

#include <cstdint>

class TKVNDimStyle;

// A connector between two items.
class IZORConnector {
public:
  virtual ~IZORConnector() = default;
  // Internal ids of the items at the start and at the end.
  virtual std::int32_t FromID() = 0;
  virtual std::int32_t ToID() = 0;
};

// A dimension drawn in a style of the document.
class IZORDimStyled {
public:
  virtual ~IZORDimStyled() = default;
  virtual TKVNDimStyle* GetDimStyle() = 0;
  // Takes the style and lays the dimension out again.
  virtual void SetDimStyle(TKVNDimStyle* aValue) = 0;
};
