// The room server and phone pages for the journeys and benchmarks of "Play with friends":
// ludo-server on a free loopback port serving the built site and the rooms, pages opened
// on a phone with every frame the server sends them kept, and waiting for one of them.
'use strict';
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {spawn} = require('child_process');
const {GamePage, sleep, phone} = require('./game_page.cjs');

// Starts `server` (the ludo-server binary) with --site `site`; stop it with
// child.kill('SIGTERM').
async function startRoomServer(server, site) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'ludo-friends-'));
  const portFile = path.join(folder, 'port');
  const log = fs.openSync(path.join(folder, 'server.log'), 'a');
  const child = spawn(server, ['--port', '0', '--host', '127.0.0.1', '--site', site, '--data-dir',
    path.join(folder, 'data'), '--port-file', portFile, '--computer-delay-ms', '30'],
  {stdio: ['ignore', 'ignore', log]});
  for (let i = 0; i < 200 && !fs.existsSync(portFile); i++) await sleep(50);
  assert.ok(fs.existsSync(portFile), 'ludo-server started: see ' + folder);
  const port = Number(fs.readFileSync(portFile, 'utf8').trim());
  return {child, folder, port, base: `http://127.0.0.1:${port}/`};
}

// Opens the game on a phone in `context`, with every frame the server sends it kept in
// `received` (parsed), from before the page's first WebSocket. `beforeLoad` runs in the
// page before its scripts.
async function openPhone(context, url, beforeLoad) {
  const page = await context.newPage();
  await page.setViewport(phone);
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  const game = new GamePage(page);
  game.received = [];
  const cdp = await page.target().createCDPSession();
  await cdp.send('Network.enable');
  cdp.on('Network.webSocketFrameReceived', (e) => {
    try {
      game.received.push(JSON.parse(e.response.payloadData));
    } catch {
      // not a room message
    }
  });
  await page.goto(url, {waitUntil: 'load', timeout: 60000});
  await game.settled();
  return game;
}

// The first frame the server sent `game` after the first `from` that `matches`, waited
// for up to `seconds`.
async function frame(game, matches, what, seconds = 15, from = 0) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const found = game.received.slice(from).find(matches);
    if (found) return found;
    assert.ok(Date.now() < end, `${what}; the server sent: ${JSON.stringify(game.received).slice(-800)}`);
    await sleep(50);
  }
}

module.exports = {startRoomServer, openPhone, frame};
