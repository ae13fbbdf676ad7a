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

#include "foundation/errors.h"

#include <QByteArray>
#include <QString>

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

class QIODevice;

class TZORBinaryReader {
 public:
  // Reads from the device's current position. A sequential device (socket,
  // pipe) is read whole at once so that what remains is known.
  // aSourceName names the file in error messages.
  explicit TZORBinaryReader(QIODevice* aDevice, QString aSourceName = QString());
  // Reads from a copy of aData (implicitly shared, no bytes are copied).
  explicit TZORBinaryReader(const QByteArray& aData, QString aSourceName = QString());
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
  std::int64_t Remaining() const { return fDevice != nullptr ? RemainingOnDevice() : fEnd - fCur; }
  bool AtEnd() const { return Remaining() <= 0; }
  const QString& SourceName() const { return fSourceName; }

  // Raises EZORReadError with aWhat and the source name and position; for
  // callers that find a value out of its range.
  [[noreturn]] void Fail(const QString& aWhat) const;

 private:
  void ReadExact(void* aTarget, std::int64_t aCount, const char* aWhat);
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
  // The next byte and the end of fBytes; both null when reading a device.
  const char* fCur = nullptr;
  const char* fEnd = nullptr;
  QString fSourceName;
};

class TZORBinaryWriter {
 public:
  // Writes at the device's current position.
  explicit TZORBinaryWriter(QIODevice* aDevice, QString aTargetName = QString());
  // Appends to *aTarget, which must outlive the writer.
  explicit TZORBinaryWriter(QByteArray* aTarget);
  // Hands what is written to aSink in order, in pieces gathered in a buffer
  // of aPiece bytes that the writer keeps (a block of that size or more
  // goes on as it is): a reader of the whole, such as a comparison, needs no
  // room for all of it. Flush hands on what is gathered; the destructor
  // does not.
  TZORBinaryWriter(std::function<void(const char* aData, qsizetype aCount)> aSink, qsizetype aPiece);
  ~TZORBinaryWriter();

  TZORBinaryWriter(const TZORBinaryWriter&) = delete;
  TZORBinaryWriter& operator=(const TZORBinaryWriter&) = delete;

  void WriteInt8(std::int8_t aValue);
  void WriteInt16(std::int16_t aValue);
  void WriteInt32(std::int32_t aValue);
  void WriteInt64(std::int64_t aValue);
  void WriteUInt8(std::uint8_t aValue);
  void WriteUInt16(std::uint16_t aValue);
  void WriteUInt32(std::uint32_t aValue);
  void WriteSingle(float aValue);
  void WriteDouble(double aValue);
  void WriteBoolean(bool aValue);
  void WriteString(const QString& aValue);
  // Int32 count, then the bytes. Blocks past 2 GiB - 1 cannot be stored.
  void WriteBytes(const QByteArray& aValue);
  void WriteRaw(const QByteArray& aValue);
  void WriteRaw(const void* aData, std::int64_t aCount);
  // What a writer with a sink has gathered goes to the sink; nothing for
  // the other writers.
  void Flush();

 private:
  void Write7BitEncoded(std::uint32_t aValue);
  template <typename T>
  void WriteLittle(T aValue);
  // aCount bytes that would take fTarget past fLimit.
  void HandOn(const char* aData, qsizetype aCount);

  QIODevice* fDevice = nullptr;  // nil when appending to fTarget
  QByteArray* fTarget = nullptr;
  // The most fTarget gathers: no bound but for a writer with a sink, whose
  // fTarget is fPiece.
  qsizetype fLimit = std::numeric_limits<qsizetype>::max();
  std::function<void(const char*, qsizetype)> fSink;
  QByteArray fPiece;
  QString fTargetName;
};
