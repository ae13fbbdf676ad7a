/*
 * Reads and writes little-endian records on a device or in memory. The reader checks a request
 * against what remains, then copies from the device, from the plain run between fCur and fEnd, or
 * through Advance when a shared block is on the way. Its cursor fields describe one place
 * together, and SettleShared rebuilds the derived ones after each block. The writer sends its
 * bytes to one of three targets. A write buffer either grows or passes pieces to a sink, and with
 * a sink the caller has to Flush at the end. Failures are thrown as exceptions.
 */
#include "foundation/binary_stream.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace {

// Whether the device's total size is known, so that what remains is size - pos.
bool HasKnownSize(const QIODevice* aDevice)
{
  // For a sequential device QIODevice::size gives only the bytes available now, which says nothing
  // about the end of the data.
  return !aDevice->isSequential();
}

QString Where(const QString& aName)
{
  return aName.isEmpty() ? QStringLiteral("the data") : QStringLiteral("\"%1\"").arg(aName);
}

}  // namespace

bool SameSharedBytes(std::span<const TZORSharedBytes> aOne, std::span<const TZORSharedBytes> aOther)
{
  // The form of std::equal with both ends makes lists of different length unequal instead of
  // reading past the shorter one.
  return std::equal(aOne.begin(), aOne.end(), aOther.begin(), aOther.end(),
                    [](const TZORSharedBytes& a, const TZORSharedBytes& b) {
                      if (a.At != b.At || a.Bytes.size() != b.Bytes.size()) return false;
                      // A picture kept by an undo step and the item's own are
                      // mostly the very same data: no need to look at it.
                      return a.Bytes.constData() == b.Bytes.constData() || a.Bytes == b.Bytes;
                    });
}

// ---------------------------------------------------------------- reader

TZORBinaryReader::TZORBinaryReader(QIODevice* aDevice, QString aSourceName)
    : fDevice(aDevice), fSourceName(std::move(aSourceName))
{
  if (fDevice == nullptr || !fDevice->isReadable())
    throw EZORReadError(QStringLiteral("Cannot read %1: it is not open for reading").arg(Where(fSourceName)));
  if (!HasKnownSize(fDevice)) {
    // Take what the device still holds so that every check can see the end.
    fBytes = fDevice->readAll();
    // A null fDevice is what marks reading from memory in the other methods, so from here on the
    // device is not touched again.
    fDevice = nullptr;
    fCur = fBytes.constData();
    fEnd = fCur + fBytes.size();
  }
}

TZORBinaryReader::TZORBinaryReader(const QByteArray& aData, QString aSourceName)
    : TZORBinaryReader(aData, {}, std::move(aSourceName))
{
}

void TZORBinaryReader::TakeShared(std::span<const TZORSharedBytes> aShared)
{
  std::size_t at = 0;
  for (const TZORSharedBytes& block : aShared) {
    // Checked before fShared is set, because SettleShared turns At into a pointer into fBytes.
    // Equal offsets are allowed, for blocks that follow each other directly, and so is an offset
    // equal to the size, for a block after the last written byte.
    if (block.At < at || block.At > static_cast<std::size_t>(fBytes.size()))
      Fail(QStringLiteral("a shared block stands at %1, out of place").arg(block.At));
    at = block.At;
  }
  fShared = aShared;
  SettleShared();
}

TZORBinaryReader::~TZORBinaryReader() = default;

std::int64_t TZORBinaryReader::Position() const
{
  // In memory the position counts shared bytes as if they stood in the data: 10 written bytes and
  // a block of 5000 read give 5010.
  return fDevice != nullptr ? fDevice->pos() : fCur - fBytes.constData() + fSharedRead;
}

// With 100 written bytes and one block of 5000 at offset 40, fEnd stands at 40 and fBeyond is 60 +
// 5000 = 5060, so Remaining starts at 5100. Call it whenever fNextShared changes.
void TZORBinaryReader::SettleShared()
{
  const char* end = fBytes.constData() + fBytes.size();
  fEnd = fNextShared < fShared.size() ? fBytes.constData() + fShared[fNextShared].At : end;
  fBeyond = end - fEnd - fInShared;
  for (std::size_t i = fNextShared; i < fShared.size(); ++i) fBeyond += fShared[i].Bytes.size();
}

// Each turn of the loop takes what it can from one source, a shared block or the plain run up to
// fEnd, until the count is used up. Callers compare the count with Remaining first.
void TZORBinaryReader::Advance(char* aTarget, std::int64_t aCount)
{
  while (aCount > 0) {
    if (fCur == fEnd) {
      // At a shared block: what remains was checked.
      if (fNextShared >= fShared.size()) Fail(QStringLiteral("the data end before %1 more bytes").arg(aCount));
      const QByteArray& block = fShared[fNextShared].Bytes;
      const std::int64_t n = std::min<std::int64_t>(aCount, block.size() - fInShared);
      if (aTarget != nullptr) {
        std::memcpy(aTarget, block.constData() + fInShared, static_cast<std::size_t>(n));
        aTarget += n;
      }
      aCount -= n;
      // A read may stop inside a block, and the next one resumes at fInShared. Meanwhile fCur
      // stays equal to fEnd, which keeps the inline reads of the header off their fast path and
      // brings them here.
      fInShared += n;
      fSharedRead += n;
      fBeyond -= n;
      if (fInShared == block.size()) {
        ++fNextShared;
        fInShared = 0;
        // Moves fEnd on to the next block or the end of the data. If another block has the same
        // offset, fCur still equals fEnd and the loop goes straight into that block.
        SettleShared();
      }
      continue;
    }
    const std::int64_t n = std::min<std::int64_t>(aCount, fEnd - fCur);
    if (aTarget != nullptr) {
      std::memcpy(aTarget, fCur, static_cast<std::size_t>(n));
      aTarget += n;
    }
    fCur += n;
    aCount -= n;
  }
}

std::int64_t TZORBinaryReader::RemainingOnDevice() const
{
  // The position can lie past the end, for instance when a file has shrunk; that counts as nothing
  // left.
  const std::int64_t rest = fDevice->size() - fDevice->pos();
  return rest > 0 ? rest : 0;
}

void TZORBinaryReader::Fail(const QString& aWhat) const
{
  throw EZORReadError(
      QStringLiteral("Cannot read %1 at byte %2: %3").arg(Where(fSourceName)).arg(Position()).arg(aWhat));
}

void TZORBinaryReader::ReadExact(void* aTarget, std::int64_t aCount, const char* aWhat)
{
  // Tested first, since a negative count would pass the comparison with Remaining and become a
  // huge size in memcpy.
  if (aCount < 0) Fail(QStringLiteral("negative length %1 of %2").arg(aCount).arg(QLatin1String(aWhat)));
  if (aCount > Remaining())
    Fail(QStringLiteral("%1 needs %2 bytes but only %3 remain").arg(QLatin1String(aWhat)).arg(aCount).arg(Remaining()));
  if (aCount == 0) return;
  if (fDevice == nullptr) {
    if (aCount <= fEnd - fCur) {  // the common case: no shared block on the way
      std::memcpy(aTarget, fCur, static_cast<std::size_t>(aCount));
      fCur += aCount;
    } else {
      Advance(static_cast<char*>(aTarget), aCount);
    }
    return;
  }
  // Remaining has already promised these bytes, so a short read is a device failure and not the
  // end of the data.
  if (fDevice->read(static_cast<char*>(aTarget), aCount) != aCount)
    Fail(QStringLiteral("the device failed while reading %1").arg(QLatin1String(aWhat)));
}

template <typename T>
T TZORBinaryReader::ReadLittle(const char* aWhat)
{
  // What ReadInMemory leaves: a device, the end of the data, or a
  // big-endian machine.
  unsigned char b[sizeof(T)];
  ReadExact(b, sizeof(T), aWhat);
  return qFromLittleEndian<T>(b);
}

// The template body is in this file only, while the inline readers of the header call it from
// other files. A further integer width needs its own line here.
template std::uint8_t TZORBinaryReader::ReadLittle<std::uint8_t>(const char*);
template std::uint16_t TZORBinaryReader::ReadLittle<std::uint16_t>(const char*);
template std::uint32_t TZORBinaryReader::ReadLittle<std::uint32_t>(const char*);
template std::uint64_t TZORBinaryReader::ReadLittle<std::uint64_t>(const char*);

float TZORBinaryReader::ReadSingle()
{
  // Read as an integer of the same width, so that byte order is handled in one place and the bit
  // pattern is kept.
  return std::bit_cast<float>(ReadInMemory<std::uint32_t>("a single-precision number"));
}
double TZORBinaryReader::ReadDouble()
{
  return std::bit_cast<double>(ReadInMemory<std::uint64_t>("a double-precision number"));
}

bool TZORBinaryReader::ReadBoolean()
{
  return ReadUInt8() != 0;
}

std::uint64_t TZORBinaryReader::Read7BitEncoded()
{
  std::uint64_t value = 0;
  for (int i = 0; i < 5; ++i) {
    const std::uint8_t b = ReadUInt8();
    // Byte i adds its low seven bits at bit 7 * i: 0xAC 0x02 gives 44 + (2 << 7) = 300. The cast
    // comes before the shift because the fifth byte reaches up to bit 34.
    value |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
    if ((b & 0x80) == 0) return value;
  }
  Fail(QStringLiteral("a string length runs past five bytes"));
}

qsizetype TZORBinaryReader::ReadStringLength()
{
  // Five bytes carry up to 35 bits; anything past Int32's range is a corrupt
  // (or negative) length.
  const std::uint64_t length = Read7BitEncoded();
  if (length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
    Fail(QStringLiteral("invalid string length %1").arg(length));
  if (static_cast<std::int64_t>(length) > Remaining())
    Fail(QStringLiteral("a string of %1 bytes is longer than the %2 bytes that remain").arg(length).arg(Remaining()));
  return static_cast<qsizetype>(length);
}

// The cast to signed char makes bytes from 0x80 up negative even where plain char is unsigned. A
// single such byte sends the whole text to the UTF-8 decoder.
QString TZORBinaryReader::DecodeString(const char* aBytes, qsizetype aCount)
{
  // Names and most texts are ASCII: widened directly, that is a third of
  // the cost of a general decoding.
  if (std::all_of(aBytes, aBytes + aCount, [](char c) { return static_cast<signed char>(c) >= 0; }))
    return QString::fromLatin1(aBytes, aCount);
  return QString::fromUtf8(aBytes, aCount);
}

QString TZORBinaryReader::ReadString()
{
  // Keep this object until the text is decoded: for a string read from a device, Data points into
  // its Held member.
  const TStringBytes bytes = ReadStringBytes();
  return DecodeString(bytes.Data, bytes.Size);
}

// Reached for a device, for a length of 128 or more, and for a string that the plain run doesn't
// hold whole. Only a string lying entirely in the plain run is returned as a view; otherwise its
// bytes are collected in a buffer.
TZORBinaryReader::TStringBytes TZORBinaryReader::ReadStringBytesSlow()
{
  const qsizetype n = ReadStringLength();
  if (fDevice == nullptr && n <= fEnd - fCur) {
    const char* data = fCur;
    fCur += n;
    return {data, n, {}};
  }
  QByteArray held(n, Qt::Uninitialized);
  ReadExact(held.data(), n, "a string");
  const char* data = held.constData();
  // Moving a QByteArray hands over its buffer, so the pointer taken before the move still points
  // at the bytes, now owned by Held.
  return {data, n, std::move(held)};
}

QByteArray TZORBinaryReader::ReadBytes()
{
  const std::int32_t count = ReadInt32();
  if (count < 0) Fail(QStringLiteral("negative byte count %1").arg(count));
  return ReadRaw(count);
}

QByteArray TZORBinaryReader::ReadRaw(std::int64_t aCount)
{
  if (aCount < 0) Fail(QStringLiteral("negative byte count %1").arg(aCount));
  if (aCount > Remaining())
    Fail(QStringLiteral("a block of %1 bytes is longer than the %2 bytes that remain").arg(aCount).arg(Remaining()));
  // The reader has to stand at the start of the block and ask for its full size. Reading 4000
  // bytes of a block of 5000 takes the copying way below.
  if (fDevice == nullptr && fCur == fEnd && fNextShared < fShared.size() && fInShared == 0 &&
      fShared[fNextShared].Bytes.size() == aCount) {
    // Exactly a shared block: the same bytes, not a copy of them.
    QByteArray bytes = fShared[fNextShared].Bytes;
    // These steps do what Advance does at the end of a block. fInShared stays 0, and fNextShared
    // has to move before SettleShared works out fBeyond from it.
    fSharedRead += aCount;
    ++fNextShared;
    SettleShared();
    return bytes;
  }
  QByteArray bytes(static_cast<qsizetype>(aCount), Qt::Uninitialized);
  ReadExact(bytes.data(), aCount, "a block of bytes");
  return bytes;
}

std::int32_t TZORBinaryReader::ReadCount(std::int64_t aMinElementBytes)
{
  const std::int32_t count = ReadInt32();
  if (count < 0) Fail(QStringLiteral("negative element count %1").arg(count));
  const std::int64_t perElement = aMinElementBytes < 1 ? 1 : aMinElementBytes;
  // Dividing avoids a product that could overflow. With 100 bytes left and 8 per element, 12
  // elements pass and 13 fail.
  if (count > Remaining() / perElement)
    Fail(QStringLiteral("%1 elements cannot fit in the %2 bytes that remain").arg(count).arg(Remaining()));
  return count;
}

void TZORBinaryReader::Skip(std::int64_t aCount)
{
  if (aCount < 0) Fail(QStringLiteral("negative skip %1").arg(aCount));
  if (aCount > Remaining()) Fail(QStringLiteral("cannot skip %1 bytes, only %2 remain").arg(aCount).arg(Remaining()));
  // Within the plain run only the cursor moves. Across shared blocks Advance runs with a null
  // target, which counts without copying, and a device seeks.
  if (fDevice == nullptr && aCount <= fEnd - fCur)
    fCur += aCount;
  else if (fDevice == nullptr)
    Advance(nullptr, aCount);
  else if (!fDevice->seek(fDevice->pos() + aCount))
    Fail(QStringLiteral("the device cannot skip"));
}

// ---------------------------------------------------------------- writer

TZORWriteBuffer::TZORWriteBuffer(std::function<void(const char*, std::size_t)> aSink, std::size_t aPiece)
    : fSink(std::move(aSink)), fData(std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(aPiece, 1))),
      fCapacity(std::max<std::size_t>(aPiece, 1))
{
}

void TZORWriteBuffer::Flush()
{
  // Without a sink the bytes stay in the buffer, where Data and Size give them to the caller.
  if (!fSink || fSize == 0) return;
  fSink(fData.get(), fSize);
  fSize = 0;
}

bool TZORWriteBuffer::MakeRoom(const void* aData, std::size_t aCount)
{
  if (fSink) {
    // What was gathered goes out before aData, or the sink would get the bytes out of order. The
    // buffer is then empty, so anything smaller than its capacity fits and Append copies it.
    Flush();
    if (aCount < fCapacity) return false;
    fSink(static_cast<const char*>(aData), aCount);
    return true;
  }
  // Doubling keeps repeated small appends cheap. An empty buffer starts at 256; a full one of 256
  // grows to 512 for 10 bytes more, but to 1256 for 1000.
  const std::size_t capacity = std::max({fCapacity * 2, fSize + aCount, std::size_t{256}});
  auto data = std::make_unique_for_overwrite<char[]>(capacity);
  if (fSize > 0) std::memcpy(data.get(), fData.get(), fSize);
  // This frees the old storage before Append copies aData, so aData must not point into this
  // buffer.
  fData = std::move(data);
  fCapacity = capacity;
  return false;
}

TZORBinaryWriter::TZORBinaryWriter(QIODevice* aDevice, QString aTargetName)
    : fDevice(aDevice), fTargetName(std::move(aTargetName))
{
  if (fDevice == nullptr || !fDevice->isWritable())
    throw EZORError(QStringLiteral("Cannot write %1: it is not open for writing").arg(Where(fTargetName)));
}

TZORBinaryWriter::TZORBinaryWriter(QByteArray* aTarget) : fTarget(aTarget) {}

TZORBinaryWriter::TZORBinaryWriter(TZORWriteBuffer* aTarget) : fBuffer(aTarget) {}

TZORBinaryWriter::~TZORBinaryWriter() = default;

// Each constructor sets just one of the three targets, and the device is what is left when the
// other two are null. A zero or negative count writes nothing.
void TZORBinaryWriter::WriteRaw(const void* aData, std::int64_t aCount)
{
  if (aCount <= 0) return;
  if (fBuffer != nullptr) {
    fBuffer->Append(aData, static_cast<std::size_t>(aCount));
    return;
  }
  if (fTarget != nullptr) {
    fTarget->append(static_cast<const char*>(aData), static_cast<qsizetype>(aCount));
    return;
  }
  if (fDevice->write(static_cast<const char*>(aData), aCount) != aCount)
    throw EZORError(QStringLiteral("Cannot write %1: %2").arg(Where(fTargetName), fDevice->errorString()));
}

void TZORBinaryWriter::WriteRaw(const QByteArray& aValue)
{
  // Share declines small blocks and bytes the QByteArray doesn't own; those are copied in place
  // below.
  if (fBuffer != nullptr && fBuffer->Share(aValue)) return;
  WriteRaw(aValue.constData(), aValue.size());
}

void TZORBinaryWriter::Write7BitEncoded(std::uint32_t aValue)
{
  while (aValue >= 0x80) {
    // The cast keeps the low eight bits, seven of data and the continuation bit: 300 goes out as
    // 0xAC, then 300 >> 7 = 2 as 0x02.
    WriteUInt8(static_cast<std::uint8_t>(aValue | 0x80));
    aValue >>= 7;
  }
  WriteUInt8(static_cast<std::uint8_t>(aValue));
}

void TZORBinaryWriter::WriteString(const QString& aValue)
{
  // On false nothing has been written yet, so the general way below can start with the count.
  if (WriteAscii(aValue.utf16(), aValue.size())) return;
  const QByteArray utf8 = aValue.toUtf8();
  if (utf8.size() > std::numeric_limits<std::int32_t>::max())
    throw EZORError(QStringLiteral("Cannot write %1: a text is too long").arg(Where(fTargetName)));
  // The count is of UTF-8 bytes, not of QString characters: a lone "é" counts as 2.
  Write7BitEncoded(static_cast<std::uint32_t>(utf8.size()));
  // In place, never as a shared block: the text is made for this writing.
  WriteRaw(utf8.constData(), utf8.size());
}

void TZORBinaryWriter::WriteBytes(const QByteArray& aValue)
{
  if (aValue.size() > std::numeric_limits<std::int32_t>::max())
    throw EZORError(QStringLiteral("Cannot write %1: a block of bytes is too long").arg(Where(fTargetName)));
  // The count goes into the written bytes even when the block is shared, so the block's offset
  // falls right behind it. ReadBytes then stands exactly at the block after reading the count and
  // gets it back uncopied.
  WriteInt32(static_cast<std::int32_t>(aValue.size()));
  WriteRaw(aValue);
}
