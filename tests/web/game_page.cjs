// Driving the web game in headless Chromium like a person on a phone: the page opened
// on a portrait phone viewport with touch, taps at points of the game's design (720 x
// 1280, letterboxed into the screen as the game draws it), screenshots read back as
// pixels in design units.
'use strict';
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const {serve} = require(path.join(__dirname, '../../scripts/web/serve.cjs'));
const {launch, phone} = require(path.join(__dirname, '../../scripts/web/browser.cjs'));
const {decodePng, share, difference} = require('./png.cjs');

const DESIGN = {width: 720, height: 1280};
const scale = Math.min(phone.width / DESIGN.width, phone.height / DESIGN.height);
const left = (phone.width - DESIGN.width * scale) / 2, top = (phone.height - DESIGN.height * scale) / 2;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A design point as a point of the page (CSS pixels).
const onPage = (x, y) => ({x: left + x * scale, y: top + y * scale});
// A design rectangle [x0, y0, x1, y1] in screenshot pixels.
const inShot = ([x0, y0, x1, y1]) => {
  const r = phone.deviceScaleFactor;
  return [(left + x0 * scale) * r, (top + y0 * scale) * r, (left + x1 * scale) * r, (top + y1 * scale) * r];
};

class GamePage {
  constructor(page) {
    this.page = page;
    this.problems = [];
    page.on('pageerror', (e) => this.problems.push(e.message));
    page.on('console', (m) => {
      if (m.type() === 'error' && !/favicon/.test(m.text())) this.problems.push(m.text());
    });
  }
  // Opens the game (query: the page's own options, e.g. "?seed=4") and waits for its
  // first frame, or for a message that it cannot run.
  static async open(context, url, {beforeLoad} = {}) {
    const page = await context.newPage();
    await page.setViewport(phone);
    if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
    const game = new GamePage(page);
    await page.goto(url, {waitUntil: 'load', timeout: 60000});
    await game.settled();
    return game;
  }
  async settled() {
    await this.page.waitForFunction('window.ludoFirstFrame !== undefined || window.ludoNotice !== undefined',
                                    {timeout: 60000, polling: 50});
    await sleep(2500);  // the profile's values fill in just after the first frame
  }
  async tap(x, y) {
    const at = onPage(x, y);
    await this.page.touchscreen.tap(at.x, at.y);
    await sleep(900);
  }
  async shot(file) {
    const bytes = await this.page.screenshot(file ? {path: file} : {});
    return decodePng(Buffer.from(bytes));
  }
  value(expression) {
    return this.page.evaluate(expression);
  }
  // Waits until every change so far is saved in IndexedDB.
  async saved() {
    await this.page.waitForFunction('(window.ludoFlushes || 0) > 0', {timeout: 10000});
    const before = await this.value('window.ludoFlushes');
    await this.page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
    await this.page.waitForFunction((n) => window.ludoFlushes >= n, {timeout: 10000}, before);
    await sleep(200);
  }
}

// The share of a design rectangle's pixels near a colour, and the difference of two
// screenshots over one.
const colourShare = (image, rect, colour, tolerance) => share(image, inShot(rect), colour, tolerance);
const changeIn = (a, b, rect) => difference(a, b, inShot(rect));

// A test file's site and browser: the built site (LUDO_WEB_SITE) served on 127.0.0.1
// and one headless Chromium, from the file's first test to its last. Returns an object
// whose base (the site's address) and browser are set once the file's tests start.
function useSite(test) {
  const site = process.env.LUDO_WEB_SITE;
  const state = {base: null, browser: null, server: null};
  test.before(async () => {
    assert.ok(site && fs.existsSync(path.join(site, 'ludo.wasm')), `no built site in LUDO_WEB_SITE (${site})`);
    state.server = await serve(site);
    state.base = `http://127.0.0.1:${state.server.address().port}/`;
    state.browser = await launch();
  });
  test.after(async () => {
    if (state.browser) await state.browser.close();
    if (state.server) state.server.close();
  });
  // Runs BODY with a fresh browser context (storage of its own), closed after it.
  state.withContext = async (body) => {
    const context = await state.browser.createBrowserContext();
    try {
      return await body(context);
    } finally {
      await context.close();
    }
  };
  return state;
}

// The saved data folder's file NAME as the page keeps it in IndexedDB (emscripten's IDBFS
// layout: one object store of files keyed by path): `write(context, base, name, bytes)`
// puts BYTES there before the game opens, `read(...)` gives them back (null: no file).
// Done from a page of the game's address that does not run the game.
async function inSavedData(context, base, action, name, bytes) {
  const page = await context.newPage();
  await page.goto(base + 'manifest.webmanifest');
  try {
    return await page.evaluate((action, key, b64) => new Promise((resolve, reject) => {
      const open = indexedDB.open('/ludo-data', 21);
      open.onupgradeneeded = () =>
        open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', {unique: false});
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const files = open.result.transaction(['FILE_DATA'], 'readwrite');
        const store = files.objectStore('FILE_DATA');
        let result = null;
        if (action === 'write') {
          const contents = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
          store.put({timestamp: new Date(), mode: 0o100644, contents}, key);
        } else {
          const get = store.get(key);
          get.onsuccess = () => {
            const file = get.result;
            result = file ? btoa(String.fromCharCode(...new Uint8Array(file.contents))) : null;
          };
        }
        files.oncomplete = () => {
          open.result.close();
          resolve(result);
        };
        files.onerror = () => reject(files.error);
      };
    }), action, '/ludo-data/' + name, bytes ? Buffer.from(bytes).toString('base64') : '');
  } finally {
    await page.close();
  }
}
const savedData = {
  write: (context, base, name, bytes) => inSavedData(context, base, 'write', name, bytes),
  read: async (context, base, name) => {
    const b64 = await inSavedData(context, base, 'read', name);
    return b64 === null ? null : Buffer.from(b64, 'base64');
  },
};

// Where a test file's screenshots go (LUDO_WEB_SHOTS, else a new folder in /tmp).
function shotsFolder() {
  const shots = process.env.LUDO_WEB_SHOTS || fs.mkdtempSync('/tmp/ludo-web-shots-');
  fs.mkdirSync(shots, {recursive: true});
  return shots;
}

module.exports = {launch, phone, GamePage, colourShare, changeIn, sleep, useSite, shotsFolder, savedData};
