// The item base: construction and naming, property setters and the undo
// commands they record, point access, and the drawing wrappers.

#include "document/document_test_fixture.h"

#include "document/item_record_cmd.h"
#include "document/layer.h"
#include "document/undo.h"
#include "foundation/binary_stream.h"
#include "foundation/draw_base.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"
#include "foundation/sanitizers.h"

#include <QStringList>

#include <thread>

#if defined(OSTRELLE_ASAN)
#include <sanitizer/asan_interface.h>
#endif

using ::testing::ElementsAre;
using enum TZORItemType;

namespace {

using ItemBaseTest = DocumentTest;

}  // namespace

TEST_F(ItemBaseTest, NewItemsAreNamedAfterKindAndIdOnTheBaseLayer)
{
  doc.AddLayer();
  ASSERT_TRUE(doc.SetActiveLayer(2));
  for (int i = 1; i < 7; ++i) doc.AddFake(itRectangle);
  TFakeItem* line = doc.AddFake(itLine);
  EXPECT_EQ(line->InID(), 7);
  EXPECT_EQ(line->ID(), "Line007");
  // Not the active layer, and the defaults whatever the active layer says.
  EXPECT_EQ(line->Layer(), doc.GetLayer(1));
  EXPECT_EQ(line->Color(), 0xFF000000u);
  EXPECT_EQ(line->BasePenWidth(), 100);
  EXPECT_EQ(line->Options(), kDefaultLayerOpts);
  EXPECT_EQ(line->NumPoints(), 2);
  EXPECT_TRUE(doc.Modified());

  TTestDocument big;
  for (int i = 1; i < 1234; ++i) big.NextID();
  EXPECT_EQ(big.AddFake(itLine)->ID(), "Line1234");
}

TEST_F(ItemBaseTest, ReadingAndPastingLeaveTheInternalIdToTheReader)
{
  for (TKorvaneState state : {TKorvaneState::lsReading, TKorvaneState::lsPaste}) {
    TTestDocument d;
    d.IncludeState(state);
    EXPECT_EQ(d.AddFake(itLine)->InID(), 0);
    d.ExcludeState(state);
    EXPECT_EQ(d.AddFake(itLine)->InID(), 1);
  }
}

TEST_F(ItemBaseTest, StartingPointCountsFollowTheKind)
{
  EXPECT_EQ(doc.AddFake(itPolyLine)->NumPoints(), 0);
  EXPECT_EQ(doc.AddFake(itArrowLine)->NumPoints(), 4);
  EXPECT_EQ(doc.AddFake(itSymbol)->NumPoints(), 3);
  EXPECT_EQ(doc.AddFake(itDim)->NumPoints(), 10);
  EXPECT_EQ(doc.AddTestPoint(0, 0)->NumPoints(), 1);
}

TEST_F(ItemBaseTest, PointIndexesOutsideTheItemAreIgnored)
{
  TFakeItem* line = doc.AddFakeAt(itLine, {1000, 2000, 3000, 4000});
  line->SetPointX(3, 5.0f);
  line->SetPointX(0, 5.0f);
  line->SetBase(3, 1, 1);
  EXPECT_EQ(line->GetPoint(3), TZORPto{});
  EXPECT_EQ(line->GetPointX(0), 0.0f);
  EXPECT_EQ(line->GetPointMMY(9), 0.0f);
  EXPECT_EQ(doc.UndoStack().size(), 1u);  // only the create command
  EXPECT_EQ(line->GetPointMMX(2), 3.0f);
}

TEST_F(ItemBaseTest, SetPointXRecordsAPositionAndRecomputesTheBounds)
{
  TFakeItem* line = doc.AddFakeAt(itLine, {1000, 2000, 3000, 4000});
  line->SetPointX(2, 12.5f);
  EXPECT_EQ(line->GetPoint(2).bX, 12500);
  EXPECT_EQ(line->BoundsRect(), TZORRect::Create(1000, 2000, 12500, 4000));
  EXPECT_TRUE(doc.States().Contains(TKorvaneState::lsUpdate));
  ASSERT_EQ(doc.UndoStack().size(), 2u);
  EXPECT_EQ(doc.UndoStack().back()->Kind(), 7);
  // The same value records nothing more.
  line->SetPointX(2, 12.5f);
  EXPECT_EQ(doc.UndoStack().size(), 2u);
}

TEST_F(ItemBaseTest, PenWidthIsKeptInWholeMicrometres)
{
  TFakeItem* item = doc.AddFake(itLine);
  item->SetPenWidth(0.1004f);
  EXPECT_EQ(doc.UndoStack().size(), 1u);
  item->SetPenWidth(0.25f);
  EXPECT_EQ(item->BasePenWidth(), 250);
  EXPECT_FLOAT_EQ(item->GetPenWidth(), 0.25f);
  ASSERT_EQ(doc.UndoStack().size(), 2u);
  EXPECT_EQ(doc.UndoStack().back()->Kind(), 4);
}

TEST_F(ItemBaseTest, UserNamesAreTrimmedAndUniqueIgnoringCase)
{
  TFakeItem* a = doc.AddFake(itLine);
  TFakeItem* b = doc.AddFake(itLine);
  a->SetID(QStringLiteral("Frame"));
  EXPECT_THROW(b->SetID(QStringLiteral(" frame\t")), EZORError);
  EXPECT_EQ(b->ID(), "Line002");
  a->SetID(QStringLiteral(" FRAME "));  // the item's own name does not count
  EXPECT_EQ(a->ID(), "FRAME");

  doc.SetOptions({TKorvaneOption::loUndoRedo});
  b->SetID(QStringLiteral(" frame "));
  EXPECT_EQ(b->ID(), "frame");
}

TEST_F(ItemBaseTest, PointsTakeThePointNameOnlyWhenItIsFree)
{
  // A constructor's name never raises, even while a document is read with
  // another item already called "Point".
  EXPECT_EQ(doc.AddTestPoint(0, 0)->ID(), "Point");
  TTestPoint* second = nullptr;
  ASSERT_NO_THROW(second = doc.AddTestPoint(0, 0));
  EXPECT_EQ(second->ID(), "Point002");
  doc.IncludeState(TKorvaneState::lsReading);
  ASSERT_NO_THROW(doc.AddTestPoint(0, 0));
}

TEST_F(ItemBaseTest, OnlyFreePointKindsDeletePoints)
{
  TFakeItem* poly = doc.AddFakeAt(itPolyLine, {1, 1, 2, 2, 3, 3});
  EXPECT_TRUE(poly->DeletePoint(1));
  EXPECT_THAT(poly->Points(), ElementsAre(TZORPto{2, 2}, TZORPto{3, 3}));
  EXPECT_FALSE(poly->DeletePoint(3));
  TFakeBox* box = doc.AddBox(itRectangle, 0, 0, 10, 10);
  EXPECT_FALSE(box->DeletePoint(1));
  EXPECT_EQ(box->NumPoints(), 2);
}

TEST_F(ItemBaseTest, VisibleChangesAskForARepaintAndHiddenOnesDoNot)
{
  AttachAll();
  TFakeItem* item = doc.AddFake(itLine);
  doc.Refresh();
  ForgetAll();
  doc.BeginUpdate(true);
  item->SetColor(0xFFFF0000);
  doc.EndUpdate();
  EXPECT_EQ(surface.Count(6), 1);

  doc.GetLayer(1)->SetOptions({TZOLayerOp::lopPrint});
  ForgetAll();
  doc.BeginUpdate(true);
  item->SetAngle(TZORAngle::ag90);
  doc.EndUpdate();
  EXPECT_EQ(surface.Count(6), 0);
  EXPECT_EQ(item->Angle(), TZORAngle::ag90);
}

TEST_F(ItemBaseTest, BoxSizesFollowTheUnitAndTheSecondPoint)
{
  TFakeBox* box = doc.AddBox(itRectangle, 5000, 5000, 25000, 15000);
  EXPECT_EQ(box->BaseWidth(), 20000);
  EXPECT_FLOAT_EQ(box->WidthMM(), 20.0f);
  EXPECT_EQ(box->WidthPx(254), 200);
  doc.SetUnits(TZORUnits::unCM);
  EXPECT_FLOAT_EQ(box->GetWidth(), 2.0f);
  box->SetHeight(3.0f);
  EXPECT_EQ(box->GetPoint(2).bY, 35000);
  box->SetBaseWidth(1000);
  EXPECT_EQ(box->GetPoint(2).bX, 6000);
  EXPECT_EQ(box->BoundsRect().Right, 6000);
  // A 1D barcode's width and height follow its code.
  auto* code = dynamic_cast<TKVN2DItem*>(doc.AddBaseBarcode(0, 0, "4006381333931", TZORBarType::btEAN13));
  ASSERT_NE(code, nullptr);
  const std::int64_t w = code->BaseWidth(), h = code->BaseHeight();
  code->SetWidth(5.0f);
  code->SetHeight(5.0f);
  EXPECT_EQ(code->BaseWidth(), w);
  EXPECT_EQ(code->BaseHeight(), h);
}

TEST_F(ItemBaseTest, DataItemsDrawTheirPreviewCopyOfTheCellOnPreviewPages)
{
  struct TDataItem : TFakeItem {
    using TFakeItem::TFakeItem;
    bool GetIsData() override { return true; }
  };
  doc.AddFake(itLine);
  auto* item = TKVNBaseItem::Create<TDataItem>(doc, itLine, false);
  auto* copy = TKVNBaseItem::Create<TDataItem>(doc, itLine, true);
  EXPECT_EQ(doc.ItemsCount(), 2);
  EXPECT_EQ(doc.PreviewCount(), 1);
  // A preview copy reads its original's record, id included.
  QByteArray record;
  {
    TZORBinaryWriter bW(&record);
    item->Write(bW);
  }
  TZORBinaryReader bR(record);
  bR.ReadInt32();
  copy->ReadData(3200, bR, TZORReadType::rdPreview);
  ASSERT_EQ(copy->InID(), item->InID());
  copy->PreviewPos(3, 2);

  TKVNBaseDraw drw;
  drw.State = TZORDrawState::dsPreview;
  drw.aRow = 1;
  drw.aCol = 3;
  item->DrawElement(drw);
  EXPECT_EQ(copy->fDraws, 0);  // no copy for that cell: nothing is drawn
  drw.aRow = 2;
  item->DrawElement(drw);
  EXPECT_EQ(copy->fDraws, 1);
  EXPECT_EQ(item->fDraws, 0);

  drw.State = TZORDrawState::dsEdit;
  item->DrawElement(drw);
  EXPECT_EQ(item->fDraws, 1);
}

TEST_F(ItemBaseTest, SvgIdsLoseTheirBlanksAndCannotBreakTheMarkup)
{
  TFakeItem* item = doc.AddFake(itLine);
  item->SetID(QStringLiteral("my \"box\" <1>"));
  QString attr;
  item->SvgIdAttribute(true, attr);
  EXPECT_EQ(attr, " id=\"my&quot;box&quot;&lt;1&gt;\" ");
  item->SvgIdAttribute(false, attr);
  EXPECT_TRUE(attr.isEmpty());
}

// A thread's own free blocks go when the thread ends; items that outlive
// them (those of thread-local or static objects, destroyed later) still go
// cleanly, and their memory serves later items.
TEST(ItemMemory, ItemsDestroyedAfterTheirThreadsBlocksGoCleanly)
{
  std::thread([] {
    thread_local std::unique_ptr<TTestDocument> late;  // destroyed after the thread's blocks
    late = std::make_unique<TTestDocument>();
    for (int i = 0; i < 200; ++i) late->AddFake(itLine);
  }).join();
  std::thread([] {
    TTestDocument doc;
    for (int i = 0; i < 200; ++i) ASSERT_NE(doc.AddFake(itLine), nullptr);
    EXPECT_EQ(doc.ItemsCount(), 200);
  }).join();
}

#if defined(OSTRELLE_ASAN)
// Under AddressSanitizer the memory of a deleted item is poisoned, not kept
// for the next item: a lookup still holding the item is reported when it
// reads it, not answered as if the item lived.
TEST(ItemMemory, ADeletedItemIsPoisonedUnderAddressSanitizer)
{
  TTestDocument doc;
  TKVNBaseItem* item = doc.AddFake(itLine);
  ASSERT_FALSE(__asan_address_is_poisoned(item));
  doc.DeleteItem(item, true);
  EXPECT_TRUE(__asan_address_is_poisoned(item));
}
#endif

// ---------------------------------------------------------------- names of new points and polygons
//
// "Point" and "Polygon" while no other item carries them (in any letter
// case), their kind and id otherwise: the names every item ends with after
// creations, renames, deletions and undo, loads in both forms, a failed
// load and pastes.

namespace {

class ItemNamesTest : public DocumentTest {
protected:
  static TKVNBaseItem* Point(TKVNBaseLabel& aDoc) { return aDoc.AddBasePoint(1000, 2000); }
  static TKVNBaseItem* Polygon(TKVNBaseLabel& aDoc) { return aDoc.AddBasePolygon({0, 0, 4000, 0, 2000, 3000}); }

  // The names in paint order from item aFrom on.
  static std::string Names(TKVNBaseLabel& aDoc, std::int32_t aFrom = 1)
  {
    QStringList names;
    for (std::int32_t i = aFrom; i <= aDoc.ItemsCount(); ++i) names << aDoc.GetItem(i)->ID();
    return names.join(QLatin1Char(' ')).toStdString();
  }

  static QByteArray Saved(TKVNBaseLabel& aDoc, TZORExt aFormat)
  {
    if (aFormat == TZORExt::lfJSON) return QByteArray::fromStdString(aDoc.GetJson().dump());
    QByteArray bytes;
    TZORBinaryWriter writer(&bytes);
    aDoc.WriteDocument(writer);
    return bytes;
  }

  // Points and polygons, some carrying their kind's name in other cases,
  // beside other items carrying those names: what a file may hold, made
  // without the uniqueness check.
  void FillMixed()
  {
    doc.SetOptions({});
    Point(doc);                                                   // Point
    Point(doc);                                                   // Point002
    doc.AddBaseRectangle(0, 0, 500, 500)->SetID("POINT");         // a rectangle carries it too
    Polygon(doc);                                                 // Polygon
    Polygon(doc)->SetID(" polygon ");                             // the same name in lower case
    doc.AddBaseLine(0, 0, 900, 900)->SetID("Polygon");
    Point(doc)->SetID("pOINT");
    Polygon(doc);                                                 // Polygon008
    doc.SetOptions({TKorvaneOption::loUniqueID, TKorvaneOption::loUndoRedo});
  }

  void SelectAll(TKVNBaseLabel& aDoc)
  {
    for (std::int32_t i = 1; i <= aDoc.ItemsCount(); ++i) aDoc.AddToSelection(aDoc.GetItem(i), false);
  }
};

}  // namespace

TEST_F(ItemNamesTest, NewPointsAndPolygonsTakeTheKindNameWhileNoItemCarriesItInAnyCase)
{
  TKVNBaseItem* frame = doc.AddBaseRectangle(0, 0, 500, 500);
  frame->SetID("pOLYGON");
  TKVNBaseItem* p1 = Point(doc);
  EXPECT_EQ(p1->ID(), "Point");
  EXPECT_EQ(Polygon(doc)->ID(), "Polygon003");
  EXPECT_EQ(Point(doc)->ID(), "Point004");
  // The holders let go of the names.
  p1->SetID("first");
  TKVNBaseItem* p3 = Point(doc);
  EXPECT_EQ(p3->ID(), "Point");
  frame->SetID("frame");
  EXPECT_EQ(Polygon(doc)->ID(), "Polygon");
  // A holder deleted frees the name; brought back by undo, it holds it again.
  doc.DeleteItem(p3, true);
  EXPECT_EQ(Point(doc)->ID(), "Point");
  doc.Undo();
  doc.Undo();
  EXPECT_EQ(Names(doc), "frame first Polygon003 Point004 Point Polygon");
  // Undo brought back a new item in the place of the deleted one.
  p3 = doc.GetItem(5);
  EXPECT_EQ(Point(doc)->ID(), "Point008");
  // A name a listed item takes in other letters.
  doc.DeleteItem(p3, true);
  doc.GetItem(2)->SetID("POINT");
  EXPECT_EQ(Point(doc)->ID(), "Point009");
  // An emptied document holds no name.
  doc.Clear({TZORClear::cleItems}, false);
  EXPECT_EQ(Point(doc)->ID(), "Point");
  EXPECT_EQ(Polygon(doc)->ID(), "Polygon");
}

TEST_F(ItemNamesTest, ALoadKeepsEveryStoredNameAndNewItemsSeeThem)
{
  FillMixed();
  const std::string stored = Names(doc);
  ASSERT_EQ(stored, "Point Point002 POINT Polygon polygon Polygon pOINT Polygon008");
  for (const TZORExt format : {TZORExt::lfBin, TZORExt::lfJSON}) {
    SCOPED_TRACE(format == TZORExt::lfBin ? "binary" : "JSON");
    TTestDocument loaded;
    loaded.LoadDocument(Saved(doc, format), format, QStringLiteral("mixed"));
    EXPECT_EQ(Names(loaded), stored);
    // Items the file names "Point" and "Polygon" in any case hold the names.
    EXPECT_EQ(Point(loaded)->ID(), "Point009");
    EXPECT_EQ(Polygon(loaded)->ID(), "Polygon010");
    // The first holder lets go; two others still carry the name.
    loaded.GetItem(1)->SetID("p1");
    EXPECT_EQ(Point(loaded)->ID(), "Point011");
    loaded.GetItem(3)->SetID("p3");
    EXPECT_EQ(Point(loaded)->ID(), "Point012");
    loaded.GetItem(7)->SetID("p7");
    EXPECT_EQ(Point(loaded)->ID(), "Point");
    EXPECT_EQ(Polygon(loaded)->ID(), "Polygon014");
  }
}

TEST_F(ItemNamesTest, APasteGivesKindAndIdNamesAndNewItemsSeeWhatTheDocumentHolds)
{
  FillMixed();
  SelectAll(doc);
  doc.CopySelection();
  doc.ClearSelection(false);

  // Into a document holding the names.
  doc.PasteClipboard();
  EXPECT_EQ(Names(doc, 9), "Point009 Point010 Rectangle011 Polygon012 Polygon013 Line014 Point015 Polygon016");
  EXPECT_EQ(Point(doc)->ID(), "Point017");

  // Into an empty one: no copy carries a name, so the next new items take them.
  TTestDocument other;
  other.SetClipboardStream(doc.ClipboardStream());
  other.PasteClipboard();
  EXPECT_EQ(Names(other), "Point001 Point002 Rectangle003 Polygon004 Polygon005 Line006 Point007 Polygon008");
  // Named after the paste: the name is held again.
  other.GetItem(3)->SetID("pOiNt");
  EXPECT_EQ(Point(other)->ID(), "Point009");
  EXPECT_EQ(Polygon(other)->ID(), "Polygon");
  other.PasteClipboard();
  EXPECT_EQ(Point(other)->ID(), "Point019");
  // Undo brings back a deleted holder, which holds the name again.
  other.DeleteItem(other.GetItem(3), true);
  EXPECT_EQ(Point(other)->ID(), "Point");
  other.Undo();
  other.Undo();
  EXPECT_EQ(Point(other)->ID(), "Point021");
}

TEST_F(ItemNamesTest, AnUndoThatGivesAnItemItsNameBackHoldsTheName)
{
  TKVNBaseItem* frame = doc.AddBaseRectangle(0, 0, 500, 500);
  frame->SetID("pOINT");
  // Renamed as an edit dialog does, as one undo step.
  TKVNRecordCmd::Change(*frame, [frame] { frame->SetID("Frame"); });
  // A pasted point is not named "Point", and the paste is no undo step.
  TTestDocument source;
  Point(source);
  SelectAll(source);
  source.CopySelection();
  doc.SetClipboardStream(source.ClipboardStream());
  doc.PasteClipboard();
  doc.Undo();
  EXPECT_EQ(Names(doc), "pOINT Point002");
  EXPECT_EQ(Point(doc)->ID(), "Point003");
}

TEST_F(ItemNamesTest, AFailedLoadLeavesTheNamesTheDocumentHolds)
{
  doc.AddBaseRectangle(0, 0, 500, 500)->SetID("pOint");
  EXPECT_EQ(Point(doc)->ID(), "Point002");
  // A file that breaks off in its second item, after a point that does not
  // carry the name.
  TTestDocument source;
  Point(source)->SetID("first");
  source.AddBaseRectangle(0, 0, 500, 500);
  QByteArray damaged = Saved(source, TZORExt::lfBin);
  damaged.chop(4);
  EXPECT_THROW(doc.LoadDocument(damaged, TZORExt::lfBin, QStringLiteral("damaged")), EZORReadError);
  EXPECT_EQ(Names(doc), "pOint Point002");
  EXPECT_EQ(Point(doc)->ID(), "Point003");
}
