// A small static file server for the web build, on 127.0.0.1 only. Sends files gzipped
// to browsers that accept it (as a hosting server would), with the types browsers need
// (application/wasm lets the module compile while it downloads), and no caching.
//
//     node serve.cjs FOLDER [PORT]          prints "serving http://127.0.0.1:PORT/"
//
// Also required by the tests and benchmarks: serve(folder, port) -> Promise<server>.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.cjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.css': 'text/css', '.ico': 'image/x-icon', '.txt': 'text/plain; charset=utf-8',
};

function serve(folder, port = 0) {
  const root = path.resolve(folder);
  const zipped = new Map();  // path -> {mtime, body}
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end('bad request');
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) && file !== root) {
      res.writeHead(403).end('forbidden');
      return;
    }
    fs.stat(file, (err, stat) => {
      if (err || !stat.isFile()) {
        res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
        return;
      }
      const headers = {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      };
      const gzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '');
      if (!gzip) {
        res.writeHead(200, {...headers, 'Content-Length': stat.size});
        if (req.method === 'HEAD') return res.end();
        fs.createReadStream(file).pipe(res);
        return;
      }
      let cached = zipped.get(file);
      if (!cached || cached.mtime !== stat.mtimeMs) {
        cached = {mtime: stat.mtimeMs, body: zlib.gzipSync(fs.readFileSync(file), {level: 9})};
        zipped.set(file, cached);
      }
      res.writeHead(200, {...headers, 'Content-Encoding': 'gzip', 'Content-Length': cached.body.length});
      res.end(req.method === 'HEAD' ? undefined : cached.body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = {serve};

if (require.main === module) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node serve.cjs FOLDER [PORT]');
    process.exit(2);
  }
  serve(folder, Number(port || 8080)).then((server) => {
    console.log(`serving http://127.0.0.1:${server.address().port}/`);
  }, (err) => {
    console.error(`serve: cannot listen on 127.0.0.1:${port || 8080}: ${err.message}`);
    process.exit(1);
  });
}
