// Every symbology that zxing-cpp reads: the drawer's steps on a table of inputs,
// rendered to a picture and read back by a decoder none of us wrote.

#include "items/barcode/barcode1d_test_util.h"
#include "support/barcode_oracle.h"

#include <gtest/gtest.h>

#include <ostream>

using barcode1d_test::Encode;
using barcode1d_test::HalfModuleWidths;
using BT = TZORBarType;

namespace {

struct TDecodeCase {
  BT type;
  const char* format;  // zxing-cpp format name
  QByteArray code;     // as typed
  bool check = false;
  bool ignoreParentheses = false;
  // The text a scanner must read; empty: the prepared text.
  QByteArray expected = {};
  oracle::DecodeOptions options = {};
  int factor = 3;  // wide-to-narrow factor of the rendering
};

void PrintTo(const TDecodeCase& c, std::ostream* os)
{
  *os << c.format << " \"" << c.code.toHex(' ').toStdString() << "\" check=" << c.check;
}

oracle::DecodeOptions Code39Ex(bool aCheck)
{
  oracle::DecodeOptions o;
  o.code39Extended = true;
  o.code39CheckSum = aCheck;
  return o;
}

oracle::DecodeOptions Code39Check()
{
  oracle::DecodeOptions o;
  o.code39CheckSum = true;
  return o;
}

oracle::DecodeOptions ItfCheck()
{
  oracle::DecodeOptions o;
  o.itfCheckSum = true;
  return o;
}

oracle::DecodeOptions CodabarStartEnd()
{
  oracle::DecodeOptions o;
  o.codabarStartEnd = true;
  return o;
}

QByteArray Latin1(const char* aUtf8) { return QString::fromUtf8(aUtf8).toLatin1(); }

QByteArray AllCode39Ex()
{
  QByteArray s;
  for (int b = 0; b < 0x80; ++b) s.append(static_cast<char>(b));
  return s;
}

const TDecodeCase kCases[] = {
  // EAN/UPC: check digit computed, recomputed over a typed one, or typed.
  {BT::btEAN13, "EAN13", "400638133393", true},
  {BT::btEAN13, "EAN13", "4006381333932", true, false, "4006381333931"},
  {BT::btEAN13, "EAN13", "", true, false, "0000000000000"},
  {BT::btEAN13, "EAN13", "12", true},
  {BT::btEAN13, "EAN13", "5901234123457", false},
  {BT::btEAN13, "EAN13", "9780201379624", false},
  {BT::btEAN8, "EAN8", "9638507", true, false, "96385074"},
  {BT::btEAN8, "EAN8", "55123457", false},
  {BT::btUPCA, "UPCA", "03600029145", true, false, "036000291452"},
  {BT::btUPCA, "UPCA", "012345678905", false},
  // UPC-E: the check digit of the UPC-A expansion, every zero-suppression form.
  {BT::btUPCE0, "UPCE", "0425261", true, false, "04252614"},
  {BT::btUPCE0, "UPCE", "0123456", true, false, "01234565"},
  {BT::btUPCE0, "UPCE", "0123453", true},
  {BT::btUPCE0, "UPCE", "0123404", true},
  {BT::btUPCE0, "UPCE", "0654320", true},
  {BT::btUPCE0, "UPCE", "01234565", false},

  // Code 39: every data character, lower case upper-cased, check on and off.
  {BT::btCODE39, "Code39", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", false},
  {BT::btCODE39, "Code39", "abc", false, false, "ABC"},
  {BT::btCODE39, "Code39", "A", false},
  {BT::btCODE39, "Code39", "abc", true, false, "ABC", Code39Check()},
  {BT::btCODE39, "Code39", "CODE 39-./$+%", true, false, "CODE 39-./$+%", Code39Check()},
  // Code 39 full ASCII: every byte below 0x80; a check character of each
  // class that the expansion would have turned into two symbols.
  {BT::btCODE39EX, "Code39", AllCode39Ex(), false, false, AllCode39Ex(), Code39Ex(false)},
  {BT::btCODE39EX, "Code39", "Hello, World!", true, false, "Hello, World!", Code39Ex(true)},
  {BT::btCODE39EX, "Code39", "Abj", true, false, "Abj", Code39Ex(true)},
  {BT::btCODE39EX, "Code39", "Abk", true, false, "Abk", Code39Ex(true)},
  {BT::btCODE39EX, "Code39", "Abl", true, false, "Abl", Code39Ex(true)},
  {BT::btCODE39EX, "Code39", "Abm", true, false, "Abm", Code39Ex(true)},
  {BT::btCODE39EX, "Code39", "Abn", true, false, "Abn", Code39Ex(true)},
  {BT::btCODE39EX, "Code39", "Abo", true, false, "Abo", Code39Ex(true)},
  {BT::btCODE39EX, "Code39", "Abp", true, false, "Abp", Code39Ex(true)},

  // Code 93 (the two check characters are always drawn and always verified).
  {BT::btCODE93, "Code93", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", false},
  {BT::btCODE93, "Code93", "A", false},
  {BT::btCODE93, "Code93", "CODE 93", true},
  {BT::btCODE93EX, "Code93", AllCode39Ex(), false},
  {BT::btCODE93EX, "Code93", "ab$%+/", false},
  {BT::btCODE93EX, "Code93", "The quick brown fox jumps over the lazy dog 1234567890", false},

  // Codabar: start A, stop B.
  {BT::btCODABAR, "Codabar", "0123456789-$:/.+", false},
  {BT::btCODABAR, "Codabar", "12", false, false, "A12B", CodabarStartEnd()},
  {BT::btCODABAR, "Codabar", "40156", true, false, "A40156B", CodabarStartEnd()},

  // Code 128 with a fixed subset.
  {BT::btCODE128A, "Code128", QByteArray("ABC\x01\x1F 123_", 10), false},
  {BT::btCODE128A, "Code128", "12", true},
  {BT::btCODE128B, "Code128", "Hello World ~`{|}", false},
  {BT::btCODE128B, "Code128", "A", false},
  {BT::btCODE128C, "Code128", "12345", false, false, "012345"},
  {BT::btCODE128C, "Code128", "12345", true, false, "123457"},
  {BT::btCODE128C, "Code128", "1234", true, false, "012348"},
  {BT::btCODE128C, "Code128", "(01)12345678901231", false, true, "0112345678901231"},
  // GS1-128: the FNC1 after the start makes it GS1 ("]C1").
  {BT::btEAN128A, "Code128", "01ABC", false},
  {BT::btEAN128B, "Code128", "10abc", false},
  {BT::btEAN128C, "Code128", "(01)09501101020917(17)201225", false, true, "010950110102091717201225"},
  {BT::btEAN128C, "Code128", "0123", false},
  {BT::btEAN128AUTO, "Code128", "(10)ABC123(21)xyz", false, true, "10ABC12321xyz"},
  {BT::btEAN128AUTO, "Code128", "(01)09501101020917", false, true, "0109501101020917"},
  {BT::btEAN128AUTO, "Code128", "12345", false},

  // Code 128 by plan: one case per plan, then the extended characters.
  {BT::btCODE128AUTO, "Code128", "12", false},
  {BT::btCODE128AUTO, "Code128", "123", false},
  {BT::btCODE128AUTO, "Code128", "12345", false},
  {BT::btCODE128AUTO, "Code128", "ABC 12", false},
  {BT::btCODE128AUTO, "Code128", "abc", false},
  {BT::btCODE128AUTO, "Code128", "1234ab", false},
  {BT::btCODE128AUTO, "Code128", "123ab", false},
  {BT::btCODE128AUTO, "Code128", "xy123456", false},
  {BT::btCODE128AUTO, "Code128", "ab12c", false},
  {BT::btCODE128AUTO, "Code128", "a1234b12345c99", false},
  {BT::btCODE128AUTO, "Code128", "123456789012abcdefghijklmnopqrstuvwxyz9876543", false},
  {BT::btCODE128AUTO, "Code128", Latin1("ÀÉÎ"), false},
  {BT::btCODE128AUTO, "Code128", Latin1("Ü"), false},
  {BT::btCODE128AUTO, "Code128", Latin1("Ñandú"), false},
  {BT::btCODE128AUTO, "Code128", Latin1("Canción Ágil 1234"), false},
  // A space inside an extended run, latched or not, reads as a space.
  {BT::btCODE128AUTO, "Code128", Latin1("À É Î"), false},
  {BT::btCODE128AUTO, "Code128", Latin1("aÀ Éb"), false},
  {BT::btCODE128AUTO, "Code128", Latin1("xÀÉÎ ÓÚ y"), false},
  {BT::btCODE128AUTO, "Code128", Latin1("Größe ½ ÿ"), false},

  // Interleaved 2 of 5 (zxing-cpp reads six digits and more).
  {BT::btINTER_25, "ITF", "123456", false},
  {BT::btINTER_25, "ITF", "1234567", false, false, "01234567"},
  {BT::btINTER_25, "ITF", "12345", true, false, "123457", ItfCheck()},
  {BT::btINTER_25, "ITF", "0123456789012", true, false, {}, ItfCheck()},
  {BT::btINTER_25, "ITF", "12345678901234567890", false, false, {}, {}, 2},
};

class Barcode1DDecode : public ::testing::TestWithParam<TDecodeCase> {};

TEST_P(Barcode1DDecode, ScannerReadsWhatTheDigitLineShows)
{
  REQUIRE_DECODER();
  const TDecodeCase& c = GetParam();
  const auto e = Encode(c.type, c.code, c.check, c.ignoreParentheses);
  ASSERT_TRUE(e.valid);
  const auto img = oracle::RenderBars(HalfModuleWidths(e.pattern, c.factor), 2, 24);
  const auto got = oracle::Decode(img, c.format, c.options);
  ASSERT_TRUE(got.has_value()) << "pattern " << e.pattern.toStdString();
  const QByteArray want = c.expected.isNull() ? e.prepared : c.expected;
  EXPECT_EQ(barcode1d_test::Bytes(got->bytes), want.toStdString());
  if (c.format == std::string("Code128")) {
    const bool gs1 = c.type >= BT::btEAN128A && c.type <= BT::btEAN128AUTO;
    EXPECT_EQ(got->symbologyIdentifier, gs1 ? "]C1" : "]C0");
  }
}

INSTANTIATE_TEST_SUITE_P(All, Barcode1DDecode, ::testing::ValuesIn(kCases));

}  // namespace
