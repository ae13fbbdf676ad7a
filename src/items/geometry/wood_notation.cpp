#include "items/geometry/wood_notation.h"

#include "document/data_parse.h"
#include "foundation/format.h"
#include "foundation/text.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QString Trimmed(QStringView aText)
{
  return TrimBlanks(aText).toString();
}

// The lines of the text, split at CR, LF or CR LF; the index is the line
// number less one.
QStringList Lines(const QString& aText)
{
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = aText.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = aText[i];
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
    lines << aText.mid(start, i - start);
    if (c == QLatin1Char('\r') && i + 1 < n && aText[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  lines << aText.mid(start);
  return lines;
}

[[noreturn]] void ConversionError(const QString& aText, const QString& aVariable)
{
  throw EWoodNotationError(QStringLiteral("Error converting \"%1\" to number in variable %2").arg(aText, aVariable));
}

// A number of the notation: a decimal comma is read as a point; sign and
// exponent are allowed. Values that are not finite are refused as well.
double ToNumber(const QString& aText, const QString& aVariable)
{
  QString text = aText;
  text.replace(QLatin1Char(','), QLatin1Char('.'));
  double value = 0;
  if (!TryReadFloat(text, TZORFormatSettings::Invariant(), value) || !std::isfinite(value))
    ConversionError(aText, aVariable);
  return value;
}

// A size is kept in single precision: a number beyond its range is refused
// rather than stored as infinity.
float ToSize(const QString& aText, const QString& aVariable)
{
  const double value = ToNumber(aText, aVariable);
  if (std::fabs(value) > std::numeric_limits<float>::max()) ConversionError(aText, aVariable);
  return static_cast<float>(value);
}

// The texts of the drill point and slot readers, which differ only in words.
struct TElementKind {
  const char* quoteMissing;
  const char* what;  // in "Missing closing quote on ..."
  const char* commaMissing;
  int count;
  const char* countError;  // with %1 the count found
  const char* variables[6];
};

const TElementKind kDrill = {
    "Error in drill point format: closing quote missing",
    "drill point",
    "Error in drill point format: comma missing after name",
    4,
    // Two zero-width spaces stand before "expected" in this message.
    "Drill point error: 4 numeric values \u200B\u200Bexpected, %1 found",
    {"drill X", "drill Y", "drill diameter", "drill depth", nullptr, nullptr}};

const TElementKind kSlot = {
    "Error in slot format: closing quotation mark missing",
    "slot",
    "Error in slot format: comma missing after name",
    6,
    "Slot error: 6 numeric values expected %1 found",
    {"slot X1", "slot Y1", "slot X2", "slot Y2", "slot diameter", "slot depth"}};

// Reads the value of a d or s line: a quoted name, a comma and the numbers
// of the kind, answered in aNumbers.
QString ReadElement(const QString& aValue, const TElementKind& aKind, std::vector<double>& aNumbers)
{
  const QChar quote = QLatin1Char('"');
  // The first quote from the second character on ends the name.
  const qsizetype q = aValue.indexOf(quote, 1);
  if (q < 0) throw EWoodNotationError(QString::fromUtf8(aKind.quoteMissing));
  const qsizetype open = aValue.indexOf(quote);
  const qsizetype close = aValue.indexOf(quote, open + 1);
  if (close < 0)
    throw EWoodNotationError(QStringLiteral("Missing closing quote on %1").arg(QLatin1String(aKind.what)));
  const QString name = aValue.mid(open + 1, close - open - 1);

  const QString rest = Trimmed(QStringView(aValue).mid(q + 1));
  if (!rest.startsWith(QLatin1Char(','))) throw EWoodNotationError(QString::fromUtf8(aKind.commaMissing));
  const QString list = Trimmed(QStringView(rest).mid(1));
  // A strict split: every comma separates, empty parts included; an empty
  // text has no parts.
  const QStringList parts = list.isEmpty() ? QStringList() : list.split(QLatin1Char(','));
  if (parts.size() != aKind.count)
    throw EWoodNotationError(QString::fromUtf8(aKind.countError).arg(parts.size()));
  aNumbers.clear();
  for (int i = 0; i < aKind.count; ++i)
    aNumbers.push_back(ToNumber(Trimmed(parts[i]), QString::fromUtf8(aKind.variables[i])));
  return name;
}

// The error of a line's name or value: one that names its line already
// passes as it is; the others get the line number in front.
[[noreturn]] void LineError(const EWoodNotationError& aError, int aLine, bool aNamesLine)
{
  if (aNamesLine) throw EWoodNotationError(aError.Message(), aLine);
  throw EWoodNotationError(QStringLiteral("Error on line %1: %2").arg(aLine).arg(aError.Message()), aLine);
}

}  // namespace

void ParseWoodNotation(const QString& aText, bool aDrillStyle, TWoodNotation& aResult)
{
  aResult.Drills.clear();
  aResult.Slots.clear();
  if (TrimBlanks(aText).isEmpty()) return;
  aResult.Width = 0;
  aResult.Length = 0;
  aResult.Height = 0;
  aResult.Mirror = false;

  std::vector<TDrillPoint> drills;
  std::vector<TSlot> cuts;
  std::vector<double> v;
  const QStringList lines = Lines(aText);
  for (int index = 0; index < lines.size(); ++index) {
    const int n = index + 1;
    const QString line = Trimmed(lines[index]);
    if (line.isEmpty()) continue;
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0)
      throw EWoodNotationError(QStringLiteral("Error on line %1: missing separator \":\" in \"%2\"").arg(n).arg(line),
                               n);
    const QString name = Trimmed(QStringView(line).left(colon));
    const QString value = Trimmed(QStringView(line).mid(colon + 1));
    if (name.isEmpty()) throw EWoodNotationError(QStringLiteral("Error on line %1: empty variable name").arg(n), n);
    if (value.isEmpty())
      throw EWoodNotationError(QStringLiteral("Error at line %1: empty value for variable \"%2\"").arg(n).arg(name), n);

    bool namesLine = true;
    try {
      const QChar first = name[0];
      const bool single = name.size() == 1;
      const auto invalid = [&](const char* aText) {
        throw EWoodNotationError(QString::fromUtf8(aText).arg(n).arg(name));
      };
      if (first == QLatin1Char('w')) {
        if (!single) invalid("Error at line %1: invalid width variable \"%2\"");
        namesLine = false;
        aResult.Width = ToSize(value, QStringLiteral("width"));
      } else if (first == QLatin1Char('l')) {
        if (!single) invalid("Error at line %1: invalid length variable \"%2\"");
        namesLine = false;
        aResult.Length = ToSize(value, QStringLiteral("length"));
      } else if (first == QLatin1Char('h')) {
        if (!single) invalid("Error at line %1: invalid height variable \"%2\"");
        namesLine = false;
        if (!aDrillStyle) aResult.Height = ToSize(value, QStringLiteral("height"));
      } else if (first == QLatin1Char('f')) {
        if (!single) invalid("Error on line %1: invalid f1 variable \"%2\"");
        aResult.Mirror = value == QLatin1String("1");
      } else if (first == QLatin1Char('d')) {
        if (!single) invalid("Error on line %1: invalid drill variable \"%2\"");
        if (!aDrillStyle)
          throw EWoodNotationError(
              QStringLiteral("Error on line %1: drill variable \"d\" only allowed in drill styles").arg(n));
        namesLine = false;
        TDrillPoint drill;
        drill.Name = ReadElement(value, kDrill, v);
        drill.X = aResult.Width - v[0];
        drill.Y = aResult.Mirror ? aResult.Length - v[1] : v[1];
        drill.Diameter = v[2];
        drill.Depth = v[3];
        drills.push_back(std::move(drill));
      } else if (first == QLatin1Char('s')) {
        if (!single) invalid("Error at line %1: invalid slot variable \"%2\"");
        if (!aDrillStyle)
          throw EWoodNotationError(
              QStringLiteral("Error on line %1: slot variable \"s\" only allowed in drill styles").arg(n));
        namesLine = false;
        TSlot slot;
        slot.Name = ReadElement(value, kSlot, v);
        const double width = aResult.Width, length = aResult.Length;
        slot.X1 = std::min(width - v[0], width);
        slot.Y1 = std::min(v[1], length);
        slot.X2 = std::min(width - v[2], width);
        slot.Y2 = std::min(v[3], length);
        slot.Diameter = v[4];
        slot.Depth = v[5];
        cuts.push_back(std::move(slot));
      } else {
        throw EWoodNotationError(QStringLiteral("Error at line %1: unknown variable \"%2\"").arg(n).arg(name));
      }
    } catch (const EWoodNotationError& e) {
      LineError(e, n, namesLine);
    }
  }

  if (aResult.Width == 0) throw EWoodNotationError(QStringLiteral("The width needs to be defined (w)"));
  if (aResult.Length == 0) throw EWoodNotationError(QStringLiteral("The length has yet to be defined (l)"));
  if (aDrillStyle) aResult.Height = 0;
  aResult.Drills = std::move(drills);
  aResult.Slots = std::move(cuts);
}
