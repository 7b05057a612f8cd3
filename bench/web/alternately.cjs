// The web benchmarks' common run: the game's and the bare program's folders served the
// same way from 127.0.0.1, one headless Chromium, and RUNS measurements of each made
// alternately (which goes first alternates too, so that neither always runs on a warmer
// machine). measure(browser, url, name) returns one run's figures.
'use strict';
const path = require('path');
const {serve} = require(path.join(__dirname, '../../scripts/web/serve.cjs'));
const {launch, phone} = require(path.join(__dirname, '../../scripts/web/browser.cjs'));

async function alternately({gameDir, bareDir, gameQuery, runs}, measure) {
  const game = await serve(gameDir), bare = await serve(bareDir);
  const urls = {
    game: `http://127.0.0.1:${game.address().port}/${gameQuery}`,
    bare: `http://127.0.0.1:${bare.address().port}/`,
  };
  const browser = await launch();
  const results = {game: [], bare: []};
  try {
    for (let i = 0; i < runs; i++) {
      const order = i % 2 ? ['bare', 'game'] : ['game', 'bare'];
      for (const name of order) results[name].push(await measure(browser, urls[name], name));
    }
  } finally {
    await browser.close();
    game.close();
    bare.close();
  }
  return results;
}

// One run in a fresh browser context (nothing cached) on a phone-sized viewport: `hook`
// runs in the page before its own scripts, `prepare(page)` before the page is opened,
// and `after(page)` once its first frame is on the canvas; its result is the run's.
async function inFreshPage(browser, url, hook, after, prepare = async () => {}) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(phone);
    await page.evaluateOnNewDocument(hook);
    await prepare(page);
    await page.goto(url, {waitUntil: 'load', timeout: 60000});
    await page.waitForFunction('window.ludoFirstFrame !== undefined', {timeout: 60000, polling: 20});
    return await after(page);
  } finally {
    await context.close();
  }
}

const median = (xs) => {
  const s = [...xs].sort((p, q) => p - q);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

module.exports = {alternately, inFreshPage, median};
