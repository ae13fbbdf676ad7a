/*
 * Trims and compares text in place through views, without allocating. Case folding covers A to Z
 * alone, so accented letters must match exactly.
 */
#include "foundation/text.h"

namespace {

char16_t LowerAscii(char16_t c) noexcept
{
  return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

}  // namespace

QStringView TrimBlanks(QStringView aText) noexcept
{
  qsizetype first = 0;
  qsizetype last = aText.size();
  while (first < last && aText[first].unicode() <= 0x20) ++first;
  while (last > first && aText[last - 1].unicode() <= 0x20) --last;
  // The result points into the caller's characters, which must outlive it.
  return aText.mid(first, last - first);
}

bool SameTextAscii(QStringView a, QStringView b) noexcept
{
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i].unicode()) != LowerAscii(b[i].unicode())) return false;
  return true;
}
