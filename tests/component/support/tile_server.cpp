#include "component/support/tile_server.h"

#include <QFile>
#include <QTemporaryFile>

namespace {

const char* const kTileServerScript = R"PY(
import http.server, socketserver, struct, sys, time, urllib.parse, zlib

def png(r, g, b):
    row = b"\x00" + bytes([r, g, b]) * 256
    raw = zlib.compress(row * 256)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 256, 256, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", raw) + chunk(b"IEND", b""))

class Handler(http.server.BaseHTTPRequestHandler):
    def answer(self, status, kind, body):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def do_GET(self):
        sys.stderr.write(self.requestline + " UA=" + self.headers.get("User-Agent", "") + "\n")
        sys.stderr.flush()
        parts = self.path.split("/")
        mode = parts[1] if len(parts) > 1 else ""
        if mode == "ok":
            x, y = int(parts[3]), int(parts[4].split(".")[0])
            self.answer(200, "image/png", png((x * 40) % 256, (y * 40) % 256, 128))
        elif mode == "404":
            self.answer(404, "text/plain", b"no such tile")
        elif mode == "xml":
            self.answer(200, "application/vnd.ogc.se_xml", b"<ServiceException>Layer unknown " + self.path.encode() + b"</ServiceException>")
        elif mode == "html":
            self.answer(200, "text/html", b"<html>hello</html>")
        elif mode == "bad":
            self.answer(200, "image/png", b"this is no picture")
        elif mode == "slow":
            time.sleep(5)
            self.answer(200, "image/png", png(0, 0, 0))
        elif mode == "json":
            self.answer(200, "application/json", urllib.parse.unquote(parts[2].split("?")[0]).encode())
        else:
            self.answer(500, "text/plain", b"unknown")
    def log_message(self, *args):
        pass

class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True

server = Server(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
)PY";

}  // namespace

TTileServer::TTileServer()
{
  QTemporaryFile log;
  log.setAutoRemove(false);
  if (log.open()) fLog = log.fileName();
  fProcess.setStandardErrorFile(fLog);
  fProcess.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(kTileServerScript)});
  if (!fProcess.waitForStarted(10000)) return;
  if (!fProcess.waitForReadyRead(10000)) return;
  fPort = fProcess.readLine().trimmed().toInt();
}

TTileServer::~TTileServer()
{
  fProcess.kill();
  fProcess.waitForFinished(5000);
  if (!fLog.isEmpty()) QFile::remove(fLog);
}

QString TTileServer::Base(const QString& aMode) const
{
  return QStringLiteral("http://127.0.0.1:%1/%2").arg(fPort).arg(aMode);
}

QStringList TTileServer::Requests()
{
  QFile f(fLog);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

std::uint32_t TTileServer::TileColor(int aX, int aY)
{
  return 0xFF000000u | (static_cast<std::uint32_t>((aX * 40) % 256) << 16) |
         (static_cast<std::uint32_t>((aY * 40) % 256) << 8) | 0x80u;
}
