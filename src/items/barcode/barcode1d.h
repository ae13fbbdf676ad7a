#pragma once
// The linear (1D) symbology engine: validation of a typed code, preparation
// with check characters, the Code 128 subset plan, the bar pattern and the
// places of the human-readable digits.
//
// Every text here is a byte string in Windows-1252, one byte per character;
// character tests work on byte values. Conversion from and to QString belongs
// to the callers. The engine keeps no state: every function works on its
// arguments and on constant tables, so it is safe on any thread.
//
// Calling order of every drawer: IsValidCode; when valid, PrepareBarcode; then
// FillBarPattern with the plan PrepareBarcode chose; then BarCodeWidth and the
// digit positions. The prepared text is what the human-readable line shows.
//
// A bar pattern holds one character per element, bar first, bars and spaces
// alternating. FillBarData tells the width and the kind of each character:
//   bars   N 1 module, D 2, T 3, W 4, M module x factor, F 1.5 modules;
//   short  A 1 module, B module x factor, C 2 (low POSTNET bars);
//   guard  9 1 module (EAN/UPC bar reaching into the digit line);
//   spaces 1 5 e 1 module, 2 2, 3 8 3, 4 4, 6 module x factor, 7 1.5.

#include "foundation/enums.h"

#include <QByteArray>
#include <QString>

// A text with its check characters appended (Code) and the check characters
// alone as the digit line shows them (DC).
struct TDigitControl {
  QByteArray Code;
  QByteArray DC;
};

class TBarcode {
public:
  TBarcode() = delete;

  // ---- validation and preparation

  // True when Cod can be encoded in the symbology with these options. EAN-13,
  // EAN-8, UPC-A and UPC-E with check off are encoded as typed, their last
  // digit the check digit: a wrong one is refused, since a scanner reads no
  // such symbol. With check on the digit is computed (a typed one replaced).
  // UPC-E (number system 0) refuses a number system other than 0, which its
  // bars cannot carry. An empty text (or parentheses alone where they are
  // ignored) is no code in any symbology but EAN/UPC with check on, which
  // pad it with zeros: a bare start and stop scans as nothing.
  static bool IsValidCode(const QByteArray& Cod, TZORBarType CodeType, bool fCheckSum, bool fIgnoreParentheses);
  // Why an EAN/UPC text of the symbology's length in digits is refused: its
  // check digit or number system, in words; empty when neither is at fault
  // (a text refused for its characters or length, or a valid one).
  static QString CheckDigitProblem(const QByteArray& Cod, TZORBarType CodeType, bool fCheckSum);

  // The text actually encoded: cut or padded, parentheses removed on request,
  // check characters appended. auto128 always receives the Code 128 plan
  // (at128None for the symbologies without one). fDigitCtrl receives the
  // check characters where the symbology computes them and is otherwise left
  // as passed (callers pass it empty). IsPolyText has no effect. The input is
  // expected to have passed IsValidCode with the same symbology and options.
  static QByteArray PrepareBarcode(const QByteArray& fOrgCode, TZORBarType CodeType, bool fChekSum,
                                   bool fIgnoreParentheses, bool IsPolyText, QByteArray& fDigitCtrl,
                                   TZOR128AutoType& auto128);

  // The text followed by the check characters of rule CkT. Characters without
  // a value under the rule count as 0. ctMod10UPCE expects the seven digits of
  // a UPC-E code (number system and six digits) and computes the check digit
  // of its UPC-A expansion; any other length falls back to ctMod10. ctMSI is
  // the same rule as ctMSI10.
  static TDigitControl CheckSumMod(const QByteArray& s, TZORCheckType CkT);

  // ---- character-set tests, each true for the empty text

  static bool OnlyNumber(const QByteArray& s);
  static bool OnlyNumberParentheses(const QByteArray& s);
  static bool OnlyCode39(const QByteArray& s);  // "*" is the start/stop character, never data
  static bool OnlyCode93(const QByteArray& s);
  static bool OnlyCode11(const QByteArray& s);
  static bool OnlyCodabar(const QByteArray& s);
  static bool OnlyCode39Ex(const QByteArray& s);  // every byte below 0x80
  static bool OnlyCode93Ex(const QByteArray& s);  // every byte below 0x80
  static bool OnlyEan128A(const QByteArray& s);   // every byte below 0x60
  static bool OnlyEan128B(const QByteArray& s);   // every byte 0x20 to 0x7F
  // Every byte in the ordinary class (0x20 to 0x7F) or the extended class
  // (space, 0xA1 to 0xAC, 0xAE to 0xFF).
  static bool ValidCode128Auto(const QByteArray& s);

  static bool IsLowCaseLetter(char c);
  static QByteArray UpperCase(const QByteArray& s);  // "a" to "z" only

  // Replaces the vowels with acute accents (á é í ó ú and capitals) by the plain
  // vowels; every other character stays.
  static QString RemoveAccented(const QString& s);

  // ---- bar pattern, widths and digit positions

  // The bar pattern of a prepared text. fCheckSum must be the option the text
  // was prepared with: in Code 39 full ASCII the check character is drawn as
  // its plain Code 39 symbol after the expanded data. fShowN turns the EAN/UPC
  // guard bars into long bars ("9"). Code 11 and MSI draw their narrow
  // elements one module wide and their wide ones factor-wide. A text that the
  // symbology cannot hold (one that failed IsValidCode) gives a pattern without
  // the characters it cannot draw; EAN/UPC texts too short or not numeric give
  // an empty pattern.
  static QByteArray FillBarPattern(const QByteArray& fCalCode, TZORBarType CodeType, TZOR128AutoType auto128,
                                   bool fShowN, bool fCheckSum);

  // Width and kind of one pattern character; a character outside the
  // alphabet leaves both unchanged.
  static void FillBarData(char cde, TZORDrawWidth& width, TZORDrawBar& lt);

  // Width of a pattern in micrometres (60 modules when the code is invalid).
  // Factor-wide elements are Round(aBarWidth x aFactor), rounded once; the
  // result saturates at the Integer range.
  static int BarCodeWidth(const QByteArray& aDCod, int aBarWidth, float aFactor, bool aIsValid);

  // Horizontal places of the digit groups, measured from the left end of the
  // pattern in the unit of BWi (one module). An output whose pattern is too
  // short is left unchanged.
  static void Ean13Pos(const QByteArray& Cod, float BWi, float FA, float& Text1, float& Text2);
  static void Ean8Pos(const QByteArray& Cod, float BWi, float FA, float& Text1, float& Text2);
  static void UPCEPos(const QByteArray& Cod, float BWi, float FA, float& Text1, float& Text2);
  static void UPCAPos(const QByteArray& Cod, float BWi, float FA, float& Text1, float& Text2, float& Text3);
};
