#pragma once
// Little-endian binary reader and writer of the document and clipboard
// streams.
//
// Layout: two's-complement integers, IEEE floats, a Boolean as one byte (0 or
// 1), a string as its UTF-8 byte count in the 7-bit encoded form (low seven
// bits first, the high bit set on every byte but the last, at most five bytes)
// followed by the bytes, a byte block as an Int32 count followed by the bytes.
//
// The reader checks every read against the bytes that remain, so a truncated
// or corrupt stream raises EZORReadError (naming the source) instead of
// reading garbage or allocating huge buffers.
//
// A record kept in memory (an undo step) may hold its large blocks of bytes
// beside its written bytes, as the QByteArray the item holds (shared, not
// copied): TZORWriteBuffer::ShareLargeBlocks, and the reader given those
// blocks hands the same QByteArray back. The record reads as though each
// block stood in its written bytes; only how it is held differs.

#include "foundation/errors.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

class QIODevice;

// A block of bytes a record in memory holds by reference: it stands at
// offset At of the bytes written (before the byte written there), as if
// written in place.
struct TZORSharedBytes {
  std::size_t At;
  QByteArray Bytes;
};

// The blocks of two records are the same, at the same places: the same
// data (the bytes of a QByteArray never change while it is shared) or equal
// bytes.
bool SameSharedBytes(std::span<const TZORSharedBytes> aOne, std::span<const TZORSharedBytes> aOther);

class TZORBinaryReader {
 public:
  // Reads from the device's current position. A sequential device (socket,
  // pipe) is read whole at once so that what remains is known.
  // aSourceName names the file in error messages.
  explicit TZORBinaryReader(QIODevice* aDevice, QString aSourceName = QString());
  // Reads from a copy of aData (implicitly shared, no bytes are copied).
  explicit TZORBinaryReader(const QByteArray& aData, QString aSourceName = QString());
  // Reads aData with the blocks a TZORWriteBuffer kept beside it standing
  // in their places (ascending, within aData): ReadRaw of exactly such a
  // block gives its QByteArray back without copying it. aShared must
  // outlive the reader.
  TZORBinaryReader(const QByteArray& aData, std::span<const TZORSharedBytes> aShared,
                   QString aSourceName = QString())
      : fBytes(aData), fCur(fBytes.constData()), fEnd(fCur + fBytes.size()), fSourceName(std::move(aSourceName))
  {
    if (!aShared.empty()) TakeShared(aShared);
  }
  ~TZORBinaryReader();

  TZORBinaryReader(const TZORBinaryReader&) = delete;
  TZORBinaryReader& operator=(const TZORBinaryReader&) = delete;

  // The integers of a record in memory are read inline: a load reads a
  // dozen per item.
  std::int8_t ReadInt8() { return static_cast<std::int8_t>(ReadUInt8()); }
  std::int16_t ReadInt16() { return static_cast<std::int16_t>(ReadUInt16()); }
  std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadUInt32()); }
  std::int64_t ReadInt64() { return static_cast<std::int64_t>(ReadInMemory<std::uint64_t>("a 64-bit integer")); }
  std::uint8_t ReadUInt8() { return ReadInMemory<std::uint8_t>("a byte"); }
  std::uint16_t ReadUInt16() { return ReadInMemory<std::uint16_t>("a 16-bit integer"); }
  std::uint32_t ReadUInt32() { return ReadInMemory<std::uint32_t>("a 32-bit integer"); }
  float ReadSingle();
  double ReadDouble();
  // Any non-zero byte reads as true.
  bool ReadBoolean();
  // UTF-8 text with its 7-bit encoded byte count.
  QString ReadString();
  // Reads a string like ReadString. When aImplied(bytes, count) holds for
  // its UTF-8 bytes it returns true and leaves aValue alone, without building
  // a string; otherwise it stores the text in aValue and returns false.
  template <class Pred>
  bool ReadStringUnless(Pred&& aImplied, QString& aValue)
  {
    const TStringBytes bytes = ReadStringBytes();
    if (aImplied(bytes.Data, bytes.Size)) return true;
    aValue = DecodeString(bytes.Data, bytes.Size);
    return false;
  }
  // A block written by WriteBytes: Int32 count, then the bytes.
  QByteArray ReadBytes();
  // Exactly aCount bytes (no prefix).
  QByteArray ReadRaw(std::int64_t aCount);

  // An Int32 element count of a list that follows, each element taking at
  // least aMinElementBytes bytes (at least 1 is assumed). A negative count, or
  // one whose elements cannot fit in what remains, raises EZORReadError, so a
  // caller can reserve space for the count safely.
  std::int32_t ReadCount(std::int64_t aMinElementBytes = 1);

  // Skips aCount bytes, checked like a read.
  void Skip(std::int64_t aCount);

  std::int64_t Position() const;
  std::int64_t Remaining() const { return fDevice != nullptr ? RemainingOnDevice() : fEnd - fCur + fBeyond; }
  bool AtEnd() const { return Remaining() <= 0; }
  const QString& SourceName() const { return fSourceName; }

  // Raises EZORReadError with aWhat and the source name and position; for
  // callers that find a value out of its range.
  [[noreturn]] void Fail(const QString& aWhat) const;

 private:
  void ReadExact(void* aTarget, std::int64_t aCount, const char* aWhat);
  // Copies aCount bytes in memory to aTarget (none when it is null), across
  // the shared blocks; the count is checked.
  void Advance(char* aTarget, std::int64_t aCount);
  // fEnd and fBeyond for the next shared block, fNextShared.
  void SettleShared();
  // Reads with aShared standing in their places, once they are checked.
  void TakeShared(std::span<const TZORSharedBytes> aShared);
  template <typename T>
  T ReadLittle(const char* aWhat);
  // The common case, in memory with enough bytes left; otherwise ReadLittle.
  template <typename T>
  T ReadInMemory(const char* aWhat)
  {
    if (std::endian::native == std::endian::little && fEnd - fCur >= static_cast<std::ptrdiff_t>(sizeof(T))) {
      T value;
      std::memcpy(&value, fCur, sizeof(T));
      fCur += sizeof(T);
      return value;
    }
    return ReadLittle<T>(aWhat);
  }
  std::uint64_t Read7BitEncoded();
  std::int64_t RemainingOnDevice() const;
  // The bytes of a string: in memory a view of fBytes, from a device a copy
  // in Held.
  struct TStringBytes {
    const char* Data;
    qsizetype Size;
    QByteArray Held;
  };
  TStringBytes ReadStringBytes()
  {
    // A length of one byte, all in memory: names and most texts.
    if (fEnd - fCur >= 1) {
      const auto length = static_cast<unsigned char>(*fCur);
      if (length < 0x80 && fEnd - fCur - 1 >= length) {
        const char* data = fCur + 1;
        fCur = data + length;
        return {data, length, {}};
      }
    }
    return ReadStringBytesSlow();
  }
  TStringBytes ReadStringBytesSlow();
  // The checked byte count of a string that follows.
  qsizetype ReadStringLength();
  static QString DecodeString(const char* aBytes, qsizetype aCount);

  // A random-access device is read where it stands; anything else is read
  // from fBytes, directly, which spares a device call per field.
  QIODevice* fDevice = nullptr;
  QByteArray fBytes;
  // The next byte and the end of fBytes, or the place of the next shared
  // block; both null when reading a device.
  const char* fCur = nullptr;
  const char* fEnd = nullptr;
  // What remains after fEnd: the rest of fBytes and the shared blocks not
  // yet read.
  std::int64_t fBeyond = 0;
  // The shared blocks, the next one to read, how much of it is read, and
  // the bytes of the blocks read before it.
  std::span<const TZORSharedBytes> fShared;
  std::size_t fNextShared = 0;
  std::int64_t fInShared = 0;
  std::int64_t fSharedRead = 0;
  QString fSourceName;
};

// Bytes a writer appends to in place (TZORBinaryWriter(TZORWriteBuffer*)):
// a caller that writes records over and over into one buffer (an edit of
// many items compares each item's record before and after) pays no call
// out of line per value. Emptied, it keeps its room.
//
// With a sink, the buffer hands what is appended on to it in order, in
// pieces of at most aPiece bytes gathered here (a block of that size or
// more goes on as it is): a reader of the whole written form, such as a
// comparison, needs no room for all of it. The test is the one for room
// any append makes. Flush hands on what is gathered; the destructor does
// not.
class TZORWriteBuffer {
 public:
  TZORWriteBuffer() = default;
  TZORWriteBuffer(std::function<void(const char* aData, std::size_t aCount)> aSink, std::size_t aPiece);
  void Flush();
  const char* Data() const { return fData.get(); }
  std::size_t Size() const { return fSize; }
  void Clear()
  {
    fSize = 0;
    if (!fShared.empty()) fShared.clear();
  }
  // Blocks of kSharedFrom bytes or more written from a QByteArray (WriteRaw,
  // WriteBytes) are kept as that QByteArray, beside the bytes written
  // (Shared), rather than copied: an undo record of an item holding a
  // picture keeps the picture the item holds. Not with a sink.
  void ShareLargeBlocks() { fShareLarge = !fSink; }
  static constexpr qsizetype kSharedFrom = 4096;
  const std::vector<TZORSharedBytes>& Shared() const { return fShared; }
  // aBytes kept as a shared block here, when this buffer keeps such blocks.
  // Bytes the QByteArray does not own (fromRawData) are copied: whoever
  // owns them may change them or let them go.
  bool Share(const QByteArray& aBytes)
  {
    if (!fShareLarge || aBytes.size() < kSharedFrom) return false;
    QByteArray held = aBytes;
    if (!held.data_ptr().isMutable()) return false;
    fShared.push_back({fSize, std::move(held)});
    return true;
  }
  // The same bytes written and the same shared blocks.
  bool SameAs(const TZORWriteBuffer& aOther) const
  {
    return fSize == aOther.fSize && (fSize == 0 || std::memcmp(fData.get(), aOther.fData.get(), fSize) == 0) &&
           ((fShared.empty() && aOther.fShared.empty()) || SameSharedBytes(fShared, aOther.fShared));
  }
  void Append(const void* aData, std::size_t aCount)
  {
    if (fCapacity - fSize < aCount && MakeRoom(aData, aCount)) return;
    std::memcpy(fData.get() + fSize, aData, aCount);
    fSize += aCount;
  }

 private:
  // Room for aCount bytes more: the buffer grown or, with a sink, emptied
  // into it. True when aData itself went on to the sink.
  bool MakeRoom(const void* aData, std::size_t aCount);
  std::function<void(const char*, std::size_t)> fSink;
  std::unique_ptr<char[]> fData;
  std::size_t fSize = 0;
  std::size_t fCapacity = 0;
  bool fShareLarge = false;
  std::vector<TZORSharedBytes> fShared;
};

class TZORBinaryWriter {
 public:
  // Writes at the device's current position.
  explicit TZORBinaryWriter(QIODevice* aDevice, QString aTargetName = QString());
  // Appends to *aTarget, which must outlive the writer.
  explicit TZORBinaryWriter(QByteArray* aTarget);
  // Appends to *aTarget in place.
  explicit TZORBinaryWriter(TZORWriteBuffer* aTarget);
  ~TZORBinaryWriter();

  TZORBinaryWriter(const TZORBinaryWriter&) = delete;
  TZORBinaryWriter& operator=(const TZORBinaryWriter&) = delete;

  // The numbers are written inline: a record is a few dozen of them.
  void WriteInt8(std::int8_t aValue) { WriteLittle(static_cast<std::uint8_t>(aValue)); }
  void WriteInt16(std::int16_t aValue) { WriteLittle(static_cast<std::uint16_t>(aValue)); }
  void WriteInt32(std::int32_t aValue) { WriteLittle(static_cast<std::uint32_t>(aValue)); }
  void WriteInt64(std::int64_t aValue) { WriteLittle(static_cast<std::uint64_t>(aValue)); }
  void WriteUInt8(std::uint8_t aValue) { WriteLittle(aValue); }
  void WriteUInt16(std::uint16_t aValue) { WriteLittle(aValue); }
  void WriteUInt32(std::uint32_t aValue) { WriteLittle(aValue); }
  void WriteSingle(float aValue) { WriteLittle(std::bit_cast<std::uint32_t>(aValue)); }
  void WriteDouble(double aValue) { WriteLittle(std::bit_cast<std::uint64_t>(aValue)); }
  void WriteBoolean(bool aValue) { WriteLittle(static_cast<std::uint8_t>(aValue ? 1 : 0)); }
  // Several integers at once, each written as the Write of its own type
  // writes it (WriteInt16 for an std::int16_t, and so on): the fixed run of
  // a record in one go.
  template <class... T>
  void WriteIntegers(T... aValues)
  {
    static_assert(((std::is_integral_v<T> && !std::is_same_v<T, bool>) && ...));
    unsigned char bytes[(sizeof(T) + ...)];
    unsigned char* at = bytes;
    ((Put(at, static_cast<std::make_unsigned_t<T>>(aValues)), at += sizeof(T)), ...);
    Emit(bytes, sizeof(bytes));
  }
  void WriteString(const QString& aValue);
  // A Latin-1 text, written as WriteString writes it; a short plain one (an
  // item's default name) at once.
  void WriteString(QLatin1StringView aValue)
  {
    if (!WriteAscii(aValue.data(), aValue.size())) WriteString(QString(aValue));
  }
  // Int32 count, then the bytes. Blocks past 2 GiB - 1 cannot be stored.
  void WriteBytes(const QByteArray& aValue);
  // The bytes; into a buffer that shares large blocks, a large one as a
  // shared block.
  void WriteRaw(const QByteArray& aValue);
  void WriteRaw(const void* aData, std::int64_t aCount);

 private:
  void Write7BitEncoded(std::uint32_t aValue);
  // An unsigned integer at aTo, low byte first.
  template <typename T>
  static void Put(unsigned char* aTo, T aValue)
  {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(aTo, &aValue, sizeof(T));
    } else {
      for (std::size_t i = 0; i < sizeof(T); ++i) aTo[i] = static_cast<unsigned char>(aValue >> (8 * i));
    }
  }
  // An unsigned integer, low byte first.
  template <typename T>
  void WriteLittle(T aValue)
  {
    unsigned char bytes[sizeof(T)];
    Put(bytes, aValue);
    Emit(bytes, sizeof(T));
  }
  // aCount bytes: into the buffer in place, else through WriteRaw.
  void Emit(const void* aData, std::size_t aCount)
  {
    if (fBuffer != nullptr)
      fBuffer->Append(aData, aCount);
    else
      WriteRaw(aData, static_cast<std::int64_t>(aCount));
  }

  // Writes the 7-bit encoded count and the text, when it is short and every
  // character of it is ASCII (its UTF-8 and Latin-1 forms are its
  // characters): most texts of a record (names, fonts, codes) are, and go
  // out with no UTF-8 copy of their own, count (one byte below 128) and
  // characters at once. False, writing nothing, otherwise.
  template <class Char>
  bool WriteAscii(const Char* aText, qsizetype aCount)
  {
    constexpr qsizetype kShort = 128;
    if (aCount >= kShort) return false;
    unsigned char bytes[kShort + 1];
    bytes[0] = static_cast<unsigned char>(aCount);
    for (qsizetype i = 0; i < aCount; ++i) {
      // A char above 127 is negative here, and so far past 0x80 unsigned.
      const auto c = static_cast<std::uint32_t>(aText[i]);
      if (c >= 0x80) return false;
      bytes[i + 1] = static_cast<unsigned char>(c);
    }
    Emit(bytes, static_cast<std::size_t>(aCount) + 1);
    return true;
  }

  QIODevice* fDevice = nullptr;  // nil when appending to fTarget or fBuffer
  QByteArray* fTarget = nullptr;
  TZORWriteBuffer* fBuffer = nullptr;
  QString fTargetName;
};
