#pragma once
// Whole files in and out, as every loader and every save uses them.

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// The whole content of a regular file. Anything else (a folder, a device, a
// FIFO, a socket) is refused before it is opened, since reading one may block
// or never end. A file that cannot be opened or read, or that does not fit in
// memory, raises EZORReadError with a message "Cannot read "<file>": ...".
QByteArray ReadRegularFile(const QString& aFileName);
// The same into aBytes, whose memory is used again when it is large enough
// and not shared: reading a file over and over maps and faults in no new
// pages. On failure aBytes is empty.
void ReadRegularFile(const QString& aFileName, QByteArray& aBytes);

// Writes a whole file through a temporary file beside aFileName, which
// replaces it only when every byte has reached the disk. aWrite writes the
// content into the device it is given; a write that fails there (a full
// disk, a file-size limit) makes every later write fail too, so a writer
// that does not look at what its writes answer loses nothing unseen. Then
// the bytes are flushed, synced and counted, and only then the old file is
// replaced. Any failure raises EInOutError with a message
// "Cannot write "<file>": <the system's reason>" and leaves the old file
// exactly as it was; so does an exception from aWrite, which passes on.
// Every file the program writes goes this one way.
void WriteFileSafely(const QString& aFileName, const std::function<void(QIODevice&)>& aWrite);
void WriteFileSafely(const QString& aFileName, const QByteArray& aBytes);
