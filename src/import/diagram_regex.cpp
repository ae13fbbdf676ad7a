#include "import/diagram_regex.h"

#include "import/diagram_model.h"

namespace {
// Backtracking steps and heap (KiB) one match may use: far beyond what a
// line of a diagram needs, far below what would stall the program.
constexpr const char* kLimits = "(*LIMIT_MATCH=5000000)(*LIMIT_HEAP=65536)";
}  // namespace

TZORDiagRegex::TZORDiagRegex(const char* aPattern, int aOptions)
{
  // Word characters are the engine's default (ASCII), as for every pattern here.
  QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption;
  if ((aOptions & IgnoreCase) != 0) options |= QRegularExpression::CaseInsensitiveOption;
  if ((aOptions & MultiLine) != 0) options |= QRegularExpression::MultilineOption;
  fRegex.setPattern(QLatin1String(kLimits) + QString::fromUtf8(aPattern));
  fRegex.setPatternOptions(options);
  if (!fRegex.isValid())
    throw EZORDiagramParseError(QStringLiteral("Internal pattern error: %1").arg(fRegex.errorString()));
}

namespace {
void DiagRegexTooComplex(std::int32_t aLine)
{
  const QString where = aLine > 0 ? QStringLiteral(" at line %1").arg(aLine) : QString();
  throw EZORDiagramParseError(
      QStringLiteral("DIAGRAM_TOO_COMPLEX%1: The text is too complex to read; nothing was loaded.").arg(where));
}
}  // namespace

QRegularExpressionMatch TZORDiagRegex::Match(const QString& aText, std::int32_t aLine) const
{
  QRegularExpressionMatch m = fRegex.match(aText);
  if (!m.isValid()) DiagRegexTooComplex(aLine);
  return m;
}

QRegularExpressionMatch TZORDiagRegex::MatchView(QStringView aText, std::int32_t aLine) const
{
  QRegularExpressionMatch m = fRegex.match(aText);
  if (!m.isValid()) DiagRegexTooComplex(aLine);
  return m;
}

QRegularExpressionMatch TZORDiagRegex::MatchCheckedView(QStringView aText, std::int32_t aLine) const
{
  QRegularExpressionMatch m = fRegex.match(aText, 0, QRegularExpression::NormalMatch,
                                           QRegularExpression::DontCheckSubjectStringMatchOption);
  if (!m.isValid()) DiagRegexTooComplex(aLine);
  return m;
}

void TZORDiagRegex::CheckText(QStringView aText, std::int32_t aLine)
{
  // The engine refuses such a text as a whole, whatever the pattern.
  if (!aText.isValidUtf16()) DiagRegexTooComplex(aLine);
}

QString TZORDiagRegex::Replace(const QString& aText, const QString& aAfter, std::int32_t aLine) const
{
  QString result;
  qsizetype from = 0;
  // The first match has the engine read the whole text for broken
  // characters; a match from where another ended (between two characters)
  // need not have it read the rest again, which for a line of many matches
  // would cost the rest of the line for each.
  bool checked = false;
  while (from <= aText.size()) {
    const QRegularExpressionMatch m =
        fRegex.match(aText, from, QRegularExpression::NormalMatch,
                     checked ? QRegularExpression::DontCheckSubjectStringMatchOption
                             : QRegularExpression::NoMatchOption);
    if (!m.isValid()) DiagRegexTooComplex(aLine);
    if (!m.hasMatch()) break;
    result += QStringView(aText).mid(from, m.capturedStart() - from);
    result += aAfter;
    // An empty match moves on by one unit so the scan always ends; that may
    // fall inside a character, so the engine checks again.
    if (m.capturedLength() == 0) {
      if (m.capturedEnd() < aText.size()) result += aText[m.capturedEnd()];
      from = m.capturedEnd() + 1;
      checked = false;
    } else {
      from = m.capturedEnd();
      checked = true;
    }
  }
  if (from < aText.size()) result += QStringView(aText).mid(from);
  return result;
}
