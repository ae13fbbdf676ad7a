/*
 * Turns the text of a diagram into a model of nodes, edges, participants and events, and holds the
 * text helpers around that step. ParseDiagram checks the size, settles the notation, has one
 * parser fill a new model and then judges the diagnostics. Nodes and participants each live in a
 * vector with a hash index from ID to position, and the two must change together. Node IDs carry a
 * rolling hash, so a longer path is hashed only from where its folder's path ends.
 */
#include "import/diagram_model.h"

#include "foundation/codepage.h"
#include "foundation/file_io.h"
#include "import/diagram_regex.h"
#include "import/mermaid_parser.h"
#include "import/plantuml_parser.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

// ---------------------------------------------------------------- node IDs

namespace {

// IDs hash as polynomials in a base drawn once a process, modulo the prime
// 2^61 - 1, so that a path's hash is its folder's taken one name further.
constexpr std::uint64_t kDiagIdPrime = (std::uint64_t{1} << 61) - 1;

// The low 61 bits plus the high 3 leave the value unchanged modulo the prime, since 2^61 is 1
// there. The sum is at most the prime plus 7, so one subtraction brings any 64-bit input below the
// prime; 2^61 gives 1 and the prime itself gives 0.
std::uint64_t DiagIdReduce(std::uint64_t aValue)
{
  aValue = (aValue & kDiagIdPrime) + (aValue >> 61);
  return aValue >= kDiagIdPrime ? aValue - kDiagIdPrime : aValue;
}

// The base is fixed at first use, because hashes kept in IDs compare only when they were made with
// the same one. It lies between 2^20 and 2^60, so it is never 0 and stays below the prime.
std::uint64_t DiagIdBase()
{
  // From Qt's hash seed, so that QT_HASH_SEED makes runs repeat; well above
  // any UTF-16 unit.
  static const std::uint64_t base = [] {
    const auto seed = static_cast<std::uint64_t>(QHashSeed::globalSeed());
    return (std::uint64_t{1} << 20) | (DiagIdReduce(seed * 0x9E3779B97F4A7C15ULL) >> 1);
  }();
  return base;
}

// Each UTF-16 unit makes the hash hash * base + unit + 1, so extending the hash of "a" by "/b"
// gives that of "a/b". aHash must already be below the prime.
std::uint64_t DiagIdExtend(std::uint64_t aHash, QStringView aText)
{
  const std::uint64_t base = DiagIdBase();
  for (const QChar c : aText) {
    // The product can need about 121 bits; folding its upper part onto the lower 61 bits fits 64
    // bits again.
    const unsigned __int128 product = static_cast<unsigned __int128>(aHash) * base;
    const std::uint64_t folded = DiagIdReduce(static_cast<std::uint64_t>(product & kDiagIdPrime) +
                                              static_cast<std::uint64_t>(product >> 61));
    // The 1 added keeps a leading U+0000 from leaving the hash at 0, that of the empty text.
    aHash = DiagIdReduce(folded + c.unicode() + 1);
  }
  return aHash;
}

}  // namespace

// Hashing from 0 over the whole text gives the value Longer reaches step by step, so an ID built
// either way finds the same node.
TZORDiagId::TZORDiagId(const QString& aText) : fText(aText), fSize(aText.size()), fHash(DiagIdExtend(0, aText)) {}

// Nothing checks that aPath begins with this ID: a wrong path would give a hash that does not
// belong to its text. aLength must lie between size() and aPath's length. From "src", a length of
// 10 in "src/import/a.h" gives "src/import" and hashes just "/import".
TZORDiagId TZORDiagId::Longer(const QString& aPath, qsizetype aLength) const
{
  TZORDiagId id;
  id.fText = aPath;
  id.fSize = aLength;
  id.fHash = DiagIdExtend(fHash, QStringView(aPath).sliced(fSize, aLength - fSize));
  return id;
}

// ---------------------------------------------------------------- model

void TKVNDiagramModel::Clear()
{
  // Each list is emptied with its index; a position left behind would point past the end of the
  // emptied vector.
  fNodes.clear();
  fNodeIndex.clear();
  fEdges.clear();
  fParticipants.clear();
  fParticipantIndex.clear();
  fSeqEvents.clear();
  fDiagnostics.clear();
  fTitle.clear();
  fKind = TZORDiagramKind::dkFlowChart;
  fDirection = TZORFlowDirection::fdTopDown;
}

std::int32_t TKVNDiagramModel::AddNode(const TZORDiagId& aID, const QString& aText, TZORFlowType aShape,
                                       bool aHasShape, std::int8_t aSide, TAlphaColor aBackColor,
                                       bool aHasBackColor)
{
  if (aID.isEmpty()) return -1;
  if (const auto it = fNodeIndex.constFind(aID); it != fNodeIndex.constEnd()) {
    TZORDiagNode& node = fNodes[static_cast<std::size_t>(*it)];
    // A plain "A" followed by a shaped mention takes that shape, and its label unless it is empty.
    // A second explicit shape goes to the branch below, where it can at most replace a label that
    // is still the ID.
    if (aHasShape && !node.HasShape) {
      node.Shape = aShape;
      node.HasShape = true;
      if (!aText.isEmpty()) node.Text = aText;
    } else if (node.Text == node.ID && !aText.isEmpty() && aText != aID) {
      node.Text = aText;
    }
    return *it;
  }
  TZORDiagNode node;
  node.ID = aID;
  // An explicit shape with an empty label stays blank; a plain mention shows its ID instead.
  node.Text = !aText.isEmpty() ? aText : aHasShape ? QString() : aID.Text();
  node.Shape = aShape;
  node.HasShape = aHasShape;
  node.Side = aSide;
  node.BackColor = aBackColor;
  node.HasBackColor = aHasBackColor;
  // Nodes are appended and never removed one by one, so a position stays valid until Clear.
  const auto position = static_cast<std::int32_t>(fNodes.size());
  fNodes.push_back(std::move(node));
  fNodeIndex.insert(aID, position);
  return position;
}

std::int32_t TKVNDiagramModel::NodeIndexOf(const TZORDiagId& aID) const { return fNodeIndex.value(aID, -1); }

void TKVNDiagramModel::SetNodeInId(const TZORDiagId& aID, std::int32_t aInId)
{
  if (const std::int32_t i = NodeIndexOf(aID); i >= 0) fNodes[static_cast<std::size_t>(i)].InId = aInId;
}

// 0 stands both for an unknown ID and for a node that has no item yet.
std::int32_t TKVNDiagramModel::GetNodeInId(const TZORDiagId& aID) const
{
  const std::int32_t i = NodeIndexOf(aID);
  return i >= 0 ? fNodes[static_cast<std::size_t>(i)].InId : 0;
}

void TKVNDiagramModel::AddEdge(const TZORDiagId& aFrom, const TZORDiagId& aTo, const QString& aText, bool aDotted,
                               TZORDiagEdgeArrow aArrow)
{
  // Edges keep IDs, not positions, so an end may be named before its node exists. After an empty
  // end the last element of Edges() is still an earlier edge.
  if (aFrom.isEmpty() || aTo.isEmpty()) return;
  fEdges.push_back({aFrom, aTo, aText, aDotted, TZORDiagEdgeArrow::eaNone, aArrow});
}

void TKVNDiagramModel::AddParticipant(const QString& aID, const QString& aDisplay)
{
  if (aID.isEmpty()) return;
  // IDs are unique and never change, so the index names the one match the
  // list would give.
  if (const auto it = fParticipantIndex.constFind(aID); it != fParticipantIndex.constEnd()) {
    // A display text equal to the ID counts as none, so a later plain mention keeps the name given
    // before.
    if (!aDisplay.isEmpty() && aDisplay != aID) fParticipants[static_cast<std::size_t>(*it)].Display = aDisplay;
    return;
  }
  // The size is read before the append, which makes it the new entry's position.
  fParticipantIndex.insert(aID, static_cast<std::int32_t>(fParticipants.size()));
  fParticipants.push_back({aID, aDisplay.isEmpty() ? aID : aDisplay});
}

std::int32_t TKVNDiagramModel::ParticipantIndexOf(const QString& aID) const
{
  return fParticipantIndex.value(aID, -1);
}

void TKVNDiagramModel::AddDiagnostic(TZORDiagramDiagnosticSeverity aSeverity, std::int32_t aLine,
                                     const QString& aCode, const QString& aMessage, const QString& aSource)
{
  fDiagnostics.push_back({aSeverity, aLine, aCode, aMessage, aSource});
}

// Relies on the severities being declared in rising order: info, warning, error.
bool TKVNDiagramModel::HasDiagnostics(TZORDiagramDiagnosticSeverity aMinimumSeverity) const
{
  return std::any_of(fDiagnostics.begin(), fDiagnostics.end(),
                     [aMinimumSeverity](const TZORDiagramDiagnostic& d) { return d.Severity >= aMinimumSeverity; });
}

// ---------------------------------------------------------------- text routines

namespace {
bool IsTrimmed(QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; }
}  // namespace

QString TrimDiagramText(const QString& aText)
{
  qsizetype b = 0, e = aText.size();
  while (b < e && IsTrimmed(aText[b])) ++b;
  while (e > b && IsTrimmed(aText[e - 1])) --e;
  // For a text of blanks only, b has reached e and the result is empty.
  return aText.mid(b, e - b);
}

QString UnescapeLabel(const QString& aText)
{
  QString s = TrimDiagramText(aText);
  // The length test keeps a lone quote from counting as both the opening and the closing one.
  if (s.size() >= 2 && s.front() == u'"' && s.back() == u'"') s = s.mid(1, s.size() - 2);
  const QString crlf = QStringLiteral("\r\n");
  s.replace(QLatin1String("<br/>"), crlf, Qt::CaseInsensitive);
  s.replace(QLatin1String("<br>"), crlf, Qt::CaseInsensitive);
  s.replace(QLatin1String("\\n"), crlf, Qt::CaseSensitive);
  s.replace(QLatin1String("&quot;"), QStringLiteral("\""), Qt::CaseInsensitive);
  // Decoded last, so "&amp;quot;" ends as the text "&quot;" and is not decoded a second time.
  s.replace(QLatin1String("&amp;"), QStringLiteral("&"), Qt::CaseInsensitive);
  return TrimDiagramText(s);
}

QStringList SplitDiagramLines(const QString& aText)
{
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = aText.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = aText[i];
    if (c != u'\r' && c != u'\n') continue;
    lines.append(aText.mid(start, i - start));
    // Skips the LF of a CR LF pair, which would otherwise add an empty line: "a\r\nb\n" gives "a"
    // and "b".
    if (c == u'\r' && i + 1 < n && aText[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  // A text ending in a line break has no further line.
  if (start < n || n == 0) lines.append(aText.mid(start));
  return lines;
}

bool FindClassRelation(const QString& aText, QString& aOperator, std::int32_t& aPosition)
{
  // Longer operators stand before the "--" and ".." they contain; otherwise "A <|-- B" would be
  // found as "--". As it is, "<|--" is found there at position 3.
  static const char* const kOperators[] = {"<|--", "--|>", "<|..", "..|>", "*--", "--*", "o--",
                                           "--o",  "<--",  "-->",  "<..",  "..>", "--",  ".."};
  // A name character touching the o of an aggregation is part of the name:
  // "Zoo-->B" links Zoo to B, it is not "Zo" aggregating ">B".
  const auto isNameChar = [&aText](qsizetype aAt) {
    return aAt >= 0 && aAt < aText.size() && (aText[aAt].isLetterOrNumber() || aText[aAt] == u'_');
  };
  for (const char* op : kOperators) {
    const QLatin1String opText(op);
    // A rejected "o" does not end the search: later places and then later operators are tried.
    // "Zoo-->B" so gives "-->" at position 4, and "A--other" gives "--" at position 2.
    for (qsizetype at = aText.indexOf(opText); at >= 0; at = aText.indexOf(opText, at + 1)) {
      if (opText == QLatin1String("o--") && isNameChar(at - 1)) continue;
      if (opText == QLatin1String("--o") && isNameChar(at + 3)) continue;
      aOperator = QString::fromLatin1(op);
      aPosition = static_cast<std::int32_t>(at + 1);
      return true;
    }
  }
  aOperator.clear();
  aPosition = 0;
  return false;
}

// Any text without such a start mark, an empty one included, counts as Mermaid. The word boundary
// keeps a longer word such as "@startumlx" from matching.
TZORDiagramFormat DetectDiagramFormat(const QString& aText)
{
  static const TZORDiagRegex start(
      R"(@start(?:uml|mindmap|gantt|wbs|json|yaml|chronology|salt|ebnf|regex|files|ditaa|chen)\b)",
      TZORDiagRegex::IgnoreCase);
  return start.Contains(aText) ? TZORDiagramFormat::dgPlantUML : TZORDiagramFormat::dgMermaid;
}

namespace {
struct TExtension {
  const char* Suffix;
  TZORDiagramFormat Format;
};
// Serves both the choice by file name and the dialog patterns. Suffixes need their dot and lower
// case, as they are compared with a lower-cased extension.
constexpr TExtension kExtensions[] = {
    {".mmd", TZORDiagramFormat::dgMermaid},   {".mermaid", TZORDiagramFormat::dgMermaid},
    {".puml", TZORDiagramFormat::dgPlantUML}, {".plantuml", TZORDiagramFormat::dgPlantUML},
    {".pu", TZORDiagramFormat::dgPlantUML},   {".iuml", TZORDiagramFormat::dgPlantUML},
    {".wsd", TZORDiagramFormat::dgPlantUML}};
}  // namespace

TZORDiagramFormat DiagramFormatFromFileName(const QString& aFileName)
{
  // Dropping the folder first keeps a dot in "v1.2/readme" from being taken for an extension.
  const QString name = QFileInfo(aFileName).fileName();
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot < 0) return TZORDiagramFormat::dgAuto;
  const QString ext = name.mid(dot).toLower();
  for (const TExtension& e : kExtensions)
    if (ext == QLatin1String(e.Suffix)) return e.Format;
  return TZORDiagramFormat::dgAuto;
}

QStringList DiagramFileNamePatterns()
{
  QStringList patterns;
  for (const TExtension& e : kExtensions) patterns << QLatin1Char('*') + QLatin1String(e.Suffix);
  return patterns;
}

// The Mermaid keyword may open any line after blanks, not just the first; within a line it does
// not count.
bool IsGanttDiagramText(const QString& aText)
{
  static const TZORDiagRegex plantGantt(R"(@startgantt\b)", TZORDiagRegex::IgnoreCase);
  static const TZORDiagRegex mermaidGantt(R"(^\s*gantt\b)", TZORDiagRegex::IgnoreCase | TZORDiagRegex::MultiLine);
  return plantGantt.Contains(aText) || mermaidGantt.Contains(aText);
}

QString ReadDiagramFile(const QString& aFileName)
{
  QByteArray bytes = ReadRegularFile(aFileName);
  QByteArrayView view(bytes);
  if (view.startsWith("\xEF\xBB\xBF")) view = view.sliced(3);
  // Stateless makes a sequence cut off at the end of the file an error, rather than a rest held
  // back for a next call.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // The conversion runs when the result is assigned to the QString, so hasError may be asked only
  // afterwards.
  QString text = utf8.decode(view);
  if (!utf8.hasError()) return text;
  return cp1252::Decode(bytes);
}

// ---------------------------------------------------------------- parse entry

QString DiagnosticMessage(const TZORDiagramDiagnostic& aDiagnostic)
{
  const QString line = aDiagnostic.Line >= 1 ? QStringLiteral(" at line %1").arg(aDiagnostic.Line) : QString();
  // One arg call fills all three places in a single pass, so a "%2" within the message text stays
  // as it is.
  return QStringLiteral("%1%2: %3").arg(aDiagnostic.Code, line, aDiagnostic.MessageText);
}

void CheckDiagramTextSize(const QString& aText)
{
  if (aText.size() > kMaxDiagramText)
    throw EZORDiagramParseError(
        QStringLiteral("DIAGRAM_TOO_LARGE: The text has %1 characters, more than the %2 a diagram may have; "
                       "nothing was loaded.")
            .arg(aText.size())
            .arg(kMaxDiagramText));
}

std::unique_ptr<TKVNDiagramModel> ParseDiagram(const QString& aText, TZORDiagramFormat aFormat, bool aStrict)
{
  // Comes before the detection, so that no pattern runs over a text that is too long.
  CheckDiagramTextSize(aText);
  if (aFormat == TZORDiagramFormat::dgAuto) aFormat = DetectDiagramFormat(aText);
  auto model = std::make_unique<TKVNDiagramModel>();
  if (aFormat == TZORDiagramFormat::dgPlantUML) {
    TKVNPlantUMLParser::Parse(aText, *model);
  } else {
    TKVNMermaidParser::Parse(aText, *model);
  }
  // Added before the strict check, so a strict parse also raises for an empty result. An earlier
  // warning is still the one reported, as this error comes last in the list.
  if (model->Nodes().empty() && model->Participants().empty())
    model->AddDiagnostic(TZORDiagramDiagnosticSeverity::dsError, 0, QStringLiteral("DIAGRAM_EMPTY_RESULT"),
                         QStringLiteral("The diagram did not produce any renderable element."), QString());
  if (aStrict)
    for (const TZORDiagramDiagnostic& d : model->Diagnostics())
      if (d.Severity != TZORDiagramDiagnosticSeverity::dsInfo) throw EZORDiagramParseError(DiagnosticMessage(d));
  return model;
}
