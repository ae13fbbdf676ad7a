#pragma once
// The process-wide table of user-interface texts.
//
// Keys are a three-letter prefix and a name ("errNoFile"); each prefix has its
// getter, which takes the name alone and answers "not found" for a missing
// key. The table starts with the built-in English texts; LoadResources
// rebuilds it from them and a language file (UTF-8 INI), and SaveToIniFile
// writes the whole table as a language file.
//
// Readers on any thread always see one complete table: LoadResources builds
// a new table and publishes it in one atomic step.

#include <QString>
#include <QStringList>

class TKVNMsg {
 public:
  TKVNMsg() = delete;

  static QString GetErrorValue(const QString& aResName);    // "err", section "Error"
  static QString GetInfoValue(const QString& aResName);     // "inf", section "Info"
  static QString GetPropValue(const QString& aResName);     // "pro", section "Properties"
  static QString GetListValue(const QString& aResName);     // "lis", section "List"
  static QString GetDialogsValue(const QString& aResName);  // "dia", section "Dialogs"
  static QString GetEditorValue(const QString& aResName);   // "edi", section "Editor"
  static QString GetActionsValue(const QString& aResName);  // "act", section "Actions"
  static QString GetCommandValue(const QString& aResName);  // "cmd", section "Commands"

  // The message of a file a document names that is not there (errNoFile):
  // the name as the document gives it, then every path looked at when they
  // say more than the name.
  static QString NoFileText(const QString& aName, const QStringList& aLookedFor);

  // Rebuilds the table from the built-in texts and the language file
  // aFileName (empty or missing: the built-in texts alone). Any section may
  // set any key; where a key stands in several sections the one read last
  // wins, in the order Error, Info, Commands, Properties, Dialogs, Editor,
  // Actions, List. A file that exists but cannot be read or is not a valid
  // INI text raises EZORReadError and leaves the table as it was.
  static void LoadResources(const QString& aFileName);

  // Writes the table as a language file: "[language] name=english", then
  // every key with a known prefix in its section, sorted ignoring case.
  // Raises EZORError when the file cannot be written.
  static void SaveToIniFile(const QString& aFileName);

  // The number of entries of the current table.
  static int Count();
};
