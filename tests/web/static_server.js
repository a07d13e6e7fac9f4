// A static file server on 127.0.0.1 for the built page, with the MIME types that browsers
// insist on (application/wasm for streaming compilation). It can play a network that is down
// (every connection dropped) or a file that fails (missing, or cut off half-way), and count
// what it served. A folder's address serves the index.html in it. Like many plain servers it
// says nothing about caching: the browser keeps what it fetched, but asks again before using it.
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

function serve(root, request, response, counts, failures, bytes) {
  const urlPath = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
  const relative = `${urlPath.replace(/^\/+/, '')}${urlPath.endsWith('/') ? 'index.html' : ''}`;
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
    const failure = failures.get(relative);
    if (failure === 'missing') {
      response.writeHead(404).end();
      return;
    }
    const type = MimeTypes[path.extname(file)] || 'application/octet-stream';
    response.writeHead(200, { 'Content-Type': type, 'Content-Length': body.length });
    if (failure === 'cut') {
      response.write(body.subarray(0, body.length >> 1), () => request.socket.destroy());
      return;
    }
    bytes.set(relative, (bytes.get(relative) || 0) + body.length);
    response.end(body);
  });
}

// Resolves to { url, close, setOffline, failFile, served, takeTraffic } once the server
// listens on a free port. failFile(name, 'missing' or 'cut' or null) makes a file fail from
// now on, or not; served(name) tells how often a file was asked for.
function startStaticServer(root) {
  const counts = new Map();
  const failures = new Map();
  const bytes = new Map();
  let offline = false;
  return new Promise((resolve, reject) => {
    const server = http.createServer((request, response) => {
      if (offline) {
        request.socket.destroy();
        return;
      }
      serve(root, request, response, counts, failures, bytes);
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
        failFile: (name, how) => {
          if (how) failures.set(name, how); else failures.delete(name);
        },
        served: (name) => counts.get(name) || 0,
        // Each file asked for since the last call: how often, and the bytes sent in full.
        takeTraffic: () => {
          const traffic = [...counts].map(([name, count]) => ({ name, count, bytes: bytes.get(name) || 0 }));
          counts.clear();
          bytes.clear();
          return traffic.sort((a, b) => a.name.localeCompare(b.name));
        },
      });
    });
  });
}

module.exports = { startStaticServer };
