// Counters (stepping, repetition, formatting, range coupling) and the
// terminator and link settings, with their records.

#include "document/document_test_fixture.h"
#include "document/record_helpers.h"

#include "document/counter.h"
#include "document/measure.h"
#include "document/settings.h"

#include <functional>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// Expects aFrom <= aTo. Each range setter may push the other end, but with ordered bounds the
// second call leaves both as asked. With 50 and 20 the end would be raised, giving 50..50.
TKVNCounter& MakeCounter(TTestDocument& aDoc, std::int64_t aFrom, std::int64_t aTo, std::int32_t aStep,
                         std::int16_t aRepeat)
{
  TKVNCounter& c = *TKVNCounter::Create(aDoc);
  c.SetNumTo(aTo);
  c.SetNumFrom(aFrom);
  c.SetStep(aStep);
  c.SetRepetition(aRepeat);
  return c;
}

// The values of labels 1 to aLabels of a run.
std::vector<QString> RunValues(TKVNCounter& aCounter, int aLabels)
{
  std::vector<QString> values;
  // Reset already stands on label 1, so the first value is read before any Next, and a run of n
  // labels takes n - 1 steps.
  aCounter.Reset();
  for (int i = 0; i < aLabels; ++i) {
    if (i > 0) aCounter.Next();
    values.push_back(aCounter.Value());
  }
  return values;
}

}  // namespace

TEST_F(DocumentTest, CountersStepRepeatAndStopAtTheEnd)
{
  struct Case {
    std::int64_t from, to;
    std::int32_t step;
    std::int16_t repeat;
    std::int32_t numLabs;
    std::vector<QString> values;
  };
  // The label count is ((to - from) / step + 1) * repeat in whole numbers. For 1..6 step 2 that is
  // 5 / 2 + 1 = 3 labels, 1, 3 and 5, and 6 is never reached. For 10..100 step 10 twice each it is
  // (9 + 1) * 2 = 20. Values listed beyond the count repeat the last one.
  const Case cases[] = {
      {1, 10, 1, 3, 30, {"1", "1", "1", "2", "2", "2", "3"}},
      {1, 5, 2, 1, 3, {"1", "3", "5", "5", "5"}},  // no wrap-around
      {1, 6, 2, 1, 3, {"1", "3", "5", "5"}},
      {10, 100, 10, 2, 20, {"10", "10", "20", "20", "30"}},
      {-3, 3, 3, 1, 3, {"-3", "0", "3", "3"}},
      {7, 7, 1, 2, 2, {"7", "7", "7"}},
      {9223372036854775800LL, 9223372036854775807LL, 5, 1, 2,  // no step past 64 bits
       {"9223372036854775800", "9223372036854775805", "9223372036854775805"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << ".." << c.to << " step " << c.step << " x" << c.repeat);
    TTestDocument d;
    TKVNCounter& counter = MakeCounter(d, c.from, c.to, c.step, c.repeat);
    EXPECT_EQ(counter.NumLabs(), c.numLabs);
    const int labels = static_cast<int>(c.values.size());
    EXPECT_THAT(RunValues(counter, labels), ElementsAreArray(c.values));
    // Moving to a label gives the state of the run there, the next label
    // included.
    for (int label = 1; label < labels; ++label) {
      SCOPED_TRACE(label);
      counter.MoveTo(label);
      EXPECT_EQ(counter.Value(), c.values[label - 1]);
      // Next after MoveTo shows that the place within a repetition is restored too. In 1..10 with
      // three of each, label 3 is the last "1" and the step from it must give "2". values counts
      // from 0, so values[label] is the label after.
      counter.Next();
      EXPECT_EQ(counter.Value(), c.values[label]);
    }
  }
  // Labels 0 and below are the first.
  TTestDocument d;
  TKVNCounter& counter = MakeCounter(d, 4, 9, 1, 1);
  counter.MoveTo(-5);
  EXPECT_EQ(counter.Value(), "4");
  // Far into a run the last value stays.
  counter.MoveTo(2000000000);
  // The run 4..9 has only six labels, so label 2000000000 stays on the sixth, 4 + 5 = 9.
  EXPECT_EQ(counter.Counter(), 9);
}

TEST_F(DocumentTest, CounterRangeAndLimits)
{
  struct Case {
    const char* name;
    std::function<void(TKVNCounter&)> act;
    std::int64_t from, to;
    std::int32_t step;
    std::int16_t repeat;
  };
  // Cases that touch one setter also show the defaults: 1..100, step 1, repetition 1. The zero
  // step is set after a 5, so it must really go back to 1 and not just be ignored.
  const Case cases[] = {
      {"a start past the end raises the end", [](auto& c) { c.SetNumTo(20), c.SetNumFrom(50); }, 50, 50, 1, 1},
      {"an end before the start lowers the start",
       [](auto& c) { c.SetNumFrom(50), c.SetNumTo(10); },
       10,
       10,
       1,
       1},
      {"repetition at least 1", [](auto& c) { c.SetRepetition(0); }, 1, 100, 1, 1},
      {"a zero step is 1", [](auto& c) { c.SetStep(5), c.SetStep(0); }, 1, 100, 1, 1},
      {"a negative step is 1", [](auto& c) { c.SetStep(-3); }, 1, 100, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTestDocument d;
    TKVNCounter& counter = *TKVNCounter::Create(d);
    c.act(counter);
    EXPECT_EQ(counter.NumFrom(), c.from);
    EXPECT_EQ(counter.NumTo(), c.to);
    EXPECT_EQ(counter.Step(), c.step);
    EXPECT_EQ(counter.Repetition(), c.repeat);
    // The count has to agree with the corrected values, not with the ones passed in: for 50..50 it
    // is 1.
    EXPECT_EQ(counter.NumLabs(), ((c.to - c.from) / c.step + 1) * c.repeat);
  }
}

TEST_F(DocumentTest, CounterValuesByPicture)
{
  TKVNCounter& c = MakeCounter(doc, 7, 2000, 1, 1);
  EXPECT_TRUE(c.Value().isEmpty());  // until the first reset
  c.SetTextBefore("No. ");
  c.SetTextAfter("/A");
  c.Reset();
  EXPECT_EQ(c.Value(), "No. 7/A");
  c.SetFormat("000000");
  // Writes the current number again with the new picture, without stepping or restarting the run.
  c.FormatValue();
  EXPECT_EQ(c.Value(), "No. 000007/A");
  c.SetTextBefore("");
  c.SetFormat("#\"-\"00");
  c.MoveTo(1000);
  // Label 1000 of a run from 7 is 7 + 999 = 1006. The picture fills from the right: 06 goes to the
  // two zeros, the quoted dash is copied, and # takes all the digits left over, 10.
  EXPECT_EQ(c.Value(), "10-06/A");
}

TEST_F(DocumentTest, CounterRecords)
{
  // The end does not fit in 32 bits, so a narrower field anywhere on the way would change it.
  TKVNCounter& c = MakeCounter(doc, 5, 5000000000LL, 5, 3);
  c.SetName("Serial");
  c.SetFormat("0000");
  c.SetTextBefore("S");
  c.SetTextAfter("-x");
  // Spells out the order and width of the fields. Reading and writing must both keep to it, as the
  // record carries no field names.
  const QByteArray expected = Record([](TZORBinaryWriter& w) {
    w.WriteString("Serial");
    w.WriteInt64(5);
    w.WriteInt64(5000000000LL);
    w.WriteInt32(5);
    w.WriteInt16(3);
    w.WriteString("0000");
    w.WriteString("S");
    w.WriteString("-x");
  });
  EXPECT_EQ(Record([&](auto& w) { c.WriteData(w); }), expected);
  TTestDocument d;
  TKVNCounter& b = *TKVNCounter::Create(d);
  TZORBinaryReader r(expected);
  b.ReadData(3200, r);
  // Reading must use up the record exactly, or whatever follows it in a stream would be read from
  // the wrong place.
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(Record([&](auto& w) { b.WriteData(w); }), expected);
  // The label count is not among the fields, so reading has to work it out again from the range,
  // step and repetition.
  EXPECT_EQ(b.NumLabs(), c.NumLabs());
  EXPECT_TRUE(b.Value().isEmpty());  // the run state is not stored

  TJSONValue array = TJSONValue::array();
  // WriteJson appends its object to the array it is given, while ReadJson below takes a single
  // element.
  c.WriteJson(array);
  ASSERT_EQ(array.size(), 1u);
  EXPECT_EQ(TJSONUtils::Dump(array[0]),
            R"({"Name":"Serial","NumFrom":5,"NumTo":5000000000,"Step":5,"Repeat":3,)"
            R"("Format":"0000","Before":"S","After":"-x"})");
  TKVNCounter& j = *TKVNCounter::Create(d);
  j.ReadJson(array[0]);
  EXPECT_EQ(Record([&](auto& w) { j.WriteData(w); }), expected);
  EXPECT_EQ(j.NumLabs(), c.NumLabs());

  // The step divides and the repetition counts labels: files cannot make
  // them 0 (a missing "Step" or "Repeat" reads as 0).
  TKVNCounter& bare = *TKVNCounter::Create(d);
  bare.ReadJson(TJSONValue{{"NumFrom", 1}, {"NumTo", 10}});
  EXPECT_EQ(bare.Step(), 1);
  EXPECT_EQ(bare.Repetition(), 1);
  EXPECT_EQ(bare.NumLabs(), 10);
  QByteArray zero = expected;
  // Skips the length byte, the six letters of "Serial" and two 64-bit numbers, 23 bytes in all,
  // then zeroes the 4 bytes of the step and the 2 of the repetition.
  zero.replace(1 + 6 + 16, 6, QByteArray(6, '\0'));
  TZORBinaryReader rz(zero);
  bare.ReadData(3200, rz);
  EXPECT_EQ(bare.Step(), 1);
  EXPECT_EQ(bare.Repetition(), 1);
}

// ---------------------------------------------------------------- settings

TEST_F(DocumentTest, TerminatorAndLinkSettings)
{
  AttachAll();
  TKVNSettings& s = *doc.Settings();
  EXPECT_FLOAT_EQ(s.TermSize(), 2.5f);
  EXPECT_FLOAT_EQ(s.LinkGap(), 5.0f);
  // Reset here so that the Modified check further down speaks for the setters alone.
  doc.SetModified(false);
  s.SetTermSize(0.2f);
  s.SetLinkGap(-1);
  // Sizes are kept as whole thousandths, with a floor: 0.2 would be 200 and is raised to 500,
  // while a negative gap becomes 0.
  EXPECT_EQ(s.BaseTermSize(), 500);
  EXPECT_EQ(s.BaseLinkGap(), 0);
  EXPECT_THAT(surface.Codes(), IsEmpty());
  s.SetTermColor(0xFF00FF00);
  s.SetFillTermColor(0xFF0000FF);
  s.SetFillTermColor(0xFF0000FF);
  // Three colour calls give two codes, since setting the same fill colour again is not reported.
  EXPECT_THAT(surface.Codes(), ElementsAre(6, 6));
  EXPECT_FALSE(doc.Modified());

  // Read through the drawing scale, written without it.
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  doc.Measure()->SetDrawScale(100);
  s.SetTermSize(2.5f);
  EXPECT_EQ(s.BaseTermSize(), 2500);
  // 2500 thousandths are 2.5, divided by the scale of 100. In this mode the getter and setter are
  // not inverses, so a value read must not simply be passed back.
  EXPECT_FLOAT_EQ(s.TermSize(), 0.025f);
}

TEST_F(DocumentTest, SettingsRecords)
{
  TKVNSettings& s = *doc.Settings();
  // Alpha and the colour channels differ, so a swapped channel would show in the record and in the
  // JSON text.
  s.SetTermColor(0x80FF0000);
  s.SetFillTermColor(0xFF00FF00);
  s.SetTermSize(3.25f);
  s.SetLinkGap(1.5f);
  const QByteArray expected = Record([](TZORBinaryWriter& w) {
    w.WriteUInt32(0x80FF0000);
    w.WriteUInt32(0xFF00FF00);
    w.WriteInt32(3250);
    w.WriteInt32(1500);
  });
  EXPECT_EQ(Record([&](auto& w) { s.WriteData(w); }), expected);
  TTestDocument d;
  TZORBinaryReader r(expected);
  d.Settings()->ReadData(3200, r);
  EXPECT_EQ(Record([&](auto& w) { d.Settings()->WriteData(w); }), expected);

  doc.SetEditorMode(TZOREditorMode::emDrawing);
  // With this scale TermSize() would read 0.0325; the JSON must still hold the stored 3.25.
  doc.Measure()->SetDrawScale(100);
  TJSONValue parent = TJSONValue::object();
  s.WriteJson(parent);
  EXPECT_EQ(TJSONUtils::Dump(parent["Settings"]),
            R"({"TermColor":{"R":255,"G":0,"B":0,"A":128},"FillTermColor":{"R":0,"G":255,"B":0,"A":255},)"
            R"("TermSize":3.25,"LinkGap":1.5})");
  TRecordingObserver view{TZOObserverKind::okSurface};
  TTestDocument j;
  j.Attach(&view);
  view.Forget();
  j.Settings()->ReadJson(parent["Settings"]);
  EXPECT_EQ(Record([&](auto& w) { j.Settings()->WriteData(w); }), expected);
  // One code for each colour; reading the two sizes is not reported.
  EXPECT_THAT(view.Codes(), ElementsAre(6, 6));
  // A size the object lacks is the smallest the setter allows.
  j.Settings()->ReadJson(TJSONValue::object());
  EXPECT_EQ(j.Settings()->BaseTermSize(), 500);
}
