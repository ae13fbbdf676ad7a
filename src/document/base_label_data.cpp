// Where the document keeps the pictures it copies.

#include "document/base_label.h"

#include <QCoreApplication>
#include <QDir>

QString TKVNBaseLabel::GetAbsoluteImagePath() const
{
  if (QDir::isAbsolutePath(fImageFolder)) return fImageFolder;
  // Without a running application there is no program folder: the folder is
  // then taken as it stands, relative to the working folder.
  const QString program = QCoreApplication::instance() != nullptr ? QCoreApplication::applicationDirPath() : QString();
  return program.isEmpty() ? fImageFolder : QDir(program).filePath(fImageFolder);
}
