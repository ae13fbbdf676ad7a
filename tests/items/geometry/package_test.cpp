// The packaging die item: its notation through the properties, the style and
// the data binding; a bad notation that never makes a document unreadable;
// setters, binding, records with paste, undo, inspector rows.

#include "document/document_test_fixture.h"

#include "document/data.h"
#include "document/measure.h"
#include "document/value_list.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"
#include "support/item_test_helpers.h"

#include <cmath>

using enum TZORPackageStyle;

namespace {

using PackageTest = DocumentTest;

// Coordinates are thousandths of a millimetre, so the default die is 60 x 30 mm. The last two
// arguments are extents, not the far corner: x 1000 with w 50000 ends at 51000. The cast to a
// reference throws std::bad_cast if the document creates another class, so a test cannot go on
// with a wrong item.
TTestPackage& AddDie(TTestDocument& aDoc, std::int64_t x = 0, std::int64_t y = 0, std::int64_t w = 60000,
                     std::int64_t h = 30000)
{
  return dynamic_cast<TTestPackage&>(*aDoc.AddBasePackage(x, y, w, h));
}

// A part with one drill and one slot. X counts from the right edge of the part, so the drill's 10
// is read back as 90 on a width of 100. The slot's -5 would land at 105, outside the part, and is
// limited to 100.
const QString kPart = QStringLiteral("w: 100\nl: 60\nd: \"A\",10,20,5,3\ns: \"S\",-5,70,10,20,6,8");

}  // namespace

TEST_F(PackageTest, NewDieHasTheDefaults)
{
  TTestPackage& die = AddDie(doc);
  EXPECT_EQ(die.ItemType(), TZORItemType::itPackage);
  EXPECT_EQ(die.Style(), poSolidDim);
  EXPECT_FLOAT_EQ(die.SizeWidth(), 50);
  EXPECT_FLOAT_EQ(die.SizeLength(), 40);
  EXPECT_FLOAT_EQ(die.SizeHeight(), 0);
  EXPECT_EQ(die.Format(), QStringLiteral("0 mm"));
  EXPECT_EQ(die.NameLength(), QStringLiteral("length"));
  EXPECT_EQ(die.BoxColor(), 0xFF808080u);
  EXPECT_FLOAT_EQ(die.FontHeightSize(), 4);
  EXPECT_FLOAT_EQ(die.FontHeightBox(), 2.5f);
  EXPECT_EQ(die.RatioBox(), 1.0);
  EXPECT_EQ(die.CenterPoint().X, 30000);
  EXPECT_EQ(die.CenterPoint().Y, 15000);
  TZORRef ref;
  // The die begins at 0,0, so the point asked for is exactly its own corner; even that gives no
  // end point to snap to.
  EXPECT_FALSE(die.SnapPoint(1000, TZORSnap::snEnd, 0, 0, ref));
}

TEST_F(PackageTest, NotationGivesDrillsAndSlotsAndABadOneKeepsItsText)
{
  TTestPackage& die = AddDie(doc);
  die.SetStyle(poPartDrill);
  die.SetData(kPart);
  ASSERT_EQ(die.NumDrills(), 1);
  ASSERT_EQ(die.NumSlots(), 1);
  // 100 - 10, the X of the notation turned into a distance from the left.
  EXPECT_DOUBLE_EQ(die.GetDrillPoint(0).X, 90);
  EXPECT_DOUBLE_EQ(die.GetSlot(0).X1, 100);
  EXPECT_EQ(die.GetDrillPoint(1).Name, QString());  // out of range: a reset record
  EXPECT_DOUBLE_EQ(die.GetSlot(-1).Diameter, 0);
  EXPECT_TRUE(die.NotationError().isEmpty());

  const QString bad = QStringLiteral("w: 30\nq: 1");
  // A plain try block instead of EXPECT_THROW, because the message has to be compared too;
  // ADD_FAILURE catches the case where nothing is thrown.
  try {
    die.SetData(bad);
    ADD_FAILURE() << "no error";
  } catch (const EWoodNotationError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Error at line 2: unknown variable \"q\""));
  }
  // The text is stored even though SetData throws, so the user's input is still there to be
  // corrected.
  EXPECT_EQ(die.Data(), bad);
  EXPECT_EQ(die.NumDrills(), 0);
  EXPECT_EQ(die.NumSlots(), 0);
  EXPECT_FLOAT_EQ(die.SizeWidth(), 30);
  EXPECT_FLOAT_EQ(die.SizeLength(), 0);
  EXPECT_EQ(die.NotationError(), QStringLiteral("Error at line 2: unknown variable \"q\""));
  // The same text threw a moment ago; a second reading would throw again and, uncaught here, fail
  // the test.
  die.SetData(bad);  // unchanged: nothing is read again

  die.SetData(QString());
  EXPECT_TRUE(die.NotationError().isEmpty());
  EXPECT_FLOAT_EQ(die.SizeWidth(), 30);  // sizes stay without a notation
}

TEST_F(PackageTest, StyleDecidesWhatTheNotationMayHold)
{
  TTestPackage& die = AddDie(doc);
  die.SetStyle(poPartDrillDim);
  // The h line is accepted without an error in a drill style, but the height stays 0.
  die.SetData(QStringLiteral("w: 10\nl: 10\nh: 5\nd: \"A\",1,1,1,1"));
  EXPECT_FLOAT_EQ(die.SizeHeight(), 0);
  EXPECT_EQ(die.NumDrills(), 1);
  die.SetStyle(poPartDrill);  // another drill style keeps the part
  EXPECT_EQ(die.NumDrills(), 1);

  // A box style refuses the drill line, but the style is changed.
  EXPECT_THROW(die.SetStyle(psWireFrameNoDim), EWoodNotationError);
  // The new style is in place before the notation is read, so the exception does not roll it back.
  // The drills of the old reading are gone and the error stays on the die.
  EXPECT_EQ(die.Style(), psWireFrameNoDim);
  EXPECT_EQ(die.NumDrills(), 0);
  EXPECT_FALSE(die.NotationError().isEmpty());

  // The style is still the wire frame box, where the same h line that a part ignores gives a real
  // height.
  die.SetData(QStringLiteral("w: 10\nl: 10\nh: 5"));
  EXPECT_FLOAT_EQ(die.SizeHeight(), 5);
  die.SetStyle(poPartDrill);  // read again: parts have no height
  EXPECT_FLOAT_EQ(die.SizeHeight(), 0);

  // Typed sizes hold until a notation is read again.
  die.SetSizeHeight(7);
  die.SetSizeWidth(33);
  EXPECT_FLOAT_EQ(die.SizeHeight(), 7);
  // Going from a part style to a box style reads the notation again, which replaces the typed 33
  // and 7 with its own 10 and 5.
  die.SetStyle(poSolidNoDim);
  EXPECT_FLOAT_EQ(die.SizeWidth(), 10);
  EXPECT_FLOAT_EQ(die.SizeHeight(), 5);
}

TEST_F(PackageTest, FontHeightsRadiusAndLineType)
{
  TTestPackage& die = AddDie(doc, 0, 0, 40000, 10000);
  struct Case {
    float set;
    std::int32_t stored;
  };
  // Heights are stored in thousandths of a millimetre with 1000 as the floor, which zero and NAN
  // also get. 12.3456 mm is 12345.6 and is rounded to 12346.
  for (const Case c : {Case{0.5f, 1000}, Case{2.5f, 2500}, Case{0, 1000}, Case{NAN, 1000}, Case{12.3456f, 12346}}) {
    die.SetFontHeightBox(c.set);
    die.SetFontHeightSize(c.set);
    EXPECT_EQ(die.BaseFontHeightBox(), c.stored) << c.set;
    EXPECT_EQ(die.BaseFontHeightSize(), c.stored) << c.set;
  }

  // Empties the undo stack, so the checks below count only what the radius and the line type add.
  doc.Clear({TZORClear::cleUndoRedo}, false);
  die.SetRadio(8);  // half of the 10 mm height at most
  EXPECT_EQ(die.GetBaseRadio(), 5000);
  die.SetRadio(2);
  EXPECT_FLOAT_EQ(die.GetRadio(), 2);
  EXPECT_FLOAT_EQ(die.RadioMM(), 2);
  EXPECT_TRUE(doc.UndoStack().empty());  // no undo for the radius

  die.SetLineType(TZOLineType::ii42);
  ASSERT_EQ(doc.UndoStack().size(), 1u);
  doc.Undo();
  EXPECT_EQ(die.LineType(), TZOLineType::iiSolid);
}

TEST_F(PackageTest, BindingByPrefixAndUnassign)
{
  TTestPackage& die = AddDie(doc);
  using enum TZORFillType;
  struct Case {
    TZORFillType type;
    const char* name;
    TZORFillType bound;
    const char* field;
    bool data;
  };
  // With ftNone the first character picks the binding and is cut from the name. With ftCsv the
  // caret stays part of the name. A lone "=" wins over the ftField passed in and leaves an empty
  // name, and "(Unassign)" removes the binding. All cases run on the same die, so each one also
  // has to replace the binding before it.
  const Case cases[] = {
      {ftNone, "=Sizes", ftList, "Sizes", true},   {ftNone, "?Lot", ftAsk, "Lot", true},
      {ftNone, "@Serial", ftCounter, "Serial", true}, {ftNone, "{part", ftJson, "part", true},
      {ftNone, "~Die", ftField, "Die", true},       {ftCsv, "^Col", ftCsv, "^Col", true},
      {ftField, "=", ftList, "", false},            {ftField, "(Unassign)", ftNone, "", false},
  };
  // FillType reports ftNone while the data link is off, as the end of the test shows, so the cases
  // need it on.
  doc.Data()->SetLinkData(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    die.SetData(c.type, QString::fromUtf8(c.name), QStringLiteral("0.0"));
    EXPECT_EQ(die.FillType(), c.bound);
    EXPECT_EQ(die.FillName(), QString::fromUtf8(c.field));
    EXPECT_EQ(die.Format(), QStringLiteral("0.0"));  // the binding's format is the size format
    EXPECT_EQ(die.WriteJson()["Data"]["FillType"], Ord(c.bound));
  }
  die.SetData(ftNone, QStringLiteral("~Die"), QString());
  // FillName gives the bare name; SymFillName puts the sign of the binding type back in front.
  EXPECT_EQ(die.SymFillName(), QStringLiteral("~Die"));
  doc.Data()->SetLinkData(false);
  EXPECT_EQ(die.FillType(), ftNone);
}

TEST_F(PackageTest, DataRefreshTakesTheBoundNotationAndABadRecordOnlyMarksTheDie)
{
  TTestPackage& die = AddDie(doc);
  die.SetStyle(poPartDrill);
  doc.Data()->SetLinkData(true);
  ASSERT_TRUE(doc.Data()->AddListVal(QStringLiteral("Part")));
  // List values count from 1; this is the one just added.
  TZOValList& list = *doc.Data()->GetListVal(1);
  die.SetData(TZORFillType::ftNone, QStringLiteral("=Part"), QString());
  EXPECT_TRUE(die.GetIsData());

  // Changing the list value alone does not touch the die; RefreshData fetches the text and reads
  // it as a notation.
  list.SetAnsText(kPart);
  die.RefreshData();
  EXPECT_EQ(die.Data(), kPart);
  EXPECT_EQ(die.NumDrills(), 1);

  list.SetAnsText(QStringLiteral("w: 12\nd: \"A\",1,2"));
  // SetData throws on a bad notation, but a refresh must not, since one bad record would otherwise
  // stop it. The message is kept in NotationError instead.
  EXPECT_NO_THROW(die.RefreshData());
  EXPECT_EQ(die.NumDrills(), 0);
  EXPECT_EQ(die.NotationError(),
            QStringLiteral("Error on line 2: Drill point error: 4 numeric values \u200B\u200Bexpected, 2 found"));
  // The width line precedes the faulty drill line and is therefore taken.
  EXPECT_FLOAT_EQ(die.SizeWidth(), 12);

  list.SetAnsText(kPart);
  die.RefreshData();
  EXPECT_TRUE(die.NotationError().isEmpty());
  // An empty record clears the holes but keeps the sizes of the last good notation, hence the
  // width of 100 below.
  list.SetAnsText(QString());
  die.RefreshData();
  EXPECT_EQ(die.NumDrills(), 0);
  EXPECT_FLOAT_EQ(die.SizeWidth(), 100);

  // A binding the data cannot serve leaves the notation alone.
  die.SetData(TZORFillType::ftNone, QStringLiteral("=Gone"), QString());
  EXPECT_FALSE(die.GetIsData());
  die.RefreshData();
  // Still the empty text from the refresh before; the failed binding has neither filled nor
  // replaced it.
  EXPECT_TRUE(die.Data().isEmpty());
}

TEST_F(PackageTest, JsonRecordInOrderAndBack)
{
  TTestPackage& die = AddDie(doc, 1000, 2000, 50000, 20000);
  die.SetStyle(poPartDrillDim);
  die.SetLineType(TZOLineType::ii42);
  die.SetRadio(1.2345f);
  die.SetFormat(QStringLiteral("0.0"));
  die.SetNameWidth(QStringLiteral("W"));
  die.SetBoxColor(0xFF112233);
  die.SetFontColor(0x80445566);
  die.SetFontHeightBox(3.3f);
  die.SetData(TZORFillType::ftNone, QStringLiteral("=Part"), QStringLiteral("0.0"));
  // The form with one argument replaces only the notation; the binding to Part set above survives,
  // and the record holds both.
  die.SetData(kPart);

  const TJSONValue j = die.WriteJson();
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  // Only the last 13 keys are compared, in order, so the keys written ahead of them may change
  // without breaking this test.
  EXPECT_EQ(std::vector<std::string>(keys.end() - 13, keys.end()),
            (std::vector<std::string>{"LineType", "Radio", "Style", "Width", "Length", "Height", "Format",
                                      "NameWidth", "NameLength", "NameHeight", "BoxColor", "Font", "Data"}));
  EXPECT_EQ(j["Type"], 28);
  EXPECT_EQ(j["Radio"], 1.235);  // three decimals
  EXPECT_EQ(j["Style"], 5);
  EXPECT_EQ(j["Width"], 100);
  EXPECT_EQ(j["Font"]["FontHeightBox"], 3.3);
  // The top byte of 0x80445566 is alpha, 0x80 = 128.
  EXPECT_EQ(j["Font"]["FontColor"]["A"], 128);
  EXPECT_EQ(j["Data"], (TJSONValue{{"Field", "Part"}, {"Data", kPart.toStdString()}, {"FillType", 6}}));

  TTestPackage& copy = AddDie(doc);
  copy.ReadJson(3200, j);
  // Writing the copy again and comparing whole records covers every written field, including ones
  // not checked by name.
  EXPECT_EQ(copy.WriteJson(), j);
  EXPECT_EQ(copy.NumSlots(), 1);
  EXPECT_EQ(copy.BoundsRect(), TZORRect::Create(1000, 2000, 51000, 22000));

  // The notation is read after the sizes: a size typed after the notation
  // was read gives way to it.
  TJSONValue typed = j;
  typed["Width"] = 12.5;
  copy.ReadJson(3200, typed);
  EXPECT_FLOAT_EQ(copy.SizeWidth(), 100);

  // Records before version 3100 carry no binding.
  TTestPackage& old = AddDie(doc);
  old.ReadJson(3000, j);
  EXPECT_TRUE(old.Data().isEmpty());
  EXPECT_EQ(old.FillName(), QString());

  // A legend a document stored stays as it was, the old default's
  // misspelling included.
  TJSONValue stored = j;
  stored["NameLength"] = "lenght";
  old.ReadJson(3200, stored);
  EXPECT_EQ(old.NameLength(), QStringLiteral("lenght"));

  TJSONValue broken = j;
  // 5 is the number of poPartDrillDim; 6 is refused with a read error, not mapped to some other
  // style.
  broken["Style"] = 6;
  EXPECT_THROW(copy.ReadJson(3200, broken), EZORReadError);
}

TEST_F(PackageTest, BinaryRecordRoundTripsPastesAndReadsOldRecords)
{
  const std::int64_t scale = 10;
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  doc.Measure()->SetDrawScale(scale);
  TTestPackage& die = AddDie(doc, 4000, 5000, 60000, 30000);
  die.SetStyle(poPartDrill);
  die.SetData(kPart);
  die.SetBaseRadio(700);
  die.SetFontHeightSize(5);
  die.SetData(TZORFillType::ftNone, QStringLiteral("?Lot"), QStringLiteral("0 mm"));
  const QByteArray record = RecordOf(die);
  TZORBinaryReader head(record);
  // The record opens with the item type, the same 28 as in JSON.
  EXPECT_EQ(head.ReadInt32(), 28);

  TTestPackage& loaded = AddDie(doc);
  ReadInto(loaded, record, TZORReadType::rdNormal);
  EXPECT_EQ(RecordOf(loaded), record);
  EXPECT_EQ(loaded.NumDrills(), 1);
  EXPECT_EQ(loaded.FillName(), QStringLiteral("Lot"));

  AttachAll();
  TTestPackage& pasted = AddDie(doc);
  ReadInto(pasted, record, TZORReadType::rdPaste);
  // A paste moves the copy by 2000 times the draw scale, here 20000 both ways, so the left edge
  // goes from 4000 to 24000.
  const std::int64_t offset = 2000 * scale;
  EXPECT_EQ(pasted.BoundsRect(), TZORRect::Create(4000 + offset, 5000 + offset, 64000 + offset, 35000 + offset));
  EXPECT_TRUE(doc.IsSelected(&pasted));
  EXPECT_EQ(inspector.Count(8), 0);

  // Before version 3100 the record ends after the font colour.
  TTestPackage& plain = AddDie(doc);
  plain.SetStyle(poPartDrill);
  plain.SetData(kPart);
  QByteArray old = RecordOf(plain);
  old.chop(4);  // two empty strings and the fill type
  TTestPackage& read = AddDie(doc);
  TZORBinaryReader bR(old);
  // ReadData starts behind the item type, so the type must be consumed first or the following
  // fields would be read from the wrong place.
  bR.ReadInt32();
  read.ReadData(3000, bR, TZORReadType::rdNormal);
  EXPECT_TRUE(read.Data().isEmpty());
  EXPECT_FALSE(read.GetIsData());
  // The width comes from the stored size, as no notation was read; a new die would have 50.
  EXPECT_FLOAT_EQ(read.SizeWidth(), 100);
}

TEST_F(PackageTest, DocumentWithABadNotationLoadsInBothFormsAndSaysWhy)
{
  TTestPackage& die = AddDie(doc);
  die.SetStyle(poPartDrill);
  const QString bad = QStringLiteral("w: 80\nl: 40\nd: \"A\",1,2,3");
  // The exception is expected, and the die keeps the bad text, which is how the saved document
  // comes to contain it.
  EXPECT_THROW(die.SetData(bad), EWoodNotationError);
  // A second die with a good notation shows that the warning names only the faulty one and that
  // loading goes on after it.
  AddDie(doc, 0, 0, 10000, 10000).SetData(QStringLiteral("w: 10\nl: 20"));
  const QString expected =
      die.ID() + QStringLiteral(": Error on line 3: Drill point error: 4 numeric values \u200B\u200Bexpected, 3 found");

  QByteArray binary;
  TZORBinaryWriter writer(&binary);
  doc.WriteDocument(writer);
  const QByteArray json = doc.GetJsonString(true).toUtf8();
  for (const auto& [bytes, format] : {std::pair{binary, TZORExt::lfBin}, std::pair{json, TZORExt::lfJSON}}) {
    // A new document for each format, so items and warnings of one cannot pass for the other's.
    TTestDocument read;
    const QStringList warnings = read.LoadDocument(bytes, format, QStringLiteral("dies"));
    EXPECT_EQ(warnings, QStringList{expected});
    ASSERT_EQ(read.ItemsCount(), 2);
    auto& loaded = dynamic_cast<TTestPackage&>(*read.GetItem(1));
    EXPECT_EQ(loaded.Data(), bad);
    EXPECT_EQ(loaded.NumDrills(), 0);
    EXPECT_FLOAT_EQ(loaded.SizeWidth(), 80);
    EXPECT_FLOAT_EQ(loaded.SizeLength(), 40);
    EXPECT_FALSE(loaded.NotationError().isEmpty());
    EXPECT_TRUE(dynamic_cast<TTestPackage&>(*read.GetItem(2)).NotationError().isEmpty());
  }
}

TEST_F(PackageTest, DeletedDieComesBackWithItsPartOnUndo)
{
  TTestPackage& die = AddDie(doc, 1000, 1000, 30000, 20000);
  die.SetStyle(poPartDrillDim);
  die.SetData(kPart);
  const QByteArray before = ItemsImage(doc);
  // Leaves the deletion as the step that Undo takes back, not the style or notation changes above.
  doc.Clear({TZORClear::cleUndoRedo}, false);
  doc.AddToSelection(&die, false);
  doc.DeleteSelection();
  ASSERT_EQ(doc.ItemsCount(), 0);
  doc.Undo();
  ASSERT_EQ(doc.ItemsCount(), 1);
  // Fetched from the document again, since the reference taken before the deletion need not refer
  // to a live item any more.
  auto& back = dynamic_cast<TTestPackage&>(*doc.GetItem(1));
  EXPECT_EQ(back.NumSlots(), 1);
  EXPECT_EQ(ItemsImage(doc), before);
}

TEST_F(PackageTest, InspectorGroupsAndRows)
{
  TTestPackage& die = AddDie(doc, 1000, 1000, 20000, 10000);
  using enum TZORInsTypeBase;
  TZORInpectorBaseTypes base{iyID, iyLayer, iy1D, iy2D, iyBack, iyTwoPoint, iyBorder, iyData, iyRadio,
                             iyWidthHeight, iyFont};
  TZORInpectorTypes items{TZORInsType::iyLine, TZORInsType::iyPackage, TZORInsType::iyImage};
  // CheckProp narrows the sets it is given to what a die supports: iy1D, iyFont and iyImage drop
  // out, and the remaining groups feed FillInspector.
  die.CheckProp(base, items);
  EXPECT_EQ(base, (TZORInpectorBaseTypes{iyID, iyLayer, iy2D, iyBack, iyTwoPoint, iyBorder, iyData, iyRadio,
                                          iyWidthHeight}));
  EXPECT_EQ(items, (TZORInpectorTypes{TZORInsType::iyLine, TZORInsType::iyPackage}));

  die.SetData(QStringLiteral("w: 70\nl: 30\nh: 20"));
  die.SetData(TZORFillType::ftNone, QStringLiteral("~Part"), QStringLiteral("0 mm"));
  TJSONValue rows = TJSONValue::array();
  die.FillInspector(base, items, rows);
  int packageRows = 0;
  for (const TJSONValue& r : rows)
    if (r["Kind"] == 2 && r["Type"] == Ord(TZORInsType::iyPackage)) ++packageRows;
  EXPECT_EQ(packageRows, 5);  // sizes, names, colours, style and format, fonts
  const TJSONValue& sizes = rows[static_cast<std::size_t>(TJSONUtils::PosProp(rows, 2, Ord(TZORInsType::iyPackage)))];
  EXPECT_EQ(sizes["Value1"], 70);
  EXPECT_EQ(sizes["Value3"], 20);
  const int dataAt = TJSONUtils::PosProp(rows, 1, Ord(iyData));
  // PosProp returns a position as a signed number; this stops the test before a negative one is
  // cast to an index.
  ASSERT_GE(dataAt, 0);
  const TJSONValue& data = rows[static_cast<std::size_t>(dataAt)];
  EXPECT_EQ(data["Value1"], "Part");
  EXPECT_EQ(data["P2"], 14);  // the notation's memo field
  EXPECT_EQ(data["Value2"], "w: 70\nl: 30\nh: 20");
  EXPECT_EQ(rows[static_cast<std::size_t>(TJSONUtils::PosProp(rows, 1, Ord(iyBorder)))]["N"], 3);

  const std::size_t count = rows.size();
  die.FillInspector(base, items, rows);  // a second selected die adds nothing
  EXPECT_EQ(rows.size(), count);
}

TEST_F(PackageTest, UnfilledDieIsHitOnItsBorderBand)
{
  TTestPackage& die = AddDie(doc, 0, 0, 10000, 10000);
  die.SetFilled(false);
  // The tolerance is 500. X 300 is within it of the left border and hits, while 5000,5000 is 5000
  // from each side and hits only once the die is filled. X 12000 lies 2000 beyond the right edge
  // and misses even then.
  EXPECT_TRUE(die.HitTest(500, true, 300, 5000));
  EXPECT_FALSE(die.HitTest(500, true, 5000, 5000));
  die.SetFilled(true);
  EXPECT_TRUE(die.HitTest(500, true, 5000, 5000));
  EXPECT_FALSE(die.HitTest(500, true, 12000, 5000));
}
