#pragma once
// A small HTTP server on 127.0.0.1 for the map tests, served in this process
// by a QTcpServer on a thread of its own, for as long as the object lives:
// the test's event loop and the server never wait for each other, and
// nothing outside the test executable has to start. The first path segment
// chooses the answer, so that a map host setting such as
// "http://127.0.0.1:<port>/404" scripts a whole composition:
//   /ok/z/x/y.png   a 256 x 256 PNG of one colour, TileColor(x, y)
//   /plain/...      a 256 x 256 PNG of kPlainColor, whatever the tile
//   /cut/...        status 200, image/jpeg, the length of CutTile (a
//                   256 x 256 JPEG of kPlainColor) announced, its first half
//                   sent, then the connection closed
//   /short/...      status 200, image/jpeg, the length of CutTile and one
//                   byte after its end marker announced, all but that byte
//                   sent, then the connection closed
//   /eof/<format>/<cut>/...  status 200, the type of Picture(format), no
//                   length announced and not chunked: EofAnswer(format, cut)
//                   is sent, and the connection closing ends the answer
//   /deflate/...    the answer of /plain/, sent compressed (Content-Encoding
//                   deflate)
//   /corrupt/...    status 200, image/png, deflate, every announced byte
//                   sent: a stream whose first block holds all of PlainTile
//                   and whose last block is corrupt, sent 100 ms after the
//                   rest
//   /404/...        status 404
//   /xml/...        status 200, application/vnd.ogc.se_xml, an error text
//   /html/...       status 200, text/html
//   /bad/...        status 200, image/png, bytes that are no picture
//   /slow/...       never answers: the connection stays open and silent
//                   until the client hangs up
//   /json/<body>    status 200, application/json, the URL-decoded body
//   /drip/...       status 200, image/png, 100000 bytes announced, one byte
//                   sent every 100 ms
//   /huge/...       status 200, image/png, 2 GiB announced, then nothing
//   /endless/...    status 200, image/png, chunked, chunks without end
// Every request line is kept (Requests) to check what was sent.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QThread>

#include <cstdint>

class TTileServerCore;

class TTileServer {
public:
  TTileServer();
  ~TTileServer();
  TTileServer(const TTileServer&) = delete;
  TTileServer& operator=(const TTileServer&) = delete;
  // False when no loopback port could be had.
  bool Running() const { return fPort != 0; }
  int Port() const { return fPort; }
  // "http://127.0.0.1:<port>/" + aMode.
  QString Base(const QString& aMode) const;
  // The request lines received so far: method, path and " UA=" with the
  // User-Agent.
  QStringList Requests() const;
  // The colour of tile (x, y): 0xFFRRGGBB.
  static std::uint32_t TileColor(int aX, int aY);
  static constexpr std::uint32_t kPlainColor = 0xFF78C878u;
  // The bytes /plain/ answers with.
  static QByteArray PlainTile();
  // The whole JPEG of which /cut/ sends the first half.
  static QByteArray CutTile();
  // The whole picture /eof/ sends in aFormat: "jpeg" (CutTile), "png"
  // (PlainTile) or "gif" (a small GIF made by an image tool, from the test
  // data); empty for another format.
  static QByteArray Picture(const QByteArray& aFormat);
  // What /eof/<aFormat>/<aCut>/ sends: the whole picture ("whole"), its
  // first half ("half") or all but its last n bytes ("-n").
  static QByteArray EofAnswer(const QByteArray& aFormat, const QByteArray& aCut);

  // Writes a short walk in Madrid as a GPX file (a waypoint and a track of
  // four points): what the map tests import over the server's tiles. False
  // when the file cannot be written.
  static bool WriteWalk(const QString& aFile);
  // The address of a loopback port nothing listens on: every request to it
  // is refused at once, as when no map server can be reached. Empty when no
  // port could be had.
  static QString RefusingBase();

private:
  QThread fThread;
  TTileServerCore* fCore = nullptr;
  int fPort = 0;
};
