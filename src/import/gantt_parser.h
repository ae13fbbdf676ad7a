#pragma once
// Gantt charts written as text, in three notations, read into a list of
// tasks:
// - the line notation: a header line "Quvarelin:Gantt:<title>" and task
//   lines "-> alias name x [StartDate:dd-mm-yyyy] [EndDate:...] #AARRGGBB
//   [Priority:..] [Risk:..] [Critical] [Cost:..] [Duration:n]", where the
//   arrow's length ("->", "-->", "--->") gives the level of the task;
// - the Mermaid-like notation: a "gantt" line, "title", "section" and
//   "name : alias, yyyy-mm-dd, Nd" task lines;
// - the PlantUML-like sentence notation between "@startgantt" and
//   "@endgantt": "[Task] lasts 5 days", "[B] starts at [A]'s end" ...
//
// Dates are day serials: days since 30 December 1899, the fraction being
// the time of day; 0 means "not set". The reader never raises for what a
// text holds: what it cannot read is skipped, and a colour or number that
// does not convert is also reported as a diagnostic.

#include "import/diagram_model.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Days since 30 December 1899 (0: not set).
using TGanttDate = double;
// Fixed point with four decimals: 12.5 is 125000.
using TGanttCurrency = std::int64_t;
// Where "today" comes from; empty means the system's date.
using TGanttClock = std::function<QDate()>;

// The serial of a calendar date, and the calendar date of a serial's day.
TGanttDate GanttDateSerial(const QDate& aDate);
QDate GanttSerialDate(TGanttDate aSerial);
// The whole days between two serials, whatever their order (a part of a day
// dropped).
std::int64_t GanttDaysBetween(TGanttDate a, TGanttDate b);
// "year-month-day", "/" also separating: exactly three integers forming a
// valid date of the years 1 to 9999.
bool ParseGanttDate(const QString& aText, TGanttDate& aDate);

// The last representable moment of the year 9999: the smallest start of a
// chart without any start date.
inline constexpr TGanttDate kGanttMaxDate = 2958465.99999;

// The farthest a top-level task's bar may reach, in days from the chart's
// earliest start: what the largest sheet (2,147,483,647 micrometres a side)
// holds of the chart's day grid of 10 mm a day between its 4 mm margins,
// some 588 years (the layout holds itself to this).
inline constexpr std::int64_t kGanttMaxChartDays = 214'747;
// The most top-level tasks a chart draws, one a row of 5 mm below its title:
// what the largest sheet holds.
inline constexpr std::int64_t kGanttMaxChartRows = 429'493;

class TGanttElement {
public:
  TGanttElement() = default;
  TGanttElement(const TGanttElement&) = delete;
  TGanttElement& operator=(const TGanttElement&) = delete;

  const QString& Alias() const { return FAlias; }
  const QString& Name() const { return FName; }
  TGanttDate StartDate() const { return FStartDate; }
  TGanttDate EndDate() const { return FEndDate; }
  std::int32_t Duration() const { return FDuration; }
  TAlphaColor Color() const { return FColor; }
  std::int32_t AssignedPeople() const { return FAssignedPeople; }
  const QString& Responsible() const { return FResponsible; }
  std::int32_t Progress() const { return FProgress; }
  const QString& Priority() const { return FPriority; }
  const QString& Risk() const { return FRisk; }
  bool IsCritical() const { return FIsCritical; }
  const std::vector<std::unique_ptr<TGanttElement>>& SubTasks() const { return FSubTasks; }
  TGanttCurrency Cost() const { return FCost; }
  bool IsMilestone() const { return FIsMilestone; }
  const QString& Section() const { return FSection; }
  // The 1-based line of the text that last set where the task lies (made
  // it, or changed its start, end or length); 0 when it came from no text.
  std::int32_t Line() const { return FLine; }

  // Own cost plus the total of every subtask, saturating at the limits.
  TGanttCurrency GetTotalCost() const;

private:
  friend class TGanttParser;

  QString FAlias;
  QString FName;
  TGanttDate FStartDate = 0;
  TGanttDate FEndDate = 0;
  std::int32_t FDuration = 0;
  TAlphaColor FColor = 0;
  std::int32_t FAssignedPeople = 0;
  QString FResponsible;
  std::int32_t FProgress = 0;
  QString FPriority;
  QString FRisk;
  bool FIsCritical = false;
  std::vector<std::unique_ptr<TGanttElement>> FSubTasks;
  TGanttCurrency FCost = 0;
  bool FIsMilestone = false;
  QString FSection;
  std::int32_t FLine = 0;
};

class TGanttParser {
public:
  explicit TGanttParser(TGanttClock aClock = {});
  TGanttParser(const TGanttParser&) = delete;
  TGanttParser& operator=(const TGanttParser&) = delete;
  TGanttParser(TGanttParser&&) = default;
  TGanttParser& operator=(TGanttParser&&) = default;

  const QString& Title() const { return FTitle; }
  // The top-level tasks, in order of creation.
  const std::vector<std::unique_ptr<TGanttElement>>& Elements() const { return FElements; }
  // Tokens that did not convert, each with its 1-based line.
  const std::vector<TZORDiagramDiagnostic>& Diagnostics() const { return FDiagnostics; }

  // Empties the tasks, the title and the diagnostics and reads the text:
  // the sentence notation when it holds "@startgantt" (case-sensitive),
  // else the Mermaid-like one when a line starts with "gantt" (any case),
  // else the line notation. A text longer than kMaxDiagramText, or one the
  // pattern engine cannot finish, raises EZORDiagramParseError.
  //
  // Every notation ends by leaving out each top-level task whose bar would
  // reach more than kGanttMaxChartDays from the chart's earliest start,
  // with the warning GANTT_OUT_OF_RANGE at its line (diagnostics stay in
  // line order). A length of 2^31 days or more, too long for any chart, is
  // read as the longest there is, so its task is one of these. Of the tasks
  // that stay, those after the first kGanttMaxChartRows are left out too,
  // with one warning GANTT_OUT_OF_RANGE at the first of them.
  void Parse(const QString& aInput);
  // The line notation, added to what is there.
  void Parse(const QStringList& aInput);
  // The Mermaid-like notation, added to what is there.
  void ParseMermaid(const QString& aInput);

  // Sum of the top-level durations.
  std::int64_t GetTotalDuration() const;
  // Sum of the top-level total costs, saturating at the limits.
  TGanttCurrency GetTotalCost() const;
  // The smallest start date set on a top-level task; kGanttMaxDate when no
  // task has one.
  TGanttDate GetMinStartDate() const;
  // The largest end date of the top-level tasks; 0 when there is none.
  TGanttDate GetMaxEndDate() const;

private:
  void ParsePlantUMLGantt(const QString& aInput);
  void FillGanttElement(TGanttElement& aTask, const QString& aLine, std::int32_t aLine1);
  // The first top-level task whose alias or name equals the reference
  // (trimmed, enclosing brackets dropped) ignoring case; none when there is
  // no such task.
  TGanttElement* FindGanttElement(const QString& aReference);
  TGanttElement& FindOrAddGanttTask(const QString& aName, const QString& aAlias, std::int32_t aLine);
  // Leaves out the top-level tasks beyond kGanttMaxChartDays, each with a
  // warning.
  void RefuseTasksOutOfRange();
  void ApplyTaskSentence(TGanttElement& aTask, const QString& aRest, std::int32_t aLine);
  bool ParsePlantUMLDate(const QString& aText, TGanttDate& aDate, std::int32_t aLine);
  // A count (of days after the project start, or a percentage) read from
  // digits; false with a diagnostic when it does not fit.
  bool ReadCount(const QString& aDigits, std::int32_t& aValue, std::int32_t aLine, const QString& aSource);
  // A task's length in days (aFactor 7: weeks) read from digits, longer
  // than 2^31 - 1 days taken as that; false with a diagnostic when the
  // digits are no number.
  bool ReadLength(const QString& aDigits, std::int64_t aFactor, std::int32_t& aValue, std::int32_t aLine,
                  const QString& aSource);
  void Warn(std::int32_t aLine, const char* aCode, const char* aMessage, const QString& aSource);
  TGanttDate Today() const;

  QString FTitle;
  std::vector<std::unique_ptr<TGanttElement>> FElements;
  std::vector<TZORDiagramDiagnostic> FDiagnostics;
  TGanttClock FClock;
  TGanttDate FProjectStart = 0;
  // Aliases and names folded to one case, each to the first top-level task
  // that has it (what a scan of the tasks in order would find), over the
  // first FIndexedTasks tasks; tasks are only ever appended between two
  // clears.
  QHash<QString, TGanttElement*> FTaskIndex;
  std::size_t FIndexedTasks = 0;
};
