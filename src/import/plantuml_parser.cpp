// The PlantUML-like notation: the line filter, the choice of the family, and
// the sequence, activity and state readers (the structural families are in
// plantuml_structure.cpp, the special ones in plantuml_special.cpp).

#include "import/plantuml_parser.h"

#include "foundation/enums.h"
#include "import/c4_parser.h"
#include "import/diagram_model.h"
#include "import/diagram_regex.h"
#include "import/plantuml_special.h"

#include <QRegularExpressionMatch>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace plantuml {

namespace {

// Keywords are matched without regard to case; patterns that hold no keyword leave this option
// out.
constexpr int kPumlCi = TZORDiagRegex::IgnoreCase;

// A name in a statement: a quoted text or a word with dots.
#define PUML_NAME R"re(("[^"]+"|[\w.]+))re"

struct TPumlFamilyStart {
  const char* Pattern;
  TFamily Family;
};

// Families that only their start line selects; tested on the whole text,
// in this order, before any line is looked at.
TFamily PumlFamilyFromStartLine(const QString& aText)
{
  // The patterns are not anchored, so the start line may stand anywhere in the text. "@startuml"
  // has no entry, as it does not settle the family; the content decides through DetectKind.
  static const TPumlFamilyStart kStarts[] = {
      {R"(@start(?:mindmap|wbs)\b)", TFamily::fkMindMap}, {R"(@startchronology\b)", TFamily::fkChronology},
      {R"(@start(?:json|yaml)\b)", TFamily::fkData},      {R"(@startsalt\b)", TFamily::fkSalt},
      {R"(@start(?:ebnf|regex)\b)", TFamily::fkGrammar},  {R"(@startfiles\b)", TFamily::fkFiles},
      {R"(@startditaa\b)", TFamily::fkDitaa},             {R"(@startchen\b)", TFamily::fkChen},
      {R"(@startgantt\b)", TFamily::fkGantt}};
  static const std::vector<TZORDiagRegex> regexes = [] {
    std::vector<TZORDiagRegex> list;
    for (const TPumlFamilyStart& s : kStarts) list.emplace_back(s.Pattern, kPumlCi);
    return list;
  }();
  // Table order decides, not text order, should a text hold several of these start lines.
  for (std::size_t i = 0; i < regexes.size(); ++i)
    if (regexes[i].Contains(aText)) return kStarts[i].Family;
  return TFamily::fkNone;
}

// The lines the families read: trimmed, without blank lines, comments,
// start and end lines, preprocessor lines and display directives; a title
// line sets the model's title instead.
QStringList PumlKeptLines(const QString& aText, TKVNDiagramModel& aModel)
{
  static const TZORDiagRegex startEnd(R"(^@(?:start|end))", kPumlCi);
  // The \b keeps longer words out, so a line like "showcase -> B: hi" is not taken for the
  // directive "show".
  static const TZORDiagRegex directive(R"(^(skinparam|hide|show|scale|autonumber|header|footer|caption)\b)",
                                       kPumlCi);
  static const TZORDiagRegex title(R"(^title\s+(.*)$)", kPumlCi);
  // The kept lines close up and lose their original positions, so an index into this list is not a
  // line number of the text.
  QStringList kept;
  const QStringList lines = SplitDiagramLines(aText);
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString s = lines[i].trimmed();
    const auto lineNo = static_cast<std::int32_t>(i + 1);
    if (s.isEmpty() || s.startsWith(u'\'') || s.startsWith(u'!') || startEnd.Contains(s, lineNo) ||
        directive.Contains(s, lineNo))
      continue;
    if (const QRegularExpressionMatch m = title.Match(s, lineNo); m.hasMatch()) {
      aModel.SetTitle(UnescapeLabel(m.captured(1)));
      continue;
    }
    kept << s;
  }
  return kept;
}

// The comparison respects case, so the caller passes lower-cased text and the prefixes must be
// written in lower case too.
bool PumlStartsWithAny(const QString& aLower, std::initializer_list<const char*> aPrefixes)
{
  for (const char* p : aPrefixes)
    if (aLower.startsWith(QLatin1String(p))) return true;
  return false;
}

}  // namespace

// Answers the family of the first line that settles one; the order of the tests decides when a
// line fits several. Participants and messages are weaker evidence, since other notations use them
// as well: they set a flag and the search goes on. "actor Bob" followed by "class A" is therefore
// a structure diagram, while "actor Bob" alone is a sequence.
TFamily DetectKind(const QStringList& aLines)
{
  static const TZORDiagRegex chronology(R"(^\[[^\]]+\]\s+happens\s+on\s+)", kPumlCi);
  static const TZORDiagRegex dataKey(R"re(^"[^"]+"\s*:)re", kPumlCi);
  static const TZORDiagRegex c4(
      R"(^(Person|Person_Ext|System|System_Ext|SystemDb|SystemDb_Ext|Container|Container_Ext|ContainerDb|ContainerDb_Ext|Component|Component_Ext|ComponentDb|ComponentDb_Ext|Deployment_Node|Rel)\s*\()",
      kPumlCi);
  static const TZORDiagRegex timing(R"(^(robust|concise|clock|binary|analog|digital)\s+)", kPumlCi);
  static const TZORDiagRegex network(R"(^nwdiag\s*\{?)", kPumlCi);
  static const TZORDiagRegex relation(R"(^Rel_\w+\s*\()", kPumlCi);
  // The markers must be followed by white space and some text, directly or after a bracketed part
  // and an underscore, so "** Child" fits and "--> B" does not.
  static const TZORDiagRegex mindMap(R"(^(\*+|[+-]+)(?:\[[^\]]+\])?_?\s+\S)");
  static const TZORDiagRegex activityWord(R"(^(start|stop|end)\s*$)", kPumlCi);
  static const TZORDiagRegex activityAction(R"(^:.*;\s*$)");
  static const TZORDiagRegex activityBlock(R"(^(if|while|repeat)\s*\()", kPumlCi);
  static const TZORDiagRegex state(R"(^state\s)", kPumlCi);
  static const TZORDiagRegex participant(R"(^(participant|actor)\s)", kPumlCi);
  // Messages in either direction: "A -> B: t" and "B <-- A: t" alike.
  static const TZORDiagRegex message(R"(^)" PUML_NAME R"(\s*(?:-{1,2}>{1,2}[xo]?|[xo]?<{1,2}-{1,2})\s*)" PUML_NAME
                                     R"(\s*:)");
  bool sequenceSeen = false;
  for (const QString& line : aLines) {
    const QString s = line.trimmed();
    if (s.isEmpty()) continue;
    const QString lower = s.toLower();
    if (chronology.Contains(s)) return TFamily::fkChronology;
    // A lone opening brace or bracket, or a quoted key with a colon, is how JSON-like data shows
    // itself.
    if (s == QLatin1String("{") || s == QLatin1String("[") || dataKey.Contains(s)) return TFamily::fkData;
    if (c4.Contains(s)) return TFamily::fkC4;
    if (timing.Contains(s)) return TFamily::fkTiming;
    if (network.Contains(s)) return TFamily::fkNetwork;
    if (relation.Contains(s)) return TFamily::fkRelations;
    // The trailing blank in each prefix makes it a whole word, so "classes" does not count as
    // "class".
    if (PumlStartsWithAny(lower, {"class ", "interface ", "abstract class ", "enum ", "annotation ", "component ",
                                  "usecase ", "node ", "cloud ", "artifact ", "folder ", "frame ", "rectangle ",
                                  "queue ", "package ", "object ", "map ", "json ", "file ", "storage ", "card ",
                                  "agent "}))
      return TFamily::fkStructure;
    if (mindMap.Contains(s)) return TFamily::fkMindMap;
    if (activityWord.Contains(s) || activityAction.Contains(s) || activityBlock.Contains(s))
      return TFamily::fkActivity;
    if (s.contains(QLatin1String("[*]")) || state.Contains(s)) return TFamily::fkState;
    if (participant.Contains(s)) {
      sequenceSeen = true;
      continue;
    }
    // Going on to the next line here also keeps a message's arrow away from FindClassRelation,
    // which is asked last and whose success would settle on a structure diagram.
    if (message.Contains(s)) {
      sequenceSeen = true;
      continue;
    }
    // Required by the call; the question here is just whether a relation was found, so neither
    // value is used.
    QString op;
    std::int32_t at = 0;
    if (FindClassRelation(s, op, at)) return TFamily::fkStructure;
  }
  return sequenceSeen ? TFamily::fkSequence : TFamily::fkNone;
}

// ---------------------------------------------------------------- sequence

void ParseSequence(const QStringList& aLines, TKVNDiagramModel& aModel)
{
  aModel.SetKind(TZORDiagramKind::dkSequence);
  static const TZORDiagRegex participant(
      R"(^(?:participant|actor|boundary|control|entity|database|collections)\s+)" PUML_NAME
      R"((?:\s+as\s+([\w.]+))?\s*(?:#\w+)?$)",
      kPumlCi);
  // Each PUML_NAME brings one capture group of its own, which shifts the numbers: 1 is the sender,
  // 2 the dashes, 3 the head, 4 a cross or circle, 5 the receiver and 6 the text. A changed macro
  // or pattern means renumbering the captures below.
  static const TZORDiagRegex message(R"(^)" PUML_NAME R"(\s*(--?)(>>|>)([xo]?)\s*)" PUML_NAME R"(\s*:\s*(.*)$)");
  // The same message written from its receiver: "B <-- A: t" is A's message.
  static const TZORDiagRegex reversed(R"(^)" PUML_NAME R"(\s*([xo]?)(<<|<)(--?)\s*)" PUML_NAME
                                      R"(\s*:\s*(.*)$)");
  static const TZORDiagRegex note(
      R"(^note\s+(right of|left of|over)\s+)" PUML_NAME R"(\s*(?:,\s*)" PUML_NAME R"(\s*)?:\s*(.*)$)", kPumlCi);
  // While set, each line up to "end note" is note text, even one that looks like a message or a
  // declaration.
  bool inNote = false;
  TZORSeqEvent pending;
  QString noteText;
  // Shared by both writing directions; the callers sort out who sends, so aFrom is the sender
  // whichever side of the arrow it stood on.
  const auto addMessage = [&](const QString& aFrom, const QString& aTo, const QString& aText, bool aDotted,
                              bool aOpen, bool aCross) {
    TZORSeqEvent e;
    e.EventType = TZORSeqEventType::seMessage;
    e.FromActor = UnescapeLabel(aFrom);
    e.ToActor = UnescapeLabel(aTo);
    e.Text = UnescapeLabel(aText);
    e.Dotted = aDotted;
    // A cross outranks the head's form. The head ">>" means open here, whereas the Mermaid
    // sequence reader takes it as filled.
    e.Arrow = aCross ? TZORSeqArrow::saCross : aOpen ? TZORSeqArrow::saOpen : TZORSeqArrow::saFilled;
    aModel.AddParticipant(e.FromActor, QString());
    aModel.AddParticipant(e.ToActor, QString());
    aModel.AddSeqEvent(e);
  };
  for (const QString& line : aLines) {
    const QString s = line.trimmed();
    if (s.isEmpty()) continue;
    if (inNote) {
      if (s.compare(QLatin1String("end note"), Qt::CaseInsensitive) == 0) {
        inNote = false;
        pending.Text = noteText.trimmed();
        aModel.AddParticipant(pending.FromActor, QString());
        aModel.AddSeqEvent(pending);
      } else {
        // Lines are joined with CR LF, and the separator is left out before the first one.
        noteText += (noteText.isEmpty() ? QString() : QStringLiteral("\r\n")) + s;
      }
      continue;
    }
    const QString lower = s.toLower();
    // A note opener without a colon starts a block that runs to "end note". With a colon, as in
    // "note over A: hi", the text is on the same line and the note pattern further down takes it.
    if (!s.contains(u':')) {
      // The prefix in lower case with its trailing blank, then the position as the event stores
      // it.
      static const char* const kNoteOpeners[][2] = {
          {"note right of ", "right of"}, {"note left of ", "left of"}, {"note over ", "over"}};
      bool opened = false;
      for (const auto& opener : kNoteOpeners) {
        const QLatin1String prefix(opener[0]);
        if (!lower.startsWith(prefix)) continue;
        // Cut from s rather than from lower, so that the participant's name keeps its case.
        const QString rest = s.mid(prefix.size()).trimmed();
        // Reset first, because ToActor is set just for a note with a comma; a second name from an
        // earlier note would otherwise carry over.
        pending = TZORSeqEvent();
        pending.EventType = TZORSeqEventType::seNote;
        pending.NotePosition = QString::fromLatin1(opener[1]);
        const qsizetype comma = rest.indexOf(u',');
        pending.FromActor = UnescapeLabel(comma >= 0 ? rest.left(comma) : rest);
        if (comma >= 0) pending.ToActor = UnescapeLabel(rest.mid(comma + 1));
        noteText.clear();
        inNote = opened = true;
        break;
      }
      // The break above leaves just the loop over the openers, so this flag is what moves on to
      // the next line.
      if (opened) continue;
    }
    if (const QRegularExpressionMatch m = participant.Match(s); m.hasMatch()) {
      // With an alias, the alias is the ID and the name before it the display text: participant
      // "Web Shop" as W is registered as W, and messages refer to W.
      if (!m.captured(2).isEmpty())
        aModel.AddParticipant(m.captured(2), UnescapeLabel(m.captured(1)));
      else
        aModel.AddParticipant(UnescapeLabel(m.captured(1)), QString());
      continue;
    }
    if (const QRegularExpressionMatch m = message.Match(s); m.hasMatch()) {
      addMessage(m.captured(1), m.captured(5), m.captured(6), m.captured(2) == QLatin1String("--"),
                 m.captured(3) == QLatin1String(">>"), m.captured(4) == QLatin1String("x"));
      continue;
    }
    // Groups 1 and 5 change roles here. "B <-- A: t" captures B, "<", "--" and A, and becomes a
    // dotted message from A to B.
    if (const QRegularExpressionMatch m = reversed.Match(s); m.hasMatch()) {
      addMessage(m.captured(5), m.captured(1), m.captured(6), m.captured(4) == QLatin1String("--"),
                 m.captured(3) == QLatin1String("<<"), m.captured(2) == QLatin1String("x"));
      continue;
    }
    if (const QRegularExpressionMatch m = note.Match(s); m.hasMatch()) {
      TZORSeqEvent e;
      e.EventType = TZORSeqEventType::seNote;
      e.NotePosition = m.captured(1).toLower();
      e.FromActor = UnescapeLabel(m.captured(2));
      e.ToActor = UnescapeLabel(m.captured(3));
      e.Text = UnescapeLabel(m.captured(4));
      aModel.AddParticipant(e.FromActor, QString());
      aModel.AddSeqEvent(e);
    }
  }
}

// ---------------------------------------------------------------- activity

namespace {

// An edge that waits for the next node of the flow, its end.
struct TPumlPendingEdge {
  QString FromID, Text;
};

// An open if or while block.
struct TPumlBlock {
  bool IsWhile = false;
  // The node that else, endif and endwhile return to when they open or close a branch.
  QString DecisionID;
  std::vector<TPumlPendingEdge> MergeEnds;  // the then branch's ends, kept at else
  // Tells endif whether the decision still needs an edge of its own for the case where the
  // condition fails.
  bool HasElse = false;
};

}  // namespace

// Builds the graph in one pass. The pending list holds the open ends of the flow so far: a new
// node takes an edge from each of them and then, unless it is an end, becomes the open end itself.
// Blocks are kept on a stack, so if and while may nest.
void ParseActivity(const QStringList& aLines, TKVNDiagramModel& aModel)
{
  aModel.SetKind(TZORDiagramKind::dkFlowChart);
  aModel.SetDirection(TZORFlowDirection::fdTopDown);
  static const TZORDiagRegex start(R"(^start\s*$)", kPumlCi);
  static const TZORDiagRegex stop(R"(^(stop|end)\s*$)", kPumlCi);
  // The text is matched greedily up to the last closing character, so ":a; b;" gives the label "a;
  // b".
  static const TZORDiagRegex action(R"(^:(.*)[;\]\|]\s*$)");
  static const TZORDiagRegex ifLine(R"(^if\s*\((.*?)\)\s*then\s*(?:\((.*?)\))?\s*$)", kPumlCi);
  static const TZORDiagRegex elseLine(R"(^else\s*(?:\((.*?)\))?\s*$)", kPumlCi);
  static const TZORDiagRegex endifLine(R"(^endif\s*$)", kPumlCi);
  static const TZORDiagRegex whileLine(R"(^while\s*\((.*?)\)\s*(?:is\s*\((.*?)\))?\s*$)", kPumlCi);
  static const TZORDiagRegex endwhileLine(R"(^endwhile\s*(?:\((.*?)\))?\s*$)", kPumlCi);
  std::vector<TPumlPendingEdge> pending;
  std::vector<TPumlBlock> blocks;
  std::int32_t counter = 0;
  // IDs run n1, n2 and so on in order of creation, so two actions with the same text remain
  // separate nodes.
  const auto newNode = [&](const QString& aText, TZORFlowType aShape) {
    const QString id = QStringLiteral("n%1").arg(++counter);
    aModel.AddNode(id, aText, aShape, true, 0, 0, false);
    return id;
  };
  // Uses up the open ends. The caller has to add the next one itself, or the flow stops at this
  // node.
  const auto connectTo = [&](const QString& aID) {
    for (const TPumlPendingEdge& e : pending) aModel.AddEdge(e.FromID, aID, e.Text, false, TZORDiagEdgeArrow::eaArrow);
    pending.clear();
  };
  for (const QString& line : aLines) {
    const QString s = line.trimmed();
    if (s.isEmpty()) continue;
    if (start.Contains(s)) {
      const QString id = newNode(QString(), TZORFlowType::ftStart);
      // A start node takes no incoming edges: open ends from before are dropped and a new flow
      // begins here.
      pending.clear();
      pending.push_back({id, QString()});
    } else if (stop.Contains(s)) {
      // Leaves no open end. A branch that finishes with "stop" thus contributes nothing at endif,
      // and the flow goes on from the other branch alone.
      connectTo(newNode(QString(), TZORFlowType::ftEnd));
    } else if (const QRegularExpressionMatch m = action.Match(s); m.hasMatch()) {
      const QString id = newNode(UnescapeLabel(m.captured(1)), TZORFlowType::ftProcess);
      connectTo(id);
      pending.push_back({id, QString()});
    } else if (const QRegularExpressionMatch m = ifLine.Match(s); m.hasMatch()) {
      const QString id = newNode(UnescapeLabel(m.captured(1)), TZORFlowType::ftDecision);
      connectTo(id);
      blocks.push_back({false, id, {}, false});
      // The then label waits on the decision's open end and lands on the edge to the first node of
      // the branch.
      pending.push_back({id, UnescapeLabel(m.captured(2))});
    } else if (const QRegularExpressionMatch m = elseLine.Match(s); m.hasMatch()) {
      // An else whose innermost open block is missing or is a while has no decision to return to,
      // so the line is ignored.
      if (blocks.empty() || blocks.back().IsWhile) continue;
      // Sets the ends of the then branch aside; the flow starts again at the decision with the
      // else label.
      blocks.back().MergeEnds = pending;
      blocks.back().HasElse = true;
      pending.clear();
      pending.push_back({blocks.back().DecisionID, UnescapeLabel(m.captured(1))});
    } else if (endifLine.Contains(s)) {
      if (blocks.empty() || blocks.back().IsWhile) continue;
      // Copied, since popping the stack destroys the entry that back() refers to.
      const TPumlBlock block = blocks.back();
      blocks.pop_back();
      // Both branches now wait for the same next node. For if (ok?) then (yes), :A;, else (no),
      // :B;, endif, :C; the decision is n1, A is n2 and B is n3; n3 and n2 are pending here, and C
      // as n4 receives an edge from each.
      pending.insert(pending.end(), block.MergeEnds.begin(), block.MergeEnds.end());
      // Without an else the decision itself stays open, which yields the unlabelled edge that
      // bypasses the then branch.
      if (!block.HasElse) pending.push_back({block.DecisionID, QString()});
    } else if (const QRegularExpressionMatch m = whileLine.Match(s); m.hasMatch()) {
      const QString id = newNode(UnescapeLabel(m.captured(1)), TZORFlowType::ftDecision);
      connectTo(id);
      blocks.push_back({true, id, {}, false});
      pending.push_back({id, UnescapeLabel(m.captured(2))});
    } else if (const QRegularExpressionMatch m = endwhileLine.Match(s); m.hasMatch()) {
      if (blocks.empty() || !blocks.back().IsWhile) continue;
      const QString decision = blocks.back().DecisionID;
      blocks.pop_back();
      // The ends of the body lead back to the decision, and the loop is then left from there. For
      // while (more?) is (yes), :A;, endwhile (no) the edges are n1 to n2 with "yes" and n2 to n1,
      // and "no" waits for the next node.
      connectTo(decision);
      pending.push_back({decision, UnescapeLabel(m.captured(1))});
    }
  }
}

// ---------------------------------------------------------------- state

void ParseState(const QStringList& aLines, TKVNDiagramModel& aModel)
{
  aModel.SetKind(TZORDiagramKind::dkFlowChart);
  aModel.SetDirection(TZORFlowDirection::fdTopDown);
  // An opening brace is accepted but not evaluated: the lines of a composite state are read like
  // all others, into the same flat graph.
  static const TZORDiagRegex declaration(R"(^state\s+)" PUML_NAME R"((?:\s+as\s+([\w.]+))?\s*(\{)?\s*$)", kPumlCi);
  static const TZORDiagRegex transition(R"(^(\[\*\]|[\w.]+)\s*-{1,2}>\s*(\[\*\]|[\w.]+)\s*(?::\s*(.*))?$)");
  // Adds the node for one end of a transition and answers its ID. The mark "[*]" stands for the
  // start or the end depending on its side of the arrow, so the caller supplies the ID and shape;
  // transitions that leave "[*]" all share one start node ID, and those that enter it one end node
  // ID.
  const auto end = [&](const QString& aName, const char* aPseudoID, TZORFlowType aPseudoShape) {
    if (aName == QLatin1String("[*]")) {
      const QString id = QString::fromLatin1(aPseudoID);
      aModel.AddNode(id, QString(), aPseudoShape, true, 0, 0, false);
      return id;
    }
    aModel.AddNode(aName, QString(), TZORFlowType::ftProcess, false, 0, 0, false);
    return aName;
  };
  for (const QString& line : aLines) {
    const QString s = line.trimmed();
    if (s.isEmpty()) continue;
    if (const QRegularExpressionMatch m = declaration.Match(s); m.hasMatch()) {
      // Transitions refer to the alias, so it becomes the ID and the name turns into the label.
      // Without an alias the name is the ID and no label is passed.
      if (!m.captured(2).isEmpty())
        aModel.AddNode(m.captured(2), UnescapeLabel(m.captured(1)), TZORFlowType::ftProcess, true, 0, 0, false);
      else
        aModel.AddNode(UnescapeLabel(m.captured(1)), QString(), TZORFlowType::ftProcess, false, 0, 0, false);
    } else if (const QRegularExpressionMatch m = transition.Match(s); m.hasMatch()) {
      // "[*] --> Idle" runs from __start__ to Idle, and "Idle --> [*]" from Idle to __end__.
      const QString from = end(m.captured(1), "__start__", TZORFlowType::ftStart);
      const QString to = end(m.captured(2), "__end__", TZORFlowType::ftEnd);
      aModel.AddEdge(from, to, UnescapeLabel(m.captured(3)), false, TZORDiagEdgeArrow::eaArrow);
    }
  }
}

}  // namespace plantuml

#undef PUML_NAME

// ---------------------------------------------------------------- entry

void TKVNPlantUMLParser::Parse(const QString& aText, TKVNDiagramModel& aModel)
{
  using namespace plantuml;
  // Comes before the choice of the family, as DetectKind reads the kept lines; a title is thereby
  // set in the model whichever reader follows.
  const QStringList kept = PumlKeptLines(aText, aModel);
  // Asks the raw text, because the filter has already removed the start line from the kept lines.
  // A family found here takes precedence over what the content looks like.
  TFamily family = PumlFamilyFromStartLine(aText);
  if (family == TFamily::fkNone) {
    family = DetectKind(kept);
    if (family == TFamily::fkNone) {
      aModel.AddDiagnostic(TZORDiagramDiagnosticSeverity::dsWarning, 0, QStringLiteral("PLANTUML_KIND_FALLBACK"),
                           QStringLiteral("Diagram kind was not detected; sequence parsing was used as fallback."),
                           QString());
      family = TFamily::fkSequence;
    }
  }
  switch (family) {
  case TFamily::fkNone:
  // fkNone has been replaced by fkSequence above; its label keeps the switch complete over the
  // families.
  case TFamily::fkSequence: ParseSequence(kept, aModel); break;
  case TFamily::fkActivity: ParseActivity(kept, aModel); break;
  case TFamily::fkState: ParseState(kept, aModel); break;
  case TFamily::fkMindMap: ParseMindMapLines(kept, aModel); break;
  case TFamily::fkRelations: ParseRelations(kept, aModel); break;
  case TFamily::fkStructure: ParseStructure(kept, aModel); break;
  // The Mermaid parser passes the number of its first line here; 0 stands in its place because the
  // kept lines no longer sit at their original positions.
  case TFamily::fkC4: ParseC4Diagram(kept, aModel, 0); break;
  case TFamily::fkTiming: ParseTiming(kept, aModel); break;
  case TFamily::fkNetwork: ParseNetwork(kept, aModel); break;
  case TFamily::fkChronology: ParseChronology(kept, aModel); break;
  // Data, Ditaa and Gantt also receive the raw text, which still has the indentation and blank
  // lines that the filter took out.
  case TFamily::fkData: ParseData(aText, kept, aModel); break;
  case TFamily::fkSalt: ParseSalt(kept, aModel); break;
  case TFamily::fkGrammar: ParseGrammar(kept, aModel); break;
  case TFamily::fkFiles: ParseFiles(kept, aModel); break;
  case TFamily::fkDitaa: ParseDitaa(aText, kept, aModel); break;
  case TFamily::fkChen: ParseChen(kept, aModel); break;
  case TFamily::fkGantt: ParseGantt(aText, kept, aModel); break;
  }
}
