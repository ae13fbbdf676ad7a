#pragma once
// The JSON data dialog: edits a JSON text, loads it from a file,
// pretty-prints it and accepts only a JSON object. Callers create it,
// call IniDialog, show it modally and read Json after OK.

#include "foundation/json_utils.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TfJsonData : public QDialog {
 public:
  explicit TfJsonData(QWidget* aParent = nullptr);

  // Shows aJson pretty-printed when it is a JSON object; otherwise the memo
  // stays empty.
  void IniDialog(const QString& aJson);
  // The memo's object in compact form; empty when the memo is empty or does
  // not hold a JSON object. When the object holds the same data as the text
  // IniDialog was given (the same compact form), that text as it was given.
  QString Json() const;

  // True, with aObject set, when aText parses as JSON and is an object (an
  // empty text, an array or a bare value are not).
  static bool ParseObject(const QString& aText, TJSONValue& aObject);
  // aObject indented over several lines, lines ended by CR LF.
  static QString PrettyText(const TJSONValue& aObject);

  // The file's text replaces the memo's text. A file that cannot be read is
  // reported in a message box and leaves the memo as it was; false then.
  bool LoadFile(const QString& aFileName);

  QPlainTextEdit* Memo() const { return fMemJson; }
  QPushButton* OkButton() const { return fButOK; }
  QPushButton* CancelButton() const { return fButCancel; }
  QPushButton* LoadButton() const { return fButLoad; }
  QPushButton* FormatButton() const { return fButFormat; }

 private:
  void FormatClick();
  void LoadClick();
  void OkClick();
  void ShowNotValid();

  QString fGiven;  // the text IniDialog was given
  QPlainTextEdit* fMemJson = nullptr;
  QPushButton* fButOK = nullptr;
  QPushButton* fButCancel = nullptr;
  QPushButton* fButLoad = nullptr;
  QPushButton* fButFormat = nullptr;
};
