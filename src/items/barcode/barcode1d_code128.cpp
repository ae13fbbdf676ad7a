// Code 128 and GS1-128: symbol values, subset switches, FNC characters, the
// check symbol and the stop.

#include "items/barcode/barcode1d_code128.h"

#include "items/barcode/barcode1d_out.h"
#include "items/barcode/barcode1d_tables.h"

using namespace barcode1d;

namespace {

// Appends symbols and keeps the weighted sum of the check symbol (reduced
// modulo 103 as it goes, so that long texts cannot overflow it).
class TSymbolWriter {
public:
  explicit TSymbolWriter(qsizetype aSymbols) : fOut(6 * (aSymbols + 2) + 7) {}

  void Start(int aValue)
  {
    fSum = aValue;
    fWeight = 1;
    Append(aValue);
  }
  void Add(int aValue)
  {
    fSum = (fSum + aValue * fWeight) % 103;
    fWeight = (fWeight + 1) % 103;
    Append(aValue);
  }
  QByteArray Finish()
  {
    Append(fSum % 103);
    fOut.Put(kCode128Stop);
    return fOut.Take();
  }

private:
  void Append(int aValue) { fOut.Put(kCode128Pattern[aValue]); }

  TOut fOut;
  int fSum = 0;
  int fWeight = 1;
};

bool IsGs1(TZORBarType t)
{
  return t == TZORBarType::btEAN128A || t == TZORBarType::btEAN128B || t == TZORBarType::btEAN128C ||
         t == TZORBarType::btEAN128AUTO;
}

void StartSymbol(TSymbolWriter& w, int aStart, bool aGs1)
{
  w.Start(aStart);
  if (aGs1) w.Add(k128Fnc1);
}

// In GS1-128 the GS character ends a variable-length field: it is sent as
// FNC1, which a scanner hands on as GS.
constexpr char kGS = 0x1D;

bool Separator(bool aGs1, char c) { return aGs1 && c == kGS; }

// Digit pairs from the left; an odd last digit is left for the caller. A pair
// that is not two digits counts as "00". In GS1-128 a GS between pairs is
// FNC1.
void AddPairs(TSymbolWriter& w, const char* t, qsizetype n, bool aGs1)
{
  qsizetype i = 0;
  while (i < n) {
    if (Separator(aGs1, t[i])) {
      w.Add(k128Fnc1);
      ++i;
      continue;
    }
    if (i + 1 >= n) break;
    w.Add(IsDigit(t[i]) && IsDigit(t[i + 1]) ? (t[i] - '0') * 10 + (t[i + 1] - '0') : 0);
    i += 2;
  }
}

// One character in subset A or B; in GS1-128 a GS is FNC1.
void AddA(TSymbolWriter& w, char c, bool aGs1) { w.Add(Separator(aGs1, c) ? k128Fnc1 : Code128A(U(c))); }
void AddB(TSymbolWriter& w, char c, bool aGs1) { w.Add(Separator(aGs1, c) ? k128Fnc1 : Code128B(U(c))); }

// True when switching to subset C at p pays: six digits ahead, or a run of
// 2, 4 or 5 digits that reaches the end of the text or its last character.
bool DigitRunAhead(const char* t, qsizetype n, qsizetype p)
{
  int count = 0;
  qsizetype q = p;
  while (q < n && count < 6 && IsDigit(t[q])) ++q, ++count;
  if (count == 6) return true;
  return q >= n - 1 && (count == 2 || count == 4 || count == 5);
}

// Plans at128bc and at128cb: subset B with switches to C for digit runs.
void AddMixedBC(TSymbolWriter& w, const char* t, qsizetype n, bool aStartInB, bool aGs1)
{
  bool inB = aStartInB;
  qsizetype p = 0;
  while (p < n) {
    if (Separator(aGs1, t[p])) {  // FNC1 is the same symbol in B and C
      w.Add(k128Fnc1);
      ++p;
      continue;
    }
    if (inB) {
      if (IsDigit(t[p]) && DigitRunAhead(t, n, p)) {
        w.Add(k128CodeC);
        inB = false;
      } else {
        w.Add(Code128B(U(t[p])));
        ++p;
      }
    } else if (p + 1 < n && IsDigit(t[p]) && IsDigit(t[p + 1])) {
      w.Add((t[p] - '0') * 10 + (t[p + 1] - '0'));
      p += 2;
    } else {
      w.Add(k128CodeB);
      w.Add(Code128B(U(t[p])));
      ++p;
      inB = true;
    }
  }
}

// One extended character in subset B. In latched extended mode a single FNC4
// returns the next character to ASCII, which is how a space inside an extended
// run must be sent to read back as a space (the extended value 0 is 0xA0).
// Outside the latch a space is sent plainly.
void AddExtended(TSymbolWriter& w, unsigned char c, bool aLatched)
{
  if (c == ' ') {
    if (aLatched) w.Add(k128Fnc4);
    w.Add(0);
    return;
  }
  if (!aLatched) w.Add(k128Fnc4);
  w.Add(Code128Ext(c));
}

qsizetype RunLength(const char* t, qsizetype n, qsizetype p, std::uint8_t aClass)
{
  qsizetype q = p;
  while (q < n && Is(U(t[q]), aClass)) ++q;
  return q - p;
}

// Plan at128be: runs of ordinary and extended characters; runs of more than
// three extended characters are latched with FNC4 FNC4.
void AddOrdinaryExtended(TSymbolWriter& w, const char* t, qsizetype n)
{
  bool extended = false;
  bool latched = false;
  qsizetype p = 0;
  while (p < n) {
    qsizetype run = RunLength(t, n, p, extended ? kExtended : kOrdinary);
    if (run == 0) {
      extended = !extended;
      run = RunLength(t, n, p, extended ? kExtended : kOrdinary);
      if (run == 0) {  // in neither class: not encodable, left out
        ++p;
        continue;
      }
      if (extended && !latched && run > 3) {
        w.Add(k128Fnc4);
        w.Add(k128Fnc4);
        latched = true;
      } else if (!extended && latched) {
        w.Add(k128Fnc4);
        w.Add(k128Fnc4);
        latched = false;
      }
    }
    for (qsizetype i = p; i < p + run; ++i) {
      if (extended)
        AddExtended(w, U(t[i]), latched);
      else
        w.Add(Code128B(U(t[i])));
    }
    p += run;
  }
}

}  // namespace

QByteArray barcode1d::Code128Pattern(const QByteArray& aText, TZORBarType aType, TZOR128AutoType aPlan)
{
  const char* t = aText.constData();
  const qsizetype n = aText.size();
  const bool gs1 = IsGs1(aType);
  TSymbolWriter w(2 * n + 4);

  switch (aType) {
    case TZORBarType::btEAN128A:
    case TZORBarType::btCODE128A:
      StartSymbol(w, k128StartA, gs1);
      for (qsizetype i = 0; i < n; ++i) AddA(w, t[i], gs1);
      return w.Finish();
    case TZORBarType::btEAN128B:
    case TZORBarType::btCODE128B:
      StartSymbol(w, k128StartB, gs1);
      for (qsizetype i = 0; i < n; ++i) AddB(w, t[i], gs1);
      return w.Finish();
    case TZORBarType::btEAN128C:
    case TZORBarType::btCODE128C:
      StartSymbol(w, k128StartC, gs1);
      AddPairs(w, t, n, gs1);
      return w.Finish();
    case TZORBarType::btEAN128AUTO:
    case TZORBarType::btCODE128AUTO: break;
    default: return {};
  }

  switch (aPlan) {
    case TZOR128AutoType::at128a:
      StartSymbol(w, k128StartA, gs1);
      for (qsizetype i = 0; i < n; ++i) AddA(w, t[i], gs1);
      break;
    case TZOR128AutoType::at128b:
      StartSymbol(w, k128StartB, gs1);
      for (qsizetype i = 0; i < n; ++i) AddB(w, t[i], gs1);
      break;
    case TZOR128AutoType::at128c:
    case TZOR128AutoType::at128nac:
      StartSymbol(w, k128StartC, gs1);
      AddPairs(w, t, n, gs1);
      if (n % 2 != 0) {
        w.Add(k128CodeA);
        w.Add(Code128A(U(t[n - 1])));
      }
      break;
    case TZOR128AutoType::at128bc:
    case TZOR128AutoType::at128cb: {
      const bool startInB = aPlan == TZOR128AutoType::at128bc;
      StartSymbol(w, startInB ? k128StartB : k128StartC, gs1);
      AddMixedBC(w, t, n, startInB, gs1);
      break;
    }
    case TZOR128AutoType::at128e:
      if (gs1) break;
    {
      // A single character takes one FNC4, a longer text the latch.
      const bool latch = n != 1;
      w.Start(k128StartB);
      if (latch) {
        w.Add(k128Fnc4);
        w.Add(k128Fnc4);
      }
      for (qsizetype i = 0; i < n; ++i) AddExtended(w, U(t[i]), latch);
      break;
    }
    case TZOR128AutoType::at128be:
      if (gs1) break;
      w.Start(k128StartB);
      AddOrdinaryExtended(w, t, n);
      break;
    default: break;  // no plan: only the check symbol (0) and the stop
  }
  return w.Finish();
}
