// libFuzzer target of the rich-text markup. The input is markup (UTF-8) after
// one byte that chooses the box width. Normal form, parse, both layouts and
// the caret mapping must never crash, and the mapping must agree with the
// plain text: every plain position maps into the markup and back to itself,
// and lands on its own character (right after a line break, right behind
// it).

#include "items/text/rich_text_markup.h"
#include "support/test_document.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Stop(const char* aWhy, const QString& aMarkup, std::int32_t aPos)
{
  std::fprintf(stderr, "%s at plain position %d of: %s\n", aWhy, aPos, aMarkup.toUtf8().constData());
  std::abort();
}

// The plain positions to check: all of a short text, a spread of a long one.
template <typename F>
void ForPositions(std::int32_t aLength, F aCheck)
{
  const std::int32_t step = aLength <= 256 ? 1 : aLength / 128;
  for (std::int32_t p = 0; p <= aLength; p += step) aCheck(p);
  aCheck(aLength);
}

void CheckMapping(const QString& aMarkup)
{
  TRichTextDefaults defaults;
  defaults.Format.Reset();
  TRichTextFormats formats;
  TRichTextParsedSegments segments;
  ParseMarkup(aMarkup, defaults, false, formats, segments);
  for (const TRichTextParsedSegment& s : segments)
    if (s.FormatIdx < 0 || static_cast<std::size_t>(s.FormatIdx) >= formats.size()) Stop("format index", aMarkup, 0);
  const QString plain = RichPlainText(segments);
  ForPositions(static_cast<std::int32_t>(plain.size()), [&](std::int32_t p) {
    const std::int32_t r = PlainPosToRichPos(aMarkup, p);
    if (r < 0 || r > aMarkup.size()) Stop("markup position out of the text", aMarkup, p);
    if (RichPosToPlainPos(aMarkup, r) != p) Stop("plain to markup to plain differs", aMarkup, p);
    // Right after a line break the caret stays right behind it, before any
    // tags in front of the next character; elsewhere it stands on its
    // character.
    const bool afterBreak = p > 0 && plain.at(p - 1) == QLatin1Char('\n');
    if (p < plain.size() && plain.at(p) != QLatin1Char('\n') && !afterBreak && aMarkup.at(r) != plain.at(p))
      Stop("a plain character maps to another character", aMarkup, p);
  });

  // The print layout on the parse that ignores raw line breaks.
  ParseMarkup(aMarkup, defaults, true, formats, segments);
  TRichTextDrawSegments draw;
  LayoutSegments(
      segments, formats, [](const QString& aText, const TRichTextFormat& aFormat) {
        return static_cast<std::int32_t>(aText.size()) * (aFormat.FontSize / 2);
      },
      TZORHorzAlign::haCenter, 1.5f, 10000, 60000, 40000, draw);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize)
{
  if (aSize == 0) return 0;
  static TTestDocument* doc = [] {
    auto* d = new TTestDocument;
    d->SetOptions({});  // no undo history to grow
    return d;
  }();
  static auto* rich = dynamic_cast<TTestRichText*>(doc->AddBaseRichText(0, 0, 40000, 30000));

  const QString markup =
      QString::fromUtf8(reinterpret_cast<const char*>(aData + 1), static_cast<qsizetype>(aSize - 1));
  CheckMapping(markup);
  const QString normal = NormalizeMarkup(markup);
  CheckMapping(normal);

  // The item: the screen layout in a box of the chosen width, and the
  // segment of every caret position.
  rich->SetBase(2, 1000 + aData[0] * 400, 30000);
  rich->CalcBounds();
  rich->SetText(markup);
  rich->Recalc(2);
  const TRichTextDrawSegments& segs = rich->DrawSegments();
  for (std::size_t i = 0; i < segs.size(); ++i) {
    if (i > 0 && segs[i].bY < segs[i - 1].bY) Stop("lines out of order", normal, static_cast<std::int32_t>(i));
    if (segs[i].FormatIdx < 0 || static_cast<std::size_t>(segs[i].FormatIdx) >= rich->Formats().size())
      Stop("draw format index", normal, static_cast<std::int32_t>(i));
  }
  ForPositions(static_cast<std::int32_t>(rich->GetPlainText().size()), [&](std::int32_t p) {
    std::int32_t seg = 0, offset = 0;
    if (!rich->GetSegmentAtPlainPos(p, seg, offset)) {
      if (!segs.empty()) Stop("no segment found", normal, p);
      return;
    }
    if (seg < 0 || static_cast<std::size_t>(seg) >= segs.size() || offset < 0 ||
        offset > segs[static_cast<std::size_t>(seg)].Text.size())
      Stop("segment out of range", normal, p);
  });
  return 0;
}
