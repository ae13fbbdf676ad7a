#pragma once
// The patterns of the diagram readers. Each is compiled once, with explicit
// engine limits, and every match is checked: when the engine gives up (its
// match or memory limit), the text cannot be read, and that is raised as
// EZORDiagramParseError naming the line instead of passing for "no match".

#include <QRegularExpression>
#include <QString>
#include <QStringView>

#include <cstdint>

class TZORDiagRegex {
public:
  enum TOption : std::uint8_t { Plain = 0, IgnoreCase = 1, MultiLine = 2 };

  explicit TZORDiagRegex(const char* aPattern, int aOptions = Plain);

  // aLine (1-based, 0 for the whole text) only names the place in the error.
  // The match keeps its own reference to aText, so its captures stay valid
  // when aText was a temporary (a trimmed or cut line).
  QRegularExpressionMatch Match(const QString& aText, std::int32_t aLine = 0) const;
  // The same over a view: the caller keeps the viewed text alive for as long
  // as the match is read.
  QRegularExpressionMatch MatchView(QStringView aText, std::int32_t aLine = 0) const;
  // The same over a view of a text that passed CheckText, or over a part of
  // one cut where a match ended (matches end between characters, never
  // inside one): the engine does not read the view through for broken
  // characters first, which for a line read token by token would cost the
  // rest of the line for every token.
  QRegularExpressionMatch MatchCheckedView(QStringView aText, std::int32_t aLine = 0) const;
  // Raises as a match over aText would when the engine cannot read it (a
  // broken UTF-16 character): before a text is matched part by part with
  // MatchCheckedView.
  static void CheckText(QStringView aText, std::int32_t aLine = 0);
  bool Contains(QStringView aText, std::int32_t aLine = 0) const { return MatchView(aText, aLine).hasMatch(); }
  // aText with every match replaced by aAfter (taken literally), each match
  // checked as above.
  QString Replace(const QString& aText, const QString& aAfter, std::int32_t aLine = 0) const;

private:
  QRegularExpression fRegex;
};
