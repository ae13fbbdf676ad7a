#include "document/saved_form.h"

#include "document/base_label.h"
#include "foundation/binary_stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// A piece of the writing: small enough to stay in the cache between its
// writing and its comparison, large enough that handing it on costs
// nothing beside them.
constexpr qsizetype kPiece = 64 * 1024;

// Writes aDoc's form, each piece held against aForm at its place, and
// answers whether the form is aForm byte for byte. When it is not and
// aWritten is given, *aWritten takes the form written: its part before the
// first difference copied from aForm, which it equals, then the rest as it
// comes.
bool WritesForm(TKVNBaseLabel& aDoc, const QByteArray& aForm, QByteArray* aWritten)
{
  qsizetype same = 0;  // bytes written so far, all equal to aForm's first ones
  bool parted = false;
  QByteArray written;
  TZORWriteBuffer pieces(
      [&](const char* aData, std::size_t aSize) {
        const auto count = static_cast<qsizetype>(aSize);
        if (!parted) {
          if (count <= aForm.size() - same && std::memcmp(aForm.constData() + same, aData, count) == 0) {
            same += count;
            return;
          }
          parted = true;
          if (aWritten == nullptr) return;
          written.reserve(std::max(aForm.size(), same + count));
          written.append(aForm.constData(), same);
        }
        if (aWritten != nullptr) written.append(aData, count);
      },
      kPiece);
  {
    TZORBinaryWriter writer(&pieces);
    aDoc.WriteContent(writer);
  }
  pieces.Flush();
  if (!parted && same == aForm.size()) return true;
  if (aWritten != nullptr) {
    // A form shorter than aForm, and the start of it.
    if (!parted) written = aForm.left(same);
    written.squeeze();
    *aWritten = std::move(written);
  }
  return false;
}

}  // namespace

void TKVNSavedForm::Record(TKVNBaseLabel& aDoc)
{
  // A document saved again mostly writes the form kept: then nothing is
  // copied, and only a changed form takes room of its own.
  QByteArray written;
  if (!WritesForm(aDoc, fRecorded ? fBytes : QByteArray(), &written)) fBytes = std::move(written);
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
  return !fRecorded || !WritesForm(aDoc, fBytes, nullptr);
}
