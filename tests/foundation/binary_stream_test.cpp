#include "foundation/binary_stream.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

QByteArray Hex(const char* aHex)
{
  return QByteArray::fromHex(aHex);
}

TEST(BinaryStream, EveryFieldTypeRoundTrips)
{
  const QString longText(300, QChar(u'x'));
  const QString unicode = QString::fromUtf8("Añ€ \xF0\x9F\x98\x80");  // two-, three- and four-byte UTF-8
  QByteArray raw;
  raw.append('\0').append('\xFF').append('A');

  QByteArray data;
  {
    TZORBinaryWriter w(&data);
    w.WriteInt8(-128);
    w.WriteInt16(-2);
    w.WriteInt32(std::numeric_limits<std::int32_t>::min());
    w.WriteInt64(std::numeric_limits<std::int64_t>::max());
    w.WriteUInt8(255);
    w.WriteUInt16(65535);
    w.WriteUInt32(4000000000u);
    w.WriteSingle(-1.5707964f);
    w.WriteDouble(0.1);
    w.WriteBoolean(true);
    w.WriteBoolean(false);
    w.WriteString(QString());
    w.WriteString(unicode);
    w.WriteString(longText);
    w.WriteBytes(raw);
    w.WriteBytes(QByteArray());
  }
  TZORBinaryReader r(data);
  EXPECT_EQ(r.ReadInt8(), -128);
  EXPECT_EQ(r.ReadInt16(), -2);
  EXPECT_EQ(r.ReadInt32(), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(r.ReadInt64(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(r.ReadUInt8(), 255);
  EXPECT_EQ(r.ReadUInt16(), 65535);
  EXPECT_EQ(r.ReadUInt32(), 4000000000u);
  EXPECT_EQ(r.ReadSingle(), -1.5707964f);
  EXPECT_EQ(r.ReadDouble(), 0.1);
  EXPECT_TRUE(r.ReadBoolean());
  EXPECT_FALSE(r.ReadBoolean());
  EXPECT_EQ(r.ReadString(), QString());
  EXPECT_EQ(r.ReadString(), unicode);
  EXPECT_EQ(r.ReadString(), longText);
  EXPECT_EQ(r.ReadBytes(), raw);
  EXPECT_EQ(r.ReadBytes(), QByteArray());
  EXPECT_TRUE(r.AtEnd());
}

// Byte layouts checked by hand: little-endian integers, IEEE 754 bit
// patterns, and string lengths as unsigned LEB128 (300 is AC 02); texts in
// UTF-8 whether given as Unicode or as Latin-1. Alike into a byte array, a
// device and a buffer written in place.
TEST(BinaryStream, WritesTheDocumentedByteLayout)
{
  struct Case {
    std::function<void(TZORBinaryWriter&)> write;
    const char* hex;
  };
  const Case cases[] = {
      {[](TZORBinaryWriter& w) { w.WriteInt32(0x01020304); }, "04030201"},
      {[](TZORBinaryWriter& w) { w.WriteInt16(-2); }, "feff"},
      {[](TZORBinaryWriter& w) { w.WriteInt64(-1); }, "ffffffffffffffff"},
      {[](TZORBinaryWriter& w) { w.WriteSingle(1.0f); }, "0000803f"},
      {[](TZORBinaryWriter& w) { w.WriteDouble(-2.0); }, "00000000000000c0"},
      {[](TZORBinaryWriter& w) { w.WriteBoolean(true); }, "01"},
      {[](TZORBinaryWriter& w) { w.WriteString(QString::fromUtf8("\xC3\xA9")); }, "02c3a9"},
      {[](TZORBinaryWriter& w) { w.WriteString(QStringLiteral("ab")); }, "026162"},
      {[](TZORBinaryWriter& w) { w.WriteString(QLatin1StringView("Line12")); }, "064c696e653132"},
      {[](TZORBinaryWriter& w) { w.WriteString(QLatin1StringView("\xE9t\xE9")); }, "05c3a974c3a9"},
      {[](TZORBinaryWriter& w) { w.WriteString(QLatin1StringView(QByteArray(130, 'a'))); }, "820161"},
      {[](TZORBinaryWriter& w) { w.WriteString(QString(127, QChar(u'a'))); }, "7f"},
      {[](TZORBinaryWriter& w) { w.WriteString(QString(128, QChar(u'a'))); }, "8001"},
      {[](TZORBinaryWriter& w) { w.WriteString(QString(300, QChar(u'a'))); }, "ac02"},
      {[](TZORBinaryWriter& w) { w.WriteString(QString(16384, QChar(u'a'))); }, "808001"},
      {[](TZORBinaryWriter& w) { w.WriteBytes(QByteArray("ab")); }, "020000006162"},
      {[](TZORBinaryWriter& w) { w.WriteIntegers(std::int16_t{-2}, std::uint32_t{0x01020304}, std::int64_t{-1}); },
       "feff04030201ffffffffffffffff"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    const auto len = static_cast<qsizetype>(std::strlen(c.hex) / 2);
    QByteArray data;
    {
      TZORBinaryWriter w(&data);
      c.write(w);
    }
    EXPECT_EQ(data.left(len).toHex(), QByteArray(c.hex));
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    {
      TZORBinaryWriter w(&device);
      c.write(w);
    }
    EXPECT_EQ(device.data(), data) << "through a device";
    TZORWriteBuffer buffer;
    {
      TZORBinaryWriter w(&buffer);
      c.write(w);
    }
    EXPECT_EQ(QByteArray(buffer.Data(), static_cast<qsizetype>(buffer.Size())), data) << "in place";
  }
}

// A buffer with a sink hands on the bytes a plain writer appends, in order,
// whatever the size of its pieces against the fields: a field across two
// pieces, a block larger than a piece, one of exactly a piece. No piece is
// larger than the buffer but a block handed on as it is; what is gathered
// last goes on at Flush.
TEST(BinaryStream, ABufferWithASinkHandsOnWhatAPlainWriterWrites)
{
  const QByteArray block(1000, 'b');
  const auto write = [&block](TZORBinaryWriter& w) {
    w.WriteInt32(0x01020304);
    w.WriteString(QString(300, QChar(u'\u00e9')));
    w.WriteInt8(-1);
    w.WriteBytes(block);
    w.WriteRaw(block.left(8));
    w.WriteIntegers(std::int16_t{-2}, std::int64_t{1} << 40);
    w.WriteString(QLatin1StringView("Line"));
    w.WriteDouble(0.1);
    w.WriteBoolean(true);
  };
  QByteArray plain;
  {
    TZORBinaryWriter w(&plain);
    write(w);
  }
  for (const std::size_t piece : {1, 3, 8, 500, 1000, 4096}) {
    SCOPED_TRACE(piece);
    QByteArray handed;
    std::size_t largest = 0;
    TZORWriteBuffer pieces(
        [&](const char* aData, std::size_t aCount) {
          handed.append(aData, static_cast<qsizetype>(aCount));
          largest = std::max(largest, aCount);
        },
        piece);
    {
      TZORBinaryWriter w(&pieces);
      write(w);
    }
    EXPECT_EQ(handed, plain.left(handed.size()));
    EXPECT_LE(largest, std::max<std::size_t>(piece, static_cast<std::size_t>(block.size())));
    if (piece > 8) {
      EXPECT_LT(handed.size(), plain.size()) << "the last piece goes on at Flush";
    }
    pieces.Flush();
    EXPECT_EQ(handed, plain);
    pieces.Flush();
    EXPECT_EQ(handed, plain) << "a second Flush hands nothing on";
  }
}

TEST(BinaryStream, TruncatedOrLyingStreamsRaiseReadErrors)
{
  struct Case {
    const char* name;
    const char* hex;
    std::function<void(TZORBinaryReader&)> read;
  };
  const Case cases[] = {
      {"Int32 from three bytes", "010203", [](TZORBinaryReader& r) { r.ReadInt32(); }},
      {"Double from seven bytes", "01020304050607", [](TZORBinaryReader& r) { r.ReadDouble(); }},
      {"byte from nothing", "", [](TZORBinaryReader& r) { r.ReadUInt8(); }},
      {"string longer than the rest", "05616263", [](TZORBinaryReader& r) { r.ReadString(); }},
      {"string length prefix cut short", "80", [](TZORBinaryReader& r) { r.ReadString(); }},
      {"string length of six bytes", "ffffffffff01", [](TZORBinaryReader& r) { r.ReadString(); }},
      {"string length past Int32", "ffffffff0f", [](TZORBinaryReader& r) { r.ReadString(); }},
      {"negative string length", "ffffffff08", [](TZORBinaryReader& r) { r.ReadString(); }},
      {"negative block count", "ffffffff", [](TZORBinaryReader& r) { r.ReadBytes(); }},
      {"block longer than the rest", "6400000001020304", [](TZORBinaryReader& r) { r.ReadBytes(); }},
      {"negative element count", "feffffff", [](TZORBinaryReader& r) { r.ReadCount(); }},
      {"huge element count", "ffffff7f00", [](TZORBinaryReader& r) { r.ReadCount(); }},
      {"count of 8-byte elements that do not fit",
       "03000000"
       "0000000000000000"
       "0000000000000000",
       [](TZORBinaryReader& r) { r.ReadCount(8); }},
      {"negative raw length", "00", [](TZORBinaryReader& r) { r.ReadRaw(-1); }},
      {"skip past the end", "0000", [](TZORBinaryReader& r) { r.Skip(3); }},
  };
  for (const Case& c : cases) {
    TZORBinaryReader r(Hex(c.hex), QStringLiteral("label.eti"));
    try {
      c.read(r);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const EZORReadError& e) {
      EXPECT_TRUE(e.Message().contains(QStringLiteral("label.eti"))) << c.name << ": " << e.what();
    }
  }
}

TEST(BinaryStream, CountThatFitsIsAccepted)
{
  TZORBinaryReader r(
      Hex("02000000"
          "0000000000000000"
          "0000000000000000"));
  EXPECT_EQ(r.ReadCount(8), 2);
  TZORBinaryReader empty(Hex("00000000"));
  EXPECT_EQ(empty.ReadCount(1000), 0);
}

TEST(BinaryStream, ReadsFromADeviceAtItsPosition)
{
  QByteArray data;
  {
    TZORBinaryWriter w(&data);
    w.WriteInt32(7);
    w.WriteString(QStringLiteral("layer"));
  }
  QBuffer device(&data);
  ASSERT_TRUE(device.open(QIODevice::ReadOnly));
  device.seek(4);
  TZORBinaryReader r(&device);
  EXPECT_EQ(r.Remaining(), 6);
  EXPECT_EQ(r.ReadString(), QStringLiteral("layer"));
  EXPECT_TRUE(r.AtEnd());
}

}  // namespace

namespace {

// A string the caller can recognise by its bytes is skipped without being
// built; any other is decoded as ReadString would. Memory and a device read
// alike, one-byte and two-byte lengths alike.
TEST(BinaryStream, StringsRecognisedByTheirBytesAreSkipped)
{
  const QString long200(200, QChar(u'n'));
  const QString unicode = QString::fromUtf8("Li\xC3\xB1" "e007");
  QByteArray data;
  {
    TZORBinaryWriter w(&data);
    for (const QString& s : {QStringLiteral("Line007"), QStringLiteral("Line008"), unicode, long200, QString()})
      w.WriteString(s);
    w.WriteInt32(42);
  }
  const auto isLine007 = [](const char* aText, qsizetype aCount) {
    return QLatin1String(aText, aCount) == QLatin1String("Line007");
  };
  QBuffer device(&data);
  ASSERT_TRUE(device.open(QIODevice::ReadOnly));
  TZORBinaryReader fromMemory(data);
  TZORBinaryReader fromDevice(&device);
  for (TZORBinaryReader* r : {&fromMemory, &fromDevice}) {
    QString value = QStringLiteral("untouched");
    EXPECT_TRUE(r->ReadStringUnless(isLine007, value));
    EXPECT_EQ(value, QStringLiteral("untouched"));
    for (const QString& expected : {QStringLiteral("Line008"), unicode, long200, QString()}) {
      EXPECT_FALSE(r->ReadStringUnless(isLine007, value));
      EXPECT_EQ(value, expected);
    }
    EXPECT_EQ(r->ReadInt32(), 42);
    EXPECT_TRUE(r->AtEnd());
  }
  // A length that runs past the end is refused before anything is compared.
  TZORBinaryReader cut(Hex("05414243"), QStringLiteral("label.eti"));
  QString value;
  EXPECT_THROW(cut.ReadStringUnless(isLine007, value), EZORReadError);
}

// A buffer that shares large blocks keeps the QByteArrays written (no copy)
// beside its other bytes, and a long text in place; read with those
// blocks, the record reads as the plain writer's bytes, however the reads
// cut it: a block read whole is the very QByteArray written, and a block
// read in pieces, as integers or skipped gives the same bytes and ends
// where they end. Bytes the array does not own are copied.
TEST(BinaryStream, SharedLargeBlocksReadBackAsThePlainBytes)
{
  QByteArray picture(3 * TZORWriteBuffer::kSharedFrom + 5, Qt::Uninitialized);
  for (qsizetype i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>(i * 7 + 3);
  const QByteArray small(TZORWriteBuffer::kSharedFrom - 1, 'x');
  const QByteArray notOwned = QByteArray::fromRawData(picture.constData(), picture.size());
  const QString text(5000, QChar(u'\u00E9'));
  const auto write = [&](TZORBinaryWriter& w) {
    w.WriteInt32(7);
    w.WriteBytes(picture);
    w.WriteRaw(picture);  // a second block right after the first
    w.WriteBytes(small);
    w.WriteRaw(notOwned);
    w.WriteString(text);
    w.WriteInt16(-2);
  };
  QByteArray plain;
  {
    TZORBinaryWriter w(&plain);
    write(w);
  }
  TZORWriteBuffer buffer;
  buffer.ShareLargeBlocks();
  {
    TZORBinaryWriter w(&buffer);
    write(w);
  }
  ASSERT_EQ(buffer.Shared().size(), 2u);
  EXPECT_EQ(buffer.Shared()[1].Bytes.constData(), picture.constData());
  ASSERT_EQ(static_cast<qsizetype>(buffer.Size()) + 2 * picture.size(), plain.size());
  const QByteArray written(buffer.Data(), static_cast<qsizetype>(buffer.Size()));

  {
    TZORBinaryReader r(written, buffer.Shared());
    EXPECT_EQ(r.Remaining(), plain.size());
    EXPECT_EQ(r.ReadInt32(), 7);
    EXPECT_EQ(r.ReadBytes().constData(), picture.constData());
    EXPECT_EQ(r.ReadRaw(picture.size()).constData(), picture.constData());
    EXPECT_EQ(r.ReadBytes(), small);
    const QByteArray copied = r.ReadRaw(picture.size());
    EXPECT_EQ(copied, picture);
    EXPECT_NE(copied.constData(), picture.constData());
    EXPECT_EQ(r.ReadString(), text);
    EXPECT_EQ(r.ReadInt16(), -2);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_THROW(r.ReadUInt8(), EZORReadError);
  }
  for (const std::int64_t piece : {1, 3, 4095, 4096, 9000, 100000}) {
    SCOPED_TRACE(piece);
    TZORBinaryReader r(written, buffer.Shared());
    QByteArray read;
    while (!r.AtEnd()) {
      EXPECT_EQ(r.Position(), read.size());
      read += r.ReadRaw(std::min(piece, r.Remaining()));
    }
    EXPECT_TRUE(read == plain);
  }
  for (const std::int64_t skip : {0, 1, 1000, 4101}) {
    SCOPED_TRACE(skip);
    TZORBinaryReader r(written, buffer.Shared()), p(plain);
    while (r.Remaining() >= 4 + skip) {
      ASSERT_EQ(r.Remaining(), p.Remaining());
      ASSERT_EQ(r.ReadInt32(), p.ReadInt32());
      r.Skip(skip);
      p.Skip(skip);
    }
    EXPECT_EQ(r.Remaining(), p.Remaining());
    EXPECT_THROW(r.Skip(r.Remaining() + 1), EZORReadError);
  }

  // The same record again holds the same blocks; a block of other bytes
  // is another record.
  TZORWriteBuffer again;
  again.ShareLargeBlocks();
  {
    TZORBinaryWriter w(&again);
    write(w);
  }
  EXPECT_TRUE(again.SameAs(buffer));
  QByteArray other = picture;
  other[100] = static_cast<char>(other[100] + 1);
  again.Clear();
  {
    TZORBinaryWriter w(&again);
    w.WriteInt32(7);
    w.WriteBytes(other);
  }
  TZORWriteBuffer same;
  same.ShareLargeBlocks();
  {
    TZORBinaryWriter w(&same);
    w.WriteInt32(7);
    w.WriteBytes(QByteArray(picture.constData(), picture.size()));  // a copy: equal bytes elsewhere
  }
  EXPECT_FALSE(again.SameAs(same));
  again.Clear();
  {
    TZORBinaryWriter w(&again);
    w.WriteInt32(7);
    w.WriteBytes(picture);
  }
  EXPECT_TRUE(again.SameAs(same));

  // Blocks out of place are refused before anything is read.
  std::vector<TZORSharedBytes> misplaced = buffer.Shared();
  misplaced[1].At = buffer.Size() + 1;
  EXPECT_THROW(TZORBinaryReader(written, misplaced), EZORReadError);
}

}  // namespace
