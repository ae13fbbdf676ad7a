// The paragraph: its word wrap, the line table that follows the text and the
// bound data, padding applied once, records with a checked line table,
// inspector rows and SVG in one unit at any turn, document unit and scale.

#include "document/document_test_fixture.h"

#include "document/data.h"
#include "document/measure.h"
#include "document/value_list.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"
#include "items/text/paragraph_layout.h"
#include "support/item_test_helpers.h"

using enum TZORHorzAlign;
using enum TZORVertAlign;
using enum TZORAngle;

namespace {

// Every character 1 mm wide.
const TZORTextWidth kMillimetre = [](const QString& aText) { return static_cast<std::int32_t>(aText.size()) * 1000; };

struct TLine {
  std::int32_t from, count;
  std::int64_t x, y;
  bool operator==(const TLine&) const = default;
};
std::ostream& operator<<(std::ostream& os, const TLine& l)
{
  return os << "(" << l.from << "," << l.count << " @" << l.x << "," << l.y << ")";
}

std::vector<TLine> Lines(const TxtLines& aLines)
{
  std::vector<TLine> out;
  for (const TZORTxtInf& l : aLines) out.push_back({l.txF, l.txT, l.bX, l.bY});
  return out;
}

class ParagraphTest : public DocumentTest {
protected:
  TTestPara& AddPara(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, const QString& aText)
  {
    // The paragraph's own style, not the layer's.
    doc.StyleLayerLike(TZORItemType::itPara);
    auto& para = dynamic_cast<TTestPara&>(*doc.AddBaseParagraph(x, y, w, h));
    para.SetText(aText);
    para.Recalc(2);
    return para;
  }
};

}  // namespace

TEST(ParagraphLayout, BreaksLinesWordByWord)
{
  const TZORParaFont font{10000, 8000, 2000};
  TxtLines lines;
  // A CR LF pair is one break and ends its line; two CRs are two breaks.
  EXPECT_EQ(CalcTxtPts(QStringLiteral("AB\r\nCD"), kMillimetre, font, lines, 100000, 0, 0, 0, haLeft, vaTop, 1), 20000);
  EXPECT_EQ(Lines(lines), (std::vector<TLine>{{1, 4, 0, 0}, {5, 2, 0, 10000}}));
  CalcTxtPts(QStringLiteral("AB\r\rCD"), kMillimetre, font, lines, 100000, 0, 0, 0, haLeft, vaTop, 1);
  EXPECT_EQ(Lines(lines), (std::vector<TLine>{{1, 3, 0, 0}, {4, 1, 0, 10000}, {5, 2, 0, 20000}}));

  // Blanks at a line's end belong to it; a word that does not fit starts the
  // next line; line spacing multiplies the step.
  CalcTxtPts(QStringLiteral("aa bb cc"), kMillimetre, font, lines, 5000, 0, 0, 0, haLeft, vaTop, 1.5f);
  EXPECT_EQ(Lines(lines), (std::vector<TLine>{{1, 6, 0, 0}, {7, 2, 0, 15000}}));

  // The first word wider than the box ends the layout.
  EXPECT_EQ(CalcTxtPts(QStringLiteral("ABCDEFGHIJ x"), kMillimetre, font, lines, 5000, 0, 0, 0, haLeft, vaTop, 1), 0);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(CalcTxtPts(QString(), kMillimetre, font, lines, 5000, 0, 0, 0, haLeft, vaTop, 1), 0);

  // A line that would pass the box's bottom is left out.
  EXPECT_EQ(CalcTxtPts(QStringLiteral("a\nb\nc"), kMillimetre, font, lines, 5000, 25000, 0, 0, haLeft, vaBottom, 1),
            25000);
  EXPECT_EQ(Lines(lines), (std::vector<TLine>{{1, 2, 0, 0}, {3, 2, 0, 10000}}));  // stopped: not moved down
}

TEST(ParagraphLayout, AlignsLinesAndBlocks)
{
  TxtLines lines;
  // Centred block: total 3 mm of a 10 mm box with 0.5 mm insets.
  CalcTxtPts(QStringLiteral("AB"), kMillimetre, {3000, 2400, 600}, lines, 10000, 10000, 0, 500, haLeft, vaCenter, 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].bY, 3500);
  CalcTxtPts(QStringLiteral("AB"), kMillimetre, {3000, 2400, 600}, lines, 10000, 10000, 0, 500, haLeft, vaBottom, 1);
  EXPECT_EQ(lines[0].bY, 6500);
  // A centred line ignores the inset; left and right lines keep it.
  for (const auto& [horz, x] : {std::pair{haCenter, 4000}, {haLeft, 700}, {haJustify, 700}, {haRight, 7300}}) {
    CalcTxtPts(QStringLiteral("AB"), kMillimetre, {3000, 2400, 600}, lines, 10000, 0, 700, 0, horz, vaTop, 1);
    EXPECT_EQ(lines[0].bX, x) << Ord(horz);
  }
}

TEST_F(ParagraphTest, PaddingAppliesOnceAndCentresInTheBox)
{
  // Box 40 x 30 mm at (10, 10) mm, 2 mm padding: the text area is 36 x 26 mm.
  TTestPara& para = AddPara(10000, 10000, 40000, 30000, QStringLiteral("Hello"));
  para.SetPaddingX(2);
  para.SetPaddingY(2);
  para.Recalc(2);
  EXPECT_EQ(Lines(para.TxtPoints()), (std::vector<TLine>{{1, 5, 0, 0}}));
  EXPECT_EQ(para.AreaWidth(), 36000);
  // The first line starts 2 mm from the box's left and top edges; its
  // baseline lies one ascent (8 mm) lower.
  QStringList svg = SvgOf(para).split(QLatin1Char('\n'));
  ASSERT_EQ(svg.size(), 2);
  EXPECT_TRUE(svg[1].startsWith(QStringLiteral("<text x=\"12\" y=\"20\" font-family=\"Arial\" font-size=\"10\"  "
                                              "fill=\"#000000\" xml:space=\"preserve\">Hello</text>")))
      << svg[1].toStdString();

  // Centred: the 25 mm line sits in the middle of the box.
  para.SetHorzAlign(haCenter);
  para.SetVertAlign(vaCenter);
  para.Recalc(2);
  EXPECT_EQ(Lines(para.TxtPoints()), (std::vector<TLine>{{1, 5, 5500, 8000}}));
  svg = SvgOf(para).split(QLatin1Char('\n'));
  EXPECT_TRUE(svg[1].startsWith(QStringLiteral("<text x=\"17.50\" y=\"28\""))) << svg[1].toStdString();
}

TEST_F(ParagraphTest, LineTableFollowsTheBoundData)
{
  // 20 mm wide: four characters of the fake 10 mm font to a line.
  TTestPara& para = AddPara(0, 0, 20000, 30000, QStringLiteral("design"));
  doc.BeginUpdate(true);
  doc.EndUpdate();  // the queued layout runs
  AttachAll();
  TKVNData& data = *doc.Data();
  data.SetLinkData(true);
  data.AddListVal(QStringLiteral("Lot"));
  // Bound as the inspector binds it, in a batch: the item shows the bound
  // name, laid out when the batch closes (the record keeps its lines, not
  // those of the text before), and the inspector is told.
  doc.BeginUpdate(true);
  para.SetData(TZORFillType::ftNone, QStringLiteral("=Lot"), QString());
  doc.EndUpdate();
  EXPECT_EQ(para.Text(), QStringLiteral("Lot"));
  ASSERT_EQ(para.TxtPoints().size(), 1u);
  EXPECT_EQ(para.LineText(0), QStringLiteral("Lot"));
  EXPECT_EQ(inspector.Count(13), 1);
  EXPECT_TRUE(para.IsData());

  data.GetListVal(1)->SetAnsText(QStringLiteral("ab cd ef"));
  para.RefreshData();
  EXPECT_EQ(para.TxtPoints().size(), 3u);
  data.GetListVal(1)->SetAnsText(QStringLiteral("ab"));
  para.RefreshData();
  EXPECT_EQ(para.TxtPoints().size(), 1u);
  EXPECT_EQ(para.LineText(0), QStringLiteral("ab"));
  data.GetListVal(1)->SetAnsText(QStringLiteral("ab cd\r\nef gh ij kl"));
  para.RefreshData();
  // Three lines fit 30 mm; the rest is left out.
  EXPECT_EQ(para.TxtPoints().size(), 3u);
}

TEST_F(ParagraphTest, SettersAndUndo)
{
  TTestPara& para = AddPara(0, 0, 20000, 20000, QStringLiteral("x"));
  EXPECT_EQ(para.BasePenWidth(), 0);
  EXPECT_TRUE(para.Filled());
  for (const auto& [set, stored] : {std::pair{5.0f, 4.0f}, {0.1f, 0.2f}, {1.5f, 1.5f}}) {
    para.SetInterline(set);
    EXPECT_FLOAT_EQ(para.Interline(), stored);
  }
  para.SetFontHeight(-2);
  EXPECT_EQ(para.BaseFontHeight(), 1000);

  doc.Clear({TZORClear::cleUndoRedo}, false);
  para.SetFontName(QStringLiteral("Liberation Sans"));
  para.SetFontColor(0xFF0000FF);
  para.SetItalic(true);
  para.SetWidth(30);  // a position step
  ASSERT_EQ(doc.UndoStack().size(), 4u);
  while (!doc.IsUndoEmpty()) doc.Undo();
  EXPECT_EQ(para.FontName(), QStringLiteral("Arial"));
  EXPECT_EQ(para.FontColor(), 0xFF000000);
  EXPECT_FALSE(para.Italic());
  EXPECT_EQ(para.BoundsRect().Width(), 20000);
}

TEST_F(ParagraphTest, RecordsKeepOnlyLinesWithinTheText)
{
  TTestPara& para = AddPara(5000, 5000, 30000, 40000, QStringLiteral("one two three four"));
  para.SetInterline(1.5f);
  para.SetIncHeight(true);
  para.SetRadio(1.5f);
  para.SetData(TZORFillType::ftNone, QStringLiteral("~Notes"), QStringLiteral("x"));
  para.SetTextValue(QStringLiteral("one two three four"));
  para.Recalc(2);
  ASSERT_EQ(para.TxtPoints().size(), 2u);

  const QByteArray record = RecordOf(para);
  EXPECT_EQ(TZORBinaryReader(record).ReadInt32(), 11);
  TTestPara& loaded = AddPara(0, 0, 0, 0, QString());
  ReadInto(loaded, record, TZORReadType::rdNormal);
  EXPECT_EQ(RecordOf(loaded), record);

  TJSONValue j = para.WriteJson();
  EXPECT_EQ(j["TextPos"].size(), 2u);
  EXPECT_EQ(j["Interline"], 1.5);
  EXPECT_EQ(j["Radio"], 1.5);
  TTestPara& fromJson = AddPara(0, 0, 0, 0, QString());
  fromJson.ReadJson(3200, j);
  EXPECT_EQ(fromJson.WriteJson(), j);

  // A line table that points past the text is not taken; the layout fills
  // it again.
  j["TextPos"][1]["ToPos"] = 500;
  j["TextPos"][0]["FromPos"] = 0;
  j.erase("Interline");
  fromJson.ReadJson(3200, j);
  EXPECT_TRUE(fromJson.TxtPoints().empty());
  EXPECT_FLOAT_EQ(fromJson.Interline(), 0.2f);
  EXPECT_EQ(fromJson.LineText(0), QString());

  // Binary: the last line's count made too large, then the line count.
  QByteArray bad = record;
  const qsizetype lastCount = bad.size() - 24 + 4;
  bad[lastCount] = static_cast<char>(0x7F);
  ReadInto(loaded, bad, TZORReadType::rdNormal);
  EXPECT_EQ(loaded.TxtPoints().size(), 1u);
  bad = record;
  const qsizetype count = bad.size() - 2 * 24 - 4;
  bad[count + 3] = static_cast<char>(0x7F);  // about two thousand million lines
  EXPECT_THROW(ReadInto(loaded, bad, TZORReadType::rdNormal), EZORReadError);

  AttachAll();
  TTestPara& pasted = AddPara(0, 0, 0, 0, QString());
  ReadInto(pasted, record, TZORReadType::rdPaste);
  EXPECT_EQ(pasted.BoundsRect(), TZORRect::Create(7000, 7000, 37000, 47000));
  EXPECT_TRUE(doc.IsSelected(&pasted));
}

TEST_F(ParagraphTest, InspectorRows)
{
  TTestPara& para = AddPara(0, 0, 20000, 10000, QStringLiteral("memo"));
  using enum TZORInsTypeBase;
  TZORInpectorBaseTypes base{iyID,   iyLayer, iy1D,   iyFont, iyBack,    iyTwoPoint,      iyBorder,
                             iyAngle, iyData, iyRadio, iyMemo, iyPadding, iyAlignHorzVert, iyWidthHeight};
  TZORInpectorTypes items{};
  para.CheckProp(base, items);
  EXPECT_FALSE(base.Contains(iy1D));
  TJSONValue rows = TJSONValue::array();
  para.FillInspector(base, items, rows);
  for (TZORInsTypeBase t : {iyLayer, iyTwoPoint, iyBack, iyBorder, iyFont, iyAngle, iyData, iyPadding,
                            iyAlignHorzVert, iyWidthHeight, iyMemo})
    EXPECT_GE(TJSONUtils::PosProp(rows, 1, Ord(t)), 0) << Ord(t);
  const TJSONValue& memo = rows[static_cast<std::size_t>(TJSONUtils::PosProp(rows, 1, Ord(iyMemo)))];
  EXPECT_EQ(memo["Value1"], "memo");
}

TEST_F(ParagraphTest, SvgOfANewParagraphAndOfPascalSource)
{
  TTestPara& para = AddPara(1000, 2000, 60000, 50000, QStringLiteral("ab\ncd"));
  QStringList svg = SvgOf(para).split(QLatin1Char('\n'));
  ASSERT_EQ(svg.size(), 3);
  EXPECT_EQ(svg[0], QStringLiteral("<rect x=\"1\" y=\"2\" width=\"60\" height=\"50\"   fill=\"#FFFFFF\" "
                                   "stroke=\"#000000\" stroke-width=\"0\"/>"))
      << svg[0].toStdString();
  // Each line without its line feed.
  EXPECT_TRUE(svg[1].endsWith(QStringLiteral(">ab</text>")));
  EXPECT_TRUE(svg[2].endsWith(QStringLiteral(">cd</text>")));

  para.SetID(QStringLiteral("pascal1"));
  para.SetText(QStringLiteral("  // note\nbegin\nweekend\nconstructor"));
  para.Recalc(2);
  svg = SvgOf(para).split(QLatin1Char('\n'));
  ASSERT_EQ(svg.size(), 5);
  EXPECT_TRUE(svg[1].contains(QStringLiteral("fill=\"#008000\"")));
  EXPECT_TRUE(svg[2].contains(QStringLiteral("fill=\"#000000\"")));
  EXPECT_TRUE(svg[2].endsWith(QStringLiteral("><tspan font-weight=\"bold\">begin</tspan></text>")));
  EXPECT_TRUE(svg[3].endsWith(QStringLiteral(">week<tspan font-weight=\"bold\">end</tspan></text>")));
  EXPECT_TRUE(svg[4].contains(QStringLiteral(
      "<tspan font-weight=\"bold\"><tspan font-weight=\"bold\">const</tspan>ruc")));
}

TEST_F(ParagraphTest, TurnedSvgIsInMillimetresWhateverTheUnitAndScale)
{
  // Box 20 x 40 mm at (10, 10) mm, padding 1 and 2 mm, turned a quarter: the
  // text reads upwards from the bottom-left corner of the text area.
  const auto svgOf = [](TTestDocument& aDoc, std::int64_t aScale) {
    auto& para = dynamic_cast<TTestPara&>(*aDoc.AddBaseParagraph(10000 * aScale, 10000 * aScale, 20000 * aScale,
                                                                 40000 * aScale));
    para.SetText(QStringLiteral("ab"));
    para.SetPaddingX(1);
    para.SetPaddingY(2);
    para.SetAngle(ag90);
    para.SetBaseRadio(static_cast<std::int32_t>(1500 * aScale));
    para.SetPenWidth(0.5f);
    para.Recalc(2);
    return SvgOf(para);
  };
  const QString mm = svgOf(doc, 1);
  const QStringList lines = mm.split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], QStringLiteral("<rect x=\"10\" y=\"10\" width=\"20\" height=\"40\"  rx=\"1.50\"  "
                                     "fill=\"#FFFFFF\" stroke=\"#000000\" stroke-width=\"0.5\"/>"));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("<text x=\"19\" y=\"48\"")));
  EXPECT_TRUE(lines[1].contains(QStringLiteral(" transform=\"rotate(-90 19 48)\"")));

  TTestDocument inches;
  inches.SetUnits(TZORUnits::unINCH);
  EXPECT_EQ(svgOf(inches, 1), mm);
  TTestDocument drawing;
  drawing.SetEditorMode(TZOREditorMode::emDrawing);
  drawing.Measure()->SetDrawScale(10);
  EXPECT_EQ(svgOf(drawing, 10), mm);
}
