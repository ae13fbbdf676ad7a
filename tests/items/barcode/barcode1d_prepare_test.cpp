// Validation, preparation and check characters of the 1D engine, against the
// published check-digit examples and the worked examples of the symbologies.

#include "items/barcode/barcode1d.h"

#include <gtest/gtest.h>

#include <ostream>

using BT = TZORBarType;
using AT = TZOR128AutoType;

namespace {

QByteArray Latin1(const char* aUtf8) { return QString::fromUtf8(aUtf8).toLatin1(); }

// What callers pass as fDigitCtrl, to see whether preparation leaves it alone.
const QByteArray kPassed = "passed";

struct TPrepareCase {
  BT type;
  bool check;
  bool ignoreParentheses;
  QByteArray code;
  QByteArray prepared;
  QByteArray digitCtrl;
  AT plan = AT::at128None;
};

void PrintTo(const TPrepareCase& c, std::ostream* os)
{
  *os << static_cast<int>(c.type) << " \"" << c.code.toStdString() << "\" check=" << c.check;
}

const TPrepareCase kPrepareCases[] = {
  // GS1 and the EAN/UPC worked examples: the check digit is computed, replaces a
  // typed one, or pads a short number; with check off the code is as typed.
  {BT::btEAN13, true, false, "629104150021", "6291041500213", "3"},
  {BT::btEAN13, true, false, "400638133393", "4006381333931", "1"},
  {BT::btEAN13, true, false, "4006381333932", "4006381333931", "1"},
  {BT::btEAN13, true, false, "", "0000000000000", "0"},
  {BT::btEAN13, false, false, "4006381333931", "4006381333931", ""},
  {BT::btEAN8, true, false, "9638507", "96385074", "4"},
  {BT::btUPCA, true, false, "03600029145", "036000291452", "2"},
  // UPC-E: the check digit of the UPC-A expansion (0425261 -> 04252610000 -> 4).
  {BT::btUPCE0, true, false, "0425261", "04252614", "4"},
  {BT::btUPCE0, true, false, "0123456", "01234565", "5"},
  {BT::btUPCE0, true, false, "04252619", "04252614", "4"},
  {BT::btUPCE0, false, false, "04252614", "04252614", ""},
  // Code 39: upper-cased; the check character is the character of value sum mod 43.
  {BT::btCODE39, true, false, "abc", "ABCX", "X"},
  {BT::btCODE39, false, false, "abc", "ABC", kPassed},
  {BT::btCODE39EX, true, false, "abc", "abcR", "R"},  // +A+B+C: 3 x 41 + 10 + 11 + 12 = 156
  {BT::btCODE39EX, false, false, "abc", "abc", kPassed},
  {BT::btCODE93, true, false, "ABC", "ABC", ""},
  {BT::btCODABAR, true, false, "123", "123", ""},
  {BT::btPOSTNET, true, false, "12345", "12345", ""},
  // Code 128 with fixed subsets.
  {BT::btCODE128C, false, false, "12345", "012345", ""},
  {BT::btCODE128C, true, false, "12345", "123457", "7"},
  {BT::btCODE128C, true, false, "1234", "012348", "8"},
  {BT::btEAN128C, false, true, "(01)123", "001123", ""},
  {BT::btCODE128B, true, false, "12", "0123", "3"},
  {BT::btCODE128B, true, false, "AB", "AB", kPassed},
  // 2 of 5, MSI, Code 11.
  {BT::btINTER_25, true, false, "1234", "012348", "8"},
  {BT::btINTER_25, false, false, "123", "0123", ""},
  {BT::btINTER_25, false, false, "1234", "1234", ""},
  {BT::btINDUS_25, true, false, "1234", "12348", "8"},
  {BT::btMATRIX_25, false, false, "1234", "1234", ""},
  {BT::btMSI, true, false, "1234", "12344", "4"},
  {BT::btCODE11, true, false, "123-45", "123-455", "5"},
  {BT::btCODE11, true, false, "-", "--", "-"},
  {BT::btCODE11, true, false, "0123456789", "012345678903", "3"},
  {BT::btCODE11, false, false, "123", "123", ""},
  // Code 128 plans.
  {BT::btCODE128AUTO, false, false, "12", "12", kPassed, AT::at128c},
  {BT::btCODE128AUTO, false, false, "123", "123", kPassed, AT::at128a},
  {BT::btCODE128AUTO, false, false, "12345", "12345", kPassed, AT::at128nac},
  {BT::btCODE128AUTO, false, false, "ABC", "ABC", kPassed, AT::at128a},
  {BT::btCODE128AUTO, false, false, "abc", "abc", kPassed, AT::at128bc},
  {BT::btCODE128AUTO, false, false, "1234ab", "1234ab", kPassed, AT::at128cb},
  {BT::btCODE128AUTO, false, false, "123ab", "123ab", kPassed, AT::at128bc},
  {BT::btCODE128AUTO, false, false, Latin1("Ñandú"), Latin1("Ñandú"), kPassed, AT::at128be},
  {BT::btCODE128AUTO, false, false, Latin1("ÀÉÎ"), Latin1("ÀÉÎ"), kPassed, AT::at128e},
  {BT::btEAN128AUTO, true, true, "(01)12", "0112", kPassed, AT::at128c},
  {BT::btEAN128AUTO, false, false, "(01)12", "(01)12", kPassed, AT::at128a},
};

class Barcode1DPrepare : public ::testing::TestWithParam<TPrepareCase> {};

TEST_P(Barcode1DPrepare, PreparedTextCheckCharactersAndPlan)
{
  const TPrepareCase& c = GetParam();
  ASSERT_TRUE(TBarcode::IsValidCode(c.code, c.type, c.check, c.ignoreParentheses));
  QByteArray dc = kPassed;
  AT plan = AT::at128b;
  EXPECT_EQ(TBarcode::PrepareBarcode(c.code, c.type, c.check, c.ignoreParentheses, false, dc, plan), c.prepared);
  EXPECT_EQ(dc, c.digitCtrl);
  EXPECT_EQ(plan, c.plan);
}

INSTANTIATE_TEST_SUITE_P(All, Barcode1DPrepare, ::testing::ValuesIn(kPrepareCases));

struct TValidCase {
  BT type;
  bool check;
  bool ignoreParentheses;
  QByteArray code;
  bool valid;
};

void PrintTo(const TValidCase& c, std::ostream* os)
{
  *os << static_cast<int>(c.type) << " \"" << c.code.toHex(' ').toStdString() << "\" check=" << c.check;
}

const TValidCase kValidCases[] = {
  {BT::btEAN13, false, false, "4006381333931", true},
  {BT::btEAN13, false, false, "400638133393", false},
  {BT::btEAN13, true, false, "", true},
  {BT::btEAN13, true, false, "40063813339310", false},
  {BT::btEAN13, true, false, "4006a", false},
  {BT::btEAN8, false, false, "96385074", true},
  {BT::btUPCE0, false, false, "0425261", false},
  {BT::btUPCA, true, false, "036000291452", true},
  // Check off: the typed check digit must be right, or no scanner reads the
  // symbol. Check on: a typed one is replaced by the right one.
  {BT::btEAN13, false, false, "4012107126566", false},
  {BT::btEAN13, false, false, "4012107126565", true},
  {BT::btEAN13, true, false, "4012107126566", true},
  {BT::btEAN8, false, false, "96385075", false},
  {BT::btUPCA, false, false, "036000291453", false},
  {BT::btUPCA, false, false, "036000291452", true},
  {BT::btUPCE0, false, false, "04252615", false},
  {BT::btUPCE0, false, false, "04252614", true},
  // UPC-E of number system 0 carries no other number system; a short text
  // is padded with zeros, which gives it 0.
  {BT::btUPCE0, false, false, "14252614", false},
  {BT::btUPCE0, true, false, "1425261", false},
  {BT::btUPCE0, true, false, "425261", true},
  // "*" is the Code 39 start/stop character; full ASCII spells it as "/J".
  {BT::btCODE39, false, false, "A*B", false},
  {BT::btCODE39, false, false, "*", false},
  {BT::btCODE39, false, false, "abc -.$/+%", true},
  {BT::btCODE39EX, false, false, "A*B~\x01", true},
  {BT::btCODE39EX, false, false, "\x80", false},
  {BT::btCODE93, false, false, "abc", false},
  {BT::btCODE93, false, false, "ABC -.$/+%", true},
  {BT::btCODE93EX, false, false, "abc\x7F", true},
  {BT::btCODABAR, false, false, "12:$+-./", true},
  {BT::btCODABAR, false, false, "A12", false},
  {BT::btCODE11, false, false, "12-3", true},
  {BT::btCODE11, false, false, "12a", false},
  {BT::btCODE128A, false, false, QByteArray("AB\x01\x1F_", 5), true},
  {BT::btCODE128A, false, false, "abc", false},
  {BT::btCODE128B, false, false, "abc~\x7F", true},
  {BT::btCODE128B, false, false, "\x01", false},
  {BT::btCODE128C, false, false, "(01)12", false},
  {BT::btCODE128C, false, true, "(01)12", true},
  {BT::btEAN128AUTO, false, false, "Abc 123", true},
  {BT::btEAN128AUTO, false, false, Latin1("ÀÉÎ"), false},
  {BT::btEAN128AUTO, false, false, Latin1("Ñandú"), false},
  {BT::btCODE128AUTO, false, false, Latin1("Ñandú ÀÉÎ"), true},
  {BT::btCODE128AUTO, false, false, "\xA0", false},  // no-break space
  {BT::btCODE128AUTO, false, false, "\xAD", false},  // soft hyphen
  {BT::btCODE128AUTO, false, false, "\x80", false},  // euro sign
  {BT::btINTER_25, false, false, "123", true},
  {BT::btMSI, false, false, "12a", false},
  {BT::btPOSTNET, false, false, "12 34", false},
  {static_cast<BT>(99), false, false, "123", false},  // an ordinal read from a damaged file
};

class Barcode1DValid : public ::testing::TestWithParam<TValidCase> {};

TEST_P(Barcode1DValid, IsValidCode)
{
  const TValidCase& c = GetParam();
  EXPECT_EQ(TBarcode::IsValidCode(c.code, c.type, c.check, c.ignoreParentheses), c.valid);
}

INSTANTIATE_TEST_SUITE_P(All, Barcode1DValid, ::testing::ValuesIn(kValidCases));

// A text with nothing to encode gives a bare start and stop (or a check
// character of nothing), which a scanner reads as nothing or as a value the
// label never had: no symbology takes it, except EAN/UPC with check on,
// whose zeros make a whole number.
TEST(Barcode1DValid, AnEmptyTextIsNoCode)
{
  for (int t = 0; t <= static_cast<int>(BT::btPOSTNET); ++t)
    for (const bool check : {false, true}) {
      const BT type = static_cast<BT>(t);
      const bool zeros = check && (type == BT::btEAN13 || type == BT::btEAN8 || type == BT::btUPCA ||
                                   type == BT::btUPCE0);
      EXPECT_EQ(TBarcode::IsValidCode("", type, check, false), zeros) << t << " check=" << check;
      EXPECT_EQ(TBarcode::IsValidCode("", type, check, true), zeros) << t << " check=" << check;
    }
  // Parentheses alone are nothing where they are dropped, and refused
  // characters where they are not.
  for (const BT type : {BT::btCODE128C, BT::btCODE128B, BT::btEAN128C, BT::btEAN128AUTO}) {
    EXPECT_FALSE(TBarcode::IsValidCode("()", type, false, true)) << static_cast<int>(type);
    EXPECT_FALSE(TBarcode::IsValidCode("()", type, true, true)) << static_cast<int>(type);
  }
  EXPECT_TRUE(TBarcode::IsValidCode("()", BT::btCODE128B, false, false));
  EXPECT_TRUE(TBarcode::IsValidCode("(1)", BT::btCODE128C, false, true));
}

TEST(Barcode1DValid, CheckDigitProblemSaysWhatIsWrong)
{
  EXPECT_EQ(TBarcode::CheckDigitProblem("4012107126566", BT::btEAN13, false), "its check digit should be 5");
  EXPECT_EQ(TBarcode::CheckDigitProblem("036000291453", BT::btUPCA, false), "its check digit should be 2");
  EXPECT_EQ(TBarcode::CheckDigitProblem("96385075", BT::btEAN8, false), "its check digit should be 4");
  EXPECT_EQ(TBarcode::CheckDigitProblem("04252610", BT::btUPCE0, false), "its check digit should be 4");
  EXPECT_EQ(TBarcode::CheckDigitProblem("1425261", BT::btUPCE0, true), "UPC-E carries number system 0 only");
  // Nothing to say of a right code, nor of one refused for its length or
  // characters, nor of a symbology without a typed check digit.
  EXPECT_EQ(TBarcode::CheckDigitProblem("4012107126565", BT::btEAN13, false), "");
  EXPECT_EQ(TBarcode::CheckDigitProblem("4012107126566", BT::btEAN13, true), "");
  EXPECT_EQ(TBarcode::CheckDigitProblem("401210712656", BT::btEAN13, false), "");
  EXPECT_EQ(TBarcode::CheckDigitProblem("40121071265AB", BT::btEAN13, false), "");
  EXPECT_EQ(TBarcode::CheckDigitProblem("4012107126566", BT::btCODE128AUTO, false), "");
}

TEST(Barcode1DCheckSum, RulesNoPreparationUses)
{
  EXPECT_EQ(TBarcode::CheckSumMod("123", TZORCheckType::ctNone).Code, "123");
  EXPECT_TRUE(TBarcode::CheckSumMod("123", TZORCheckType::ctNone).DC.isEmpty());
  EXPECT_EQ(TBarcode::CheckSumMod("1234", TZORCheckType::ctMSI).Code, "12344");
  // Not a UPC-E code: the plain modulo-10 digit.
  EXPECT_EQ(TBarcode::CheckSumMod("12345", TZORCheckType::ctMod10UPCE).Code,
            TBarcode::CheckSumMod("12345", TZORCheckType::ctMod10).Code);
}

TEST(Barcode1DOutOfRange, UnknownOrdinalsPrepareAndDrawNothing)
{
  QByteArray dc;
  AT plan = AT::at128c;
  EXPECT_EQ(TBarcode::PrepareBarcode("123", static_cast<BT>(99), true, false, false, dc, plan), "123");
  EXPECT_EQ(plan, AT::at128None);
  EXPECT_TRUE(TBarcode::FillBarPattern("123", static_cast<BT>(99), AT::at128None, false, false).isEmpty());
  // An unknown plan draws no data; an unknown check rule appends nothing.
  EXPECT_EQ(TBarcode::FillBarPattern("12", BT::btCODE128AUTO, static_cast<AT>(77), false, false),
            TBarcode::FillBarPattern("12", BT::btCODE128AUTO, AT::at128None, false, false));
  const TDigitControl none = TBarcode::CheckSumMod("123", static_cast<TZORCheckType>(50));
  EXPECT_EQ(none.Code, "123");
  EXPECT_TRUE(none.DC.isEmpty());
}

TEST(Barcode1DText, RemoveAccentedAndUpperCase)
{
  EXPECT_EQ(TBarcode::RemoveAccented(QString::fromUtf8("Canción Ágil ÉÍÓÚ éíóú ñ ü")),
            QString::fromUtf8("Cancion Agil EIOU eiou ñ ü"));
  EXPECT_EQ(TBarcode::UpperCase(Latin1("abz{é")), Latin1("ABZ{é"));
  EXPECT_TRUE(TBarcode::IsLowCaseLetter('q'));
  EXPECT_FALSE(TBarcode::IsLowCaseLetter('Q'));
}

}  // namespace
