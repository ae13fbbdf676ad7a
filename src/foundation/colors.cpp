/*
 * Turns colour texts and JSON colour objects into 0xAARRGGBB values and back to JSON, and converts
 * between the two 32-bit layouts. TextToAlphaColor separates the "#" forms, read pair by pair
 * through HexToInt, from names and integers, which go through ReadColorName to the named-colour
 * table and ParseInteger. The helpers report failure with an empty optional; HexToInt raises
 * EZORError instead, and TextToAlphaColor turns that into False. All channel packing ends in
 * MakeAlphaColor.
 */
#include "foundation/colors.h"

#include "foundation/errors.h"
#include "foundation/text.h"
#include "foundation/numeric.h"

#include <array>
#include <optional>

namespace {

// Lookups scan from the top and take the first match, so names must stay unique; colours need not
// be, as claAqua and claCyan show. The array size is written out and has to change together with
// the rows.
const std::array<TNamedAlphaColor, 148> kNamedColors = {{
    {u"claAliceblue", 0xFFF0F8FF},
    {u"claAntiquewhite", 0xFFFAEBD7},
    {u"claAqua", 0xFF00FFFF},
    {u"claAquamarine", 0xFF7FFFD4},
    {u"claAzure", 0xFFF0FFFF},
    {u"claBeige", 0xFFF5F5DC},
    {u"claBisque", 0xFFFFE4C4},
    {u"claBlack", 0xFF000000},
    {u"claBlanchedalmond", 0xFFFFEBCD},
    {u"claBlue", 0xFF0000FF},
    {u"claBlueviolet", 0xFF8A2BE2},
    {u"claBrown", 0xFFA52A2A},
    {u"claBurlywood", 0xFFDEB887},
    {u"claCadetblue", 0xFF5F9EA0},
    {u"claChartreuse", 0xFF7FFF00},
    {u"claChocolate", 0xFFD2691E},
    {u"claCoral", 0xFFFF7F50},
    {u"claCornflowerblue", 0xFF6495ED},
    {u"claCornsilk", 0xFFFFF8DC},
    {u"claCrimson", 0xFFDC143C},
    {u"claCyan", 0xFF00FFFF},
    {u"claDarkblue", 0xFF00008B},
    {u"claDarkcyan", 0xFF008B8B},
    {u"claDarkgoldenrod", 0xFFB8860B},
    {u"claDarkgray", 0xFFA9A9A9},
    {u"claDarkgreen", 0xFF006400},
    {u"claDarkgrey", 0xFFA9A9A9},
    {u"claDarkkhaki", 0xFFBDB76B},
    {u"claDarkmagenta", 0xFF8B008B},
    {u"claDarkolivegreen", 0xFF556B2F},
    {u"claDarkorange", 0xFFFF8C00},
    {u"claDarkorchid", 0xFF9932CC},
    {u"claDarkred", 0xFF8B0000},
    {u"claDarksalmon", 0xFFE9967A},
    {u"claDarkseagreen", 0xFF8FBC8F},
    {u"claDarkslateblue", 0xFF483D8B},
    {u"claDarkslategray", 0xFF2F4F4F},
    {u"claDarkslategrey", 0xFF2F4F4F},
    {u"claDarkturquoise", 0xFF00CED1},
    {u"claDarkviolet", 0xFF9400D3},
    {u"claDeeppink", 0xFFFF1493},
    {u"claDeepskyblue", 0xFF00BFFF},
    {u"claDimgray", 0xFF696969},
    {u"claDimgrey", 0xFF696969},
    {u"claDodgerblue", 0xFF1E90FF},
    {u"claFirebrick", 0xFFB22222},
    {u"claFloralwhite", 0xFFFFFAF0},
    {u"claForestgreen", 0xFF228B22},
    {u"claFuchsia", 0xFFFF00FF},
    {u"claGainsboro", 0xFFDCDCDC},
    {u"claGhostwhite", 0xFFF8F8FF},
    {u"claGold", 0xFFFFD700},
    {u"claGoldenrod", 0xFFDAA520},
    {u"claGray", 0xFF808080},
    {u"claGreen", 0xFF008000},
    {u"claGreenyellow", 0xFFADFF2F},
    {u"claGrey", 0xFF808080},
    {u"claHoneydew", 0xFFF0FFF0},
    {u"claHotpink", 0xFFFF69B4},
    {u"claIndianred", 0xFFCD5C5C},
    {u"claIndigo", 0xFF4B0082},
    {u"claIvory", 0xFFFFFFF0},
    {u"claKhaki", 0xFFF0E68C},
    {u"claLavender", 0xFFE6E6FA},
    {u"claLavenderblush", 0xFFFFF0F5},
    {u"claLawngreen", 0xFF7CFC00},
    {u"claLemonchiffon", 0xFFFFFACD},
    {u"claLightblue", 0xFFADD8E6},
    {u"claLightcoral", 0xFFF08080},
    {u"claLightcyan", 0xFFE0FFFF},
    {u"claLightgoldenrodyellow", 0xFFFAFAD2},
    {u"claLightgray", 0xFFD3D3D3},
    {u"claLightgreen", 0xFF90EE90},
    {u"claLightgrey", 0xFFD3D3D3},
    {u"claLightpink", 0xFFFFB6C1},
    {u"claLightsalmon", 0xFFFFA07A},
    {u"claLightseagreen", 0xFF20B2AA},
    {u"claLightskyblue", 0xFF87CEFA},
    {u"claLightslategray", 0xFF778899},
    {u"claLightslategrey", 0xFF778899},
    {u"claLightsteelblue", 0xFFB0C4DE},
    {u"claLightyellow", 0xFFFFFFE0},
    {u"claLime", 0xFF00FF00},
    {u"claLimegreen", 0xFF32CD32},
    {u"claLinen", 0xFFFAF0E6},
    {u"claMagenta", 0xFFFF00FF},
    {u"claMaroon", 0xFF800000},
    {u"claMediumaquamarine", 0xFF66CDAA},
    {u"claMediumblue", 0xFF0000CD},
    {u"claMediumorchid", 0xFFBA55D3},
    {u"claMediumpurple", 0xFF9370DB},
    {u"claMediumseagreen", 0xFF3CB371},
    {u"claMediumslateblue", 0xFF7B68EE},
    {u"claMediumspringgreen", 0xFF00FA9A},
    {u"claMediumturquoise", 0xFF48D1CC},
    {u"claMediumvioletred", 0xFFC71585},
    {u"claMidnightblue", 0xFF191970},
    {u"claMintcream", 0xFFF5FFFA},
    {u"claMistyrose", 0xFFFFE4E1},
    {u"claMoccasin", 0xFFFFE4B5},
    {u"claNavajowhite", 0xFFFFDEAD},
    {u"claNavy", 0xFF000080},
    {u"claNull", 0x00000000},
    {u"claOldlace", 0xFFFDF5E6},
    {u"claOlive", 0xFF808000},
    {u"claOlivedrab", 0xFF6B8E23},
    {u"claOrange", 0xFFFFA500},
    {u"claOrangered", 0xFFFF4500},
    {u"claOrchid", 0xFFDA70D6},
    {u"claPalegoldenrod", 0xFFEEE8AA},
    {u"claPalegreen", 0xFF98FB98},
    {u"claPaleturquoise", 0xFFAFEEEE},
    {u"claPalevioletred", 0xFFDB7093},
    {u"claPapayawhip", 0xFFFFEFD5},
    {u"claPeachpuff", 0xFFFFDAB9},
    {u"claPeru", 0xFFCD853F},
    {u"claPink", 0xFFFFC0CB},
    {u"claPlum", 0xFFDDA0DD},
    {u"claPowderblue", 0xFFB0E0E6},
    {u"claPurple", 0xFF800080},
    {u"claRed", 0xFFFF0000},
    {u"claRosybrown", 0xFFBC8F8F},
    {u"claRoyalblue", 0xFF4169E1},
    {u"claSaddlebrown", 0xFF8B4513},
    {u"claSalmon", 0xFFFA8072},
    {u"claSandybrown", 0xFFF4A460},
    {u"claSeagreen", 0xFF2E8B57},
    {u"claSeashell", 0xFFFFF5EE},
    {u"claSienna", 0xFFA0522D},
    {u"claSilver", 0xFFC0C0C0},
    {u"claSkyblue", 0xFF87CEEB},
    {u"claSlateblue", 0xFF6A5ACD},
    {u"claSlategray", 0xFF708090},
    {u"claSlategrey", 0xFF708090},
    {u"claSnow", 0xFFFFFAFA},
    {u"claSpringgreen", 0xFF00FF7F},
    {u"claSteelblue", 0xFF4682B4},
    {u"claTan", 0xFFD2B48C},
    {u"claTeal", 0xFF008080},
    {u"claThistle", 0xFFD8BFD8},
    {u"claTomato", 0xFFFF6347},
    {u"claTurquoise", 0xFF40E0D0},
    {u"claViolet", 0xFFEE82EE},
    {u"claWheat", 0xFFF5DEB3},
    {u"claWhite", 0xFFFFFFFF},
    {u"claWhitesmoke", 0xFFF5F5F5},
    {u"claYellow", 0xFFFFFF00},
    {u"claYellowgreen", 0xFF9ACD32},
}};

// The value 0 to 15 of an ASCII hexadecimal digit in either case, or -1 for any other character.
int HexDigit(QChar c)
{
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

// Hexadecimal digits only; nothing when a digit is wrong or the value passes
// aMaxBits.
std::optional<std::uint64_t> ParseHex(QStringView aText, int aMaxBits)
{
  // Without this an empty text, such as what follows a lone "$", would read as 0.
  if (aText.isEmpty()) return std::nullopt;
  std::uint64_t value = 0;
  for (QChar c : aText) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    // Tested before the shift: once the top four of aMaxBits are occupied, another digit would
    // push them out. With 32 bits "FFFFFFFF" passes and a ninth digit fails, while "000000001" is
    // accepted because leading zeros occupy nothing.
    if (value >> (aMaxBits - 4)) return std::nullopt;
    value = value << 4 | static_cast<unsigned>(d);
  }
  return value;
}

// A decimal integer with an optional sign, or hexadecimal after "$" or "x",
// within 64 bits.
std::optional<std::int64_t> ParseInteger(const QString& aText)
{
  if (aText.startsWith(u'$') || aText.startsWith(u'x') || aText.startsWith(u'X')) {
    const auto v = ParseHex(QStringView(aText).mid(1), 64);
    if (!v) return std::nullopt;
    // Keeps the bit pattern, so "$FFFFFFFFFFFFFFFF" becomes -1 instead of being refused as too
    // large.
    return static_cast<std::int64_t>(*v);
  }
  bool ok = false;
  // The fixed base 10 keeps a leading zero from meaning octal: "010" is ten.
  const qlonglong v = aText.toLongLong(&ok, 10);
  if (!ok) return std::nullopt;
  return v;
}

// Compares the name as given against the whole table first, ignoring case, and only then tries the
// widened spelling. An exact name therefore wins over a widened one.
std::optional<TAlphaColor> FindName(const QString& aName)
{
  for (const auto& c : kNamedColors) {
    if (aName.compare(QStringView(c.Name), Qt::CaseInsensitive) == 0) return c.Color;
  }
  // "clRed" names the colour "claRed".
  if (aName.size() >= 4) {
    // "clRed" splits into "cl" and "Red" and becomes "claRed". The first two characters are not
    // checked here; a text with another beginning simply finds no row.
    const QString widened = aName.left(2) + u'a' + aName.mid(2);
    for (const auto& c : kNamedColors) {
      if (widened.compare(QStringView(c.Name), Qt::CaseInsensitive) == 0) return c.Color;
    }
  }
  return std::nullopt;
}

// The colour-name reader: "cla" + text, then the text, as a colour name; then
// the text as an integer whose low 32 bits are the colour.
std::optional<TAlphaColor> ReadColorName(const QString& aText)
{
  // "red" is found at this step as "claRed". "claRed" becomes "claclaRed" here, misses, and is
  // found by the next step as it stands.
  if (auto c = FindName(QStringLiteral("cla") + aText)) return c;
  if (auto c = FindName(aText)) return c;
  // Names come before numbers, and no alpha is added to a number: "255" gives 0x000000FF, blue
  // with alpha 0, and "-1" gives 0xFFFFFFFF.
  if (auto v = ParseInteger(aText)) return static_cast<TAlphaColor>(static_cast<std::uint64_t>(*v));
  return std::nullopt;
}

// Reads one channel of a colour object. aDefault stands in only for an absent key; a member that
// is present but no number, null included, gives 0, even for "A".
std::uint8_t LowByte(const nlohmann::ordered_json& aObject, const char* aKey, std::uint8_t aDefault)
{
  const auto it = aObject.find(aKey);
  if (it == aObject.end()) return aDefault;
  // The value wraps and is not clamped: 256 gives 0, 300 gives 44 and -1 gives 255.
  if (it->is_number_integer()) return static_cast<std::uint8_t>(it->get<std::int64_t>() & 0xFF);
  if (it->is_number_float()) return static_cast<std::uint8_t>(num::Trunc(it->get<double>()) & 0xFF);
  return 0;
}

}  // namespace

// The span views a static table, so it stays valid while the program runs and callers need no
// copy.
std::span<const TNamedAlphaColor> NamedAlphaColors() noexcept { return kNamedColors; }

TAlphaColor MakeAlphaColor(std::uint8_t aRed, std::uint8_t aGreen, std::uint8_t aBlue, std::uint8_t aAlpha) noexcept
{
  // Each channel is widened before its shift, since a plain byte would be promoted to int and an
  // alpha of 0x80 or more would reach the sign bit. Red 255, green 128, blue 0, alpha 255 gives
  // 0xFFFF8000.
  return static_cast<TAlphaColor>(aAlpha) << 24 | static_cast<TAlphaColor>(aRed) << 16 |
         static_cast<TAlphaColor>(aGreen) << 8 | aBlue;
}

TAlphaColor ColorToAlphaColor(TColor aColor) noexcept
{
  // Red sits in the lowest byte of a TColor: 0x000080FF has red FF, green 80 and blue 00, which
  // gives 0xFFFF8000.
  return MakeAlphaColor(aColor & 0xFF, (aColor >> 8) & 0xFF, (aColor >> 16) & 0xFF, 0xFF);
}

TColor AlphaColorToColor(TAlphaColor aColor) noexcept
{
  const TColor red = (aColor >> 16) & 0xFF;
  const TColor green = (aColor >> 8) & 0xFF;
  const TColor blue = aColor & 0xFF;
  // claBlue, 0xFF0000FF, becomes 0x00FF0000.
  return blue << 16 | green << 8 | red;
}

std::int32_t HexToInt(const QString& aText)
{
  const auto v = ParseHex(aText, 32);
  // Raised for an empty text, a sign, a blank or a value beyond 32 bits. The "$" belongs to the
  // message; in aText it would itself be a wrong digit.
  if (!v) throw EZORError(QStringLiteral("'$%1' is not a valid integer value").arg(aText));
  // "FFFFFFFF" comes out as -1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(*v));
}

bool TextToAlphaColor(const QString& aText, TAlphaColor& aColor)
{
  // Cleared first so that each early return below leaves 0 behind, as the header promises.
  aColor = 0;
  const QString text = TrimBlanks(aText).toString();
  if (text.isEmpty()) return false;
  try {
    if (text.startsWith(u'#')) {
      // The sign plus three or four pairs of digits; the short form "#RGB" is refused.
      if (text.size() != 7 && text.size() != 9) return false;
      // A wrong digit makes HexToInt raise, which leaves the whole branch through the handler
      // below before aColor is set.
      auto pair = [&text](int aPos) { return static_cast<std::uint8_t>(HexToInt(text.mid(aPos, 2)) & 0xFF); };
      const std::uint8_t r = pair(1);
      const std::uint8_t g = pair(3);
      const std::uint8_t b = pair(5);
      // Alpha comes last in the text but goes to the top byte: "#FF800040" gives 0x40FF8000, and
      // "#FF8000" gives 0xFFFF8000.
      const std::uint8_t a = text.size() == 9 ? pair(7) : 0xFF;
      aColor = MakeAlphaColor(r, g, b, a);
      return true;
    }
    auto c = ReadColorName(text);
    if (!c) c = ReadColorName(QStringLiteral("cla") + text);
    if (!c) return false;
    aColor = *c;
    return true;
  } catch (const EZORError&) {
    aColor = 0;
    return false;
  }
}

TAlphaColor JsonToAlphaColor(const nlohmann::ordered_json& aObject)
{
  // Anything that is no object, null included, reads as opaque black, the same as an empty object.
  if (!aObject.is_object()) return MakeAlphaColor(0, 0, 0, 0xFF);
  return MakeAlphaColor(LowByte(aObject, "R", 0), LowByte(aObject, "G", 0), LowByte(aObject, "B", 0),
                        LowByte(aObject, "A", 0xFF));
}

nlohmann::ordered_json AlphaColorToJson(TAlphaColor aColor)
{
  // An ordered_json keeps the order of insertion, so the members are written as R, G, B, A.
  nlohmann::ordered_json o = nlohmann::ordered_json::object();
  o["R"] = (aColor >> 16) & 0xFF;
  o["G"] = (aColor >> 8) & 0xFF;
  o["B"] = aColor & 0xFF;
  o["A"] = aColor >> 24;
  return o;
}
