/*
 * Keeps a paragraph's markup, its parse and its layout in step. Markup arrives through the setter,
 * the readers or bound data; BuildLines turns fText into formats, runs and lines, and Recalc turns
 * the runs into positioned segments in fDrawSegments. The order matters: layout works from the
 * parse, and the caret, selection and SVG code work from the segments, so a change of text or font
 * must parse first and lay out after. Segments refer to fFormats by index and remember the
 * plain-text position they came from. Lengths are held in micrometres and divided by 1000 for the
 * SVG.
 */
#include "items/text/rich_text.h"

#include "document/base_label.h"
#include "document/data.h"
#include "foundation/json_utils.h"
#include "foundation/numeric.h"
#include "foundation/svg_writer.h"

#include <algorithm>

TKVNBaseRichText::TKVNBaseRichText(TKVNBaseLabel& aOwner, bool aPreview)
    : TKVNBasePara(aOwner, TZORItemType::itRichText, nullptr, aPreview)
{
}

TKVNBaseRichText::TKVNBaseRichText(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview)
    : TKVNBasePara(aOwner, TZORItemType::itRichText, aLayer, aPreview)
{
}

// ---------------------------------------------------------------- markup

TRichTextDefaults TKVNBaseRichText::Defaults() const
{
  TRichTextDefaults d;
  d.Format.Reset();
  d.Format.FontName = fFontName;
  d.Format.FontSize = fFontHeight;
  d.Format.FontColor = fFontColor;
  // Zero stands for no background; WriteSVG draws no rectangle for it.
  d.Format.BackColor = 0;
  d.Format.Bold = fBold;
  d.Format.Italic = fItalic;
  d.Format.Underline = fUnderline;
  d.Format.Strikeout = fStrikeout;
  d.HorzAlign = fHorzAlign;
  return d;
}

// Leaves fDrawSegments alone: the old segments, with their indexes into the former formats, stay
// until the next Recalc.
void TKVNBaseRichText::BuildLines()
{
  fLines.clear();
  ParseMarkup(fText, Defaults(), false, fFormats, fParsedSegments);
  BuildRichLines(fParsedSegments, fFormats, fLines);
}

void TKVNBaseRichText::SetText(const QString& aValue)
{
  const QString s = NormalizeMarkup(aValue);
  if (s == fText) return;
  fText = s;
  // The parse must be current before the recalculation is requested, because Recalc lays out
  // fParsedSegments and does not look at fText.
  BuildLines();
  NotifyRecalc();
}

TZORTextFont TKVNBaseRichText::RunFont(const TRichTextFormat& aFormat) const
{
  // A name made of blanks counts as no name. Size, bold and italic need no such fallback here, as
  // the parse started them from Defaults.
  const QString name = aFormat.FontName.trimmed();
  return {name.isEmpty() ? fFontName : name, aFormat.FontSize, aFormat.Bold, aFormat.Italic};
}

// The reference points into fFormats, so it must not be kept across a BuildLines. With no formats
// at all it refers to a static default, which spares callers a test.
const TRichTextFormat& TKVNBaseRichText::FormatAt(std::int32_t aIndex) const
{
  static const TRichTextFormat kNone;
  if (aIndex >= 0 && static_cast<std::size_t>(aIndex) < fFormats.size()) return fFormats[aIndex];
  return fFormats.empty() ? kNone : fFormats.front();
}

// ---------------------------------------------------------------- font

void TKVNBaseRichText::FontChanged(TFontPart)
{
  // The formats start from the item's font as Defaults copied it, so a changed font reaches the
  // runs only through a new parse; a new layout alone would measure the old one.
  BuildLines();
  NotifyRecalc();
}

void TKVNBaseRichText::SetStrikeout(bool aValue)
{
  // Index 5 must stay the same here and in GetKindBool and SetKindBool, which reach this field by
  // it.
  if (textitem::StoreBool(*this, fStrikeout, aValue, 5)) FontChanged(TFontPart::Strikeout);
}

bool TKVNBaseRichText::GetKindBool(std::uint16_t aIndex)
{
  return aIndex == 5 ? fStrikeout : TKVNBasePara::GetKindBool(aIndex);
}

void TKVNBaseRichText::SetKindBool(std::uint16_t aIndex, bool aValue)
{
  // Goes through the setter rather than the field, so that a value set by index also re-parses and
  // lays out.
  if (aIndex == 5)
    SetStrikeout(aValue);
  else
    TKVNBasePara::SetKindBool(aIndex, aValue);
}

// ---------------------------------------------------------------- records and data

void TKVNBaseRichText::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  // The base comes first because the parse needs the text and font it reads. The parse is rebuilt
  // here, but this method itself lays nothing out.
  TKVNBasePara::ReadJson(aVersion, aJson);
  BuildLines();
}

void TKVNBaseRichText::ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType)
{
  TKVNBasePara::ReadData(aVersion, bR, aReadType);
  BuildLines();
}

void TKVNBaseRichText::RefreshData(bool aRecalc)
{
  const TZORFillType fill = FillType();
  // Without valid data the present text and its parse stay. The value goes straight into fText, so
  // BuildLines must follow here; a recalculation that was asked for runs in both cases.
  if (ZOLab().Data()->IsValidData(fill, fField)) {
    fText = textitem::BoundValue(ZOLab(), fill, fField, fFormat);
    BuildLines();
  }
  if (aRecalc) Recalc(2);
}

void TKVNBaseRichText::JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                     TJSONValue& jA)
{
  ParagraphRows(aPropsBase, aProps, jA, false);
  // The memo row is added only when it was asked for and is not in the array yet, so a repeated
  // call adds no second one.
  if (aPropsBase.Contains(TZORInsTypeBase::iyMemo) &&
      TJSONUtils::NotPropExists(jA, 1, Ord(TZORInsTypeBase::iyMemo)))
    TJSONUtils::AddPropMemo(jA, QStringLiteral("RichText"), fText, 1);
}

// ---------------------------------------------------------------- layout

void TKVNBaseRichText::Recalc(std::uint8_t aMode)
{
  // The old segments are dropped before the test for an empty parse, so an item without runs ends
  // with no segments, and the caret, selection and SVG code then return early.
  MeasureItemFont();
  fDrawSegments.clear();
  if (fParsedSegments.empty()) return;
  std::int64_t lineWidth = AreaWidth();
  std::int64_t areaHeight = AreaHeight();
  // An area without a usable size falls back to the item's scale size. WriteSVG repeats the width
  // rule, and the two must agree or the exported lines are aligned in another width.
  if (lineWidth < 1) lineWidth = BaseScaleWidth();
  if (areaHeight < 1) areaHeight = BaseScaleHeight();
  LayoutDrawSegments(lineWidth, areaHeight);
}

// Fills fDrawSegments word by word, breaking a line when a blank and the next word no longer fit.
// Each word and each drawn blank becomes its own segment. Several blanks in a row are drawn as
// one, so the plain position stored in a segment, not a sum of segment lengths, ties it to the
// text. Layout stops at the first line that has no room below, and the runs left over get no
// segments.
void TKVNBaseRichText::LayoutDrawSegments(std::int64_t aLineWidth, std::int64_t aAreaHeight)
{
  // What the line spacing adds to a line's tallest font size. With fInterline 1.5 and a font
  // height of 4000 it is 2000, so such a line advances y by 6000; below 1 it is negative.
  const std::int64_t extra = num::Round((static_cast<long double>(fInterline) - 1.0L) * fFontHeight);
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int32_t h = 0;
  std::size_t lineStart = 0;
  // The last run ended in a blank that has not been drawn yet. It is held over because only the
  // next word tells whether it fits on this line.
  bool trailingSpace = false;
  // Plain position where the current run starts; a line break counts as one character.
  std::int32_t plainStart = 0;

  // Shifts the segments from lineStart on, once their total width is known. In a width of 50000 a
  // line of 30000 moves by 10000 when centred and by 20000 when aligned right.
  const auto alignLine = [&](TZORHorzAlign aAlign) {
    std::int64_t sum = 0;
    for (std::size_t i = lineStart; i < fDrawSegments.size(); ++i) sum += fDrawSegments[i].Width;
    std::int64_t shift = 0;
    if (aAlign == TZORHorzAlign::haCenter)
      shift = (aLineWidth - sum) / 2;
    else if (aAlign == TZORHorzAlign::haRight)
      shift = aLineWidth - sum;
    // A line wider than the area stays where it starts.
    if (shift > 0)
      for (std::size_t i = lineStart; i < fDrawSegments.size(); ++i) fDrawSegments[i].bX += shift;
  };

  for (const TRichTextParsedSegment& S : fParsedSegments) {
    const TRichTextFormat& F = FormatAt(S.FormatIdx);
    const TZORTextFont font = RunFont(F);
    const auto measure = [&](const QString& aText) { return MeasureText(font, aText); };
    const auto append = [&](const QString& aText, std::int32_t aPlainPos) {
      const std::int32_t w = measure(aText);
      fDrawSegments.push_back({aText, S.FormatIdx, x, y, w, F.FontSize, S.HorzAlign, false, aPlainPos, -1});
      x += w;
      h = std::max(h, F.FontSize);
    };
    // Ends the line; false when the next line has no room left.
    const auto breakLine = [&] {
      // Aligning must come before lineStart moves on, since it works on the segments from there to
      // the end.
      alignLine(S.HorzAlign);
      lineStart = fDrawSegments.size();
      y += h + extra;
      h = 0;
      x = 0;
      // The room is judged by the current run's font size. With height 10000, size 4000 and no
      // extra spacing, a line at 4000 fits and one at 8000 does not. An area height of zero or
      // less sets no limit.
      return !(aAreaHeight > 0 && y + F.FontSize > aAreaHeight);
    };

    // The words between the blanks, with their offsets in the run.
    struct TWord {
      QString Text;
      std::int32_t Offset;
      bool First;  // the first part of the split
    };
    std::vector<TWord> words;
    {
      qsizetype start = 0;
      bool first = true;
      // The loop runs one step past the end so that the last word is closed too. For a, two blanks
      // and b it yields a at offset 0 and b at offset 3; the empty part between the blanks is
      // skipped.
      for (qsizetype i = 0; i <= S.Text.size(); ++i)
        if (i == S.Text.size() || S.Text.at(i) == QLatin1Char(' ')) {
          if (i > start) words.push_back({S.Text.mid(start, i - start), static_cast<std::int32_t>(start), first});
          first = false;
          start = i + 1;
        }
    }

    bool spaceBefore = false;
    if (trailingSpace && x > 0 && !words.empty()) {
      // The held-over blank and the first word are measured together. If they do not fit, the line
      // breaks and the blank is not drawn, so the new line starts with the word.
      if (x + measure(QLatin1Char(' ') + words.front().Text) > aLineWidth) {
        if (!breakLine()) return;
      } else {
        // The blank was the last character of the run before, hence one position before this run's
        // start.
        append(QStringLiteral(" "), plainStart - 1);
        spaceBefore = true;
      }
    }
    const bool leadingBlank = S.Text.startsWith(QLatin1Char(' '));
    for (std::size_t k = 0; k < words.size(); ++k) {
      const TWord& w = words[k];
      // One space between two runs, even when the first ends and the second
      // begins with a blank.
      const bool due = x > 0 && (!w.First || leadingBlank) && !(k == 0 && spaceBefore);
      if (due) {
        if (x + measure(QLatin1Char(' ') + w.Text) <= aLineWidth) {
          // The blank directly before the word gives the position, also when several were reduced
          // to one.
          append(QStringLiteral(" "), plainStart + w.Offset - 1);
        } else if (!breakLine()) {
          return;
        }
      }
      // A word wider than the line is never split: it overflows.
      append(w.Text, plainStart + w.Offset);
    }
    trailingSpace = S.Text.endsWith(QLatin1Char(' '));
    const auto length = static_cast<std::int32_t>(S.Text.size());
    if (S.IsLineBreak) {
      const std::int32_t breakPos = plainStart + length;
      // A break at the very start has no segment to mark, so an empty one is added to carry it.
      if (fDrawSegments.empty()) append(QString(), breakPos);
      TRichTextDrawSegment& last = fDrawSegments.back();
      last.IsLineBreak = true;
      // With several breaks in a row the segment keeps the position of the first.
      if (last.BreakPos < 0) last.BreakPos = breakPos;
      trailingSpace = false;
      if (!breakLine()) return;
    }
    plainStart += length + (S.IsLineBreak ? 1 : 0);
  }
  // The last line has not passed through breakLine, so it is aligned here.
  if (!fParsedSegments.empty()) alignLine(fParsedSegments.back().HorzAlign);
}

// ---------------------------------------------------------------- caret and selection

bool TKVNBaseRichText::CaretGeometry(std::int32_t aPlainPos, std::int64_t& aX, std::int64_t& aTop,
                                     std::int64_t& aLength)
{
  if (fDrawSegments.empty()) return false;
  const TRichTextDrawSegment& last = fDrawSegments.back();
  if (aPlainPos >= GetPlainText().size() && last.IsLineBreak) {
    // On the empty line after the final break, where the last line starts.
    std::size_t first = fDrawSegments.size() - 1;
    while (first > 0 && fDrawSegments[first - 1].bY == last.bY) --first;
    aX = fDrawSegments[first].bX;
    aTop = last.bY + num::Round(static_cast<long double>(fInterline) * last.Height);
    // The caret length is scaled by fRatio, as the font sizes in the SVG are; the position is not.
    aLength = num::Round(last.Height * fRatio);
    return true;
  }
  std::int32_t seg = 0;
  std::int32_t offset = 0;
  // A position that no segment covers puts the caret at the start of the first segment.
  if (!GetSegmentAtPlainPos(aPlainPos, seg, offset)) seg = offset = 0;
  const TRichTextDrawSegment& s = fDrawSegments[static_cast<std::size_t>(seg)];
  // The x is the segment's left edge plus the measured width of the characters before the caret:
  // offset 3 in Hello adds the width of Hel.
  aX = s.bX + (offset > 0 ? MeasureText(RunFont(FormatAt(s.FormatIdx)), s.Text.left(offset)) : 0);
  aTop = s.bY;
  aLength = num::Round(s.Height * fRatio);
  return true;
}

std::vector<TZORRect> TKVNBaseRichText::SelectionGeometry(std::int32_t aStart, std::int32_t aEnd)
{
  std::vector<TZORRect> rects;
  if (aStart == aEnd || fDrawSegments.empty()) return rects;
  if (aStart > aEnd) std::swap(aStart, aEnd);
  // Both ends are found as the caret finds its position.
  std::int32_t startSeg = 0, startOffset = 0, endSeg = 0, endOffset = 0;
  SegmentAtPlainPos(fDrawSegments, aStart, startSeg, startOffset);
  SegmentAtPlainPos(fDrawSegments, aEnd, endSeg, endOffset);

  // No line has been measured yet; lineTop then changes whenever the loop reaches another line.
  std::int64_t lineTop = -1;
  std::int64_t lineHeight = 0;
  for (std::int32_t i = startSeg; i <= endSeg; ++i) {
    const TRichTextDrawSegment& s = fDrawSegments[static_cast<std::size_t>(i)];
    if (s.bY != lineTop) {
      // The line's height: its largest ascent and largest descent.
      lineTop = s.bY;
      std::int64_t ascent = 0, descent = 0;
      // Looks at the whole line, including segments outside the selection, so the rectangles on
      // one line share one height.
      for (const TRichTextDrawSegment& o : fDrawSegments) {
        if (o.bY != lineTop) continue;
        const TZORFontMeasure m = MeasureFont(RunFont(FormatAt(o.FormatIdx)));
        ascent = std::max<std::int64_t>(ascent, m.Ascent);
        descent = std::max<std::int64_t>(descent, m.Descent);
      }
      lineHeight = ascent + descent > 0 ? ascent + descent : s.Height;
    }
    const TZORTextFont font = RunFont(FormatAt(s.FormatIdx));
    const auto length = static_cast<std::int32_t>(s.Text.size());
    // The first segment starts at its offset, the last stops at its offset, and those between are
    // taken whole. A piece without width gives no rectangle.
    const std::int32_t m = i == startSeg ? startOffset : 0;
    const std::int32_t n = i == endSeg ? endOffset : length;
    const std::int64_t x1 = s.bX + (m > 0 ? MeasureText(font, s.Text.left(m)) : 0);
    const std::int64_t x2 = x1 + (n > m ? MeasureText(font, s.Text.mid(m, n - m)) : 0);
    if (x2 > x1) rects.push_back(TZORRect::Create(x1, lineTop, x2, lineTop + lineHeight));
  }
  return rects;
}

// ---------------------------------------------------------------- SVG

void TKVNBaseRichText::WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor,
                                bool attrID)
{
  SvgBox(svg, ExportType, Factor);
  // The box is written even when there is no text to follow it.
  if (fText.isEmpty() || fDrawSegments.empty()) return;
  QString id;
  SvgIdAttribute(attrID, id);
  const auto num = [&](long double aValue) { return textitem::SvgNumber(ExportType, Factor, aValue); };
  float x0 = 0;
  float y0 = 0;
  SvgOrigin(x0, y0);
  // The lines are aligned in the width the layout gave them, along the text
  // whatever its turn.
  std::int64_t lineWidth = AreaWidth();
  if (lineWidth < 1) lineWidth = BaseScaleWidth();
  const long double AW = lineWidth / 1000.0L;
  const QString fontName = XmlEscape(fFontName);
  // This fills only the angle. The two markers left are filled with each line's own x and y, so
  // every line turns about its own start point.
  const QString rotate = fAngle == TZORAngle::ag0
                             ? QString()
                             : QStringLiteral(" transform=\"rotate(-%1 %2 %3)\"").arg(90 * Ord(fAngle));

  QString element;
  bool open = false;
  std::int64_t openY = 0;
  long double lineX = 0;
  const std::size_t n = fDrawSegments.size();
  for (std::size_t i = 0; i < n; ++i) {
    const TRichTextDrawSegment& seg = fDrawSegments[i];
    const TRichTextFormat& F = FormatAt(seg.FormatIdx);
    const long double Wd = seg.Width / 1000.0L;
    const long double Hd = seg.Height / 1000.0L;
    const long double by = seg.bY / 1000.0L;
    // A new bY means a new line: the text element collected so far is closed and written before
    // the next is begun.
    if (open && seg.bY != openY) {
      svg << element + QStringLiteral("</text>");
      open = false;
    }
    if (!open) {
      std::int64_t width = 0;
      for (std::size_t k = i; k < n && fDrawSegments[k].bY == seg.bY; ++k) width += fDrawSegments[k].Width;
      lineX = 0;
      if (seg.HorzAlign == TZORHorzAlign::haCenter)
        lineX = (AW - width / 1000.0L) / 2;
      else if (seg.HorzAlign == TZORHorzAlign::haRight)
        lineX = AW - width / 1000.0L;
      // Matches the layout, which does not shift a line wider than the area.
      if (lineX < 0) lineX = 0;
      // The y of SVG text is its baseline, taken here as 0.8 of the font size below the line's
      // top: a top of 5 and a size of 4 give 8.2.
      const long double lineY = by + Hd * 0.8L;
      long double x = x0 + lineX;
      long double y = y0 + lineY;
      // Turns the offset along the line and the offset across the lines about the origin. At ag90
      // the text runs upwards, so lineX is subtracted from y while lineY moves x to the right.
      switch (fAngle) {
        case TZORAngle::ag0: break;
        case TZORAngle::ag90:
          x = x0 + lineY;
          y = y0 - lineX;
          break;
        case TZORAngle::ag180:
          x = x0 - lineX;
          y = y0 - lineY;
          break;
        case TZORAngle::ag270:
          x = x0 - lineY;
          y = y0 + lineX;
          break;
      }
      const QString sx = num(x);
      const QString sy = num(y);
      // Blanks are segments of their own, and the preserve setting keeps a viewer from collapsing
      // them.
      element = QStringLiteral("<text") + id + QStringLiteral(" x=\"") + sx + QStringLiteral("\" y=\"") + sy +
                QStringLiteral("\"") + (rotate.isEmpty() ? QString() : rotate.arg(sx, sy)) +
                QStringLiteral(" font-family=\"") + fontName + QStringLiteral("\" font-size=\"") +
                num(fFontHeight / 1000.0L * fRatio) + QStringLiteral("\" ") + SvgFill(fFontColor, true) +
                QStringLiteral(" xml:space=\"preserve\">");
      open = true;
      openY = seg.bY;
    }

    QString a;
    if (F.FontName != fFontName) a += QStringLiteral(" font-family=\"") + XmlEscape(F.FontName) + QLatin1Char('"');
    if (F.FontSize != fFontHeight)
      a += QStringLiteral(" font-size=\"") + num(F.FontSize / 1000.0L * fRatio) + QLatin1Char('"');
    if (F.Bold && !fBold) a += QStringLiteral(" font-weight=\"bold\"");
    if (F.Italic && !fItalic) a += QStringLiteral(" font-style=\"italic\"");
    const bool underline = F.Underline && !fUnderline;
    const bool strike = F.Strikeout && !fStrikeout;
    if (underline || strike)
      a += QStringLiteral(" text-decoration=\"") +
           (underline && strike ? QStringLiteral("underline line-through")
                                : underline ? QStringLiteral("underline") : QStringLiteral("line-through")) +
           QLatin1Char('"');
    if (F.FontColor != fFontColor) a += QLatin1Char(' ') + SvgFill(F.FontColor, true);

    // The top byte is the opacity: 0xFFFF0000 is drawn, 0x00FF0000 is not.
    if (F.BackColor != 0 && (F.BackColor >> 24) != 0) {
      // The background turns with the text.
      long double rx = x0 + lineX, ry = y0 + by, rw = Wd, rh = Hd;
      // A rectangle is placed by its top left corner, so the turned cases also subtract its
      // extent. A piece 20 wide and 4 high at offset 10, 5 becomes at ag90 a box 4 wide and 20
      // high at x0 + 5, y0 - 30.
      switch (fAngle) {
        case TZORAngle::ag0: break;
        case TZORAngle::ag90:
          rx = x0 + by;
          ry = y0 - lineX - Wd;
          rw = Hd;
          rh = Wd;
          break;
        case TZORAngle::ag180:
          rx = x0 - lineX - Wd;
          ry = y0 - by - Hd;
          break;
        case TZORAngle::ag270:
          rx = x0 - by - Hd;
          ry = y0 + lineX;
          rw = Hd;
          rh = Wd;
          break;
      }
      // Written at once, while the line's text is still being collected in element, so the
      // background comes earlier in the SVG and is painted beneath the text.
      svg << QStringLiteral("<rect x=\"") + num(rx) + QStringLiteral("\" y=\"") + num(ry) +
                 QStringLiteral("\" width=\"") + num(rw) + QStringLiteral("\" height=\"") + num(rh) +
                 QStringLiteral("\" ") + SvgFill(F.BackColor, true) + QStringLiteral(" stroke=\"none\"/>");
    }
    element += QStringLiteral("<tspan") + a + QLatin1Char('>') + XmlEscape(seg.Text) + QStringLiteral("</tspan>");
    // Moves on after every segment, so that the next background starts where this one ends.
    lineX += Wd;
  }
  if (open) svg << element + QStringLiteral("</text>");
}
