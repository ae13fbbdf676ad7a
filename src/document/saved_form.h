#pragma once
// What a save would write, held against what was last opened or saved: the
// net under the marks a document's commands leave. A host records the
// document's binary form when it opens or saves it and, before it drops the
// document, asks whether the document would now write anything else. A
// change that forgot to mark the document is found so; a look that changed
// nothing a file keeps (a print, a preview, a selection) is not one.
//
// The form is the document as it stands (TKVNBaseLabel::WriteContent), every
// listed symbol definition included: recording and comparing take nothing
// out of the document, as a binary save does with the definitions no item
// uses.
//
// Every recording and comparison writes the document once, in pieces of a
// small buffer held against the form kept as they come: no room is made for
// the whole form unless it changes, so a check, however often it runs,
// takes no fresh memory the size of the document.

#include <QByteArray>

class TKVNBaseLabel;

class TKVNSavedForm {
public:
  // The document as it is now is the one on disk (or the new one): its form
  // is kept. The form kept before stays in place when the document still
  // writes it.
  void Record(TKVNBaseLabel& aDoc);
  // The document has just been loaded from aRead, a binary document file:
  // those bytes are kept, unwritten, as the form, so that an open costs no
  // writing of the document. The document as loaded writes them again
  // unless the load or a look since changed something in it (a file of an
  // older writer, ids renumbered, pictures read): a host whose comparison
  // finds a difference while the form is still the one read (AsRead) works
  // out the form the document had once loaded, from Bytes, and records
  // that instead.
  void RecordRead(const QByteArray& aRead);
  // Nothing on disk to compare with: every document differs.
  void Forget();
  bool Recorded() const { return fRecorded; }
  bool AsRead() const { return fAsRead; }
  const QByteArray& Bytes() const { return fBytes; }
  // Whether the document would now write anything but the form kept. Costs
  // one writing of the document, compared as it goes.
  bool Differs(TKVNBaseLabel& aDoc) const;

private:
  QByteArray fBytes;
  bool fRecorded = false;
  bool fAsRead = false;
};
