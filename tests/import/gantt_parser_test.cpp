// The Gantt reader in its three notations. Expected day serials are those of
// Python's datetime with the 1899-12-30 epoch, each stated with the
// expression that gives it: (date(Y, M, D) - date(1899, 12, 30)).days.

#include "import/gantt_parser.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

// (date(2024, 5, 20) - date(1899, 12, 30)).days == 45432
const QDate kGanttToday(2024, 5, 20);
constexpr TGanttDate kGanttTodaySerial = 45432;

TGanttParser ParseGanttAt(const QString& aText, QDate aToday = kGanttToday)
{
  TGanttParser parser([aToday] { return aToday; });
  parser.Parse(aText);
  return parser;
}

const TGanttElement& GanttTask(const TGanttParser& aParser, std::size_t aIndex)
{
  return *aParser.Elements().at(aIndex);
}

std::vector<QString> GanttCodes(const TGanttParser& aParser)
{
  std::vector<QString> codes;
  for (const TZORDiagramDiagnostic& d : aParser.Diagnostics()) codes.push_back(d.Code);
  return codes;
}

}  // namespace

TEST(GanttDates, SerialsAgreeWithPythonDatetime)
{
  const struct {
    const char* text;
    bool ok;
    TGanttDate serial;
  } cases[] = {
      {"2024-02-01", true, 45323},       // (date(2024, 2, 1) - date(1899, 12, 30)).days
      {"2024-02-29", true, 45351},       // leap day: (date(2024, 2, 29) - ...).days
      {"2024/03/01", true, 45352},       // "/" also separates
      {" 2024-1-1 ", true, 45292},       // trimmed; (date(2024, 1, 1) - ...).days
      {"2014-01-12", true, 41651},       // (date(2014, 1, 12) - ...).days
      {"9999-12-31", true, 2958465},     // (date(9999, 12, 31) - ...).days
      {"0001-01-01", true, -693593},     // (date(1, 1, 1) - ...).days
      {"2023-02-29", false, 0},          // no such day
      {"2024-13-01", false, 0},
      {"10000-01-01", false, 0},
      {"2024-01", false, 0},
      {"2024-01-01-01", false, 0},
      {"after a1", false, 0},
      {"2024-0x1-01", false, 0},
  };
  for (const auto& c : cases) {
    TGanttDate d = 0;
    EXPECT_EQ(ParseGanttDate(c.text, d), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(d, c.serial) << c.text;
    }
  }
  EXPECT_EQ(GanttSerialDate(45351), QDate(2024, 2, 29));
  EXPECT_EQ(GanttDateSerial(QDate(1899, 12, 30)), 0);
  EXPECT_EQ(GanttDaysBetween(45333, 45323), 10);
  EXPECT_EQ(GanttDaysBetween(45323, 45333.75), 10);
}

// ---------------------------------------------------------------- line notation

TEST(GanttLineNotation, FieldsLevelsAndTotals)
{
  const TGanttParser p = ParseGanttAt(
      "Quvarelin:Gantt:Old\n"
      "--> Orphan dropped\n"
      "  Quvarelin:Gantt:Plan  \n"
      "->T1 Build x [StartDate:01-02-2024] [EndDate:11-02-2024] #FF112233 [Priority:High] [Risk:Low] "
      "[Critical] [Cost:10]\n"
      "---> Orphan3 dropped\n"
      "--> T2 y [Cost:2.5]\n"
      "--->   T3   z   [Cost:0.00005]\n"
      "-> T4 w [Cost:5] [Risk:a:b]\n"
      "not a task\n");
  EXPECT_EQ(p.Title(), "Plan");
  ASSERT_EQ(p.Elements().size(), 2u);
  const TGanttElement& t1 = GanttTask(p, 0);
  EXPECT_EQ(t1.Alias(), "->T1");  // no blank after the arrow: one token
  EXPECT_EQ(t1.Name(), "Build");
  EXPECT_EQ(t1.StartDate(), 45323);  // (date(2024, 2, 1) - date(1899, 12, 30)).days
  EXPECT_EQ(t1.EndDate(), 45333);    // (date(2024, 2, 11) - date(1899, 12, 30)).days
  EXPECT_EQ(t1.Duration(), 10);
  EXPECT_EQ(t1.Color(), 0xFF112233u);
  EXPECT_EQ(t1.Priority(), "High");
  EXPECT_EQ(t1.Risk(), "Low");
  EXPECT_TRUE(t1.IsCritical());
  EXPECT_EQ(t1.Cost(), 100000);
  EXPECT_EQ(t1.AssignedPeople(), 0);
  EXPECT_TRUE(t1.Responsible().isEmpty());

  ASSERT_EQ(t1.SubTasks().size(), 1u);
  const TGanttElement& t2 = *t1.SubTasks()[0];
  EXPECT_EQ(t2.Alias(), "-->");  // a blank after the arrow: the arrow is the alias
  EXPECT_EQ(t2.Name(), "T2");
  EXPECT_EQ(t2.Cost(), 25000);
  ASSERT_EQ(t2.SubTasks().size(), 1u);
  EXPECT_EQ(t2.SubTasks()[0]->Name(), "T3");
  EXPECT_EQ(t2.SubTasks()[0]->Cost(), 0);  // 0.00005 to four decimals, the half to even

  const TGanttElement& t4 = GanttTask(p, 1);
  EXPECT_EQ(t4.Risk(), "a:b");
  EXPECT_EQ(t4.Duration(), 0);  // neither date
  EXPECT_TRUE(t4.SubTasks().empty());
  // 10 + 2.5 + 0 + 5
  EXPECT_EQ(t1.GetTotalCost(), 125000);
  EXPECT_EQ(p.GetTotalCost(), 175000);
  EXPECT_EQ(p.GetTotalDuration(), 10);
  EXPECT_TRUE(p.Diagnostics().empty());
}

TEST(GanttLineNotation, CostRoundingAndTotalsOfTheSpecExample)
{
  const TGanttParser p = ParseGanttAt("-> A a x [Cost:10]\n--> B b x [Cost:2]\n-> C c x [Cost:5]\n"
                                      "-> D d x [Cost:0.00015]\n-> E e x [Cost:-1.23456]\n");
  ASSERT_EQ(p.Elements().size(), 4u);
  EXPECT_EQ(GanttTask(p, 0).GetTotalCost() + GanttTask(p, 1).GetTotalCost(), 170000);
  EXPECT_EQ(GanttTask(p, 2).Cost(), 2);  // 1.5 ten-thousandths: the half goes to the even 2
  EXPECT_EQ(GanttTask(p, 3).Cost(), -12346);
}

// One date alone must not measure the distance to day 0, some 45,000 days.
TEST(GanttLineNotation, OneDateGivesTheStatedDurationOrNone)
{
  const TGanttParser p = ParseGanttAt("-> A a x [StartDate:01-02-2024]\n"
                                      "-> B b x [EndDate:11-02-2024]\n"
                                      "-> C c x [StartDate:01-02-2024] [Duration:4]\n"
                                      "-> D d x [StartDate:01-02-2024] [EndDate:11-02-2024] [Duration:4]\n"
                                      "-> E e x [StartDate:31-02-2024] [EndDate:11-02-2024]\n");
  ASSERT_EQ(p.Elements().size(), 5u);
  EXPECT_EQ(GanttTask(p, 0).Duration(), 0);
  EXPECT_EQ(GanttTask(p, 1).Duration(), 0);
  EXPECT_EQ(GanttTask(p, 2).Duration(), 4);
  EXPECT_EQ(GanttTask(p, 3).Duration(), 10);  // both dates rule
  EXPECT_EQ(GanttTask(p, 4).StartDate(), 0);  // no 31 February: unset
  EXPECT_EQ(GanttTask(p, 4).Duration(), 0);
  EXPECT_EQ(p.GetMinStartDate(), 45323);  // unset starts are no date
  EXPECT_EQ(p.GetMaxEndDate(), 45333);
}

// A colour or number that does not convert is skipped and reported; the
// rest of the task and the following lines are still read.
TEST(GanttLineNotation, BadTokensAreReportedNotFatal)
{
  const TGanttParser p = ParseGanttAt("-> A a x #nocolour [Priority:P1]\n"
                                      "-> B b x [Cost:1,5] #FF00FF00\n"
                                      "-> C c x [Cost:99999999999999999] [Duration:x] #Red #12345\n");
  ASSERT_EQ(p.Elements().size(), 3u);
  EXPECT_EQ(GanttTask(p, 0).Color(), 0u);
  EXPECT_EQ(GanttTask(p, 0).Priority(), "P1");
  EXPECT_EQ(GanttTask(p, 1).Cost(), 0);
  EXPECT_EQ(GanttTask(p, 1).Color(), 0xFF00FF00u);
  EXPECT_EQ(GanttTask(p, 2).Color(), 0xFFFF0000u);  // a colour name, then a bad one leaves it
  EXPECT_EQ(GanttCodes(p), (std::vector<QString>{"GANTT_BAD_COLOR", "GANTT_BAD_NUMBER", "GANTT_BAD_NUMBER",
                                                 "GANTT_BAD_NUMBER", "GANTT_BAD_COLOR"}));
  EXPECT_EQ(p.Diagnostics()[0].Line, 1);
  EXPECT_EQ(p.Diagnostics()[0].SourceText, "#nocolour");
  EXPECT_EQ(p.Diagnostics()[4].Line, 3);
  EXPECT_EQ(DiagnosticMessage(p.Diagnostics()[0]),
            "GANTT_BAD_COLOR at line 1: The colour was not recognized and was ignored.");
}

// ---------------------------------------------------------------- Mermaid-like notation

// The first example of the Mermaid gantt documentation, re-typed.
TEST(GanttMermaid, PublishedExample)
{
  const TGanttParser p = ParseGanttAt("gantt\n"
                                      "    title A Gantt Diagram\n"
                                      "    dateFormat YYYY-MM-DD\n"
                                      "    section Section\n"
                                      "        A task          :a1, 2014-01-01, 30d\n"
                                      "        Another task    :after a1, 20d\n"
                                      "    section Another\n"
                                      "        Task in Another :2014-01-12, 12d\n"
                                      "        another task    :24d\n");
  EXPECT_EQ(p.Title(), "A Gantt Diagram");
  ASSERT_EQ(p.Elements().size(), 4u);
  const struct {
    const char* name;
    const char* alias;
    const char* section;
    TGanttDate start;
    std::int32_t duration;
  } expected[] = {
      {"A task", "a1", "Section", 41640, 30},                // (date(2014, 1, 1) - date(1899, 12, 30)).days
      {"Another task", "after a1", "Section", 41670, 20},    // the previous end: 41640 + 30
      {"Task in Another", "2014-01-12", "Another", 41651, 12},  // (date(2014, 1, 12) - ...).days
      {"another task", "24d", "Another", 41663, 24},         // a lone duration, after 41651 + 12
  };
  for (std::size_t i = 0; i < 4; ++i) {
    const TGanttElement& t = GanttTask(p, i);
    EXPECT_EQ(t.Name(), expected[i].name);
    EXPECT_EQ(t.Alias(), expected[i].alias);
    EXPECT_EQ(t.Section(), expected[i].section);
    EXPECT_EQ(t.StartDate(), expected[i].start) << expected[i].name;
    EXPECT_EQ(t.Duration(), expected[i].duration) << expected[i].name;
    EXPECT_EQ(t.EndDate(), expected[i].start + expected[i].duration) << expected[i].name;
  }
  EXPECT_TRUE(p.Diagnostics().empty());
  EXPECT_EQ(p.GetMinStartDate(), 41640);
  EXPECT_EQ(p.GetMaxEndDate(), 41690);
  EXPECT_EQ(p.GetTotalDuration(), 86);
}

TEST(GanttMermaid, TodayMilestonesAndSkippedLines)
{
  const TGanttParser p = ParseGanttAt("%% a comment\n"
                                      "  GANTT\n"
                                      "Title not a title\n"
                                      "axisFormat %m-%d\n"
                                      "excludes weekends\n"
                                      "todayMarker off\n"
                                      "First : f1, 3d\n"
                                      "Design : d1, 2024-01-01, 5d\n"
                                      "Next : d2, 3d : ignored\n"
                                      "Ship : milestone, 2024-01-06, 0d\n"
                                      "Odd : o1, 2024-01-06, 2024-01-09\n"
                                      "Negative : n1, 2024-01-06, -4d\n"
                                      "Big : b1, 2024-01-06, 99999999999d\n");
  EXPECT_TRUE(p.Title().isEmpty());
  // Big lasts longer than any chart holds: left out.
  ASSERT_EQ(p.Elements().size(), 6u);
  // The first task without a date starts today.
  EXPECT_EQ(GanttTask(p, 0).StartDate(), kGanttTodaySerial);
  EXPECT_EQ(GanttTask(p, 0).Duration(), 3);
  EXPECT_EQ(GanttTask(p, 1).StartDate(), 45292);  // (date(2024, 1, 1) - date(1899, 12, 30)).days
  EXPECT_EQ(GanttTask(p, 1).EndDate(), 45297);    // five days later
  EXPECT_EQ(GanttTask(p, 2).StartDate(), 45297);  // where the previous one ends
  EXPECT_EQ(GanttTask(p, 2).Duration(), 3);
  EXPECT_TRUE(GanttTask(p, 3).IsMilestone());
  EXPECT_EQ(GanttTask(p, 3).Duration(), 1);  // below 1 becomes 1
  EXPECT_EQ(GanttTask(p, 3).StartDate(), 45297);
  EXPECT_EQ(GanttTask(p, 4).Duration(), 1);  // an end date is not a duration
  EXPECT_EQ(GanttTask(p, 5).Duration(), 1);
  EXPECT_EQ(GanttCodes(p), (std::vector<QString>{"GANTT_BAD_NUMBER", "GANTT_OUT_OF_RANGE"}));
  EXPECT_EQ(p.Diagnostics()[0].Line, 11);
  EXPECT_EQ(p.Diagnostics()[1].Line, 13);
}

// ---------------------------------------------------------------- sentence notation

// The PlantUML gantt documentation's first examples, re-typed.
TEST(GanttSentences, DurationsChainsAndMilestones)
{
  const TGanttParser p = ParseGanttAt("@startgantt\n"
                                      "' a comment\n"
                                      "printscale weekly\n"
                                      "saturday are closed\n"
                                      "title Launch plan\n"
                                      "Project starts the 2024-03-01\n"
                                      "[Prototype design] as [PD] requires 15 days\n"
                                      "[Test prototype] requires 10 days\n"
                                      "[Test prototype] starts at [Prototype design]'s end\n"
                                      "[Build] lasts 2 weeks and is 40% complete\n"
                                      "[Release] happens at [Test prototype]'s end\n"
                                      "[pd] is colored in Lavender\n"
                                      "[A] starts D+3\n"
                                      "[B] starts 2024-03-10 and ends at 2024/03/15\n"
                                      "[C] happens 2024-04-01\n"
                                      "[Build] is 150% complete\n"
                                      "@endgantt\n");
  EXPECT_EQ(p.Title(), "Launch plan");
  ASSERT_EQ(p.Elements().size(), 7u);
  const TGanttElement& pd = GanttTask(p, 0);
  EXPECT_EQ(pd.Name(), "Prototype design");
  EXPECT_EQ(pd.Alias(), "PD");
  EXPECT_EQ(pd.StartDate(), 45352);  // (date(2024, 3, 1) - date(1899, 12, 30)).days
  EXPECT_EQ(pd.Duration(), 15);
  EXPECT_EQ(pd.EndDate(), 45367);
  EXPECT_EQ(pd.Color(), 0xFFE6E6FAu);  // found by its alias in any case
  const TGanttElement& test = GanttTask(p, 1);
  EXPECT_EQ(test.Alias(), "Test prototype");
  EXPECT_EQ(test.Color(), 0xFF87CEEBu);
  EXPECT_EQ(test.StartDate(), 45367);
  EXPECT_EQ(test.EndDate(), 45377);
  const TGanttElement& build = GanttTask(p, 2);
  EXPECT_EQ(build.Duration(), 14);
  EXPECT_EQ(build.StartDate(), 45352);
  EXPECT_EQ(build.Progress(), 100);
  const TGanttElement& release = GanttTask(p, 3);
  EXPECT_TRUE(release.IsMilestone());
  EXPECT_EQ(release.Duration(), 0);
  EXPECT_EQ(release.StartDate(), 45377);
  EXPECT_EQ(release.EndDate(), 45377);
  EXPECT_EQ(GanttTask(p, 4).StartDate(), 45355);  // (date(2024, 3, 4) - date(1899, 12, 30)).days
  const TGanttElement& b = GanttTask(p, 5);
  EXPECT_EQ(b.StartDate(), 45361);  // (date(2024, 3, 10) - ...).days
  EXPECT_EQ(b.EndDate(), 45366);    // (date(2024, 3, 15) - ...).days
  EXPECT_EQ(b.Duration(), 5);
  const TGanttElement& c = GanttTask(p, 6);
  EXPECT_TRUE(c.IsMilestone());
  EXPECT_EQ(c.StartDate(), 45383);  // (date(2024, 4, 1) - ...).days
  EXPECT_TRUE(p.Diagnostics().empty());
}

TEST(GanttSentences, ProjectStartsTodayAndLaterSentencesKeepTheEnd)
{
  const TGanttParser p = ParseGanttAt("@startgantt\n"
                                      "[A] lasts 3 days\n"
                                      "[A] starts D+2\n"    // the start moves, the end stays
                                      "[B] lasts 1 day\n"
                                      "[B] lasts 4 days\n"  // so does a later duration
                                      "Project starts soon\n"
                                      "@endgantt");
  ASSERT_EQ(p.Elements().size(), 2u);
  EXPECT_EQ(GanttTask(p, 0).StartDate(), kGanttTodaySerial + 2);
  EXPECT_EQ(GanttTask(p, 0).EndDate(), kGanttTodaySerial + 3);
  EXPECT_EQ(GanttTask(p, 1).Duration(), 4);
  EXPECT_EQ(GanttTask(p, 1).EndDate(), kGanttTodaySerial + 1);
}

// "[A] -> [B]" is also a sentence about [A] with nothing in it: the
// dependency must be read, blanks or none around the arrow.
TEST(GanttSentences, DependenciesMoveTheSecondTask)
{
  const TGanttParser p = ParseGanttAt("@startgantt\n"
                                      "Project starts 2024-03-01\n"
                                      "[Design] lasts 5 days\n"
                                      "[Code] lasts 3 days\n"
                                      "[Test] lasts 2 days\n"
                                      "[Design] -> [Code]\n"
                                      "[Code]->[Test]\n"
                                      "[Code] -> [Nobody]\n"
                                      "[design] -> [Test]\n"  // case-sensitive pattern, names in any case
                                      "@endgantt");
  ASSERT_EQ(p.Elements().size(), 3u);
  EXPECT_EQ(GanttTask(p, 1).StartDate(), 45357);  // Design ends 45352 + 5
  EXPECT_EQ(GanttTask(p, 1).EndDate(), 45360);
  EXPECT_EQ(GanttTask(p, 2).StartDate(), 45357);  // the last line wins: Design's end again
  EXPECT_EQ(GanttTask(p, 2).EndDate(), 45359);
}

// A reference finds the first task whose alias or name equals it ignoring
// case: by alias first, then by name, whichever of the two a task has.
TEST(GanttSentences, TasksAreFoundByAliasOrNameInAnyCase)
{
  TGanttParser p([] { return kGanttToday; });
  p.Parse("@startgantt\n"
          "Project starts 2024-03-01\n"
          "[Design] as [D] lasts 3 days\n"
          "[d] lasts 5 days\n"                     // the alias in another case
          "[Build] as [DESIGN] is 50% complete\n"  // an alias equal to a name
          "[Test] lasts 2 days\n"
          "[ test ] is colored in #FFFF0000\n"     // blanks around a reference
          "[Ship] as [S] starts at [design]'s end\n"
          "@endgantt");
  ASSERT_EQ(p.Elements().size(), 3u);
  const TGanttElement& design = GanttTask(p, 0);
  EXPECT_EQ(design.Duration(), 5);
  EXPECT_EQ(design.Progress(), 50);
  EXPECT_EQ(design.EndDate(), 45355);  // set by the first sentence, kept
  EXPECT_EQ(GanttTask(p, 1).Color(), 0xFFFF0000u);
  EXPECT_EQ(GanttTask(p, 2).Name(), "Ship");
  EXPECT_EQ(GanttTask(p, 2).StartDate(), 45355);

  // A new parse knows none of the tasks of the one before.
  p.Parse("@startgantt\n[D] lasts 1 day\n@endgantt");
  ASSERT_EQ(p.Elements().size(), 1u);
  EXPECT_EQ(GanttTask(p, 0).Name(), "D");

  // "Ignoring case" is Qt's comparison ignoring case: two mentions are one
  // task exactly when it finds them equal, beyond ASCII too.
  const char16_t* const pairs[][2] = {
      {u"Ärger", u"ÄRGER"},         {u"straße", u"STRASSE"},      {u"\u212A", u"k"},  // Kelvin sign
      {u"\u017F", u"S"},             {u"\u03C2", u"\u03A3"},       {u"\u0130", u"i"},
      {u"\u01C5", u"\u01C6"},        {u"\U00010400", u"\U00010428"}, {u"Σίσυφος", u"ΣΊΣΥΦΟΣ"},
  };
  for (const auto& pair : pairs) {
    const QString a = QString::fromUtf16(pair[0]), b = QString::fromUtf16(pair[1]);
    SCOPED_TRACE((a + " / " + b).toStdString());
    const std::size_t expected = a.compare(b, Qt::CaseInsensitive) == 0 ? 1 : 2;
    p.Parse("@startgantt\n[" + a + "] lasts 1 day\n[" + b + "] lasts 2 days\n@endgantt");
    EXPECT_EQ(p.Elements().size(), expected);
  }
}

TEST(GanttSentences, BadColoursAndNumbersAreReported)
{
  const TGanttParser p = ParseGanttAt("@startgantt\n"
                                      "[A] lasts 99999999999 days\n"
                                      "[A] is colored in Nonsense\n"
                                      "[B] starts D+99999999999\n"
                                      "[B] is 99999999999% complete\n"
                                      "[C] lasts 400000000 weeks\n"
                                      "[D] is colored in #FF0000\n"
                                      "@endgantt");
  // A and C last longer than any chart holds: left out.
  ASSERT_EQ(p.Elements().size(), 2u);
  EXPECT_EQ(GanttTask(p, 0).StartDate(), kGanttTodaySerial);
  EXPECT_EQ(GanttTask(p, 0).Progress(), 0);
  EXPECT_EQ(GanttTask(p, 1).Color(), 0xFFFF0000u);
  EXPECT_EQ(GanttCodes(p), (std::vector<QString>{"GANTT_OUT_OF_RANGE", "GANTT_BAD_COLOR", "GANTT_BAD_NUMBER",
                                                 "GANTT_BAD_NUMBER", "GANTT_OUT_OF_RANGE"}));
  EXPECT_EQ(p.Diagnostics()[1].Line, 3);
}

TEST(GanttParse, NotationChoiceAndReuse)
{
  TGanttParser p([] { return kGanttToday; });
  // The sentence notation needs "@startgantt" in lower case; in capitals the
  // text is read as the line notation and holds no task.
  p.Parse("@STARTGANTT\n[A] lasts 2 days\n@ENDGANTT");
  EXPECT_TRUE(p.Elements().empty());
  p.Parse("gantt\nA : a, 1d");
  ASSERT_EQ(p.Elements().size(), 1u);
  EXPECT_EQ(GanttTask(p, 0).StartDate(), kGanttTodaySerial);
  // A new parse starts empty.
  p.Parse("Quvarelin:Gantt:T\r\n-> A a\r\n-> B b\r\n");
  EXPECT_EQ(p.Title(), "T");
  EXPECT_EQ(p.Elements().size(), 2u);
  // The string-list overload adds to what is there.
  p.Parse(QStringList{"-> C c"});
  EXPECT_EQ(p.Elements().size(), 3u);
  p.Parse("");
  EXPECT_TRUE(p.Elements().empty());
  EXPECT_TRUE(p.Title().isEmpty());
  EXPECT_EQ(p.GetMinStartDate(), kGanttMaxDate);
  EXPECT_EQ(p.GetMaxEndDate(), 0);
  EXPECT_THROW(p.Parse(QStringLiteral("gantt\n") + QString(kMaxDiagramText, u'x')), EZORDiagramParseError);
}
