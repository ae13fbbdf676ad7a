#pragma once
// A document for model tests: every abstract operation filled in without any
// user interface. Its maker hook gives the document's creators the model
// classes of the kinds that exist (with nothing to draw) and TFakeItem items
// of the others; file, paste, print and export operations only count calls.
// TRecordingObserver is a view that keeps every notification it hears.

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/base_point.h"
#include "items/barcode/barcode_item.h"
#include "items/barcode/datamatrix_item.h"
#include "items/barcode/pdf417_item.h"
#include "items/barcode/qrcode_item.h"
#include "items/geometry/base_link.h"
#include "items/geometry/flow.h"
#include "items/geometry/arc.h"
#include "items/geometry/base_package.h"
#include "items/geometry/arrow_line.h"
#include "items/geometry/base_nutri.h"
#include "items/geometry/base_rank.h"
#include "items/geometry/bezier.h"
#include "items/geometry/circle.h"
#include "items/geometry/dimension.h"
#include "items/geometry/ellipse.h"
#include "items/geometry/image.h"
#include "items/geometry/line.h"
#include "items/geometry/polygon.h"
#include "items/geometry/polyline.h"
#include "items/geometry/rectangle.h"
#include "items/geometry/sector.h"
#include "items/table/table.h"
#include "support/test_lib_symbol.h"
#include "support/test_text_items.h"

#include <QString>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

// A stand-in of a kind answers the questions each kind's own class answers
// (grips, key points, spacing extents, point order, crossing shape) as the kind it stands
// for, from its type alone; the shapes are those the kinds share. Arc and
// text stand-ins give their grip points through IZORArcGrips and IZORTextGrips.
namespace standin {
void AddGrips(TKVNBaseItem& aItem, TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle);
void AddRefGrips(TKVNBaseItem& aItem, TKVNGripWriter& aGrips, bool aSingle);
bool KeepsDirection(TZORItemType aType);
std::int32_t NumKeyPoints(const TKVNBaseItem& aItem);
void GetKeyPoint(const TKVNBaseItem& aItem, std::int32_t aIndex, TZORPto& aPto);
void GetAxisRange(const TKVNBaseItem& aItem, std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax);
std::int32_t AxisFlags(const TKVNBaseItem& aItem);
bool NearestSegment(const TKVNBaseItem& aItem, std::int64_t aPickX, std::int64_t aPickY, std::int32_t& aIndex,
                    TZORPto& aA, TZORPto& aB);
bool CrossShape(const TKVNBaseItem& aItem, TCrossShape& aShape);
bool VariablePoints(TZORItemType aType);
bool RelaysOnMove(TZORItemType aType);
bool KeepsRound(TZORItemType aType);
bool EditsAsText(TZORItemType aType);
}  // namespace standin

// The operations every concrete kind and its renderer fill in, left empty
// for test items built directly on a base class; the kind's own answers
// come from standin.
template <class Base>
class TTestKind : public Base {
public:
  using Base::Base;
  void WriteSVG(QStringList&, QStringList&, TZORExportSVG, float, bool) override {}
  void Draw(TKVNBaseDraw&) override {}
  void Print(TKVNBaseDraw&) override {}
  TZORBase CenterPoint() override { return {}; }
  void CheckProp(TZORInpectorBaseTypes&, TZORInpectorTypes&) override {}

  void AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle) override
  {
    standin::AddGrips(*this, aGrips, aSingle, aIsData, aShowHandle);
  }
  void AddRefGrips(TKVNGripWriter& aGrips, bool aSingle) override { standin::AddRefGrips(*this, aGrips, aSingle); }
  bool KeepsDirection() const override { return standin::KeepsDirection(this->ItemType()); }
  std::int32_t NumKeyPoints() const override { return standin::NumKeyPoints(*this); }
  void GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const override { standin::GetKeyPoint(*this, aIndex, aPto); }
  void GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const override
  {
    standin::GetAxisRange(*this, aAxis, aMin, aMax);
  }
  std::int32_t AxisFlags() const override { return standin::AxisFlags(*this); }
  bool NearestSegment(std::int64_t aPickX, std::int64_t aPickY, std::int32_t& aIndex, TZORPto& aA,
                      TZORPto& aB) const override
  {
    return standin::NearestSegment(*this, aPickX, aPickY, aIndex, aA, aB);
  }
  bool CrossShape(TCrossShape& aShape) const override { return standin::CrossShape(*this, aShape); }
  bool VariablePoints() const override { return standin::VariablePoints(this->ItemType()); }
  bool RelaysOnMove() const override { return standin::RelaysOnMove(this->ItemType()); }
  bool KeepsRound() const override { return standin::KeepsRound(this->ItemType()); }
  bool ClampsToLabel() const override { return this->ItemType() != TZORItemType::itSector; }
  bool EditsAsText() const override { return standin::EditsAsText(this->ItemType()); }
};

// An item of any kind with no geometry of its own. It counts its layout
// recalculations and can say that it measures text like a measuring arrow
// line. A fake of a kind whose model exists writes that kind's record (its
// own fields at their defaults), so that undo can recreate it as the model.
class TFakeItem : public TTestKind<TKVNBaseItem> {
public:
  TFakeItem(TKVNBaseLabel& aOwner, TZORItemType aType, bool aPreview = false);

  void Recalc(std::uint8_t aMode) override;
  bool TextMeasure() const override { return fMeasures; }
  // The type code, then the common record.
  void WriteData(TZORBinaryWriter& bW) override;
  void Draw(TKVNBaseDraw&) override { ++fDraws; }

  // Reports as the item setters do.
  void ChangeVisible() { NotifyChange(); }
  void ChangeGeometry() { NotifyRecalc(); }
  void SendToViews(TZONotice aCode) { NotifyOwner(aCode); }
  // Kinds with a free number of points start with none; they grow as the
  // polyline kinds do, refusing more points than a record holds.
  void SetPointCount(std::size_t aCount)
  {
    ResizePoints(static_cast<std::int32_t>(std::min<std::size_t>(aCount, INT32_MAX)));
  }
  using TKVNBaseItem::InsertPointAt;

  bool fMeasures = false;
  std::vector<std::uint8_t> fRecalcs;  // the modes of every recalculation, in order
  int fDraws = 0;
};

// A box item of any box kind (rectangle, ellipse, image ...) with the box
// base's records and no geometry of its own.
class TFakeBox : public TTestKind<TKVN2DItem> {
public:
  TFakeBox(TKVNBaseLabel& aOwner, TZORItemType aType, bool aPreview = false);

  void WriteData(TZORBinaryWriter& bW) override;
};

// A text item bound to variable data by fill type and name (what an item's
// data interface reports); a refresh keeps the value the document gives the
// binding, as a preview copy shows it.
class TBoundFake : public TFakeItem, public IZORData {
public:
  TBoundFake(TKVNBaseLabel& aOwner, TZORFillType aFill, const QString& aName, bool aPreview = false);

  TZORFillType FillType() override { return fFill; }
  QString FillName() override { return fName; }
  QString SymFillName() override { return fName; }
  QString GetFormat() override { return {}; }
  void SetData(TZORFillType aType, const QString& aName, const QString&) override;
  void RefreshData() override;
  // The item's data flag, set while it has a binding.
  void SetIsData(bool aValue) { aIsData = aValue; }

  TZORFillType fFill;
  QString fName;
  QString fShown;  // the value of the last refresh
};

// The point item with nothing to draw.
class TTestPoint : public TKVNBasePoint {
public:
  using TKVNBasePoint::TKVNBasePoint;
  void Draw(TKVNBaseDraw&) override {}
  void Print(TKVNBaseDraw&) override {}
};

// A model class of a kind with nothing to draw.
template <class Model>
class TDrawless : public Model {
public:
  using Model::Model;
  void Draw(TKVNBaseDraw&) override {}
  void Print(TKVNBaseDraw&) override {}
  // Replaces every point (x, y pairs), then the bounds.
  void SetBasePoints(const std::vector<std::int64_t>& aXY)
  {
    this->fPoints.clear();
    for (std::size_t k = 0; k + 1 < aXY.size(); k += 2) this->fPoints.push_back({aXY[k], aXY[k + 1]});
    this->CalcBounds();
  }
};
using TTestLine = TDrawless<TKVNBaseLine>;
using TTestRectangle = TDrawless<TKVNBaseRectangle>;
using TTestBarcode = TDrawless<TKVNBaseBarcode>;
using TTestPDF417 = TDrawless<TKVNBasePDF417>;
using TTestDataMatrix = TDrawless<TKVNBaseDataMatrix>;
using TTestQRCode = TDrawless<TKVNBaseQRCode>;
// Without a renderer a flow cannot measure text: its line table stays as set.
using TTestFlow = TDrawless<TKVNBaseFlow>;
using TTestPolyLine = TDrawless<TKVNBasePolyLine>;
using TTestArc = TDrawless<TKVNBaseArc>;
using TTestCircle = TDrawless<TKVNBaseCircle>;
using TTestEllipse = TDrawless<TKVNBaseEllipse>;
using TTestPolygon = TDrawless<TKVNBasePolygon>;
using TTestBezier = TDrawless<TKVNBaseBezier>;
using TTestPackage = TDrawless<TKVNBasePackage>;
using TTestDimension = TDrawless<TKVNBaseDim>;
using TTestArrowLine = TDrawless<TKVNBaseArrowLine>;
using TTestImage = TDrawless<TKVNBaseImage>;
using TTestNutri = TDrawless<TKVNBaseNutri>;
using TTestRank = TDrawless<TKVNBaseRank>;
using TTestSector = TDrawless<TKVNBaseSector>;
// Without a renderer a table measures nothing: its line records stay as set.
using TTestTable = TDrawless<TKVNBaseTable>;

// Creates the test class of a kind the way the component's factory creates
// the renderer class: the kinds whose model exists get their model classes
// (texts with a fake font), the other box kinds the box base, every other
// kind a fake item (the connector is made by the bound kinds,
// test_bound_items.h).
TKVNBaseItem* CreateTestItem(TKVNBaseLabel& aOwner, TZORItemType aType, bool aPreview = false);

// The binary records of all items, in paint order: two documents with the
// same image hold the same items with the same values.
QByteArray ItemsImage(TKVNBaseLabel& aDoc);
// The internal ids of all items, in paint order.
std::vector<std::int32_t> PaintOrderIDs(TKVNBaseLabel& aDoc);

class TTestDocument : public TKVNBaseLabel {
public:
  TTestDocument() = default;

  using TKVNBaseLabel::LinkList;

  // Creates a fake item of the kind, appended like every created item.
  TFakeItem* AddFake(TZORItemType aType);
  // A fake item with the given base-unit points (x, y pairs).
  TFakeItem* AddFakeAt(TZORItemType aType, const std::vector<std::int64_t>& aXY);
  // A box item with corners (x1, y1) and (x2, y2).
  TFakeBox* AddBox(TZORItemType aType, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
  TTestPoint* AddTestPoint(std::int64_t x, std::int64_t y);

  // The document's creators copy the active layer's style onto every new
  // item. This gives the active layer the style a new item of the kind has
  // of its own (colour, pen, back colour, font), for tests that hold a
  // created item to its kind's defaults.
  void StyleLayerLike(TZORItemType aType);
  // Runs aCreate, a call of the document's creators, inside one update
  // batch, as the document's tools do: the new item is laid out (a code's
  // symbol, a connector's route) when the batch closes.
  template <class Create>
  auto Created(Create aCreate)
  {
    TKVNUpdateScope batch(*this);  // a refused creation still closes the batch
    return aCreate();
  }

  // The factory of documents read from files: the kinds bound after
  // loading (CreateBoundTestItem), then the other test kinds
  // (CreateTestItem), and test definitions.
  // The test kinds take nothing at construction: aMake is not used.
  TKVNBaseItem* CreateItemOfType(TZORItemType aType, const TKVNItemMake& aMake = {}) override;
  std::unique_ptr<TKVNBaseLibSymbol> CreateLibSymbol() override { return std::make_unique<TTestLibSymbol>(); }

  // Rewinds, reads the version, then one item record (type code first)
  // inside a batch, as the component does.
  void CreateElementFromStream(QIODevice& aStream) override;
  void PasteSelection() override
  {
    ++fPastes;
    PasteClipboard();
  }
  void Print() override { ++fPrints; }
  void ExportDoc(TZORExport, const QString&, std::int32_t, float, std::int16_t, bool, bool, bool) override
  {
    ++fExports;
  }
  void LoadFromFile(const QString&) override { ++fLoads; }
  void SaveToFile(const QString&, TZORExt) override { ++fSaves; }

  int fStreamReads = 0, fPastes = 0, fPrints = 0, fExports = 0, fLoads = 0, fSaves = 0;

protected:
  // The item record of a stream, type code first, read into a new item.
  virtual void ReadStreamItem(std::int32_t aVersion, TZORBinaryReader& aReader);
};

// One notification as a view heard it.
struct TNotice {
  std::uint8_t Code;
  TZOChangeValue Value;
};

class TRecordingObserver : public IZOObserver {
public:
  explicit TRecordingObserver(TZOObserverKind aKind) : fKind(aKind) {}

  TZOObserverKind Kind() override { return fKind; }
  void Update(TZONotice aCode, const TZOChangeValue& aValue) override
  {
    fNotices.push_back({static_cast<std::uint8_t>(aCode), aValue});
  }

  // The ordinals of the notices heard, in order: the tests hold them to the
  // numbers the views have always been told.
  std::vector<std::uint8_t> Codes() const;
  // How often a code was heard.
  int Count(std::uint8_t aCode) const;
  void Forget() { fNotices.clear(); }

  std::vector<TNotice> fNotices;

private:
  TZOObserverKind fKind;
};
