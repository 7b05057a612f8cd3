// Play with friends in the browser: the site and the rooms served by one ludo-server
// (--site) on loopback, two phone pages that make a room and join it by its link, their
// lobbies filling in, the host's start taking both to the board, and what a wrong code
// and a started room say.
// Moves are checked against what the server sent (the page's WebSocket frames, read
// through the browser's DevTools protocol). Needs LUDO_SERVER (the native ludo-server);
// without it the file's tests are skipped.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const {colourShare, sleep, launch, shotsFolder} = require('./game_page.cjs');
const {startRoomServer, openPhone, frame} = require('./room_pages.cjs');

const SERVER = process.env.LUDO_SERVER;
const SITE = process.env.LUDO_WEB_SITE;
const shots = shotsFolder();
const skip = !SERVER || !fs.existsSync(SERVER) ? 'LUDO_SERVER names no ludo-server' : false;

// Where things are, in design units (720 x 1280).
const at = {
  entry: [608, 60], createRoom: [360, 320], threeColours: [360, 320], yellowSeat: [480, 890],
  createTheRoom: [360, 1040], start: [230, 1110],
};
const area = {
  dot: (row) => [612, 415 + row * 120, 632, 435 + row * 120],  // a lobby seat's online dot
  message: [60, 755, 660, 825],  // the start's message
  board: [30, 300, 690, 1000],  // the match's board
};
const colours = {online: [102, 187, 106], note: [255, 213, 79], red: [229, 57, 53], blue: [30, 136, 229]};

let server = null, browser = null, code = null;
test.before(async () => {
  if (skip) return;
  server = await startRoomServer(SERVER, SITE);
  browser = await launch();
});
test.after(async () => {
  if (browser) await browser.close();
  if (server) server.child.kill('SIGTERM');
});

test('two phones: one makes a room, the other joins by its link, the lobbies fill in, the host starts', {skip}, async () => {
  const hostContext = await browser.createBrowserContext();
  const guestContext = await browser.createBrowserContext();
  try {
    const host = await openPhone(hostContext, server.base + '?no-ads');
    await host.tap(...at.entry);
    await host.tap(...at.createRoom);
    await host.tap(...at.threeColours);
    await host.tap(...at.yellowSeat);
    await host.tap(...at.yellowSeat);
    await host.tap(...at.createTheRoom);
    const welcome = await frame(host, (m) => m.t === 'welcome', 'the room is made');
    code = welcome.code;
    assert.match(code, /^[A-Z0-9]{6}$/);
    assert.strictEqual(welcome.seat, 'red');
    const made = await frame(host, (m) => m.t === 'lobby', 'the lobby comes');
    assert.deepStrictEqual(made.seats.map((s) => [s.colour, s.kind]),
                           [['red', 'person'], ['blue', 'person'], ['yellow', 'normal']]);

    // The invitation's link joins the room from the first screen.
    const guest = await openPhone(guestContext, server.base + '?no-ads&room=' + code.toLowerCase());
    const seated = await frame(guest, (m) => m.t === 'welcome', 'the link joins the room');
    assert.strictEqual(seated.seat, 'blue');
    await frame(host, (m) => m.t === 'lobby' && m.seats[1].taken, 'the host hears of the friend');
    await frame(host, (m) => m.t === 'presence' && m.seats.some((s) => s.colour === 'blue' && s.state === 'online'),
                'the friend is online');
    await sleep(500);
    const lobby = await host.shot(path.join(shots, 'web-phone-lobby.png'));
    assert.ok(colourShare(lobby, area.dot(0), colours.online) > 0.4, "the host's own dot is green");
    assert.ok(colourShare(lobby, area.dot(1), colours.online) > 0.4, "the friend's dot is green");
    const guestLobby = await guest.shot();
    assert.ok(colourShare(guestLobby, area.dot(0), colours.online) > 0.4, 'the friend sees the host online');

    await host.tap(...at.start);
    await frame(host, (m) => m.t === 'turn' && m.colour === 'red', "the match starts with red's turn");
    await frame(guest, (m) => m.t === 'turn' && m.colour === 'red', 'the friend hears of the start');
    // Both lobbies enter the board: its red and blue yards show.
    await sleep(2500);
    for (const [g, name] of [[host, 'web-phone-online-match.png'], [guest, null]]) {
      const board = await g.shot(name ? path.join(shots, name) : undefined);
      for (const yard of ['red', 'blue'])
        assert.ok(colourShare(board, area.board, colours[yard]) > 0.05, `the board shows the ${yard} yard`);
    }
    for (const g of [host, guest])
      assert.deepStrictEqual(g.problems.filter((p) => !/referenced object is missing/.test(p)), []);
    // The friend's page goes away: the host hears that the seat is held for them.
    await guest.page.close();
    await frame(host, (m) => m.t === 'presence' && m.seats.some((s) => s.colour === 'blue' && s.state === 'away'),
                "the friend's seat is away");
    await sleep(1500);
    await host.shot(path.join(shots, 'web-phone-online-away.png'));
  } finally {
    await hostContext.close();
    await guestContext.close();
  }
});

test('a wrong code and a started room each say so on the start', {skip}, async () => {
  const context = await browser.createBrowserContext();
  try {
    const cases = [['ZZZZZ2', 'unknown-room']];
    if (code) cases.push([code, 'started']);
    for (const [room, expected] of cases) {
      const game = await openPhone(context, server.base + '?no-ads&room=' + room);
      const refused = await frame(game, (m) => m.t === 'error', `the join of ${room} is refused`);
      assert.strictEqual(refused.code, expected);
      await sleep(300);
      const seen = await game.shot(path.join(shots, `web-phone-join-${expected}.png`));
      assert.ok(colourShare(seen, area.message, colours.note, 60) > 0.02, `the start shows the ${expected} message`);
      await game.page.close();
    }
  } finally {
    await context.close();
  }
});
