/*
 * Answers tile requests over loopback with scripted good, broken, slow or endless replies. The
 * constructor starts a thread and has the core listen there; each connection's bytes collect until
 * the request head is complete, then the request is logged and its path picks the answer. Sockets,
 * timers and partial requests stay on the server's thread, and only the request log is shared with
 * the test's thread, under a mutex. The static picture functions give the test the same bytes that
 * the server sends.
 */
#include "component/support/tile_server.h"

#include "support/test_data.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QImage>
#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <mutex>

namespace {

// A chunked answer stops by itself after this much, far beyond any cap a
// test sets, so that a client that never hangs up cannot keep it going.
constexpr qint64 kEndlessCeiling = 256LL * 1024 * 1024;

// A 256 x 256 tile of one colour in aFormat ("PNG", "JPEG").
QByteArray TileServerPicture(std::uint32_t aColor, const char* aFormat = "PNG")
{
  QImage image(256, 256, QImage::Format_RGB32);
  image.fill(aColor);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, aFormat);
  return buffer.data();
}

// aLength holds complete header lines with their line ends, or nothing when the closing connection
// is to mark the end of the body.
QByteArray TileServerHead(int aStatus, const QByteArray& aType, const QByteArray& aLength)
{
  const QByteArray reason = aStatus == 200 ? "OK" : aStatus == 404 ? "Not Found" : "Internal Server Error";
  return "HTTP/1.1 " + QByteArray::number(aStatus) + ' ' + reason + "\r\nContent-Type: " + aType + "\r\n" + aLength +
         "Connection: close\r\n\r\n";
}

}  // namespace

// Lives on the server's thread: everything it does runs there.
class TTileServerCore : public QObject {
public:
  // Must run on the server's thread, so that the QTcpServer and its sockets belong to it. Port 0
  // lets the system pick a free port; the result is that port, or 0 on failure, which Running
  // reports.
  int Listen()
  {
    fServer = new QTcpServer(this);
    if (!fServer->listen(QHostAddress::LocalHost, 0)) return 0;
    connect(fServer, &QTcpServer::newConnection, this, [this] {
      // One signal may stand for several waiting connections, so the queue is emptied.
      while (QTcpSocket* socket = fServer->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
          fPending.remove(socket);
          // deleteLater, because the socket is still emitting the signal that led here.
          socket->deleteLater();
        });
      }
    });
    return fServer->serverPort();
  }

  QStringList Requests() const
  {
    std::lock_guard lock(fLock);
    return fRequests;
  }

private:
  void Read(QTcpSocket* aSocket)
  {
    // A request may arrive in pieces, so they are joined per socket until the blank line. This
    // reference points into the hash and must not be used after the remove below.
    QByteArray& head = fPending[aSocket];
    head += aSocket->readAll();
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0) return;
    const QList<QByteArray> lines = head.left(end).split('\n');
    fPending.remove(aSocket);
    const QByteArray requestLine = lines.value(0).trimmed();
    QByteArray agent;
    for (const QByteArray& line : lines) {
      const qsizetype colon = line.indexOf(':');
      // Header names are matched in any case, and trimming also removes the carriage return left
      // by splitting at the line feed.
      if (colon > 0 && line.left(colon).trimmed().compare("user-agent", Qt::CaseInsensitive) == 0)
        agent = line.mid(colon + 1).trimmed();
    }
    {
      // Logged before answering, so a client that has its answer finds its request in Requests.
      std::lock_guard lock(fLock);
      fRequests << QString::fromLatin1(requestLine + " UA=" + agent);
    }
    const QByteArray path = requestLine.split(' ').value(1);
    Answer(aSocket, path);
  }

  static void Send(QTcpSocket* aSocket, int aStatus, const QByteArray& aType, const QByteArray& aBody)
  {
    aSocket->write(TileServerHead(aStatus, aType, "Content-Length: " + QByteArray::number(aBody.size()) + "\r\n"));
    aSocket->write(aBody);
    // Qt sends what is still buffered before it closes, so the body is not cut off.
    aSocket->disconnectFromHost();
  }

  void Answer(QTcpSocket* aSocket, const QByteArray& aPath)
  {
    const QList<QByteArray> parts = aPath.split('/');
    // The path starts with a slash, so part 0 is empty and the mode is part 1. In /ok/3/1/2.png
    // the zoom 3 is ignored, x is 1 and y is 2.
    const QByteArray mode = parts.value(1);
    if (mode == "ok") {
      const int x = parts.value(3).toInt(), y = parts.value(4).split('.').value(0).toInt();
      Send(aSocket, 200, "image/png", TileServerPicture(TTileServer::TileColor(x, y)));
    } else if (mode == "plain") {
      Send(aSocket, 200, "image/png", TTileServer::PlainTile());
    } else if (mode == "404") {
      Send(aSocket, 404, "text/plain", "no such tile");
    } else if (mode == "xml") {
      Send(aSocket, 200, "application/vnd.ogc.se_xml",
           "<ServiceException>Layer unknown " + aPath + "</ServiceException>");
    } else if (mode == "html") {
      Send(aSocket, 200, "text/html", "<html>hello</html>");
    } else if (mode == "bad") {
      Send(aSocket, 200, "image/png", "this is no picture");
    } else if (mode == "slow") {
      // Nothing: the connection stays open and silent until the client
      // hangs up, however long that takes.
    } else if (mode == "json") {
      // Only one path segment is taken, so a slash or question mark inside the JSON must be
      // percent-encoded.
      Send(aSocket, 200, "application/json", QUrl::fromPercentEncoding(parts.value(2).split('?').value(0)).toUtf8());
    } else if (mode == "drip") {
      aSocket->write(TileServerHead(200, "image/png", "Content-Length: 100000\r\n"));
      // As a child of the socket the timer ends with it; the full body would take 10000 seconds.
      auto* drip = new QTimer(aSocket);
      connect(drip, &QTimer::timeout, aSocket, [aSocket, drip, left = 100000]() mutable {
        aSocket->write("x");
        if (--left == 0) drip->stop();
      });
      drip->start(100);
    } else if (mode == "huge") {
      aSocket->write(TileServerHead(200, "image/png", "Content-Length: 2147483648\r\n"));
    } else if (mode == "endless") {
      aSocket->write(TileServerHead(200, "image/png", "Transfer-Encoding: chunked\r\n"));
      const QByteArray chunk = QByteArray::number(64 * 1024, 16) + "\r\n" + QByteArray(64 * 1024, 'x') + "\r\n";
      // Shared, because connect stores a copy of the lambda and both copies must add to one count.
      auto sent = std::make_shared<qint64>(0);
      const auto more = [aSocket, chunk, sent] {
        // Refills only while fewer than four chunks wait, so a slow reader does not make the
        // buffer grow without limit. Each bytesWritten signal calls this again, and the direct
        // call below starts the cycle.
        while (aSocket->bytesToWrite() < 4 * chunk.size() && *sent < kEndlessCeiling) {
          aSocket->write(chunk);
          *sent += chunk.size();
        }
        if (*sent >= kEndlessCeiling) aSocket->abort();
      };
      connect(aSocket, &QTcpSocket::bytesWritten, aSocket, more);
      more();
    } else if (mode == "deflate") {
      // qCompress puts four bytes of length before the zlib stream, which HTTP's deflate does not
      // have.
      const QByteArray packed = qCompress(TTileServer::PlainTile()).mid(4);
      aSocket->write(TileServerHead(200, "image/png", "Content-Encoding: deflate\r\nContent-Length: " +
                                                          QByteArray::number(packed.size()) + "\r\n"));
      aSocket->write(packed);
      aSocket->disconnectFromHost();
    } else if (mode == "corrupt") {
      // A zlib stream made by hand: its header, the picture as one stored
      // block, then a block of the reserved type, which no inflater takes.
      // That last byte is sent a little after the rest, so that the whole
      // picture has come out of the stream before it fails.
      const QByteArray tile = TTileServer::PlainTile();
      const auto size = static_cast<quint16>(tile.size());
      QByteArray packed("\x78\x01\x00", 3);
      // A stored block gives its length in 16 bits, low byte first, then the complement. A tile of
      // 300 bytes would give 2C 01 D3 FE.
      for (const quint16 half : {size, static_cast<quint16>(~size)}) {
        packed += static_cast<char>(half & 0xFF);
        packed += static_cast<char>(half >> 8);
      }
      packed += tile + '\x07';
      aSocket->write(TileServerHead(200, "image/png", "Content-Encoding: deflate\r\nContent-Length: " +
                                                          QByteArray::number(packed.size()) + "\r\n"));
      aSocket->write(packed.chopped(1));
      QTimer::singleShot(100, aSocket, [aSocket] {
        aSocket->write("\x07");
        aSocket->disconnectFromHost();
      });
    } else if (mode == "cut") {
      const QByteArray jpeg = TTileServer::CutTile();
      aSocket->write(TileServerHead(200, "image/jpeg", "Content-Length: " + QByteArray::number(jpeg.size()) + "\r\n"));
      aSocket->write(jpeg.left(jpeg.size() / 2));
      aSocket->disconnectFromHost();
    } else if (mode == "short") {
      const QByteArray jpeg = TTileServer::CutTile();
      // The announced length is one more than is sent, so the client holds a complete JPEG and
      // still sees an unfinished body.
      aSocket->write(
          TileServerHead(200, "image/jpeg", "Content-Length: " + QByteArray::number(jpeg.size() + 1) + "\r\n"));
      aSocket->write(jpeg);
      aSocket->disconnectFromHost();
    } else if (mode == "eof") {
      aSocket->write(TileServerHead(200, "image/" + parts.value(2), QByteArray()));
      aSocket->write(TTileServer::EofAnswer(parts.value(2), parts.value(3)));
      aSocket->disconnectFromHost();
    } else {
      Send(aSocket, 500, "text/plain", "unknown");
    }
  }

  QTcpServer* fServer = nullptr;
  // Used only on the server's thread, so it needs no lock, unlike fRequests.
  QHash<QTcpSocket*, QByteArray> fPending;
  mutable std::mutex fLock;
  QStringList fRequests;
};

// The thread must run before the blocking call, which would otherwise wait forever. Blocking also
// means fPort is set before the constructor returns.
TTileServer::TTileServer()
{
  fCore = new TTileServerCore;
  fCore->moveToThread(&fThread);
  fThread.start();
  QMetaObject::invokeMethod(fCore, [this] { fPort = fCore->Listen(); }, Qt::BlockingQueuedConnection);
}

// The core is deleted on its own thread, taking the server and any open sockets with it. Only then
// may the event loop quit, and the wait is needed because a QThread must not be destroyed while
// running.
TTileServer::~TTileServer()
{
  TTileServerCore* core = fCore;
  QMetaObject::invokeMethod(core, [core] { delete core; }, Qt::BlockingQueuedConnection);
  fThread.quit();
  fThread.wait();
}

QString TTileServer::Base(const QString& aMode) const
{
  // aMode goes in last, so percent signs in an encoded JSON body are not taken for place markers.
  return QStringLiteral("http://127.0.0.1:%1/%2").arg(fPort).arg(aMode);
}

QStringList TTileServer::Requests() const { return fCore->Requests(); }

QByteArray TTileServer::PlainTile()
{
  static const QByteArray tile = TileServerPicture(kPlainColor);
  return tile;
}

QByteArray TTileServer::CutTile()
{
  static const QByteArray tile = TileServerPicture(kPlainColor, "JPEG");
  return tile;
}

QByteArray TTileServer::Picture(const QByteArray& aFormat)
{
  if (aFormat == "jpeg") return CutTile();
  if (aFormat == "png") return PlainTile();
  if (aFormat == "gif") {
    static const QByteArray gif = [] {
      QFile f(TestDataPath(QStringLiteral("images/two.gif")));
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    return gif;
  }
  return {};
}

QByteArray TTileServer::EofAnswer(const QByteArray& aFormat, const QByteArray& aCut)
{
  const QByteArray whole = Picture(aFormat);
  if (aCut == "whole") return whole;
  // A cut of "-2" adds -2 to the size: 1000 bytes become 998, while "half" gives 500.
  return whole.left(aCut == "half" ? whole.size() / 2 : whole.size() + aCut.toInt());
}

QString TTileServer::RefusingBase()
{
  QTcpServer closed;
  if (!closed.listen(QHostAddress::LocalHost, 0)) return {};
  // Read before closing, since a closed server reports port 0.
  const quint16 port = closed.serverPort();
  closed.close();
  return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}

bool TTileServer::WriteWalk(const QString& aFile)
{
  QFile f(aFile);
  // The flush brings a failed disk write into the result, as write alone may only fill the buffer.
  return f.open(QIODevice::WriteOnly) && f.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="ostrelle test" xmlns="http://www.topografix.com/GPX/1/1">
  <wpt lat="40.4168" lon="-3.7038"><name>Start</name></wpt>
  <trk><name>Walk</name><trkseg>
    <trkpt lat="40.4168" lon="-3.7038"/><trkpt lat="40.4180" lon="-3.7010"/>
    <trkpt lat="40.4195" lon="-3.6990"/><trkpt lat="40.4210" lon="-3.6975"/>
  </trkseg></trk>
</gpx>
)") > 0 && f.flush();
}

// Each step adds 40 to red (x) or green (y), wrapping at 256, so neighbours differ and colours
// repeat after 32 tiles. TileColor(1, 2) is 0xFF285080; x = 7 gives 280 % 256 = 24.
std::uint32_t TTileServer::TileColor(int aX, int aY)
{
  return 0xFF000000u | (static_cast<std::uint32_t>((aX * 40) % 256) << 16) |
         (static_cast<std::uint32_t>((aY * 40) % 256) << 8) | 0x80u;
}
