// A small static file server for the web build, on 127.0.0.1 unless told otherwise. Sends
// files gzipped to browsers that accept it (as a hosting server would), with the types
// browsers need (application/wasm lets the module compile while it downloads), and no
// caching. It serves the folder's files and nothing else, to whoever can reach it.
//
//     node serve.cjs FOLDER [PORT [HOST]]   prints "serving http://127.0.0.1:PORT/"; with
//                                           HOST 0.0.0.0 also this machine's network
//                                           addresses, to open on a phone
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

const os = require('os');

// This machine's IPv4 addresses on its networks (not the loopback).
function networkAddresses() {
  const found = [];
  for (const entries of Object.values(os.networkInterfaces()))
    for (const entry of entries || [])
      if (!entry.internal && (entry.family === 'IPv4' || entry.family === 4)) found.push(entry.address);
  return found;
}

function serve(folder, port = 0, host = '127.0.0.1') {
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
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = {serve, networkAddresses};

if (require.main === module) {
  const [folder, port, host = '127.0.0.1'] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node serve.cjs FOLDER [PORT [HOST]]');
    process.exit(2);
  }
  serve(folder, Number(port || 8080), host).then((server) => {
    const at = server.address().port;
    console.log(`serving http://127.0.0.1:${at}/`);
    if (host === '0.0.0.0') {
      const addresses = networkAddresses();
      if (addresses.length === 0) console.log('no network found: only this machine can open it');
      for (const address of addresses)
        console.log(`on a phone on the same network, open http://${address}:${at}/`);
    }
  }, (err) => {
    console.error(`serve: cannot listen on ${host}:${port || 8080}: ${err.message}`);
    process.exit(1);
  });
}
