#include "foundation/ini_file.h"

#include "foundation/errors.h"
#include "foundation/text.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

QString Named(const QString& aSourceName)
{
  return aSourceName.isEmpty() ? QStringLiteral("the INI text") : QStringLiteral("\"%1\"").arg(aSourceName);
}

}  // namespace

TZORIniFile TZORIniFile::Parse(const QByteArray& aUtf8, const QString& aSourceName)
{
  QByteArrayView bytes(aUtf8);
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
  if (bytes.contains('\0')) throw EZORReadError(QStringLiteral("%1 is not a text file").arg(Named(aSourceName)));
  TZORIniFile ini;
  TSection* current = nullptr;
  int lineNumber = 0;
  qsizetype pos = 0;
  while (pos < bytes.size()) {
    // Lines end at LF, CR LF or a lone CR.
    qsizetype end = pos;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
    const QByteArrayView rawLine = bytes.sliced(pos, end - pos);
    pos = end + ((end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n') ? 2 : 1);
    ++lineNumber;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(rawLine);
    if (decoder.hasError())
      throw EZORReadError(QStringLiteral("%1, line %2: the text is not UTF-8").arg(Named(aSourceName)).arg(lineNumber));
    const QStringView line = TrimBlanks(decoded);
    if (line.isEmpty() || line.startsWith(u';')) continue;
    if (line.startsWith(u'[')) {
      if (!line.endsWith(u']'))
        throw EZORReadError(QStringLiteral("%1, line %2: the section name lacks its closing bracket")
                                .arg(Named(aSourceName))
                                .arg(lineNumber));
      current = &ini.SectionFor(TrimBlanks(line.mid(1, line.size() - 2)).toString());
      continue;
    }
    if (current == nullptr) continue;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) continue;
    current->Entries.emplace_back(TrimBlanks(line.first(eq)).toString(), TrimBlanks(line.mid(eq + 1)).toString());
  }
  return ini;
}

TZORIniFile TZORIniFile::Load(const QString& aFileName)
{
  QFile file(aFileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EZORReadError(QStringLiteral("Cannot read \"%1\": %2").arg(aFileName, file.errorString()));
  return Parse(file.readAll(), aFileName);
}

const TZORIniFile::TSection* TZORIniFile::Section(const QString& aName) const
{
  for (const TSection& s : fSections)
    if (s.Name.compare(aName, Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

TZORIniFile::TSection& TZORIniFile::SectionFor(const QString& aName)
{
  for (TSection& s : fSections)
    if (s.Name.compare(aName, Qt::CaseInsensitive) == 0) return s;
  fSections.push_back(TSection{aName, {}});
  return fSections.back();
}

QString TZORIniFile::Value(const QString& aSection, const QString& aName, const QString& aDefault) const
{
  const TSection* s = Section(aSection);
  if (s == nullptr) return aDefault;
  for (auto it = s->Entries.rbegin(); it != s->Entries.rend(); ++it)
    if (it->first == aName) return it->second;
  return aDefault;
}

void TZORIniFile::SetValue(const QString& aSection, const QString& aName, const QString& aValue)
{
  TSection& s = SectionFor(aSection);
  for (TEntry& e : s.Entries)
    if (e.first == aName) {
      e.second = aValue;
      return;
    }
  s.Entries.emplace_back(aName, aValue);
}

QByteArray TZORIniFile::ToUtf8() const
{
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
  QSaveFile file(aFileName);
  const QByteArray bytes = ToUtf8();
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw EZORError(QStringLiteral("Cannot write \"%1\": %2").arg(aFileName, file.errorString()));
}
