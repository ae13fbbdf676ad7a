/*
 * Keeps the state of one open in-place editor in fEdit: the text, the caret, the whole-text
 * selection flag and, for numbers, a value with its step and limits. BeginText or BeginNumber must
 * run first, since the other calls do nothing useful without fEditing and the filters set there.
 * Each editing call changes fEdit and returns a TTypingCommit, tcNone when there is nothing to
 * send. In number fields text and value may differ after an edit or a step, until NumberStored
 * writes the text from the value that was stored. Nothing here reaches the document itself.
 */
#include "app/inspector_typing.h"

#include "foundation/format.h"

#include <QChar>
#include <QLocale>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

bool InRange(char32_t c, char32_t aLo, char32_t aHi) { return c >= aLo && c <= aHi; }
bool Digit(char32_t c) { return InRange(c, U'0', U'9'); }
bool Upper(char32_t c) { return InRange(c, U'A', U'Z'); }
bool OneOf(char32_t c, std::u32string_view aSet) { return aSet.find(c) != std::u32string_view::npos; }
// Both separators count wherever a key or a shown character is tested; Parse turns the comma into
// a point before reading.
bool DecimalKey(char32_t c) { return c == U',' || c == U'.'; }

// Number texts are written with the invariant separator ('.'), as the
// inspector's cells show them.
const TZORFormatSettings& TypingNumberFormat() { return TZORFormatSettings::Invariant(); }

}  // namespace

bool IsInspectorTextChar(char32_t aChar)
{
  if (QChar::isLetter(aChar) || QChar::isDigit(aChar)) return true;
  return OneOf(aChar, U"$%\u20AC#-_ .,+@/");
}

bool IsInspectorCodeChar(TZORBarType aType, char32_t c)
{
  using T = TZORBarType;
  switch (aType) {
    case T::btEAN13: case T::btEAN8: case T::btUPCA: case T::btUPCE0: case T::btINTER_25: case T::btINDUS_25:
    case T::btMATRIX_25: case T::btMSI: case T::btPOSTNET:
    // Code C encodes pairs of digits and nothing else.
    case T::btEAN128C: case T::btCODE128C: return Digit(c);
    // "*" is the start and stop character: it cannot stand in the data.
    // Lower-case letters are printed as capitals.
    case T::btCODE39: return Digit(c) || Upper(c) || InRange(c, U'a', U'z') || OneOf(c, U" $%+-./");
    case T::btCODE39EX: case T::btCODE93EX: return c <= 127;
    case T::btCODE93: return Digit(c) || Upper(c) || OneOf(c, U" $%+-./");
    // The letters A to D are left out because Codabar uses them as start and stop characters.
    case T::btCODABAR: return Digit(c) || OneOf(c, U"$+-./:");
    // Code set A ends at 95, so capitals pass and lower-case letters, which begin at 97, do not.
    case T::btEAN128A: case T::btCODE128A: return c <= 95;
    // The automatic variants choose A, B or C as they go: printable ASCII
    // is what all of them can carry.
    case T::btEAN128B: case T::btCODE128B: case T::btEAN128AUTO: case T::btCODE128AUTO: return InRange(c, 32, 127);
    case T::btCODE11: return Digit(c) || c == U'-';
  }
  // A bar type without a case above takes no character at all, so a new type needs its own case
  // before its field can be typed into.
  return false;
}

bool IsInspectorNumberChar(char32_t aChar) { return Digit(aChar) || DecimalKey(aChar); }

// Walks the text by code point, so aAccept judges a surrogate pair as one character and both
// halves are kept or dropped together: D83D DE00 is tested once as U+1F600. An empty aAccept takes
// everything except lone halves. aDropped tells whether anything was left out.
QString FilterInspectorText(const QString& aText, const std::function<bool(char32_t)>& aAccept, bool& aDropped)
{
  aDropped = false;
  QString out;
  out.reserve(aText.size());
  for (qsizetype i = 0; i < aText.size(); ++i) {
    const QChar c = aText.at(i);
    char32_t code = c.unicode();
    QString unit(c);
    if (c.isHighSurrogate() && i + 1 < aText.size() && aText.at(i + 1).isLowSurrogate()) {
      code = QChar::surrogateToUcs4(c, aText.at(i + 1));
      unit.append(aText.at(++i));
    } else if (c.isSurrogate()) {
      aDropped = true;  // a lone half of a pair
      continue;
    }
    if (aAccept && !aAccept(code)) {
      aDropped = true;
      continue;
    }
    out += unit;
  }
  return out;
}

// ------------------------------------------------------------ opening

void TKVNInspectorTyping::BeginText(const QString& aValue, TCharFilter aTyped, TCharFilter aPasted)
{
  fEdit.Reset();
  fEdit.fEditing = true;
  fEdit.fType = TZORInputType::intText;
  fEdit.fVal = 0;
  fEdit.sVal = aValue;
  fEdit.fPos = static_cast<std::int32_t>(aValue.size());
  fEditFormat.clear();
  fAccept = std::move(aTyped);
  fAcceptPasted = std::move(aPasted);
}

// Any type but intInt is edited as a float. The type and the edit format must be set before Format
// is called, because it reads both. The text comes from the double aValue, while fVal keeps only
// single precision.
void TKVNInspectorTyping::BeginNumber(TZORInputType aType, double aValue, const QString& aEditFormat, double aInc,
                                      double aMin, double aMax)
{
  fEdit.Reset();
  fEdit.fEditing = true;
  fEdit.fType = aType == TZORInputType::intInt ? TZORInputType::intInt : TZORInputType::intFloat;
  fEditFormat = aEditFormat;
  fAccept = [](char32_t c) { return IsInspectorNumberChar(c); };
  fAcceptPasted = nullptr;
  fEdit.fVal = static_cast<float>(aValue);
  fEdit.fInc = static_cast<float>(aInc);
  // Limits beyond the range of float are pulled to FLT_MAX first, as converting such a double to
  // float is undefined; a limit of 1e300 becomes FLT_MAX.
  fEdit.fMin = static_cast<float>(std::clamp(aMin, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
  fEdit.fMax = static_cast<float>(std::clamp(aMax, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
  fEdit.sVal = Format(aValue);
  fEdit.fPos = static_cast<std::int32_t>(fEdit.sVal.size());
}

void TKVNInspectorTyping::Close()
{
  fEdit.Reset();
  fAccept = nullptr;
  fAcceptPasted = nullptr;
}

// fPos may stand past the end, after a selection was overwritten or NumberStored shortened the
// text, so it is clamped for display and for Delete. While all is selected the caret counts as
// being at the end.
int TKVNInspectorTyping::Caret() const
{
  if (fEdit.fSel) return static_cast<int>(fEdit.sVal.size());
  return std::clamp(fEdit.fPos, 0, static_cast<std::int32_t>(fEdit.sVal.size()));
}

void TKVNInspectorTyping::NumberStored(double aValue, bool aTyped)
{
  if (!IsNumber()) return;
  // A float being typed keeps its text and value, as TypeFloat has already formatted them. An
  // integer is rewritten even while typed, which is how a value cut to its limits reaches the
  // text.
  if (aTyped && fEdit.fType == TZORInputType::intFloat) return;
  fEdit.fVal = static_cast<float>(aValue);
  fEdit.sVal = aTyped ? zfmt::FormatFloat(QStringLiteral("0"), std::nearbyint(aValue), TypingNumberFormat())
                      : Format(aValue);
}

// ------------------------------------------------------------ helpers

QString TKVNInspectorTyping::Format(double aValue) const
{
  // nearbyint rounds halves to the even neighbour in the default rounding mode, so 2.5 is shown as
  // 2 and 3.5 as 4.
  if (fEdit.fType == TZORInputType::intInt && fEditFormat.isEmpty())
    return zfmt::FormatFloat(QStringLiteral("0"), std::nearbyint(aValue), TypingNumberFormat());
  if (fEditFormat.isEmpty()) return zfmt::FloatToStr(aValue, TypingNumberFormat());
  return zfmt::FormatFloat(fEditFormat, aValue, TypingNumberFormat());
}

// Either separator is taken: the keys give both, the texts hold the one the
// edit format writes.
bool TKVNInspectorTyping::Parse(const QString& aText, double& aValue) const
{
  QString t = aText.trimmed();
  if (t.isEmpty()) return false;
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = QLocale::c().toDouble(t, &ok);
  if (!ok || !std::isfinite(v)) return false;
  aValue = v;
  return true;
}

// Puts the text in at fPos but leaves moving the caret to the caller. A position past the end
// appends. In front of a number below 1 the first character is replaced, so typing 5 before "0.20"
// gives "5.20" and not "50.20".
void TKVNInspectorTyping::Insert(const QString& aText)
{
  QString& s = fEdit.sVal;
  const qsizetype len = s.size();
  const qsizetype pos = fEdit.fPos;
  if (pos >= 1 && pos < len)
    s.insert(pos, aText);
  else if (pos >= len && pos != 0)
    s.append(aText);
  else if (IsNumber() && fEdit.fVal < 1 && len > 0)
    s.replace(0, 1, aText);
  else
    s.prepend(aText);
}

// ------------------------------------------------------------ typing

TTypingCommit TKVNInspectorTyping::TypeChar(char32_t aChar)
{
  // Code 8 is Backspace and must be stopped before the filter, because the full ASCII code fields
  // accept everything up to 127.
  if (!fEdit.fEditing || aChar == 8 || aChar > 0xFFFF) return TTypingCommit::tcNone;
  const QChar ch(static_cast<char16_t>(aChar));
  // A missing fAccept refuses every key, whereas a missing fAcceptPasted lets every character
  // through.
  if (ch.isSurrogate() || !fAccept || !fAccept(aChar)) return TTypingCommit::tcNone;
  if (fEdit.fType == TZORInputType::intFloat) return TypeFloat(ch);
  if (fEdit.fType == TZORInputType::intInt) return TypeInt(ch);
  // AltReleased sets this flag when it inserts a character; while it stands, text fields take no
  // typed character.
  if (fEdit.fAddedUnicode) return TTypingCommit::tcNone;
  if (fEdit.fSel) {
    fEdit.sVal = QString(ch);
    // One past the last character: the first Left puts the caret at the end.
    fEdit.fPos = static_cast<std::int32_t>(fEdit.sVal.size()) + 1;
  } else {
    Insert(QString(ch));
    ++fEdit.fPos;
  }
  fEdit.fSel = false;
  return TTypingCommit::tcText;
}

// Reformats the text after each digit while the caret counts on. With a two-decimal format and the
// caret before "0.00", 5 gives "5.00", the separator key moves the caret to 2, and 2 makes
// "5.200", which is shown as "5.20" with the caret at 3.
TTypingCommit TKVNInspectorTyping::TypeFloat(QChar aChar)
{
  const TDataEdit before = fEdit;
  const auto typed = [&]() {
    double v = 0;
    if (!Parse(fEdit.sVal, v)) {
      // A text that is no number keeps the value shown before the key.
      fEdit = before;
      return TTypingCommit::tcNone;
    }
    // Values are held to three decimals. The text is made from the double v and not from fVal,
    // since a float holds 0.1 only as about 0.100000001.
    v = std::nearbyint(v * 1000.0) / 1000.0;
    fEdit.fVal = static_cast<float>(v);
    fEdit.sVal = Format(v);
    return TTypingCommit::tcTyped;
  };
  if (fEdit.fSel) {
    fEdit.sVal = QString(aChar);
    // A separator typed over the selection is no number by itself, so typed() restores the old
    // text with its selection.
    const TTypingCommit r = typed();
    if (r == TTypingCommit::tcNone) return r;
    fEdit.fPos = 1;
    fEdit.fSel = false;
    return r;
  }
  if (fEdit.fPos != 0 || aChar != QLatin1Char('0')) {
    if (DecimalKey(aChar.unicode())) {
      // The separator key puts the caret after the separator shown.
      qsizetype at = fEdit.sVal.indexOf(QLatin1Char('.'));
      if (at < 0) at = fEdit.sVal.indexOf(QLatin1Char(','));
      fEdit.fPos = at < 0 ? 0 : static_cast<std::int32_t>(at + 1);
      return TTypingCommit::tcNone;
    }
    Insert(QString(aChar));
    ++fEdit.fPos;
    return typed();
  }
  // A zero in front of the number: the text is read again as it stands.
  if (fEdit.sVal.trimmed().isEmpty()) fEdit.sVal = QStringLiteral("0");
  return typed();
}

// Only fVal is limited here; the text keeps the digits typed until NumberStored. With a maximum of
// 100, adding 0 to "50" leaves "500" in the text and 100 in fVal. A zero in front of the number is
// ignored.
TTypingCommit TKVNInspectorTyping::TypeInt(QChar aChar)
{
  if (fEdit.fPos == 0 && aChar == QLatin1Char('0')) return TTypingCommit::tcNone;
  const TDataEdit before = fEdit;
  if (fEdit.fSel) {
    fEdit.sVal = QString(aChar);
    fEdit.fPos = 1;
  } else {
    Insert(QString(aChar));
    ++fEdit.fPos;
  }
  fEdit.fSel = false;
  double v = 0;
  if (!Parse(fEdit.sVal, v)) {
    fEdit = before;
    return TTypingCommit::tcNone;
  }
  v = std::nearbyint(v);
  v = std::min(v, static_cast<double>(fEdit.fMax));
  v = std::max(v, static_cast<double>(fEdit.fMin));
  fEdit.fVal = static_cast<float>(v);
  return TTypingCommit::tcTyped;
}

TTypingCommit TKVNInspectorTyping::Backspace()
{
  if (!fEdit.fEditing || fEdit.sVal.isEmpty()) return TTypingCommit::tcNone;
  const bool number = IsNumber();
  if (fEdit.fSel) {
    fEdit.fSel = false;
    // With the caret at 0, Insert replaces the "0" left in a number field by the next digit
    // instead of writing beside it.
    fEdit.fPos = 0;
    if (!number) {
      fEdit.sVal.clear();
      return TTypingCommit::tcText;
    }
    fEdit.sVal = QStringLiteral("0");
    fEdit.fVal = 0;
    return TTypingCommit::tcNumber;
  }
  const TDataEdit before = fEdit;
  QString& s = fEdit.sVal;
  const qsizetype c = fEdit.fPos;
  const qsizetype len = s.size();
  const bool isFloat = fEdit.fType == TZORInputType::intFloat;
  const auto separator = [&](qsizetype i) { return i >= 0 && i < len && DecimalKey(s.at(i).unicode()); };
  if (isFloat && c > 0 && c <= len && separator(c - 1)) {
    // Right after the separator the caret only moves back.
  } else if (c < len) {
    if (c < 1) return TTypingCommit::tcNone;
    // Keeps a digit before the separator: Backspace after the 5 of "5.20" gives "0.20" with the
    // caret at 0, where the next digit replaces that zero.
    if (isFloat && c == 1 && separator(1))
      s[0] = QLatin1Char('0');  // the only digit before the separator becomes 0
    else
      s.remove(c - 1, 1);
  } else {
    s.chop(1);
  }
  fEdit.fSel = false;
  if (!number) {
    --fEdit.fPos;
    return TTypingCommit::tcText;
  }
  if (s.isEmpty()) {
    s = QStringLiteral("0");
    fEdit.fPos = 1;
    fEdit.fVal = 0;
    return TTypingCommit::tcNumber;
  }
  double v = 0;
  // Taking the 5 from "-5" leaves a bare minus sign, which is no number, so the key has no effect.
  if (!Parse(s, v)) {
    fEdit = before;
    return TTypingCommit::tcNone;
  }
  fEdit.fVal = static_cast<float>(v);
  --fEdit.fPos;
  return TTypingCommit::tcNumber;
}

// Works by stepping over the character and calling Backspace: in "1234" with the caret at 1, fPos
// becomes 2, the 2 is removed and the caret is back at 1. A float's separator is only stepped
// over.
TTypingCommit TKVNInspectorTyping::Delete()
{
  if (!fEdit.fEditing || fEdit.sVal.isEmpty()) return TTypingCommit::tcNone;
  if (fEdit.fSel) return Backspace();
  const int c = Caret();
  if (c >= fEdit.sVal.size()) return TTypingCommit::tcNone;
  if (fEdit.fType == TZORInputType::intFloat && DecimalKey(fEdit.sVal.at(c).unicode())) {
    fEdit.fPos = c + 1;
    return TTypingCommit::tcNone;
  }
  // The character after the caret is the one before it, one step on.
  const TDataEdit before = fEdit;
  fEdit.fPos = c + 1;
  const TTypingCommit r = Backspace();
  if (r == TTypingCommit::tcNone) fEdit = before;
  return r;
}

void TKVNInspectorTyping::Home()
{
  if (!fEdit.fEditing) return;
  fEdit.fPos = 0;
  fEdit.fSel = false;
}

void TKVNInspectorTyping::End()
{
  if (!fEdit.fEditing) return;
  fEdit.fPos = static_cast<std::int32_t>(fEdit.sVal.size());
  fEdit.fSel = false;
}

// Number fields take no paste. Characters the field refuses are dropped and the rest goes in; the
// caret moves by UTF-16 units, the same measure Insert uses.
TTypingCommit TKVNInspectorTyping::Paste(const QString& aText)
{
  if (!fEdit.fEditing || IsNumber() || aText.isEmpty()) return TTypingCommit::tcNone;
  bool dropped = false;
  const QString text = FilterInspectorText(aText, fAcceptPasted, dropped);
  if (text.isEmpty()) return TTypingCommit::tcNone;
  if (fEdit.fSel) {
    fEdit.sVal = text;
    fEdit.fPos = static_cast<std::int32_t>(text.size()) + 1;
  } else {
    Insert(text);
    fEdit.fPos += static_cast<std::int32_t>(text.size());
  }
  fEdit.fSel = false;
  return TTypingCommit::tcText;
}

void TKVNInspectorTyping::Left()
{
  if (!fEdit.fEditing || fEdit.fPos < 1) return;
  --fEdit.fPos;
  fEdit.fSel = false;
}

// At the end of the text there is nowhere to move: a text field still loses its selection there, a
// number field keeps it.
void TKVNInspectorTyping::Right()
{
  if (!fEdit.fEditing) return;
  if (fEdit.fPos < fEdit.sVal.size()) {
    ++fEdit.fPos;
    fEdit.fSel = false;
  } else if (!IsNumber()) {
    fEdit.fSel = false;
  }
}

// A step that would pass the limit is refused, not shortened: from 95 by 10 with a maximum of 100
// the value stays 95. Only fVal changes; the text follows through NumberStored.
TTypingCommit TKVNInspectorTyping::StepUp()
{
  if (!fEdit.fEditing || !IsNumber()) return TTypingCommit::tcNone;
  const float x = fEdit.fVal + fEdit.fInc;
  if (x > fEdit.fMax) return TTypingCommit::tcNone;
  fEdit.fVal = x;
  return TTypingCommit::tcNumber;
}

TTypingCommit TKVNInspectorTyping::StepDown()
{
  if (!fEdit.fEditing || !IsNumber()) return TTypingCommit::tcNone;
  const float x = fEdit.fVal - fEdit.fInc;
  if (x < fEdit.fMin) return TTypingCommit::tcNone;
  fEdit.fVal = x;
  return TTypingCommit::tcNumber;
}

void TKVNInspectorTyping::SelectAll()
{
  if (fEdit.fEditing) fEdit.fSel = true;
}

void TKVNInspectorTyping::AltHeld()
{
  // Repeated calls while Alt stays down must not clear the digits collected so far, hence the test
  // of fIsAltPress.
  if (!fEdit.fEditing || IsNumber() || fEdit.fIsAltPress) return;
  fEdit.fIsAltPress = true;
  fEdit.sCode.clear();
}

void TKVNInspectorTyping::AltDigit(int aDigit)
{
  if (!fEdit.fIsAltPress || aDigit < 0 || aDigit > 9) return;
  // More digits than any code needs are no code.
  if (fEdit.sCode.size() < 6) fEdit.sCode.append(QChar(u'0' + aDigit));
}

// Reads the collected digits as a decimal UTF-16 code and inserts that character: 8364 gives
// U+20AC, while 65536 is refused. The digits are cleared whatever the outcome, so the next code
// starts empty.
TTypingCommit TKVNInspectorTyping::AltReleased()
{
  if (!fEdit.fIsAltPress) return TTypingCommit::tcNone;
  fEdit.fIsAltPress = false;
  const QString code = fEdit.sCode;
  fEdit.sCode.clear();
  if (code.isEmpty()) return TTypingCommit::tcNone;
  const uint value = code.toUInt();
  // One UTF-16 unit, not half of a pair, and a character the field takes.
  if (value > 0xFFFF || QChar::isSurrogate(value) || (fAcceptPasted && !fAcceptPasted(value)))
    return TTypingCommit::tcNone;
  const QString ch(QChar(static_cast<char16_t>(value)));
  if (fEdit.fSel) {
    fEdit.sVal = ch;
    // One past the single character, the same convention TypeChar follows after overwriting a
    // selection.
    fEdit.fPos = 2;
  } else {
    Insert(ch);
    ++fEdit.fPos;
  }
  fEdit.fSel = false;
  fEdit.fAddedUnicode = true;
  return TTypingCommit::tcText;
}
