// From a tap of Roll on one phone page to the die starting to tumble on another, against
// the room server's own round trip in the same run, on loopback. A room of three on
// ludo-server --site: red the host's phone page, blue a headless desktop client playing
// by itself (online play), yellow the computer; a second phone page watches. Each sample
// is red's turn: the host's page is tapped on its die (the touch's time, on the page),
// and the watching page's first animation frame after the server's `rolled` reaches it
// is when its die starts to tumble (both clocks are the pages' performance.timeOrigin +
// now, one browser). A six's move is left to the server's deadline. The round trip is a
// ping answered by a pong on a link of its own from the watching page, between samples.
//
//   node bench/web/friends_roll.cjs LUDO LUDO_SERVER SITE [SAMPLES]
'use strict';
const path = require('path');
const {spawn} = require('child_process');
const {launch} = require(path.join(__dirname, '../../scripts/web/browser.cjs'));
const {sleep} = require(path.join(__dirname, '../../tests/web/game_page.cjs'));
const {startRoomServer, openPhone, frame} = require(path.join(__dirname, '../../tests/web/room_pages.cjs'));

const [LUDO, SERVER, SITE, SAMPLES = '15'] = process.argv.slice(2);
const at = {entry: [608, 60], createRoom: [360, 320], threeColours: [360, 320], yellowSeat: [480, 890],
  createTheRoom: [360, 1040], watch: [480, 660], start: [230, 1110], redDie: [300, 190]};

// Records on the host page each touch's time, and on the watching page each `rolled`
// frame's arrival and the next animation frame after it.
function instrument() {
  window.ludoTaps = [];
  window.ludoTumbles = [];
  document.addEventListener('touchstart', (e) => window.ludoTaps.push(performance.timeOrigin + e.timeStamp),
                            {capture: true});
  const Native = window.WebSocket;
  window.WebSocket = class extends Native {
    constructor(...args) {
      super(...args);
      this.addEventListener('message', (e) => {
        if (typeof e.data !== 'string' || !e.data.includes('"t":"rolled"')) return;
        const seq = JSON.parse(e.data).seq;
        requestAnimationFrame(() => window.ludoTumbles.push({seq, at: performance.timeOrigin + performance.now()}));
      });
    }
  };
}

// The server's round trip as a page sees it: ping and pong on a link of its own.
function pingRoundTrips(url, count) {
  return new Promise((resolve, reject) => {
    const link = new WebSocket(url);
    const trips = [];
    let sentAt = 0;
    const ping = () => {
      sentAt = performance.now();
      link.send(JSON.stringify({t: 'ping', seq: 0, id: trips.length + 1}));
    };
    link.onopen = () => {
      link.send(JSON.stringify({t: 'hello', seq: 0, v: 1}));
      ping();
    };
    link.onmessage = (e) => {
      if (!e.data.includes('"t":"pong"')) return;
      trips.push(performance.now() - sentAt);
      if (trips.length < count) setTimeout(ping, 20);
      else {
        link.close();
        resolve(trips);
      }
    };
    link.onerror = () => reject(new Error('the ping link failed'));
  });
}

const quantile = (xs, q) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(q * s.length))];
};

(async () => {
  const server = await startRoomServer(SERVER, SITE);
  const browser = await launch();
  let desk = null;
  try {
    const host = await openPhone(await browser.createBrowserContext(), server.base + '?no-ads', instrument);
    for (const tap of ['entry', 'createRoom', 'threeColours', 'yellowSeat', 'createTheRoom']) await host.tap(...at[tap]);
    const code = (await frame(host, (m) => m.t === 'welcome', 'the room is made')).code;
    desk = spawn(LUDO, ['--headless', '--no-ads', '--memory-prefs', '--server', `ws://127.0.0.1:${server.port}/ws`,
      '--script', '-'], {stdio: ['pipe', 'ignore', 'inherit']});
    desk.stdin.write(`online join ${code} name=Desk\nonline wait online 10\nonline wait playing 60\nonline play 900\n`);
    await frame(host, (m) => m.t === 'lobby' && m.seats[1].taken, 'the desktop client takes blue');
    // The room is full: the watcher's link opens the join, refused, then Watch.
    const watcher = await openPhone(await browser.createBrowserContext(), server.base + '?no-ads&room=' + code, instrument);
    await frame(watcher, (m) => m.t === 'error' && m.code === 'room-full', 'the room is full');
    await watcher.tap(...at.watch);
    await frame(watcher, (m) => m.t === 'welcome' && m.spectator, 'the watcher follows the room');
    await host.tap(...at.start);
    await frame(host, (m) => m.t === 'turn', 'the match starts');
    await sleep(3000);

    const latencies = [], trips = [];
    const url = `ws://127.0.0.1:${server.port}/ws`;
    const redToRoll = () => {
      const last = [...host.received].reverse().find((m) => m.t === 'turn' || m.t === 'rolled');
      return last && last.t === 'turn' && last.colour === 'red';
    };
    const samples = Number(SAMPLES);
    for (let n = 0; latencies.length < samples && n < 4 * samples; n++) {
      for (let wait = 0; !redToRoll(); wait++) {
        if (wait > 1200) throw new Error("red's turn did not come");
        await sleep(50);
      }
      await sleep(1500);  // the boards have shown what came before
      // (The first tap on a board only puts away its offer of the rules: then again.)
      const from = watcher.received.length;
      let taps = 0, rolled = null;
      for (let attempt = 0; !rolled && attempt < 3; attempt++) {
        taps = (await host.value('window.ludoTaps')).length;
        await host.tap(...at.redDie);
        rolled = await frame(watcher, (m) => m.t === 'rolled' && m.colour === 'red', 'red rolls', 3, from).catch(() => null);
      }
      if (!rolled) {
        await host.shot('/tmp/friends-roll-host.png');
        await watcher.shot('/tmp/friends-roll-watcher.png');
        throw new Error('three taps on red\'s die rolled nothing (/tmp/friends-roll-*.png)');
      }
      await sleep(300);
      const tap = (await host.value('window.ludoTaps'))[taps];
      const tumble = (await watcher.value('window.ludoTumbles')).find((t) => t.seq === rolled.seq);
      if (tap && tumble) latencies.push(tumble.at - tap);
      trips.push(...await watcher.page.evaluate(pingRoundTrips, url, 3));
    }
    const report = (name, xs) => console.log(`${name}: median ${quantile(xs, 0.5).toFixed(1)} ms, ` +
                                             `p95 ${quantile(xs, 0.95).toFixed(1)} ms (${xs.length} samples)`);
    report('tap of Roll to the die tumbling on another page', latencies);
    report("the server's own round trip (ping to pong, a page's link)", trips);
    console.log(`ratio of the medians: ${(quantile(latencies, 0.5) / quantile(trips, 0.5)).toFixed(1)}`);
  } finally {
    if (desk) desk.kill('SIGTERM');
    await browser.close();
    server.child.kill('SIGTERM');
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
