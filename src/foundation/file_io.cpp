#include "foundation/file_io.h"

#include "foundation/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdint>
#include <new>
#include <system_error>

#include <unistd.h>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

[[noreturn]] void CannotRead(const QString& aFileName, const QString& aWhy)
{
  throw EZORReadError(QStringLiteral("Cannot read \"%1\": %2").arg(aFileName, aWhy));
}

// Past glibc's largest mmap threshold (32 MB) every buffer is fresh memory,
// and each of its 4 KB pages costs a fault when read() first writes it: on a
// virtual machine that made reading a 96 MB file from the page cache take ten
// times as long as in large pages taken in one call. Both requests are hints;
// a kernel that knows neither leaves the buffer as it was.
constexpr qint64 kLargeBuffer = qint64{32} << 20;

void PrepareLargeBuffer([[maybe_unused]] char* aData, [[maybe_unused]] qint64 aSize)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE) && defined(MADV_POPULATE_WRITE)
  if (aSize < kLargeBuffer) return;
  const auto page = static_cast<std::uintptr_t>(4096);
  const auto begin = (reinterpret_cast<std::uintptr_t>(aData) + page - 1) & ~(page - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(aData) + static_cast<std::uintptr_t>(aSize)) & ~(page - 1);
  if (end <= begin) return;
  ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
  ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
}

QString SystemReason(int aError) { return QString::fromStdString(std::generic_category().message(aError)); }

// What a writer of a whole file writes into: the bytes gather in a buffer of
// its own and go to the (unbuffered) save file in large blocks, every block
// written on until it is all out or the system refuses with its reason. The
// first refusal is kept and fails every later write.
class TSafeWriteDevice final : public QIODevice {
public:
  explicit TSafeWriteDevice(QSaveFile& aFile) : fFile(aFile) { open(QIODevice::WriteOnly); }

  // Writes out what is buffered; false (with Failure) when it cannot.
  bool Drain()
  {
    const bool ok = WriteOut(fBuffer.constData(), fBuffer.size());
    fBuffer.resize(0);  // the memory stays for the next block
    return ok;
  }
  const QString& Failure() const { return fFailure; }
  // The bytes the save file took.
  qint64 Written() const { return fWritten; }

protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* aData, qint64 aLength) override
  {
    if (!fFailure.isEmpty()) return -1;
    if (fBuffer.size() + aLength < kBlock) {
      fBuffer.append(aData, static_cast<qsizetype>(aLength));
      return aLength;
    }
    // A large block goes out as it is, uncopied.
    return Drain() && WriteOut(aData, aLength) ? aLength : -1;
  }

private:
  // Writes on until every byte is out or the system refuses, with its reason.
  bool WriteOut(const char* aData, qint64 aLength)
  {
    qint64 done = 0;
    while (fFailure.isEmpty() && done < aLength) {
      errno = 0;
      const qint64 n = fFile.write(aData + done, aLength - done);
      if (n > 0) {
        done += n;
        fWritten += n;
      } else
        fFailure = errno != 0 ? SystemReason(errno) : fFile.errorString();
    }
    return fFailure.isEmpty();
  }

  static constexpr qsizetype kBlock = 256 * 1024;
  QSaveFile& fFile;
  QByteArray fBuffer;
  QString fFailure;
  qint64 fWritten = 0;
};

}  // namespace

QByteArray ReadRegularFile(const QString& aFileName)
{
  QByteArray bytes;
  ReadRegularFile(aFileName, bytes);
  return bytes;
}

void ReadRegularFile(const QString& aFileName, QByteArray& aBytes)
{
  aBytes.resize(0);
  const QFileInfo info(aFileName);
  if (info.exists() && !info.isFile()) CannotRead(aFileName, QStringLiteral("it is not a regular file"));
  QFile file(aFileName);
  if (!file.open(QIODevice::ReadOnly)) CannotRead(aFileName, file.errorString());
  // The check again on what was opened: the path may have changed meanwhile.
  if (file.isSequential()) CannotRead(aFileName, QStringLiteral("it is not a regular file"));
  const qint64 size = file.size();
  try {
    // Exactly the file's size when the buffer must grow: a growing resize
    // would round it up to the next power of two.
    if (!aBytes.isDetached() || aBytes.capacity() < size) {
      aBytes = QByteArray(static_cast<qsizetype>(size), Qt::Uninitialized);
      PrepareLargeBuffer(aBytes.data(), size);
    } else
      aBytes.resize(static_cast<qsizetype>(size));
  } catch (const std::bad_alloc&) {
    aBytes = QByteArray();
    CannotRead(aFileName, QStringLiteral("there is not enough memory to hold it"));
  }
  qint64 done = 0;
  while (done < size) {
    const qint64 n = file.read(aBytes.data() + done, size - done);
    if (n <= 0) break;
    done += n;
  }
  if (file.error() != QFileDevice::NoError) {
    aBytes.resize(0);
    CannotRead(aFileName, file.errorString());
  }
  if (done < size) {
    aBytes.resize(0);
    CannotRead(aFileName, QStringLiteral("it changed while it was read"));
  }
}

void WriteFileSafely(const QString& aFileName, const std::function<void(QIODevice&)>& aWrite)
{
  QSaveFile file(aFileName);
  const auto fail = [&aFileName](const QString& aWhy) {
    throw EInOutError(QStringLiteral("Cannot write \"%1\": %2").arg(aFileName, aWhy));
  };
  // Unbuffered: the save file's own buffer hides a failed write until a
  // flush, and commit() does not notice when that flush fails.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) fail(file.errorString());
  TSafeWriteDevice device(file);
  aWrite(device);
  if (!device.Drain()) fail(device.Failure());
  if (!file.flush() || file.error() != QFileDevice::NoError) fail(file.errorString());
  // A disk may take the bytes and refuse them only when it must store them.
  if (::fsync(file.handle()) != 0) fail(SystemReason(errno));
  if (file.size() != device.Written())
    fail(QStringLiteral("%1 of %2 bytes reached the file").arg(file.size()).arg(device.Written()));
  // Without a commit the temporary file is removed and the old file stays.
  if (!file.commit()) fail(file.errorString());
}

void WriteFileSafely(const QString& aFileName, const QByteArray& aBytes)
{
  WriteFileSafely(aFileName, [&aBytes](QIODevice& aFile) { aFile.write(aBytes); });
}
