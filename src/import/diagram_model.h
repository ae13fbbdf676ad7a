#pragma once
// Diagrams written as text: the model both notations' parsers fill and the
// layouts read, the text routines the parsers share, the choice of notation
// and the parse entry.
//
// The model knows nothing of documents or drawing. Line numbers in
// diagnostics are 1-based lines of the whole text (0: no single line).

#include "foundation/enums.h"
#include "foundation/errors.h"
#include "foundation/types.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class TZORDiagramKind : std::uint8_t { dkFlowChart, dkSequence, dkMindMap, dkIshikawa };
enum class TZORFlowDirection : std::uint8_t { fdTopDown, fdLeftRight };
enum class TZORDiagEdgeArrow : std::uint8_t { eaArrow, eaNone, eaCross, eaCircle, eaRhombus, eaFillRhombus };
enum class TZORSeqEventType : std::uint8_t { seMessage, seNote };
enum class TZORSeqArrow : std::uint8_t { saFilled, saOpen, saCross, saNone };
enum class TZORDiagramDiagnosticSeverity : std::uint8_t { dsInfo, dsWarning, dsError };

// A node ID, or an end of an edge, as the model keeps it: its text and a
// hash of it. Most IDs are a text of their own. A file tree's IDs are paths,
// each its folder's path and one name more, and the paths one line of the
// text names are all starts of that line's longest path: they share its
// text, each keeping its own length, and each hash is its folder's taken one
// name further. A path of n folders so holds the characters of one path, not
// of n growing ones, and neither adding nor finding its nodes reads a path
// through. An ID reads as its text, and IDs compare by their texts.
class TZORDiagId {
public:
  TZORDiagId() = default;
  // An ID of its own (implicit: parsers name their nodes by texts).
  TZORDiagId(const QString& aText);
  TZORDiagId(const char* aText) : TZORDiagId(QString::fromUtf8(aText)) {}

  // The ID of aPath's first aLength characters, where this ID is the first
  // size() of them: only the characters in between are hashed.
  TZORDiagId Longer(const QString& aPath, qsizetype aLength) const;

  QStringView View() const { return QStringView(fText).first(fSize); }
  // The text: a copy only for an ID that is the start of a longer text.
  QString Text() const { return fSize == fText.size() ? fText : fText.first(fSize); }
  operator QString() const { return Text(); }
  bool isEmpty() const { return fSize == 0; }
  qsizetype size() const { return fSize; }
  std::string toStdString() const { return View().toString().toStdString(); }

  // IDs that share their text compare without reading it.
  friend bool operator==(const TZORDiagId& a, const TZORDiagId& b)
  {
    return a.fHash == b.fHash && a.fSize == b.fSize && (a.View().data() == b.View().data() || a.View() == b.View());
  }
  friend bool operator!=(const TZORDiagId& a, const TZORDiagId& b) { return !(a == b); }
  friend bool operator==(const TZORDiagId& a, QStringView b) { return a.View() == b; }
  friend bool operator==(const TZORDiagId& a, const QString& b) { return a.View() == QStringView(b); }
  friend bool operator==(const QString& a, const TZORDiagId& b) { return b == a; }
  friend bool operator==(const TZORDiagId& a, const char* b) { return a == QString::fromUtf8(b); }
  friend bool operator!=(const TZORDiagId& a, const QString& b) { return !(a == b); }
  friend bool operator!=(const QString& a, const TZORDiagId& b) { return !(b == a); }
  friend std::size_t qHash(const TZORDiagId& aId, std::size_t aSeed = 0) noexcept { return qHash(aId.fHash, aSeed); }

private:
  QString fText;  // the ID's text, or a longer one the ID is the start of
  qsizetype fSize = 0;
  std::uint64_t fHash = 0;
};

struct TZORDiagNode {
  TZORDiagId ID;
  std::int32_t InId = 0;  // the document item a layout made for the node
  QString Text;
  TZORFlowType Shape = TZORFlowType::ftProcess;
  bool HasShape = false;
  std::int8_t Side = 0;  // mind map: negative is left of the root
  TAlphaColor BackColor = 0;
  bool HasBackColor = false;
};

struct TZORDiagEdge {
  TZORDiagId FromID, ToID;
  QString Text;
  bool Dotted = false;
  TZORDiagEdgeArrow FromArrow = TZORDiagEdgeArrow::eaNone;
  TZORDiagEdgeArrow Arrow = TZORDiagEdgeArrow::eaArrow;
};

struct TZORSeqParticipant {
  QString ID, Display;
};

struct TZORSeqEvent {
  TZORSeqEventType EventType = TZORSeqEventType::seMessage;
  QString FromActor, ToActor, Text;
  bool Dotted = false;
  TZORSeqArrow Arrow = TZORSeqArrow::saFilled;
  QString NotePosition;  // notes: "right of", "left of" or "over"
};

struct TZORDiagramDiagnostic {
  TZORDiagramDiagnosticSeverity Severity = TZORDiagramDiagnosticSeverity::dsInfo;
  std::int32_t Line = 0;
  QString Code;         // fixed upper-case identifier
  QString MessageText;  // English sentence
  QString SourceText;   // the offending line as read, or empty
};

// What opening an import file (a diagram text, Gantt charts among them, or
// GML or GPX geodata) made of it: whether it drew, whether the drawing took
// the place of the document's content (a diagram: a new, unsaved document),
// and what the one reading of the text noted, in the order met.
struct TZORImportResult {
  bool Drawn = false;
  bool Replaced = false;
  std::vector<TZORDiagramDiagnostic> Notes;
};

// A strict parse that met a warning or an error, and a text that cannot be
// read at all (too large, or too complex for the pattern engine).
class EZORDiagramParseError : public EZORError {
public:
  using EZORError::EZORError;
};

class TKVNDiagramModel {
public:
  TKVNDiagramModel() = default;

  void Clear();

  TZORDiagramKind Kind() const { return fKind; }
  void SetKind(TZORDiagramKind aValue) { fKind = aValue; }
  TZORFlowDirection Direction() const { return fDirection; }
  void SetDirection(TZORFlowDirection aValue) { fDirection = aValue; }
  const QString& Title() const { return fTitle; }
  void SetTitle(const QString& aValue) { fTitle = aValue; }

  const std::vector<TZORDiagNode>& Nodes() const { return fNodes; }
  // Parsers that need a start decoration other than none append here.
  std::vector<TZORDiagEdge>& Edges() { return fEdges; }
  const std::vector<TZORDiagEdge>& Edges() const { return fEdges; }
  const std::vector<TZORSeqParticipant>& Participants() const { return fParticipants; }
  const std::vector<TZORSeqEvent>& SeqEvents() const { return fSeqEvents; }
  const std::vector<TZORDiagramDiagnostic>& Diagnostics() const { return fDiagnostics; }

  // Adds a node or merges it into the node of the same ID: the first
  // explicit shape wins (with its label), a later plain mention never erases
  // a label, and a label given later replaces one that was only the ID.
  // Side and back colour of a known node never change. Answers the 0-based
  // position; -1 (nothing added) for an empty ID.
  std::int32_t AddNode(const TZORDiagId& aID, const QString& aText, TZORFlowType aShape, bool aHasShape,
                       std::int8_t aSide, TAlphaColor aBackColor, bool aHasBackColor);
  std::int32_t NodeIndexOf(const TZORDiagId& aID) const;
  void SetNodeInId(const TZORDiagId& aID, std::int32_t aInId);
  std::int32_t GetNodeInId(const TZORDiagId& aID) const;
  // Start decoration none; nothing unless both ends are given. Makes no nodes.
  void AddEdge(const TZORDiagId& aFrom, const TZORDiagId& aTo, const QString& aText, bool aDotted,
               TZORDiagEdgeArrow aArrow);
  // A new ID shows aDisplay (or the ID); a known one takes a display text
  // that is given and differs from its ID. IDs compare exactly (case
  // included); finding one takes constant time.
  void AddParticipant(const QString& aID, const QString& aDisplay);
  // Position of the participant of that ID in Participants(); -1 when absent.
  std::int32_t ParticipantIndexOf(const QString& aID) const;
  void AddSeqEvent(const TZORSeqEvent& aEvent) { fSeqEvents.push_back(aEvent); }
  void AddDiagnostic(TZORDiagramDiagnosticSeverity aSeverity, std::int32_t aLine, const QString& aCode,
                     const QString& aMessage, const QString& aSource);
  bool HasDiagnostics(TZORDiagramDiagnosticSeverity aMinimumSeverity) const;

private:
  TZORDiagramKind fKind = TZORDiagramKind::dkFlowChart;
  TZORFlowDirection fDirection = TZORFlowDirection::fdTopDown;
  QString fTitle;
  std::vector<TZORDiagNode> fNodes;
  QHash<TZORDiagId, std::int32_t> fNodeIndex;
  std::vector<TZORDiagEdge> fEdges;
  std::vector<TZORSeqParticipant> fParticipants;
  QHash<QString, std::int32_t> fParticipantIndex;  // ID to position in fParticipants
  std::vector<TZORSeqEvent> fSeqEvents;
  std::vector<TZORDiagramDiagnostic> fDiagnostics;
};

// ---------------------------------------------------------------- shared text routines

// aText without white space and control characters at either end.
QString TrimDiagramText(const QString& aText);
// Labels, names and quoted IDs: trimmed, one pair of enclosing double quotes
// dropped, <br/>, <br> and \n made CR LF line breaks, &quot; and &amp;
// decoded once each, trimmed again.
QString UnescapeLabel(const QString& aText);
// The lines of a text: CR LF, LF and CR each end one line; empty lines stay,
// so element n - 1 is the line an editor numbers n.
QStringList SplitDiagramLines(const QString& aText);
// The first operator of the class-relation table (in table order, not text
// order) that occurs in the text, with its 1-based position. The o of "o--"
// and "--o" touching a letter, digit or "_" belongs to a name, not to the
// operator.
bool FindClassRelation(const QString& aText, QString& aOperator, std::int32_t& aPosition);
// PlantUML-like when an @start line of that notation occurs, else Mermaid-like.
TZORDiagramFormat DetectDiagramFormat(const QString& aText);
// By extension: .mmd, .mermaid; .puml, .plantuml, .pu, .iuml, .wsd; else auto.
TZORDiagramFormat DiagramFormatFromFileName(const QString& aFileName);
// The file name patterns of the extensions above, for an open dialog.
QStringList DiagramFileNamePatterns();
// A Gantt text, in any of its notations: these go to the Gantt loader, never
// to the diagram parsers.
bool IsGanttDiagramText(const QString& aText);

// A diagram file read whole: UTF-8 (a byte-order mark skipped), or
// Windows-1252 when the bytes are not valid UTF-8. A file that cannot be
// read raises EZORReadError.
QString ReadDiagramFile(const QString& aFileName);

// The longest text a parse accepts, in UTF-16 units.
inline constexpr qsizetype kMaxDiagramText = 8 * 1024 * 1024;
// Raises EZORDiagramParseError for a text longer than that.
void CheckDiagramTextSize(const QString& aText);

// Parses a text into a new model; dgAuto picks the notation from the text.
// A model with neither nodes nor participants gets the error
// DIAGRAM_EMPTY_RESULT. A strict parse raises EZORDiagramParseError at the
// first warning or error ("CODE at line N: message", the line part only
// for lines from 1 on). Both modes raise for a text longer than
// kMaxDiagramText or one the pattern engine cannot finish: such a text is
// not read at all, rather than read as if it held nothing.
std::unique_ptr<TKVNDiagramModel> ParseDiagram(const QString& aText, TZORDiagramFormat aFormat, bool aStrict = false);

// "CODE at line N: message" (no line part for line 0).
QString DiagnosticMessage(const TZORDiagramDiagnostic& aDiagnostic);
