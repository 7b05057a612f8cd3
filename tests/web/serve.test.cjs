// The site's server (scripts/web/serve.cjs): on the loopback by default, so that only
// this machine reaches it; asked for the local network (web.sh --lan), reachable at the
// machine's network addresses it prints, serving the folder's files and nothing above it.
// Needs no browser.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const {serve, networkAddresses} = require(path.join(__dirname, '../../scripts/web/serve.cjs'));

function get(host, port, name) {
  return new Promise((resolve) => {
    const req = http.get({host, port, path: name, timeout: 2000}, (res) => {
      let body = '';
      res.on('data', (chunk) => (body += chunk));
      res.on('end', () => resolve({status: res.statusCode, body}));
    });
    req.on('timeout', () => req.destroy(new Error('timeout')));
    req.on('error', (err) => resolve({error: err.code || err.message}));
  });
}

test('the loopback only by default, every network when asked', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'ludo-serve-'));
  fs.writeFileSync(path.join(folder, 'index.html'), 'the page');
  const servers = [];
  try {
    const address = networkAddresses()[0];
    const local = await serve(folder);
    servers.push(local);
    assert.strictEqual((await get('127.0.0.1', local.address().port, '/')).body, 'the page');
    if (address) assert.ok((await get(address, local.address().port, '/')).error);

    const lan = await serve(folder, 0, '0.0.0.0');
    servers.push(lan);
    const port = lan.address().port;
    assert.strictEqual((await get('127.0.0.1', port, '/')).body, 'the page');
    if (address) {
      assert.strictEqual((await get(address, port, '/')).body, 'the page');
      assert.notStrictEqual((await get(address, port, '/../../etc/passwd')).status, 200);
    }
  } finally {
    for (const server of servers) server.close();
    fs.rmSync(folder, {recursive: true, force: true});
  }
});
