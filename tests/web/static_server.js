// A static file server on 127.0.0.1 for the built page, with the MIME types that browsers
// insist on (application/wasm for streaming compilation). It can play a network that is down
// (every connection dropped) and count what it served.
'use strict';
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');

const MimeTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

function serve(root, request, response, counts) {
  const urlPath = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
  const relative = urlPath === '/' ? 'index.html' : urlPath.replace(/^\/+/, '');
  const file = path.resolve(root, relative);
  if (!file.startsWith(path.resolve(root) + path.sep)) {
    response.writeHead(403).end();
    return;
  }
  fs.readFile(file, (error, body) => {
    if (error) {
      response.writeHead(404).end();
      return;
    }
    counts.set(relative, (counts.get(relative) || 0) + 1);
    const type = MimeTypes[path.extname(file)] || 'application/octet-stream';
    response.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-store' });
    response.end(body);
  });
}

// Resolves to { url, close, setOffline, served } once the server listens on a free port.
// served(name) tells how often a file was sent.
function startStaticServer(root) {
  const counts = new Map();
  let offline = false;
  return new Promise((resolve, reject) => {
    const server = http.createServer((request, response) => {
      if (offline) {
        request.socket.destroy();
        return;
      }
      serve(root, request, response, counts);
    });
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({
        url: `http://127.0.0.1:${port}/`,
        close: () => new Promise((done) => {
          server.close(done);
          server.closeAllConnections();
        }),
        setOffline: (down) => {
          offline = down;
          if (down) server.closeAllConnections();
        },
        served: (name) => counts.get(name) || 0,
      });
    });
  });
}

module.exports = { startStaticServer };
