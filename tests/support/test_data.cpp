/*
 * Finds files relative to the running executable or to a folder named in the environment, and
 * reads them whole.
 */
#include "support/test_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

QString BesideTestExecutable(const QString& aName)
{
  // Linux gives the running program's file through this link; resolving it yields the real folder,
  // whatever the working directory.
  const QFileInfo self(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
  return self.dir().filePath(aName);
}

QString TestDataPath(const QString& aRelative)
{
  // Worked out on the first call and kept, so a later change of the variable has no effect.
  static const QString root = [] {
    const char* given = std::getenv("OSTRELLE_TEST_DATA");
    const QString dir = given && *given ? QString::fromLocal8Bit(given) : BesideTestExecutable(QStringLiteral("test-data"));
    // A missing folder is only reported; the path is still returned.
    if (!QFileInfo(dir).isDir())
      std::fprintf(stderr, "test data folder %s not found: set OSTRELLE_TEST_DATA to the tests/data folder\n",
                   qPrintable(dir));
    return dir;
  }();
  return QDir(root).filePath(aRelative);
}

QString ShippedDataPath(const QString& aRelative)
{
  return QDir(BesideTestExecutable(QStringLiteral("shipped-data"))).filePath(aRelative);
}

QByteArray FileBytes(const QString& aPath)
{
  QFile f(aPath);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
