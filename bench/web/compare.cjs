// Compares the web game with the bare SDL2 + SDL2_ttf program in headless Chromium,
// both served the same way from 127.0.0.1 and loaded alternately into fresh browser
// contexts (nothing cached) on a phone-sized viewport:
//  - start: navigation to the first frame on the canvas (window.ludoFirstFrame),
//  - busy: main-thread task time per second of wall time at rest after the start
//    (the game in a match: GAME_TAPS, design points "x,y;x,y", are tapped first; by
//    default Play, Not now (the rules offer), 2 Players), from Chromium's metrics,
//  - WebGL draw calls per frame.
// Busy time in headless Chromium without a GPU is mostly the compositor reading the
// WebGL canvas back each frame, which both pay alike; the script part is printed too.
// Prints each figure's median over the runs and the ratios of the medians.
//
//     node compare.cjs GAME_FOLDER BARE_FOLDER [RUNS] [GAME_QUERY] [GAME_TAPS]
'use strict';
const path = require('path');
const {phone} = require(path.join(__dirname, '../../scripts/web/browser.cjs'));
const {alternately, inFreshPage, median} = require('./alternately.cjs');

const [gameDir, bareDir, runsArg, gameQuery = '?no-ads', gameTaps = '360,1109;490,218;360,763'] =
  process.argv.slice(2);
const runs = Number(runsArg || 21);
const settleMs = 1000, busyMs = 3000;

// Counts draw calls and frames from the page's first script on.
function countDraws() {
  window.ludoDraws = 0;
  window.ludoFrames = 0;
  for (const proto of [WebGLRenderingContext.prototype]) {
    for (const name of ['drawArrays', 'drawElements']) {
      const original = proto[name];
      proto[name] = function (...args) {
        window.ludoDraws++;
        return original.apply(this, args);
      };
    }
  }
  const tick = () => {
    window.ludoFrames++;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

// Taps design points (720 x 1280, letterboxed into the phone's screen).
async function tapThrough(page, taps) {
  const scale = Math.min(phone.width / 720, phone.height / 1280);
  const left = (phone.width - 720 * scale) / 2, top = (phone.height - 1280 * scale) / 2;
  for (const point of taps.split(';').filter(Boolean)) {
    const [x, y] = point.split(',').map(Number);
    await new Promise((r) => setTimeout(r, 700));
    await page.touchscreen.tap(left + x * scale, top + y * scale);
  }
  await new Promise((r) => setTimeout(r, 1500));
}

async function measure(browser, url, taps) {
  let cdp;
  return inFreshPage(browser, url, countDraws, async (page) => {
    const start = await page.evaluate('window.ludoFirstFrame');
    if (taps) await tapThrough(page, taps);
    await new Promise((r) => setTimeout(r, settleMs));
    const metric = async () => {
      const {metrics} = await cdp.send('Performance.getMetrics');
      const get = (n) => metrics.find((m) => m.name === n).value;
      const counts = await page.evaluate('[window.ludoDraws, window.ludoFrames]');
      return {task: get('TaskDuration'), script: get('ScriptDuration'), time: get('Timestamp'), draws: counts[0], frames: counts[1]};
    };
    const a = await metric();
    await new Promise((r) => setTimeout(r, busyMs));
    const b = await metric();
    return {
      start,
      busy: (b.task - a.task) / (b.time - a.time),
      script: (b.script - a.script) / (b.time - a.time),
      drawsPerFrame: (b.draws - a.draws) / Math.max(1, b.frames - a.frames),
      fps: (b.frames - a.frames) / (b.time - a.time),
    };
  }, async (page) => {
    cdp = await page.createCDPSession();
    await cdp.send('Performance.enable');
  });
}

(async () => {
  if (!gameDir || !bareDir) {
    console.error('usage: node compare.cjs GAME_FOLDER BARE_FOLDER [RUNS] [GAME_QUERY]');
    process.exit(2);
  }
  const results = await alternately({gameDir, bareDir, gameQuery, runs},
                                    (browser, url, name) => measure(browser, url, name === 'game' ? gameTaps : ''));
  const summary = {};
  for (const name of ['game', 'bare']) {
    const r = results[name];
    summary[name] = {
      startMs: median(r.map((x) => x.start)),
      busy: median(r.map((x) => x.busy)),
      script: median(r.map((x) => x.script)),
      drawsPerFrame: median(r.map((x) => x.drawsPerFrame)),
      fps: median(r.map((x) => x.fps)),
    };
  }
  const f = (x, d = 1) => x.toFixed(d);
  console.log(`runs: ${runs} of each, alternately, phone viewport ${phone.width}x${phone.height} @${phone.deviceScaleFactor}x`);
  for (const name of ['game', 'bare']) {
    const s = summary[name];
    console.log(`${name}: first frame ${f(s.startMs)} ms, main thread busy ${f(100 * s.busy)} % at rest (of it script ${f(100 * s.script)} %), ` +
                `${f(s.drawsPerFrame)} draw calls per frame, ${f(s.fps)} frames/s`);
  }
  console.log(`start ratio (game/bare medians): ${f(summary.game.startMs / summary.bare.startMs, 2)}`);
  console.log(`busy ratio (game/bare medians): ${f(summary.game.busy / summary.bare.busy, 2)}` +
              ` (script alone: ${f(summary.game.script / summary.bare.script, 2)})`);
})().catch((err) => {
  console.error(`compare: ${err.stack || err}`);
  process.exit(1);
});
