// Typing in place in the inspector, without the widget: the characters each
// kind of field takes (checked against a decoder for the codes), the float
// and integer typing rules, Backspace, the caret keys, paste, character codes
// and the spin steps.

#include "app/inspector_typing.h"

#include "items/barcode/barcode1d_test_util.h"
#include "support/barcode_oracle.h"

#include <gtest/gtest.h>

#include <string>

using BT = TZORBarType;
using TC = TTypingCommit;

namespace {

struct TCharCase {
  BT type;
  const char* takes;
  const char* refuses;
};

// The symbology of a code field decides what typing, pasting and character
// codes may add: only what the symbol can carry.
const TCharCase kCodeChars[] = {
    {BT::btEAN13, "0123456789", "aA -."},
    {BT::btUPCE0, "09", "x"},
    {BT::btINTER_25, "0123456789", "A"},
    {BT::btCODE39, " $%+-./09AZaz", "*:#@"},  // "*" is the start and stop character
    {BT::btCODE93, " $%+-./09AZ", "a*:"},
    {BT::btCODABAR, "$+-./:09", "A* "},
    {BT::btCODE11, "-09", "+A"},
    {BT::btCODE128A, " !09AZ_", "`az"},
    {BT::btCODE128B, " !09AZaz~", ""},
    {BT::btCODE128C, "0123456789", " A-("},  // code C is digit pairs only
    {BT::btEAN128C, "0123456789", "( )"},
    {BT::btCODE128AUTO, " 09Az~", "\xC3\xA9"},  // typed characters are taken, as in code B
    {BT::btEAN128AUTO, "(01)09", "\xC3\xA9"},
    {BT::btCODE39EX, "*a~ ", "\xC3\xA9"},
};

TEST(InspectorTypingRules, EachSymbologyTakesWhatItsSymbolCarries)
{
  for (const TCharCase& c : kCodeChars) {
    SCOPED_TRACE(static_cast<int>(c.type));
    for (const char32_t ch : QString::fromUtf8(c.takes).toUcs4()) EXPECT_TRUE(IsInspectorCodeChar(c.type, ch)) << static_cast<std::uint32_t>(ch);
    for (const char32_t ch : QString::fromUtf8(c.refuses).toUcs4())
      EXPECT_FALSE(IsInspectorCodeChar(c.type, ch)) << static_cast<std::uint32_t>(ch);
  }
  // Other texts: letters and digits of any script and twelve signs.
  for (const char32_t ch : QStringLiteral("aZ\u00E9\u0416\u0663$%\u20AC#-_ .,+@/").toUcs4())
    EXPECT_TRUE(IsInspectorTextChar(ch)) << static_cast<std::uint32_t>(ch);
  for (const char32_t ch : QStringLiteral("!?()*\"'\b\n").toUcs4()) EXPECT_FALSE(IsInspectorTextChar(ch)) << static_cast<std::uint32_t>(ch);
  // Numbers: digits and either decimal separator.
  for (const char32_t ch : QStringLiteral("0123456789,.").toUcs4()) EXPECT_TRUE(IsInspectorNumberChar(ch));
  for (const char32_t ch : QStringLiteral("-+e ").toUcs4()) EXPECT_FALSE(IsInspectorNumberChar(ch));
}

struct TDecodedRule {
  BT type;
  const char* format;  // zxing-cpp
};

// Every printable character a code field takes, typed in a row, makes a
// symbol a scanner reads back (Code 39 shows lower case as capitals).
TEST(InspectorTypingRules, EveryPrintableCharacterTakenIsReadBackByADecoder)
{
  REQUIRE_DECODER();
  const TDecodedRule kRules[] = {
      {BT::btCODE39, "Code39"},     {BT::btCODE93, "Code93"},     {BT::btCODABAR, "Codabar"},
      {BT::btCODE128A, "Code128"},  {BT::btCODE128B, "Code128"},  {BT::btCODE128C, "Code128"},
      {BT::btCODE128AUTO, "Code128"}, {BT::btINTER_25, "ITF"},
  };
  for (const TDecodedRule& r : kRules) {
    SCOPED_TRACE(r.format + std::string(" ") + std::to_string(static_cast<int>(r.type)));
    QByteArray code;
    for (char32_t c = 32; c < 127; ++c)
      if (IsInspectorCodeChar(r.type, c)) code.append(static_cast<char>(c));
    // Digit pairs for the symbologies that need them.
    if (code.size() % 2 != 0 && (r.type == BT::btCODE128C || r.type == BT::btINTER_25)) code.append(code.left(1));
    const barcode1d_test::TEncoded e = barcode1d_test::Encode(r.type, code, false);
    ASSERT_TRUE(e.valid) << code.toStdString();
    const auto got =
        oracle::Decode(oracle::RenderBars(barcode1d_test::HalfModuleWidths(e.pattern, 3), 2, 24), r.format);
    ASSERT_TRUE(got.has_value()) << code.toStdString();
    QByteArray want = e.prepared;
    if (r.type == BT::btCODE39) want = code.toUpper();
    if (r.type == BT::btCODABAR) want = code;
    EXPECT_EQ(got->text, want.toStdString());
  }
}

// ------------------------------------------------------------ number editors

TKVNInspectorTyping FloatEditor(double aValue, const char* aFormat = "0.00", double aMin = 0, double aMax = 100)
{
  TKVNInspectorTyping t;
  t.BeginNumber(TZORInputType::intFloat, aValue, QString::fromLatin1(aFormat), 0.5, aMin, aMax);
  return t;
}

TEST(InspectorTyping, FloatFieldsFollowTheTypedDigitsInTheirEditFormat)
{
  TKVNInspectorTyping t = FloatEditor(12.5);
  EXPECT_EQ(t.Text(), QStringLiteral("12.50"));
  EXPECT_EQ(t.Caret(), 5);

  // The whole text selected: the digit replaces it, shown in the format,
  // the caret after the first character.
  t.SelectAll();
  EXPECT_EQ(t.TypeChar(U'5'), TC::tcTyped);
  EXPECT_EQ(t.Text(), QStringLiteral("5.00"));
  EXPECT_DOUBLE_EQ(t.Number(), 5.0);
  EXPECT_EQ(t.Caret(), 1);

  // Either separator key puts the caret after the separator; the text stays.
  t.Left();
  EXPECT_EQ(t.TypeChar(U','), TC::tcNone);
  EXPECT_EQ(t.Caret(), 2);
  t.Left();
  EXPECT_EQ(t.TypeChar(U'.'), TC::tcNone);
  EXPECT_EQ(t.Caret(), 2);
  EXPECT_EQ(t.TypeChar(U'7'), TC::tcTyped);
  EXPECT_EQ(t.Text(), QStringLiteral("5.70"));  // 5.700 in the format
  EXPECT_NEAR(t.Number(), 5.7, 1e-6);

  // A typed float is not held to the limits (the digits of 150 pass 1 and
  // 15 first); the answer of the document leaves the typed text alone.
  t.SelectAll();
  t.TypeChar(U'1');
  t.TypeChar(U'5');
  t.TypeChar(U'0');
  EXPECT_EQ(t.Text(), QStringLiteral("150.00"));
  t.NumberStored(100, true);
  EXPECT_EQ(t.Text(), QStringLiteral("150.00"));

  // A zero in front changes nothing but is sent again.
  TKVNInspectorTyping z = FloatEditor(3);
  for (int i = 0; i < 4; ++i) z.Left();
  EXPECT_EQ(z.Caret(), 0);
  EXPECT_EQ(z.TypeChar(U'0'), TC::tcTyped);
  EXPECT_EQ(z.Text(), QStringLiteral("3.00"));

  // Below 1 a digit typed in front replaces the leading zero.
  TKVNInspectorTyping s = FloatEditor(0.25);
  for (int i = 0; i < 4; ++i) s.Left();
  s.TypeChar(U'3');
  EXPECT_EQ(s.Text(), QStringLiteral("3.25"));

  // Letters and signs are not number characters.
  EXPECT_EQ(s.TypeChar(U'a'), TC::tcNone);
  EXPECT_EQ(s.TypeChar(U'-'), TC::tcNone);
  EXPECT_EQ(s.Text(), QStringLiteral("3.25"));
}

TEST(InspectorTyping, ANumberThatCannotBeReadKeepsThePreviousValue)
{
  // An edit format with a unit gives a text no digit can be added to.
  TKVNInspectorTyping t = FloatEditor(12.5, "0.00 mm");
  ASSERT_EQ(t.Text(), QStringLiteral("12.50 mm"));
  EXPECT_EQ(t.TypeChar(U'3'), TC::tcNone);
  EXPECT_EQ(t.Text(), QStringLiteral("12.50 mm"));
  EXPECT_EQ(t.Caret(), 8);
  EXPECT_DOUBLE_EQ(t.Number(), 12.5);
  EXPECT_EQ(t.Backspace(), TC::tcNone);
  EXPECT_EQ(t.Text(), QStringLiteral("12.50 mm"));
  // A separator over a selected text is no number either.
  t.SelectAll();
  EXPECT_EQ(t.TypeChar(U','), TC::tcNone);
  EXPECT_DOUBLE_EQ(t.Number(), 12.5);
}

TEST(InspectorTyping, BackspaceInNumberFields)
{
  // Right after the separator the caret only moves back.
  TKVNInspectorTyping t = FloatEditor(5.25);
  t.Left();
  t.Left();
  ASSERT_EQ(t.Caret(), 2);
  EXPECT_EQ(t.Backspace(), TC::tcNumber);
  EXPECT_EQ(t.Text(), QStringLiteral("5.25"));
  EXPECT_EQ(t.Caret(), 1);
  // Before the separator the only integer digit becomes 0.
  EXPECT_EQ(t.Backspace(), TC::tcNumber);
  EXPECT_EQ(t.Text(), QStringLiteral("0.25"));
  EXPECT_DOUBLE_EQ(t.Number(), 0.25);
  EXPECT_EQ(t.Caret(), 0);
  EXPECT_EQ(t.Backspace(), TC::tcNone);  // nothing before the caret

  // At the end the last digit goes and the stored value is shown again.
  TKVNInspectorTyping e = FloatEditor(12.5);
  EXPECT_EQ(e.Backspace(), TC::tcNumber);
  EXPECT_DOUBLE_EQ(e.Number(), 12.5);
  e.NumberStored(12.5, false);
  EXPECT_EQ(e.Text(), QStringLiteral("12.50"));

  // A selected text becomes 0.
  e.SelectAll();
  EXPECT_EQ(e.Backspace(), TC::tcNumber);
  EXPECT_EQ(e.Text(), QStringLiteral("0"));
  EXPECT_DOUBLE_EQ(e.Number(), 0);
}

TEST(InspectorTyping, IntegerFieldsAreHeldToTheirLimits)
{
  TKVNInspectorTyping t;
  t.BeginNumber(TZORInputType::intInt, 99, QStringLiteral("000"), 1, 0, 255);
  EXPECT_EQ(t.Text(), QStringLiteral("099"));
  t.SelectAll();
  t.TypeChar(U'9');
  t.NumberStored(9, true);
  t.TypeChar(U'9');
  t.NumberStored(99, true);
  EXPECT_EQ(t.Text(), QStringLiteral("99"));
  EXPECT_EQ(t.TypeChar(U'9'), TC::tcTyped);
  EXPECT_DOUBLE_EQ(t.Number(), 255);
  t.NumberStored(255, true);
  EXPECT_EQ(t.Text(), QStringLiteral("255"));

  // A digit typed after the first one goes where the caret is.
  TKVNInspectorTyping m;
  m.BeginNumber(TZORInputType::intInt, 123, QString(), 1, 0, 100000);
  m.Left();
  m.Left();
  ASSERT_EQ(m.Caret(), 1);
  m.TypeChar(U'9');
  EXPECT_DOUBLE_EQ(m.Number(), 1923);

  // The spin steps stop at the limits.
  TKVNInspectorTyping s;
  s.BeginNumber(TZORInputType::intInt, 254, QString(), 1, 0, 255);
  EXPECT_EQ(s.StepUp(), TC::tcNumber);
  EXPECT_DOUBLE_EQ(s.Number(), 255);
  EXPECT_EQ(s.StepUp(), TC::tcNone);
  s.BeginNumber(TZORInputType::intInt, 1, QString(), 1, 0, 255);
  EXPECT_EQ(s.StepDown(), TC::tcNumber);
  EXPECT_EQ(s.StepDown(), TC::tcNone);
  EXPECT_DOUBLE_EQ(s.Number(), 0);
}

// ------------------------------------------------------------ text editors

TKVNInspectorTyping CodeEditor(BT aType, const QString& aValue)
{
  TKVNInspectorTyping t;
  const auto accept = [aType](char32_t c) { return IsInspectorCodeChar(aType, c); };
  t.BeginText(aValue, accept, accept);
  return t;
}

TEST(InspectorTyping, TextFieldsInsertAtTheCaret)
{
  TKVNInspectorTyping t;
  t.BeginText(QStringLiteral("Lbl"), IsInspectorTextChar, nullptr);
  EXPECT_EQ(t.TypeChar(U'1'), TC::tcText);
  EXPECT_EQ(t.Text(), QStringLiteral("Lbl1"));
  t.Left();
  t.Left();
  t.TypeChar(U'-');
  EXPECT_EQ(t.Text(), QStringLiteral("Lb-l1"));
  EXPECT_EQ(t.TypeChar(U'!'), TC::tcNone);
  EXPECT_EQ(t.Backspace(), TC::tcText);
  EXPECT_EQ(t.Text(), QStringLiteral("Lbl1"));
  EXPECT_EQ(t.Caret(), 2);
  for (int i = 0; i < 5; ++i) t.Left();
  t.TypeChar(U'X');
  EXPECT_EQ(t.Text(), QStringLiteral("XLbl1"));
  t.SelectAll();
  t.TypeChar(U'Z');
  EXPECT_EQ(t.Text(), QStringLiteral("Z"));
  t.SelectAll();
  EXPECT_EQ(t.Backspace(), TC::tcText);
  EXPECT_TRUE(t.Text().isEmpty());
  EXPECT_EQ(t.Backspace(), TC::tcNone);
}

TEST(InspectorTyping, PastedTextAndCharacterCodesPassTheSameFilterAsTyping)
{
  // A code field keeps only what its symbology carries.
  TKVNInspectorTyping ean = CodeEditor(BT::btEAN13, QString());
  EXPECT_EQ(ean.Paste(QStringLiteral("4006-3813 3393x1")), TC::tcText);
  EXPECT_EQ(ean.Text(), QStringLiteral("4006381333931"));
  EXPECT_EQ(ean.Paste(QStringLiteral("abc")), TC::tcNone);

  TKVNInspectorTyping c = CodeEditor(BT::btCODE128C, QStringLiteral("12"));
  c.AltHeld();
  c.AltDigit(6);
  c.AltDigit(5);
  EXPECT_EQ(c.AltReleased(), TC::tcNone);  // "A" is no Code C character
  EXPECT_EQ(c.Text(), QStringLiteral("12"));
  c.AltHeld();
  c.AltDigit(5);
  c.AltDigit(1);
  EXPECT_EQ(c.AltReleased(), TC::tcText);  // "3"
  EXPECT_EQ(c.Text(), QStringLiteral("123"));

  // Automatic Code 128 takes typed characters too.
  TKVNInspectorTyping a = CodeEditor(BT::btCODE128AUTO, QString());
  EXPECT_EQ(a.TypeChar(U'x'), TC::tcText);

  // Other texts take any pasted character but never half a surrogate pair.
  TKVNInspectorTyping t;
  t.BeginText(QStringLiteral("ab"), IsInspectorTextChar, nullptr);
  QString pasted = QStringLiteral("(x)");
  pasted.append(QChar(0xD83D));  // a lone high surrogate
  pasted.append(QString::fromUcs4(U"\U0001F600"));
  EXPECT_EQ(t.Paste(pasted), TC::tcText);
  EXPECT_EQ(t.Text(), QStringLiteral("ab(x)") + QString::fromUcs4(U"\U0001F600"));
  EXPECT_EQ(t.Caret(), 7);
  t.AltHeld();
  for (const int d : {5, 5, 2, 9, 6}) t.AltDigit(d);  // 55296, a high surrogate
  EXPECT_EQ(t.AltReleased(), TC::tcNone);
}

TEST(InspectorTyping, ACharacterCodeEndsTypingUntilTheEditorOpensAgain)
{
  TKVNInspectorTyping t;
  t.BeginText(QStringLiteral("x"), IsInspectorTextChar, nullptr);
  t.AltHeld();
  t.AltDigit(6);
  t.AltDigit(5);
  EXPECT_EQ(t.AltReleased(), TC::tcText);
  EXPECT_EQ(t.Text(), QStringLiteral("xA"));
  EXPECT_EQ(t.TypeChar(U'b'), TC::tcNone);
  EXPECT_TRUE(t.CodeAdded());
  t.BeginText(QStringLiteral("x"), IsInspectorTextChar, nullptr);
  EXPECT_EQ(t.TypeChar(U'b'), TC::tcText);
  // An Alt press and release without digits inserts nothing.
  t.AltHeld();
  EXPECT_EQ(t.AltReleased(), TC::tcNone);
  // Paste and character codes belong to text fields only.
  TKVNInspectorTyping n = FloatEditor(1);
  EXPECT_EQ(n.Paste(QStringLiteral("5")), TC::tcNone);
  n.AltHeld();
  EXPECT_FALSE(n.AltCodeRunning());
}

}  // namespace
