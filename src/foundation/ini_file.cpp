/*
 * Turns INI text into an ordered list of sections, each with its entries in order, and turns that
 * list back into text. Load hands a file's bytes to Parse, which feeds each line to SectionFor or
 * Append; SetValue goes through the same two, so the indexes grow with the list. fEntryIndex runs
 * parallel to fSections, and both indexes hold positions, which stay valid because nothing is
 * removed or reordered.
 */
#include "foundation/ini_file.h"

#include "foundation/errors.h"
#include "foundation/file_io.h"
#include "foundation/text.h"

#include <QStringDecoder>

#include <new>

namespace {

QString Named(const QString& aSourceName)
{
  return aSourceName.isEmpty() ? QStringLiteral("the INI text") : QStringLiteral("\"%1\"").arg(aSourceName);
}

}  // namespace

TZORIniFile TZORIniFile::Parse(const QByteArray& aUtf8, const QString& aSourceName)
{
  QByteArrayView bytes(aUtf8);
  // A byte-order mark only at the start of the file; anywhere else U+FEFF is
  // text and stays.
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
  if (bytes.contains('\0')) throw EZORReadError(QStringLiteral("%1 is not a text file").arg(Named(aSourceName)));
  TZORIniFile ini;
  // Points into fSections, which may reallocate when a section is added; the only call that adds
  // one here also reassigns this pointer.
  TSection* current = nullptr;
  int lineNumber = 0;
  qsizetype pos = 0;
  // Stateless, so a sequence cut off by a line end is an error in that line. The BOM flag keeps
  // U+FEFF at the start of a later line as text.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  while (pos < bytes.size()) {
    // Lines end at LF, CR LF or a lone CR.
    qsizetype end = pos;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
    const QByteArrayView rawLine = bytes.sliced(pos, end - pos);
    // After an unterminated last line this is size + 1, which still ends the loop.
    pos = end + ((end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n') ? 2 : 1);
    ++lineNumber;
    const QString decoded = decoder.decode(rawLine);
    if (decoder.hasError())
      throw EZORReadError(QStringLiteral("%1, line %2: the text is not UTF-8").arg(Named(aSourceName)).arg(lineNumber));
    // A view into decoded, which must outlive it.
    const QStringView line = TrimBlanks(decoded);
    if (line.isEmpty() || line.startsWith(u';')) continue;
    if (line.startsWith(u'[')) {
      if (!line.endsWith(u']'))
        throw EZORReadError(QStringLiteral("%1, line %2: the section name lacks its closing bracket")
                                .arg(Named(aSourceName))
                                .arg(lineNumber));
      // "[ Main ]" has 8 characters; the middle 6, trimmed, give "Main".
      current = &ini.SectionFor(TrimBlanks(line.mid(1, line.size() - 2)).toString());
      continue;
    }
    if (current == nullptr) continue;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) continue;
    ini.Append(*current, TrimBlanks(line.first(eq)).toString(), TrimBlanks(line.mid(eq + 1)).toString());
  }
  return ini;
}

TZORIniFile TZORIniFile::Load(const QString& aFileName)
{
  // Outside the try, so errors from reading pass through unchanged.
  const QByteArray bytes = ReadRegularFile(aFileName);
  try {
    return Parse(bytes, aFileName);
  } catch (const std::bad_alloc&) {
    throw EZORReadError(QStringLiteral("Cannot read \"%1\": not enough memory").arg(aFileName));
  }
}

QString TZORIniFile::SectionKey(QStringView aName)
{
  // Folded code point by code point, as a comparison ignoring case folds them.
  QString key;
  key.reserve(aName.size());
  // Whole code points, so that letters stored as surrogate pairs fold too.
  for (const char32_t c : aName.toUcs4()) key.append(QChar::fromUcs4(QChar::toCaseFolded(c)));
  return key;
}

const TZORIniFile::TSection* TZORIniFile::Section(const QString& aName) const
{
  const auto it = fSectionIndex.constFind(SectionKey(aName));
  return it == fSectionIndex.cend() ? nullptr : &fSections[it.value()];
}

TZORIniFile::TSection& TZORIniFile::SectionFor(const QString& aName)
{
  const QString key = SectionKey(aName);
  if (const auto it = fSectionIndex.constFind(key); it != fSectionIndex.cend()) return fSections[it.value()];
  // Taken before the push, the size is the new section's position.
  fSectionIndex.insert(key, fSections.size());
  fSections.push_back(TSection{aName, {}});
  fEntryIndex.emplace_back();
  return fSections.back();
}

void TZORIniFile::Append(TSection& aSection, QString aName, QString aValue)
{
  // aSection must be an element of fSections, not a copy, since its address gives its position.
  const auto section = static_cast<std::size_t>(&aSection - fSections.data());
  QHash<QString, std::size_t>& names = fEntryIndex[section];
  // Must precede the append, which moves aName away. For a=1, b=2, a=3 the index holds a at 0 and
  // b at 1.
  if (!names.contains(aName)) names.insert(aName, aSection.Entries.size());
  aSection.Entries.emplace_back(std::move(aName), std::move(aValue));
}

QString TZORIniFile::Value(const QString& aSection, const QString& aName, const QString& aDefault) const
{
  const TSection* s = Section(aSection);
  if (s == nullptr) return aDefault;
  // The index knows first lines, so the last one is sought from the back.
  for (auto it = s->Entries.rbegin(); it != s->Entries.rend(); ++it)
    if (it->first == aName) return it->second;
  return aDefault;
}

void TZORIniFile::SetValue(const QString& aSection, const QString& aName, const QString& aValue)
{
  TSection& s = SectionFor(aSection);
  const QHash<QString, std::size_t>& names = fEntryIndex[static_cast<std::size_t>(&s - fSections.data())];
  if (const auto it = names.constFind(aName); it != names.cend()) {
    s.Entries[it.value()].second = aValue;
    return;
  }
  Append(s, aName, aValue);
}

QByteArray TZORIniFile::ToUtf8() const
{
  // Only stored entries come out: comments and lines without '=' that Parse skipped are not
  // written.
  QString text;
  for (std::size_t i = 0; i < fSections.size(); ++i) {
    if (i > 0) text += QLatin1Char('\n');
    text += QLatin1Char('[') + fSections[i].Name + QLatin1String("]\n");
    for (const TEntry& e : fSections[i].Entries) text += e.first + QLatin1Char('=') + e.second + QLatin1Char('\n');
  }
  return text.toUtf8();
}

void TZORIniFile::Save(const QString& aFileName) const
{
  WriteFileSafely(aFileName, ToUtf8());
}
