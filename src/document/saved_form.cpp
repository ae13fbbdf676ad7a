#include "document/saved_form.h"

#include "document/base_label.h"
#include "foundation/binary_stream.h"

QByteArray TKVNSavedForm::Of(TKVNBaseLabel& aDoc, qsizetype aExpected)
{
  QByteArray bytes;
  // The form of an unchanged document has the recorded size: written into
  // room made at once, it is never copied on the way.
  if (aExpected > 0) bytes.reserve(aExpected);
  {
    TZORBinaryWriter writer(&bytes);
    aDoc.WriteContent(writer);
  }
  return bytes;
}

void TKVNSavedForm::Record(TKVNBaseLabel& aDoc)
{
  // A document saved again mostly keeps its size: the form before is the
  // room to make.
  fBytes = Of(aDoc, fBytes.size());
  fBytes.squeeze();
  fRecorded = true;
  fAsRead = false;
}

void TKVNSavedForm::RecordRead(const QByteArray& aRead)
{
  fBytes = aRead;
  fRecorded = true;
  fAsRead = true;
}

void TKVNSavedForm::Forget()
{
  fBytes = QByteArray();
  fRecorded = false;
  fAsRead = false;
}

bool TKVNSavedForm::Differs(TKVNBaseLabel& aDoc) const
{
  if (!fRecorded) return true;
  // One byte more than recorded: a form that grows is told from the
  // recorded one without a second allocation.
  return Of(aDoc, fBytes.size() + 1) != fBytes;
}
