// The single-line text item: layout from the renderer's measures, bounds by
// alignment and turn, display width and its handle, data binding, move
// clamps, undo, records with paste, inspector rows and SVG.

#include "document/document_test_fixture.h"

#include "document/data.h"
#include "document/measure.h"
#include "document/value_list.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"
#include "foundation/units.h"
#include "support/item_test_helpers.h"

#include <cmath>
#include <cstring>
#include <limits>

using enum TZORItemType;
using enum TZORHorzAlign;
using enum TZORVertAlign;
using enum TZORAngle;

namespace {

class TextTest : public DocumentTest {
protected:
  // A text at (x, y) showing aText, laid out.
  TTestText& AddText(std::int64_t x, std::int64_t y, const QString& aText)
  {
    auto& text = dynamic_cast<TTestText&>(*doc.AddBaseText(x, y));
    text.SetText(aText);
    text.Recalc(2);
    return text;
  }
  // Binds the text to a value list whose chosen value is aValue.
  void BindToList(TKVNBaseText& aText, const QString& aValue)
  {
    TKVNData& data = *doc.Data();
    data.SetLinkData(true);
    if (data.NumListVal() == 0) data.AddListVal(QStringLiteral("Lot"));
    data.GetListVal(1)->SetAnsText(aValue);
    aText.SetData(TZORFillType::ftNone, QStringLiteral("=Lot"), QString());
  }
};

}  // namespace

TEST_F(TextTest, MeasuresAndPlacesItsBoundsAroundPointOne)
{
  // Fake font: 10 mm, 5 mm per character; "Hello" is 25 mm by 10 mm.
  TTestText& text = AddText(20000, 10000, QStringLiteral("Hello"));
  EXPECT_EQ(text.BasePenWidth(), 0);
  EXPECT_EQ(text.MeasuredWidth(), 25000);
  EXPECT_EQ(text.MeasuredHeight(), 10000);
  EXPECT_EQ(text.Ascent(), 8000);
  EXPECT_EQ(text.BoundsRect(), TZORRect::Create(20000, 10000, 45000, 20000));

  struct Case {
    TZORHorzAlign horz;
    TZORVertAlign vert;
    TZORAngle angle;
    TZORRect bounds;
    float posX, posY;  // the reference point, mm: point 1 again
  };
  const Case cases[] = {
      {haCenter, vaTop, ag0, TZORRect::Create(7500, 10000, 32500, 20000), 20, 10},
      {haRight, vaBottom, ag0, TZORRect::Create(-5000, 0, 20000, 10000), 20, 10},
      {haLeft, vaCenter, ag0, TZORRect::Create(20000, 5000, 45000, 15000), 20, 10},
      // Turned: the text reads upwards from point 1, its top to the left.
      {haLeft, vaTop, ag90, TZORRect::Create(20000, -15000, 30000, 10000), 20, 10},
      {haLeft, vaTop, ag180, TZORRect::Create(-5000, 0, 20000, 10000), 20, 10},
      {haLeft, vaTop, ag270, TZORRect::Create(10000, 10000, 20000, 35000), 20, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << Ord(c.horz) << Ord(c.vert) << Ord(c.angle));
    text.SetHorzAlign(c.horz);
    text.SetVertAlign(c.vert);
    text.SetAngle(c.angle);
    EXPECT_EQ(text.BoundsRect(), c.bounds);
    EXPECT_FLOAT_EQ(text.GetPosX(), c.posX);
    EXPECT_FLOAT_EQ(text.GetPosY(), c.posY);
  }

  // Scale and padding widen the box; the scaled width is rounded.
  text.SetAngle(ag0);
  text.SetHorzAlign(haLeft);
  text.SetVertAlign(vaTop);
  text.SetScaleX(0.5f);
  text.SetPaddingX(1.0f);
  text.SetPaddingY(-3.0f);  // never negative
  text.Recalc(2);
  EXPECT_EQ(text.MeasuredWidth(), 12500);
  EXPECT_EQ(text.BasePadY(), 0);
  EXPECT_EQ(text.BoundsRect(), TZORRect::Create(20000, 10000, 34500, 20000));
  EXPECT_EQ(text.CenterPoint().X, 27250);
}

TEST_F(TextTest, SettersClampAndRecordUndo)
{
  TTestText& text = AddText(0, 0, QStringLiteral("ab"));
  struct ScaleCase {
    float set, stored;
  };
  for (const ScaleCase c : {ScaleCase{5, 2}, {0.1f, 0.4f}, {1.5f, 1.5f}, {std::nanf(""), 1.0f}}) {
    text.SetScaleX(c.set);
    EXPECT_FLOAT_EQ(text.ScaleX(), c.stored) << c.set;
  }
  text.SetFontHeight(0.2f);
  EXPECT_EQ(text.BaseFontHeight(), 1000);
  text.SetFontHeight(5000);
  EXPECT_EQ(text.BaseFontHeight(), 300000);
  text.SetFontHeight(4.0004f);
  EXPECT_EQ(text.BaseFontHeight(), 4000);

  // The radius is cut to half the measured height.
  text.Recalc(2);
  text.SetRadio(10);
  EXPECT_EQ(text.GetBaseRadio(), 2000);
  text.SetRadio(1);
  EXPECT_EQ(text.GetBaseRadio(), 1000);

  doc.Clear({TZORClear::cleUndoRedo}, false);
  text.SetText(QStringLiteral("changed"));
  text.SetFontName(QStringLiteral("DejaVu Sans"));
  text.SetBold(true);
  text.SetStrikeout(true);  // no undo step
  ASSERT_EQ(doc.UndoStack().size(), 3u);
  while (!doc.IsUndoEmpty()) doc.Undo();
  EXPECT_EQ(text.Text(), QStringLiteral("ab"));
  EXPECT_EQ(text.FontName(), QStringLiteral("Arial"));
  EXPECT_FALSE(text.Bold());
  EXPECT_TRUE(text.Strikeout());
}

TEST_F(TextTest, DisplayWidthLimitsTheShownValue)
{
  TTestText& text = AddText(10000, 10000, QStringLiteral("ABCDEFGH"));  // 40 mm
  BindToList(text, QStringLiteral("ABCDEFGH"));
  text.RefreshData();
  ASSERT_TRUE(text.IsData());
  ASSERT_EQ(text.MeasuredWidth(), 40000);

  text.SetDispWidth(40000);  // not below the width: no limit
  EXPECT_EQ(text.DispWidth(), 0);
  text.SetDispWidth(-5);
  EXPECT_EQ(text.DispWidth(), 0);
  text.SetDispWidth(20000);
  EXPECT_EQ(text.GetEffectiveWidth(), 20000);
  text.SetPaddingX(1);

  struct Case {
    TZORHorzAlign horz;
    TZORAngle angle;
    TZORRect display;
    std::int64_t handleX, handleY;
  };
  // Bounds at ag0 left: (10000, 10000)-(52000, 20000).
  const Case cases[] = {
      {haLeft, ag0, TZORRect::Create(10000, 10000, 32000, 20000), 31000, 15000},
      {haRight, ag0, TZORRect::Create(-12000, 10000, 10000, 20000), -11000, 15000},
      {haCenter, ag0, TZORRect::Create(-1000, 10000, 21000, 20000), 20000, 15000},
      // Turned, the padding along the text is still PaddingX, as in the
      // bounds: the text reads upwards from the bottom edge.
      {haLeft, ag90, TZORRect::Create(10000, -12000, 20000, 10000), 15000, -11000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << Ord(c.horz) << Ord(c.angle));
    text.SetHorzAlign(c.horz);
    text.SetAngle(c.angle);
    EXPECT_EQ(text.GetDisplayBoundsRect(), c.display);
    const TZORRect h = text.GetDispWidthHandleRect();
    EXPECT_EQ((h.Left + h.Right) / 2, c.handleX);
    EXPECT_EQ((h.Top + h.Bottom) / 2, c.handleY);
    EXPECT_EQ(h.Width(), c.angle == ag0 ? 1500 : 3000);
    EXPECT_TRUE(text.PickDispWidthHandle((h.Left + h.Right) / 2, h.Top - 200, 200));  // edges count
    EXPECT_FALSE(text.PickDispWidthHandle((h.Left + h.Right) / 2, h.Top - 201, 200));
  }

  // Dragging: centred text measures twice the distance from the centre; a
  // drag closer than 1 mm gives 1 mm; past the text clears the limit.
  text.SetAngle(ag0);
  text.SetHorzAlign(haCenter);
  const std::int64_t centre = text.CenterPoint().X;
  text.SetDispWidthFromMouse(centre + 7000, 0);
  EXPECT_EQ(text.DispWidth(), 14000);
  text.SetHorzAlign(haLeft);
  text.SetDispWidthFromMouse(text.BoundsRect().Left + 1000 + 300, 0);
  EXPECT_EQ(text.DispWidth(), 1000);
  text.SetDispWidthFromMouse(text.BoundsRect().Right + 5000, 0);
  EXPECT_EQ(text.DispWidth(), 0);

  // Without a binding there is no handle to pick.
  text.SetData(TZORFillType::ftNone, QStringLiteral("x Unassign y"), QString());
  EXPECT_FALSE(text.PickDispWidthHandle(text.GetDispWidthHandleRect().Left, text.GetDispWidthHandleRect().Top, 0));
}

TEST_F(TextTest, BindingShowsTheFieldNameThenTheDataValue)
{
  AttachAll();
  TTestText& text = AddText(0, 0, QStringLiteral("design"));
  doc.AddToSelection(&text, false);
  text.SetData(TZORFillType::ftNone, QStringLiteral("?Lot"), QStringLiteral("fmt"));
  EXPECT_EQ(text.FillName(), QStringLiteral("Lot"));
  EXPECT_EQ(text.Text(), QStringLiteral("Lot"));
  EXPECT_EQ(text.DisplayText(), QStringLiteral("Lot"));
  EXPECT_EQ(text.SymFillName(), QStringLiteral("?Lot"));
  EXPECT_EQ(surface.Count(18), 1);  // a selected text tells the views
  EXPECT_EQ(text.FillType(), TZORFillType::ftNone);  // data linking is off
  doc.Data()->SetLinkData(true);
  EXPECT_EQ(text.FillType(), TZORFillType::ftAsk);

  struct Case {
    const char* name;
    TZORFillType type;
    const char* field;
  };
  const Case cases[] = {{"@Serial", TZORFillType::ftCounter, "Serial"}, {"{a.b", TZORFillType::ftJson, "a.b"},
                        {"~Price", TZORFillType::ftField, "Price"},     {"=Sizes", TZORFillType::ftList, "Sizes"},
                        {"^Col", TZORFillType::ftCsv, "^Col"},          {"Unassign me", TZORFillType::ftNone, ""}};
  for (const Case& c : cases) {
    text.SetData(TZORFillType::ftCsv, QString::fromUtf8(c.name), QString());
    EXPECT_EQ(text.FillType(), c.type) << c.name;
    EXPECT_EQ(text.FillName(), QString::fromUtf8(c.field)) << c.name;
  }

  // A typed text unbinds; the value of the binding shows after a refresh.
  BindToList(text, QStringLiteral("L-42"));
  EXPECT_EQ(text.DisplayText(), QStringLiteral("Lot"));
  text.RefreshData();
  EXPECT_EQ(text.DisplayText(), QStringLiteral("L-42"));
  EXPECT_EQ(text.MeasuredWidth(), 20000);
  EXPECT_EQ(text.Text(), QStringLiteral("Lot"));
  text.SetText(QStringLiteral("typed"));
  EXPECT_EQ(text.FillType(), TZORFillType::ftNone);
  EXPECT_FALSE(text.IsData());
}

TEST_F(TextTest, MovesKeepTheBoundsOnTheLabel)
{
  // The default label is 60 x 35 mm.
  TTestText& text = AddText(30000, 10000, QStringLiteral("abcdef"));  // to x 60 mm exactly
  float dx = 1, dy = -50;
  text.CheckMove(dx, dy);
  EXPECT_FLOAT_EQ(dx, 0);
  EXPECT_FLOAT_EQ(dy, -10);
  std::int64_t bx = 500, by = 30000;
  text.CheckBaseMove(bx, by, TZORMoveOpt::moAll);
  EXPECT_EQ(bx, 0);
  EXPECT_EQ(by, 15000);
}

TEST_F(TextTest, AFarTextAtALargeScaleEndsAtTheRangeEdgeAndReadsBack)
{
  // A drawing at a large scale puts a text's far corner beyond the drawing
  // range; it stops at the edge, so the document can be saved and read again.
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  doc.Measure()->SetDrawScale(1000000000);
  TTestText& text = AddText(kMaxCoordinate - 1000, kMaxCoordinate - 1000, QStringLiteral("Hello"));
  EXPECT_EQ(text.GetPoint(2).bX, kMaxCoordinate);
  EXPECT_EQ(text.GetPoint(2).bY, kMaxCoordinate);
  QByteArray bytes;
  TZORBinaryWriter writer(&bytes);
  doc.WriteDocument(writer);
  TTestDocument back;
  EXPECT_NO_THROW(back.LoadDocument(bytes, TZORExt::lfBin, QStringLiteral("far")));
}

TEST_F(TextTest, RecordsRoundTripAndPasteShifted)
{
  TTestText& text = AddText(12000, 8000, QStringLiteral("Größe \"1\""));
  text.SetFontName(QStringLiteral("DejaVu Sans"));
  text.SetFontHeight(4.5f);
  text.SetScaleX(1.25f);
  text.SetPaddingX(0.5f);
  text.SetFilled(true);
  text.SetBackColor(0x80FF0000);
  text.SetItalic(true);
  text.SetStrikeout(true);
  text.SetHorzAlign(haRight);
  text.SetVertAlign(vaCenter);
  text.SetAngle(ag270);
  text.SetData(TZORFillType::ftNone, QStringLiteral("~Name"), QStringLiteral("0.00"));
  text.Recalc(2);

  const QByteArray record = RecordOf(text);
  EXPECT_EQ(TZORBinaryReader(record).ReadInt32(), 10);
  TTestText& loaded = AddText(0, 0, QString());
  ReadInto(loaded, record, TZORReadType::rdNormal);
  loaded.Recalc(2);
  EXPECT_EQ(RecordOf(loaded), record);
  EXPECT_EQ(loaded.BoundsRect(), text.BoundsRect());
  EXPECT_TRUE(loaded.IsData() == text.IsData());

  const TJSONValue j = text.WriteJson();
  EXPECT_EQ(j["Font"]["FontHeight"], 4.5);
  EXPECT_EQ(j["ScaleX"], 1.25);
  EXPECT_EQ(j["Data"]["Field"], "Name");
  TTestText& fromJson = AddText(0, 0, QString());
  fromJson.ReadJson(3200, j);
  fromJson.Recalc(2);
  EXPECT_EQ(fromJson.WriteJson(), j);
  EXPECT_EQ(RecordOf(fromJson).mid(8), record.mid(8));  // all but the internal id

  // Missing keys: ScaleX 0 becomes 0.4, no font height 1 mm; a bad
  // alignment refuses the record.
  TJSONValue bare = j;
  bare.erase("ScaleX");
  bare["Font"].erase("FontHeight");
  TTestText& sparse = AddText(0, 0, QString());
  sparse.ReadJson(3200, bare);
  EXPECT_FLOAT_EQ(sparse.ScaleX(), 0.4f);
  EXPECT_EQ(sparse.BaseFontHeight(), 1000);
  bare["HorzAlign"] = 7;
  EXPECT_THROW(sparse.ReadJson(3200, bare), EZORReadError);

  AttachAll();
  TTestText& pasted = AddText(0, 0, QString());
  ReadInto(pasted, record, TZORReadType::rdPaste);
  pasted.Recalc(2);
  EXPECT_EQ(pasted.GetPoint(1), (TZORPto{14000, 10000}));
  EXPECT_TRUE(doc.IsSelected(&pasted));
  EXPECT_EQ(inspector.Count(8), 0);
}

TEST_F(TextTest, DamagedRecordsAreClampedOrRefused)
{
  TTestText& text = AddText(0, 0, QStringLiteral("x"));
  QByteArray record = RecordOf(text);
  // The text's own fields follow the common record; find them from the end:
  // 5 x Int32, Single, 4 Booleans, the font name, 2 x UInt32, Boolean, three
  // strings ("x", "", "") and 3 x Int16.
  const qsizetype tail = 20 + 4 + 4 + (1 + 5) + 8 + 1 + (2 + 1 + 1) + 6;
  const qsizetype fields = record.size() - tail;
  const auto put32 = [&](qsizetype aAt, std::int32_t aValue) {
    for (int k = 0; k < 4; ++k) record[aAt + k] = static_cast<char>((aValue >> (8 * k)) & 0xFF);
  };
  put32(fields, 0);                       // font height
  put32(fields + 12, -4000);              // padding X
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::uint32_t bits;
  std::memcpy(&bits, &nan, 4);
  put32(fields + 20, static_cast<std::int32_t>(bits));  // ScaleX
  TTestText& read = AddText(0, 0, QString());
  ReadInto(read, record, TZORReadType::rdNormal);
  EXPECT_EQ(read.BaseFontHeight(), 1000);
  EXPECT_EQ(read.BasePadX(), 0);
  EXPECT_FLOAT_EQ(read.ScaleX(), 1.0f);

  record[record.size() - 1] = 9;  // vertical alignment
  EXPECT_THROW(ReadInto(read, record, TZORReadType::rdNormal), EZORReadError);
}

TEST_F(TextTest, InspectorRows)
{
  TTestText& text = AddText(1000, 2000, QStringLiteral("ab"));
  using enum TZORInsTypeBase;
  TZORInpectorBaseTypes base{iyID, iyLayer, iy1D, iy2D, iyBack, iyBorder, iyFont, iyAngle, iyData, iyRadio,
                             iyPadding, iyAlignHorzVert, iyMemo, iyWidthHeight};
  TZORInpectorTypes items{TZORInsType::iyLine};
  text.CheckProp(base, items);
  EXPECT_EQ(base, (TZORInpectorBaseTypes{iyID, iyLayer, iy1D, iyBack, iyBorder, iyFont, iyAngle, iyData, iyRadio,
                                         iyPadding, iyAlignHorzVert}));
  EXPECT_EQ(items, TZORInpectorTypes{TZORInsType::iyLine});

  text.SetScaleX(1.234f);
  TJSONValue rows = TJSONValue::array();
  text.FillInspector(base, items, rows);
  for (TZORInsTypeBase t : {iyLayer, iy1D, iyBack, iyBorder, iyFont, iyAngle, iyData, iyPadding, iyAlignHorzVert})
    EXPECT_GE(TJSONUtils::PosProp(rows, 1, Ord(t)), 0) << Ord(t);
  const TJSONValue& border = rows[static_cast<std::size_t>(TJSONUtils::PosProp(rows, 1, Ord(iyBorder)))];
  EXPECT_EQ(border["N"], 3);  // pen, colour and the radius
  const TJSONValue& sizes = rows[static_cast<std::size_t>(TJSONUtils::PosProp(rows, 1, Ord(iyFont)))];
  EXPECT_FLOAT_EQ(sizes["Value2"].get<float>(), 1.23f);  // the scale, two decimals
  const std::size_t count = rows.size();
  text.FillInspector(base, items, rows);
  EXPECT_EQ(rows.size(), count);
}

TEST_F(TextTest, SvgElements)
{
  TTestText& text = AddText(10000, 20000, QStringLiteral("a<b & \"c\""));
  text.SetFontName(QStringLiteral("My \"Font\" & <Co>"));
  text.Recalc(2);
  // No border and no fill: no rect.
  EXPECT_EQ(SvgOf(text),
            QStringLiteral("<text x=\"10\" y=\"20\" font-family=\"My &quot;Font&quot; &amp; &lt;Co&gt;\" "
                           "font-size=\"10\"  fill=\"#000000\" xml:space=\"preserve\" text-anchor=\"start\" "
                           "alignment-baseline=\"text-before-edge\"  transform=\"scale(1, 1)\">"
                           "a&lt;b &amp; &quot;c&quot;</text>"));

  text.SetFontName(QStringLiteral("Arial"));
  text.SetHorzAlign(haJustify);
  text.SetBold(true);
  text.SetPaddingX(2);
  text.SetPaddingY(1);
  text.SetFilled(true);
  text.SetBackColor(0xFFFFFF00);
  text.SetAngle(ag90);
  text.SetScaleX(0.5f);
  text.Recalc(2);
  const QStringList lines = SvgOf(text).split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("<rect x=\"10\" y=\"")));
  EXPECT_TRUE(lines[0].contains(QStringLiteral("fill=\"#FFFF00\"")));
  // The origin moves by the paddings along the turned axes; a justified text
  // has no anchor; the scale divides x.
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("<text x=\"22\" y=\"18\" font-family=\"Arial\" font-weight=\"bold\"")))
      << lines[1].toStdString();
  EXPECT_TRUE(lines[1].contains(QStringLiteral("xml:space=\"preserve\" alignment-baseline")));
  EXPECT_TRUE(lines[1].contains(QStringLiteral(" transform=\"rotate(-90 11 18) scale(0.50, 1)\"")));
}
