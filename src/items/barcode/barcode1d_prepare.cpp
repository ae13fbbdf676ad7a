// Validation, check characters and preparation of linear barcode texts.

#include "items/barcode/barcode1d.h"

#include "items/barcode/barcode1d_out.h"
#include "items/barcode/barcode1d_tables.h"

#include <algorithm>
#include <cstring>

using namespace barcode1d;

namespace {

template <typename Pred>
bool Every(const QByteArray& s, Pred aPred)
{
  const char* p = s.constData();
  const char* const end = p + s.size();
  for (; p != end; ++p)
    if (!aPred(U(*p))) return false;
  return true;
}

bool EveryIn(const QByteArray& s, std::uint8_t aFlags)
{
  return Every(s, [aFlags](unsigned char c) { return Is(c, aFlags); });
}

// A digit's value; anything else counts 0.
inline int DigitValue(char c) { return IsDigit(c) ? c - '0' : 0; }

inline char Mod10Digit(int aSum) { return static_cast<char>('0' + (10 - aSum % 10) % 10); }

// Modulo-10 with weight 3 on the rightmost character, 1 on the next, and so on.
char Mod10(const char* s, qsizetype n)
{
  int sum = 0;
  for (qsizetype i = 0; i < n; ++i) sum = (sum + DigitValue(s[n - 1 - i]) * (i % 2 == 0 ? 3 : 1)) % 10;
  return Mod10Digit(sum);
}

// UPC-E (number system and six digits x0..x5) written out as its UPC-A form
// without the check digit (number system, five manufacturer and five product
// digits), as the zero-suppression rules define it.
void ExpandUpcE(const char* e, char* a)
{
  const char* x = e + 1;
  std::memset(a, '0', 11);
  a[0] = e[0];
  switch (x[5]) {
    case '0':
    case '1':
    case '2':  // x0 x1 x5 0 0 | 0 0 x2 x3 x4
      a[1] = x[0], a[2] = x[1], a[3] = x[5];
      a[8] = x[2], a[9] = x[3], a[10] = x[4];
      break;
    case '3':  // x0 x1 x2 0 0 | 0 0 0 x3 x4
      a[1] = x[0], a[2] = x[1], a[3] = x[2];
      a[9] = x[3], a[10] = x[4];
      break;
    case '4':  // x0 x1 x2 x3 0 | 0 0 0 0 x4
      std::memcpy(a + 1, x, 4);
      a[10] = x[4];
      break;
    default:  // x0 x1 x2 x3 x4 | 0 0 0 0 x5
      std::memcpy(a + 1, x, 5);
      a[10] = x[5];
      break;
  }
}

inline int Code11Value(char c) { return c == '-' ? 10 : DigitValue(c); }

// Code 11 check over s (and a character after it, when aNext >= 0) with weights
// 1 .. aMaxWeight from the right.
int Code11Check(const char* s, qsizetype n, int aNext, int aMaxWeight)
{
  int sum = 0;
  qsizetype i = 0;
  if (aNext >= 0) sum += aNext, i = 1;
  for (qsizetype k = n - 1; k >= 0; --k, ++i)
    sum = (sum + Code11Value(s[k]) * static_cast<int>(i % aMaxWeight + 1)) % 11;
  return sum % 11;
}

inline char Code11Char(int aValue) { return aValue == 10 ? '-' : static_cast<char>('0' + aValue); }

QByteArray WithoutParentheses(const QByteArray& s)
{
  if (!s.contains('(') && !s.contains(')')) return s;
  TOut r(s.size());
  for (char c : s)
    if (c != '(' && c != ')') r.Put(c);
  return r.Take();
}

// Sum (mod 43) of the Code 39 check values of the full-ASCII expansion of s; bytes above
// 0x7F have no expansion and add nothing.
int Code39ExSum(const QByteArray& s)
{
  int sum = 0;
  for (char c : s) {
    if (U(c) > 0x7F) continue;
    const TSeq& q = kCode39Ascii[U(c)];
    for (int k = 0; k < q.n; ++k) sum = (sum + kCode39Value[U(q.c[k])]) % 43;
  }
  return sum;
}

// GS, the field separator of GS1-128 texts, encoded as FNC1.
constexpr char kGS = 0x1D;

bool IsGs1(TZORBarType t)
{
  return t == TZORBarType::btEAN128A || t == TZORBarType::btEAN128B || t == TZORBarType::btEAN128C ||
         t == TZORBarType::btEAN128AUTO;
}

// A GS1-128 text of digit fields separated by GS, each field of whole digit
// pairs, as subset C alone can carry it.
bool EvenDigitFields(const QByteArray& s, bool aParentheses)
{
  qsizetype run = 0;
  for (char c : s) {
    if (c == kGS) {
      if (run % 2 != 0) return false;
      run = 0;
    } else if (IsDigit(c)) {
      ++run;
    } else if (!(aParentheses && (c == '(' || c == ')'))) {
      return false;
    }
  }
  return run % 2 == 0;
}

TZOR128AutoType Choose128Plan(const QByteArray& t, TZORBarType aType);

bool Is128(TZORBarType t)
{
  return IsGs1(t) || t == TZORBarType::btCODE128A || t == TZORBarType::btCODE128B ||
         t == TZORBarType::btCODE128C || t == TZORBarType::btCODE128AUTO;
}

// A text that carries nothing to encode: empty, or parentheses alone where
// they are dropped. Its symbol would be the start and stop characters (and
// at most a check character of nothing), which a scanner reads as nothing
// or as a value the label never had. EAN and UPC with their check digit
// computed are the exception: they pad with zeros to a full number.
bool IsEmptyCode(const QByteArray& s, TZORBarType aType, bool aCheckSum, bool aIgnoreParentheses)
{
  switch (aType) {
    case TZORBarType::btEAN13:
    case TZORBarType::btEAN8:
    case TZORBarType::btUPCA:
    case TZORBarType::btUPCE0:
      if (aCheckSum) return false;
      break;
    default: break;
  }
  if (s.isEmpty()) return true;
  return aIgnoreParentheses && Is128(aType) && WithoutParentheses(s).isEmpty();
}

// The plan of a GS1-128 text with separators: chosen for its characters,
// with digit runs in subset C joined by FNC1 wherever they start.
TZOR128AutoType Choose128PlanWithSeparators(const QByteArray& t, TZORBarType aType)
{
  QByteArray plain = t;
  plain.replace(kGS, QByteArray());
  // GS1 fields are mostly digits: subset B with the digit runs in subset C
  // keeps the symbol short enough for a label.
  if (EveryIn(plain, kOrdinary)) {
    qsizetype digits = 0;
    while (digits < plain.size() && IsDigit(plain[digits])) ++digits;
    return digits >= 4 ? TZOR128AutoType::at128cb : TZOR128AutoType::at128bc;
  }
  return Choose128Plan(plain, aType);
}

TZOR128AutoType Choose128Plan(const QByteArray& t, TZORBarType aType)
{
  if (IsGs1(aType) && t.contains(kGS)) return Choose128PlanWithSeparators(t, aType);
  const qsizetype n = t.size();
  if (EveryIn(t, kDigit)) {
    if (n == 2 || n >= 4) return n % 2 == 0 ? TZOR128AutoType::at128c : TZOR128AutoType::at128nac;
    return TZOR128AutoType::at128a;
  }
  if (Every(t, [](unsigned char c) { return c < 0x60; })) return TZOR128AutoType::at128a;
  if (EveryIn(t, kOrdinary)) {
    qsizetype digits = 0;
    while (digits < n && IsDigit(t[digits])) ++digits;
    return digits >= 4 ? TZOR128AutoType::at128cb : TZOR128AutoType::at128bc;
  }
  if (aType == TZORBarType::btCODE128AUTO) {
    if (EveryIn(t, kExtended)) return TZOR128AutoType::at128e;
    if (EveryIn(t, kOrdinary | kExtended)) return TZOR128AutoType::at128be;
  }
  return TZOR128AutoType::at128None;
}

// aZeros zeros, n characters of s, then the check characters: one allocation.
QByteArray Compose(qsizetype aZeros, const char* s, qsizetype n, std::string_view aChecks)
{
  QByteArray r(aZeros + n + static_cast<qsizetype>(aChecks.size()), Qt::Uninitialized);
  char* p = r.data();
  std::memset(p, '0', static_cast<size_t>(aZeros));
  if (n > 0) std::memcpy(p + aZeros, s, static_cast<size_t>(n));
  if (!aChecks.empty()) std::memcpy(p + aZeros + n, aChecks.data(), aChecks.size());
  return r;
}

// The check characters of rule aRule over the n characters of s, written to
// aOut; answers how many were written (0 to 2). The one shown is the last.
int CheckChars(const char* s, qsizetype n, TZORCheckType aRule, char* aOut)
{
  switch (aRule) {
    case TZORCheckType::ctMod10:
    case TZORCheckType::ctMod10Right: aOut[0] = Mod10(s, n); return 1;
    case TZORCheckType::ctMod10UPCE: {
      bool digits = n == 7;
      for (qsizetype i = 0; digits && i < n; ++i) digits = IsDigit(s[i]);
      if (!digits) {
        aOut[0] = Mod10(s, n);
        return 1;
      }
      char upca[11];
      ExpandUpcE(s, upca);
      aOut[0] = Mod10(upca, 11);
      return 1;
    }
    case TZORCheckType::ctMod11: {
      // Below ten characters C alone; from ten on also K, over the text and C.
      const int c = Code11Check(s, n, -1, 10);
      aOut[0] = Code11Char(c);
      if (n < 10) return 1;
      aOut[1] = Code11Char(Code11Check(s, n, c, 9));
      return 2;
    }
    case TZORCheckType::ctMSI:
    case TZORCheckType::ctMSI10: {
      int sum = 0;
      for (qsizetype i = 0; i < n; ++i) {
        const int d = DigitValue(s[n - 1 - i]);
        sum = (sum + (i % 2 == 0 ? d * 2 / 10 + d * 2 % 10 : d)) % 10;
      }
      aOut[0] = Mod10Digit(sum);
      return 1;
    }
    case TZORCheckType::ctNone:
    default: return 0;
  }
}

// aZeros zeros and s with its check characters; aDigitCtrl gets the last one.
QByteArray WithChecks(qsizetype aZeros, const char* s, qsizetype n, TZORCheckType aRule, QByteArray& aDigitCtrl)
{
  char checks[2];
  const int count = CheckChars(s, n, aRule, checks);
  aDigitCtrl = count ? OneChar(checks[count - 1]) : QByteArray();
  return Compose(aZeros, s, n, std::string_view(checks, static_cast<size_t>(count)));
}

// EAN/UPC: with check on the typed check digit is dropped or the text padded to
// n digits, then the check digit appended.
QByteArray PrepareEanUpc(const QByteArray& s, qsizetype n, TZORCheckType aRule, bool aCheck, QByteArray& aDigitCtrl)
{
  if (!aCheck) {
    aDigitCtrl.clear();
    return s;
  }
  qsizetype zeros = 0;
  qsizetype used = s.size();
  if (used == n + 1)
    used = n;
  else if (used < n)
    zeros = n - used;
  if (zeros == 0) return WithChecks(0, s.constData(), used, aRule, aDigitCtrl);
  // Leading zeros change no modulo-10 sum, but the UPC-E expansion needs all
  // seven digits.
  char padded[16];
  std::memset(padded, '0', static_cast<size_t>(zeros));
  std::memcpy(padded + zeros, s.constData(), static_cast<size_t>(used));
  return WithChecks(0, padded, n, aRule, aDigitCtrl);
}

// The check rules that append a digit and show it, or show nothing when off.
QByteArray PrepareWithRule(const QByteArray& s, TZORCheckType aRule, bool aCheck, QByteArray& aDigitCtrl)
{
  if (!aCheck) {
    aDigitCtrl.clear();
    return s;
  }
  return WithChecks(0, s.constData(), s.size(), aRule, aDigitCtrl);
}

}  // namespace

// ---------------------------------------------------------------- character sets

bool TBarcode::OnlyNumber(const QByteArray& s) { return EveryIn(s, kDigit); }

bool TBarcode::OnlyNumberParentheses(const QByteArray& s)
{
  return Every(s, [](unsigned char c) { return Is(c, kDigit) || c == '(' || c == ')'; });
}

bool TBarcode::OnlyCode39(const QByteArray& s) { return EveryIn(s, kCode39); }
bool TBarcode::OnlyCode93(const QByteArray& s) { return EveryIn(s, kCode93); }
bool TBarcode::OnlyCode11(const QByteArray& s) { return EveryIn(s, kCode11); }
bool TBarcode::OnlyCodabar(const QByteArray& s) { return EveryIn(s, kCodabar); }
bool TBarcode::OnlyCode39Ex(const QByteArray& s) { return Every(s, [](unsigned char c) { return c < 0x80; }); }
bool TBarcode::OnlyCode93Ex(const QByteArray& s) { return OnlyCode39Ex(s); }
bool TBarcode::OnlyEan128A(const QByteArray& s) { return Every(s, [](unsigned char c) { return c < 0x60; }); }
bool TBarcode::OnlyEan128B(const QByteArray& s) { return EveryIn(s, kOrdinary); }
bool TBarcode::ValidCode128Auto(const QByteArray& s) { return EveryIn(s, kOrdinary | kExtended); }

bool TBarcode::IsLowCaseLetter(char c) { return c >= 'a' && c <= 'z'; }

QByteArray TBarcode::UpperCase(const QByteArray& s)
{
  if (Every(s, [](unsigned char c) { return !IsLowCaseLetter(static_cast<char>(c)); })) return s;
  QByteArray r = s;
  for (char& c : r)
    if (IsLowCaseLetter(c)) c = static_cast<char>(c - 'a' + 'A');
  return r;
}

QString TBarcode::RemoveAccented(const QString& s)
{
  static constexpr char16_t kFrom[] = u"áéíóúÁÉÍÓÚ";
  static constexpr char16_t kTo[] = u"aeiouAEIOU";
  QString r = s;
  for (QChar& ch : r)
    for (int i = 0; i < 10; ++i)
      if (ch.unicode() == kFrom[i]) {
        ch = QChar(kTo[i]);
        break;
      }
  return r;
}

// ---------------------------------------------------------------- validation

namespace {

// The EAN/UPC symbologies: their length with the check digit, and the rule
// of that digit; 0 for the others.
qsizetype EanUpcLength(TZORBarType aType, TZORCheckType& aRule)
{
  aRule = TZORCheckType::ctMod10;
  switch (aType) {
    case TZORBarType::btEAN13: return 13;
    case TZORBarType::btEAN8: return 8;
    case TZORBarType::btUPCA: return 12;
    case TZORBarType::btUPCE0: aRule = TZORCheckType::ctMod10UPCE; return 8;
    default: return 0;
  }
}

enum class TEanUpcFault : std::uint8_t { None, NumberSystem, CheckDigit };

// What an EAN/UPC text of digits that fits its symbology's length gets
// wrong: a number system other than 0 in a UPC-E text that holds one (seven
// digits or more), or a typed check digit (check off) that is not the one of
// the digits before it. aRight receives the check digit the text should end
// with.
TEanUpcFault EanUpcFault(const QByteArray& Cod, TZORBarType aType, bool aCheckSum, char& aRight)
{
  TZORCheckType rule;
  const qsizetype n = EanUpcLength(aType, rule);
  aRight = 0;
  if (n == 0 || !TBarcode::OnlyNumber(Cod) || (aCheckSum ? Cod.size() > n : Cod.size() != n))
    return TEanUpcFault::None;
  if (aType == TZORBarType::btUPCE0 && Cod.size() >= n - 1 && Cod[0] != '0') return TEanUpcFault::NumberSystem;
  if (aCheckSum) return TEanUpcFault::None;
  char checks[2];
  CheckChars(Cod.constData(), n - 1, rule, checks);
  aRight = checks[0];
  return Cod[n - 1] == aRight ? TEanUpcFault::None : TEanUpcFault::CheckDigit;
}

}  // namespace

QString TBarcode::CheckDigitProblem(const QByteArray& Cod, TZORBarType CodeType, bool fCheckSum)
{
  char right = 0;
  switch (EanUpcFault(Cod, CodeType, fCheckSum, right)) {
    case TEanUpcFault::NumberSystem: return QStringLiteral("UPC-E carries number system 0 only");
    case TEanUpcFault::CheckDigit: return QStringLiteral("its check digit should be %1").arg(QLatin1Char(right));
    default: return {};
  }
}

bool TBarcode::IsValidCode(const QByteArray& Cod, TZORBarType CodeType, bool fCheckSum, bool fIgnoreParentheses)
{
  if (IsEmptyCode(Cod, CodeType, fCheckSum, fIgnoreParentheses)) return false;
  switch (CodeType) {
    case TZORBarType::btEAN13:
    case TZORBarType::btEAN8:
    case TZORBarType::btUPCE0:
    case TZORBarType::btUPCA: {
      // Digits only, of the symbology's length (at most that with check on).
      TZORCheckType rule;
      const qsizetype n = EanUpcLength(CodeType, rule);
      char right = 0;
      return OnlyNumber(Cod) && (fCheckSum ? Cod.size() <= n : Cod.size() == n) &&
             EanUpcFault(Cod, CodeType, fCheckSum, right) == TEanUpcFault::None;
    }
    case TZORBarType::btEAN128A:
    case TZORBarType::btCODE128A: return OnlyEan128A(Cod);
    case TZORBarType::btCODE128B: return OnlyEan128B(Cod);
    // GS1-128 takes GS as the separator after a variable-length field.
    case TZORBarType::btEAN128B:
    case TZORBarType::btEAN128AUTO: return Every(Cod, [](unsigned char c) { return Is(c, kOrdinary) || c == kGS; });
    case TZORBarType::btEAN128C:
      if (Cod.contains(kGS)) return EvenDigitFields(Cod, fIgnoreParentheses);
      return fIgnoreParentheses ? OnlyNumberParentheses(Cod) : OnlyNumber(Cod);
    case TZORBarType::btCODE128C: return fIgnoreParentheses ? OnlyNumberParentheses(Cod) : OnlyNumber(Cod);
    case TZORBarType::btCODE128AUTO: return ValidCode128Auto(Cod);
    case TZORBarType::btCODE39: return OnlyCode39(Cod);
    case TZORBarType::btCODE39EX: return OnlyCode39Ex(Cod);
    case TZORBarType::btCODE93: return OnlyCode93(Cod);
    case TZORBarType::btCODE93EX: return OnlyCode93Ex(Cod);
    case TZORBarType::btCODABAR: return OnlyCodabar(Cod);
    case TZORBarType::btCODE11: return OnlyCode11(Cod);
    case TZORBarType::btINTER_25:
    case TZORBarType::btINDUS_25:
    case TZORBarType::btMATRIX_25:
    case TZORBarType::btMSI:
    case TZORBarType::btPOSTNET: return OnlyNumber(Cod);
  }
  return false;  // an ordinal outside the enumeration
}

// ---------------------------------------------------------------- check characters

TDigitControl TBarcode::CheckSumMod(const QByteArray& s, TZORCheckType CkT)
{
  TDigitControl r;
  r.Code = WithChecks(0, s.constData(), s.size(), CkT, r.DC);
  return r;
}

// ---------------------------------------------------------------- preparation

QByteArray TBarcode::PrepareBarcode(const QByteArray& fOrgCode, TZORBarType CodeType, bool fChekSum,
                                    bool fIgnoreParentheses, bool IsPolyText, QByteArray& fDigitCtrl,
                                    TZOR128AutoType& auto128)
{
  (void)IsPolyText;
  auto128 = TZOR128AutoType::at128None;
  const QByteArray& s = fOrgCode;
  switch (CodeType) {
    case TZORBarType::btEAN13: return PrepareEanUpc(s, 12, TZORCheckType::ctMod10, fChekSum, fDigitCtrl);
    case TZORBarType::btEAN8: return PrepareEanUpc(s, 7, TZORCheckType::ctMod10, fChekSum, fDigitCtrl);
    case TZORBarType::btUPCA: return PrepareEanUpc(s, 11, TZORCheckType::ctMod10, fChekSum, fDigitCtrl);
    // The UPC-E check digit is the one of the code's UPC-A expansion: scanners
    // verify it that way.
    case TZORBarType::btUPCE0: return PrepareEanUpc(s, 7, TZORCheckType::ctMod10UPCE, fChekSum, fDigitCtrl);

    case TZORBarType::btCODE39: {
      if (!fChekSum) return UpperCase(s);
      const QByteArray t = UpperCase(s);
      int sum = 0;
      for (char c : t) sum = (sum + std::max<int>(kCode39Value[U(c)], 0)) % 43;
      const char check = kCode39Chars[sum % 43];
      fDigitCtrl = OneChar(check);
      return Compose(0, t.constData(), t.size(), std::string_view(&check, 1));
    }
    case TZORBarType::btCODE39EX: {
      if (!fChekSum) return s;
      const char check = kCode39Chars[Code39ExSum(s) % 43];
      fDigitCtrl = OneChar(check);
      return Compose(0, s.constData(), s.size(), std::string_view(&check, 1));
    }

    case TZORBarType::btCODE93:
    case TZORBarType::btCODE93EX:
    case TZORBarType::btCODABAR:
    case TZORBarType::btPOSTNET: fDigitCtrl.clear(); return s;

    case TZORBarType::btEAN128A:
    case TZORBarType::btEAN128B:
    case TZORBarType::btEAN128C:
    case TZORBarType::btCODE128A:
    case TZORBarType::btCODE128B:
    case TZORBarType::btCODE128C: {
      const QByteArray t = fIgnoreParentheses ? WithoutParentheses(s) : s;
      // A zero in front changes no modulo-10 sum.
      if (fChekSum && OnlyNumber(t))
        return WithChecks(t.size() % 2 == 0 ? 1 : 0, t.constData(), t.size(), TZORCheckType::ctMod10, fDigitCtrl);
      if (CodeType == TZORBarType::btCODE128C || CodeType == TZORBarType::btEAN128C) {
        fDigitCtrl.clear();
        // Separated fields are whole pairs each: nothing to pad.
        if (t.size() % 2 != 0 && !t.contains(kGS)) return Compose(1, t.constData(), t.size(), {});
      }
      return t;
    }

    case TZORBarType::btEAN128AUTO:
    case TZORBarType::btCODE128AUTO: {
      QByteArray t = fIgnoreParentheses ? WithoutParentheses(s) : s;
      auto128 = Choose128Plan(t, CodeType);
      return t;
    }

    case TZORBarType::btINTER_25: {
      // Whole digit pairs: a zero in front of an odd length (check digit included).
      const qsizetype length = s.size() + (fChekSum ? 1 : 0);
      const qsizetype zeros = length % 2;
      if (fChekSum) return WithChecks(zeros, s.constData(), s.size(), TZORCheckType::ctMod10Right, fDigitCtrl);
      fDigitCtrl.clear();
      return zeros ? Compose(zeros, s.constData(), s.size(), {}) : s;
    }
    case TZORBarType::btINDUS_25:
    case TZORBarType::btMATRIX_25: return PrepareWithRule(s, TZORCheckType::ctMod10Right, fChekSum, fDigitCtrl);
    case TZORBarType::btCODE11: return PrepareWithRule(s, TZORCheckType::ctMod11, fChekSum, fDigitCtrl);
    case TZORBarType::btMSI: return PrepareWithRule(s, TZORCheckType::ctMSI10, fChekSum, fDigitCtrl);
  }
  return s;  // an ordinal outside the enumeration
}
