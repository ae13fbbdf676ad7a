// Validation, check characters and preparation of linear barcode texts.

#include "items/barcode/barcode1d.h"

#include "items/barcode/barcode1d_tables.h"

using namespace barcode1d;

namespace {

inline unsigned char U(char c) { return static_cast<unsigned char>(c); }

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
inline int DigitValue(char c) { return Is(U(c), kDigit) ? c - '0' : 0; }

inline char Mod10Digit(int aSum) { return static_cast<char>('0' + (10 - aSum % 10) % 10); }

// Modulo-10 with weight 3 on the rightmost character, 1 on the next, and so on.
char Mod10(const char* s, qsizetype n)
{
  int sum = 0;
  for (qsizetype i = 0; i < n; ++i) sum += DigitValue(s[n - 1 - i]) * (i % 2 == 0 ? 3 : 1);
  return Mod10Digit(sum);
}

// UPC-E (number system and six digits) written out as its UPC-A form without
// the check digit, as the UPC-E zero-suppression rules define it.
void ExpandUpcE(const char* e, char* a)
{
  const char ns = e[0];
  const char* x = e + 1;  // x[0] .. x[5]
  a[0] = ns;
  auto put = [a](const char* aManufacturer, const char* aProduct) {
    for (int i = 0; i < 5; ++i) a[1 + i] = aManufacturer[i];
    for (int i = 0; i < 5; ++i) a[6 + i] = aProduct[i];
  };
  switch (x[5]) {
    case '0': case '1': case '2': {
      const char m[5] = {x[0], x[1], x[5], '0', '0'};
      const char p[5] = {'0', '0', x[2], x[3], x[4]};
      put(m, p);
      break;
    }
    case '3': {
      const char m[5] = {x[0], x[1], x[2], '0', '0'};
      const char p[5] = {'0', '0', '0', x[3], x[4]};
      put(m, p);
      break;
    }
    case '4': {
      const char m[5] = {x[0], x[1], x[2], x[3], '0'};
      const char p[5] = {'0', '0', '0', '0', x[4]};
      put(m, p);
      break;
    }
    default: {
      const char m[5] = {x[0], x[1], x[2], x[3], x[4]};
      const char p[5] = {'0', '0', '0', '0', x[5]};
      put(m, p);
      break;
    }
  }
}

// Code 11 check over s with weights 1 .. aMaxWeight from the right.
int Code11Check(const QByteArray& s, int aMaxWeight)
{
  int sum = 0;
  const qsizetype n = s.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char c = s[n - 1 - i];
    const int v = c == '-' ? 10 : DigitValue(c);
    sum += v * static_cast<int>(i % aMaxWeight + 1);
  }
  return sum % 11;
}

inline char Code11Char(int aValue) { return aValue == 10 ? '-' : static_cast<char>('0' + aValue); }

QByteArray WithoutParentheses(const QByteArray& s)
{
  if (!s.contains('(') && !s.contains(')')) return s;
  QByteArray r;
  r.reserve(s.size());
  for (char c : s)
    if (c != '(' && c != ')') r.append(c);
  return r;
}

// Sum of the Code 39 check values of the full-ASCII expansion of s; bytes above
// 0x7F have no expansion and add nothing.
int Code39ExSum(const QByteArray& s)
{
  int sum = 0;
  for (char c : s) {
    if (U(c) > 0x7F) continue;
    const TSeq& q = kCode39Ascii[U(c)];
    for (int k = 0; k < q.n; ++k) sum += kCode39Value[U(q.c[k])];
  }
  return sum;
}

TZOR128AutoType Choose128Plan(const QByteArray& t, TZORBarType aType)
{
  const qsizetype n = t.size();
  if (EveryIn(t, kDigit)) {
    if (n == 2 || n >= 4) return n % 2 == 0 ? TZOR128AutoType::at128c : TZOR128AutoType::at128nac;
    return TZOR128AutoType::at128a;
  }
  if (Every(t, [](unsigned char c) { return c < 0x60; })) return TZOR128AutoType::at128a;
  if (EveryIn(t, kOrdinary)) {
    qsizetype digits = 0;
    while (digits < n && Is(U(t[digits]), kDigit)) ++digits;
    return digits >= 4 ? TZOR128AutoType::at128cb : TZOR128AutoType::at128bc;
  }
  if (aType == TZORBarType::btCODE128AUTO) {
    if (EveryIn(t, kExtended)) return TZOR128AutoType::at128e;
    if (EveryIn(t, kOrdinary | kExtended)) return TZOR128AutoType::at128be;
  }
  return TZOR128AutoType::at128None;
}

// EAN/UPC: with check on the typed check digit is dropped or the text padded to
// n digits, then the check digit appended.
QByteArray PrepareEanUpc(const QByteArray& s, qsizetype n, TZORCheckType aRule, bool aCheck, QByteArray& aDigitCtrl)
{
  if (!aCheck) {
    aDigitCtrl.clear();
    return s;
  }
  QByteArray t;
  if (s.size() == n + 1)
    t = s.left(n);
  else if (s.size() < n)
    t = QByteArray(n - s.size(), '0') + s;
  else
    t = s;
  TDigitControl r = TBarcode::CheckSumMod(t, aRule);
  aDigitCtrl = r.DC;
  return r.Code;
}

// The check rules that append a digit and show it, or show nothing when off.
QByteArray PrepareWithRule(const QByteArray& s, TZORCheckType aRule, bool aCheck, QByteArray& aDigitCtrl)
{
  if (!aCheck) {
    aDigitCtrl.clear();
    return s;
  }
  TDigitControl r = TBarcode::CheckSumMod(s, aRule);
  aDigitCtrl = r.DC;
  return r.Code;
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

bool TBarcode::IsValidCode(const QByteArray& Cod, TZORBarType CodeType, bool fCheckSum, bool fIgnoreParentheses)
{
  auto fixedDigits = [&](qsizetype n) { return OnlyNumber(Cod) && (fCheckSum ? Cod.size() <= n : Cod.size() == n); };
  switch (CodeType) {
    case TZORBarType::btEAN13: return fixedDigits(13);
    case TZORBarType::btEAN8:
    case TZORBarType::btUPCE0: return fixedDigits(8);
    case TZORBarType::btUPCA: return fixedDigits(12);
    case TZORBarType::btEAN128A:
    case TZORBarType::btCODE128A: return OnlyEan128A(Cod);
    case TZORBarType::btEAN128B:
    case TZORBarType::btCODE128B:
    case TZORBarType::btEAN128AUTO: return OnlyEan128B(Cod);
    case TZORBarType::btEAN128C:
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
  r.Code = s;
  switch (CkT) {
    case TZORCheckType::ctMod10:
    case TZORCheckType::ctMod10Right: r.DC = QByteArray(1, Mod10(s.constData(), s.size())); break;
    case TZORCheckType::ctMod10UPCE:
      if (s.size() == 7 && OnlyNumber(s)) {
        char upca[11];
        ExpandUpcE(s.constData(), upca);
        r.DC = QByteArray(1, Mod10(upca, 11));
      } else {
        r.DC = QByteArray(1, Mod10(s.constData(), s.size()));
      }
      break;
    case TZORCheckType::ctMod11: {
      const char c = Code11Char(Code11Check(s, 10));
      if (s.size() < 10) {
        r.DC = QByteArray(1, c);
      } else {
        r.Code.append(c);
        r.DC = QByteArray(1, Code11Char(Code11Check(r.Code, 9)));
      }
      break;
    }
    case TZORCheckType::ctMSI:
    case TZORCheckType::ctMSI10: {
      int sum = 0;
      const qsizetype n = s.size();
      for (qsizetype i = 0; i < n; ++i) {
        const int d = DigitValue(s[n - 1 - i]);
        sum += i % 2 == 0 ? d * 2 / 10 + d * 2 % 10 : d;
      }
      r.DC = QByteArray(1, Mod10Digit(sum));
      break;
    }
    case TZORCheckType::ctNone:
    default: break;
  }
  r.Code.append(r.DC);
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
      QByteArray t = UpperCase(s);
      if (fChekSum) {
        int sum = 0;
        for (char c : t) sum += kCode39Value[U(c)] < 0 ? 0 : kCode39Value[U(c)];
        const char check = kCode39Chars[sum % 43];
        t.append(check);
        fDigitCtrl = QByteArray(1, check);
      }
      return t;
    }
    case TZORBarType::btCODE39EX: {
      if (!fChekSum) return s;
      const char check = kCode39Chars[Code39ExSum(s) % 43];
      fDigitCtrl = QByteArray(1, check);
      return s + check;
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
      QByteArray t = fIgnoreParentheses ? WithoutParentheses(s) : s;
      if (fChekSum && OnlyNumber(t)) {
        if (t.size() % 2 == 0) t.prepend('0');
        return PrepareWithRule(t, TZORCheckType::ctMod10, true, fDigitCtrl);
      }
      if (CodeType == TZORBarType::btCODE128C || CodeType == TZORBarType::btEAN128C) {
        if (t.size() % 2 != 0) t.prepend('0');
        fDigitCtrl.clear();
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
      QByteArray t = PrepareWithRule(s, TZORCheckType::ctMod10Right, fChekSum, fDigitCtrl);
      if (t.size() % 2 != 0) t.prepend('0');
      return t;
    }
    case TZORBarType::btINDUS_25:
    case TZORBarType::btMATRIX_25: return PrepareWithRule(s, TZORCheckType::ctMod10Right, fChekSum, fDigitCtrl);
    case TZORBarType::btCODE11: return PrepareWithRule(s, TZORCheckType::ctMod11, fChekSum, fDigitCtrl);
    case TZORBarType::btMSI: return PrepareWithRule(s, TZORCheckType::ctMSI10, fChekSum, fDigitCtrl);
  }
  return s;  // an ordinal outside the enumeration
}
