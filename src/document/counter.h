#pragma once
// A numbering counter that variable data can print: a start and end value, a
// step, how many labels show the same value, a number format and texts
// before and after the number.

#include "foundation/json_utils.h"

#include <QString>

#include <cstdint>

class TKVNBaseLabel;
class TZORBinaryReader;
class TZORBinaryWriter;

class TKVNCounter {
public:
  // Creates the counter and appends it to the document's counter list, which
  // owns it from then on; answers the new counter.
  static TKVNCounter* Create(TKVNBaseLabel& aOwner);

  // A saved document keeps every setting below but the run state (current
  // value, Active): a new counter and each changed setting mark the
  // document modified.

  const QString& Name() const { return fName; }
  void SetName(const QString& aValue);
  const QString& TextBefore() const { return fBefore; }
  void SetTextBefore(const QString& aValue);
  const QString& TextAfter() const { return fAfter; }
  void SetTextAfter(const QString& aValue);
  // A number picture; empty gives plain decimal digits.
  const QString& Format() const { return fFormat; }
  void SetFormat(const QString& aValue);
  std::int64_t Counter() const { return fCounter; }
  void SetCounter(std::int64_t aValue) { fCounter = aValue; }
  // Marks the counter as taking part in the current print run.
  bool Active() const { return fActive; }
  void SetActive(bool aValue) { fActive = aValue; }

  // The range: raising the start above the end raises the end with it, and
  // lowering the end below the start lowers the start.
  std::int64_t NumFrom() const { return fNumFrom; }
  void SetNumFrom(std::int64_t aValue);
  std::int64_t NumTo() const { return fNumTo; }
  void SetNumTo(std::int64_t aValue);
  // At least 1.
  std::int32_t Step() const { return fStep; }
  void SetStep(std::int32_t aValue);
  // Labels per value, at least 1.
  std::int16_t Repetition() const { return fRepeat; }
  void SetRepetition(std::int16_t aValue);
  // The labels the counter covers: the values its steps reach in the range
  // times the repetition (0 when the range is empty).
  std::int32_t NumLabs() const { return fNumLabs; }
  void UpdateNumLabs();
  // The formatted current value; empty until the first Reset.
  const QString& Value() const { return fValue; }

  // Back to the first value.
  void Reset();
  // One label on: the same value until it has been shown Repetition times,
  // then the next value. At the last value the counter stays there.
  void Next();
  // The state of label number aNum of a run (1 is the first): the same as
  // Reset followed by aNum - 1 calls of Next.
  void MoveTo(std::int32_t aNum);
  // Rebuilds Value from the current value.
  void FormatValue();

  // The run state (current value, repetition and Value) is not stored.
  void WriteData(TZORBinaryWriter& aWriter) const;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& aReader);
  // Appends the counter's object to aArray (the document's "Counters").
  void WriteJson(TJSONValue& aArray) const;
  void ReadJson(const TJSONValue& aJson);

private:
  explicit TKVNCounter(TKVNBaseLabel& aOwner) : fOwner(&aOwner) {}
  // The step divides and the repetition counts labels: values from files
  // stay at least 1.
  void KeepValid();
  void MarkModified();

  TKVNBaseLabel* fOwner;
  std::int64_t fNumFrom = 1;
  std::int64_t fNumTo = 100;
  std::int16_t fRepeat = 1;  // labels per value
  std::int32_t fStep = 1;
  QString fBefore;
  QString fAfter;
  QString fFormat;  // empty: plain decimal digits
  QString fName;    // unique within the document
  std::int64_t fCounter = 1;
  std::int16_t fRepeatPos = 0;  // labels that have shown the current value, from 1
  std::int16_t fPos = 0;
  QString fValue;               // the formatted current value
  std::int32_t fNumLabs = 0;
  bool fActive = false;
};
