#pragma once
// The merge-print job of the benchmarks, shared by the benchmark and the
// job's own executable (korvane_merge_job), and the same sheet as a
// glabels-3-batch document: the 3 x 8 sheet of the component tests
// (label_sheet.h) bound to a CSV file of records, each label holding the
// record's name as text and its "ean" as EAN-13.

#include "component/korvane.h"
#include "component/support/label_sheet.h"
#include "document/base_item.h"
#include "foundation/interfaces.h"

#include <QByteArray>
#include <QString>

namespace mergesheet {

// Our document: the sheet bound to aCsv, with the name and the EAN-13.
inline bool SetUp(TKorvaneFMX& aDoc, const QString& aCsv)
{
  if (!labelsheet::SetUpSheet(aDoc, aCsv)) return false;
  TKVNBaseItem* text = aDoc.AddBaseText(4000, 4000);
  dynamic_cast<IZORFont&>(*text).SetFontName(QStringLiteral("DejaVu Sans"));
  dynamic_cast<IZORFont&>(*text).SetFontHeight(3.5f);
  dynamic_cast<IZORData&>(*text).SetData(TZORFillType::ftJson, QStringLiteral("name"), QString());
  TKVNBaseItem* ean = aDoc.AddBaseBarcode(static_cast<std::int64_t>(labelsheet::kEanX * 1000),
                                          static_cast<std::int64_t>(labelsheet::kEanY * 1000),
                                          labelsheet::Ean(1).toLatin1(), TZORBarType::btEAN13);
  dynamic_cast<IZORData&>(*ean).SetData(TZORFillType::ftJson, QStringLiteral("ean"), QString());
  return true;
}

// The peer's document: the sheet as its own template, the name as text and
// the "ean" field as EAN-13, merged from aCsv (first line holds the keys).
// The peer reads a missing transform as all zeros and then draws nothing, so
// every object carries the identity; its built-in barcode backend has no
// EAN-13, the GNU barcode one has.
inline QByteArray GlabelsDocument(const QString& aCsv)
{
  using namespace labelsheet;
  const QString xml = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Ostrelle" part="bench-3x8" size="A4" description="3 x 8 labels 63.5 x 33.9 mm">
    <Meta category="label"/>
    <Label-rectangle id="0" width="%1mm" height="%2mm" round="0mm" x_waste="0mm" y_waste="0mm">
      <Markup-margin size="0mm"/>
      <Layout nx="%3" ny="%4" x0="%5mm" y0="%6mm" dx="%7mm" dy="%2mm"/>
    </Label-rectangle>
  </Template>
  <Objects id="0" rotate="False">
    <Object-text x="4mm" y="4mm" w="40mm" h="6mm" justify="Left" valign="Top" auto_shrink="False" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span font_family="DejaVu Sans" font_size="10" font_weight="Regular" font_italic="False" color="0x000000ff" line_spacing="1"><Field name="name"/></Span>
    </Object-text>
    <Object-barcode x="%8mm" y="%9mm" w="35mm" h="15mm" backend="gnu-barcode" style="EAN-13" text="True" checksum="True" color="0x000000ff" field="ean" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0"/>
  </Objects>
  <Merge type="Text/Semicolon/Line1Keys" src="%10"/>
</Glabels-document>
)")
                          .arg(kLabelW)
                          .arg(kLabelH)
                          .arg(kColumns)
                          .arg(kRows)
                          .arg(kLeft)
                          .arg(kTop)
                          .arg(kLabelW + kGapCol)
                          .arg(kEanX)
                          .arg(kEanY)
                          .arg(aCsv.toHtmlEscaped());
  return xml.toUtf8();
}

}  // namespace mergesheet
