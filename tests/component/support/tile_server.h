#pragma once
// A small HTTP server on 127.0.0.1 for the map tests, run by python3's
// http.server for as long as the object lives. The first path segment
// chooses the answer, so that a map host setting such as
// "http://127.0.0.1:<port>/404" scripts a whole composition:
//   /ok/z/x/y.png   a 256 x 256 PNG of one colour, TileColor(x, y)
//   /404/...        status 404
//   /xml/...        status 200, application/vnd.ogc.se_xml, an error text
//   /html/...       status 200, text/html
//   /bad/...        status 200, image/png, bytes that are no picture
//   /slow/...       answers after 5 s
//   /json/<body>    status 200, application/json, the URL-decoded body
// Every request line is kept (Requests) to check what was sent.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdint>

class TTileServer {
public:
  TTileServer();
  ~TTileServer();
  // False when python3 could not start the server.
  bool Running() const { return fPort != 0; }
  // "http://127.0.0.1:<port>/" + aMode.
  QString Base(const QString& aMode) const;
  // The request lines (method and path) received so far.
  QStringList Requests();
  // The colour of tile (x, y): 0xFFRRGGBB.
  static std::uint32_t TileColor(int aX, int aY);

private:
  QProcess fProcess;
  int fPort = 0;
  QString fLog;
};
