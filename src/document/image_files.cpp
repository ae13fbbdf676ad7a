#include "document/image_files.h"

#include "document/base_label.h"

#include "foundation/errors.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QByteArray FileHash(const QString& aPath)
{
  QFile file(aPath);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(&file);
  return hash.result();
}

}  // namespace

QString ImportImageFile(const TKVNBaseLabel& aDoc, const QString& aSource, TZORImgType& aType)
{
  const QFileInfo source(aSource);
  // A picture that cannot be drawn would only take the place of one that
  // can: it is refused before anything is copied.
  if (source.isFile())
    if (const QString problem = aDoc.PictureFileProblem(aSource); !problem.isEmpty()) throw EZORReadError(problem);
  const QDir folder(aDoc.GetAbsoluteImagePath());
  // The folder is the document's own setting, not outside input: a missing
  // one (a new document's folder under the user's data folder) is made.
  if (!folder.exists() && !QDir().mkpath(folder.path()))
    throw EInOutError(QStringLiteral("The image folder \"%1\" cannot be created.").arg(folder.path()));
  const QString ext = source.suffix();
  QString name = source.fileName();
  QString target = folder.filePath(name);
  // Another picture of the same name stays as it is; this one gets a free
  // name beside it.
  const QByteArray hash = FileHash(aSource);
  for (int k = 1; QFileInfo::exists(target) && FileHash(target) != hash; ++k) {
    name = source.completeBaseName() + QStringLiteral("_%1").arg(k) + (ext.isEmpty() ? QString() : QLatin1Char('.') + ext);
    target = folder.filePath(name);
  }
  if (!QFileInfo::exists(target)) {
    QFile file(aSource);
    if (!file.copy(target))
      throw EInOutError(QStringLiteral("The picture \"%1\" cannot be copied into the image folder: %2")
                            .arg(aSource, file.errorString()));
  }
  aType = ext == QLatin1String("png")   ? TZORImgType::itPng
          : ext == QLatin1String("gif") ? TZORImgType::itGif
                                        : TZORImgType::itJpeg;
  return name;
}
