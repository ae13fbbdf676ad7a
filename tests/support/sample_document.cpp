/*
 * Fills a document through its setters, in an order the references need: layers, the dimension
 * style and symbol definitions come before the items that use them, and the points come before the
 * connectors that take their ids. The editor mode decides part of the content, so a document
 * filled in a drawing mode and one filled in another mode differ. The text items come last, inside
 * one update batch.
 */
#include "support/sample_document.h"

#include "document/back_surf.h"
#include "document/counter.h"
#include "document/data.h"
#include "document/dim_style.h"
#include "document/layer.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "document/settings.h"
#include "document/value_list.h"
#include "support/test_bound_items.h"
#include "support/test_lib_symbol.h"

void FillSampleDocument(TTestDocument& d, TZOREditorMode aMode)
{
  d.SetEditorMode(aMode);
  // Both drawing modes get the plan's title data and a dimension; any other mode gets a value list
  // and a question instead.
  const bool drawing = aMode == TZOREditorMode::emDrawing || aMode == TZOREditorMode::emInteractive;
  TKVNMeasure& m = *d.Measure();
  m.SetPaperSizeMM(210, 297);
  m.SetLabelSizeMM(70, 37);
  m.SetRows(8);
  m.SetColumns(3);
  m.SetMarginLeft(1.5f);
  m.SetMarginTop(2);
  m.SetGapRows(0.5f);
  m.SetAuthor(QStringLiteral("Ana"));
  // The first letter takes two bytes in UTF-8, so counting bytes and counting characters give
  // different lengths.
  m.SetNote(QStringLiteral("ñote"));
  m.SetFormat(QStringLiteral("0.00"));
  m.SetIncludeUnit(false);
  if (drawing) {
    m.SetPromoter(QStringLiteral("City"));
    m.SetTitle(QStringLiteral("Plan"));
    m.SetPlanNumber(4);
    m.SetDrawScale(50);
  }
  TKVNBackSurf& b = *d.BackSurf();
  // The three colour channels differ in each of these values, so a swapped or lost byte changes
  // the result.
  b.SetColor(0xFF112233);
  b.SetToColor(0xFF445566);
  b.SetAlignColor(0xFF778899);
  b.SetShowAlign(true);
  b.SetPrint(true);
  b.SetStyle(TZORBackStyle::biGradHor);
  d.Settings()->SetTermColor(0xFF010203);
  d.Settings()->SetTermSize(2.5f);
  d.PrintInfo()->SetCopies(3);
  d.PrintInfo()->SetMarginColor(0xFFABCDEF);
  d.Data()->SetSaveJson(true);
  d.Data()->SetJson(QStringLiteral(R"({"rows":[{"a":1,"b":"x"}]})"));
  if (!drawing) {
    d.Data()->AddListVal(QStringLiteral("Sizes"));
    // The list just added is fetched as number 1, which relies on the document having had none
    // before.
    d.Data()->GetListVal(1)->AddValue(QStringLiteral("S"));
    d.Data()->AddAskVal(QStringLiteral("Lot"));
  }

  TKVNLayer* walls = d.AddLayer();
  walls->SetName(QStringLiteral("Walls"));
  walls->SetColor(0xFF0000FF);
  walls->SetPenWidth(0.35f);
  TKVNLayer* notes = d.AddLayer();
  notes->SetName(QStringLiteral("Notes"));
  notes->SetOptions({TZOLayerOp::lopVisible, TZOLayerOp::lopSelectable});
  // Created in every mode, though only the drawing modes place a dimension that uses it.
  TKVNDimStyle* fine = TKVNDimStyle::Create(d, QStringLiteral("Fine"), 0xFF123456, 0xFF654321, true, false);
  TKVNCounter* serial = TKVNCounter::Create(d);
  serial->SetName(QStringLiteral("Serial"));
  serial->SetNumFrom(10);
  serial->SetNumTo(900);
  serial->SetStep(5);
  serial->SetTextBefore(QStringLiteral("N-"));

  auto valve = std::make_unique<TTestLibSymbol>(QStringLiteral("{A1}"), QStringLiteral("Valve"));
  valve->AddLine(0, 0, 5000, 5000);
  valve->AddBaseLink(0, 2500);
  d.AddSymbol(std::move(valve));
  auto pump = std::make_unique<TTestLibSymbol>(QStringLiteral("{B2}"), QStringLiteral("Pump"));
  pump->SetUnits(TZORUnits::unCM);
  pump->AddLine(-1000, 0, 1000, 0);
  // Ownership passes to the document with the move, so the returned pointer is the one to use from
  // here on.
  TKVNBaseLibSymbol* pumpDef = d.AddSymbol(std::move(pump));

  TKVNBaseItem* line = d.AddBaseLine(10000, 20000, 30000, 20000);
  line->SetColor(0xFF00FF00);
  line->SetPenWidth(0.25f);
  line->SetLayer(walls);
  auto* rect = static_cast<TKVN2DItem*>(d.AddBaseRectangle(5000, 5000, 20000, 10000));
  // A translucent fill colour is set although the rectangle is not filled, so the colour and the
  // flag can be told apart.
  rect->SetBackColor(0x80FFEE00);
  rect->SetFilled(false);
  rect->SetLayer(notes);
  TTestPoint* from = d.AddTestPoint(1000, 1000);
  TTestPoint* to = d.AddTestPoint(60000, 30000);
  auto* link = TKVNBaseItem::Create<TTestLink>(d, false);
  // Connectors hold the internal ids of their ends, so both points must exist by now.
  link->SetFromID(from->InID());
  link->SetToID(to->InID());
  auto* decision = dynamic_cast<TKVNBaseFlow*>(d.AddBaseFlow(25000, 5000, 20000, 12000, TZORFlowType::ftDecision));
  decision->SetText(QStringLiteral("Ready?"));
  decision->SetPaddingX(1);
  auto* step = dynamic_cast<TKVNBaseLink*>(d.AddBaseLink(from->InID(), decision->InID(), 0, 15, TZOLinkType::ltArc));
  step->SetToType(TZORTermType::ttFillArrow);
  // Only the pump is placed; the valve stays a definition that no item made here uses.
  TKVNBaseItem::Create<TTestSymbolItem>(d)->SetSymbol(pumpDef);
  if (drawing) TKVNBaseItem::Create<TTestDim>(d)->SetDimStyle(fine);

  // The text kinds, laid out as a closing batch lays them out.
  d.BeginUpdate(true);
  auto* caption = dynamic_cast<TKVNBaseText*>(d.AddBaseText(2000, 30000));
  // Holds angle brackets, an ampersand, quotes and a letter outside ASCII, which markup and text
  // encodings have to treat specially.
  caption->SetText(QStringLiteral("Lot <7> & \"ü\""));
  caption->SetHorzAlign(TZORHorzAlign::haCenter);
  caption->SetFontHeight(3);
  auto* note = dynamic_cast<TKVNBasePara*>(d.AddBaseParagraph(35000, 2000, 30000, 20000));
  note->SetText(QStringLiteral("two words\r\nand a line that wraps"));
  note->SetPaddingX(1);
  note->SetFontHeight(3);
  // The list of this name exists only outside the drawing modes; in those the paragraph names a
  // list that is not added here.
  note->SetData(TZORFillType::ftNone, QStringLiteral("=Sizes"), QString());
  auto* rich = dynamic_cast<TKVNBaseRichText*>(d.AddBaseRichText(2000, 2000, 30000, 25000));
  rich->SetFontHeight(4);
  rich->SetText(QStringLiteral("<B>bold</B> and <FS:3>small</FS><BR><C><FC:FF0000>red</FC></C>"));
  rich->SetAngle(TZORAngle::ag90);
  d.EndUpdate();
}

