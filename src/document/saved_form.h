#pragma once
// What a save would write, held against what was last opened or saved: the
// net under the marks a document's commands leave. A host records the
// document's binary form when it opens or saves it and, before it drops the
// document, asks whether the document would now write anything else. A
// change that forgot to mark the document is found so; a look that changed
// nothing a file keeps (a print, a preview, a selection) is not one.

#include <QByteArray>

class TKVNBaseLabel;

class TKVNSavedForm {
public:
  // The binary document as a binary save writes it (WriteDocument), with
  // room for aExpected bytes made first. Like a save, it takes the symbol
  // definitions no item uses out of the document's list.
  static QByteArray Of(TKVNBaseLabel& aDoc, qsizetype aExpected = 0);

  // The document as it is now is the one on disk (or the new one).
  void Record(TKVNBaseLabel& aDoc);
  // Nothing on disk to compare with: every document differs.
  void Forget();
  bool Recorded() const { return fRecorded; }
  // Whether a save would now write anything but what was recorded. Costs
  // one writing of the document into memory and one comparison.
  bool Differs(TKVNBaseLabel& aDoc) const;

private:
  QByteArray fBytes;
  bool fRecorded = false;
};
