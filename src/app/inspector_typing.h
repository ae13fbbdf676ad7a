#pragma once
// Typing in place in the inspector's text, code and number fields, without
// the widget: the character rules of each kind of field, the text and caret
// of the open editor, and what each keystroke, paste, character code or
// spin step asks to commit. The inspector forwards its key and mouse events
// here, sends what an answer asks for to the document and hands the stored
// number back (NumberStored), so the same rules run in the table tests.
//
// Every change commits at once: there is no separate confirm step, Enter
// only closes the editor. Positions are UTF-16 units; the caret index is
// the number of units before it.

#include "foundation/enums.h"
#include "foundation/types.h"

#include <QString>

#include <functional>

// The characters a field takes by typing. A code field takes those of its
// symbology; the other text fields any letter or decimal digit and a few
// signs; number fields the digits and both decimal separators.
bool IsInspectorTextChar(char32_t aChar);
bool IsInspectorCodeChar(TZORBarType aType, char32_t aChar);
bool IsInspectorNumberChar(char32_t aChar);

// aText with the characters aAccept refuses left out, and every lone
// surrogate (which no file or encoder can take); aDropped tells whether any
// character went.
QString FilterInspectorText(const QString& aText, const std::function<bool(char32_t)>& aAccept, bool& aDropped);

// What an editor event asks the inspector to send.
enum class TTypingCommit : std::uint8_t {
  tcNone,    // nothing changed
  tcText,    // send Text() as "txt"
  tcTyped,   // send Number() ("ext", or rounded as "int"); the text stays as typed
  tcNumber,  // send Number() and show the stored value again (NumberStored)
};

class TKVNInspectorTyping {
public:
  using TCharFilter = std::function<bool(char32_t)>;

  // Opens a text or code editor on aValue. aTyped decides the characters
  // typing may add, aPasted those a paste or a character code may add (none
  // for every character); a lone surrogate is never taken.
  void BeginText(const QString& aValue, TCharFilter aTyped, TCharFilter aPasted);
  // Opens a number editor: aType intFloat or intInt, aEditFormat the
  // field's edit format (empty: the general form), the spin step and the
  // limits of the spin arrows (typed integers are held to them too).
  void BeginNumber(TZORInputType aType, double aValue, const QString& aEditFormat, double aInc, double aMin,
                   double aMax);
  // Closes the editor; the value is already committed.
  void Close();

  bool Open() const { return fEdit.fEditing; }
  bool IsNumber() const { return fEdit.fType == TZORInputType::intFloat || fEdit.fType == TZORInputType::intInt; }
  TZORInputType Type() const { return fEdit.fType; }
  const QString& Text() const { return fEdit.sVal; }
  double Number() const { return fEdit.fVal; }
  // The caret index; while the whole text is selected it stands at the end.
  int Caret() const;
  bool Selected() const { return fEdit.fSel; }
  // A character code was inserted: typing is ignored until the editor opens
  // again.
  bool CodeAdded() const { return fEdit.fAddedUnicode; }
  // The editor's state (box, field, flags) as the inspector keeps it.
  TDataEdit& State() { return fEdit; }
  const TDataEdit& State() const { return fEdit; }

  // The document's answer to a number commit (aTyped: one asked for by
  // tcTyped): the value the items now hold. A typed float keeps the text as
  // typed; a typed integer shows the stored whole number; a step or a
  // deletion shows the stored value in the edit format.
  void NumberStored(double aValue, bool aTyped);

  // ------------------------------------------------------------ input
  TTypingCommit TypeChar(char32_t aChar);
  TTypingCommit Backspace();
  // The character after the caret, by Backspace's rules (in a float field
  // the caret only steps over the decimal separator); with the whole text
  // selected, as Backspace.
  TTypingCommit Delete();
  // The caret to the start or the end; the selection goes.
  void Home();
  void End();
  TTypingCommit Paste(const QString& aText);
  void Left();
  void Right();
  TTypingCommit StepUp();
  TTypingCommit StepDown();
  void SelectAll();
  // Character codes typed on the numeric keypad while Alt is held: Alt
  // pressed starts a code, each keypad digit extends it, Alt released
  // inserts the character (when the field takes it).
  void AltHeld();
  void AltDigit(int aDigit);
  TTypingCommit AltReleased();
  bool AltCodeRunning() const { return fEdit.fIsAltPress; }

private:
  // The insert rule: after the first fPos units, appended at or beyond the
  // end, in front at 0, except in a number editor below 1 where a character
  // at 0 replaces the first one.
  void Insert(const QString& aText);
  bool Parse(const QString& aText, double& aValue) const;
  QString Format(double aValue) const;
  TTypingCommit TypeFloat(QChar aChar);
  TTypingCommit TypeInt(QChar aChar);

  TDataEdit fEdit;
  QString fEditFormat;
  TCharFilter fAccept;
  TCharFilter fAcceptPasted;
};
