#pragma once
// A small INI file in UTF-8: sections in square brackets, name=value lines,
// the order of sections and lines kept.
//
// Reading: every line is trimmed of blanks (characters up to U+0020); empty
// lines and lines beginning with ';' are skipped; lines before the first
// section are ignored; in a line with '=' the name is the text before the
// first '=' and the value the rest, both trimmed; a line without '=' has no
// effect. Section names match ignoring letter case; a section that occurs
// twice collects the lines of both. A byte-order mark at the start of the file
// is skipped; U+FEFF anywhere else is text.
// Text that is not UTF-8 (or holds a NUL byte), or a section header without
// its closing bracket, raises EZORReadError naming the file and line.
//
// Writing: "[Section]" lines, "name=value" lines, an empty line between
// sections, LF line ends, no byte-order mark. A value that begins or ends
// with blanks or holds a line break cannot be read back as written.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

class TZORIniFile {
 public:
  using TEntry = std::pair<QString, QString>;
  struct TSection {
    QString Name;
    std::vector<TEntry> Entries;
  };

  static TZORIniFile Parse(const QByteArray& aUtf8, const QString& aSourceName = QString());
  // Raises EZORReadError when the file cannot be read or is not a regular
  // file.
  static TZORIniFile Load(const QString& aFileName);

  const std::vector<TSection>& Sections() const { return fSections; }
  // The section named aName (ignoring case), or nullptr.
  const TSection* Section(const QString& aName) const;
  // The value of the last line named aName (exactly) in section aSection, or
  // aDefault.
  QString Value(const QString& aSection, const QString& aName, const QString& aDefault = QString()) const;

  // Replaces the value of the line named aName (exactly) or adds the line;
  // adds the section at the end when it is new.
  void SetValue(const QString& aSection, const QString& aName, const QString& aValue);

  QByteArray ToUtf8() const;
  // Writes through a temporary file that replaces aFileName only when
  // complete; raises EInOutError on failure (a full disk among them).
  void Save(const QString& aFileName) const;

 private:
  // The section named aName ignoring case, added at the end when new.
  TSection& SectionFor(const QString& aName);
  void Append(TSection& aSection, QString aName, QString aValue);
  static QString SectionKey(QStringView aName);

  std::vector<TSection> fSections;
  // Sections by their case-folded name, and per section the first line of
  // each name: files of many sections or lines read and write in linear time.
  QHash<QString, std::size_t> fSectionIndex;
  std::vector<QHash<QString, std::size_t>> fEntryIndex;
};
