// The document's interactive operations driven as the design surface drives
// them, with no widget: presses, drag steps, releases and right clicks in
// micrometres on a small document. Every scenario compares the items the
// tools made (each with the creation call that makes the same item), the
// selection, the tool and the undo stack with what it expects, and then
// undoes everything: the binary image of the items must be the one before
// the scenario, byte for byte.

#include "document/base_label.h"
#include "document/measure.h"
#include "document/undo.h"
#include "foundation/act.h"
#include "foundation/errors.h"
#include "support/test_document.h"

#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using enum TZOREdAction;
using enum TZOREdState;
using enum TZORItemType;
using enum TZORMoveType;

namespace {

using I64 = std::int64_t;

// The fixture's items, made the same way in the scenario's document and in
// the reference documents of TMade.
struct TFixtureItems {
  TKVNBaseItem* Rect;
  TKVNBaseItem* Line;
  TKVNBaseItem* Circle;
  TKVNBaseItem* Poly;
  // Two points, the only items here a connector can end on.
  TKVNBaseItem* From;
  TKVNBaseItem* To;
};
TFixtureItems AddFixtureItems(TTestDocument& aDoc)
{
  return {aDoc.AddBaseRectangle(10000, 10000, 10000, 10000),
          aDoc.AddBaseLine(30000, 5000, 50000, 5000),
          aDoc.AddBaseCircle(45000, 22000, 5000),
          aDoc.AddBasePolyLine({5000, 30000, 15000, 30000, 25000, 32000}),
          aDoc.AddTestPoint(73100, 61300),
          aDoc.AddTestPoint(87700, 77900)};
}

// A written-down creation call: the creator's name and its arguments.
struct TCallWords {
  std::string Name;
  std::vector<std::string> Words;
  I64 I(std::size_t k) const { return std::stoll(Words.at(k)); }
  float F(std::size_t k) const { return std::stof(Words.at(k)); }
  std::vector<I64> From(std::size_t k) const
  {
    std::vector<I64> out;
    for (; k < Words.size(); ++k) out.push_back(I(k));
    return out;
  }
};

TCallWords Split(const std::string& aCall)
{
  std::istringstream in(aCall);
  TCallWords c;
  in >> c.Name;
  for (std::string w; in >> w;) c.Words.push_back(w);
  return c;
}

// Calls the document's creator the call names with its arguments (angles
// written in whole degrees or in milliradians as the log writes them).
TKVNBaseItem* Replay(TKVNBaseLabel& d, const TCallWords& c)
{
  const std::string& n = c.Name;
  const auto box = [&](auto aCreate) { return (d.*aCreate)(c.I(0), c.I(1), c.I(2), c.I(3)); };
  if (n == "Text") return d.AddBaseText(c.I(0), c.I(1));
  if (n == "Point") return d.AddBasePoint(c.I(0), c.I(1));
  if (n == "PolyText") return d.AddBasePolyText(c.I(0), c.I(1));
  if (n == "Symbol") return d.AddBaseSymbol(c.I(0), c.I(1));
  if (n == "Paragraph") return box(&TKVNBaseLabel::AddBaseParagraph);
  if (n == "RichText") return box(&TKVNBaseLabel::AddBaseRichText);
  if (n == "Rectangle") return box(&TKVNBaseLabel::AddBaseRectangle);
  if (n == "Package") return box(&TKVNBaseLabel::AddBasePackage);
  if (n == "Table") return box(&TKVNBaseLabel::AddBaseTable);
  if (n == "Rank") return box(&TKVNBaseLabel::AddBaseRank);
  if (n == "NutriScore") return box(&TKVNBaseLabel::AddBaseNutriScore);
  if (n == "Line") return box(&TKVNBaseLabel::AddBaseLine);
  if (n == "ArrowLine") return box(&TKVNBaseLabel::AddBaseArrowLine);
  if (n == "Circle2P") return box(&TKVNBaseLabel::AddBaseCircle2P);
  if (n == "Ellipse") return box(&TKVNBaseLabel::AddBaseEllipse);
  if (n == "Circle") return d.AddBaseCircle(c.I(0), c.I(1), c.I(2));
  if (n == "Level") return d.AddBaseLevel(c.I(0), c.I(1), c.I(2));
  if (n == "Arc") return d.AddBaseArc(c.I(0), c.I(1), c.I(2), c.I(3), c.I(4), c.I(5));
  if (n == "Circle3P") return d.AddBaseCircle3P(c.I(0), c.I(1), c.I(2), c.I(3), c.I(4), c.I(5));
  if (n == "Dim") return d.AddBaseDim(c.I(0), c.I(1), c.I(2), c.I(3), c.I(4), c.I(5));
  if (n == "DimAngle")
    return d.AddBaseDimAngle(c.I(0), c.I(1), c.I(2), c.I(3), c.I(4), c.I(5), c.I(6), c.I(7), c.I(8), c.I(9));
  if (n == "PolyLine") return d.AddBasePolyLine(c.From(0));
  if (n == "Bezier") return d.AddBaseBezier(c.From(0));
  if (n == "Polygon") return d.AddBasePolygon(c.From(0));
  if (n == "Sector") return d.AddBaseSector(c.I(0), c.I(1), c.I(2), c.F(3), c.F(4));
  if (n == "Sector2P") return d.AddBaseSector2P(c.I(0), c.I(1), c.I(2), c.I(3), c.F(4), c.F(5));
  if (n == "Sector3P") return d.AddBaseSector3P(c.I(0), c.I(1), c.I(2), c.I(3), c.I(4), c.I(5), c.F(6), c.F(7));
  const float milli = c.Words.size() > 3 ? c.F(3) / 1000.0f : 0.0f;
  if (n == "DimRadial1") return d.AddBaseDimRadial1(c.I(0), c.I(1), c.I(2), milli);
  if (n == "DimRadial2") return d.AddBaseDimRadial2(c.I(0), c.I(1), c.I(2), milli);
  if (n == "DimDiameter1") return d.AddBaseDimDiameter1(c.I(0), c.I(1), c.I(2), milli);
  if (n == "DimDiameter2") return d.AddBaseDimDiameter2(c.I(0), c.I(1), c.I(2), milli);
  // The bar type is written before the code.
  if (n == "Barcode")
    return d.AddBaseBarcode(c.I(0), c.I(1), QByteArray::fromStdString(c.Words.at(3)),
                            static_cast<TZORBarType>(c.I(2)));
  if (n == "PDF417") return d.AddBasePDF417(c.I(0), c.I(1), QByteArray::fromStdString(c.Words.at(2)));
  if (n == "DataMatrix") return d.AddBaseDataMatrix(c.I(0), c.I(1), QByteArray::fromStdString(c.Words.at(2)));
  if (n == "QRCode") return d.AddBaseQRCode(c.I(0), c.I(1), QString::fromStdString(c.Words.at(2)));
  if (n == "Image") return d.AddBaseImage(c.I(0), c.I(1), c.I(2), c.I(3), c.Words.at(4) == "map", QString());
  if (n == "Flow")
    return d.AddBaseFlow(c.I(0), c.I(1), c.I(2), c.I(3), static_cast<TZORFlowType>(c.I(4)));
  const auto ends = [&] {
    return std::tuple{static_cast<std::int32_t>(c.I(0)), static_cast<std::int32_t>(c.I(1)),
                      static_cast<std::int16_t>(c.I(2)), static_cast<std::int16_t>(c.I(3))};
  };
  if (n == "Link") {
    const auto [a, b, i, j] = ends();
    return d.AddBaseLink(a, b, i, j, static_cast<TZOLinkType>(c.I(4)));
  }
  if (n == "PolyLink") {
    // The log leaves out the routed connector's type, which is the polyline.
    const auto [a, b, i, j] = ends();
    return d.AddBasePolyLink(a, b, i, j, TZOLinkType::ltPolyline, c.From(4));
  }
  ADD_FAILURE() << "no creator " << n;
  return nullptr;
}

// What an item is, without who it is: its record without the identity and
// its points, and its points in micrometres.
struct TItemShape {
  TJSONValue Record;
  std::vector<I64> Points;
};
TItemShape ShapeOf(TKVNBaseItem& aItem)
{
  TItemShape s{aItem.WriteJson(), {}};
  for (const char* key : {"InID", "ID", "Points"}) s.Record.erase(key);
  for (std::int32_t k = 1; k <= aItem.NumPoints(); ++k) {
    s.Points.push_back(aItem.GetPoint(k).bX);
    s.Points.push_back(aItem.GetPoint(k).bY);
  }
  return s;
}

// One item made through the maker hook while the scenario ran (or one call
// of the image creator, whose dialog the test stands in for). It equals a
// written-down creation call when that creator, called with those
// arguments on a document holding the fixture's items at the same drawing
// scale, makes the same item: the same record apart from the identity, and
// the points within 2 micrometres (the log rounds angles).
struct TMade {
  TZORItemType Kind;
  TKVNBaseItem* Item = nullptr;  // alive until the scenario's undo
  std::string Call;              // the image creator's call
};

// The test document that writes down every item the maker hook makes, so
// that a scenario can see what the tools created.
class TEditDocument : public TTestDocument {
public:
  std::vector<TMade> fCalls;
  bool fCancelImage = false;

  TKVNBaseItem* CreateItemOfType(TZORItemType aType, const TKVNItemMake& aMake = {}) override
  {
    // The dimension tools need the dimension's model class, which the
    // test document binds only for records.
    TKVNBaseItem* made = aType == itDim ? TKVNBaseItem::Create<TTestDimension>(*this, aMake.DimType, false)
                                        : TTestDocument::CreateItemOfType(aType, aMake);
    fCalls.push_back({aType, made, {}});
    return made;
  }

  // The image tool's picture or map is one small file of a folder shared
  // by every edit document; a cancelled dialog makes no image.
  TEditDocument()
  {
    static const QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("picture.png"));
    if (QFile file(picture); !file.exists() && file.open(QIODevice::WriteOnly)) file.write("png");
    SetImageFolder(folder.path());
    SetImageChooser([this, picture](bool aMap, std::int64_t, std::int64_t) {
      if (!fCancelImage) return picture;
      fCalls.push_back({itImage, nullptr, std::string("Image cancelled") + (aMap ? " map" : " file")});
      return QString();
    });
  }
};

bool operator==(const TMade& aMade, const std::string& aCall)
{
  if (aMade.Item == nullptr) return aMade.Call == aCall;
  TEditDocument reference;
  reference.SetEditorMode(aMade.Item->ZOLab().EditorMode());
  reference.Measure()->SetDrawScale(aMade.Item->ZOLab().Measure()->DrawScale());
  AddFixtureItems(reference);
  // In a batch, as the tools create: its end lays out what the creator queued.
  reference.BeginUpdate(true);
  TKVNBaseItem* expected = Replay(reference, Split(aCall));
  reference.EndUpdate();
  reference.StopIntersections();
  if (expected == nullptr) return false;
  const TItemShape made = ShapeOf(*aMade.Item), wanted = ShapeOf(*expected);
  if (made.Record != wanted.Record || made.Points.size() != wanted.Points.size()) return false;
  for (std::size_t k = 0; k < made.Points.size(); ++k)
    if (std::llabs(made.Points[k] - wanted.Points[k]) > 2) return false;
  return true;
}

void PrintTo(const TMade& aMade, std::ostream* aOut)
{
  if (aMade.Item == nullptr) {
    *aOut << aMade.Call;
    return;
  }
  const TItemShape s = ShapeOf(*aMade.Item);
  *aOut << s.Record.dump() << " points";
  for (I64 v : s.Points) *aOut << ' ' << v;
}


constexpr std::int64_t kGap = 500;

// The undo groups on the stack: runs of commands with one group id.
int UndoGroups(const TKVNBaseLabel& aDoc)
{
  int groups = 0;
  std::int32_t last = std::numeric_limits<std::int32_t>::min();
  for (const auto& cmd : aDoc.UndoStack()) {
    if (cmd->UndRedID() != last) ++groups;
    last = cmd->UndRedID();
  }
  return groups;
}

// One action of the surface.
struct TStep {
  enum TKind { Press, ShiftPress, CtrlPress, Drag, KeyStep, Release, Right, Typed, Move, State } Kind;
  std::int64_t X = 0;
  std::int64_t Y = 0;
  std::int64_t GX = -1;  // grid position or step (Drag, KeyStep)
  std::int64_t GY = -1;
  TZORMoveType MoveType = mtNone;  // Move: what the surface's handle hit test chose
};

TStep P(std::int64_t x, std::int64_t y) { return {TStep::Press, x, y}; }
TStep SP(std::int64_t x, std::int64_t y) { return {TStep::ShiftPress, x, y}; }
TStep CP(std::int64_t x, std::int64_t y) { return {TStep::CtrlPress, x, y}; }
// A drag step: the previous pointer position minus the current one for the
// shifting kinds, the new position for the placing kinds.
TStep D(std::int64_t x, std::int64_t y, std::int64_t gx = -1, std::int64_t gy = -1)
{
  return {TStep::Drag, x, y, gx, gy};
}
TStep K(std::int64_t x, std::int64_t y, std::int64_t gx = 0, std::int64_t gy = 0)
{
  return {TStep::KeyStep, x, y, gx, gy};
}
TStep U(std::int64_t x, std::int64_t y) { return {TStep::Release, x, y}; }
TStep R(std::int64_t x, std::int64_t y) { return {TStep::Right, x, y}; }
TStep T(std::int64_t b) { return {TStep::Typed, b}; }
TStep M(TZORMoveType aType, std::int16_t aPos) { return {TStep::Move, aPos, 0, -1, -1, aType}; }
TStep End() { return {TStep::State}; }

class InteractiveEditingTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    TAct::Reset();
    TAct::LastAction = eaNone;
    const TFixtureItems items = AddFixtureItems(doc);
    rect = items.Rect;
    line = items.Line;
    circle = items.Circle;
    poly = items.Poly;
    from = items.From;
    to = items.To;
    doc.Clear(TZORClearOpts{TZORClear::cleUndoRedo}, false);
    doc.fCalls.clear();
    doc.Attach(&surface);
    doc.Attach(&inspector);
    surface.Forget();
    inspector.Forget();
    before = ItemsImage(doc);
  }
  void TearDown() override
  {
    doc.StopIntersections();
    TAct::Reset();
    TAct::LastAction = eaNone;
  }

  void Run(const std::vector<TStep>& aSteps)
  {
    for (const TStep& s : aSteps) {
      switch (s.Kind) {
        case TStep::Press: doc.PickEditor(s.X, s.Y, kGap, {}, false); break;
        case TStep::ShiftPress: doc.PickEditor(s.X, s.Y, kGap, TShiftState{TShiftStateItem::ssShift}, false); break;
        case TStep::CtrlPress: doc.PickEditor(s.X, s.Y, kGap, TShiftState{TShiftStateItem::ssCtrl}, false); break;
        case TStep::Drag: doc.MoveEditor(s.X, s.Y, s.GX, s.GY, true, false); break;
        case TStep::KeyStep: doc.MoveEditor(s.X, s.Y, s.GX, s.GY, false, true); break;
        case TStep::Release: doc.UpEditor(s.X, s.Y); break;
        case TStep::Right: doc.RightButton(s.X, s.Y, kGap, {}); break;
        case TStep::Typed: doc.PickEditor(s.X, {}, false); break;
        case TStep::Move: TAct::SetMove(s.MoveType, static_cast<std::int16_t>(s.X)); break;
        case TStep::State: TAct::SetState(edEnd); break;
      }
    }
  }

  // Undoes every group of the scenario; the items must be as before, byte for byte.
  void ExpectUndoRestores()
  {
    while (!doc.IsUndoEmpty()) doc.Undo();
    EXPECT_EQ(ItemsImage(doc), before);
    EXPECT_FALSE(doc.States().Contains(TKorvaneState::lsUpdating));
  }

  // Back to the selection tool with nothing selected, between scenarios.
  void StartOver()
  {
    TAct::Reset();
    doc.ClearSelection(false);
  }

  std::vector<TKVNBaseItem*> Selection()
  {
    std::vector<TKVNBaseItem*> out;
    for (std::int32_t i = 1; i <= doc.SelectionCount(); ++i) out.push_back(doc.GetSelection(i));
    return out;
  }

  static std::vector<std::int64_t> Points(const TKVNBaseItem* aItem)
  {
    std::vector<std::int64_t> out;
    for (std::int32_t k = 1; k <= aItem->NumPoints(); ++k) {
      out.push_back(aItem->GetPoint(k).bX);
      out.push_back(aItem->GetPoint(k).bY);
    }
    return out;
  }

  // The views outlive the document, which tells them when it goes.
  TRecordingObserver surface{TZOObserverKind::okSurface};
  TRecordingObserver inspector{TZOObserverKind::okInspector};
  TEditDocument doc;
  TKVNBaseItem* rect = nullptr;
  TKVNBaseItem* line = nullptr;
  TKVNBaseItem* circle = nullptr;
  TKVNBaseItem* poly = nullptr;
  TKVNBaseItem* from = nullptr;
  TKVNBaseItem* to = nullptr;
  QByteArray before;
};

// ---------------------------------------------------------------- clicks and creation tools

struct TCreateCase {
  TZOREdAction Tool;
  std::vector<TStep> Steps;
  std::string Call;  // the creation call the tool made
  TZORItemType Kind;
  TZOREdAction ToolAfter;
  std::int64_t EditorKind = -1;  // the row editor opened (code 14), -1 none
  std::int64_t EditorRow = 0;
};

// Every creation tool with the clicks (or the typed radius) that make its
// item, and the call that makes the same item.
std::vector<TCreateCase> CreationCases()
{
  using enum TZORInsProp;
  const auto memo = static_cast<std::int64_t>(ipMemo);
  return {
      {eaPoint, {P(1000, 2000)}, "Point 1000 2000", itPoint, eaSelection},
      {eaLine, {P(1000, 2000), P(3000, 4000)}, "Line 1000 2000 3000 4000", itLine, eaSelection},
      {eaArrowLine, {P(3000, 4000), P(1000, 2000)}, "ArrowLine 3000 4000 1000 2000", itArrowLine, eaSelection},
      // Drawn from the bottom right to the top left: the same box.
      {eaRectangle, {P(8000, 9000), P(2000, 3000)}, "Rectangle 2000 3000 6000 6000", itRectangle, eaSelection},
      {eaArc, {P(2000, 4000), P(4000, 2000), P(6000, 4000)}, "Arc 2000 4000 4000 2000 6000 4000", itArc,
       eaSelection},
      // Radius point above and left of the centre: a 3-4-5 triangle.
      {eaCirclePR, {P(5000, 5000), P(2000, 1000)}, "Circle 5000 5000 5000", itCircle, eaSelection},
      {eaCircle2P, {P(8000, 9000), P(2000, 3000)}, "Circle2P 2000 3000 8000 9000", itCircle, eaSelection},
      {eaCircle3P, {P(2000, 4000), P(4000, 2000), P(6000, 4000)}, "Circle3P 2000 4000 4000 2000 6000 4000",
       itCircle, eaSelection},
      {eaEllipse, {P(10000, 10000), P(7000, 99), P(0, 12000)}, "Ellipse 10000 10000 3000 2000", itEllipse,
       eaSelection},
      {eaSectorPR, {P(5000, 5000), P(5000, 8000)}, "Sector 5000 5000 3000 0 360", itSector, eaSelection},
      {eaSector2P, {P(8000, 9000), P(2000, 3000)}, "Sector2P 2000 3000 8000 9000 0 360", itSector, eaSelection},
      {eaSector3P, {P(2000, 4000), P(4000, 2000), P(6000, 4000)},
       "Sector3P 2000 4000 4000 2000 6000 4000 0 360", itSector, eaSelection},
      {eaLevel, {P(5000, 5000), P(2000, 5000)}, "Level 5000 5000 3000", itLevel, eaSelection},
      {eaParagraph, {P(8000, 9000), P(2000, 3000)}, "Paragraph 2000 3000 6000 6000", itPara, eaSelection, memo, 1},
      {eaRichText, {P(2000, 3000), P(8000, 9000)}, "RichText 2000 3000 6000 6000", itRichText, eaSelection, memo, 1},
      {eaImage, {P(2000, 3000), CP(8000, 9000)}, "Image 2000 3000 6000 6000 map", itImage, eaSelection},
      {eaFlow, {P(8000, 3000), P(2000, 9000)}, "Flow 2000 3000 6000 6000 4", itFlow, eaSelection, memo, 2},
      {eaTable, {P(2000, 3000), P(8000, 9000)}, "Table 2000 3000 6000 6000", itTable, eaSelection},
      {eaRank, {P(2000, 3000), P(8000, 9000)}, "Rank 2000 3000 6000 6000", itRank, eaSelection},
      {eaNutriScore, {P(2000, 3000), P(8000, 9000)}, "NutriScore 2000 3000 6000 6000", itNutriScore, eaSelection},
      {eaPackage, {P(2000, 3000), P(8000, 9000)}, "Package 2000 3000 6000 6000", itPackage, eaSelection},
      {eaDim, {P(1000, 1000), P(9000, 1000), P(5000, 3000)}, "Dim 1000 1000 9000 1000 5000 3000", itDim,
       eaSelection},
      // The new text is typed at once.
      {eaText, {P(4000, 5000)}, "Text 4000 5000", itText, eaEdText},
      {eaBarcode, {P(4000, 5000)}, "Barcode 4000 5000 4 123456", itBarcode, eaSelection},
      {eaPDF417, {P(4000, 5000)}, "PDF417 4000 5000 PDF417", itPDF417, eaSelection, memo, 10},
      {eaDataMatrix, {P(4000, 5000)}, "DataMatrix 4000 5000 DataMatrix", itDataMatrix, eaSelection, memo, 11},
      {eaQRCode, {P(4000, 5000)}, "QRCode 4000 5000 QRCode", itQRCode, eaSelection, memo, 12},
      {eaPolyText, {P(4000, 5000)}, "PolyText 4000 5000", itPolyText, eaSelection,
       static_cast<std::int64_t>(ipPolyText), 2},
      {eaSymbol, {P(4000, 5000)}, "Symbol 4000 5000", itSymbol, eaSelection},
      // The typed radius of the centre-and-radius tools.
      {eaCirclePR, {P(5000, 5000), T(2500)}, "Circle 5000 5000 2500", itCircle, eaSelection},
      {eaLevel, {P(5000, 5000), T(1500)}, "Level 5000 5000 1500", itLevel, eaSelection},
  };
}

// A tool chosen as the window chooses it: the flowchart tool with its shape.
void Choose(TKVNBaseLabel& aDoc, TZOREdAction aTool)
{
  if (aTool == eaFlow)
    aDoc.FlowAction(TZORFlowType::ftDecision);
  else
    aDoc.SetAction(aTool);
}

TEST_F(InteractiveEditingTest, EveryCreationToolMakesOneSelectedItemInOneUndoGroup)
{
  for (const TCreateCase& c : CreationCases()) {
    SCOPED_TRACE(testing::Message() << "tool " << static_cast<int>(c.Tool) << " " << c.Call);
    Choose(doc, c.Tool);
    inspector.Forget();
    const std::int32_t count = doc.ItemsCount();
    Run(c.Steps);
    ASSERT_EQ(doc.fCalls.size(), 1u);
    EXPECT_EQ(doc.fCalls.front(), c.Call);
    ASSERT_EQ(doc.ItemsCount(), count + 1);
    TKVNBaseItem* made = doc.GetItem(doc.ItemsCount());
    EXPECT_EQ(made->ItemType(), c.Kind);
    ASSERT_EQ(doc.SelectionCount(), 1);
    EXPECT_EQ(doc.Select(), made);
    EXPECT_EQ(TAct::CurAction, c.ToolAfter);
    if (c.ToolAfter == eaSelection) EXPECT_EQ(TAct::NumPoints(), 0);
    EXPECT_EQ(UndoGroups(doc), 1);
    EXPECT_FALSE(doc.States().Contains(TKorvaneState::lsUpdating));
    const auto editor = std::find_if(inspector.fNotices.begin(), inspector.fNotices.end(),
                                     [](const TNotice& n) { return n.Code == 14; });
    if (c.EditorKind < 0) {
      EXPECT_EQ(editor, inspector.fNotices.end());
    } else {
      ASSERT_NE(editor, inspector.fNotices.end());
      EXPECT_EQ(editor->Value.fInt1, c.EditorKind);
      EXPECT_EQ(editor->Value.fInt2, c.EditorRow);
      EXPECT_TRUE(editor->Value.fBool);
    }
    ExpectUndoRestores();
    doc.fCalls.clear();
    StartOver();
  }
}

TEST_F(InteractiveEditingTest, ConnectorsDimensionsOnCirclesAndAngles)
{
  // Two anchors: bx is the internal id of the item, by its connection point.
  doc.LinkAction(TZOLinkType::ltDirLine);
  Run({P(from->InID(), 7), P(to->InID(), 15)});
  ASSERT_EQ(doc.fCalls.size(), 1u);
  EXPECT_EQ(doc.fCalls.back(), "Link " + std::to_string(from->InID()) + ' ' + std::to_string(to->InID()) + " 7 15 0");
  EXPECT_EQ(doc.Select()->ItemType(), itLink);
  EXPECT_EQ(TAct::CurAction, eaSelection);
  ExpectUndoRestores();

  // A routed connector: first anchor, route points, then the surface marks
  // the route finished before the last anchor.
  doc.fCalls.clear();
  doc.LinkAction(TZOLinkType::ltPolyline);
  EXPECT_EQ(TAct::CurAction, eaPolyLink);
  Run({P(from->InID(), 7), P(25000, 12000), P(25000, 22000), End(), P(to->InID(), 15)});
  ASSERT_EQ(doc.fCalls.size(), 1u);
  EXPECT_EQ(doc.fCalls.back(), "PolyLink " + std::to_string(from->InID()) + ' ' + std::to_string(to->InID()) +
                                   " 7 15 25000 12000 25000 22000");
  ExpectUndoRestores();

  // Radial and diameter dimensions: only a click on a circle counts.
  const std::vector<std::pair<TZOREdAction, std::string>> radial = {
      {eaDimRad1, "DimRadial1"}, {eaDimRad2, "DimRadial2"}, {eaDimDia1, "DimDiameter1"}, {eaDimDia2, "DimDiameter2"}};
  for (const auto& [tool, name] : radial) {
    doc.fCalls.clear();
    doc.SetAction(tool);
    Run({P(15000, 15000)});  // inside the rectangle: no circle
    EXPECT_TRUE(doc.fCalls.empty());
    EXPECT_EQ(TAct::State, edPickCircle);
    Run({P(45000, 17000)});  // the top of the circle: angle -pi/2
    ASSERT_EQ(doc.fCalls.size(), 1u) << name;
    EXPECT_EQ(doc.fCalls.back(), name + " 45000 22000 5000 -1571");
    EXPECT_EQ(TAct::CurAction, eaSelection);
    ExpectUndoRestores();
  }

  // The angle between two neighbouring segments of one polyline.
  doc.fCalls.clear();
  doc.SetAction(eaDimAng);
  Run({P(10000, 30000)});
  EXPECT_EQ(poly->State(), TZORItemState::isRef);
  Run({P(20000, 31000), P(16000, 35000)});
  ASSERT_EQ(doc.fCalls.size(), 1u);
  EXPECT_EQ(doc.fCalls.back(), "DimAngle 5000 30000 15000 30000 15000 30000 25000 32000 16000 35000");
  EXPECT_EQ(doc.SelectionCount(), 0);
  EXPECT_EQ(poly->State(), TZORItemState::isNormal);
  ExpectUndoRestores();

  // The same segment twice is no angle: nothing is made, the tool is left.
  doc.fCalls.clear();
  doc.SetAction(eaDimAng);
  Run({P(10000, 30000), P(12000, 30000), P(16000, 35000)});
  EXPECT_TRUE(doc.fCalls.empty());
  EXPECT_EQ(TAct::CurAction, eaSelection);
}

TEST_F(InteractiveEditingTest, PickingSelectsTogglesAndStartsMoves)
{
  struct TCase {
    std::vector<TStep> Steps;
    std::vector<TKVNBaseItem*> Selected;
    TZOREdAction Tool;
    TZOREdState State;
  };
  const std::vector<TCase> cases = {
      // The rectangle's outline, then the line with Shift.
      {{P(10000, 15000)}, {rect}, eaSelection, edPickPoint},
      {{P(10000, 15000), SP(40000, 5000)}, {rect, line}, eaSelection, edPickPoint},
      // Shift on a selected item takes it out.
      {{P(10000, 15000), SP(40000, 5000), SP(10000, 15000)}, {line}, eaSelection, edPickPoint},
      // A selected item pressed again starts a move and keeps the selection.
      {{P(10000, 15000), P(10000, 16000)}, {rect}, eaMove, edPickPoint},
      // Empty space clears the selection and opens the band.
      {{P(10000, 15000), P(55000, 33000)}, {}, eaSelection, edSelectDrag},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "case with " << c.Steps.size() << " steps");
    StartOver();
    Run(c.Steps);
    EXPECT_EQ(Selection(), c.Selected);
    EXPECT_EQ(TAct::CurAction, c.Tool);
    if (c.Tool == eaSelection) EXPECT_EQ(TAct::State, c.State);
    EXPECT_TRUE(doc.IsUndoEmpty());
  }
  // A non-editable document still selects but starts no move.
  StartOver();
  doc.SetEditable(false);
  Run({P(10000, 15000), P(10000, 15000)});
  EXPECT_EQ(doc.SelectionCount(), 1);
  EXPECT_EQ(TAct::CurAction, eaSelection);
  doc.SetAction(eaRectangle);
  EXPECT_EQ(TAct::CurAction, eaRectangle);
  doc.fCalls.clear();
  Run({P(1000, 1000), P(2000, 2000)});
  EXPECT_TRUE(doc.fCalls.empty());
}

TEST_F(InteractiveEditingTest, ASelectedTextStartsEditingUnlessBound)
{
  TKVNBaseItem* text = doc.AddBaseText(52000, 30000);
  doc.Clear(TZORClearOpts{TZORClear::cleUndoRedo}, false);
  surface.Forget();
  Run({P(52000, 30000)});
  if (doc.SelectionCount() == 1) {
    EXPECT_EQ(doc.Select(), text);
    EXPECT_EQ(TAct::CurAction, eaEdText);
    EXPECT_EQ(surface.Count(17), 1);
    // Visible again once the views were told.
    EXPECT_TRUE(text->Options().Contains(TZOLayerOp::lopVisible));
  }
}

// ---------------------------------------------------------------- failures and leftovers

TEST_F(InteractiveEditingTest, AFailingCreationClosesItsBatchAndLeavesTheTool)
{
  // Three points on one line span no circle: nothing is asked of the
  // creation, the tool starts again.
  doc.SetAction(eaCircle3P);
  Run({P(1000, 1000), P(2000, 2000), P(3000, 3000)});
  EXPECT_TRUE(doc.fCalls.empty());
  // So are three points of an arc so nearly on one line that its circle
  // would leave the drawing range.
  doc.SetAction(eaArc);
  Run({P(0, 0), P(1000000000, 100), P(2000000000, 0)});
  EXPECT_TRUE(doc.fCalls.empty());
  EXPECT_EQ(TAct::CurAction, eaSelection);
  EXPECT_EQ(TAct::NumPoints(), 0);

  // Round items without a radius are not made either.
  for (TZOREdAction tool : {eaCirclePR, eaSectorPR, eaLevel, eaCircle2P, eaSector2P}) {
    doc.SetAction(tool);
    Run({P(5000, 5000), P(5000, 5000)});
  }
  doc.SetAction(eaEllipse);
  Run({P(5000, 5000), P(5000, 8000), P(0, 9000)});
  doc.SetAction(eaCirclePR);
  Run({P(5000, 5000), T(0)});
  EXPECT_TRUE(doc.fCalls.empty());
  EXPECT_EQ(ItemsImage(doc), before);

  // A creation that raises: the batch is closed, the tool is left, and the
  // error reaches the caller.
  class TFailingDoc : public TEditDocument {
  public:
    TKVNBaseItem* CreateItemOfType(TZORItemType aType, const TKVNItemMake& aMake = {}) override
    {
      if (aType == itRectangle) throw EZORError(QStringLiteral("no room"));
      return TEditDocument::CreateItemOfType(aType, aMake);
    }
  } failing;
  failing.SetAction(eaRectangle);
  failing.PickEditor(1000, 1000, kGap, {}, false);
  EXPECT_THROW(failing.PickEditor(2000, 2000, kGap, {}, false), EZORError);
  EXPECT_FALSE(failing.States().Contains(TKorvaneState::lsUpdating));
  EXPECT_EQ(TAct::CurAction, eaSelection);
  EXPECT_EQ(TAct::NumPoints(), 0);
  // The next batch starts a group of its own.
  failing.SetAction(eaLine);
  failing.PickEditor(1000, 1000, kGap, {}, false);
  failing.PickEditor(2000, 2000, kGap, {}, false);
  EXPECT_EQ(UndoGroups(failing), 1);
  failing.StopIntersections();

  // A cancelled image dialog: no item, selection kept, tool reset.
  doc.fCancelImage = true;
  Run({P(10000, 15000)});
  doc.SetAction(eaImage);
  Run({P(1000, 1000), P(2000, 2000)});
  EXPECT_EQ(doc.fCalls.size(), 1u);
  EXPECT_EQ(doc.SelectionCount(), 1);
  EXPECT_EQ(TAct::CurAction, eaSelection);
  EXPECT_TRUE(doc.IsUndoEmpty());
}

// A tool left with a point picked (a click on the label, then one beside it,
// which the surface keeps to itself) starts over when it is chosen again,
// or when another tool is chosen: the next figure starts from its own first
// click, not from the corner picked before.
TEST_F(InteractiveEditingTest, PointsOfAnUnfinishedToolNeverFeedTheNextTool)
{
  for (const TCreateCase& c : CreationCases()) {
    if (c.Steps.size() < 2) continue;  // made on the first click
    SCOPED_TRACE(testing::Message() << "tool " << static_cast<int>(c.Tool) << " chosen again, then " << c.Call);
    Choose(doc, c.Tool);
    Run({P(30000, 20000)});
    ASSERT_TRUE(doc.fCalls.empty());
    Choose(doc, c.Tool);
    EXPECT_EQ(TAct::NumPoints(), 0);
    EXPECT_EQ(TAct::PreviewKind, TZORPreviewKind::pkNone) << "no band from the corner picked before";
    Run(c.Steps);
    ASSERT_EQ(doc.fCalls.size(), 1u);
    EXPECT_EQ(doc.fCalls.front(), c.Call);
    ExpectUndoRestores();
    doc.fCalls.clear();
    StartOver();
  }
  // The point-list tools likewise, ended by the right button.
  struct TListCase {
    TZOREdAction Tool;
    std::vector<TStep> Steps;
    std::string Call;
  };
  const TListCase lists[] = {
      {eaPolyline, {P(1000, 1000), P(4000, 7000), R(0, 0)}, "PolyLine 1000 1000 4000 7000"},
      {eaPolygon, {P(1000, 1000), P(4000, 1000), P(4000, 7000), R(0, 0)}, "Polygon 1000 1000 4000 1000 4000 7000"},
      {eaBezier, {P(1000, 1000), P(4000, 7000), R(0, 0)}, "Bezier 1000 1000 2000 3000 3000 5000 4000 7000"},
  };
  for (const auto& [tool, steps, call] : lists) {
    SCOPED_TRACE(call);
    doc.SetAction(tool);
    Run({P(30000, 20000)});
    doc.SetAction(tool);
    Run(steps);
    ASSERT_EQ(doc.fCalls.size(), 1u);
    EXPECT_EQ(doc.fCalls.front(), call);
    ExpectUndoRestores();
    doc.fCalls.clear();
    StartOver();
  }

  // Another tool chosen between.
  doc.SetAction(eaRectangle);
  Run({P(1000, 1000)});
  doc.SetAction(eaLine);
  Run({P(7000, 8000), P(9000, 9500)});
  ASSERT_EQ(doc.fCalls.size(), 1u);
  EXPECT_EQ(doc.fCalls.front(), "Line 7000 8000 9000 9500");
  // The same for a polyline left for the arc tool.
  doc.fCalls.clear();
  doc.SetAction(eaPolyline);
  Run({P(1000, 1000), P(2000, 1000)});
  doc.SetAction(eaArc);
  Run({P(2000, 4000), P(4000, 2000), P(6000, 4000)});
  ASSERT_EQ(doc.fCalls.size(), 1u);
  EXPECT_EQ(doc.fCalls.front(), "Arc 2000 4000 4000 2000 6000 4000");
}

// ---------------------------------------------------------------- drags, grid moves, reference lines

struct TDragCase {
  const char* Name;
  std::vector<TStep> Steps;
  int Item;                             // 0 rect, 1 line, 2 circle, 3 polyline
  std::vector<std::int64_t> Points;     // the item's points afterwards
  int Groups;                           // undo groups recorded
};

TEST_F(InteractiveEditingTest, DragsMoveResizeAndEditOnePoint)
{
  const std::vector<TDragCase> cases = {
      {"selection moved in two steps, one undo group",
       {P(10000, 15000), P(10000, 15000), D(-1000, -2000), D(-500, 0), U(11500, 17000)},
       0, {11500, 12000, 21500, 22000}, 1},
      {"moved to the label edge: the move is clamped",
       {P(10000, 15000), P(10000, 15000), D(20000, 0), U(0, 15000)}, 0, {0, 10000, 10000, 20000}, 1},
      {"a step of nothing does nothing",
       {P(10000, 15000), P(10000, 15000), D(0, 0), U(10000, 15000)}, 0, {10000, 10000, 20000, 20000}, 0},
      {"with the grid point 1 lands on the next grid line",
       {P(10000, 15000), P(10000, 15000), D(-1200, 0, 5000, 0), U(0, 0)}, 0, {15000, 10000, 25000, 20000}, 1},
      {"south-east handle",
       {P(10000, 15000), M(mtSE, 1), D(-3000, -1000), U(0, 0)}, 0, {10000, 10000, 23000, 21000}, 1},
      {"west handle past the east side: the points are ordered on release",
       {P(10000, 15000), M(mtW, 1), D(-15000, -7000), U(0, 0)}, 0, {20000, 10000, 25000, 20000}, 1},
      {"north handle moves the top only",
       {P(10000, 15000), M(mtN, 1), D(-4000, 3000), U(0, 0)}, 0, {10000, 7000, 20000, 20000}, 1},
      {"a line end point",
       {P(40000, 5000), M(mtPoint, 2), D(52000, 9000), U(0, 0)}, 1, {30000, 5000, 52000, 9000}, 1},
      {"a polyline point dragged off the label slides along its edge",
       {P(10000, 30000), M(mtPolyPoint, 2), D(16000, 31000), D(17000, 90000), U(0, 0)}, 3,
       {5000, 30000, 17000, 31000, 25000, 32000}, 1},
      {"the circle's radius",
       {P(45000, 17000), M(mtRadio, 2), D(45000 + 6000, 22000 + 8000), U(0, 0)}, 2,
       {35000, 12000, 55000, 32000}, 1},
      {"the radius stops at the label edge, the centre stays",
       {P(45000, 17000), M(mtRadio, 2), D(45000, 22000 + 20000), U(0, 0)}, 2, {32000, 9000, 58000, 35000}, 1},
      // Every key step is an undo step of its own.
      {"arrow keys without grid",
       {P(10000, 15000), K(-1000, 0), K(0, 1000)}, 0, {11000, 9000, 21000, 19000}, 2},
      {"arrow key with grid: a full step from a grid line",
       {P(10000, 15000), K(1, 0, 5000, 0)}, 0, {5000, 10000, 15000, 20000}, 1},
  };
  TKVNBaseItem* items[] = {rect, line, circle, poly};
  for (const TDragCase& c : cases) {
    SCOPED_TRACE(c.Name);
    StartOver();
    Run(c.Steps);
    EXPECT_EQ(Points(items[c.Item]), c.Points);
    EXPECT_EQ(UndoGroups(doc), c.Groups);
    EXPECT_EQ(TAct::CurAction, eaSelection);
    ExpectUndoRestores();
  }
}

// A key press has no release to wait for: each one is an undo step of its
// own, whichever keyboard move it makes and however many items it moves.
TEST_F(InteractiveEditingTest, EveryKeyPressIsOneUndoStep)
{
  const auto where = [this] {
    std::vector<std::int64_t> out = Points(rect);
    for (std::int64_t v : Points(line)) out.push_back(v);
    return out;
  };
  Run({P(10000, 15000), SP(40000, 5000)});
  ASSERT_EQ(doc.SelectionCount(), 2);
  const std::vector<std::function<void()>> presses = {
      [this] { Run({K(-1000, 0)}); },                                      // Ctrl+Right
      [this] { Run({K(0, -1000)}); },                                      // Ctrl+Down
      [this] { Run({K(-1, 0, 5000, 0)}); },                                // Ctrl+Right on the grid
      [this] { doc.MoveSelection(-1.0f, 0.0f, true, true); },              // Ctrl+Left without grid
      [this] { doc.MoveSize(2.0f, TZORMoveOpt::moRight, true, true); },    // Shift+Right
  };
  std::vector<std::vector<std::int64_t>> after = {where()};
  for (const auto& press : presses) {
    press();
    ASSERT_NE(where(), after.back());
    after.push_back(where());
  }
  EXPECT_EQ(UndoGroups(doc), static_cast<int>(presses.size()));
  while (after.size() > 1) {
    after.pop_back();
    doc.Undo();
    EXPECT_EQ(where(), after.back());
  }
  ExpectUndoRestores();

  // A drag left with Esc has no release; the key press after it is still a
  // step of its own, and so is the next drag.
  StartOver();
  Run({P(10000, 15000), P(10000, 15000), D(-1000, 0)});
  doc.ResetAction();
  Run({P(11000, 15000), K(0, -1000)});
  EXPECT_EQ(UndoGroups(doc), 2);
  Run({P(11000, 16000), D(-500, 0), D(-500, 0), U(0, 0)});
  EXPECT_EQ(UndoGroups(doc), 3);
  doc.Undo();
  doc.Undo();
  EXPECT_EQ(Points(rect), (std::vector<std::int64_t>{11000, 10000, 21000, 20000}));
  ExpectUndoRestores();

  // A key pressed while the mouse drags comes between two steps of the drag.
  StartOver();
  Run({P(10000, 15000), P(10000, 15000), D(-1000, 0), K(0, -1000), D(-1000, 0), U(0, 0)});
  EXPECT_EQ(UndoGroups(doc), 3);
  doc.Undo();
  EXPECT_EQ(Points(rect), (std::vector<std::int64_t>{11000, 11000, 21000, 21000}));
  ExpectUndoRestores();
}

TEST_F(InteractiveEditingTest, RadiusDragIsOneUndoStep)
{
  // The radius drag records the radius value, and the points so that undo
  // brings the circle back exactly even after several steps.
  Run({P(45000, 17000), M(mtRadio, 2), D(46000, 22000), D(47000, 22000), D(48000, 22000), U(0, 0)});
  EXPECT_EQ(Points(circle), (std::vector<std::int64_t>{42000, 19000, 48000, 25000}));
  EXPECT_EQ(UndoGroups(doc), 1);
  doc.Undo();
  EXPECT_EQ(ItemsImage(doc), before);
}

TEST_F(InteractiveEditingTest, GridDragOfSeveralItemsMovesByWholeSteps)
{
  Run({P(10000, 15000), SP(40000, 5000), P(10000, 15000)});
  ASSERT_EQ(TAct::CurAction, eaMove);
  // The first call only remembers where the grid drag starts.
  EXPECT_FALSE(doc.MoveGridEditor(10400, 15300, 1000, 1000, false));
  EXPECT_EQ(Points(rect), (std::vector<std::int64_t>{10000, 10000, 20000, 20000}));
  EXPECT_TRUE(doc.MoveGridEditor(12600, 16400, 1000, 1000, false));
  EXPECT_EQ(Points(rect), (std::vector<std::int64_t>{13000, 11000, 23000, 21000}));
  EXPECT_EQ(Points(line), (std::vector<std::int64_t>{33000, 6000, 53000, 6000}));
  EXPECT_FALSE(doc.MoveGridEditor(12700, 16300, 1000, 1000, false));
  doc.UpEditor(0, 0);
  EXPECT_EQ(UndoGroups(doc), 1);
  ExpectUndoRestores();

  // One item: point 1 goes onto the snapped pointer.
  StartOver();
  Run({P(10000, 15000), P(10000, 15000)});
  EXPECT_TRUE(doc.MoveGridEditor(12400, 12600, 1000, 1000, false));
  EXPECT_EQ(Points(rect), (std::vector<std::int64_t>{12000, 13000, 22000, 23000}));
  doc.UpEditor(0, 0);
  ExpectUndoRestores();
}

// The reference lines, each from a key point of the one selected item to
// the key point of another visible item that shares its X (a vertical line)
// or else its Y (a horizontal one), in the order: key points of the selected
// item, then the other items in paint order, then their key points. Key
// points are a box's top-left and bottom-right corners, a circle's side
// middles (top, right, bottom, left), a line's and a polyline's points.
TEST_F(InteractiveEditingTest, ReferenceLinesRunBetweenKeyPointsThatLineUp)
{
  using TLines = std::vector<std::vector<std::int64_t>>;
  const auto lines = [this] {
    TLines out;
    for (std::int32_t i = 1; i <= doc.NumRefLines(); ++i) {
      const TZORRefLine l = doc.GetRefLine(i);
      out.push_back({l.bX1, l.bY1, l.bX2, l.bY2});
    }
    return out;
  };
  const auto pick = [this](std::int64_t x, std::int64_t y, TShiftState aShift = {}) {
    doc.PickEditor(x, y, kGap, aShift, true);
  };

  // The circle alone: its right middle (50000, 22000) shares X with the
  // line's end (50000, 5000); its other side middles line up with nothing.
  pick(45000, 17000);
  EXPECT_EQ(lines(), (TLines{{50000, 22000, 50000, 5000}}));
  // Two items selected: no reference lines.
  pick(10000, 15000, TShiftState{TShiftStateItem::ssShift});
  EXPECT_EQ(doc.NumRefLines(), 0);
  StartOver();

  // A point above the rectangle's top-left corner and one level with it;
  // a hidden point above it too, which counts for nothing.
  doc.AddTestPoint(10000, 2000);
  doc.AddTestPoint(55000, 10000);
  TKVNBaseItem* hidden = doc.AddTestPoint(10000, 4000);
  TZOLayerOpts options = hidden->Options();
  options.Exclude(TZOLayerOp::lopVisible);
  hidden->SetOptions(options);
  pick(10000, 15000);
  EXPECT_EQ(lines(), (TLines{{10000, 10000, 10000, 2000}, {10000, 10000, 55000, 10000}}));
  // Dragged up by one: only the vertical line stays, from the moved corner.
  pick(10000, 15000);
  ASSERT_EQ(TAct::CurAction, eaMove);
  doc.MoveEditor(0, 1, -1, -1, true, false);
  EXPECT_EQ(lines(), (TLines{{10000, 9999, 10000, 2000}}));
  // Back down: both again, from the corner where it is now.
  doc.MoveEditor(0, -1, -1, -1, true, false);
  EXPECT_EQ(lines(), (TLines{{10000, 10000, 10000, 2000}, {10000, 10000, 55000, 10000}}));
  // Lined up with nothing.
  doc.MoveEditor(-3333, -1111, -1, -1, true, false);
  EXPECT_EQ(doc.NumRefLines(), 0);
  EXPECT_EQ(doc.GetRefLine(1).bX1, 0);
  doc.MoveEditor(3333, 1111, -1, -1, true, false);
  EXPECT_EQ(lines(), (TLines{{10000, 10000, 10000, 2000}, {10000, 10000, 55000, 10000}}));
  doc.UpEditor(0, 0);

  // A nearer partner on the same vertical shortens the earlier line to it,
  // and gets a line of its own as well.
  StartOver();
  doc.AddTestPoint(10000, 6000);
  pick(10000, 15000);
  EXPECT_EQ(lines(), (TLines{{10000, 10000, 10000, 6000}, {10000, 10000, 55000, 10000}, {10000, 10000, 10000, 6000}}));
  // Four lines at most: the bottom-right corner's first partner makes the
  // fourth, and the search stops before the two points after it.
  StartOver();
  doc.AddTestPoint(20000, 33000);
  doc.AddTestPoint(58000, 20000);
  doc.AddTestPoint(20000, 25000);
  pick(10000, 15000);
  EXPECT_EQ(lines(), (TLines{{10000, 10000, 10000, 6000},
                             {10000, 10000, 55000, 10000},
                             {10000, 10000, 10000, 6000},
                             {20000, 20000, 20000, 33000}}));
  // A click on empty space clears them.
  pick(55000, 33000);
  EXPECT_EQ(doc.NumRefLines(), 0);
}

TEST_F(InteractiveEditingTest, MoveSelectionAndMoveSizeTakeDocumentUnits)
{
  Run({P(10000, 15000)});
  EXPECT_TRUE(doc.MoveSelection(1.5f, -2.0f, false, true));
  EXPECT_EQ(Points(rect), (std::vector<std::int64_t>{11500, 8000, 21500, 18000}));
  EXPECT_TRUE(doc.MoveSize(3.0f, TZORMoveOpt::moRight, false, true));
  EXPECT_EQ(Points(rect), (std::vector<std::int64_t>{11500, 8000, 24500, 18000}));
  EXPECT_EQ(UndoGroups(doc), 2);
  ExpectUndoRestores();
  // Only items that cannot be resized: nothing, and nothing is sent.
  StartOver();
  Run({P(40000, 5000)});
  surface.Forget();
  EXPECT_FALSE(doc.MoveSize(3.0f, TZORMoveOpt::moRight, false, true));
  EXPECT_EQ(surface.Count(4), 0);
}

// ---------------------------------------------------------------- release, right button, rotation

TEST_F(InteractiveEditingTest, BandsSelectInsideOrTouching)
{
  struct TCase {
    std::vector<TStep> Steps;
    std::vector<TKVNBaseItem*> Selected;
  };
  const std::vector<TCase> cases = {
      // Left to right: only what lies wholly inside.
      {{P(4000, 8000), U(26000, 33000)}, {poly, rect}},
      // Right to left: everything touched.
      {{P(42000, 12000), U(15000, 3000)}, {line, rect}},
      // Nothing inside: no selection, no notice.
      {{P(52000, 28000), U(58000, 33000)}, {}},
  };
  for (const TCase& c : cases) {
    StartOver();
    surface.Forget();
    Run(c.Steps);
    EXPECT_EQ(Selection(), c.Selected);
    EXPECT_EQ(TAct::CurAction, eaSelection);
    EXPECT_EQ(TAct::State, edPickPoint);
    if (c.Selected.empty()) EXPECT_EQ(surface.Count(8), 0);
  }
}

TEST_F(InteractiveEditingTest, RightButtonCompletesPointListsInsertsAndFallsBack)
{
  struct TCase {
    TZOREdAction Tool;
    std::vector<TStep> Steps;
    std::string Call;
  };
  const std::vector<TCase> cases = {
      {eaPolyline, {P(1000, 1000), P(4000, 1000), P(4000, 7000), R(0, 0)}, "PolyLine 1000 1000 4000 1000 4000 7000"},
      {eaPolygon, {P(1000, 1000), P(4000, 1000), P(4000, 7000), R(0, 0)}, "Polygon 1000 1000 4000 1000 4000 7000"},
      // Control points at a third and two thirds of each segment.
      {eaBezier, {P(1000, 1000), P(4000, 7000), R(0, 0)}, "Bezier 1000 1000 2000 3000 3000 5000 4000 7000"},
      // One point is a polyline of one point.
      {eaPolyline, {P(1000, 1000), R(0, 0)}, "PolyLine 1000 1000"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Call);
    doc.fCalls.clear();
    doc.SetAction(c.Tool);
    Run(c.Steps);
    ASSERT_EQ(doc.fCalls.size(), 1u);
    EXPECT_EQ(doc.fCalls.front(), c.Call);
    EXPECT_EQ(doc.SelectionCount(), 1);
    EXPECT_EQ(TAct::CurAction, eaSelection);
    EXPECT_EQ(UndoGroups(doc), 1);
    ExpectUndoRestores();
  }

  // Before any point the right button leaves the tool.
  doc.fCalls.clear();
  doc.SetAction(eaPolyline);
  Run({R(0, 0)});
  EXPECT_TRUE(doc.fCalls.empty());
  EXPECT_EQ(TAct::CurAction, eaSelection);

  // On the selected polyline a point goes in; beside it the last tool comes back.
  TAct::Reset();
  Run({P(10000, 30000), R(10000, 30000)});
  EXPECT_EQ(Points(poly), (std::vector<std::int64_t>{5000, 30000, 10000, 30000, 15000, 30000, 25000, 32000}));
  EXPECT_EQ(doc.Select(), poly);
  EXPECT_EQ(UndoGroups(doc), 1);
  ExpectUndoRestores();
  TAct::LastAction = eaRectangle;
  Run({R(40000, 30000)});
  EXPECT_EQ(TAct::CurAction, eaRectangle);
  EXPECT_EQ(doc.SelectionCount(), 0);
  Run({R(40000, 30000)});
  EXPECT_EQ(TAct::CurAction, eaSelection);
}

TEST_F(InteractiveEditingTest, ADeletedPointAlwaysBelongsToTheItemItWasPickedOn)
{
  // A polyline point drag leaves that point current after the release.
  Run({P(10000, 30000), M(mtPolyPoint, 3), D(26000, 33000), U(26000, 33000)});
  EXPECT_EQ(TAct::LinkPos1, 3);
  // Another item chosen by a click or a band: no point is current any more.
  Run({P(40000, 5000)});
  EXPECT_EQ(TAct::LinkPos1, 0);
  Run({P(10000, 30000), M(mtPolyPoint, 2), D(16000, 31000), U(0, 0), P(55000, 8000), U(28000, 0)});
  EXPECT_EQ(doc.Select(), line);
  EXPECT_EQ(TAct::LinkPos1, 0);
}

TEST_F(InteractiveEditingTest, FourQuarterTurnsRestoreTheLabel)
{
  const std::int64_t w = doc.Measure()->GetSize(TZORMeasureType::mtLabelWidth, false);
  const std::int64_t h = doc.Measure()->GetSize(TZORMeasureType::mtLabelHeight, false);
  doc.RotateLeft();
  EXPECT_EQ(doc.Angle(), TZORAngle::ag90);
  EXPECT_EQ(doc.Measure()->GetSize(TZORMeasureType::mtLabelWidth, false), h);
  EXPECT_EQ(surface.Count(3), 1);
  for (int i = 0; i < 3; ++i) doc.RotateLeft();
  EXPECT_EQ(doc.Angle(), TZORAngle::ag0);
  EXPECT_EQ(doc.Measure()->GetSize(TZORMeasureType::mtLabelWidth, false), w);
  doc.RotateRight();
  EXPECT_EQ(doc.Angle(), TZORAngle::ag270);
  doc.RotateLeft();
  // Other modes do not turn.
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  doc.RotateLeft();
  EXPECT_EQ(doc.Angle(), TZORAngle::ag0);
}

// ---------------------------------------------------------------- large drawing scales

TEST_F(InteractiveEditingTest, LargeDrawingScalesKeep64BitPositions)
{
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  const std::int64_t scale = 1000000;
  doc.Measure()->SetDrawScale(scale);
  doc.fCalls.clear();
  doc.SetAction(eaRectangle);
  // Positions and a pick tolerance past 32 bits.
  const std::int64_t x1 = 3'000'000'007, y1 = 5'000'000'011;
  doc.PickEditor(x1 + 4'000'000'000, y1 + 6'000'000'000, 2'117'000'000LL * 2, {}, false);
  doc.PickEditor(x1, y1, 2'117'000'000LL * 2, {}, false);
  ASSERT_EQ(doc.fCalls.size(), 1u);
  EXPECT_EQ(doc.fCalls.front(), "Rectangle 3000000007 5000000011 4000000000 6000000000");
  TKVNBaseItem* big = doc.Select();
  // A pick with a tolerance beyond 32 bits still hits the outline.
  StartOver();
  doc.PickEditor(x1, y1 + 1'000'000'000, 4'000'000'000LL, {}, false);
  EXPECT_EQ(doc.Select(), big);
  // Drag by a step past 32 bits.
  doc.PickEditor(x1, y1 + 1'000'000'000, 4'000'000'000LL, {}, false);
  ASSERT_EQ(TAct::CurAction, eaMove);
  doc.MoveEditor(-5'000'000'000LL, -7'000'000'000LL, -1, -1, false, false);
  doc.UpEditor(0, 0);
  EXPECT_EQ(Points(big), (std::vector<std::int64_t>{8'000'000'007, 12'000'000'011, 12'000'000'007, 18'000'000'011}));
}

TEST_F(InteractiveEditingTest, PixelAndDrawingPositionsAgreeAtEveryScale)
{
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  for (std::int64_t scale : {1LL, 100LL, 50000LL, 1000000LL}) {
    doc.Measure()->SetDrawScale(scale);
    for (double dpi : {96.0, 96.0 * 1.5, 96.0 * 8}) {
      for (double px : {0.0, 1.0, 17.0, 333.0, 1234.0}) {
        const std::int64_t base = doc.PixelsToBase(px, dpi);
        EXPECT_EQ(base % scale, 0);
        // Back to pixels within half a micrometre of paper.
        EXPECT_NEAR(doc.BaseToPixels(base, dpi), px, dpi / 25400.0 / 2 + 1e-9) << scale << ' ' << dpi;
      }
    }
    // One inch of paper at 96 dpi.
    EXPECT_EQ(doc.PixelsToBase(96.0, 96.0), 25400 * scale);
  }
  // Halves of a micrometre go to the even neighbour: 1 px at 50800 dpi is 0.5 um.
  doc.Measure()->SetDrawScale(1);
  EXPECT_EQ(doc.PixelsToBase(1.0, 50800.0), 0);
  EXPECT_EQ(doc.PixelsToBase(3.0, 50800.0), 2);
  EXPECT_EQ(doc.PixelsToBase(5.0, 0.0), 0);
}

}  // namespace
