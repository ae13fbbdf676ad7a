// Bar patterns of the linear symbologies other than Code 128, the pattern
// alphabet, widths and the places of the EAN/UPC digit groups.

#include "items/barcode/barcode1d.h"

#include "foundation/numeric.h"
#include "items/barcode/barcode1d_code128.h"
#include "items/barcode/barcode1d_out.h"
#include "items/barcode/barcode1d_tables.h"

#include <QVarLengthArray>

using namespace barcode1d;

namespace {

// ---------------------------------------------------------------- EAN / UPC

bool LeadingDigits(const QByteArray& t, qsizetype n)
{
  // Extra characters after the first n are accepted and ignored. Callers rely on this test before
  // using t[i] - '0' as a table row, since a short text or a non-digit would index outside the
  // tables.
  if (t.size() < n) return false;
  for (qsizetype i = 0; i < n; ++i)
    if (!IsDigit(t[i])) return false;
  return true;
}

// g1 opens a symbol and also closes the two-sided ones, g2 parts their halves, and g3 closes
// UPC-E.
struct TGuards {
  std::string_view g1, g2, g3;
};

// Both sets have the same lengths and one-module widths, so showing the digits changes how the
// guard bars are drawn but not the pattern positions or the total width.
TGuards Guards(bool aShowDigits)
{
  if (aShowDigits) return {"919", "19191", "191919"};
  return {"N1N", "1N1N1", "1N1N1N"};
}

// Answers an empty pattern when the text is too short or holds a non-digit among the digits it
// needs. Digits take four pattern characters each, a count the position methods at the end of the
// file depend on.
QByteArray EanUpcPattern(const QByteArray& t, TZORBarType aType, bool aShowDigits)
{
  const TGuards g = Guards(aShowDigits);
  auto digit = [&t](qsizetype i) { return t[i] - '0'; };
  switch (aType) {
    case TZORBarType::btEAN13: {
      if (!LeadingDigits(t, 13)) return {};
      // Guards of 3, 5 and 3 characters plus twelve digits of 4 make 59.
      TOut out(59);
      // The first digit has no bars of its own: it is carried by the mix of sets A and B over the
      // next six digits.
      const char* parity = kEan13Parity[digit(0)];
      out.Put(g.g1);
      for (int i = 1; i <= 6; ++i) out.Put(parity[i - 1] == 'A' ? kEanSetA[digit(i)] : kEanSetB[digit(i)]);
      out.Put(g.g2);
      for (int i = 7; i <= 12; ++i) out.Put(kEanSetC[digit(i)]);
      out.Put(g.g1);
      return out.Take();
    }
    case TZORBarType::btEAN8:
    case TZORBarType::btUPCA: {
      // The two symbologies differ only in digits per half, giving 11 + 32 = 43 characters for
      // EAN-8 and 11 + 48 = 59 for UPC-A.
      const int half = aType == TZORBarType::btEAN8 ? 4 : 6;
      if (!LeadingDigits(t, 2 * half)) return {};
      TOut out(11 + 8 * half);
      out.Put(g.g1);
      for (int i = 0; i < half; ++i) out.Put(kEanSetA[digit(i)]);
      out.Put(g.g2);
      for (int i = half; i < 2 * half; ++i) out.Put(kEanSetC[digit(i)]);
      out.Put(g.g1);
      return out.Take();
    }
    case TZORBarType::btUPCE0: {
      // The number system (first digit) and the check digit (eighth) are not
      // drawn: the check digit chooses the parities of the six digits.
      if (!LeadingDigits(t, 8)) return {};
      TOut out(33);
      const char* parity = kUpcEParity[digit(7)];
      out.Put(g.g1);
      for (int i = 1; i <= 6; ++i) out.Put(parity[i - 1] == 'O' ? kEanSetA[digit(i)] : kEanSetB[digit(i)]);
      out.Put(g.g3);
      return out.Take();
    }
    default: return {};
  }
}

// ---------------------------------------------------------------- Code 39

void PutCode39(TOut& out, int aValue)
{
  // The index must be a valid row, so callers drop characters of negative value first. The
  // one-module space added here parts this character from the next.
  out.Put(kCode39Pattern[aValue]);
  out.Put('1');
}

QByteArray Code39Pattern(const QByteArray& t, bool aFullAscii, bool aCheckSum)
{
  // Ten per character is nine elements and the gap; full ASCII may need two characters for one
  // byte, and the 2 stands for the start and stop stars.
  TOut out(10 * ((aFullAscii ? 2 : 1) * t.size() + 2));
  PutCode39(out, kCode39Star);
  qsizetype n = t.size();
  // In full ASCII the check character is one of the 43 Code 39 characters and
  // is drawn as itself after the expanded data: a reader verifies the check on
  // the symbols, not on the expansion.
  const bool plainLast = aFullAscii && aCheckSum && n > 0 && kCode39Value[U(t[n - 1])] >= 0;
  if (plainLast) --n;
  for (qsizetype i = 0; i < n; ++i) {
    const unsigned char c = U(t[i]);
    if (!aFullAscii) {
      if (kCode39Value[c] >= 0) PutCode39(out, kCode39Value[c]);
      continue;
    }
    if (c > 0x7F) continue;
    const TSeq& q = kCode39Ascii[c];
    for (int k = 0; k < q.n; ++k) PutCode39(out, kCode39Value[U(q.c[k])]);
  }
  // n was reduced by one above, so t[n] is the final character of the text, the check.
  if (plainLast) PutCode39(out, kCode39Value[U(t[n])]);
  // The stop star is written without PutCode39 because no gap may follow the last bar.
  out.Put(kCode39Pattern[kCode39Star]);
  return out.Take();
}

// ---------------------------------------------------------------- Code 93

QByteArray Code93Pattern(const QByteArray& t, bool aFullAscii)
{
  // The values are collected before anything is drawn because the check weights run from the
  // right, and full ASCII can turn one byte into two values that are weighted separately.
  QVarLengthArray<std::uint8_t, 256> values;
  for (char ch : t) {
    const unsigned char c = U(ch);
    if (!aFullAscii) {
      if (kCode93Value[c] >= 0) values.append(static_cast<std::uint8_t>(kCode93Value[c]));
      continue;
    }
    if (c > 0x7F) continue;
    const TSeq& q = kCode93Ascii[c];
    for (int k = 0; k < q.n; ++k) values.append(static_cast<std::uint8_t>(kCode93Value[U(q.c[k])]));
  }
  // Weights from the rightmost data character: C 1..20, K 2..15 then 1..15
  // (C itself weighs 1 in K).
  const qsizetype n = values.size();
  int sumC = 0;
  int sumK = 0;
  // For values 10, 11 the loop takes 11 first: sumC = 11 * 1 + 10 * 2 = 31 and sumK = (11 * 2 + 10
  // * 3) % 47 = 5, so C is 31 and K is (5 + 31) % 47 = 36. Reducing at each step keeps the sums
  // small for texts of any length.
  for (qsizetype i = 1; i <= n; ++i) {
    const int v = values[n - i];
    sumC = (sumC + v * static_cast<int>((i - 1) % 20 + 1)) % 47;
    sumK = (sumK + v * static_cast<int>(i % 15 + 1)) % 47;
  }
  const int checkC = sumC;
  const int checkK = (sumK + checkC) % 47;

  // Start, C and K take 6 characters each and the stop takes 7, which is 6 * 4 + 1 beyond the
  // data.
  TOut out(6 * (n + 4) + 1);
  out.Put(std::string_view("N1N1W1"));
  for (std::uint8_t v : values) out.Put(kCode93Pattern[v]);
  out.Put(kCode93Pattern[checkC]);
  out.Put(kCode93Pattern[checkK]);
  out.Put(std::string_view("N1N1W1N"));
  return out.Take();
}

// ---------------------------------------------------------------- Codabar

QByteArray CodabarPattern(const QByteArray& t)
{
  // Seven elements and a gap per character. Start A and stop B are fixed, whatever the text;
  // characters without a table row are skipped together with their gap.
  TOut out(8 * (t.size() + 2));
  out.Put(kCodabarPattern[kCodabarIndex['A']]);
  out.Put('1');
  for (char c : t) {
    const int i = kCodabarIndex[U(c)];
    if (i < 0) continue;
    out.Put(kCodabarPattern[i]);
    out.Put('1');
  }
  out.Put(kCodabarPattern[kCodabarIndex['B']]);
  return out.Take();
}

// ---------------------------------------------------------------- 2 of 5

QByteArray Interleaved25Pattern(const QByteArray& t)
{
  TOut out(10 * (t.size() / 2) + 7);
  out.Put(std::string_view("N1N1"));
  // Each row interleaves two digits, the first in the bars and the second in the spaces, so "47"
  // uses row 47. An odd last character would be dropped, which is why PrepareBarcode puts a zero
  // in front of odd lengths.
  for (qsizetype i = 0; i + 1 < t.size(); i += 2)
    if (IsDigit(t[i]) && IsDigit(t[i + 1])) out.Put(kInterleaved25Pair[(t[i] - '0') * 10 + (t[i + 1] - '0')]);
  out.Put(std::string_view("M1N"));
  return out.Take();
}

// Symbologies of one table row per digit between a fixed start and stop.
template <std::size_t L>
QByteArray DigitPattern(const QByteArray& t, std::string_view aStart, const std::array<std::array<char, L>, 10>& aRows,
                        std::string_view aStop)
{
  // Exact when the text is all digits; other characters are skipped and leave the result shorter.
  TOut out(static_cast<qsizetype>(aStart.size() + L * static_cast<std::size_t>(t.size()) + aStop.size()));
  out.Put(aStart);
  for (char c : t)
    if (IsDigit(c)) out.Put(aRows[c - '0']);
  out.Put(aStop);
  return out.Take();
}

// ---------------------------------------------------------------- Code 11

QByteArray Code11Pattern(const QByteArray& t)
{
  TOut out(6 * t.size() + 11);
  out.Put(kCode11StartStop);
  out.Put('1');
  for (char c : t) {
    // The dash is row 10, the same value Code11Value gives it for the check characters.
    const int row = IsDigit(c) ? c - '0' : (c == '-' ? 10 : -1);
    if (row < 0) continue;
    out.Put(kCode11Pattern[row]);
    out.Put('1');
  }
  out.Put(kCode11StartStop);
  return out.Take();
}

// ---------------------------------------------------------------- widths

enum TWidthClass : std::uint8_t { wcNone, wcOne, wcFactor, wcTwo, wcThree, wcFour, wcOneAndHalf };

// Characters not listed stay wcNone and add nothing to positions or to the total width, so a new
// pattern character must be entered here as well as in FillBarData.
constexpr std::array<std::uint8_t, 256> MakeWidthClasses()
{
  std::array<std::uint8_t, 256> t{};
  for (char c : std::string_view("159AN")) t[static_cast<unsigned char>(c)] = wcOne;
  for (char c : std::string_view("6BM")) t[static_cast<unsigned char>(c)] = wcFactor;
  for (char c : std::string_view("2D")) t[static_cast<unsigned char>(c)] = wcTwo;
  for (char c : std::string_view("38T")) t[static_cast<unsigned char>(c)] = wcThree;
  for (char c : std::string_view("4W")) t[static_cast<unsigned char>(c)] = wcFour;
  for (char c : std::string_view("7F")) t[static_cast<unsigned char>(c)] = wcOneAndHalf;
  return t;
}
constexpr std::array<std::uint8_t, 256> kWidthClass = MakeWidthClasses();

// Sum of the widths of the first aCount pattern characters, in the unit of aModule.
float PatternPos(const QByteArray& aPattern, qsizetype aCount, float aModule, float aFactor)
{
  // Widths are summed unrounded, unlike in BarCodeWidth. aCount must not exceed the pattern
  // length; SetPos checks that.
  float x = 0;
  for (qsizetype i = 0; i < aCount; ++i) {
    switch (kWidthClass[U(aPattern[i])]) {
      case wcOne: x += aModule; break;
      case wcFactor: x += aModule * aFactor; break;
      case wcTwo: x += 2 * aModule; break;
      case wcThree: x += 3 * aModule; break;
      case wcFour: x += 4 * aModule; break;
      case wcOneAndHalf: x += 1.5f * aModule; break;
      default: break;
    }
  }
  return x;
}

// A pattern shorter than aCount, such as the empty one of a rejected text, leaves aOut untouched,
// so the caller must have set it beforehand.
void SetPos(const QByteArray& aPattern, qsizetype aCount, float aModule, float aFactor, float& aOut)
{
  if (aCount <= aPattern.size()) aOut = PatternPos(aPattern, aCount, aModule, aFactor);
}

}  // namespace

// ---------------------------------------------------------------- public

QByteArray TBarcode::FillBarPattern(const QByteArray& fCalCode, TZORBarType CodeType, TZOR128AutoType auto128,
                                    bool fShowN, bool fCheckSum)
{
  // Expects the text as PrepareBarcode returns it, with check characters and padding in place.
  // fCheckSum adds nothing here; it only tells full ASCII Code 39 that the last character may be a
  // check.
  switch (CodeType) {
    case TZORBarType::btEAN13:
    case TZORBarType::btEAN8:
    case TZORBarType::btUPCA:
    case TZORBarType::btUPCE0: return EanUpcPattern(fCalCode, CodeType, fShowN);
    case TZORBarType::btCODE39: return Code39Pattern(fCalCode, false, fCheckSum);
    case TZORBarType::btCODE39EX: return Code39Pattern(fCalCode, true, fCheckSum);
    case TZORBarType::btCODE93: return Code93Pattern(fCalCode, false);
    case TZORBarType::btCODE93EX: return Code93Pattern(fCalCode, true);
    case TZORBarType::btCODABAR: return CodabarPattern(fCalCode);
    case TZORBarType::btEAN128A:
    case TZORBarType::btEAN128B:
    case TZORBarType::btEAN128C:
    case TZORBarType::btEAN128AUTO:
    case TZORBarType::btCODE128A:
    case TZORBarType::btCODE128B:
    case TZORBarType::btCODE128C:
    case TZORBarType::btCODE128AUTO: return Code128Pattern(fCalCode, CodeType, auto128);
    case TZORBarType::btINTER_25: return Interleaved25Pattern(fCalCode);
    case TZORBarType::btINDUS_25: return DigitPattern(fCalCode, "M1M1N1", kIndustrial25Digit, "M1N1M1");
    case TZORBarType::btMATRIX_25: return DigitPattern(fCalCode, "F1N1N1", kMatrix25Digit, "F1N1N");
    case TZORBarType::btCODE11: return Code11Pattern(fCalCode);
    case TZORBarType::btMSI: return DigitPattern(fCalCode, "M1", kMsiDigit, "N6N");
    case TZORBarType::btPOSTNET: return DigitPattern(fCalCode, "N6", kPostnetDigit, "N");
  }
  return {};  // an ordinal outside the enumeration
}

// An unknown character leaves both outputs as they were. '9' is as wide as 'N' but has its own bar
// kind, which sets apart the guard bars of a symbol showing its digits.
void TBarcode::FillBarData(char cde, TZORDrawWidth& width, TZORDrawBar& lt)
{
  using W = TZORDrawWidth;
  using B = TZORDrawBar;
  switch (cde) {
    case 'N': width = W::dw1; lt = B::dbB; break;
    case 'D': width = W::dw2; lt = B::dbB; break;
    case 'T': width = W::dw3; lt = B::dbB; break;
    case 'W': width = W::dw4; lt = B::dbB; break;
    case 'M': width = W::dw1F; lt = B::dbB; break;
    case 'F': width = W::dw32; lt = B::dbB; break;
    case 'A': width = W::dw1; lt = B::dbB2; break;
    case 'B': width = W::dw1F; lt = B::dbB2; break;
    case 'C': width = W::dw2; lt = B::dbB2; break;
    case '9': width = W::dw1; lt = B::dbEB; break;
    case '1':
    case '5': width = W::dw1; lt = B::dbW; break;
    case '2': width = W::dw2; lt = B::dbW; break;
    case '3':
    case '8': width = W::dw3; lt = B::dbW; break;
    case '6': width = W::dw1F; lt = B::dbW; break;
    case '7': width = W::dw32; lt = B::dbW; break;
    case '4': width = W::dw4; lt = B::dbEW; break;
    case 'e': width = W::dw1; lt = B::dbEW; break;
    default: break;
  }
}

// Counts the characters of each width class, then multiplies. With a bar width of 2 and a factor
// of 2.5, "N1N1M1N" has six single widths and one factor width: 6 * 2 + 5 = 17. An invalid code
// gets a nominal 60 modules.
int TBarcode::BarCodeWidth(const QByteArray& aDCod, int aBarWidth, float aFactor, bool aIsValid)
{
  const std::int64_t bw = aBarWidth;
  if (!aIsValid) return num::ClampToInt32(60 * bw);
  std::int64_t count[7] = {};
  for (char c : aDCod) ++count[kWidthClass[U(c)]];
  // Rounded once per element, not on the sum, so all factor-wide elements count the same whole
  // width.
  const std::int64_t factorWidth = num::Round(static_cast<long double>(bw) * static_cast<long double>(aFactor));
  // Summing in long double keeps long patterns with large widths from overflowing before the
  // clamp. One and a half modules are cut to a whole number: a width of 3 gives 4.
  const long double total = static_cast<long double>(count[wcOne]) * bw +
                            static_cast<long double>(count[wcFactor]) * factorWidth +
                            static_cast<long double>(count[wcTwo]) * 2 * bw +
                            static_cast<long double>(count[wcThree]) * 3 * bw +
                            static_cast<long double>(count[wcFour]) * 4 * bw +
                            static_cast<long double>(count[wcOneAndHalf]) * ((3 * bw) / 2);
  return num::ClampToInt32(num::ToInt64(total));
}

// The middles of the two digit groups: 15 is the guard and three digits (3 + 12), 44 is 3 + 24 + 5
// + 12. With a module of 1 they lie at 24 and 71.
void TBarcode::Ean13Pos(const QByteArray& Cod, float BWi, float FA, float& Text1, float& Text2)
{
  SetPos(Cod, 15, BWi, FA, Text1);
  SetPos(Cod, 44, BWi, FA, Text2);
}

// Middles of the groups of four: 3 + 8 = 11 and 3 + 16 + 5 + 8 = 32 characters.
void TBarcode::Ean8Pos(const QByteArray& Cod, float BWi, float FA, float& Text1, float& Text2)
{
  SetPos(Cod, 11, BWi, FA, Text1);
  SetPos(Cod, 32, BWi, FA, Text2);
}

// Text1 is the middle of the six digits; Text2 is the right edge, as 33 characters are the whole
// pattern.
void TBarcode::UPCEPos(const QByteArray& Cod, float BWi, float FA, float& Text1, float& Text2)
{
  SetPos(Cod, 15, BWi, FA, Text1);
  SetPos(Cod, 33, BWi, FA, Text2);
}

// Text1 and Text2 are the middles of the two halves as in EAN-13, and Text3 is the right edge
// after all 59 characters.
void TBarcode::UPCAPos(const QByteArray& Cod, float BWi, float FA, float& Text1, float& Text2, float& Text3)
{
  SetPos(Cod, 15, BWi, FA, Text1);
  SetPos(Cod, 44, BWi, FA, Text2);
  SetPos(Cod, 59, BWi, FA, Text3);
}
