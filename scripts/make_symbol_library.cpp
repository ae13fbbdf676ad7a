// Writes the symbol library the designer ships (data/Lybrary/Symbols.lyp):
// a dozen simple symbols drawn for this project, in the categories
// "Safety" and "Packaging" of the library "Ostrelle". Run it again after
// changing a drawing and commit the file it writes:
//
//   build/tests/ostrelle_make_symbols data/Lybrary/Symbols.lyp
//
// Every symbol is drawn in millimetres on a 10 x 10 square.

#include "foundation/errors.h"
#include "items/text/lib_symbol.h"

#include <QString>

#include <cstdio>
#include <functional>

namespace {

// Colours are written as alpha, red, green, blue, one byte each: 0xFFD32F2F is fully opaque with
// red D3, green 2F and blue 2F.
constexpr TAlphaColor kBlack = 0xFF000000;
constexpr TAlphaColor kWhite = 0xFFFFFFFF;
constexpr TAlphaColor kRed = 0xFFD32F2F;
constexpr TAlphaColor kYellow = 0xFFFFC107;
constexpr TAlphaColor kGreen = 0xFF2E7D32;
constexpr TAlphaColor kBlue = 0xFF1565C0;

// Returns a reference to the new symbol inside the library, so a drawing goes on as one chain of
// calls on it. The drawings depend on the order within the chain: a colour, width or fill setting
// stands before the shapes meant to have it.
TKVNLibSymbol& Add(TKVNLibrary& aLib, const char* aName, const char* aCategory, const char* aNote)
{
  TKVNLibSymbol& s = *aLib.AddSymbol(QString::fromUtf8(aName), QString::fromUtf8(aCategory),
                                     QString::fromUtf8(aNote), TZORUnits::unMM, 0, 0);
  // Each symbol starts from these same settings, so a chain names only what differs. "Prohibited"
  // never turns filling on and stays an open ring, while "No entry" has to ask for its solid disc.
  s.LineWidth(0.3f).LineType(TZOLineType::iiSolid).ForeColor(kBlack).BackColor(kWhite).Filled(false);
  return s;
}

void Safety(TKVNLibrary& lib)
{
  // Polygon takes x, y pairs: the corners are (5, 0.5), (9.6, 9) and (0.4, 9). Filling stays on
  // after the triangle, so the later BackColor(kBlack) is what makes the dot of the exclamation
  // mark solid.
  Add(lib, "Warning", "Safety", "General warning")
      .BackColor(kYellow).Filled(true).Polygon({5, 0.5f, 9.6f, 9, 0.4f, 9})
      .LineWidth(0.8f).Line(5, 3.5f, 5, 6.4f)
      .BackColor(kBlack).Circle(5, 7.7f, 0.45f);
  Add(lib, "Prohibited", "Safety", "General prohibition")
      .ForeColor(kRed).LineWidth(0.9f).Circle(5, 5, 4.5f).Line(1.9f, 1.9f, 8.1f, 8.1f);
  // The white bar comes after the disc so that it lies on top. Rectangle takes left, top, width
  // and height, which centres the bar: 1.8 + 6.4 / 2 = 5 and 4.2 + 1.6 / 2 = 5.
  Add(lib, "No entry", "Safety", "Entry forbidden")
      .ForeColor(kRed).BackColor(kRed).Filled(true).Circle(5, 5, 4.8f)
      .ForeColor(kWhite).BackColor(kWhite).Rectangle(1.8f, 4.2f, 6.4f, 1.6f);
  Add(lib, "First aid", "Safety", "First aid point")
      .ForeColor(kGreen).BackColor(kGreen).Filled(true).Rectangle(0, 0, 10, 10)
      .ForeColor(kWhite).BackColor(kWhite).Rectangle(4, 1.8f, 2, 6.4f).Rectangle(1.8f, 4, 6.4f, 2);
  Add(lib, "High voltage", "Safety", "Danger of electric shock")
      .BackColor(kYellow).Filled(true).Polygon({5, 0.5f, 9.6f, 9, 0.4f, 9})
      .BackColor(kBlack).Polygon({5.6f, 2.6f, 3.8f, 6.1f, 5.1f, 6.1f, 4.4f, 8.4f, 6.4f, 4.9f, 5.1f, 4.9f, 5.9f, 2.6f});
  Add(lib, "Eye protection", "Safety", "Wear eye protection")
      .ForeColor(kBlue).BackColor(kBlue).Filled(true).Circle(5, 5, 4.8f)
      .ForeColor(kWhite).BackColor(kWhite).LineWidth(0.5f)
      .Ellipse(3.1f, 5, 1.5f, 1.1f).Ellipse(6.9f, 5, 1.5f, 1.1f).Line(4.6f, 5, 5.4f, 5);
}

void Packaging(TKVNLibrary& lib)
{
  // The y axis points down: the arrow tips are at y 1.4 and the ground line is at 9.6.
  Add(lib, "This way up", "Packaging", "Keep upright")
      .LineWidth(0.6f)
      .Line(3, 9, 3, 2).Polyline({1.5f, 3.6f, 3, 1.4f, 4.5f, 3.6f})
      .Line(7, 9, 7, 2).Polyline({5.5f, 3.6f, 7, 1.4f, 8.5f, 3.6f})
      .Line(1, 9.6f, 9, 9.6f);
  Add(lib, "Fragile", "Packaging", "Handle with care")
      .LineWidth(0.5f).Polygon({2.5f, 0.6f, 7.5f, 0.6f, 7, 4.2f, 5, 5.8f, 3, 4.2f})
      .Line(5, 5.8f, 5, 9).Line(3, 9.2f, 7, 9.2f)
      .Polyline({4.2f, 0.6f, 5, 2, 4.4f, 2.9f, 5.3f, 4.2f});
  Add(lib, "Keep dry", "Packaging", "Protect from rain")
      .LineWidth(0.5f).Arc(1, 5, 5, 1.4f, 9, 5).Line(1, 5, 9, 5).Line(5, 5, 5, 8.6f)
      .Arc(5, 8.6f, 5.8f, 9.4f, 6.6f, 8.6f)
      .Line(1.4f, 0.2f, 1.1f, 1.4f).Line(8.6f, 0.2f, 8.3f, 1.4f).Line(5, 0, 5, 0.8f);
  Add(lib, "Do not stack", "Packaging", "Nothing on top")
      .LineWidth(0.5f).Rectangle(2, 5.4f, 6, 4.2f).Rectangle(3, 0.6f, 4, 3)
      .ForeColor(kRed).LineWidth(0.7f).Line(1.4f, 0.2f, 8.6f, 4.2f).Line(1.4f, 4.2f, 8.6f, 0.2f);
  // The points of both arcs lie on one circle of radius 4 around (5, 5), the first over the top
  // and the second under the bottom; the polylines add the arrow heads.
  Add(lib, "Recyclable", "Packaging", "Recycle the packaging")
      .ForeColor(kGreen).LineWidth(0.7f)
      .Arc(1, 5, 5, 1, 9, 5).Polyline({7.6f, 3.8f, 9, 5.2f, 10, 3.6f})
      .Arc(9, 5, 5, 9, 1, 5).Polyline({2.4f, 6.2f, 1, 4.8f, 0, 6.4f});
  Add(lib, "Temperature limit", "Packaging", "Store within the temperature range")
      .LineWidth(0.4f).Rectangle(4, 0.4f, 6, 7.4f, 1)
      .ForeColor(kRed).BackColor(kRed).Filled(true).Circle(5, 8.2f, 1.6f)
      .LineWidth(0.8f).Line(5, 2, 5, 7)
      .ForeColor(kBlack).LineWidth(0.3f).Line(6.5f, 2, 7.6f, 2).Line(6.5f, 4, 7.6f, 4).Line(6.5f, 6, 7.6f, 6);
}

}  // namespace

int main(int argc, char** argv)
{
  // Exit code 2 means a wrong call and 1 a library that could not be made or saved, so a calling
  // script can tell them apart.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output .lyp file>\n", argv[0]);
    return 2;
  }
  try {
    TKVNLibrary lib;
    lib.SetCategory(QStringLiteral("Ostrelle"));
    Safety(lib);
    Packaging(lib);
    // The path comes from the command line in the system's 8-bit encoding, whereas the literals
    // above are read as UTF-8.
    lib.SaveToFile(QString::fromLocal8Bit(argv[1]));
  } catch (const EZORError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
