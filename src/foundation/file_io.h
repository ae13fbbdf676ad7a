#pragma once
// Whole files in and out, as every loader and every save uses them.

#include <QByteArray>
#include <QString>

// The whole content of a regular file. Anything else (a folder, a device, a
// FIFO, a socket) is refused before it is opened, since reading one may block
// or never end. A file that cannot be opened or read, or that does not fit in
// memory, raises EZORReadError with a message "Cannot read "<file>": ...".
QByteArray ReadRegularFile(const QString& aFileName);
// The same into aBytes, whose memory is used again when it is large enough
// and not shared: reading a file over and over maps and faults in no new
// pages. On failure aBytes is empty.
void ReadRegularFile(const QString& aFileName, QByteArray& aBytes);

// Writes aBytes through a temporary file that replaces aFileName only when
// every byte has reached the disk. Any failure (a full disk among them) raises
// EInOutError with a message "Cannot write "<file>": ..." and leaves the old
// file exactly as it was.
void WriteFileSafely(const QString& aFileName, const QByteArray& aBytes);
