#pragma once
// A numbering counter that variable data can print: a start and end value, a
// step, how many labels show the same value, a number format and texts
// before and after the number.

#include <QString>

#include <cstdint>

class TKVNBaseLabel;

class TKVNCounter {
public:
  // Creates the counter and appends it to the document's counter list, which
  // owns it from then on; answers the new counter.
  static TKVNCounter* Create(TKVNBaseLabel& aOwner);

  const QString& Name() const { return fName; }
  void SetName(const QString& aValue) { fName = aValue; }
  const QString& TextBefore() const { return fBefore; }
  void SetTextBefore(const QString& aValue) { fBefore = aValue; }
  const QString& TextAfter() const { return fAfter; }
  void SetTextAfter(const QString& aValue) { fAfter = aValue; }
  const QString& Format() const { return fFormat; }
  void SetFormat(const QString& aValue) { fFormat = aValue; }
  std::int64_t Counter() const { return fCounter; }
  std::int64_t NumFrom() const { return fNumFrom; }
  std::int64_t NumTo() const { return fNumTo; }
  std::int32_t Step() const { return fStep; }
  std::int16_t Repetition() const { return fRepeat; }
  std::int32_t NumLabs() const { return fNumLabs; }
  const QString& Value() const { return fValue; }

private:
  explicit TKVNCounter(TKVNBaseLabel& aOwner) : fOwner(&aOwner) {}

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
