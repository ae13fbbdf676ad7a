#pragma once
// The merge-print sheet of the component tests and benchmarks: 3 x 8 labels
// on A4 bound to a CSV file of records "code;name" (code 1001, 1002 ...,
// name Rec01, Rec02 ...), each label with a frame and the record's name.
//
// Until the text item has a renderer, the name is printed by TPrintedField,
// a bound test item that prints its current value as text on the printer
// canvas; item kinds join the label as their renderers are registered.

#include "support/test_document.h"

#include <QRect>
#include <QRectF>
#include <QString>

#include <cstdint>

class TKorvaneFMX;
class TKVNBaseTable;

namespace labelsheet {

// Millimetres: A4, labels 63.5 x 33.9 mm, margins 7.25 mm and 12.9 mm,
// 2.5 mm between columns, none between rows.
constexpr double kLabelW = 63.5, kLabelH = 33.9, kLeft = 7.25, kTop = 12.9, kGapCol = 2.5;
constexpr int kRows = 8, kColumns = 3;

// The cell of row and column (from 1) on the paper, millimetres.
QRectF CellMM(int aRow, int aCol);
// Record i (from 1): its code, name and EAN-13 (twelve digits and the
// check digit).
QString Code(int aRecord);
QString Name(int aRecord);
QString Ean(int aRecord);
// Writes aRecords records to aPath.
bool WriteRecords(const QString& aPath, int aRecords);
// The sheet and the CSV source of the file.
bool SetUpSheet(TKorvaneFMX& aDoc, const QString& aCsvFile);
// The sheet alone: paper, labels, margins and gaps.
void SetUpPaper(TKorvaneFMX& aDoc);
// Another sheet: aColumns x aRows cells of aWidth x aHeight millimetres
// filling the paper, with no margins or gaps.
void SetUpCells(TKVNBaseLabel& aDoc, double aWidth, double aHeight, int aColumns, int aRows);

// A bound field that prints its value 4 mm into its cell in DejaVu Sans;
// with fFailAt its n-th print raises "ink ran out".
class TPrintedField : public TBoundFake {
public:
  TPrintedField(TKVNBaseLabel& aOwner, const QString& aName, std::int64_t aX, std::int64_t aY);
  void Print(TKVNBaseDraw& aDraw) override;
  std::int64_t fX, fY;
  int fFailAt = 0;
  int fPrints = 0;
};

// Where the codes stand in a label, millimetres from its corner.
constexpr double kEanX = 4, kEanY = 12, kQrX = 44, kQrY = 4;
// The part of a raster of aPxPerMM pixels per millimetre (paper corner at
// aOrigin) holding the EAN-13 or the QR code of the label in aCellMM, with
// a millimetre of quiet zone.
QRect EanRegion(const QRectF& aCellMM, double aPxPerMM, QPoint aOrigin = {});
QRect QrRegion(const QRectF& aCellMM, double aPxPerMM, QPoint aOrigin = {});

// What each label holds: its frame and the printed name, a text with the
// code (4 mm, 20 mm) once the text has its renderer, an EAN-13 of the
// record's "ean" at (kEanX, kEanY) and a QR code of its code at
// (kQrX, kQrY).
struct TLabelItems {
  TPrintedField* Field = nullptr;
  bool Text = false;
};
// With aFake false the name is a text item like the code (no Field): a
// label of real items only, which goes through the document's own stream.
TLabelItems AddLabelItems(TKorvaneFMX& aDoc, bool aFake = true);

// The sheet of aRecords records (50: three pages) written to aCsvFile, its
// labels (AddLabelItems with aFake), prepared for printing and standing on
// aPage; false when the file cannot be written or read.
bool SheetOnPage(TKorvaneFMX& aDoc, const QString& aCsvFile, int aPage, bool aFake = false, int aRecords = 50);

// Two labels of 100 x 80 mm side by side, bound to JSON data kept in the
// file, each with a detail table of the master's "lines" at (10, 10),
// 80 x 30 mm, one column Sku with a count footer: header and footer bands
// of 6 mm leave 18 mm, three rows of 5 mm (down to the label's bottom
// eleven). Label 1 has 14 detail rows, r01 .. r14, label 2 two, s1 and s2.
TKVNBaseTable& DetailSheet(TKorvaneFMX& aDoc);

}  // namespace labelsheet
