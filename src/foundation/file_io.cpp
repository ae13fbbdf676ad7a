#include "foundation/file_io.h"

#include "foundation/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdint>
#include <new>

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

void WriteFileSafely(const QString& aFileName, const QByteArray& aBytes)
{
  QSaveFile file(aFileName);
  const auto fail = [&] {
    throw EInOutError(QStringLiteral("Cannot write \"%1\": %2").arg(aFileName, file.errorString()));
  };
  if (!file.open(QIODevice::WriteOnly)) fail();
  // The save file keeps up to 16 KB in its buffer, and commit() does not
  // notice when writing that buffer out fails (a full disk): flush it here and
  // look at the error before the old file is replaced. Without a commit the
  // temporary file is removed and the old file stays.
  if (file.write(aBytes) != aBytes.size() || !file.flush() || file.error() != QFileDevice::NoError) fail();
  if (!file.commit()) fail();
}
